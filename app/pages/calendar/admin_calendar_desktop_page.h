#pragma once

#include "ui/placeholder_screen.h"
#include "services/api/custom_team_entry.h"

#include <QList>

// PLACEHOLDER of the administration calendar shown by the desktop frame's events section, until
// the calendar itself replaces this class with the same name, files and inputs.
// Input: the club's teams. An empty list makes the screen read the teams itself; another list than
// the one it holds makes it reload everything.
class AdminCalendarDesktopPage : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit AdminCalendarDesktopPage(QList<CustomTeamEntry> teams, QWidget* parent = nullptr);

    // The frame hands its current teams at each rebuild.
    void setTeams(QList<CustomTeamEntry> teams);

    const QList<CustomTeamEntry>& teams() const { return m_teams; }
    // How many times another list than the one held arrived (each makes the calendar reload).
    int reloadCount() const { return m_reloads; }

private:
    void showDetails();

    QList<CustomTeamEntry> m_teams;
    int m_reloads = 0;
};
