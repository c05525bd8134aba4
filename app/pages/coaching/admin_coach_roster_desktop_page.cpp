#include "pages/coaching/admin_coach_roster_desktop_page.h"

#include <QBoxLayout>
#include <QPushButton>

AdminCoachRosterDesktopPage::AdminCoachRosterDesktopPage(QWidget* parent)
    : PlaceholderScreen(QStringLiteral("AdminCoachRosterDesktopPage"), QStringLiteral("Effectif"),
                        Form::Embedded, parent)
{
    m_add = new QPushButton(QStringLiteral("Ajouter un joueur"), this);
    m_add->setObjectName(QStringLiteral("coachRosterAddPlayer"));
    connect(m_add, &QPushButton::clicked, this, &AdminCoachRosterDesktopPage::addPlayerRequested);
    if (auto* column = qobject_cast<QBoxLayout*>(layout())) {
        column->insertWidget(column->count() - 1, m_add, 0, Qt::AlignHCenter);
    }
}
