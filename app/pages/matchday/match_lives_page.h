#pragma once

#include "services/api/api_service.h"
#include "services/live_match_launch.h"
#include "services/live_match_model.h"
#include "services/scorenco_service.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class LiveMatchSync;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace detail::live_page {
class HeaderCard;
}

// The live report of one match: score, clock, status, the timeline of goals, cards, shots and
// fouls, and for a reporter the status controls and the two action panels. Every change is kept on
// this machine at once and saved to the backend (live state row, match stats at the end) by a
// LiveMatchSync, which retries a failed save; the push notices go through it too, each once, at
// its event.
class MatchLivesPage : public QWidget {
    Q_OBJECT
public:
    explicit MatchLivesPage(std::optional<LiveMatchLaunchData> launchData, QWidget* parent = nullptr);
    ~MatchLivesPage() override;

    // Period of the match clock's tick (1 s; tests shorten it).
    static int& tickIntervalMs();

    const std::optional<LiveMatchLaunchData>& launchData() const { return m_launchData; }

    // The state, for tests and the owner.
    int clubScore() const { return m_clubScore; }
    int opponentScore() const { return m_opponentScore; }
    qint64 elapsedSeconds() const { return m_elapsedSeconds; }
    live_match::MatchStatus status() const { return m_status; }
    const QList<live_match::LiveEvent>& events() const { return m_events; }
    const QStringList& playerNames() const { return m_playerNames; }
    bool isLoadingMatch() const { return m_loadingMatch; }
    bool isLoadingReporterAccess() const { return m_loadingReporterAccess; }
    bool canReport() const { return m_canReport; }
    // The saved report (or the initial result) has been applied.
    bool hasRestored() const { return m_restored; }
    bool isClockRunning() const { return m_clockTimer.isActive(); }
    const std::optional<QString>& error() const { return m_error; }
    LiveMatchSync* sync() const { return m_sync; }
    QString clockText() const;

    // The reporter's actions (the panels' chips run them).
    QCoro::Task<> addHomeGoal();
    QCoro::Task<> addAwayGoal();
    QCoro::Task<> addHomeCard();
    QCoro::Task<> addAwayCard();
    void addHomeShot();
    void addAwayShot();
    void addHomeFoul();
    void addAwayFoul();
    void setMatchStatus(live_match::MatchStatus status);
    QCoro::Task<> confirmFinishMatch();
    void deleteEvent(int index);
    // Sends what is pending, waits for it, then leaves the page.
    QCoro::Task<> leave();

Q_SIGNALS:
    // The state shown changed (tests wait on it).
    void stateChanged();

private:
    void buildView();
    void refresh();
    void refreshHeader();
    void rebuildStatusButtons();
    void rebuildPanels();
    void rebuildTimeline();

    QCoro::Task<> loadMatchFromHomeSlide();
    QCoro::Task<> loadReporterAccess();
    QCoro::Task<> loadClubConvocationPlayers(live_match::LiveMatchContext context);
    QCoro::Task<> restoreSavedLiveState(live_match::LiveMatchContext context);
    void restoreInitialResultState(const live_match::LiveMatchContext& context);
    void applyContext(live_match::LiveMatchContext context);
    void applySavedEntry(const HomeLiveResultEntry& entry);
    void persistLiveState();
    HomeLiveResultEntry currentEntry() const;

    void startMatchClock();
    void stopMatchClock();
    void tick();
    void sendMatchStatusNotification(live_match::MatchStatus status);
    void sendGoalNotification(int minute, bool clubScored);

    QCoro::Task<bool> ensureFinishedGoalScorersCaptured(int clubGoals);
    QCoro::Task<> maybePromptFinishedGoalsAfterEntry();
    QCoro::Task<std::optional<live_match::GoalSelection>> pickGoalDetails(QStringList names, QString title);
    void insertEvent(live_match::LiveEvent event);
    // A shot or a foul of the club (`club`) or of the opponent, at the current minute.
    void addPlainEvent(live_match::EventType type, bool club);
    void showSyncFailure(int failure);

    live_match::EventSide clubSide() const;
    live_match::EventSide opponentSide() const;
    QString clubName() const;
    QString opponentName() const;
    qint64 currentMinute() const;
    QString eventMinuteText() const;
    // The current minute, read when asked (for a sheet that outlives a wait).
    std::function<qint64()> minuteReader();

    std::optional<LiveMatchLaunchData> m_launchData;
    ApiService m_api;
    ScorencoService m_scorenco;
    QStringList m_playerNames;
    int m_clubScore = 0;
    int m_opponentScore = 0;
    qint64 m_elapsedSeconds = 0;
    live_match::MatchStatus m_status = live_match::MatchStatus::preMatch;
    bool m_loadingMatch = true;
    bool m_loadingReporterAccess = true;
    bool m_canReport = false;
    std::optional<QString> m_error;
    std::optional<live_match::LiveMatchContext> m_match;
    QTimer m_clockTimer;
    bool m_finishedGoalsPromptDone = false;
    bool m_finishedGoalsPromptOpen = false;
    QList<live_match::LiveEvent> m_events;
    LiveMatchSync* m_sync = nullptr;
    bool m_leaving = false;
    bool m_restored = false;

    detail::live_page::HeaderCard* m_header = nullptr;
    QWidget* m_matchRing = nullptr;
    QWidget* m_accessRing = nullptr;
    QWidget* m_panels = nullptr;
    QWidget* m_timeline = nullptr;
    QVBoxLayout* m_timelineRows = nullptr;
    QString m_panelsKey; // the team names the panels were built with
};
