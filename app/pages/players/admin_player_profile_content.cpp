#include "pages/players/admin_player_profile_content.h"

AdminPlayerProfileContent::AdminPlayerProfileContent(std::optional<AdminPlayerProfileData> player,
                                                     QList<CustomTeamEntry> teams, QString seasonLabel,
                                                     QWidget* parent)
    : PlaceholderScreen(QStringLiteral("AdminPlayerProfileContent"), QStringLiteral("Profil joueur"),
                        Form::Embedded, parent)
    , m_player(std::move(player))
    , m_teams(std::move(teams))
    , m_seasonLabel(std::move(seasonLabel))
{
    showDetails();
}

void AdminPlayerProfileContent::setInputs(std::optional<AdminPlayerProfileData> player,
                                          QList<CustomTeamEntry> teams, QString seasonLabel)
{
    noteRebuild();
    m_player = std::move(player);
    m_teams = std::move(teams);
    m_seasonLabel = std::move(seasonLabel);
    showDetails();
}

void AdminPlayerProfileContent::setBusy(bool busy)
{
    m_busy = busy;
}

void AdminPlayerProfileContent::applyUpdatedPlayer(const AdminPlayerProfileData& player)
{
    m_player = player;
    m_lastApplied = player;
    showDetails();
}

void AdminPlayerProfileContent::showDetails()
{
    setDetails({m_player ? m_player->displayName() : QStringLiteral("Recherchez un joueur"),
                QStringLiteral("teams: %1").arg(m_teams.size()),
                QStringLiteral("seasonLabel: ") + m_seasonLabel});
}
