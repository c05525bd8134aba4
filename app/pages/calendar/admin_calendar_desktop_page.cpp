#include "pages/calendar/admin_calendar_desktop_page.h"

AdminCalendarDesktopPage::AdminCalendarDesktopPage(QList<CustomTeamEntry> teams, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("AdminCalendarDesktopPage"), QStringLiteral("Calendrier"),
                        Form::Embedded, parent)
    , m_teams(std::move(teams))
{
    showDetails();
}

void AdminCalendarDesktopPage::setTeams(QList<CustomTeamEntry> teams)
{
    noteRebuild();
    if (!teams.isSharedWith(m_teams)) {
        ++m_reloads;
    }
    m_teams = std::move(teams);
    showDetails();
}

void AdminCalendarDesktopPage::showDetails()
{
    setDetails({QStringLiteral("teams: %1").arg(m_teams.size())});
}
