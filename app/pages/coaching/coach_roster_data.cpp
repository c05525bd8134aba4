/*
 * Works out which teams, categories, players and events belong to a coach, then turns them into
 * roster rows and season figures. resolveScope comes first: it derives the identifiers and
 * categories, and filters players and events with them. buildRoster then joins those players with
 * attendance answers by identifier or name, and with scorer and passer totals by name alone. Names
 * and categories are compared trimmed and in lower case, identifiers trimmed but with their case
 * kept. No state is kept between calls apart from the two shared availability constants.
 */
#include "pages/coaching/coach_roster_data.h"

#include "ui/coach_palette.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace coach_roster {

namespace {

void addOnce(QStringList& list, const QString& value)
{
    if (!value.isEmpty() && !list.contains(value)) {
        list.append(value);
    }
}

// The identifiers come from coachTeamIds, which drops empty ones, so a team whose match-data id is
// blank cannot match through that blank.
bool namesTeam(const CustomTeamEntry& team, const QStringList& ids)
{
    return ids.contains(team.id.trimmed()) || ids.contains(team.scorencoTeamId.trimmed());
}

QStringList coachTeamIds(const UserEntry& coach)
{
    QStringList ids;
    for (const QString& id : coach.coachTeamIds) {
        addOnce(ids, id.trimmed());
    }
    return ids;
}

// Both sides are normalised here, so "U15 " matches "u15" and callers may pass categories as
// written. An empty scope matches nothing.
bool inCategories(const QString& category, const QStringList& scopedCategories)
{
    const QString wanted = normalize(category);
    return std::any_of(scopedCategories.cbegin(), scopedCategories.cend(),
                       [&wanted](const QString& scoped) { return normalize(scoped) == wanted; });
}

// The answers of one list, by trimmed identifier and by normalised name, to match players at once.
struct AnswerKeys {
    QSet<QString> ids;
    QSet<QString> names;

    explicit AnswerKeys(const QList<AttendanceEntry>& answers)
    {
        for (const AttendanceEntry& answer : answers) {
            ids.insert(answer.playerId.trimmed());
            names.insert(normalize(answer.playerName));
        }
    }
    // Expects a trimmed identifier and a name already passed through the same trim and lower case
    // as the stored keys. Either one is enough.
    bool matches(const QString& playerId, const QString& playerKey) const
    {
        return ids.contains(playerId) || names.contains(playerKey);
    }
};

} // namespace

QString normalize(const QString& text)
{
    return text.trimmed().toLower();
}

// The static lives until the program ends, which lets roster rows hold its address instead of a
// copy.
const AvailabilityState& AvailabilityState::available()
{
    static const AvailabilityState state{QStringLiteral("DISPONIBLE"), theme::coachAvailableText,
                                         theme::coachAvailableFill, theme::coachAvailableAccent};
    return state;
}

const AvailabilityState& AvailabilityState::toVerify()
{
    static const AvailabilityState state{QStringLiteral("A VERIFIER"), theme::coachVerifyText,
                                         theme::coachVerifyFill, theme::clubRed};
    return state;
}

QStringList resolveScopedTeamIds(const UserEntry& coach, const QList<CustomTeamEntry>& teams)
{
    const QStringList coachIds = coachTeamIds(coach);
    QStringList ids = coachIds;
    // Teams are matched against the coach's own identifiers, not the growing list, so the result
    // does not depend on team order. With coach id "12" and a team "a1" whose match-data id is
    // "12", the result is "12", "a1".
    for (const CustomTeamEntry& team : teams) {
        if (namesTeam(team, coachIds)) {
            addOnce(ids, team.id.trimmed());
            addOnce(ids, team.scorencoTeamId.trimmed());
        }
    }
    return ids;
}

QStringList resolveScopedCategories(const UserEntry& coach, const QList<CustomTeamEntry>& teams)
{
    const QStringList coachIds = coachTeamIds(coach);
    QStringList categories;
    // Categories of the coach's teams go in before those on the coach's record, and the first one
    // becomes the label. Spellings that differ only in case both stay, which is harmless because
    // inCategories normalises them.
    for (const CustomTeamEntry& team : teams) {
        if (namesTeam(team, coachIds)) {
            addOnce(categories, team.category.trimmed());
        }
    }
    for (const QString& category : coach.coachCategories) {
        addOnce(categories, category.trimmed());
    }
    return categories;
}

// The result points into the given list and is valid only while that list lives unchanged. The
// first match wins.
const CustomTeamEntry* findTeam(const QString& teamId, const QList<CustomTeamEntry>& teams)
{
    const QString wanted = teamId.trimmed();
    for (const CustomTeamEntry& team : teams) {
        if (team.id.trimmed() == wanted || team.scorencoTeamId.trimmed() == wanted) {
            return &team;
        }
    }
    return nullptr;
}

QString categorySource(const QStringList& scopedCategories, const UserEntry& coach)
{
    if (!scopedCategories.isEmpty()) {
        return scopedCategories.first();
    }
    if (!coach.coachCategories.isEmpty()) {
        return coach.coachCategories.first();
    }
    return QStringLiteral("Categorie");
}

QList<AdminPlayerProfileData> rosterPlayers(const QList<PlayerEntry>& players, const QStringList& scopedCategories,
                                            const QStringList& scopedTeamIds)
{
    // The sort key is built once per player, and the pointer avoids copying entries that are only
    // being ordered.
    struct Keyed {
        QString key;
        const PlayerEntry* player;
    };
    QList<Keyed> kept;
    for (const PlayerEntry& player : players) {
        if (inCategories(player.category, scopedCategories) || scopedTeamIds.contains(player.teamId.trimmed())) {
            // Trimming removes the blank left by a missing last name, so such a player sorts by
            // first name rather than ahead of everyone.
            kept.append(Keyed{(player.lastName + QLatin1Char(' ') + player.firstName).trimmed().toLower(), &player});
        }
    }
    // Compares code units, so an accented initial sorts after "z". Players with the same key keep
    // their input order.
    std::stable_sort(kept.begin(), kept.end(), [](const Keyed& a, const Keyed& b) {
        return QString::compare(a.key, b.key, Qt::CaseSensitive) < 0;
    });
    QList<AdminPlayerProfileData> out;
    out.reserve(kept.size());
    for (const Keyed& keyed : kept) {
        out.append(AdminPlayerProfileData::fromPlayerEntry(*keyed.player));
    }
    return out;
}

QList<EventEntry> scopedEvents(const QList<EventEntry>& events, const QList<CustomTeamEntry>& teams,
                               const QStringList& scopedCategories, const QStringList& scopedTeamIds)
{
    QList<EventEntry> out;
    for (const EventEntry& event : events) {
        if (scopedTeamIds.contains(event.teamId.trimmed())) {
            out.append(event);
            continue;
        }
        // The event is matched by its team's category, so one whose team is not found is left out.
        const CustomTeamEntry* team = findTeam(event.teamId, teams);
        if (team != nullptr && inCategories(team->category, scopedCategories)) {
            out.append(event);
        }
    }
    return out;
}

RosterScope resolveScope(const UserEntry& coach, const QList<PlayerEntry>& players,
                         const QList<CustomTeamEntry>& teams, const QList<EventEntry>& events)
{
    const QStringList categories = resolveScopedCategories(coach, teams);
    RosterScope scope;
    scope.teamIds = resolveScopedTeamIds(coach, teams);
    scope.category = categorySource(categories, coach);
    scope.players = rosterPlayers(players, categories, scope.teamIds);
    scope.events = scopedEvents(events, teams, categories, scope.teamIds);
    return scope;
}

// The identifiers are used untrimmed, so the attendance index must be filled under exactly this
// form.
QString attendanceKey(const EventEntry& event)
{
    return event.teamId + QStringLiteral("::") + event.id;
}

RosterResult buildRoster(const QList<AdminPlayerProfileData>& players, const QList<EventEntry>& events,
                         const AttendanceIndex& attendance, const MatchStatsResponse& stats,
                         const QString& categorySource)
{
    QHash<QString, int> goalsByName;
    for (const StatsLeaderEntry& entry : stats.scorers) {
        goalsByName.insert(normalize(entry.name), static_cast<int>(entry.total));
    }
    QHash<QString, int> assistsByName;
    for (const StatsLeaderEntry& entry : stats.passers) {
        assistsByName.insert(normalize(entry.name), static_cast<int>(entry.total));
    }
    // The answers of the scoped events, in event order, with whether the event is a match.
    struct Answers {
        AnswerKeys present;
        AnswerKeys absent;
        bool match;
    };
    // Built before the player loop so each event's answers are hashed once, not once per player.
    // Events without an attendance record are skipped and affect nobody's rate.
    QList<Answers> answered;
    for (const EventEntry& event : events) {
        const auto found = attendance.constFind(attendanceKey(event));
        if (found != attendance.cend()) {
            answered.append(Answers{AnswerKeys(found->present), AnswerKeys(found->absent),
                                    event.type.trimmed().toLower() == QLatin1String("match")});
        }
    }

    RosterResult result;
    result.categoryLabel = categorySource.toUpper();
    double presenceSum = 0.0;
    int withPresence = 0;
    for (const AdminPlayerProfileData& player : players) {
        RosterRow row;
        row.player = player;
        row.position = QStringLiteral("Poste non renseigne");
        // Must stay equivalent to normalize, since the goal, assist and answer names were keyed
        // with it.
        const QString key = player.displayName().trimmed().toLower();
        const QString id = player.id().trimmed();
        int present = 0;
        int absent = 0;
        for (const Answers& answers : answered) {
            // Presence is tested first, so a player found in both lists counts once, as present.
            if (answers.present.matches(id, key)) {
                ++present;
                if (answers.match) {
                    ++row.matchesPlayed;
                }
            } else if (answers.absent.matches(id, key)) {
                ++absent;
            }
        }
        // Without an answer the rate stays unset and the player is left out of the average. Three
        // present and one absent give 0.75.
        if (present + absent >= 1) {
            row.presenceRate = static_cast<double>(present) / (present + absent);
            presenceSum += *row.presenceRate;
            ++withPresence;
        }
        row.goals = goalsByName.value(key, 0);
        row.assists = assistsByName.value(key, 0);
        // Decided from the player's record alone; attendance plays no part.
        const bool available = !player.medicalCertificateDate().isEmpty() || !player.linkedFirebaseUid().isEmpty() ||
                               (!player.linkedUserId().isEmpty() && player.linkedUserId() != QLatin1String("0"));
        row.availability = available ? &AvailabilityState::available() : &AvailabilityState::toVerify();
        result.stats.available += available ? 1 : 0;
        result.stats.totalGoals += row.goals;
        result.rows.append(row);
    }
    result.stats.totalPlayers = static_cast<int>(result.rows.size());
    result.stats.toVerify = std::max(0, result.stats.totalPlayers - result.stats.available);
    // Averages the players' rates, not the pooled answers: 1 of 1 and 1 of 3 give about 0.67,
    // where pooling would give 0.5.
    if (withPresence > 0) {
        result.stats.avgPresence = presenceSum / withPresence;
    }
    // These pointers refer to result.rows, which must not grow or be reordered until the top
    // scorers are copied out.
    QList<const RosterRow*> scorers;
    for (const RosterRow& row : result.rows) {
        if (row.goals > 0) {
            scorers.append(&row);
        }
    }
    // Stable, so players level on goals stay in roster order, which also decides who takes the
    // fifth place.
    std::stable_sort(scorers.begin(), scorers.end(),
                     [](const RosterRow* a, const RosterRow* b) { return a->goals > b->goals; });
    for (qsizetype i = 0; i < scorers.size() && i < 5; ++i) {
        result.topScorers.append(TopScorerRow{scorers[i]->player.displayName(), scorers[i]->goals});
    }
    return result;
}

QString percentText(double rate)
{
    // Rounds to the nearest whole percent, so 0.666 gives "67%".
    return QString::number(static_cast<qint64>(std::round(rate * 100.0))) + QLatin1Char('%');
}

QString weekSubtitle(int totalPlayers)
{
    // Holds the figure between 0 and 2: 1 player gives "+1", 25 give "+2".
    const int n = totalPlayers < 1 ? 0 : std::min(totalPlayers, 2);
    return QLatin1Char('+') + QString::number(n) + QStringLiteral(" cette semaine");
}

} // namespace coach_roster
