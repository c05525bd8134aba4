/*
 * Converts calendar days and times to and from their text, and does the month arithmetic behind a
 * month grid. Dates are read and written by the shared dates helpers, so only the choice of rules
 * is made here, while parseTime splits its text itself. The month functions start from monthStart,
 * so the day of the month passed in does not affect them.
 */
#include "core/calendar_dates.h"

#include "core/date_read.h"

#include <QStringList>

namespace calendar {

namespace {

// Day first and the ISO form; out-of-range fields roll over.
constexpr dates::ReadRules kDisplayDateRules{.slashedYearFirst = false};

} // namespace

QString formatDisplayDate(QDate day)
{
    return dates::dayMonthYear(day);
}

std::optional<QDate> parseDisplayDate(const QString& text)
{
    return dates::readDate(text, kDisplayDateRules);
}

QString toApiDate(const QString& text)
{
    if (const std::optional<QDate> day = parseDisplayDate(text)) {
        return dates::isoDate(*day);
    }
    return text.trimmed();
}

std::optional<QTime> parseTime(const QString& text)
{
    // Parts after the second are ignored: "15:30:45" gives 15:30.
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() < 2) {
        return std::nullopt;
    }
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = parts.at(0).toInt(&hourOk);
    const int minute = parts.at(1).toInt(&minuteOk);
    if (!hourOk || !minuteOk) {
        return std::nullopt;
    }
    const QTime time(hour, minute);
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

QString formatTimeOfDay(QTime time)
{
    return dates::hourMinute(time);
}

QDate dayOnly(const QDateTime& dateTime)
{
    return dates::toLocal(dateTime).date();
}

QDate monthStart(QDate day)
{
    return QDate(day.year(), day.month(), 1);
}

QDate addMonthsToStart(QDate day, int delta)
{
    // Going to the 1st before shifting matters: 31 January plus one month would be clamped to the
    // end of February, while the 1st exists in every month.
    return monthStart(day).addMonths(delta);
}

QString monthName(int month)
{
    static const std::array<QString, 12> names = {
        QStringLiteral("Janvier"),   QStringLiteral("F\u00e9vrier"), QStringLiteral("Mars"),
        QStringLiteral("Avril"),     QStringLiteral("Mai"),          QStringLiteral("Juin"),
        QStringLiteral("Juillet"),   QStringLiteral("Ao\u00fbt"),    QStringLiteral("Septembre"),
        QStringLiteral("Octobre"),   QStringLiteral("Novembre"),     QStringLiteral("D\u00e9cembre")};
    // An invalid QDate reports month 0 and ends up here through formatMonthCaption.
    if (month < 1 || month > 12) {
        return {};
    }
    return names.at(static_cast<size_t>(month - 1));
}

QString formatMonthCaption(QDate month)
{
    return monthName(month.month()) + QLatin1Char(' ') + QString::number(month.year());
}

std::array<QDate, 42> monthGridDays(QDate month)
{
    const QDate first = monthStart(month);
    // 1 October 2025 is a Wednesday (3), so the grid starts 2 days earlier, on 29 September. At
    // most 6 leading days plus 31 make 37, so 42 cells hold any month.
    const QDate gridStart = first.addDays(1 - first.dayOfWeek()); // Monday counts 1, Sunday 7
    std::array<QDate, 42> days;
    for (int i = 0; i < 42; ++i) {
        days.at(static_cast<size_t>(i)) = gridStart.addDays(i);
    }
    return days;
}

} // namespace calendar
