#include "pages/players/admin_player_profile_page.h"

AdminPlayerProfilePage::AdminPlayerProfilePage(std::optional<AdminPlayerProfileData> player,
                                               QList<CustomTeamEntry> teams, QString seasonLabel,
                                               QWidget* parent)
    : PlaceholderScreen(QStringLiteral("AdminPlayerProfilePage"), QStringLiteral("PROFIL JOUEUR"), Form::Page,
                        parent)
    , m_player(std::move(player))
    , m_teams(std::move(teams))
    , m_seasonLabel(std::move(seasonLabel))
{
    setDetails({m_player ? m_player->displayName() : QStringLiteral("Recherchez un joueur"),
                QStringLiteral("teams: %1").arg(m_teams.size()),
                QStringLiteral("seasonLabel: ") + m_seasonLabel});
}
