/*
 * Holds the live composition board of one match: it loads the match, the convoked players and the
 * saved slots, applies the coach's edits in memory and leaves the timing of saves to a DraftSaver.
 * loadComposition reads users, teams and events together, settles the match from them, then has
 * loadBoard fill assignments and positions. Edits are ignored unless the board is editable, and
 * end in markDirty, which informs the saver and the listeners; the saver in turn calls
 * persistBoard. The loads are coroutines that may outlive the object, so they check that it still
 * exists before using its members after a wait.
 */
#include "pages/coaching/composition_board_state.h"

#include "core/detached_task.h"
#include "core/log.h"
#include "services/auth_service.h"
#include "services/net/app_error.h"

#include <QPointer>
#include <QSet>
#include <algorithm>

namespace {

// The text a failure shows, without its first "Exception: ".
QString failureText(std::exception_ptr failure)
{
    QString text = errorText(std::move(failure));
    // The prefix is looked for anywhere in the text, and 11 is its length: "Load Exception:
    // timeout" becomes "Load timeout". Later occurrences stay.
    const qsizetype prefix = text.indexOf(QLatin1String("Exception: "));
    if (prefix >= 0) {
        text.remove(prefix, 11);
    }
    return text;
}

} // namespace

// Named rather than anonymous: the load's coroutine frame holds these.
namespace composition::loading {

// The result of a finished read: either a value or the failure that replaced it.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr failure;

    T take()
    {
        if (failure) {
            std::rethrow_exception(failure);
        }
        // The value is moved out, so take() is meant to be called once per outcome.
        return std::move(*value);
    }
};

// Waits for `task` without letting its failure out, so that reads started together are all
// waited for.
template <typename T>
QCoro::Task<Outcome<T>> outcomeOf(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        T value = co_await std::move(task);
        outcome.value = std::move(value);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

} // namespace composition::loading

CompositionBoardState::CompositionBoardState(std::optional<EventEntry> event, QObject* parent)
    : QObject(parent)
    , m_event(std::move(event))
    , m_saver([this] { return persistBoard(); })
{
    m_saver.setReady([this] {
        // The order matters: m_matchData is dereferenced only after editable() has held. Both ids
        // are required because they key the saved board.
        return editable() && !m_matchData->matchId.isEmpty() && !m_matchData->teamId.isEmpty();
    });
    connect(&m_saver, &DraftSaver::savingChanged, this, &CompositionBoardState::changed);
    connect(&m_saver, &DraftSaver::failed, this, [this](std::exception_ptr failure) {
        Q_EMIT notice(QStringLiteral("Composition non enregistree : ") + failureText(failure));
    });
    ensureDefaultPositions();
}

CompositionBoardState::~CompositionBoardState()
{
    // The scheduled save is dropped first, since the code below sends the last state itself.
    m_saver.cancelScheduled();
    // A change that could not be stored before the board went away still goes out: the request
    // runs on without this object, after any save of this board still under way.
    if (dirty() && editable() && !m_matchData->matchId.isEmpty() && !m_matchData->teamId.isEmpty()) {
        detachTask(persistBoard());
    }
}

// Reads and decisions are kept in local variables and published together at the end, so after a
// failure m_matchData and m_convokedPlayers still hold what they held before the load.
QCoro::Task<> CompositionBoardState::loadComposition()
{
    QPointer<CompositionBoardState> self(this);
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();

    std::optional<composition::CompositionMatchData> match;
    QList<AttendanceEntry> players;
    std::exception_ptr failure;
    try {
        const std::optional<AuthUser> account = FirebaseAuth::instance().currentUser();
        if (!account) {
            throw AppError(QStringLiteral("Utilisateur non connecte."));
        }
        // All three reads are started before the first wait, so they run side by side. Their
        // failures are held in the outcomes, which lets every read finish before one of them is
        // reported.
        auto usersTask = composition::loading::outcomeOf(m_api.getUsers());
        auto teamsTask = composition::loading::outcomeOf(m_api.getCustomTeams());
        auto eventsTask = composition::loading::outcomeOf(m_api.getEvents());
        auto usersOutcome = co_await std::move(usersTask);
        auto teamsOutcome = co_await std::move(teamsTask);
        auto eventsOutcome = co_await std::move(eventsTask);
        // One check after the three waits is enough, as no member is touched between them.
        if (!self) {
            co_return;
        }
        // take() rethrows here, in this order: if several reads failed, the users' failure is
        // shown before the teams' and the events'.
        const QList<UserEntry> users = usersOutcome.take().users;
        const QList<CustomTeamEntry> teams = teamsOutcome.take().teams;
        const QList<EventEntry> events = eventsOutcome.take().events;

        // `coach` is an iterator into `users`, so that list has to stay unchanged while it is
        // used.
        const auto coach = std::find_if(users.cbegin(), users.cend(),
                                        [&](const UserEntry& user) { return user.firebaseUid == account->uid; });
        if (coach == users.cend()) {
            throw AppError(QStringLiteral("Coach introuvable."));
        }
        const QList<EventEntry> scoped = composition::detail::resolveScopedCoachEvents(events, teams, *coach);
        // An event handed to the constructor wins over the coach's earliest match.
        const std::optional<EventEntry> matchEvent = m_event ? m_event : composition::detail::pickNextMatchEvent(scoped);
        const std::optional<CustomTeamEntry> clubTeam = composition::detail::clubTeamFor(matchEvent, teams, *coach);
        std::optional<composition::ScorencoFallbackMatch> fallback;
        // Read even when there is an event, because it may supply the opponent name or logo the
        // event lacks.
        if (clubTeam) {
            fallback = co_await loadScorencoFallback(clubTeam->scorencoTeamId.trimmed());
            if (!self) {
                co_return;
            }
        }
        if (!matchEvent && !fallback) {
            throw AppError(QStringLiteral("Aucun match a venir."));
        }
        match = composition::detail::buildMatchData(matchEvent, fallback, clubTeam);
        if (matchEvent) {
            const ConvocationDetails details =
                co_await m_api.getConvocationDetails(matchEvent->id, matchEvent->teamId, true);
            if (!self) {
                co_return;
            }
            players = details.players;
            co_await loadBoard(matchEvent->id, players, matchEvent->teamId);
            if (!self) {
                co_return;
            }
        } else {
            // A match known only from the match-data service has no event to read convocations or
            // a board for, so it starts without players on the pitch and counts as already stored.
            m_assignments.clear();
            ensureDefaultPositions();
            m_saver.markStored();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // A read may also fail after the object is gone, which jumps past the checks above; hence this
    // one before the members are written.
    if (!self) {
        co_return;
    }
    m_loading = false;
    if (failure) {
        m_error = failureText(failure);
    } else {
        m_matchData = std::move(match);
        m_convokedPlayers = std::move(players);
    }
    Q_EMIT changed();
}

// The arguments are taken by value so that the coroutine owns them across its wait, whatever
// becomes of the caller's copies.
QCoro::Task<> CompositionBoardState::loadBoard(QString matchId, QList<AttendanceEntry> players, QString teamId)
{
    QPointer<CompositionBoardState> self(this);
    m_assignments.clear();
    ensureDefaultPositions();
    QHash<QString, AttendanceEntry> convoked;
    for (const AttendanceEntry& player : players) {
        convoked.insert(player.playerId, player);
    }
    // A board that cannot be read fails the load: editing the table positions would overwrite it.
    const CoachTacticsBoard board = co_await m_api.getCoachTactics(matchId, teamId);
    if (!self) {
        co_return;
    }
    for (const CoachTacticsSlot& saved : board.boardSlots) {
        // The position is restored even if the player is no longer convoked; only the assignment
        // is dropped then. The player's data comes from the convocation, not from the name saved
        // with the board.
        m_slotPositions.insert(saved.slotId, QPointF(saved.x, saved.y));
        if (!saved.playerId.isEmpty() && convoked.contains(saved.playerId)) {
            m_assignments.insert(saved.slotId, convoked.value(saved.playerId));
        }
    }
    // Filling the board from storage is not an edit, so it is marked as stored.
    m_saver.markStored();
}

QCoro::Task<std::optional<composition::ScorencoFallbackMatch>> CompositionBoardState::loadScorencoFallback(QString scorencoTeamId)
{
    if (scorencoTeamId.isEmpty()) {
        co_return std::nullopt;
    }
    // The fallback is optional: a failed read or an unusable payload is logged and gives nothing,
    // instead of failing the whole load.
    try {
        const Json payload = co_await m_scorenco.getTeamNextMatches(scorencoTeamId);
        co_return composition::detail::fallbackFromPayload(payload, scorencoTeamId);
    } catch (...) {
        logFailure(lcMatchData(), "next matches of the composition board", std::current_exception(), QtInfoMsg);
        co_return std::nullopt;
    }
}

std::optional<AttendanceEntry> CompositionBoardState::playerAt(const QString& slotId) const
{
    const auto it = m_assignments.constFind(slotId);
    return it == m_assignments.cend() ? std::nullopt : std::optional<AttendanceEntry>(*it);
}

// Looks for the current position first, then for the one in the slot table; an unknown slot id
// gives (0, 0).
QPointF CompositionBoardState::positionOf(const QString& slotId) const
{
    if (const auto it = m_slotPositions.constFind(slotId); it != m_slotPositions.cend()) {
        return *it;
    }
    for (const composition::SlotRef& slot : composition::slotTable()) {
        if (slot.id == slotId) {
            return slot.position;
        }
    }
    return {};
}

// The bench is worked out from the assignments at each call rather than stored, so a player taken
// off a slot returns to it without further work. It keeps the order of the convocation.
QList<AttendanceEntry> CompositionBoardState::benchPlayers() const
{
    QSet<QString> placed;
    for (const AttendanceEntry& player : m_assignments) {
        placed.insert(player.playerId);
    }
    QList<AttendanceEntry> bench;
    for (const AttendanceEntry& player : m_convokedPlayers) {
        if (!placed.contains(player.playerId)) {
            bench.append(player);
        }
    }
    return bench;
}

// The bench comes first, then the slot's own player, so he can be kept. With A, B and C convoked,
// A in this slot and B in another, the result is C, A. A player convoked twice is offered once.
QList<AttendanceEntry> CompositionBoardState::offeredPlayers(const QString& slotId) const
{
    QList<AttendanceEntry> candidates = benchPlayers();
    if (const std::optional<AttendanceEntry> current = playerAt(slotId)) {
        candidates.append(*current);
    }
    QSet<QString> seen;
    QList<AttendanceEntry> offered;
    for (const AttendanceEntry& player : candidates) {
        if (!seen.contains(player.playerId)) {
            seen.insert(player.playerId);
            offered.append(player);
        }
    }
    return offered;
}

// Writes one entry for each slot of the table, in its order. Empty slots are included with their
// position, so a slot moved without a player is found where it was left.
QList<CoachTacticsSlot> CompositionBoardState::boardSlots() const
{
    QList<CoachTacticsSlot> saved;
    for (const composition::SlotRef& ref : composition::slotTable()) {
        CoachTacticsSlot slot;
        slot.slotId = ref.id;
        slot.label = ref.label;
        if (const std::optional<AttendanceEntry> player = playerAt(ref.id)) {
            slot.playerId = player->playerId;
            slot.playerName = player->playerName;
        }
        const QPointF position = positionOf(ref.id);
        slot.x = position.x();
        slot.y = position.y();
        saved.append(slot);
    }
    return saved;
}

void CompositionBoardState::updateSlotPosition(const QString& slotId, QPointF fractions)
{
    if (!editable()) {
        return;
    }
    m_slotPositions.insert(slotId, QPointF(std::clamp(fractions.x(), 0.0, 1.0), std::clamp(fractions.y(), 0.0, 1.0)));
    markDirty();
}

void CompositionBoardState::endDrag()
{
    if (editable()) {
        markDirty();
    }
}

void CompositionBoardState::pickPlayer(const QString& slotId, const std::optional<AttendanceEntry>& player)
{
    if (!editable()) {
        return;
    }
    if (player) {
        // The player is first taken off any slot he holds, so he never stands in two: picking A
        // for the left wing while he is the striker empties the striker's slot. Whoever held the
        // target slot is replaced and goes back to the bench.
        m_assignments.removeIf([&](const auto& placed) { return placed.value().playerId == player->playerId; });
        m_assignments.insert(slotId, *player);
    } else {
        m_assignments.remove(slotId);
    }
    markDirty();
}

void CompositionBoardState::resetBoard()
{
    if (!editable()) {
        return;
    }
    m_assignments.clear();
    // The clearing is needed because ensureDefaultPositions only fills in missing slots and would
    // leave moved ones where they are.
    m_slotPositions.clear();
    ensureDefaultPositions();
    markDirty();
}

void CompositionBoardState::ensureDefaultPositions()
{
    for (const composition::SlotRef& slot : composition::slotTable()) {
        if (!m_slotPositions.contains(slot.id)) {
            m_slotPositions.insert(slot.id, slot.position);
        }
    }
}

void CompositionBoardState::markDirty()
{
    // The saver is told before the signal goes out, so that listeners refreshing on it find the
    // change already recorded.
    m_saver.markChanged();
    Q_EMIT changed();
}

// Not a coroutine itself: the ids and slots are gathered at the call, while the object still
// exists, which the destructor depends on. m_matchData must hold a value here; the saver's ready
// test and the destructor check for that.
QCoro::Task<> CompositionBoardState::persistBoard()
{
    return m_api.saveCoachTactics(m_matchData->matchId, m_matchData->teamId, boardSlots());
}
