#pragma once

#include "pages/players/admin_player_callbacks.h"
#include "pages/players/admin_player_profile_data.h"
#include "ui/placeholder_screen.h"
#include "services/api/custom_team_entry.h"

#include <QList>
#include <QString>
#include <optional>

// PLACEHOLDER of the stand-alone player profile page, until the page itself replaces this class
// with the same name, files and inputs. Its inputs are those of the profile sheet, handed to it
// unchanged; the desktop frame's full-page switch opens it with no player, no teams, the season
// "2025 - 2026" and no operations.
class AdminPlayerProfilePage : public PlaceholderScreen {
    Q_OBJECT
public:
    AdminPlayerProfilePage(std::optional<AdminPlayerProfileData> player, QList<CustomTeamEntry> teams,
                           QString seasonLabel, player_callbacks::UpdateFromProfile onUpdateFromProfile = {},
                           player_callbacks::DeletePlayerWithResult onDeletePlayer = {},
                           player_callbacks::UpdateLicense onUpdateLicense = {},
                           player_callbacks::UpdatePayment onUpdatePayment = {},
                           player_callbacks::UpdateMedicalCertificateDate onUpdateMedicalCertificateDate = {},
                           QWidget* parent = nullptr);

    const std::optional<AdminPlayerProfileData>& player() const { return m_player; }
    const QList<CustomTeamEntry>& teams() const { return m_teams; }
    const QString& seasonLabel() const { return m_seasonLabel; }
    // Whether any of the five operations was given.
    bool hasOperations() const { return m_hasOperations; }

private:
    std::optional<AdminPlayerProfileData> m_player;
    QList<CustomTeamEntry> m_teams;
    QString m_seasonLabel;
    bool m_hasOperations;
};
