#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>

// The one reader of dates and date-times written by the backend, the match-data service, the user or
// a settings row. Every screen reads dates through it; what differs from screen to screen is a
// choice of rules, never a second reader.
//
// Forms (the text is trimmed first):
//  - ISO 8601: a year of four to six digits with an optional sign, a two-digit month and a two-digit
//    day, the hyphens optional (2025-03-08, 20250308, +002025-03-08); optionally "T" or a blank and a
//    time of two-digit hours, then optional two-digit minutes, then optional two-digit seconds with an
//    optional fraction after "." or "," (the colons optional: 15, 15:00, 1500, 15:00:30.250); then
//    optionally "Z" (either case) or an offset of a sign, two-digit hours and optional two-digit
//    minutes (+02, +0200, +02:00), which a blank may precede.
//  - Day first (rule `dayFirst`): day, month and four-digit year separated by "/", "-" or ".", with
//    one or two digits for day and month (8/3/2025, 08-03-2025), optionally followed by a blank or "T"
//    and a time of one- or two-digit hours, ":" or "h", two-digit minutes and optional ":" and
//    two-digit seconds (14/09/2025 15:00, 14/09/2025 9h30).
//  - Year first with slashes (rule `slashedYearFirst`): yyyy/MM/dd, optionally followed by a time as
//    in the ISO form.
//
// Meaning:
//  - Local date-times are in the machine's zone, read once (localZone), never through the C library:
//    the same conversions on every system, at the same cost whether or not TZ is set.
//  - A text with "Z" or an offset names an instant; it is given back in the machine's local time
//    (16:00 in Paris for 15:00Z in winter), unless `keepWrittenOffset` keeps its own offset.
//  - A text without a zone is local wall time and keeps the hour written; a date alone is midnight.
//  - No impossible date is ever built: a field beyond its range (31 February, hour 25) rolls over into
//    the next day, month or year with `rollOver` (31/02/2025 is 3 March 2025, 29/02/2025 is 1 March),
//    and makes the text unreadable otherwise.
//  - A local wall time that the change of the clocks skips (02:30 on the spring night in Paris) is
//    moved forward by the length of the gap.
namespace dates {

struct ReadRules {
    bool dayFirst = true;
    // Day and month of the day-first form must have two digits each (03/05/2024, not 3/5/2024).
    bool twoDigitDayFirst = false;
    bool slashedYearFirst = true;
    bool rollOver = true;
    // A zoned text keeps its written day and time with its own offset (UTC for "Z") instead of being
    // converted to local time.
    bool keepWrittenOffset = false;
};

// Only the ISO 8601 form: the reading of the match-data service and of the club's event dates.
inline constexpr ReadRules kIsoOnly{.dayFirst = false, .slashedYearFirst = false};
// The ISO 8601 form, out-of-range fields refused: stored time stamps (settings rows, accounting).
inline constexpr ReadRules kStrictIso{.dayFirst = false, .slashedYearFirst = false, .rollOver = false};

// The date-time written in `text`, or nothing when it is in none of the forms the rules allow.
std::optional<QDateTime> readDateTime(const QString& text, const ReadRules& rules = {});
// The calendar day of readDateTime (the local day for a zoned text, unless its offset is kept).
std::optional<QDate> readDate(const QString& text, const ReadRules& rules = {});

// Calendar arithmetic that never builds an impossible date: `day` of the month `month` of `year`,
// the month and the day rolling over into the next (or previous) months and years when out of range
// (month 13 is January of the next year, day 0 the last day of the previous month). Nothing only
// outside the years QDate can hold.
std::optional<QDate> rolledDate(qint64 year, qint64 month, qint64 day);
// The same day `years` years later; 29 February in a year without it carries to 1 March.
QDate addYearsCarrying(QDate date, int years);

// The local date-time of `date` at `time`, moved forward past a gap of the change of the clocks.
QDateTime localDateTime(QDate date, QTime time);

// The machine's time zone, read on first use and kept. Safe from any thread.
QTimeZone localZone();
// Forgets the zone read, so that the next use reads it again (after the TZ variable changed).
void resetLocalZone();
// Whether `dateTime` is a local date-time of the machine's zone (as the reader gives a text without
// zone), rather than one in UTC or with its own offset.
bool isLocal(const QDateTime& dateTime);
// The same instant as a local date-time of the machine's zone. Cheap on a date-time the reader gave.
QDateTime toLocal(const QDateTime& dateTime);

// yyyy-MM-dd, the year on at least four digits.
QString isoDate(QDate date);
// dd/MM/yyyy.
QString dayMonthYear(QDate date);
// HH:mm.
QString hourMinute(const QTime& time);

} // namespace dates
