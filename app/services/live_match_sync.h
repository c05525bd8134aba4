#pragma once

#include "services/api/api_service.h"
#include "services/api/home_slide_entry.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

// A push notice of the live report (sent to every account).
class LivePushNotice {
public:
    QString title;
    QString body;
    Json data = Json::object();

    bool operator==(const LivePushNotice&) const = default;
};

// What this machine keeps of one live report: the whole live state as last changed and the saves
// that the backend has not acknowledged yet. Written after every change, so closing the
// application loses nothing. Push notices are never kept: one that could not be sent at its event
// would reach the members late, so it is dropped (a file written by an older version may still
// list some; they are not read).
class LocalLiveState {
public:
    HomeLiveResultEntry entry; // its clock snapshot is the time the state was taken
    QDateTime savedAt;
    bool backendPending = false; // the backend does not hold `entry` yet
    bool statsPending = false;   // the match stats of `entry` are still to be posted

    Json toJson() const;
    static std::optional<LocalLiveState> fromJson(const Json& object);
};

// The files of the live reports, one per team and match, in the application's data folder.
namespace live_local_store {
// The folder (tests point it elsewhere; empty: the application's data location + "/live_matches").
QString& directoryOverride();
QString directory();
// The file of one report: a digest of the identifiers, so no identifier can shape the path.
QString filePath(const QString& teamId, const QString& matchId);
// Nothing when there is no file or it cannot be read.
std::optional<LocalLiveState> read(const QString& teamId, const QString& matchId);
// Atomic: the old file stays whole until the new one is complete. False when it cannot be written.
bool write(const LocalLiveState& state);
} // namespace live_local_store

// Sends a live report to the backend. The saves go one request at a time: the live state row, then
// the match stats of a finished match. A change made while a save runs is sent by the next one; a
// save that fails keeps its work pending, reports the failure and is tried again after
// retryDelayMs(). Every change is written to this machine first (live_local_store). A report
// whose team identifier is empty has no row to save and keeps nothing.
//
// Push notices go apart from the saves: each is sent at once, when it is asked for, whatever the
// saves are doing and whatever the team identifier. A notice that fails is logged (without its
// title or body), never shown, never sent again and never kept.
class LiveMatchSync : public QObject {
    Q_OBJECT
public:
    enum class Failure { liveState, matchStats, localFile };
    Q_ENUM(Failure)

    explicit LiveMatchSync(ApiService api = ApiService(), QObject* parent = nullptr);

    // Delay before failed work is tried again (15 s; tests shorten it).
    static int& retryDelayMs();

    // Takes over a state kept on this machine; its pending work starts at once.
    void resume(LocalLiveState state);
    // The report as it is now. `toBackend`: the live state row must be written (not before
    // kick-off); `postStats`: the match stats follow it (finished match).
    void record(HomeLiveResultEntry entry, bool toBackend, bool postStats);
    // Sends `notice` now, beside any save under way. Nothing waits for it; it goes on to its end
    // even when the owner goes away.
    void sendNotice(LivePushNotice notice);

    const LocalLiveState& state() const { return m_state; }
    bool hasPendingWork() const;
    bool isRunning() const { return m_running; }
    // Ends when the saves under way and the pending saves they allow are done (failed saves stay
    // pending). Notices are not waited for.
    QCoro::Task<> flush();
    // The owner is going away: the save under way ends, no retry follows, then the object deletes
    // itself. Pending saves stay in the local file for the next opening.
    void release();

Q_SIGNALS:
    // Reported once per failing stretch of one kind (until that kind succeeds again).
    void failed(LiveMatchSync::Failure failure);
    void idle();

private:
    void start();
    QCoro::Task<> run();
    void persistLocally();
    void report(Failure failure);

    ApiService m_api;
    LocalLiveState m_state;
    quint64 m_entryRevision = 0;
    quint64 m_statsRevision = 0;
    bool m_running = false;
    bool m_released = false;
    QList<Failure> m_reported;
    QTimer m_retry;
};
