#include "pages/matchday/match_lives_page.h"

MatchLivesPage::MatchLivesPage(std::optional<LiveMatchLaunchData> launchData, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("MatchLivesPage"), QStringLiteral("MATCH EN DIRECT"), Form::Page, parent)
    , m_launchData(std::move(launchData))
{
    if (!m_launchData) {
        return;
    }
    const LiveMatchLaunchData& data = *m_launchData;
    setDetails({QStringLiteral("teamLabel: ") + data.teamLabel, QStringLiteral("teamId: ") + data.teamId,
                QStringLiteral("matchId: ") + data.matchId, QStringLiteral("clubName: ") + data.clubName,
                QStringLiteral("opponentName: ") + data.opponentName,
                QStringLiteral("opponentLogo: ") + data.opponentLogo.value_or(QStringLiteral("(aucun)")),
                QStringLiteral("dateText: ") + data.dateText,
                QStringLiteral("clubIsHome: ") + (data.clubIsHome ? QStringLiteral("oui") : QStringLiteral("non"))});
}
