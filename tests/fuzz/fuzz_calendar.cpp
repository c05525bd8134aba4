// The calendar readers over any input: club events and fixtures of the match-data service turned
// into calendar entries and day lists, the team list grouped by category, and the date, day and
// time texts the calendar screens read. A day (of a four-digit year) or a time that reads is
// written back to a text that reads as the same day or time.

#include "core/calendar_dates.h"
#include "core/date_read.h"
#include "fuzz_input.h"
#include "services/calendar_event.h"
#include "services/events_page_data.h"
#include "services/match_data.h"
#include "services/net/app_error.h"

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

const QDateTime& now()
{
    static const QDateTime value = QDateTime(QDate(2026, 3, 15), QTime(15, 0));
    return value;
}

void readTexts(const QString& text)
{
    for (const dates::ReadRules& rules : {dates::ReadRules{}, dates::kIsoOnly, dates::kStrictIso,
                                          dates::ReadRules{.twoDigitDayFirst = true, .keepWrittenOffset = true}}) {
        if (const auto read = dates::readDateTime(text, rules)) {
            check(read->isValid());
        }
        (void)dates::readDate(text, rules);
    }
    if (const auto day = calendar::parseDisplayDate(text)) {
        check(day->isValid());
        // The shown form writes the year as it is: only a four-digit year reads back.
        check(day->year() < 1000 || day->year() > 9999 ||
              calendar::parseDisplayDate(calendar::formatDisplayDate(*day)) == *day);
    }
    (void)calendar::toApiDate(text);
    if (const auto time = calendar::parseTime(text)) {
        check(time->isValid() && calendar::parseTime(calendar::formatTimeOfDay(*time)) == *time);
    }
    (void)events_page::parseEventDay(text);
    (void)events_page::parseScorencoEventMeta(text);
    (void)calendar::decodeAudienceRoles(text);
    (void)calendar::visibleEventTitle(text);
}

void readDocument(const Json& body)
{
    const QList<EventEntry> events = EventsResponse::fromJson(body).events;
    const events_page::CategoryTeams teams = events_page::buildCategoryTeams(CustomTeamsResponse::fromJson(body).teams);
    QHash<QString, QString> categoryByTeamId;
    for (auto it = teams.teamIdsByCategory.cbegin(); it != teams.teamIdsByCategory.cend(); ++it) {
        for (const QString& id : it.value()) {
            categoryByTeamId.insert(id, it.key());
        }
    }
    for (const EventEntry& event : events) {
        if (const auto entry = calendar::CalendarEvent::fromEvent(event, categoryByTeamId, teams.teamNamesById)) {
            check(entry->start.isValid());
            (void)calendar::dayOnly(entry->start);
        }
        (void)calendar::eventKind(event);
        (void)events_page::eventTitle(event);
        (void)events_page::eventSubtitle(event);
        (void)events_page::eventTime(event);
        (void)events_page::eventPlace(event);
        (void)events_page::teamOrderRank(teams, event);
        (void)events_page::parseEventDate(event.date);
        (void)events_page::isScorencoEvent(event);
    }
    const QStringList active = events_page::activeTeamIds(teams, std::nullopt, QStringLiteral("12"));
    (void)events_page::eventsForMonth(events, QDate(2026, 3, 1), teams);
    const auto days = events_page::groupByDay(events);
    (void)events_page::effectiveSelectedDay(std::nullopt, QDate(2026, 3, 1), days);

    for (const Json& match : matchdata::extractScorencoMatches(body)) {
        (void)calendar::CalendarEvent::fromScorenco(match, QStringLiteral("U11"), QStringLiteral("12"),
                                                    QStringLiteral("Seniors A"));
        const auto start = events_page::parseScorencoDate(match);
        (void)events_page::matchTitle(match);
        (void)events_page::clubTeamFromRaw(match, QStringLiteral("12"));
        (void)events_page::opponentTeamFromRaw(match, QStringLiteral("12"));
        (void)events_page::buildScorencoMatchDisplayInfo(match, QStringLiteral("12"), start.value_or(QDateTime()), now());
    }
    (void)events_page::assembleCalendarData(
        events, events_page::acceptedTeamIds(teams, active),
        {events_page::TeamFixtures{QStringLiteral("12"), body, body}}, now());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    if (size <= 64) {
        readTexts(QString::fromUtf8(bytes));
    }
    try {
        readDocument(json::parse(bytes));
    } catch (const FormatError&) {
        // Not JSON: the read fails with this, as it should.
    }
    return 0;
}
