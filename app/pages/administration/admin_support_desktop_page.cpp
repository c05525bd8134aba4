#include "pages/administration/admin_support_desktop_page.h"

AdminSupportDesktopPage::AdminSupportDesktopPage(std::function<void()> onChanged, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("AdminSupportDesktopPage"), QStringLiteral("Support"), Form::Embedded,
                        parent)
    , m_onChanged(std::move(onChanged))
{}
