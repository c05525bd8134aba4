/*
 * Turns the answers of five API reads into the data the teams screen shows, then cuts one filtered
 * page out of it. loadTeamsData starts the reads, waits for them and hands their lists to
 * buildTeamsData on a worker thread, which sorts the teams and works out each row's subtitle and
 * coach, the category ids, the head-counts and the grounds. viewTeams later works on that result
 * alone, so a change of chip or page needs no new read. The helpers keep no state between calls
 * beyond constant patterns and names, and those behind buildTeamsData must stay free of widgets
 * because they run off the calling thread.
 */
#include "pages/teams/teams_data.h"

#include "core/clock.h"
#include "core/log.h"
#include "core/off_thread.h"
#include "core/text_case.h"
#include "pages/players/admin_player_profile_data.h"
#include "services/club_structure_service.h"
#include "services/net/app_error.h"
#include "ui/theme.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <exception>

namespace detail {

namespace {

// Case is ignored but blanks are not: "Coach" counts, " coach" does not.
bool hasCoachRole(const UserEntry& user)
{
    return std::any_of(user.roles.cbegin(), user.roles.cend(),
                       [](const QString& role) { return role.toLower() == QLatin1String("coach"); });
}

// Dropping blank entries lets coachesTeam treat a list holding only blanks as no list at all.
QStringList trimmedNonEmpty(const QStringList& values)
{
    QStringList out;
    for (const QString& value : values) {
        const QString trimmed = value.trimmed();
        if (!trimmed.isEmpty()) {
            out.append(trimmed);
        }
    }
    return out;
}

// Team ids take precedence over categories: once a coach has one non-blank id, the categories are
// not consulted. With the ids {"7"} and the category "U15", the coach is not given team 9 of U15,
// unless that team's scorencoTeamId is "7".
bool coachesTeam(const UserEntry& user, const CustomTeamEntry& team)
{
    if (!hasCoachRole(user)) {
        return false;
    }
    const QStringList teamIds = trimmedNonEmpty(user.coachTeamIds);
    if (!teamIds.isEmpty()) {
        const QString scorencoId = team.scorencoTeamId.trimmed();
        return teamIds.contains(team.id.trimmed()) || (!scorencoId.isEmpty() && teamIds.contains(scorencoId));
    }
    const QString category = team.category.trimmed();
    if (category.isEmpty()) {
        return false;
    }
    // Trimmed on both sides but compared with case, so "u15" does not match "U15".
    return std::any_of(user.coachCategories.cbegin(), user.coachCategories.cend(),
                       [&category](const QString& c) { return c.trimmed() == category; });
}

// A failed read counts as an empty list; the screen shows what the other reads gave.
template <typename T>
QCoro::Task<T> safeLoad(QCoro::Task<T> read, const char* what)
{
    // The task is taken by value so that this coroutine's frame owns it while suspended. `what` is
    // a bare pointer read only after a failure, so it must outlive the read; the callers pass
    // literals.
    try {
        co_return co_await std::move(read);
    } catch (...) {
        logTeamsFailure(what, std::current_exception());
    }
    co_return T{};
}

} // namespace

void logTeamsFailure(const char* what, const std::exception_ptr& failure)
{
    // The failure's summary only: an answer's body or part of it never reaches the log.
    logFailure(lcUi(), QByteArray("teams administration: ").append(what).constData(), failure);
}

// Empty for a category that only teams carry, since buildTeamsData records ids from the stored
// categories alone. The name must match exactly; the recorded ones are trimmed.
std::optional<QString> TeamsData::categoryId(const QString& name) const
{
    for (const auto& [categoryName, id] : categoryIds) {
        if (categoryName == name) {
            return id;
        }
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Lines of the table

bool matchesTeam(const EventEntry& event, const CustomTeamEntry& team)
{
    const QString teamId = event.teamId.trimmed();
    // Without this test an event with no team would match a team whose id is blank.
    if (teamId.isEmpty()) {
        return false;
    }
    if (teamId == team.id.trimmed()) {
        return true;
    }
    const QString scorencoId = team.scorencoTeamId.trimmed();
    return !scorencoId.isEmpty() && teamId == scorencoId;
}

// The match-data link wins over a competition. Otherwise the first event in the given order that
// belongs to the team and has a title decides, so the order of the events matters.
QString resolveTeamSubtitle(const CustomTeamEntry& team, const QList<EventEntry>& events)
{
    const QString scorencoId = team.scorencoTeamId.trimmed();
    if (team.isScorenco && !scorencoId.isEmpty()) {
        return QStringLiteral("Score n Co - ID ") + scorencoId;
    }
    for (const EventEntry& event : events) {
        const QString title = event.competitionTitle.trimmed();
        if (!title.isEmpty() && matchesTeam(event, team)) {
            return title;
        }
    }
    return QStringLiteral("Equipe club");
}

// The last word is taken as the surname and put in capitals: "jean  pierre martin" gives "Jean
// Pierre MARTIN". A single word is only capitalised, and runs of blanks shrink to one space.
QString formatCoachName(const QString& name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return {};
    }
    const QStringList words = trimmed.split(blanks, Qt::SkipEmptyParts);
    if (words.size() == 1) {
        return text_case::capitalizeFirst(words.first());
    }
    QStringList out;
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        out.append(text_case::capitalizeFirst(words.at(i)));
    }
    return (out.join(QLatin1Char(' ')) + QLatin1Char(' ') + words.last().toUpper()).trimmed();
}

QString resolveCoachName(const CustomTeamEntry& team, const QList<UserEntry>& users)
{
    // Pointers into `users`, which stays unchanged during the call, spare a copy of each account.
    QList<const UserEntry*> coaches;
    for (const UserEntry& user : users) {
        if (coachesTeam(user, team)) {
            coaches.append(&user);
        }
    }
    if (coaches.isEmpty()) {
        return QStringLiteral("Non attribue");
    }
    if (coaches.size() == 1) {
        const QString name = coaches.first()->displayName.trimmed();
        return name.isEmpty() ? QStringLiteral("Coach assigne") : formatCoachName(name);
    }
    // The first coach in the order of the accounts is named and the others are counted: three
    // coaches give "Jean MARTIN +2", or "3 coachs" when the first has no name.
    const QString first = formatCoachName(coaches.first()->displayName);
    if (first.isEmpty()) {
        return QString::number(coaches.size()) + QStringLiteral(" coachs");
    }
    return first + QStringLiteral(" +") + QString::number(coaches.size() - 1);
}

// Looks at the last word only: "Senior A" gives "A".
QString badgeLabel(const QString& name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression mark(QStringLiteral("(\\d{1,2}|[A-Za-z])"));
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return QStringLiteral("?");
    }
    const QString word = trimmed.split(blanks, Qt::SkipEmptyParts).last();
    if (word.size() <= 2) {
        return word.toUpper();
    }
    // The leftmost hit decides, with up to two digits taken together: "15ans" gives "15" while
    // "U15" gives "U".
    const auto match = mark.match(word);
    if (match.hasMatch()) {
        return match.captured(1).toUpper();
    }
    // Reached when the last word has neither an ASCII letter nor a digit; the first character of
    // the whole name then stands in.
    return trimmed.left(1).toUpper();
}

namespace {

enum class BadgeKind { first, second, women, u15, other };

// The order of the tests settles names that fit several kinds: "U15 A" ends with " a" and is
// therefore `first`, not `u15`.
BadgeKind badgeKind(const QString& name)
{
    const QString lower = name.toLower();
    if (lower.contains(QLatin1String("senior a")) || lower.endsWith(QLatin1String(" a"))) {
        return BadgeKind::first;
    }
    if (lower.contains(QLatin1String("senior b")) || lower.endsWith(QLatin1String(" b"))) {
        return BadgeKind::second;
    }
    if (lower.contains(QLatin1String("fem"))) {
        return BadgeKind::women;
    }
    if (lower.contains(QLatin1String("u15"))) {
        return BadgeKind::u15;
    }
    return BadgeKind::other;
}

} // namespace

QColor badgeBackground(const QString& name)
{
    switch (badgeKind(name)) {
    case BadgeKind::first:
        return theme::badgeFirstBackground;
    case BadgeKind::second:
        return theme::badgeSecondBackground;
    case BadgeKind::women:
        return theme::badgeWomenBackground;
    case BadgeKind::u15:
        return theme::badgeU15Background;
    case BadgeKind::other:
        // Leaving the switch instead of using a default label lets the compiler warn when a new
        // kind is not handled.
        break;
    }
    return theme::badgeOtherBackground;
}

QColor badgeForeground(const QString& name)
{
    switch (badgeKind(name)) {
    case BadgeKind::first:
        return theme::badgeFirstText;
    case BadgeKind::second:
        return theme::badgeSecondText;
    case BadgeKind::women:
        return theme::badgeWomenText;
    // U15 badges share the text colour of the remaining ones and differ by their background only.
    case BadgeKind::u15:
    case BadgeKind::other:
        break;
    }
    return theme::navy;
}

// ---------------------------------------------------------------------------------------------
// Grounds

bool isTrainingEvent(const EventEntry& event)
{
    // One filled field among date, training time and training location is enough, whatever the
    // type says.
    return event.type.trimmed().toLower().contains(QLatin1String("entrain")) ||
           !event.date.trimmed().isEmpty() || !event.trainingTime.trimmed().isEmpty() ||
           !event.trainingLocation.trimmed().isEmpty();
}

std::optional<QDateTime> parseBookingDateTime(const QString& date, const QString& time)
{
    static const QRegularExpression clock(QStringLiteral("(\\d{1,2})[:hH](\\d{2})"));
    const QString trimmedDate = date.trimmed();
    if (trimmedDate.isEmpty()) {
        return std::nullopt;
    }
    const auto parsed = tryParseIsoDateTime(trimmedDate);
    if (!parsed) {
        return std::nullopt;
    }
    // Only the day is kept from the date; the hour comes from `time`. A time that does not fit the
    // pattern, such as "18", leaves midnight.
    const QDate day = parsed->date();
    int hour = 0;
    int minute = 0;
    const auto match = clock.match(time.trimmed());
    if (match.hasMatch()) {
        hour = match.captured(1).toInt();
        minute = match.captured(2).toInt();
    }
    // QTime would be invalid outside these bounds, and so would the booking.
    if (hour < 24 && minute < 60) {
        return QDateTime(day, QTime(hour, minute), Qt::LocalTime);
    }
    // "25h75": carried into the next hours and days rather than dropped.
    return QDateTime(day, QTime(0, 0), Qt::LocalTime).addSecs(qint64(hour) * 3600 + qint64(minute) * 60);
}

// Follows Qt's numbering, 1 for Monday to 7 for Sunday; the 0 of an invalid date gives an empty
// text.
QString weekdayShort(int dayOfWeek)
{
    static const QStringList names{QStringLiteral("Lun"), QStringLiteral("Mar"), QStringLiteral("Mer"),
                                   QStringLiteral("Jeu"), QStringLiteral("Ven"), QStringLiteral("Sam"),
                                   QStringLiteral("Dim")};
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? names.at(dayOfWeek - 1) : QString();
}

QList<GroundStatusEntry> buildGroundStatuses(const QList<EventEntry>& events, const QDateTime& now)
{
    const QDateTime localNow = now.toLocalTime();
    // Ordered by name, as the card lists them.
    QMap<QString, QList<QDateTime>> bookings;
    for (const EventEntry& event : events) {
        if (!isTrainingEvent(event)) {
            continue;
        }
        const QString ground = event.trainingLocation.trimmed();
        const auto when = parseBookingDateTime(event.date, event.trainingTime);
        // Past bookings are kept here on purpose of the map: a ground with nothing recent still
        // gets its entry, with the label for no booking.
        if (!ground.isEmpty() && when) {
            bookings[ground].append(*when);
        }
    }
    // A booking counts for two hours after its start: at 19:00 one from 17:00 is retained, one
    // from 16:59 is not.
    const QDateTime horizon = localNow.addSecs(-7200);
    QList<GroundStatusEntry> out;
    // The limit of three applies in the map's name order, not by how soon a ground is booked.
    for (auto it = bookings.cbegin(); it != bookings.cend() && out.size() < 3; ++it) {
        QList<QDateTime> retained;
        for (const QDateTime& when : it.value()) {
            if (when >= horizon) {
                retained.append(when);
            }
        }
        // The last branch below relies on this order to find the earliest retained booking in
        // front.
        std::sort(retained.begin(), retained.end());
        const bool today = std::any_of(retained.cbegin(), retained.cend(), [&localNow](const QDateTime& when) {
            return when.date() == localNow.date();
        });
        GroundStatusEntry entry{it.key(), {}, {}, {}};
        if (today) {
            entry.label = QStringLiteral("Reserve aujourd hui");
            entry.color = theme::clubRed;
            entry.icon = QStringLiteral("schedule");
        } else if (retained.isEmpty()) {
            entry.label = QStringLiteral("Aucune reservation a venir");
            entry.color = theme::statusGrey;
            entry.icon = QStringLiteral("info");
        } else {
            const QDateTime next = retained.first();
            entry.label = QStringLiteral("Libre jusqu au ") + weekdayShort(next.date().dayOfWeek()) +
                          QLatin1Char(' ') + next.time().toString(QStringLiteral("HH:mm"));
            entry.color = theme::statusGreen;
            entry.icon = QStringLiteral("check_circle");
        }
        out.append(entry);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Loading

TeamsData buildTeamsData(const CustomTeamsResponse& teams, const CustomCategoriesResponse& categories,
                         const PlayersResponse& players, const EventsResponse& events,
                         const UsersResponse& users, const QDateTime& now)
{
    TeamsData data;
    QList<CustomTeamEntry> sorted = teams.teams;
    // Stable, so teams whose names compare equal keep the order of the answer.
    std::stable_sort(sorted.begin(), sorted.end(), [](const CustomTeamEntry& a, const CustomTeamEntry& b) {
        return compareTeamNames(a.name, b.name) < 0;
    });

    for (const CustomCategoryEntry& category : categories.categories) {
        const QString name = category.name.trimmed();
        if (name.isEmpty()) {
            continue;
        }
        // A name that comes twice keeps its first place in the list but takes the later id.
        const auto known = std::find_if(data.categoryIds.begin(), data.categoryIds.end(),
                                        [&name](const auto& entry) { return entry.first == name; });
        if (known != data.categoryIds.end()) {
            known->second = category.id;
        } else {
            data.categoryIds.append({name, category.id});
        }
    }
    QStringList storedNames;
    for (const auto& entry : data.categoryIds) {
        storedNames.append(entry.first);
    }
    // Stored names first, then the names only teams carry; sorted without regard to case.
    data.categories = QStringList{kAllCategories} + buildClubStructure(sorted, storedNames).categories;

    // Each team may scan the whole event and account lists, so the cost grows with teams times
    // events and accounts.
    for (const CustomTeamEntry& team : sorted) {
        data.rows.append(TeamRow{team.id, team.name.trimmed(), team.category.trimmed(), team.isScorenco,
                                 team.scorencoTeamId.trimmed(), resolveTeamSubtitle(team, events.events),
                                 resolveCoachName(team, users.users)});
    }
    data.playerCount = static_cast<int>(players.players.size());
    // Counts accounts by role, including coaches tied to no team.
    data.coachCount = static_cast<int>(std::count_if(users.users.cbegin(), users.users.cend(), hasCoachRole));
    data.teamCount = static_cast<int>(teams.teams.size());
    data.groundStatuses = buildGroundStatuses(events.events, now);
    return data;
}

// `api` is a copy held in the coroutine's frame, so the caller's object need not outlive the load.
QCoro::Task<TeamsData> loadTeamsData(ApiService api)
{
    // Tasks start at once: the five reads run side by side.
    auto teams = safeLoad(api.getCustomTeams(), "teams read");
    auto categories = safeLoad(api.getCustomCategories(), "categories read");
    auto players = safeLoad(api.getPlayers(), "players read");
    auto events = safeLoad(api.getEvents(), "events read");
    auto users = safeLoad(api.getUsers(), "users read");
    // Awaiting in turn costs no more than the slowest read, as all are already under way. safeLoad
    // turns a failed read into an empty answer, so one failure does not keep the others from being
    // shown.
    CustomTeamsResponse teamList = co_await std::move(teams);
    CustomCategoriesResponse categoryList = co_await std::move(categories);
    PlayersResponse playerList = co_await std::move(players);
    EventsResponse eventList = co_await std::move(events);
    UsersResponse userList = co_await std::move(users);
    // The events and the accounts run to thousands: the rows are worked out on the pool.
    auto work = [teamList = std::move(teamList), categoryList = std::move(categoryList),
                 playerList = std::move(playerList), eventList = std::move(eventList),
                 userList = std::move(userList), now = Clock::now()] {
        return buildTeamsData(teamList, categoryList, playerList, eventList, userList, now);
    };
    co_return co_await runOffThread(std::move(work));
}

// ---------------------------------------------------------------------------------------------
// Filtering and paging

TeamsView viewTeams(const TeamsData* data, const QString& selectedCategory, int pageIndex)
{
    TeamsView view;
    view.categories = data != nullptr ? data->categories : QStringList{kAllCategories};
    view.selectedCategory = selectedCategory;
    // A chosen category can vanish with a reload, after a rename or deletion for instance. The
    // view falls back to all teams on the first page; the caller's own selection is untouched and
    // must be taken from the result.
    if (!view.categories.contains(view.selectedCategory)) {
        view.selectedCategory = kAllCategories;
        pageIndex = 0;
    }
    if (data != nullptr) {
        for (const TeamRow& row : data->rows) {
            if (view.selectedCategory == kAllCategories || row.category == view.selectedCategory) {
                view.visibleRows.append(row);
            }
        }
    }
    // Pages are counted over the filtered rows, not over all the teams.
    view.page = paging::slice(static_cast<int>(view.visibleRows.size()), kTeamsPageSize, pageIndex);
    return view;
}

} // namespace detail
