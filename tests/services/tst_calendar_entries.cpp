// The one date reader, the calendar's days, and the calendar entries built from club events and
// match-data fixtures. Every case that depends on the time zone runs in Paris time and in UTC.

#include "core/calendar_dates.h"
#include "core/date_read.h"
#include "services/calendar_event.h"
#include "support/time_zone_scope.h"

#include <QtTest>

using calendar::CalendarEvent;
using calendar::EventKind;

// Lets an EventKind travel through a QVariant, which addColumn and QFETCH need. The macro has to
// stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(EventKind)

namespace {

// Goes down to milliseconds, so a comparison also catches a lost or wrongly scaled fraction such
// as ".25", which must read as 250 ms.
const QString kStamp = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

// Adds one row per zone; `paris` and `utc` are the expected local date-times ("" for no result).
void addZoned(const QString& name, const QString& text, const QString& rules, const QString& paris,
              const QString& utc)
{
    // The values must follow the column order of dateReader_data(): zone, text, rules, expected.
    // The zone in front of the name keeps the two rows apart in the test output.
    QTest::newRow(qPrintable(QStringLiteral("Paris: ") + name)) << QByteArray(kParisZone) << text << rules << paris;
    QTest::newRow(qPrintable(QStringLiteral("UTC: ") + name)) << QByteArray(kUtcZone) << text << rules << utc;
}
// For texts without a zone, whose wall time must come out the same on both machines, and for texts
// that must be refused on both.
void addAnyZone(const QString& name, const QString& text, const QString& rules, const QString& expected)
{
    addZoned(name, text, rules, expected, expected);
}

// The tables carry the rules as a word so that a row stays plain text. A name not listed here,
// such as "all", gives the default rules.
dates::ReadRules rulesNamed(const QString& name)
{
    if (name == QLatin1String("iso")) {
        return dates::kIsoOnly;
    }
    if (name == QLatin1String("strict")) {
        return dates::kStrictIso;
    }
    if (name == QLatin1String("written")) {
        // Designated initializers have to follow the order in which ReadRules declares its fields.
        return dates::ReadRules{.twoDigitDayFirst = true, .rollOver = false, .keepWrittenOffset = true};
    }
    return {};
}

// Both time fields get the same value, so the caller need not know which one the type reads. The
// blanks around the team id are deliberate: clubEntries() checks that the lookup ignores them
// while the entry id keeps them.
EventEntry clubEvent(const QString& type, const QString& date, const QString& time, const QString& title = {})
{
    EventEntry e;
    e.id = QStringLiteral("12");
    e.teamId = QStringLiteral(" t1 ");
    e.type = type;
    e.date = date;
    e.trainingTime = time;
    e.matchTime = time;
    e.competitionTitle = title;
    return e;
}

} // namespace

class CalendarEntriesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty expected text means that the reader must return nothing. Most rows differ from a
    // plain date in one respect, so a failing row name points at the part of the grammar or the
    // rule that broke.
    void dateReader_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("expected");

        // ISO 8601, every part of the grammar.
        addAnyZone("date alone is midnight", "2025-03-08", "all", "2025-03-08 00:00:00.000");
        addAnyZone("blank separator, local wall time", " 2025-03-08 15:00 ", "all", "2025-03-08 15:00:00.000");
        addAnyZone("T, seconds and fraction", "2025-03-08T15:00:30.25", "all", "2025-03-08 15:00:30.250");
        addAnyZone("hours alone", "2025-03-08T15", "all", "2025-03-08 15:00:00.000");
        addAnyZone("basic form", "20250308T1530", "all", "2025-03-08 15:30:00.000");
        addAnyZone("signed six-digit year", "+002025-03-08T15:00", "all", "2025-03-08 15:00:00.000");
        // Paris is one hour ahead of UTC in March, so 15:00Z becomes 16:00. The July row gives
        // 17:00, which shows that the offset is taken for the date read and not for today.
        addZoned("Z is an instant shown in local time", "2025-03-08T15:00:00Z", "all", "2025-03-08 16:00:00.000",
                 "2025-03-08 15:00:00.000");
        addZoned("Z in summer", "2025-07-08T15:00:00z", "all", "2025-07-08 17:00:00.000", "2025-07-08 15:00:00.000");
        // 15:00 at +02:00 is 13:00 UTC, and 14:00 in Paris in winter.
        addZoned("offset", "2025-03-08T15:00:00+02:00", "all", "2025-03-08 14:00:00.000", "2025-03-08 13:00:00.000");
        // A negative offset is added to reach UTC: 15:00:00.5 plus 1 h 30 is 16:30:00.5 UTC, and
        // 17:30:00.5 in Paris.
        addZoned("compact offset after a blank, comma fraction", "20250308T150000,5 -0130", "all",
                 "2025-03-08 17:30:00.500", "2025-03-08 16:30:00.500");
        // 23:30 at -01:00 is 00:30 UTC on the 9th, so both zones show the day after the written
        // one.
        addZoned("offset moving the day", "2025-03-08T23:30:00-01:00", "all", "2025-03-09 01:30:00.000",
                 "2025-03-09 00:30:00.000");
        // No impossible date is built: fields beyond their range roll over.
        addAnyZone("29 February of a common year", "2025-02-29", "all", "2025-03-01 00:00:00.000");
        // February 2025 has 28 days, so day 31 lands three days past its end, on 3 March. The
        // written time is kept.
        addAnyZone("31 February", "2025-02-31T10:00", "all", "2025-03-03 10:00:00.000");
        // Hour 25 is one day and one hour: 01:00 on the 9th. In the next row the excess month
        // carries into the year.
        addAnyZone("hour 25", "2025-03-08T25:00", "all", "2025-03-09 01:00:00.000");
        addAnyZone("month 13", "2025-13-01", "all", "2026-01-01 00:00:00.000");
        // The night the clocks go forward, 02:30 does not exist in Paris.
        addZoned("wall time in the spring gap", "2025-03-30 02:30", "all", "2025-03-30 03:30:00.000",
                 "2025-03-30 02:30:00.000");
        // Day first, with or without a time; year first with slashes.
        addAnyZone("day/month/year", "08/03/2025", "all", "2025-03-08 00:00:00.000");
        addAnyZone("day first keeps its time", "14/09/2025 15:00", "all", "2025-09-14 15:00:00.000");
        // One-digit fields are accepted in the day-first form; the same digits in ISO order,
        // "2025-3-8", are refused further down.
        addAnyZone("one-digit day and month, h", "8-3-2025 9h30", "all", "2025-03-08 09:30:00.000");
        addAnyZone("dots and seconds", "08.03.2025 09:30:15", "all", "2025-03-08 09:30:15.000");
        addAnyZone("31/02 rolls over", "31/02/2025", "all", "2025-03-03 00:00:00.000");
        addAnyZone("year first with slashes", "2025/03/08 18:30", "all", "2025-03-08 18:30:00.000");
        // Not dates.
        addAnyZone("bare time", "15:00", "all", "");
        // With two digits the year could be 25 or 2025, so the reader gives no date rather than a
        // guess.
        addAnyZone("two-digit year", "08/03/25", "all", "");
        addAnyZone("one-digit month in ISO", "2025-3-8", "all", "");
        addAnyZone("words", "demain", "all", "");
        addAnyZone("blank", "   ", "all", "");
        // The ISO form alone.
        addAnyZone("iso: day first refused", "08/03/2025", "iso", "");
        addAnyZone("iso: slashes refused", "2025/03/08", "iso", "");
        // Restricting the form does not restrict the values: "iso" refuses other layouts but rolls
        // 29 February over, and "strict" refuses that as well.
        addAnyZone("iso: still rolls over", "2025-02-29T10:00", "iso", "2025-03-01 10:00:00.000");
        // Stored time stamps: out-of-range fields refused.
        addAnyZone("strict: 29 February refused", "2025-02-29", "strict", "");
        addAnyZone("strict: hour 25 refused", "2025-03-08T25:00", "strict", "");
        addZoned("strict: zone still local", "2025-03-08T15:00:00Z", "strict", "2025-03-08 16:00:00.000",
                 "2025-03-08 15:00:00.000");
        // Written offset kept (the player screens): the written day and hour stand.
        addAnyZone("written: Z keeps its day", "2024-05-03T23:30:00Z", "written", "2024-05-03 23:30:00.000");
        addAnyZone("written: offset keeps its hour", "2024-05-03T00:30:00+02:00", "written",
                   "2024-05-03 00:30:00.000");
        // The same layout with two digits, as in the next row, is read; 2024 is a leap year, so 29
        // February stands without rolling over.
        addAnyZone("written: single digits refused", "3/5/2024", "written", "");
        addAnyZone("written: leap day", "29/02/2024", "written", "2024-02-29 00:00:00.000");
    }

    // Runs one row of the table above. The scope has to be in place before the text is read and
    // stay until the last comparison, since local date-times are worked out from the machine's
    // zone at the moment they are used.
    void dateReader()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, text);
        QFETCH(QString, rules);
        QFETCH(QString, expected);
        const TimeZoneScope scope(zone);
        const auto read = dates::readDateTime(text, rulesNamed(rules));
        QCOMPARE(read.has_value(), !expected.isEmpty());
        if (!read) {
            return;
        }
        QVERIFY(read->isValid());
        QCOMPARE(read->toString(kStamp), expected);
        // Under "written" a text with an offset keeps it, so its result need not be local.
        if (rules != QLatin1String("written")) {
            QVERIFY(dates::isLocal(*read)); // a local date-time of the machine's zone
        }
        // The day alone has to be that of the converted date-time, not the one in the text:
        // "2025-03-08T23:30:00-01:00" must give 9 March in both zones.
        QCOMPARE(dates::readDate(text, rulesNamed(rules)), read->date());
    }

    // Both texts name 13:00 UTC, once as 15:00 at an hour-only offset and once with a blank before
    // the Z.
    void instantsOfZonedTexts()
    {
        // Whatever the machine's zone, a zoned text names one instant.
        const qint64 instant = QDateTime(QDate(2025, 3, 8), QTime(13, 0), Qt::UTC).toMSecsSinceEpoch();
        for (const char* zone : {kParisZone, kUtcZone}) {
            const TimeZoneScope scope(zone);
            QCOMPARE(dates::readDateTime(QStringLiteral("2025-03-08T15:00+02"))->toMSecsSinceEpoch(), instant);
            QCOMPARE(dates::readDateTime(QStringLiteral("2025-03-08 13:00:00 Z"))->toMSecsSinceEpoch(), instant);
        }
        // Read outside the loop, so under whatever zone the machine has. The two hours of the
        // text, 7200 seconds, must survive, and the instant must be the same as in the converted
        // reading.
        const auto written = dates::readDateTime(QStringLiteral("2025-03-08T15:00+02"),
                                                 dates::ReadRules{.keepWrittenOffset = true});
        QCOMPARE(written->offsetFromUtc(), 7200);
        QCOMPARE(written->toMSecsSinceEpoch(), instant);
    }

    void localDateTimesOfTheMachineZone()
    {
        const TimeZoneScope scope(kParisZone);
        // What tells a local date-time from one that carried its own zone.
        dates::ReadRules written;
        written.keepWrittenOffset = true;
        QVERIFY(dates::isLocal(*dates::readDateTime(QStringLiteral("2025-03-08 15:00"))));
        QVERIFY(dates::isLocal(*dates::readDateTime(QStringLiteral("2025-03-08T15:00+02"))));
        // +01 is also the offset of Paris in March, yet the result does not count as local: what
        // matters is that the date-time carries its own offset, not that the hours agree.
        QVERIFY(!dates::isLocal(*dates::readDateTime(QStringLiteral("2025-03-08T15:00+01"), written)));
        QVERIFY(!dates::isLocal(*dates::readDateTime(QStringLiteral("2025-03-08T15:00Z"), written)));
        QVERIFY(dates::isLocal(QDateTime(QDate(2025, 3, 8), QTime(15, 0), Qt::LocalTime)));

        // A read date-time and the clock's local "now" compare as instants, across the change of
        // the clocks.
        const QDateTime clockBeforeGap(QDate(2025, 3, 30), QTime(1, 59), Qt::LocalTime);
        const QDateTime clockAfterGap(QDate(2025, 3, 30), QTime(3, 0), Qt::LocalTime);
        const QDateTime readBeforeGap = *dates::readDateTime(QStringLiteral("2025-03-30 01:59"));
        const QDateTime readAfterGap = *dates::readDateTime(QStringLiteral("2025-03-30 03:00"));
        QCOMPARE(readBeforeGap, clockBeforeGap);
        QCOMPARE(readAfterGap, clockAfterGap);
        QVERIFY(readBeforeGap < clockAfterGap && clockBeforeGap < readAfterGap);
        QCOMPARE(readBeforeGap.secsTo(clockAfterGap), 60);

        // An instant placed in local time: the wall time of Paris, and the same instant.
        const QDateTime utc(QDate(2025, 7, 1), QTime(12, 0), Qt::UTC);
        const QDateTime local = dates::toLocal(utc);
        QVERIFY(dates::isLocal(local));
        QCOMPARE(local.time(), QTime(14, 0));
        QCOMPARE(local, utc);
        // 23:00 UTC is 01:00 of the next day in Paris in summer, and dayOnly() takes the local
        // day.
        QCOMPARE(calendar::dayOnly(QDateTime(QDate(2025, 7, 1), QTime(23, 0), Qt::UTC)), QDate(2025, 7, 2));
    }

    void calendarArithmetic()
    {
        // Month 14 of 2025 is February 2026, and day 0 is the day before its first: 31 January.
        // Month 0 is likewise the December before.
        QCOMPARE(dates::rolledDate(2025, 14, 0), QDate(2026, 1, 31));
        QCOMPARE(dates::rolledDate(2025, 0, 1), QDate(2024, 12, 1));
        // QDate::addYears would fall back to 28 February; this function carries the missing day
        // over into March.
        QCOMPARE(dates::addYearsCarrying(QDate(2024, 2, 29), 1), QDate(2025, 3, 1));
        // Years below 1000 are padded to four digits, so that the ISO texts keep a fixed width.
        QCOMPARE(dates::isoDate(QDate(987, 3, 5)), QStringLiteral("0987-03-05"));
    }

    // The given day may lie anywhere in its month. 1 October 2025 is a Wednesday, so the grid
    // opens on Monday 29 September; in the last row the month itself begins on a Monday and no
    // earlier day is shown.
    void monthGrids_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QDate>("firstCell");
        QTest::newRow("October with the autumn change") << QDate(2025, 10, 15) << QDate(2025, 9, 29);
        QTest::newRow("March with the spring change") << QDate(2025, 3, 30) << QDate(2025, 2, 24);
        QTest::newRow("28-day February from a Monday") << QDate(2027, 2, 10) << QDate(2027, 2, 1);
    }

    // The grid has 42 cells, six weeks of seven days. Paris time matters because a day there has
    // 23 or 25 hours when the clocks change; stepping by 24 hours would repeat or skip a date.
    void monthGrids()
    {
        QFETCH(QDate, month);
        QFETCH(QDate, firstCell);
        const TimeZoneScope scope(kParisZone);
        const auto cells = calendar::monthGridDays(month);
        QCOMPARE(cells.front(), firstCell);
        QSet<QDate> seen;
        int daysOfMonth = 0;
        for (int i = 0; i < 42; ++i) {
            const QDate& day = cells.at(static_cast<size_t>(i));
            QCOMPARE(day.dayOfWeek(), i % 7 + 1); // under its own weekday, Monday first
            if (i > 0) {
                QCOMPARE(cells.at(static_cast<size_t>(i - 1)).daysTo(day), 1); // never twice, never skipped
            }
            QVERIFY(!seen.contains(day));
            seen.insert(day);
            // Neighbouring months also fill cells but never reach a second month of the same
            // number, so comparing the month number is enough.
            daysOfMonth += day.month() == month.month() ? 1 : 0;
        }
        QCOMPARE(daysOfMonth, month.daysInMonth());
        if (month.month() == 2) {
            // The 28 days of February 2027 fill cells 0 to 27; cell 28 is therefore 1 March and
            // cell 41, the last, 14 March.
            QCOMPARE(cells.at(28), QDate(2027, 3, 1));
            QCOMPARE(cells.back(), QDate(2027, 3, 14)); // two full weeks of March
        }
    }

    // The texts a user sees and types. Dates are read leniently, with blanks, single digits and
    // rollover, whereas times are strict: 25:00 gives nothing instead of 01:00 the next day.
    void displayTexts()
    {
        QCOMPARE(calendar::formatDisplayDate(QDate(2026, 3, 5)), QStringLiteral("05/03/2026"));
        QCOMPARE(calendar::parseDisplayDate(QStringLiteral(" 5/3/2026 ")), QDate(2026, 3, 5));
        QCOMPARE(calendar::parseDisplayDate(QStringLiteral("31/02/2026")), QDate(2026, 3, 3));
        QCOMPARE(calendar::parseDisplayDate(QStringLiteral("2026-03-05T10:00")), QDate(2026, 3, 5));
        QCOMPARE(calendar::parseDisplayDate(QStringLiteral("  ")), std::nullopt);
        QCOMPARE(calendar::toApiDate(QStringLiteral("05/03/2026")), QStringLiteral("2026-03-05"));
        // A text that is no date is passed on trimmed, not dropped, so toApiDate() is no proof
        // that its result is a date.
        QCOMPARE(calendar::toApiDate(QStringLiteral(" bientot ")), QStringLiteral("bientot"));
        QCOMPARE(calendar::parseTime(QStringLiteral(" 9:05 ")), QTime(9, 5));
        QCOMPARE(calendar::parseTime(QStringLiteral("18:30:00")), QTime(18, 30));
        QCOMPARE(calendar::parseTime(QStringLiteral("18h30")), std::nullopt);
        QCOMPARE(calendar::parseTime(QStringLiteral("25:00")), std::nullopt);
        QCOMPARE(calendar::formatTimeOfDay(QTime(9, 5)), QStringLiteral("09:05"));
        QCOMPARE(calendar::formatMonthCaption(QDate(2025, 2, 1)), QStringLiteral("F\u00e9vrier 2025"));
        QCOMPARE(calendar::formatMonthCaption(calendar::addMonthsToStart(QDate(2025, 1, 20), -1)),
                 QStringLiteral("D\u00e9cembre 2024"));
        // The result is the first of the target month, so starting from the 31st cannot overflow
        // into the month after it.
        QCOMPARE(calendar::addMonthsToStart(QDate(2025, 12, 31), 1), QDate(2026, 1, 1));
    }

    // An empty start means that no entry is built; the label is then not compared. Club events are
    // read more narrowly than typed text: ISO order, with dashes or slashes, and a two-digit hour.
    void clubEventStarts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("start"); // "" for none
        QTest::addColumn<QString>("timeLabel");
        QTest::newRow("18h30 does not parse") << "training" << "2025/03/08" << "18h30" << "" << "18h30";
        QTest::newRow("hour alone") << "training" << "2025/03/08" << "18" << "2025-03-08 18:00" << "18";
        QTest::newRow("seconds cut") << "training" << "2025-03-08" << "18:30:00" << "2025-03-08 18:30" << "18:30";
        QTest::newRow("one-digit hour") << "training" << "2025-03-08" << "9:30" << "" << "9:30";
        // A blank time still gives an entry, placed at midnight, and the label says that the hour
        // is open instead of showing 00:00.
        QTest::newRow("no time is midnight")
            << "repas" << "2025-03-08" << " " << "2025-03-08 00:00" << QStringLiteral("Heure \u00e0 confirmer");
        QTest::newRow("day/month/year is not read") << "training" << "08/03/2025" << "18:00" << "" << "18:00";
        // The type is compared without regard to case or outer blanks, so " Match " takes its time
        // from matchTime.
        QTest::newRow("match reads its match time")
            << " Match " << "2025-03-08" << "15:00" << "2025-03-08 15:00" << "15:00";
        // The date field must hold a date alone: one that brings its own time gives no start, even
        // with a valid time beside it.
        QTest::newRow("a date holding a time") << "training" << "2025-03-08T10:00" << "18:00" << "" << "18:00";
    }

    void clubEventStarts()
    {
        QFETCH(QString, type);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, start);
        QFETCH(QString, timeLabel);
        for (const char* zone : {kParisZone, kUtcZone}) {
            const TimeZoneScope scope(zone);
            // The other time field holds a decoy: each kind reads its own.
            EventEntry e = clubEvent(type, date, QStringLiteral("07:07"));
            (calendar::isMatchEvent(e) ? e.matchTime : e.trainingTime) = time;
            const auto parsed = calendar::parseEventDateTime(e);
            // A missing result becomes a null QString, which compares equal to the empty text in
            // the table.
            QCOMPARE(parsed ? parsed->toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString(), start);
            const auto entry = CalendarEvent::fromEvent(e, {}, {});
            QCOMPARE(entry.has_value(), !start.isEmpty());
            if (entry) {
                QCOMPARE(entry->timeLabel, timeLabel);
                QCOMPARE(entry->start, *parsed);
            }
        }
    }

    // Kind, title, badge and chip are derived separately, so a row can mix them: a match whose
    // competition title is "Visite medicale" gets the medical kind but keeps the texts of a match.
    void clubEntries_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("teamName");
        QTest::addColumn<EventKind>("kind");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("chip");
        QTest::newRow("match with a capital and a blank")
            << "Match " << "Coupe de Vendee" << "U15" << "ZELK U15" << EventKind::match << "Stade Club"
            << "COUPE DE VENDEE" << "Match\nvs Stade Club";
        QTest::newRow("match without competition")
            << "match" << "" << "U15" << "ZELK U15" << EventKind::match << "Stade Club" << "MATCH"
            << "Match\nvs Stade Club";
        // Just the exact type "match" counts as a match. This one is a training, though its title
        // and badge still come from its own type with the underscore turned into a blank.
        QTest::newRow("match_amical is a training")
            << "match_amical" << "" << "U15" << "ZELK U15" << EventKind::training << "Match amical U15"
            << "MATCH AMICAL" << "Entrainement\nU15";
        QTest::newRow("medical match keeps the match texts")
            << "match" << "Visite medicale" << "U15" << "ZELK U15" << EventKind::medical << "Stade Club"
            << "VISITE MEDICALE" << "Match\nvs Stade Club";
        // Accents are not folded when the title is compared, so the accented spelling keeps the
        // kind training. Case and repeated blanks are ignored, as the next row shows, while the
        // shown title stays as written.
        QTest::newRow("accented medicale is not medical")
            << "training" << QStringLiteral("Visite m\u00e9dicale") << "U15" << "ZELK U15" << EventKind::training
            << QStringLiteral("Visite m\u00e9dicale") << "ENTRAINEMENT" << "Entrainement\nU15";
        QTest::newRow("medical training")
            << "training" << "Visite  MEDICALE" << "U15" << "ZELK U15" << EventKind::medical << "Visite  MEDICALE"
            << QStringLiteral("M\u00c9DICAL") << "Visite  MEDICALE";
        QTest::newRow("meal of a category") << "repas" << "" << "U13" << "ZELK U13" << EventKind::repas
                                            << "Repas U13" << "REPAS" << "Repas U13";
        // Without a category the title takes the team name and the chip shows "ZELK"; the last
        // row, with neither, ends on "ZELK" in both.
        QTest::newRow("training without category")
            << "training" << "" << "" << "ZELK Seniors" << EventKind::training << "Entrainement ZELK Seniors"
            << "ENTRAINEMENT" << "Entrainement\nZELK";
        QTest::newRow("meeting with its marker")
            << "reunion" << "Bureau [[roles:coach, admin]]" << "" << "ZELK" << EventKind::reunion << "Bureau"
            << QStringLiteral("R\u00c9UNION") << "Bureau";
        // The title is not blank as stored, so no text made from the type replaces it once the
        // marker is cut off; the shown title and the chip stay empty.
        QTest::newRow("marker alone leaves no title")
            << "reunion" << "[[roles:coach]]" << "" << "ZELK" << EventKind::reunion << ""
            << QStringLiteral("R\u00c9UNION") << "";
        QTest::newRow("other type") << "stage_ete" << "" << "U11" << "ZELK U11" << EventKind::training
                                    << "Stage ete U11" << "STAGE ETE" << "Entrainement\nU11";
        QTest::newRow("no type") << "" << "" << "" << "" << EventKind::training << "Evenement ZELK" << "EVENEMENT"
                                 << "Entrainement\nZELK";
    }

    // Builds one entry per zone from an event whose start falls in the Paris spring gap. Opponent,
    // logo and place are padded with blanks that must not show in the entry.
    void clubEntries()
    {
        QFETCH(QString, type);
        QFETCH(QString, title);
        QFETCH(QString, category);
        QFETCH(QString, teamName);
        QFETCH(EventKind, kind);
        QFETCH(QString, shownTitle);
        QFETCH(QString, badge);
        QFETCH(QString, chip);
        EventEntry e = clubEvent(type, QStringLiteral("2025-03-30"), QStringLiteral("02:30"), title);
        e.matchOpponent = QStringLiteral(" Stade Club ");
        e.matchOpponentLogoUrl = QStringLiteral(" https://logos.example/o.png ");
        e.trainingLocation = QStringLiteral(" Stade de Valbrune ");
        QHash<QString, QString> categories;
        QHash<QString, QString> names;
        // The maps are keyed by the trimmed id "t1" while the event holds " t1 ". An empty
        // category or team name leaves its map without an entry, which is how a missing value is
        // tested.
        if (!category.isEmpty()) {
            categories.insert(QStringLiteral("t1"), category);
        }
        if (!teamName.isEmpty()) {
            names.insert(QStringLiteral("t1"), teamName);
        }
        for (const char* zone : {kParisZone, kUtcZone}) {
            const TimeZoneScope scope(zone);
            const auto entry = CalendarEvent::fromEvent(e, categories, names);
            QVERIFY(entry.has_value());
            QCOMPARE(entry->id, QStringLiteral("bdd_12_ t1 "));
            QCOMPARE(entry->kind, kind);
            QCOMPARE(entry->title, shownTitle);
            QCOMPARE(entry->badge, badge);
            QCOMPARE(entry->chipLabel, chip);
            QCOMPARE(entry->category, category);
            QVERIFY(!entry->isReadOnly());
            QCOMPARE(entry->source->id, e.id);
            // A match does not borrow the training location: its own venue was never filled in, so
            // the placeholder appears.
            const bool match = calendar::isMatchEvent(e);
            QCOMPARE(entry->logoUrl, match ? QStringLiteral("https://logos.example/o.png") : QString());
            QCOMPARE(entry->venue, match ? QStringLiteral("Lieu \u00e0 confirmer") : QStringLiteral("Stade de Valbrune"));
            // 02:30 the night the clocks go forward: past the gap in Paris, as written in UTC.
            QCOMPARE(entry->start.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                     QString::fromLatin1(zone) == QLatin1String(kParisZone) ? QStringLiteral("2025-03-30 03:30")
                                                                           : QStringLiteral("2025-03-30 02:30"));
            // The label repeats the time as stored, even in Paris where the start had to move to
            // 03:30.
            QCOMPARE(entry->timeLabel, QStringLiteral("02:30"));
        }
    }

    // Covers which JSON field wins when several are present and how the opponent is picked. The
    // start is the one value that differs between the two rows of a case; an empty one means that
    // no entry is built.
    void scorencoEntries_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("match");
        QTest::addColumn<QString>("ownName");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("venue");
        QTest::addColumn<QString>("logo");
        // Spliced into the matches below. The club is at home here, so the opponent is the away
        // side, and its logo is padded to check the trimming.
        const QString teams = QStringLiteral(
            R"("teams": [{"role": "home", "is_team_of_club": 1, "name_in_competition": "ZELK U15 A", "logo": "club.png"},
                         {"role": "away", "is_team_of_club": 0, "name": "Stade Club", "logo": " opp.png "}])");
        const auto add = [&](const QString& name, const QString& match, const QString& own, const QString& id,
                             const QString& paris, const QString& utc, const QString& title, const QString& badge,
                             const QString& venue, const QString& logo) {
            QTest::newRow(qPrintable(QStringLiteral("Paris: ") + name))
                << QByteArray(kParisZone) << match << own << id << paris << title << badge << venue << logo;
            QTest::newRow(qPrintable(QStringLiteral("UTC: ") + name))
                << QByteArray(kUtcZone) << match << own << id << utc << title << badge << venue << logo;
        };
        // "U15 A" is found within "ZELK U15 A", so the other side becomes the title. The numeric
        // id is written out as text and the level in capitals.
        add("own team at home", QStringLiteral(R"({"id": 77, "time": "2025-03-08T15:00:00Z", "level_name": "d1", )") +
                                    teams + QLatin1Char('}'),
            "U15 A", "scorenco_991_77", "2025-03-08 16:00", "2025-03-08 15:00", "Stade Club", "D1",
            QStringLiteral("Lieu \u00e0 confirmer"), "opp.png");
        // Three fallbacks at once: match_id in place of id, date in place of time, and the plain
        // venue because the name of the place is blank.
        add("late kick-off changes the local day",
            QStringLiteral(R"({"match_id": "m-5", "date": "2025-03-08T23:30:00Z", "place": {"name": " "}, "venue": "Parc", )") +
                teams + QLatin1Char('}'),
            "U15 A", "scorenco_991_m-5", "2025-03-09 00:30", "2025-03-08 23:30", "Stade Club", "MATCH", "Parc",
            "opp.png");
        add("own name not found: home is the opponent",
            QStringLiteral(R"({"id": "x1", "date": "2025-03-08 15:00", "place": {"name": "Stade A"}, )") + teams +
                QLatin1Char('}'),
            "Seniors B", "scorenco_991_x1", "2025-03-08 15:00", "2025-03-08 15:00", "ZELK U15 A", "MATCH",
            "Stade A", "opp.png");
        // 15:00 at +01:00 is 14:00 UTC, 1741442400000 ms. The instant does not depend on the
        // machine's zone, so both rows get the same id. With no teams the title falls back to
        // "Adversaire".
        add("no id: milliseconds of the start",
            QStringLiteral(R"({"id": " ", "datetime": "2025-03-08T15:00:00+01:00", "teams": []})"), "U15",
            "scorenco_991_1741442400000", "2025-03-08 15:00", "2025-03-08 14:00", "Adversaire", "MATCH",
            QStringLiteral("Lieu \u00e0 confirmer"), "");
        // The time field is taken before the date field. "15:00" is not a date, and the valid date
        // beside it is not tried instead, so there is no entry.
        add("bare time blocks the start", QStringLiteral(R"({"id": 1, "time": "15:00", "date": "2025-03-08"})"), "U15",
            "", "", "", "", "", "", "");
    }

    void scorencoEntries()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, match);
        QFETCH(QString, ownName);
        QFETCH(QString, id);
        QFETCH(QString, start);
        QFETCH(QString, title);
        QFETCH(QString, badge);
        QFETCH(QString, venue);
        QFETCH(QString, logo);
        const TimeZoneScope scope(zone);
        // The blanks around the club number must not reach the entry id, which begins with
        // "scorenco_991_".
        const auto entry = CalendarEvent::fromScorenco(Json::parse(match.toStdString()), QStringLiteral("U15"),
                                                       QStringLiteral(" 991 "), ownName);
        QCOMPARE(entry.has_value(), !start.isEmpty());
        if (!entry) {
            return;
        }
        QCOMPARE(entry->id, id);
        QCOMPARE(entry->start.toString(QStringLiteral("yyyy-MM-dd HH:mm")), start);
        QCOMPARE(calendar::dayOnly(entry->start), QDate::fromString(start.left(10), Qt::ISODate));
        // Unlike a club entry, whose label is the stored text, this label shows the converted
        // start: 15:00Z reads "16:00" in Paris.
        QCOMPARE(entry->timeLabel, start.right(5));
        QCOMPARE(entry->title, title);
        QCOMPARE(entry->chipLabel, QStringLiteral("Match\nvs ") + title);
        QCOMPARE(entry->badge, badge);
        QCOMPARE(entry->venue, venue);
        QCOMPARE(entry->logoUrl, logo);
        QCOMPARE(entry->kind, EventKind::match);
        QCOMPARE(entry->category, QStringLiteral("U15"));
        // Entries made from match data are read-only; those made from club events are not, as
        // clubEntries() checks.
        QVERIFY(entry->isReadOnly());
    }

    // A stored title may carry its audience as "[[roles:...]]". The visible title ends where the
    // marker begins, so text behind it, such as "fin", is dropped as well.
    void audienceMarker_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QString>("visible");
        QTest::newRow("roles trimmed, empty dropped, repeats kept")
            << "Assemblee [[roles: coach, ,parent,coach ]] fin" << QStringList{"coach", "parent", "coach"}
            << "Assemblee";
        QTest::newRow("first marker only") << "A [[roles:admin]] [[roles:coach]]" << QStringList{"admin"} << "A";
        QTest::newRow("empty marker") << "Bureau [[roles:]]" << QStringList{} << "Bureau";
        // The two readers differ here: no roles are decoded, but the visible title is still cut
        // before the opening brackets.
        QTest::newRow("marker across a line break is none")
            << "Bureau [[roles:coach\n]]" << QStringList{} << "Bureau";
        QTest::newRow("no marker") << "  Bureau  " << QStringList{} << "Bureau";
    }

    void audienceMarker()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, roles);
        QFETCH(QString, visible);
        QCOMPARE(calendar::decodeAudienceRoles(stored), roles);
        QCOMPARE(calendar::visibleEventTitle(stored), visible);
    }

    void encodingTheMarker()
    {
        QCOMPARE(calendar::encodeAudienceRoles(QStringLiteral(" Assemblee generale "),
                                               {QStringLiteral(" coach"), QStringLiteral("parent ")}),
                 QStringLiteral("Assemblee generale [[roles:coach,parent]]"));
        // An empty choice still writes a marker, which decodes to an empty list just like a title
        // without one.
        QCOMPARE(calendar::encodeAudienceRoles(QStringLiteral("Bureau"), {}), QStringLiteral("Bureau [[roles:]]"));
        // A typed title cannot carry a marker of its own: only the chosen roles are written.
        const QString encoded = calendar::encodeAudienceRoles(QStringLiteral("Bureau [[roles:admin]] suite"),
                                                              {QStringLiteral("coach")});
        QCOMPARE(encoded, QStringLiteral("Bureau [[roles:coach]]"));
        QCOMPARE(calendar::decodeAudienceRoles(encoded), QStringList{QStringLiteral("coach")});
    }

    // Small helpers the entries are built from. shortLabel() does not simply take the last word:
    // "Seniors A" gives "A", but "Equipe Feminine" gives "Equipe".
    void textHelpers()
    {
        QCOMPARE(calendar::shortLabel(QStringLiteral("Seniors A")), QStringLiteral("A"));
        QCOMPARE(calendar::shortLabel(QStringLiteral(" ZELK  U13 ")), QStringLiteral("U13"));
        QCOMPARE(calendar::shortLabel(QStringLiteral("Equipe Feminine")), QStringLiteral("Equipe"));
        QCOMPARE(calendar::shortLabel(QStringLiteral("Veterans")), QStringLiteral("Veterans"));
        QCOMPARE(calendar::prettyType(QStringLiteral(" TRAINING ")), QStringLiteral("Entrainement"));
        // Nothing is left once the underscore becomes a blank, so the result is the same word an
        // event without a type shows.
        QCOMPARE(calendar::prettyType(QStringLiteral("_")), QStringLiteral("Evenement"));
        QCOMPARE(calendar::normalizeText(QStringLiteral("  Visite \t MEDICALE \n")), QStringLiteral("visite medicale"));
        QCOMPARE(calendar::shortTime(QStringLiteral(" 18:30:00 ")), QStringLiteral("18:30"));
        QCOMPARE(calendar::kindLabel(EventKind::reunion), QStringLiteral("Reunion"));
    }
};

// No widget is used here, so the variant without a GUI application is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(CalendarEntriesTest)
#include "tst_calendar_entries.moc"
