#include "pages/coaching/admin_coach_desktop_page.h"

#include <QBoxLayout>
#include <QPushButton>

AdminCoachDesktopPage::AdminCoachDesktopPage(QWidget* parent)
    : PlaceholderScreen(QStringLiteral("AdminCoachDesktopPage"), QStringLiteral("Espace coach"),
                        Form::Embedded, parent)
{
    m_events = new QPushButton(QStringLiteral("Creer entrainement"), this);
    m_events->setObjectName(QStringLiteral("coachOpenEvents"));
    m_roster = new QPushButton(QStringLiteral("Voir effectif"), this);
    m_roster->setObjectName(QStringLiteral("coachOpenRoster"));
    connect(m_events, &QPushButton::clicked, this, &AdminCoachDesktopPage::openEventsRequested);
    connect(m_roster, &QPushButton::clicked, this, &AdminCoachDesktopPage::openRosterRequested);
    if (auto* column = qobject_cast<QBoxLayout*>(layout())) {
        column->insertWidget(column->count() - 1, m_events, 0, Qt::AlignHCenter);
        column->insertWidget(column->count() - 1, m_roster, 0, Qt::AlignHCenter);
    }
}
