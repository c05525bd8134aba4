#include "pages/coaching/admin_coach_roster_desktop_page.h"

#include <QBoxLayout>
#include <QPushButton>

AdminCoachRosterDesktopPage::AdminCoachRosterDesktopPage(
    std::function<void(AdminPlayerProfileData player)> onOpenPlayer, std::function<void()> onAddPlayer,
    QWidget* parent)
    : PlaceholderScreen(QStringLiteral("AdminCoachRosterDesktopPage"), QStringLiteral("Effectif"),
                        Form::Embedded, parent)
    , m_onOpenPlayer(std::move(onOpenPlayer))
    , m_onAddPlayer(std::move(onAddPlayer))
{
    m_add = new QPushButton(QStringLiteral("Ajouter un joueur"), this);
    m_add->setObjectName(QStringLiteral("coachRosterAddPlayer"));
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (m_onAddPlayer) {
            m_onAddPlayer();
        }
    });
    if (auto* column = qobject_cast<QBoxLayout*>(layout())) {
        column->insertWidget(column->count() - 1, m_add, 0, Qt::AlignHCenter);
    }
}
