#pragma once

#include "pages/players/admin_player_profile_data.h"
#include "ui/placeholder_screen.h"
#include "services/api/custom_team_entry.h"

#include <QList>
#include <QString>
#include <optional>

// PLACEHOLDER of the stand-alone player profile page, until the page itself replaces this class
// with the same name, files and inputs. Its inputs are the profile sheet's data, handed to it
// unchanged. Its only opener, the desktop frame's full-page switch, opens it with no player, no
// teams and the season "2025 - 2026", and listens to none of the sheet's requests
// (AdminPlayerProfileContent), so its operations cannot start.
class AdminPlayerProfilePage : public PlaceholderScreen {
    Q_OBJECT
public:
    AdminPlayerProfilePage(std::optional<AdminPlayerProfileData> player, QList<CustomTeamEntry> teams,
                           QString seasonLabel, QWidget* parent = nullptr);

    const std::optional<AdminPlayerProfileData>& player() const { return m_player; }
    const QList<CustomTeamEntry>& teams() const { return m_teams; }
    const QString& seasonLabel() const { return m_seasonLabel; }

private:
    std::optional<AdminPlayerProfileData> m_player;
    QList<CustomTeamEntry> m_teams;
    QString m_seasonLabel;
};
