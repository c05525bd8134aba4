#include "pages/players/admin_player_profile_content.h"

AdminPlayerProfileContent::AdminPlayerProfileContent(
    std::optional<AdminPlayerProfileData> player, QList<CustomTeamEntry> teams, QString seasonLabel,
    player_callbacks::UpdateFromProfile onUpdateFromProfile,
    player_callbacks::DeletePlayerWithResult onDeletePlayer, player_callbacks::UpdateLicense onUpdateLicense,
    player_callbacks::UpdatePayment onUpdatePayment,
    player_callbacks::UpdateMedicalCertificateDate onUpdateMedicalCertificateDate, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("AdminPlayerProfileContent"), QStringLiteral("Profil joueur"),
                        Form::Embedded, parent)
    , m_player(std::move(player))
    , m_teams(std::move(teams))
    , m_seasonLabel(std::move(seasonLabel))
    , m_onUpdateFromProfile(std::move(onUpdateFromProfile))
    , m_onDeletePlayer(std::move(onDeletePlayer))
    , m_onUpdateLicense(std::move(onUpdateLicense))
    , m_onUpdatePayment(std::move(onUpdatePayment))
    , m_onUpdateMedicalCertificateDate(std::move(onUpdateMedicalCertificateDate))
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

void AdminPlayerProfileContent::showDetails()
{
    setDetails({m_player ? m_player->displayName() : QStringLiteral("Recherchez un joueur"),
                QStringLiteral("teams: %1").arg(m_teams.size()),
                QStringLiteral("seasonLabel: ") + m_seasonLabel});
}
