#include "pages/administration/admin_accounting_desktop_page.h"

AdminAccountingDesktopPage::AdminAccountingDesktopPage(QString seasonLabel, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("AdminAccountingDesktopPage"), QStringLiteral("Comptabilite"),
                        Form::Embedded, parent)
    , m_seasonLabel(std::move(seasonLabel))
{
    setDetails({QStringLiteral("seasonLabel: ") + m_seasonLabel});
}

void AdminAccountingDesktopPage::setSeasonLabel(QString seasonLabel)
{
    noteRebuild();
    m_seasonLabel = std::move(seasonLabel);
    setDetails({QStringLiteral("seasonLabel: ") + m_seasonLabel});
}
