#include "pages/players/admin_players_roster_content.h"

AdminPlayersRosterContent::AdminPlayersRosterContent(QList<AdminPlayerProfileData> players,
                                                     QString seasonLabel, QString title, QString heading,
                                                     QString description, bool showRenewButton,
                                                     bool showAddButton, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("AdminPlayersRosterContent"), QStringLiteral("Effectif"),
                        Form::Embedded, parent)
    , m_players(std::move(players))
    , m_seasonLabel(std::move(seasonLabel))
    , m_title(std::move(title))
    , m_heading(std::move(heading))
    , m_description(std::move(description))
    , m_showRenewButton(showRenewButton)
    , m_showAddButton(showAddButton)
{
    showDetails();
}

void AdminPlayersRosterContent::setInputs(QList<AdminPlayerProfileData> players, QString seasonLabel,
                                          QString title, QString heading, QString description,
                                          bool showRenewButton, bool showAddButton)
{
    noteRebuild();
    m_players = std::move(players);
    m_seasonLabel = std::move(seasonLabel);
    m_title = std::move(title);
    m_heading = std::move(heading);
    m_description = std::move(description);
    m_showRenewButton = showRenewButton;
    m_showAddButton = showAddButton;
    showDetails();
}

void AdminPlayersRosterContent::setBusy(bool busy)
{
    m_busy = busy;
}

void AdminPlayersRosterContent::showDetails()
{
    setDetails({m_title, m_heading, m_description, QStringLiteral("players: %1").arg(m_players.size()),
                QStringLiteral("seasonLabel: ") + m_seasonLabel,
                QStringLiteral("showRenewButton: ") + placeholderFlag(m_showRenewButton),
                QStringLiteral("showAddButton: ") + placeholderFlag(m_showAddButton)});
}
