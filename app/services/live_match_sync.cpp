/*
 * Keeps one live match report in step with the backend and with a JSON file on this machine.
 * record() and resume() put a state into m_state and call start(), which launches run() as a
 * detached coroutine unless one is already going. run() sends the pending saves in turn, clears
 * the flag of each save that succeeded and rewrites the local file after each pass. Revision
 * counters tell it whether the report changed while a request was under way, and a failed pass
 * hands over to the m_retry timer, which calls start() again. Push notices bypass all of this.
 */
#include "services/live_match_sync.h"

#include "core/clock.h"
#include "core/date_read.h"
#include "core/detached_task.h"
#include "core/log.h"
#include "services/live_match_model.h"
#include "services/net/app_error.h"

#include <QCoroSignal>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

// ---- LocalLiveState ----

Json LocalLiveState::toJson() const
{
    Json object = Json::object();
    object["version"] = 1;
    object["saved_at"] = json::str(detail::localIsoDateTime(savedAt));
    object["backend_pending"] = backendPending;
    object["stats_pending"] = statsPending;
    object["entry"] = entry.toJson();
    return object;
}

// Only a missing or non-object "entry" rejects the whole state. An unreadable "saved_at" leaves
// savedAt null and keeps the rest, so a bad time does not cost the pending saves.
std::optional<LocalLiveState> LocalLiveState::fromJson(const Json& object)
{
    const Json* entry = json::find(object, "entry");
    if (entry == nullptr || !entry->is_object()) {
        return std::nullopt;
    }
    LocalLiveState state;
    state.entry = HomeLiveResultEntry::fromMap(*entry);
    state.savedAt = dates::readDateTime(json::text(object, {"saved_at"}), dates::kStrictIso).value_or(QDateTime());
    state.backendPending = json::flag(object, "backend_pending");
    state.statsPending = json::flag(object, "stats_pending");
    return state;
}

// ---- live_local_store ----

namespace live_local_store {

// Returns a reference to one static string, so assigning through it moves the folder for all later
// reads and writes.
QString& directoryOverride()
{
    static QString directory;
    return directory;
}

QString directory()
{
    if (!directoryOverride().isEmpty()) {
        return directoryOverride();
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/live_matches");
}

QString filePath(const QString& teamId, const QString& matchId)
{
    // The line feed keeps the two identifiers apart: without it, team "1" with match "23" and team
    // "12" with match "3" would both hash "123" and share a file.
    const QByteArray key = (teamId + QLatin1Char('\n') + matchId).toUtf8();
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex());
    return QDir(directory()).filePath(QStringLiteral("live_") + digest + QStringLiteral(".json"));
}

std::optional<LocalLiveState> read(const QString& teamId, const QString& matchId)
{
    QFile file(filePath(teamId, matchId));
    // A report that was never stored is a normal case, so it returns without the warning that the
    // later failures log.
    if (!file.exists()) {
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcUi) << "live match: the local report cannot be opened";
        return std::nullopt;
    }
    const std::optional<Json> object = json::tryParse(file.readAll().toStdString());
    // Text that is not JSON and JSON without a usable entry both end as an empty state here and
    // share the warning below.
    std::optional<LocalLiveState> state = object ? LocalLiveState::fromJson(*object) : std::nullopt;
    if (!state) {
        qCWarning(lcUi) << "live match: the local report is not readable";
        return std::nullopt;
    }
    // A file of another report (which the digest makes all but impossible) is not this one.
    if (state->entry.teamId != teamId || state->entry.matchId != matchId) {
        return std::nullopt;
    }
    return state;
}

bool write(const LocalLiveState& state)
{
    if (!QDir().mkpath(directory())) {
        return false;
    }
    // The path comes from the identifiers inside the entry, the same pair read() checks after
    // loading.
    QSaveFile file(filePath(state.entry.teamId, state.entry.matchId));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const QByteArray bytes = json::dump(state.toJson());
    // A short write, such as on a full disk, must not reach commit(), which would replace the good
    // file with a truncated one.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace live_local_store

// ---- LiveMatchSync ----

LiveMatchSync::LiveMatchSync(ApiService api, QObject* parent)
    : QObject(parent)
    , m_api(std::move(api))
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &LiveMatchSync::start);
}

int& LiveMatchSync::retryDelayMs()
{
    static int delay = 15000;
    return delay;
}

void LiveMatchSync::resume(LocalLiveState state)
{
    // Both revisions move with the new state, so a save already under way for the previous one
    // cannot clear the flags taken over here.
    m_state = std::move(state);
    ++m_entryRevision;
    ++m_statsRevision;
    start();
}

void LiveMatchSync::record(HomeLiveResultEntry entry, bool toBackend, bool postStats)
{
    m_state.entry = std::move(entry);
    m_state.savedAt = Clock::now();
    ++m_entryRevision;
    // The flags are only ever raised here, never lowered: a change that asks for no save must not
    // cancel one still owed from an earlier change.
    if (toBackend) {
        m_state.backendPending = true;
    }
    if (postStats) {
        m_state.statsPending = true;
        ++m_statsRevision;
    }
    // Written before start(), so the file already lists the pending saves if the application ends
    // during the request.
    persistLocally();
    start();
}

namespace {

// One notice, one request. The notice itself stays out of the log: it is what the members read.
QCoro::Task<> sendLiveNotice(ApiService api, LivePushNotice notice)
{
    // The task is detached and nobody awaits it, so every exception has to end here. The service
    // and the notice are parameters by value because the coroutine can outlive the object that
    // started it.
    try {
        co_await api.sendPushNotification(notice.body, QStringLiteral("all"), notice.title, notice.data);
    } catch (...) {
        logFailure(lcApi(), "live match: sending a push notice", std::current_exception());
    }
}

} // namespace

void LiveMatchSync::sendNotice(LivePushNotice notice)
{
    detachTask(sendLiveNotice(m_api, std::move(notice)));
}

bool LiveMatchSync::hasPendingWork() const
{
    return m_state.backendPending || m_state.statsPending;
}

QCoro::Task<> LiveMatchSync::flush()
{
    // start() may run the coroutine to its end before returning, so both the object and m_running
    // are checked again before waiting. Waiting for idle() after it had already been emitted would
    // not end.
    QPointer<LiveMatchSync> self(this);
    if (!m_running && hasPendingWork()) {
        m_retry.stop();
        start();
    }
    if (self && m_running) {
        co_await qCoro(this, &LiveMatchSync::idle);
    }
}

void LiveMatchSync::release()
{
    m_released = true;
    m_retry.stop();
    // Leaving the parent keeps its destruction from deleting this object in the middle of a save.
    // When a save is running, run() does the deleteLater() at its end instead.
    setParent(nullptr);
    if (!m_running) {
        deleteLater();
    }
}

void LiveMatchSync::start()
{
    // The m_running test is what keeps requests one at a time. A change recorded during a run
    // needs no second one, since the loop in run() looks at the flags again after each save.
    if (m_running || m_released || !hasPendingWork() || m_state.entry.teamId.isEmpty()) {
        return;
    }
    detachTask(run());
}

void LiveMatchSync::persistLocally()
{
    if (m_state.entry.teamId.isEmpty()) {
        return;
    }
    if (!live_local_store::write(m_state)) {
        qCWarning(lcUi) << "live match: the report cannot be written on this machine";
        report(Failure::localFile);
    } else {
        // A successful write ends the failing stretch, so the next local failure is signalled
        // again.
        m_reported.removeAll(Failure::localFile);
    }
}

void LiveMatchSync::report(Failure failure)
{
    if (m_reported.contains(failure)) {
        return;
    }
    m_reported.append(failure);
    Q_EMIT failed(failure);
}

QCoro::Task<> LiveMatchSync::run()
{
    // The object can be destroyed while a request is awaited. After each co_await, members may be
    // touched only once this pointer has been checked.
    QPointer<LiveMatchSync> self(this);
    m_running = true;
    m_retry.stop();
    ApiService api = m_api;
    bool failedThisPass = false;
    while (!failedThisPass && hasPendingWork()) {
        if (m_state.backendPending) {
            // Example: the save starts at revision 4 and record() moves it to 5 meanwhile. 4
            // differs from 5, so backendPending stays true and the next pass sends the newer
            // entry.
            const quint64 revision = m_entryRevision;
            try {
                co_await api.saveHomeLiveResult(m_state.entry);
                if (!self) {
                    co_return;
                }
                if (revision == m_entryRevision) {
                    m_state.backendPending = false;
                }
                m_reported.removeAll(Failure::liveState);
            } catch (const std::exception&) {
                if (!self) {
                    co_return;
                }
                qCWarning(lcApi) << "live match: saving the live state failed:" << failureKind(std::current_exception());
                failedThisPass = true;
                report(Failure::liveState);
            }
        }
        // The stats wait until the current live state is stored: a change that arrived during the
        // first save leaves backendPending true and sends the loop round again first.
        if (!failedThisPass && !m_state.backendPending && m_state.statsPending) {
            const quint64 revision = m_statsRevision;
            // A copy, because record() may replace m_state.entry while the request is awaited.
            const HomeLiveResultEntry entry = m_state.entry;
            const auto clubSide = entry.clubIsHome ? live_match::EventSide::home : live_match::EventSide::away;
            try {
                co_await api.saveMatchStats(entry.matchId, entry.teamId, entry.teamLabel, entry.matchDateIso,
                                            live_match::matchStatsGoals(live_match::eventsFromMaps(entry.events), clubSide));
                if (!self) {
                    co_return;
                }
                if (revision == m_statsRevision) {
                    m_state.statsPending = false;
                }
                m_reported.removeAll(Failure::matchStats);
            } catch (const std::exception&) {
                if (!self) {
                    co_return;
                }
                qCWarning(lcApi) << "live match: saving the match stats failed:" << failureKind(std::current_exception());
                failedThisPass = true;
                report(Failure::matchStats);
            }
        }
        // Runs after failed passes too, so the file matches the flags as they stand after each
        // pass.
        persistLocally();
    }
    // Cleared before idle() is emitted, so a listener that calls start() through record() or
    // flush() is not turned away. deleteLater() only takes effect back in the event loop, which
    // leaves the object valid for the emit.
    m_running = false;
    if (m_released) {
        deleteLater();
    } else if (failedThisPass) {
        m_retry.start(retryDelayMs());
    }
    Q_EMIT idle();
}
