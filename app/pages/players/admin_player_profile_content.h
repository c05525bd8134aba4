#pragma once

#include "pages/players/admin_player_callbacks.h"
#include "pages/players/admin_player_profile_data.h"
#include "ui/placeholder_screen.h"
#include "services/api/custom_team_entry.h"

#include <QList>
#include <QString>
#include <optional>

// PLACEHOLDER of one player's profile sheet, shown by the desktop frame's players section while a
// player is selected and by the stand-alone profile page, until the sheet itself replaces this
// class with the same name, files and inputs.
// Inputs: the player (or none), the club's teams, the active season and the frame's operations
// (each may be absent).
class AdminPlayerProfileContent : public PlaceholderScreen {
    Q_OBJECT
public:
    AdminPlayerProfileContent(std::optional<AdminPlayerProfileData> player, QList<CustomTeamEntry> teams,
                              QString seasonLabel, player_callbacks::UpdateFromProfile onUpdateFromProfile,
                              player_callbacks::DeletePlayerWithResult onDeletePlayer,
                              player_callbacks::UpdateLicense onUpdateLicense,
                              player_callbacks::UpdatePayment onUpdatePayment,
                              player_callbacks::UpdateMedicalCertificateDate onUpdateMedicalCertificateDate,
                              QWidget* parent = nullptr);

    // The frame hands its current values at each rebuild.
    void setInputs(std::optional<AdminPlayerProfileData> player, QList<CustomTeamEntry> teams,
                   QString seasonLabel);

    const std::optional<AdminPlayerProfileData>& player() const { return m_player; }
    const QList<CustomTeamEntry>& teams() const { return m_teams; }
    const QString& seasonLabel() const { return m_seasonLabel; }

    const player_callbacks::UpdateFromProfile& onUpdateFromProfile() const { return m_onUpdateFromProfile; }
    const player_callbacks::DeletePlayerWithResult& onDeletePlayer() const { return m_onDeletePlayer; }
    const player_callbacks::UpdateLicense& onUpdateLicense() const { return m_onUpdateLicense; }
    const player_callbacks::UpdatePayment& onUpdatePayment() const { return m_onUpdatePayment; }
    const player_callbacks::UpdateMedicalCertificateDate& onUpdateMedicalCertificateDate() const
    {
        return m_onUpdateMedicalCertificateDate;
    }

private:
    void showDetails();

    std::optional<AdminPlayerProfileData> m_player;
    QList<CustomTeamEntry> m_teams;
    QString m_seasonLabel;
    player_callbacks::UpdateFromProfile m_onUpdateFromProfile;
    player_callbacks::DeletePlayerWithResult m_onDeletePlayer;
    player_callbacks::UpdateLicense m_onUpdateLicense;
    player_callbacks::UpdatePayment m_onUpdatePayment;
    player_callbacks::UpdateMedicalCertificateDate m_onUpdateMedicalCertificateDate;
};
