#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <array>
#include <optional>

// Days, months and times as the calendar screens show and type them. A calendar day is a QDate (a
// local date at midnight); days are counted with date arithmetic, so a change of the clocks never
// repeats or skips a day in a grid or a week.
namespace calendar {

// dd/MM/yyyy, the year in plain decimal (05/03/2026).
QString formatDisplayDate(QDate day);
// A day typed or shown as day/month/year (one or two digits for day and month, a four-digit year,
// "/" between them, or "-" or "."; a day or month out of range rolls over into the next month or
// year), else the ISO 8601 reading of the text, else nothing. A blank text gives nothing.
std::optional<QDate> parseDisplayDate(const QString& text);
// parseDisplayDate written as yyyy-MM-dd; when nothing can be read, the trimmed text itself.
QString toApiDate(const QString& text);
// The hour and minute of "H:mm..." (at least two parts around ":", the first two whole numbers);
// nothing otherwise, and nothing for a time of day that does not exist (25:00).
std::optional<QTime> parseTime(const QString& text);
// HH:mm.
QString formatTimeOfDay(QTime time);

// The local calendar day of a date-time.
QDate dayOnly(const QDateTime& dateTime);
// The first day of the month of `day`.
QDate monthStart(QDate day);
// The first day of the month `delta` months away from the month of `day`.
QDate addMonthsToStart(QDate day, int delta);

// French name of a month (1 to 12), with its accents: "Janvier", "Février", ..., "Décembre".
QString monthName(int month);
// The month's name, a blank and the year in plain decimal ("Octobre 2025").
QString formatMonthCaption(QDate month);

// The 42 days of a month grid of six weeks: from the Monday on or before the first day of the month
// of `month`, one calendar day after another.
std::array<QDate, 42> monthGridDays(QDate month);

} // namespace calendar
