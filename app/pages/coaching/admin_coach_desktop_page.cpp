#include "pages/coaching/admin_coach_desktop_page.h"

#include <QBoxLayout>
#include <QPushButton>

AdminCoachDesktopPage::AdminCoachDesktopPage(std::function<void()> onOpenEvents,
                                             std::function<void()> onOpenRoster, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("AdminCoachDesktopPage"), QStringLiteral("Espace coach"),
                        Form::Embedded, parent)
    , m_onOpenEvents(std::move(onOpenEvents))
    , m_onOpenRoster(std::move(onOpenRoster))
{
    m_events = new QPushButton(QStringLiteral("Creer entrainement"), this);
    m_events->setObjectName(QStringLiteral("coachOpenEvents"));
    m_roster = new QPushButton(QStringLiteral("Voir effectif"), this);
    m_roster->setObjectName(QStringLiteral("coachOpenRoster"));
    connect(m_events, &QPushButton::clicked, this, [this] {
        if (m_onOpenEvents) {
            m_onOpenEvents();
        }
    });
    connect(m_roster, &QPushButton::clicked, this, [this] {
        if (m_onOpenRoster) {
            m_onOpenRoster();
        }
    });
    if (auto* column = qobject_cast<QBoxLayout*>(layout())) {
        column->insertWidget(column->count() - 1, m_events, 0, Qt::AlignHCenter);
        column->insertWidget(column->count() - 1, m_roster, 0, Qt::AlignHCenter);
    }
}
