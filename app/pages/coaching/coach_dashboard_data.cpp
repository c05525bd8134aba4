/*
 * Works out what a coach's dashboard displays from plain lists of users, events and teams and from
 * match-data JSON, without fetching anything itself. The coach's record becomes a scope of team
 * ids and categories, which filters and sorts the events; markers, week cards, convocation targets
 * and the main team are then derived from that sorted list, and planDashboard runs those steps in
 * order. Separate functions turn downloaded match lists and rankings into extra calendar markers
 * and season figures. Ids are compared trimmed and types and categories in folded lower case, so
 * both sides of a comparison must go through the same normalising.
 */
#include "pages/coaching/coach_dashboard_data.h"

#include "core/date_read.h"
#include "services/match_data.h"
#include "ui/coach_palette.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace coach {

namespace {

const QString kLogoAsset = QStringLiteral("assets/images/logo.png");

// Appends `value` to `list` unless it is empty or already there.
void addOnce(QStringList& list, QSet<QString>& seen, const QString& value)
{
    // `seen` mirrors `list`: the set answers the duplicate test quickly while the list keeps the
    // order of first appearance. Callers pass values already trimmed or normalised, since the
    // comparison here is exact.
    if (!value.isEmpty() && !seen.contains(value)) {
        seen.insert(value);
        list.append(value);
    }
}

// An event may name its team by club id or by match-data id, so either one counts. `id` must
// already be trimmed, because just the team's side is trimmed here.
bool teamMatchesId(const CustomTeamEntry& team, const QString& id)
{
    return team.id.trimmed() == id || team.scorencoTeamId.trimmed() == id;
}

// The set is expected to come from CoachScope, whose ids are trimmed and never empty. That is why
// a team without a match-data id cannot match through its blank field.
bool teamInIds(const CustomTeamEntry& team, const QSet<QString>& ids)
{
    return ids.contains(team.id.trimmed()) || ids.contains(team.scorencoTeamId.trimmed());
}

// Handles lower-case Latin-1 letters, so the text has to be lower-cased first, as normalizeText
// does. Characters not listed pass through unchanged.
QChar foldAccent(QChar c)
{
    switch (c.unicode()) {
    case 0xE0: case 0xE1: case 0xE2: case 0xE4:
        return QLatin1Char('a');
    case 0xE7:
        return QLatin1Char('c');
    case 0xE8: case 0xE9: case 0xEA: case 0xEB:
        return QLatin1Char('e');
    case 0xEC: case 0xED: case 0xEE: case 0xEF:
        return QLatin1Char('i');
    case 0xF2: case 0xF3: case 0xF4: case 0xF6:
        return QLatin1Char('o');
    case 0xF9: case 0xFA: case 0xFB: case 0xFC:
        return QLatin1Char('u');
    default:
        return c;
    }
}

// Accepts a null team and gives an empty string for it, which lets the card builders treat "no
// team" and "team without a name" alike.
QString upperName(const CustomTeamEntry* team)
{
    return team == nullptr ? QString() : team->name.trimmed().toUpper();
}

} // namespace

// ---- Texts ----

QString normalizeText(const QString& text)
{
    // Lower-casing comes before folding because foldAccent knows the small letters. The final
    // simplified() reduces inner runs of white space to one space: " Réunion " becomes "reunion",
    // the form eventKind compares with.
    QString folded = text.trimmed().toLower();
    for (QChar& c : folded) {
        c = foldAccent(c);
    }
    return folded.simplified();
}

// Looser than normalizeText: punctuation and letters outside a-z are dropped as well, so that team
// names written differently can still meet. "F.C. Zelk" becomes "fc zelk". A name made of symbols
// alone ends up empty, which callers must check before comparing.
QString normalizeLoose(const QString& text)
{
    const QString normal = normalizeText(text);
    QString out;
    out.reserve(normal.size());
    for (const QChar c : normal) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == ' ') {
            out.append(c);
        }
    }
    return out.trimmed();
}

// ---- Events ----

EventKind eventKind(const EventEntry& event)
{
    // The type is compared without accents or case, so "Réunion" and "reunion" are the same kind.
    // An unknown or empty type counts as training.
    const QString type = normalizeText(event.type);
    if (type == QLatin1String("match")) {
        return EventKind::match;
    }
    if (type == QLatin1String("repas")) {
        return EventKind::meal;
    }
    if (type == QLatin1String("reunion")) {
        return EventKind::meeting;
    }
    return EventKind::training;
}

QColor kindColor(EventKind kind)
{
    // With no default label, a compiler can warn when a new kind is added to the enum but not
    // handled here. Training leaves the switch and takes the colour returned below it.
    switch (kind) {
    case EventKind::match:
        return theme::coachMatch;
    case EventKind::meal:
        return theme::coachMeal;
    case EventKind::meeting:
        return theme::coachMeeting;
    case EventKind::training:
        break;
    }
    return theme::clubRed;
}

QString kindIcon(EventKind kind)
{
    switch (kind) {
    case EventKind::match:
        return QStringLiteral("shield");
    case EventKind::meal:
        return QStringLiteral("restaurant");
    case EventKind::meeting:
        return QStringLiteral("groups");
    case EventKind::training:
        break;
    }
    return QStringLiteral("fitness_center");
}

bool isMatchEvent(const EventEntry& event)
{
    return normalizeText(event.type) == QLatin1String("match");
}

std::optional<QDateTime> eventDateTime(const EventEntry& event)
{
    const QString date = event.date.trimmed();
    if (date.isEmpty()) {
        return std::nullopt;
    }
    // Matches keep their time in matchTime; the other kinds, meals and meetings included, use
    // trainingTime.
    QString time = (isMatchEvent(event) ? event.matchTime : event.trainingTime).trimmed();
    if (time.isEmpty()) {
        time = QStringLiteral("00:00");
    }
    // Brings the time to hours and minutes: "18:30:00" is cut to "18:30", and a bare "18" gets
    // ":00" added below. An empty time has already become midnight, so an event with a date but no
    // time still has a place in the calendar.
    if (time.size() >= 5) {
        time = time.left(5);
    }
    if (!time.contains(QLatin1Char(':'))) {
        time += QStringLiteral(":00");
    }
    QString text = date;
    // Dates written with slashes are accepted too: "2025/09/06" becomes "2025-09-06" before the
    // ISO reader sees it.
    text.replace(QLatin1Char('/'), QLatin1Char('-'));
    return dates::readDateTime(text + QLatin1Char(' ') + time, dates::kIsoOnly);
}

QDateTime eventSortKey(const EventEntry& event)
{
    // Events without a readable date get a key far in the future, so an ascending sort puts them
    // after the dated ones. The value is for ordering and is not meant to be displayed.
    static const QDateTime undated(QDate(2100, 1, 1), QTime(0, 0));
    return eventDateTime(event).value_or(undated);
}

// Event markers and match-data markers both build their map key here. They must keep sharing it,
// or entries of the same day would land in different lists.
QString dayKey(QDate day)
{
    return dates::isoDate(day);
}

// ---- Coach scope ----

UserEntry coachRecord(const QList<UserEntry>& users, const QString& uid)
{
    // The first user with this uid wins. An unknown uid gives UserEntry::empty() instead of an
    // error, so planDashboard carries on with that record.
    const QString wanted = uid.trimmed();
    for (const UserEntry& user : users) {
        if (user.firebaseUid.trimmed() == wanted) {
            return user;
        }
    }
    return UserEntry::empty();
}

// Ids are trimmed and categories normalised here, once, with blanks and duplicates dropped. The
// lookups below rely on this: a team with no category normalises to an empty string, which can
// never be in the scope.
CoachScope CoachScope::of(const UserEntry& coach)
{
    CoachScope scope;
    QSet<QString> seenIds;
    for (const QString& id : coach.coachTeamIds) {
        addOnce(scope.teamIds, seenIds, id.trimmed());
    }
    QSet<QString> seenCategories;
    for (const QString& category : coach.coachCategories) {
        addOnce(scope.categories, seenCategories, normalizeText(category));
    }
    return scope;
}

QList<EventEntry> resolveScopedCoachEvents(const QList<EventEntry>& events, const QList<CustomTeamEntry>& teams,
                                           const UserEntry& coach)
{
    // An empty scope keeps all events. Otherwise team ids take precedence: an event belongs when
    // its team id, or either id of the team it refers to, is in the scope. Categories are
    // consulted just for a coach who has no team ids, so a coach with one team does not also
    // receive the rest of its category.
    const CoachScope scope = CoachScope::of(coach);
    const QSet<QString> teamIds(scope.teamIds.cbegin(), scope.teamIds.cend());
    const QSet<QString> categories(scope.categories.cbegin(), scope.categories.cend());
    // Every team under its club id and its match-data id; a later team takes a shared key.
    QHash<QString, const CustomTeamEntry*> index;
    for (const CustomTeamEntry& team : teams) {
        const QString id = team.id.trimmed();
        const QString scorencoId = team.scorencoTeamId.trimmed();
        if (!id.isEmpty()) {
            // The index stores pointers into `teams`, which stays valid because the list is not
            // modified while the function runs.
            index.insert(id, &team);
        }
        if (!scorencoId.isEmpty()) {
            index.insert(scorencoId, &team);
        }
    }
    QHash<QString, QString> categoryOfTeamId; // normalised category per event team id, computed once
    struct Dated {
        QDateTime key;
        EventEntry event;
    };
    QList<Dated> kept;
    for (const EventEntry& event : events) {
        bool belongs = scope.isEmpty();
        if (!belongs) {
            const QString teamId = event.teamId.trimmed();
            const CustomTeamEntry* team = index.value(teamId, nullptr);
            if (teamIds.contains(teamId) || (team != nullptr && teamInIds(*team, teamIds))) {
                belongs = true;
            } else if (teamIds.isEmpty()) {
                auto found = categoryOfTeamId.constFind(teamId);
                if (found == categoryOfTeamId.cend()) {
                    // An event whose team is unknown gets an empty category, which no scope
                    // contains, so it is left out.
                    found = categoryOfTeamId.insert(teamId, normalizeText(team != nullptr ? team->category : QString()));
                }
                belongs = categories.contains(*found);
            }
        }
        if (belongs) {
            // The sort key is stored beside the event so the date text is parsed once per kept
            // event and not again at each comparison.
            kept.append(Dated{eventSortKey(event), event});
        }
    }
    // A stable sort keeps the incoming order of events that start at the same moment, and of the
    // undated ones at the end. Later code depends on this ascending order to find the next events.
    std::stable_sort(kept.begin(), kept.end(), [](const Dated& a, const Dated& b) { return a.key < b.key; });
    QList<EventEntry> out;
    out.reserve(kept.size());
    for (Dated& dated : kept) {
        out.append(std::move(dated.event));
    }
    return out;
}

QStringList resolveScopedCoachScorencoIds(const QList<EventEntry>& scopedEvents,
                                          const QList<CustomTeamEntry>& teams, const UserEntry& coach)
{
    // Collects match-data ids from two sources: first the teams inside the coach's scope, then the
    // teams that the scoped events refer to. For a coach with neither ids nor categories the first
    // loop adds nothing and the events supply the whole list.
    const CoachScope scope = CoachScope::of(coach);
    const QSet<QString> teamIds(scope.teamIds.cbegin(), scope.teamIds.cend());
    const QSet<QString> categories(scope.categories.cbegin(), scope.categories.cend());
    QStringList out;
    QSet<QString> seen;
    for (const CustomTeamEntry& team : teams) {
        const QString scorencoId = team.scorencoTeamId.trimmed();
        if (scorencoId.isEmpty()) {
            continue;
        }
        // Same precedence as for events: the category counts just when the coach has no team ids.
        if (teamInIds(team, teamIds) || (teamIds.isEmpty() && categories.contains(normalizeText(team.category)))) {
            addOnce(out, seen, scorencoId);
        }
    }
    // The linked teams of every event team id, looked up once per id.
    QSet<QString> visited;
    for (const EventEntry& event : scopedEvents) {
        const QString teamId = event.teamId.trimmed();
        if (visited.contains(teamId)) {
            continue;
        }
        visited.insert(teamId);
        for (const CustomTeamEntry& team : teams) {
            if (teamMatchesId(team, teamId)) {
                // A team without a match-data id adds nothing, because addOnce ignores the empty
                // string.
                addOnce(out, seen, team.scorencoTeamId.trimmed());
            }
        }
    }
    return out;
}

// Returns a pointer into `teams`, or null when none matches, so it is valid as long as the list is
// alive and unchanged. If several teams share the id, the first in the list is taken.
const CustomTeamEntry* findTeamForEvent(const EventEntry& event, const QList<CustomTeamEntry>& teams)
{
    const QString teamId = event.teamId.trimmed();
    for (const CustomTeamEntry& team : teams) {
        if (teamMatchesId(team, teamId)) {
            return &team;
        }
    }
    return nullptr;
}

QString teamNameByScorencoId(const QList<CustomTeamEntry>& teams, const QString& scorencoId)
{
    const QString wanted = scorencoId.trimmed();
    for (const CustomTeamEntry& team : teams) {
        if (team.scorencoTeamId.trimmed() == wanted) {
            // A team found with a blank name returns an empty string; the fallback below is for an
            // id that belongs to no team. calendarMarkerFromScorenco copes with the empty name.
            return team.name.trimmed();
        }
    }
    return QStringLiteral("ZELK");
}

// ---- Calendar markers ----

CalendarMarker calendarMarkerFromEvent(const EventEntry& event)
{
    const EventKind kind = eventKind(event);
    CalendarMarker marker{kindIcon(kind), QString(), QString(), kindColor(kind), QString()};
    switch (kind) {
    case EventKind::match: {
        marker.logoUrl = event.matchOpponentLogoUrl.trimmed();
        // Exactly one of the two image fields is filled for a match: the opponent's logo address
        // when there is one, the bundled logo otherwise.
        marker.assetPath = marker.logoUrl.isEmpty() ? kLogoAsset : QString();
        const QString opponent = event.matchOpponent.trimmed();
        marker.label = opponent.isEmpty() ? QStringLiteral("Match") : opponent;
        break;
    }
    case EventKind::meal:
        marker.label = QStringLiteral("Repas");
        break;
    case EventKind::meeting:
        marker.label = QStringLiteral("Reunion");
        break;
    case EventKind::training: {
        const QString place = event.trainingLocation.trimmed();
        marker.label = place.isEmpty() ? QStringLiteral("Entrainement") : QStringLiteral("Entrainement - ") + place;
        break;
    }
    }
    return marker;
}

// Match data can lack either side, so both lookups are optional and the label falls back step by
// step: opponent's name, own name in the data, the name passed in, then "Match". Unlike the event
// marker, no bundled logo is set when the logo is empty.
CalendarMarker calendarMarkerFromScorenco(const Json& match, const QString& scorencoId, const QString& teamName)
{
    const std::optional<Json> own = matchdata::teamById(match, scorencoId);
    const std::optional<Json> opponent = matchdata::opponentById(match, scorencoId);
    const QString opponentName = opponent ? matchdata::teamName(*opponent) : QString();
    const QString ownName = own ? matchdata::teamName(*own) : QString();
    QString logo;
    const Json* opponentLogo = opponent ? json::find(*opponent, "logo") : nullptr;
    // A "logo" entry found on the opponent is used as it is, even if its text is blank; the
    // match-wide lookup serves when there is no such entry.
    if (opponentLogo != nullptr) {
        logo = json::textForm(*opponentLogo).trimmed();
    } else {
        logo = matchdata::opponentLogo(match);
    }
    QString label = opponentName;
    if (label.isEmpty()) {
        label = ownName;
    }
    if (label.isEmpty()) {
        label = teamName.trimmed();
    }
    if (label.isEmpty()) {
        label = QStringLiteral("Match");
    }
    return CalendarMarker{kindIcon(EventKind::match), logo, QString(), kindColor(EventKind::match), label};
}

// One line per distinct label, in marker order. A match known both as a club event and from match
// data takes a single line when both give the same opponent name.
QStringList markerTooltipLines(const QList<CalendarMarker>& markers)
{
    QStringList lines;
    QSet<QString> seen;
    for (const CalendarMarker& marker : markers) {
        addOnce(lines, seen, marker.label.trimmed());
    }
    return lines;
}

// Calendar markers and season figures both read their matches through this function, so a new list
// key added here reaches both.
QList<Json> extractScorencoMatches(const Json& document)
{
    return matchdata::extractMatchesFirstList(document, {"data", "items", "results", "matchs", "matches"});
}

void addScorencoMarkers(MarkersByDay& markers, const QList<ScorencoBundle>& bundles,
                        const QList<CustomTeamEntry>& teams)
{
    // Appends to what the map already holds, so event markers of the same day stay in front.
    // Calling it twice with the same bundles would add their markers twice.
    for (const ScorencoBundle& bundle : bundles) {
        const QString teamName = teamNameByScorencoId(teams, bundle.scorencoTeamId);
        for (const Json* document : {&bundle.previous, &bundle.next}) {
            for (const Json& match : extractScorencoMatches(*document)) {
                const std::optional<QDateTime> start = matchdata::parseScorencoDate(match);
                // Without a readable date there is no day to file the match under, so it is
                // skipped.
                if (!start) {
                    continue;
                }
                markers[dayKey(start->date())].append(
                    calendarMarkerFromScorenco(match, bundle.scorencoTeamId, teamName));
            }
        }
    }
}

// ---- Season figures ----

QColor winColor()
{
    return theme::coachWin;
}

QColor drawColor()
{
    return theme::coachDraw;
}

QColor lossColor()
{
    return theme::coachLoss;
}

// Counts results from the point of view of `scorencoId`. With scores of 3-1 and 1-1 the result is
// one win, one draw, four goals for and two against. Nothing is returned when no match has both
// scores, which keeps "no data" distinct from a season of zeros.
std::optional<PreviousStats> buildPreviousStatsFromPayload(const Json& payload, const QString& scorencoId)
{
    PreviousStats stats;
    int counted = 0;
    for (const Json& match : extractScorencoMatches(payload)) {
        const std::optional<qint64> own = matchdata::scoreValue(matchdata::teamById(match, scorencoId));
        const std::optional<qint64> other = matchdata::scoreValue(matchdata::opponentById(match, scorencoId));
        // A match with a missing score on either side has not produced a result and must not be
        // counted as 0-0.
        if (!own || !other) {
            continue;
        }
        ++counted;
        QColor result;
        if (*own > *other) {
            ++stats.wins;
            result = winColor();
        } else if (*own == *other) {
            ++stats.draws;
            result = drawColor();
        } else {
            ++stats.losses;
            result = lossColor();
        }
        // The form stops at the first eight results in payload order, while the totals go on
        // counting the remaining matches.
        if (stats.form.size() < 8) {
            stats.form.append(result);
        }
        stats.goalsFor += static_cast<int>(*own);
        stats.goalsAgainst += static_cast<int>(*other);
    }
    if (counted == 0) {
        return std::nullopt;
    }
    return stats;
}

QList<Json> extractRankingList(const Json& payload)
{
    return matchdata::extractRankingRows(payload);
}

std::optional<Json> findRankingRow(const QList<Json>& rows, const QString& scorencoId, const QString& teamName)
{
    // The id is the reliable key, so it is tried first; the loosely normalised name serves when no
    // row carries the id.
    if (std::optional<Json> byId = matchdata::findRankingRowById(rows, scorencoId)) {
        return byId;
    }
    const QString wanted = normalizeLoose(teamName);
    // Without this check an empty name would match the first row that has no name of its own.
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
    for (const Json& row : rows) {
        if (normalizeLoose(matchdata::stringValue(row, {"name", "team_name", "team"})) == wanted) {
            return row;
        }
    }
    return std::nullopt;
}

OverviewData OverviewData::empty(const QString& teamLabel)
{
    OverviewData data;
    data.teamLabel = teamLabel;
    data.rankLabel = QStringLiteral("CLASSEMENT");
    return data;
}

// Stands in for the real form when just the totals are known, so its order is wins, draws, losses
// and not the order of play. The limit of eight cuts from the end: 6 wins, 3 draws and 2 losses
// give six wins and two draws.
QList<QColor> fallbackForm(int wins, int draws, int losses)
{
    QList<QColor> form;
    for (int i = 0; i < wins && form.size() < 8; ++i) {
        form.append(winColor());
    }
    for (int i = 0; i < draws && form.size() < 8; ++i) {
        form.append(drawColor());
    }
    for (int i = 0; i < losses && form.size() < 8; ++i) {
        form.append(lossColor());
    }
    return form;
}

// Tries three choices in turn: a team named by the coach's ids, then one in the coach's
// categories, then the team of the first scoped event. The category step also runs when the coach
// has ids that match no team, unlike in the scope filters. The result points into `teams` and can
// be null.
const CustomTeamEntry* mainTeam(const QList<EventEntry>& scopedEvents, const QList<CustomTeamEntry>& teams,
                                const UserEntry& coach)
{
    const CoachScope scope = CoachScope::of(coach);
    const QSet<QString> teamIds(scope.teamIds.cbegin(), scope.teamIds.cend());
    for (const CustomTeamEntry& team : teams) {
        if (teamInIds(team, teamIds)) {
            return &team;
        }
    }
    for (const CustomTeamEntry& team : teams) {
        if (scope.categories.contains(normalizeText(team.category))) {
            return &team;
        }
    }
    return scopedEvents.isEmpty() ? nullptr : findTeamForEvent(scopedEvents.first(), teams);
}

QString mainTeamLabel(const CustomTeamEntry& team)
{
    const QString name = team.name.trimmed().toUpper();
    return name.isEmpty() ? QStringLiteral("EQUIPE") : name;
}

// Lists ids from the closest to the loosest link: the main team's match-data id, the coach's own
// ids, event ids that name the main team, then match-data ids of teams in the same category. Since
// addOnce keeps the first appearance, an id found by several routes holds its best place. With
// match-data id "S1", club id "7" and coach ids "7" and "S2", the list starts S1, 7, S2.
QStringList overviewCandidateIds(const CustomTeamEntry& main, const QList<EventEntry>& scopedEvents,
                                 const QList<CustomTeamEntry>& teams, const UserEntry& coach)
{
    QStringList out;
    QSet<QString> seen;
    const QString mainId = main.id.trimmed();
    const QString mainScorenco = main.scorencoTeamId.trimmed();
    addOnce(out, seen, mainScorenco);
    for (const QString& id : CoachScope::of(coach).teamIds) {
        addOnce(out, seen, id);
    }
    for (const EventEntry& event : scopedEvents) {
        const QString teamId = event.teamId.trimmed();
        if (teamId == mainId || teamId == mainScorenco) {
            addOnce(out, seen, teamId);
        }
    }
    const QString category = normalizeText(main.category);
    for (const CustomTeamEntry& team : teams) {
        if (normalizeText(team.category) == category) {
            addOnce(out, seen, team.scorencoTeamId.trimmed());
        }
    }
    return out;
}

// Either payload may be null. A ranking row takes priority and the match results fill its gaps;
// without a row the figures are computed from the results alone. Returning nothing means this
// candidate has neither, which differs from an overview full of zeros.
std::optional<OverviewData> overviewFromPayloads(const QString& teamLabel, const QString& teamName,
                                                 const QString& candidateId, const Json* ranking,
                                                 const Json* previous)
{
    const std::optional<PreviousStats> stats =
        previous != nullptr ? buildPreviousStatsFromPayload(*previous, candidateId) : std::nullopt;
    const std::optional<Json> row =
        ranking != nullptr ? findRankingRow(extractRankingList(*ranking), candidateId, teamName) : std::nullopt;
    OverviewData data = OverviewData::empty(teamLabel);
    if (row) {
        const matchdata::RankingRow figures = matchdata::RankingRow::fromJson(*row);
        data.wins = static_cast<int>(figures.wins);
        data.draws = static_cast<int>(figures.draws);
        data.losses = static_cast<int>(figures.losses);
        // The number of matches is derived from the three results: 5 wins, 2 draws and 1 loss give
        // 8 played and at most 24 points. If the row has no results at all, the count from the
        // match list replaces the sum.
        data.played = data.wins + data.draws + data.losses;
        if (data.played < 1) {
            data.played = stats ? stats->wins + stats->draws + stats->losses : 0;
        }
        // Points are taken from the ranking and not recomputed, so they may differ from three per
        // win plus one per draw.
        data.points = static_cast<int>(figures.points);
        data.maxPoints = 3 * data.played;
        // Ranks start at 1; a lower value means no rank and shows the neutral label. Rank 3 reads
        // "3e RANG".
        data.rankLabel = figures.rank >= 1 ? QString::number(figures.rank) + QStringLiteral("e RANG")
                                           : QStringLiteral("CLASSEMENT");
        // Guards the division: the averages keep their initial values when nothing was played.
        // With 20 goals in 8 matches the average is 2.5.
        if (data.played >= 1) {
            data.avgGoalsFor = static_cast<double>(figures.goalsFor) / data.played;
            data.avgGoalsAgainst = static_cast<double>(figures.goalsAgainst) / data.played;
        }
        data.form = stats ? stats->form : fallbackForm(data.wins, data.draws, data.losses);
        return data;
    }
    if (stats) {
        data.wins = stats->wins;
        data.draws = stats->draws;
        data.losses = stats->losses;
        data.played = data.wins + data.draws + data.losses;
        // No ranking gives the points here, so they follow from the results: 4 wins and 1 draw
        // make 13.
        data.points = 3 * data.wins + data.draws;
        data.maxPoints = 3 * data.played;
        data.rankLabel = QStringLiteral("SCORENCO");
        if (data.played >= 1) {
            data.avgGoalsFor = static_cast<double>(stats->goalsFor) / data.played;
            data.avgGoalsAgainst = static_cast<double>(stats->goalsAgainst) / data.played;
        }
        data.form = stats->form;
        return data;
    }
    return std::nullopt;
}

namespace {
// Keeps a gauge between empty and full, whatever the figures say.
double limited(double value)
{
    return std::clamp(value, 0.0, 1.0);
}
} // namespace

double pointsRatio(const OverviewData& overview)
{
    // 16 points out of 24 give about 0.67. With no possible points the ratio is 0, which avoids a
    // division by zero.
    return overview.maxPoints < 1 ? 0.0 : limited(static_cast<double>(overview.points) / overview.maxPoints);
}

double pointsPerMatch(const OverviewData& overview)
{
    return overview.played < 1 ? 0.0 : static_cast<double>(overview.points) / overview.played;
}

double attackFill(const OverviewData& overview)
{
    // Four goals per match fill the gauge, so an average of 2.5 gives 0.625.
    return limited(overview.avgGoalsFor / 4.0);
}

double pointsFill(const OverviewData& overview)
{
    // Three points per match, a win each time, is the full gauge.
    return limited(pointsPerMatch(overview) / 3.0);
}

double defenceFill(const OverviewData& overview)
{
    // Runs the other way from attackFill: fewer goals conceded fill it more. An average of 1 gives
    // 0.75, and 4 or more gives 0.
    return limited(1.0 - overview.avgGoalsAgainst / 4.0);
}

QString efficiencyValueText(double figure, const QString& unit)
{
    // The unit is joined directly to the number, so it must bring its own leading space. 2.5 with
    // " but" reads "2.5 buts / match", while exactly 1.0 keeps the singular.
    return QString::number(figure, 'f', 1) + unit + (figure > 1.0 ? QStringLiteral("s") : QString())
           + QStringLiteral(" / match");
}

// ---- This week and the convocations ----

WeekWindow weekWindow(const QDateTime& now)
{
    const QDate today = now.date();
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Thursday goes back three days. The
    // end is the next Monday at midnight and is exclusive. Counting in calendar days keeps both
    // limits at midnight across a clock change.
    const QDate monday = today.addDays(-(today.dayOfWeek() - 1));
    return WeekWindow{now, dates::localDateTime(today, QTime(0, 0)), dates::localDateTime(monday, QTime(0, 0)),
                      dates::localDateTime(monday.addDays(7), QTime(0, 0))};
}

QList<EventEntry> upcomingEvents(const QList<EventEntry>& scopedEvents, const QDateTime& now)
{
    QList<EventEntry> out;
    for (const EventEntry& event : scopedEvents) {
        const std::optional<QDateTime> when = eventDateTime(event);
        // Undated events stay in, since they cannot be known to be over. The order of the input is
        // kept.
        if (!when || *when >= now) {
            out.append(event);
        }
    }
    return out;
}

QList<EventEntry> weekCardEvents(const QList<EventEntry>& upcoming, const WeekWindow& window)
{
    QList<EventEntry> out;
    for (const EventEntry& event : upcoming) {
        const std::optional<QDateTime> when = eventDateTime(event);
        // Drops the undated events that upcomingEvents let through. As the input is sorted by
        // date, stopping at three leaves the soonest three.
        if (when && *when >= window.weekStart && *when >= window.todayStart && *when < window.weekEnd) {
            out.append(event);
            if (out.size() == 3) {
                break;
            }
        }
    }
    return out;
}

// Keeps one match per team. Because the input is sorted, that is the team's next match, and an
// undated one is taken just when no dated match comes before it.
QList<EventEntry> convocationTargets(const QList<EventEntry>& upcoming, const QList<CustomTeamEntry>& teams)
{
    QList<EventEntry> out;
    QSet<QString> keys;
    for (const EventEntry& event : upcoming) {
        if (!isMatchEvent(event)) {
            continue;
        }
        const CustomTeamEntry* team = findTeamForEvent(event, teams);
        // The key is the club id of the team found, so events filed under "7" and under "S1" count
        // as one team when both ids belong to it. The event's own id serves when no team, or no
        // club id, is found.
        QString key = team != nullptr ? team->id.trimmed() : QString();
        if (key.isEmpty()) {
            key = event.teamId.trimmed();
        }
        if (key.isEmpty() || keys.contains(key)) {
            continue;
        }
        keys.insert(key);
        out.append(event);
    }
    return out;
}

EventCardData EventCardData::fromEvent(const EventEntry& event, int presentCount, const CustomTeamEntry* team)
{
    const EventKind kind = eventKind(event);
    EventCardData card;
    const QString category = team != nullptr ? team->category.trimmed() : QString();
    switch (kind) {
    case EventKind::match: {
        const QString name = upperName(team);
        card.title = name.isEmpty() ? QStringLiteral("MATCH") : name;
        const QString opponent = event.matchOpponent.trimmed();
        card.headline = opponent.isEmpty() ? QStringLiteral("Adversaire a definir") : opponent;
        card.logoUrl = event.matchOpponentLogoUrl.trimmed();
        card.assetPath = card.logoUrl.isEmpty() ? kLogoAsset : QString();
        break;
    }
    case EventKind::meal:
        card.title = QStringLiteral("REPAS");
        // Trimming removes the space left at the end when the team or its category is missing.
        card.headline = (QStringLiteral("Repas ") + category).trimmed();
        break;
    case EventKind::meeting:
        card.title = QStringLiteral("REUNION");
        card.headline = QStringLiteral("Reunion");
        break;
    case EventKind::training:
        card.title = QStringLiteral("ENTRAINEMENT");
        card.headline = (QStringLiteral("Entrainement ") + category).trimmed();
        break;
    }
    const bool match = kind == EventKind::match;
    card.dateLabel = formatDateLabel(eventDateTime(event));
    card.timeLabel = shortTime(match ? event.matchTime : event.trainingTime);
    // As with the time, meals and meetings read their place from the training field.
    card.location = fallbackText(match ? event.matchLocation : event.trainingLocation);
    card.presentCount = presentCount;
    card.accent = kindColor(kind);
    card.icon = kindIcon(kind);
    return card;
}

ConvocationCardData ConvocationCardData::fromEvent(const ConvocationDetails* details, const EventEntry& match,
                                                   const CustomTeamEntry* team)
{
    ConvocationCardData card;
    card.event = match;
    const QString name = upperName(team);
    card.teamLabel = name.isEmpty() ? QStringLiteral("CONVOCATION") : name;
    const QString opponent = match.matchOpponent.trimmed();
    card.opponent = opponent.isEmpty() ? QStringLiteral("Adversaire a definir") : opponent;
    // Null details mean that no convocation exists yet: the card then shows nobody convoked and
    // counts as unpublished.
    card.convokedCount = details != nullptr ? static_cast<int>(details->players.size()) : 0;
    card.isPublished = details != nullptr && details->isPublished;
    const QString place = match.matchLocation.toLower();
    // Home is recognised by either of two place names anywhere in the location, whatever the
    // letter case. Any other text, an empty one included, reads "EXTERIEUR".
    card.venueLabel = place.contains(QLatin1String("valbrune")) || place.contains(QLatin1String("orsimont"))
                          ? QStringLiteral("DOMICILE")
                          : QStringLiteral("EXTERIEUR");
    card.opponentLogoUrl = match.matchOpponentLogoUrl.trimmed();
    return card;
}

void sortConvocationCards(QList<ConvocationCardData>& cards)
{
    // Uses the same key as the events, so cards without a date go last and equal dates keep their
    // order.
    std::stable_sort(cards.begin(), cards.end(), [](const ConvocationCardData& a, const ConvocationCardData& b) {
        return eventSortKey(a.event) < eventSortKey(b.event);
    });
}

QString convocationActionBadge(const QList<ConvocationCardData>& cards)
{
    // Counts the cards still to be published. The plural starts at two: "0 ACTION", "1 ACTION", "2
    // ACTIONS".
    const auto open = std::count_if(cards.cbegin(), cards.cend(),
                                    [](const ConvocationCardData& card) { return !card.isPublished; });
    return QString::number(open) + (open > 1 ? QStringLiteral(" ACTIONS") : QStringLiteral(" ACTION"));
}

QString formatDateLabel(const std::optional<QDateTime>& dateTime)
{
    if (!dateTime) {
        return QStringLiteral("Date a confirmer");
    }
    static const char* const days[] = {"Lun", "Mar", "Mer", "Jeu", "Ven", "Sam", "Dim"};
    static const char* const months[] = {"jan", "fev", "mars", "avr",  "mai", "juin",
                                         "juil", "aout", "sep", "oct", "nov", "dec"};
    // A value that is present must hold a valid date: Qt returns 0 for the weekday and month of an
    // invalid one, which would index before the tables. Qt counts both from 1, hence the -1 below.
    // A Saturday 6 September reads "Sam 6 sep".
    const QDate day = dateTime->date();
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(days[day.dayOfWeek() - 1]))
        .arg(day.day())
        .arg(QLatin1String(months[day.month() - 1]));
}

QString shortTime(const QString& time)
{
    const QString trimmed = time.trimmed();
    // Five characters keep hours and minutes, so "18:30:00" shows as "18:30".
    return trimmed.isEmpty() ? QStringLiteral("Heure a confirmer") : trimmed.left(5);
}

QString fallbackText(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("Lieu a confirmer") : trimmed;
}

// ---- Screen arrangement ----

bool efficiencyBesideCalendar(int availableWidth)
{
    return availableWidth > 1180;
}

int eventColumns(int availableWidth)
{
    // The limits are exclusive: 1321 gives three columns, 1320 gives two and 880 gives one.
    return availableWidth > 1320 ? 3 : availableWidth > 880 ? 2 : 1;
}

// Builds whole weeks starting on Monday, with null dates as blank cells, so the cell index modulo
// 7 is the weekday column. A 31-day month that starts on a Wednesday gets two blanks in front and
// two behind, 35 cells in all. The day within `month` does not matter.
QList<QDate> calendarDays(QDate month)
{
    const QDate first(month.year(), month.month(), 1);
    QList<QDate> cells;
    for (int i = 1; i < first.dayOfWeek(); ++i) {
        cells.append(QDate());
    }
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        cells.append(QDate(month.year(), month.month(), day));
    }
    while (cells.size() % 7 != 0) {
        cells.append(QDate());
    }
    return cells;
}

QString monthCaption(QDate month)
{
    static const char* const names[] = {"Janvier", "Fevrier", "Mars",      "Avril",   "Mai",      "Juin",
                                        "Juillet", "Aout",    "Septembre", "Octobre", "Novembre", "Decembre"};
    // `month` must be valid, since its number minus one indexes the table.
    return QLatin1String(names[month.month() - 1]) + QLatin1Char(' ') + QString::number(month.year());
}

// ---- One load, without the network ----

DashboardPlan planDashboard(const QList<UserEntry>& users, const QList<EventEntry>& events,
                            const QList<CustomTeamEntry>& teams, const QString& uid, const QDateTime& now)
{
    DashboardPlan plan;
    // The order matters: the coach record decides the scoped events, and those feed the match-data
    // ids, the markers and the main team. `now` is a parameter, so the same input gives the same
    // plan.
    plan.coach = coachRecord(users, uid);
    plan.scopedEvents = resolveScopedCoachEvents(events, teams, plan.coach);
    plan.scorencoIds = resolveScopedCoachScorencoIds(plan.scopedEvents, teams, plan.coach);
    for (const EventEntry& event : plan.scopedEvents) {
        // Markers cover past events as well, unlike the week cards and convocation targets, which
        // start from the upcoming ones. An event without a readable date has no calendar day and
        // gets no marker.
        if (const std::optional<QDateTime> when = eventDateTime(event)) {
            plan.markers[dayKey(when->date())].append(calendarMarkerFromEvent(event));
        }
    }
    const QList<EventEntry> upcoming = upcomingEvents(plan.scopedEvents, now);
    plan.weekEvents = weekCardEvents(upcoming, weekWindow(now));
    plan.convocationTargets = convocationTargets(upcoming, teams);
    // The plan keeps a pointer into the caller's `teams`, so that list must outlive the plan and
    // stay unchanged while the pointer is used. When it is null, no overview candidates are
    // gathered.
    plan.mainTeam = mainTeam(plan.scopedEvents, teams, plan.coach);
    if (plan.mainTeam != nullptr) {
        plan.overviewCandidates = overviewCandidateIds(*plan.mainTeam, plan.scopedEvents, teams, plan.coach);
    }
    return plan;
}

} // namespace coach
