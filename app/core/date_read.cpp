/*
 * Reads written dates in steps: a regular expression captures the fields into Written, wallTime
 * checks them or rolls them over, and build places the result in local time or keeps its own
 * offset. readDateTime tries the ISO form first, then the others that the rules allow, and the
 * first match decides. Wall times are carried as UTC values until a zone is applied, which keeps
 * clock changes out of the field arithmetic. The local zone comes from one mutex-guarded cache.
 */
#include "core/date_read.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <mutex>

namespace dates {

namespace {

// The fields of a written date-time, before they are checked or rolled over.
struct Written {
    qint64 year = 0;
    qint64 month = 1;
    qint64 day = 1;
    qint64 hour = 0;
    qint64 minute = 0;
    qint64 second = 0;
    qint64 millis = 0;
    bool zoned = false;
    bool utcDesignator = false; // "Z"
    qint64 offsetHours = 0;     // signed with the offset
    qint64 offsetMinutes = 0;   // signed with the offset
};

// Rounds down where C++ division truncates towards zero: -1 / 12 is 0, but floorDiv(-1, 12) is -1.
// rolledDate needs this for months below 1.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// A group that took no part in the match is empty and reads as 0, so a missing time becomes
// midnight.
qint64 number(const QRegularExpressionMatch& match, int group)
{
    return match.capturedView(group).toLongLong();
}

// Milliseconds of a fraction of a second: its first three digits.
qint64 fractionMillis(QStringView fraction)
{
    if (fraction.isEmpty()) {
        return 0;
    }
    // The zeros pad short fractions: "5" becomes 500 and "25" becomes 250. Longer ones are cut,
    // not rounded: "1239" gives 123.
    return (fraction.toString() + QStringLiteral("00")).left(3).toLongLong();
}

std::optional<Written> matchIso(const QString& text)
{
    // Groups 1 to 3 are the date, 4 to 7 the time, 8 the whole zone, 9 to 11 its sign, hours and
    // minutes. The zone is nested in the time part, so a date alone cannot carry one. For 20250308
    // the year group first takes 202503, then backtracks to 2025 to leave digits for month and
    // day.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"
        R"((?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    Written w;
    w.year = number(match, 1);
    w.month = number(match, 2);
    w.day = number(match, 3);
    w.hour = number(match, 4);
    w.minute = number(match, 5);
    w.second = number(match, 6);
    w.millis = fractionMillis(match.capturedView(7));
    w.zoned = !match.capturedView(8).isEmpty();
    w.utcDesignator = w.zoned && match.capturedView(9).isEmpty();
    if (!w.utcDesignator && w.zoned) {
        // The sign goes on both parts, so that -03:30 becomes -3 and -30 and adds up to -12600
        // seconds in build.
        const qint64 sign = match.capturedView(9) == QLatin1String("-") ? -1 : 1;
        w.offsetHours = sign * number(match, 10);
        w.offsetMinutes = sign * number(match, 11);
    }
    return w;
}

std::optional<Written> matchDayFirst(const QString& text, bool twoDigits)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{1,2})[/.-](\d{1,2})[/.-](\d{4})(?:(?:\s+|T)(\d{1,2})[:h](\d\d)(?::(\d\d))?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // The pattern accepts one or two digits, so the stricter rule is checked on the captured
    // lengths.
    if (twoDigits && (match.capturedLength(1) != 2 || match.capturedLength(2) != 2)) {
        return std::nullopt;
    }
    Written w;
    w.day = number(match, 1);
    w.month = number(match, 2);
    w.year = number(match, 3);
    w.hour = number(match, 4);
    w.minute = number(match, 5);
    w.second = number(match, 6);
    return w;
}

std::optional<Written> matchSlashedYearFirst(const QString& text)
{
    // Checks only the date and the character after it; matchIso judges the rest. The four leading
    // digits guarantee that the slashes replaced below sit at indexes 4 and 7.
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d{4})/(\d\d)/(\d\d)(?=$|[ T]))"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    QString iso = text;
    iso[4] = QLatin1Char('-');
    iso[7] = QLatin1Char('-');
    return matchIso(iso);
}

// The wall day and time of the written fields, checked or rolled over.
std::optional<QDateTime> wallTime(const Written& w, bool rollOver)
{
    if (!rollOver) {
        if (w.year < -999999 || w.year > 999999) {
            return std::nullopt;
        }
        const QDate date(static_cast<int>(w.year), static_cast<int>(w.month), static_cast<int>(w.day));
        const QTime time(static_cast<int>(w.hour), static_cast<int>(w.minute), static_cast<int>(w.second),
                         static_cast<int>(w.millis));
        if (!date.isValid() || !time.isValid() || w.offsetHours > 23 || w.offsetHours < -23 ||
            w.offsetMinutes > 59 || w.offsetMinutes < -59) {
            return std::nullopt;
        }
        return QDateTime(date, time, Qt::UTC);
    }
    const std::optional<QDate> date = rolledDate(w.year, w.month, w.day);
    if (!date) {
        return std::nullopt;
    }
    // The time is counted as one span from midnight, so excess hours carry into the day: 25:30 is
    // 91,800,000 ms and lands on 01:30 of the next day.
    const qint64 millis = ((w.hour * 60 + w.minute) * 60 + w.second) * 1000 + w.millis;
    const QDateTime wall = QDateTime(*date, QTime(0, 0), Qt::UTC).addMSecs(millis);
    if (!wall.isValid()) {
        return std::nullopt;
    }
    return wall;
}

std::optional<QDateTime> build(const Written& w, const ReadRules& rules)
{
    const std::optional<QDateTime> wall = wallTime(w, rules.rollOver);
    if (!wall) {
        return std::nullopt;
    }
    if (!w.zoned) {
        return localDateTime(wall->date(), wall->time());
    }
    const qint64 offsetSeconds = w.offsetHours * 3600 + w.offsetMinutes * 60;
    if (rules.keepWrittenOffset) {
        if (w.utcDesignator) {
            return *wall;
        }
        // QTimeZone accepts a limited range of offsets. One such as +99:00 gives an invalid zone
        // and makes the text unreadable, even when fields may roll over.
        const QTimeZone zone(static_cast<int>(offsetSeconds));
        if (!zone.isValid()) {
            return std::nullopt;
        }
        const QDateTime written(wall->date(), wall->time(), zone);
        return written.isValid() ? std::optional<QDateTime>(written) : std::nullopt;
    }
    // An offset is local minus UTC, so it is subtracted: 15:00+02:00 is 13:00 UTC.
    const QDateTime instant = wall->addSecs(-offsetSeconds);
    if (!instant.isValid()) {
        return std::nullopt;
    }
    return instant.toTimeZone(localZone());
}

} // namespace

std::optional<QDateTime> readDateTime(const QString& text, const ReadRules& rules)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    std::optional<Written> written = matchIso(trimmed);
    if (!written && rules.slashedYearFirst) {
        written = matchSlashedYearFirst(trimmed);
    }
    if (!written && rules.dayFirst) {
        written = matchDayFirst(trimmed, rules.twoDigitDayFirst);
    }
    if (!written) {
        return std::nullopt;
    }
    return build(*written, rules);
}

std::optional<QDate> readDate(const QString& text, const ReadRules& rules)
{
    const std::optional<QDateTime> read = readDateTime(text, rules);
    if (!read) {
        return std::nullopt;
    }
    return read->date();
}

std::optional<QDate> rolledDate(qint64 year, qint64 month, qint64 day)
{
    // Counting months from 0 makes the carry a plain division. Month 0 of 2025 has index -1, so
    // the year drops to 2024 and the month is -1 + 12 + 1 = 12.
    const qint64 monthIndex = month - 1;
    const qint64 fullYear = year + floorDiv(monthIndex, 12);
    const qint64 monthOfYear = monthIndex - floorDiv(monthIndex, 12) * 12 + 1;
    // Bounds the year before it is narrowed to int.
    if (fullYear < -9999999 || fullYear > 9999999) {
        return std::nullopt;
    }
    const QDate first(static_cast<int>(fullYear), static_cast<int>(monthOfYear), 1);
    if (!first.isValid()) {
        return std::nullopt;
    }
    const QDate date = first.addDays(day - 1);
    if (!date.isValid()) {
        return std::nullopt;
    }
    return date;
}

QDate addYearsCarrying(QDate date, int years)
{
    const QDate exact(date.year() + years, date.month(), date.day());
    if (exact.isValid()) {
        return exact;
    }
    // Only 29 February can fall out of its year: the day after the 28th.
    return QDate(date.year() + years, date.month(), 1).addMonths(1);
}

QDateTime localDateTime(QDate date, QTime time)
{
    const QTimeZone zone = localZone();
    QDateTime local(date, time, zone);
    // For a skipped time Qt may return a valid but shifted value, so the result must still show
    // what was asked for. In Paris on the spring night 02:30 fails this test, and 2 h 30 min after
    // midnight is 03:30.
    if (local.isValid() && local.time() == time && local.date() == date) {
        return local;
    }
    // The wall time does not exist that night: the same time elapsed since the start of the day
    // lands as far past the gap as the time lay inside it.
    local = date.startOfDay(zone).addMSecs(time.msecsSinceStartOfDay());
    return local;
}

namespace {

struct LocalZoneCache {
    std::mutex mutex;
    std::optional<QTimeZone> zone;
};

// A function-local static is built on first use, and C++ makes that initialisation thread-safe.
LocalZoneCache& localZoneCache()
{
    static LocalZoneCache cache;
    return cache;
}

} // namespace

QTimeZone localZone()
{
    LocalZoneCache& cache = localZoneCache();
    const std::lock_guard lock(cache.mutex);
    if (!cache.zone) {
        QTimeZone system = QTimeZone::systemTimeZone();
        // A zone Qt cannot read (no time zone data) falls back to UTC rather than to invalid dates.
        cache.zone = system.isValid() ? std::move(system) : QTimeZone(QTimeZone::utc());
    }
    // The copy is made while the lock is still held, so a reset on another thread cannot disturb
    // it.
    return *cache.zone;
}

void resetLocalZone()
{
    LocalZoneCache& cache = localZoneCache();
    const std::lock_guard lock(cache.mutex);
    cache.zone.reset();
}

bool isLocal(const QDateTime& dateTime)
{
    // The reader's local values carry localZone as a Qt::TimeZone, so that case compares zones.
    // Plain UTC or fixed-offset specs are not local, even if the machine's offset happens to be
    // equal.
    switch (dateTime.timeSpec()) {
    case Qt::LocalTime:
        return true;
    case Qt::TimeZone:
        return dateTime.timeZone() == localZone();
    default:
        return false;
    }
}

QDateTime toLocal(const QDateTime& dateTime)
{
    if (!dateTime.isValid() || dateTime.timeSpec() == Qt::LocalTime) {
        return dateTime;
    }
    return dateTime.toTimeZone(localZone());
}

QString isoDate(QDate date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString dayMonthYear(QDate date)
{
    // Only day and month are padded: the year 987 stays 987 here, while isoDate writes 0987.
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

QString hourMinute(const QTime& time)
{
    // Seconds are dropped, not rounded: 15:30:59 gives 15:30.
    return QStringLiteral("%1:%2")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace dates
