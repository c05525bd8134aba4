// The administration calendar page and its views: the size rules, the month and day it opens on,
// the links between copies of one event, and the create, edit and delete flows against the local
// club backend.

#include "core/calendar_dates.h"
#include "core/clock.h"
#include "pages/calendar/admin_calendar_create_event_dialog.h"
#include "pages/calendar/admin_calendar_desktop_page.h"
#include "pages/calendar/calendar_filter_dialog.h"
#include "pages/calendar/calendar_views.h"
#include "services/net/response_cache.h"
#include "services/scorenco_service.h"
#include "support/dialog_host.h"
#include "support/grab.h"
#include "support/sim_fixture.h"
#include "support/wait.h"
#include "ui/choice_chip.h"
#include "ui/confirm_dialog.h"
#include "ui/overlay_dialog.h"
#include "ui/snack_bar_host.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using calendar::CalendarEvent;
using calendar::EventKind;
using clubsim::Json;

namespace {

// The collection path of the club's events. Tests use it bare for reads and creates, with "/"
// added to count edits and deletes, and with "/:id" to set a fault on a single-event route.
const std::string kEvents = clubsim::kClubApi + "/events";
// The "now" that init() gives to Clock: a Tuesday morning. The seeds and the expected days are
// built around it, so moving it breaks the cell numbers, the agenda title and the opening month.
const QDateTime kNow(QDate(2026, 3, 10), QTime(9, 30));

// An event without a source, which is how the views see a read-only entry. The id doubles as chip
// label and title, so a result can be traced back to the event that gave it.
CalendarEvent entry(const QString& id, QDateTime start, EventKind kind, const QString& category = {})
{
    CalendarEvent e;
    e.id = id;
    e.start = start;
    e.kind = kind;
    e.category = category;
    e.chipLabel = id;
    e.title = id;
    return e;
}

// An event with a club record behind it, so it can be edited. Date, time and place are fixed: two
// such entries differ just by what the caller passes, which lets linkedCopies() vary one property
// at a time.
CalendarEvent clubEntry(const QString& id, EventKind kind, const QString& category, const QString& teamId,
                        const QString& type, const QString& title = {})
{
    // The start repeats the date and time written as text in the record below. Change both
    // together, or the event and its source disagree.
    CalendarEvent e = entry(id, QDateTime(QDate(2026, 3, 12), QTime(18, 0)), kind, category);
    // Positional initializer: thirteen values in the order of the struct's fields, the title last
    // after six empty ones. Nearly all are strings, so a field moved in EventEntry would still
    // compile and put a value in the wrong place.
    EventEntry source{id,      teamId,    type,      QStringLiteral("Stade"), QStringLiteral("2026-03-12"),
                      QStringLiteral("18:00"), QString(), QString(), QString(), QString(), QString(), QString(), title};
    e.source = source;
    return e;
}

// A meeting of the board with the coaches and the parents, stored as the club API stores it.
Json boardMeeting()
{
    // The audience travels inside the title as a [[roles:...]] marker. meetingKeepsOneMarker() and
    // refusedEditAndDelete() compare the stored title to the letter, marker included.
    return Json{{"id", 9},
                {"team_id", "1"},
                {"type", "reunion"},
                {"training_date", "2026-03-10"},
                {"training_time", "20:00"},
                {"training_location", "Club house"},
                {"competition_title", "Bureau [[roles:coach,parent]]"}};
}

// An empty scorenco id leaves the team without a link to the match-data service, so no fixtures
// are expected for it.
Json team(const std::string& id, const std::string& name, const std::string& category, const std::string& scorenco = "")
{
    return Json{{"id", id}, {"name", name}, {"category", category}, {"scorenco_team_id", scorenco}, {"is_scorenco", 0}};
}

// The convocation place is made from the team id ("Vestiaires 2" for team 2), so trainings that
// are otherwise copies of one another still differ in a value belonging to their own record.
Json training(int id, const std::string& teamId, const std::string& date)
{
    return Json{{"id", id},
                {"team_id", teamId},
                {"type", "training"},
                {"training_date", date},
                {"training_time", "18:30"},
                {"training_location", "Stade de Orsimont"},
                {"convocation_location", "Vestiaires " + teamId},
                {"convocation_time", "18:00"}};
}

// The home side carries the id "sc4", the link given to team 4 in clubSeed(). The opponent gets an
// id that belongs to no club team.
Json scorencoMatch(const std::string& id, const std::string& date, const std::string& opponent)
{
    return Json{{"id", id},
                {"date", date},
                {"level_name", "D1"},
                {"teams", Json::array({Json{{"team_id", "sc4"}, {"name", "Seniors A"}, {"role", "home"}},
                                       Json{{"team_id", "x"}, {"name", opponent}, {"role", "away"}}})}};
}

// Three U13 teams, one senior team linked to the match-data service.
Json clubSeed(Json events = Json::array())
{
    // Teams 1 to 3 share a category so that one choice in the create dialog yields three records.
    // The single fixture, on Saturday 14 March, adds one read-only event to the visible month
    // whatever events the caller passes.
    return Json{{"custom_teams", Json::array({team("1", "U13 A", "U13"), team("2", "U13 B", "U13"),
                                              team("3", "U13 C", "U13"), team("4", "Seniors A", "Seniors", "sc4")})},
                {"events", events},
                {"scorenco_next_matches",
                 Json{{"sc4", Json::array({scorencoMatch("m1", "2026-03-14T15:00:00", "AS Brenne")})}}},
                {"scorenco_previous_matches", Json{{"sc4", Json::array()}}}};
}

// The page over a 1280x720 window, shown, loaded.
struct ShownPage {
    // Owns the window, and through it the page. It is declared before the pointer and outlives
    // each use of it in a test.
    DialogHost host;
    // Not owned here: the page is a child of the host's window and is deleted with it.
    AdminCalendarDesktopPage* page;

    // The steps are ordered: empty the window, style it, lay the page out, show it, then wait for
    // the first load. Tests therefore start from a page that has finished reading, whether the
    // read worked or failed.
    explicit ShownPage(QSize size = QSize(1280, 720))
        : host(size)
    {
        // A widget keeps its first layout and refuses a second one, so the host's own layout must
        // go before the new one is made.
        delete host.window.layout();
        // Direct children alone, since deleting a child also deletes its descendants. A recursive
        // list would still hold pointers to widgets already destroyed by an earlier turn of the
        // loop.
        for (QWidget* child : host.window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            delete child;
        }
        // The host's background on the window alone: a bare rule would paint every label of the
        // page and its dialogs grey, which the desktop frame does not do.
        host.window.setObjectName(QStringLiteral("calendarHost"));
        host.window.setStyleSheet(QStringLiteral("#calendarHost { background: #EEF1F5; }"));
        auto* layout = new QVBoxLayout(&host.window);
        // The margins take 48 pixels from the width: a 1280 window leaves 1232 for the page, an
        // 1100 window 1052. The wide and narrow arrangements are tested at those two sizes.
        layout->setContentsMargins(24, 24, 24, 24);
        page = new AdminCalendarDesktopPage({}, &host.window);
        layout->addWidget(page);
        page->show();
        waitLoaded();
    }
    // Also called by tests that start a new load. QVERIFY returns from this function alone: a
    // timeout marks the test as failed, but the caller goes on with its next line.
    void waitLoaded() const
    {
        QVERIFY(waitUntil([this] { return !page->isLoading(); }));
        processPendingEvents();
    }
};

// Waits for a dialog of the given class to be on screen and still open, and returns it. Gives null
// when none shows up before qWaitFor times out, so callers check the pointer before using it.
template <typename Dialog>
Dialog* openDialog(QWidget& window)
{
    Dialog* found = nullptr;
    (void)QTest::qWaitFor([&] {
        for (Dialog* d : window.findChildren<Dialog*>()) {
            // A dialog that has been answered may still be a child of the window for a while.
            // Skipping finished ones matters when a test opens the same class twice, as with
            // create then edit, or the two rounds of dialogsKeepThePagesTeams().
            if (d->isVisible() && !OverlayDialog::of(d)->isFinished()) {
                found = d;
                return true;
            }
        }
        return false;
    });
    return found;
}

void grab(QWidget& window, const QString& name)
{
    // Pictures are saved on request. In an ordinary run this does nothing, not even process
    // events, so no test may count on it to settle the page.
    if (grabsAsked()) {
        processPendingEvents();
        QVERIFY(saveGrab(&window, name));
    }
}

// Counts are totals since the fixture was made, not since the last step: a retry that sends two
// more creates after two is awaited as 4.
size_t count(SimFixture& sim, const std::string& method, const std::string& path = kEvents)
{
    return sim->requests(method, path).size();
}

// Copies the events out while the store is open to the callback, so the result is a snapshot. Call
// it again after a further write; a store without the key gives an empty array.
Json storedEvents(SimFixture& sim)
{
    Json events;
    sim->withStore([&](Json& store) { events = store.value("events", Json::array()); });
    return events;
}

// Finds the first card of a team among those of the selected day. Fixtures from the match-data
// service have no source and are passed over, so a card found here is a club record. Returns null
// when the day shows none.
detail::AgendaEventCard* agendaCard(AdminCalendarDesktopPage* page, const QString& teamId)
{
    for (auto* card : page->agenda()->cards()) {
        if (card->event().source && card->event().source->teamId == teamId) {
            return card;
        }
    }
    return nullptr;
}

// Runs a menu entry without opening the menu, by its exact French text. A missing card, button or
// entry fails the test here but does not stop the caller, whose next check on the dialog then
// fails too.
void triggerMenu(detail::AgendaEventCard* card, const QString& action)
{
    QVERIFY(card != nullptr && card->menuButton() != nullptr);
    for (QAction* a : card->actionsMenu()->actions()) {
        if (a->text() == action) {
            a->trigger();
            // Leaves at once: the action may change the page, and the failure below is for the
            // case where no text matched.
            return;
        }
    }
    QFAIL("no such action");
}

} // namespace

// Each test of the page makes its SimFixture before its ShownPage. Locals are destroyed in reverse
// order, so the page is gone before the backend it talks to. The tests of sizes, dates and links
// need no backend and call the detail functions or single widgets directly.
class CalendarPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function, and before each data row. It resets state that
    // outlives a page: the clock, the record of snack bar texts and the match-data cache.
    void init()
    {
        Clock::setNowProvider([] { return kNow; });
        // Tests also check that a text was not shown. refusedEditAndDelete() would otherwise find
        // the "Evenement modifie." left by meetingKeepsOneMarker().
        SnackBarHost::clearShownTexts();
        // loadsAndShowsTheMonth() expects exactly one fixture request; an answer kept from an
        // earlier test could spare the page that request.
        ScorencoService::clearCache();
    }
    // Runs after a failed test as well, so the fixed time does not leak out of it.
    void cleanup() { Clock::resetNowProvider(); }

    // ---- Views ----

    void gridMetrics_data()
    {
        QTest::addColumn<qreal>("height");
        QTest::addColumn<int>("header");
        QTest::addColumn<qreal>("row");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("veryCompact");
        // The height less the header, shared by six rows: (700 - 46) / 6 = 109.
        QTest::newRow("700") << 700.0 << 46 << 109.0 << true << false;
        // 554 / 6 is about 92.3, low enough for very compact; the 98 of the last row is not.
        QTest::newRow("600") << 600.0 << 46 << 554.0 / 6 << true << true;
        // 260 - 46 leaves 214, which is raised to 240, hence rows of 40. The grid is then taller
        // than the height it was given.
        QTest::newRow("260: never less than 240") << 260.0 << 46 << 40.0 << true << true;
        // The header goes from 46 to 52 at 760, so one more pixel of height makes the rows
        // slightly lower: 708 / 6 = 118 here against 713 / 6, about 118.8, at 759.
        QTest::newRow("760: the tall header") << 760.0 << 52 << 118.0 << false << false;
        QTest::newRow("759") << 759.0 << 46 << 713.0 / 6 << false << false;
        QTest::newRow("634: rows of 98") << 634.0 << 46 << 98.0 << true << false;
    }
    void gridMetrics()
    {
        QFETCH(qreal, height);
        QFETCH(int, header);
        QFETCH(qreal, row);
        QFETCH(bool, compact);
        QFETCH(bool, veryCompact);
        const auto m = detail::gridMetrics(height);
        QCOMPARE(m.headerHeight, header);
        QCOMPARE(m.rowHeight, row);
        QCOMPARE(m.compact, compact);
        QCOMPARE(m.veryCompact, veryCompact);
        // The font follows compact, not the header: at 759 the header is still the short one, but
        // its text is already 18.
        QCOMPARE(m.headerFontSize, compact ? 15 : 18);
    }

    void toolbarWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneRow");
        // 979 and 980 stand on either side of the limit, which belongs to the one-row arrangement.
        QTest::newRow("979") << 979 << false;
        QTest::newRow("980") << 980 << true;
        QTest::newRow("1400") << 1400 << true;
        QTest::newRow("600") << 600 << false;
    }
    void toolbarWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, oneRow);
        // The rule is checked first by itself, then on a real toolbar of that width, so a widget
        // that stops following the rule is caught too.
        QCOMPARE(detail::toolbarOnOneRow(width), oneRow);
        detail::CalendarToolbar toolbar;
        // A month other than that of the fixed clock, to show that the title comes from
        // setMonth().
        toolbar.setMonth(QDate(2025, 3, 1));
        toolbar.resize(width, 200);
        toolbar.show();
        // The geometry read below is settled once the pending layout events have run.
        processPendingEvents();
        QCOMPARE(toolbar.isOneRow(), oneRow);
        const QRect navigation = toolbar.titleLabel()->parentWidget()->geometry();
        // In two rows the actions start below the navigation group; in one row they overlap it in
        // height.
        QCOMPARE(toolbar.actionsGroup()->y() > navigation.bottom(), !oneRow);
        // The actions stand on the right in both arrangements.
        QVERIFY(toolbar.actionsGroup()->geometry().right() >= width - 2);
        QCOMPARE(toolbar.titleLabel()->text(), QStringLiteral("Mars\n2025"));
    }

    void busyDayMarks_data()
    {
        QTest::addColumn<int>("matches");
        QTest::addColumn<int>("others");
        QTest::addColumn<bool>("veryCompact");
        QTest::addColumn<int>("logos");
        QTest::addColumn<bool>("moreLogos");
        QTest::addColumn<int>("chips");
        QTest::addColumn<bool>("moreChips");
        // At most three logos and two chips, each with its own "more" flag: 4 matches give 3 logos
        // and more, 5 trainings 2 chips and more.
        QTest::newRow("4 matches, 5 trainings") << 4 << 5 << false << 3 << true << 2 << true;
        QTest::newRow("same, very compact") << 4 << 5 << true << 3 << true << 1 << true;
        QTest::newRow("3 matches only") << 3 << 0 << false << 3 << false << 0 << false;
        QTest::newRow("2 trainings") << 0 << 2 << false << 0 << false << 2 << false;
        // Very compact cells keep a single chip, so the second training turns into the "more"
        // flag. The logo limit stays at three, as the row above the previous ones shows.
        QTest::newRow("2 trainings, very compact") << 0 << 2 << true << 0 << false << 1 << true;
        QTest::newRow("empty") << 0 << 0 << false << 0 << false << 0 << false;
    }
    void busyDayMarks()
    {
        QFETCH(int, matches);
        QFETCH(int, others);
        QFETCH(bool, veryCompact);
        QList<CalendarEvent> day;
        // Entries start a minute apart in list order, so the day is already sorted by time.
        const QDateTime at(QDate(2026, 3, 14), QTime(10, 0));
        for (int i = 0; i < matches + others; ++i) { // matches and trainings interleaved
            // With 4 matches and 5 others, indexes 0, 2, 4 and 6 are matches and 1, 3, 5, 7 and 8
            // are not. The last condition serves days with more matches than others: with 3 and 0
            // it makes each index a match.
            const bool match = (i % 2 == 0 && i / 2 < matches) || i >= 2 * others;
            day.append(entry(QString::number(i), at.addSecs(i * 60), match ? EventKind::match : EventKind::training));
        }
        const auto content = detail::dayCellContent(day, veryCompact);
        QTEST(int(content.logos.size()), "logos");
        QTEST(content.moreLogos, "moreLogos");
        QTEST(int(content.chips.size()), "chips");
        QTEST(content.moreChips, "moreChips");
        for (const auto& chip : content.chips) {
            // Matches left out of the logos must not come back as chips; they are told by the dots
            // alone.
            QVERIFY(chip.kind != EventKind::match);
        }
    }

    // A cell's row of logos never runs past the cell: logos are left out, and the dots shown,
    // until the row fits (22-pixel logos 6 apart, dots 14 wide, as in a wide grid).
    void logosFitTheirCell_data()
    {
        QTest::addColumn<int>("logos");
        QTest::addColumn<bool>("more");
        QTest::addColumn<qreal>("room");
        QTest::addColumn<int>("shown");
        // Three logos take 22 + 6 + 22 + 6 + 22 = 78, and the dots at most 6 + 14 more, 98 in all,
        // within 118.
        QTest::newRow("three and dots in a wide cell") << 3 << true << 118.0 << 3;
        // An exact fit counts as fitting: 78 in 78.
        QTest::newRow("three fit, no dots needed") << 3 << false << 78.0 << 3;
        // Three logos alone would fit in 81, but not with the 14 of the dots. Two take 50, and at
        // most 70 with the dots.
        QTest::newRow("three and dots in a narrow cell: two and dots") << 3 << true << 81.0 << 2;
        // One pixel short of 78. Dropping a logo means dots are now needed although none were
        // asked for, so they too must find room.
        QTest::newRow("three without dots do not fit: two and dots") << 3 << false << 77.0 << 2;
        QTest::newRow("always one, even when nothing fits") << 3 << true << 10.0 << 1;
    }
    void logosFitTheirCell()
    {
        QFETCH(int, logos);
        QFETCH(bool, more);
        QFETCH(qreal, room);
        QTEST(int(detail::logosThatFit(logos, more, room, 22, 6, 14)), "shown");
    }

    void monthGridDays_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QDate>("first");
        QTest::newRow("starts on a Monday") << QDate(2026, 6, 1) << QDate(2026, 6, 1);
        // The grid starts on the Monday on or before the first of the month. 1 March 2026 is a
        // Sunday, so it goes back six days.
        QTest::newRow("starts on a Sunday") << QDate(2026, 3, 1) << QDate(2026, 2, 23);
        QTest::newRow("February 2027") << QDate(2027, 2, 1) << QDate(2027, 2, 1);
        // Where clocks go back in late October, a day lasts 25 hours. Stepping by 24 hours from
        // midnight would land on the same date twice, which the set of seen days would catch.
        QTest::newRow("October, clocks go back") << QDate(2026, 10, 1) << QDate(2026, 9, 28);
    }
    void monthGridDays()
    {
        QFETCH(QDate, month);
        QFETCH(QDate, first);
        detail::MonthCalendarCard grid;
        grid.resize(900, 700);
        grid.setData(month, month, {});
        QCOMPARE(grid.days().front(), first);
        QSet<QDate> seen;
        // Six full weeks whatever the month. dayOfWeek() counts from Monday = 1, so the column
        // alone fixes the expected weekday.
        for (int cell = 0; cell < 42; ++cell) {
            const QDate day = grid.days().at(size_t(cell));
            QCOMPARE(day.dayOfWeek(), cell % 7 + 1);
            QVERIFY(!seen.contains(day));
            seen.insert(day);
        }
        if (month == QDate(2027, 2, 1)) { // four rows in the month, then two of March, dimmed
            // Cell 27 is 28 February, the last day of the month, and cell 28 is 1 March.
            QVERIFY(grid.isInMonth(27) && !grid.isInMonth(28));
            QCOMPARE(grid.days().at(41), QDate(2027, 3, 14));
        }
    }

    // ---- Month and day at load ----

    void openingMonth_data()
    {
        QTest::addColumn<QList<QDate>>("days");
        QTest::addColumn<QDate>("current");
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QDate>("day");
        const QDate today = kNow.date();
        // With nothing to show, the page opens on today's month and day.
        QTest::newRow("no entries") << QList<QDate>{} << today << QDate(2026, 3, 1) << today;
        // One entry in the current month is enough to stay there; the older one of January 2025
        // does not pull the page back.
        QTest::newRow("an entry this month") << QList<QDate>{QDate(2025, 1, 4), QDate(2026, 3, 20)} << today
                                             << QDate(2026, 3, 1) << today;
        // The dates are out of order on purpose: the day expected is the 2nd, the first with an
        // entry once sorted, not the 8th that comes first here.
        QTest::newRow("only past months: the earliest")
            << QList<QDate>{QDate(2025, 11, 8), QDate(2025, 11, 2), QDate(2026, 1, 5)} << today << QDate(2025, 11, 1)
            << QDate(2025, 11, 2);
        QTest::newRow("only later months: the earliest")
            << QList<QDate>{QDate(2026, 5, 9), QDate(2026, 7, 1)} << today << QDate(2026, 5, 1) << QDate(2026, 5, 9);
        // The current day wins as long as it lies in the month, even without an entry: the 20th is
        // kept though the sole entry is on the 8th.
        QTest::newRow("the current day kept in that month")
            << QList<QDate>{QDate(2025, 11, 8)} << QDate(2025, 11, 20) << QDate(2025, 11, 1) << QDate(2025, 11, 20);
    }
    void openingMonth()
    {
        QFETCH(QList<QDate>, days);
        QFETCH(QDate, current);
        QList<CalendarEvent> sorted;
        for (const QDate& d : days) {
            sorted.append(entry(d.toString(Qt::ISODate), QDateTime(d, QTime(10, 0)), EventKind::training));
        }
        // The functions under test get events in order of start, so the earliest comes first. The
        // rows of data do not promise that order.
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
        // The month found feeds the choice of the day, as two steps of one opening: a wrong month
        // would make the day wrong as well.
        const QDate month = detail::resolveInitialMonth(sorted, kNow.date());
        QTEST(month, "month");
        QTEST(detail::bestDayForMonth(month, sorted, current, kNow.date()), "day");
    }

    // Copies of one event are records with the same date, time, type and category but different
    // teams. Every entry here has the same date and time, so category and type decide.
    void linkedCopies()
    {
        const auto a = clubEntry("a", EventKind::training, "U13", "1", "training");
        // The spaces around the category are there to be ignored: this entry must still link to
        // "a".
        const auto b = clubEntry("b", EventKind::training, " U13 ", "2", "training");
        const auto other = clubEntry("c", EventKind::training, "U15", "5", "training"); // another category
        // Same category and time as the trainings but another type, so it must not join their
        // group.
        auto meal = clubEntry("d", EventKind::repas, "U13", "3", "repas");
        const auto match = clubEntry("e", EventKind::match, "U13", "1", "match");
        // Differs from the first match by id and team alone, which would link two trainings.
        // Matches still stay apart.
        const auto match2 = clubEntry("f", EventKind::match, "U13", "2", "match");
        const auto meeting = clubEntry("g", EventKind::reunion, "U13", "1", "reunion", "Bureau [[roles:coach]]");
        // Without a source there is no record to edit, so its group is empty and does not even
        // hold the event itself.
        auto readOnly = entry("scorenco_x", a.start, EventKind::match);
        const QList<CalendarEvent> all{a, b, other, meal, match, match2, meeting};
        // Keeps the order of the list, so the comparisons below check order too.
        const auto ids = [](const QList<CalendarEvent>& list) {
            QStringList out;
            for (const auto& e : list) {
                out << e.id;
            }
            return out;
        };
        // Asked from "b", the group still comes in the order of the full list, with "b" itself in
        // it.
        QCOMPARE(ids(detail::linkedEditableEvents(b, all)), (QStringList{"a", "b"}));
        QCOMPARE(ids(detail::linkedEditableEvents(other, all)), QStringList{"c"});
        QCOMPARE(ids(detail::linkedEditableEvents(match, all)), QStringList{"e"});
        QCOMPARE(ids(detail::linkedEditableEvents(meeting, all)), QStringList{"g"});
        QVERIFY(detail::linkedEditableEvents(readOnly, all).isEmpty());

        const auto draft = detail::draftFromEvent(a, all);
        // Opening one copy gathers the teams of the whole group, so the edit dialog shows a single
        // event for teams 1 and 2.
        QCOMPARE(draft.teamIds, (QStringList{"1", "2"}));
        QCOMPARE(draft.type, QStringLiteral("training"));
        const auto meetingDraft = detail::draftFromEvent(meeting, all);
        // The marker is taken out of the title and read as roles, so the user does not see it in
        // the field.
        QCOMPARE(meetingDraft.competitionTitle, QStringLiteral("Bureau"));
        QCOMPARE(meetingDraft.audienceRoles, QStringList{"coach"});
    }

    // ---- Page over the local backend ----

    void loadsAndShowsTheMonth()
    {
        // Records 1 to 5 fall on the current day: three trainings, a match and a meal. Record 6
        // writes its date in another format and must be dropped without failing the load.
        Json events = Json::array({training(1, "1", "2026-03-10"), training(2, "2", "2026-03-10"),
                                   training(3, "4", "2026-03-10"),
                                   Json{{"id", 4}, {"team_id", "4"}, {"type", "match"}, {"training_date", "2026-03-10"},
                                        {"match_time", "20:00"}, {"match_opponent", "FC Lorme"},
                                        {"competition_title", "Coupe"}},
                                   Json{{"id", 5}, {"team_id", "1"}, {"type", "repas"}, {"training_date", "2026-03-10"},
                                        {"training_time", "12:00"}, {"competition_title", "Repas du club"}},
                                   Json{{"id", 6}, {"team_id", "1"}, {"type", "training"}, {"training_date", "10/03/2026"}}});
        SimFixture sim(clubSeed(events));
        ShownPage shown;
        auto* page = shown.page;
        QVERIFY(!page->errorText());
        // The day/month/year event has no day; the fixture of the linked team is there, read-only.
        QCOMPARE(page->events().size(), 6);
        QCOMPARE(page->visibleMonth(), QDate(2026, 3, 1));
        QCOMPARE(page->selectedDay(), QDate(2026, 3, 10));
        QVERIFY(page->isWideLayout());
        QCOMPARE(page->agenda()->cards().size(), 5);
        QCOMPARE(page->agenda()->dateLabel()->text(), QStringLiteral("Mardi 10 Mars"));
        // One of the four teams is linked, so a single request goes to the match-data service.
        QCOMPARE(count(sim, "GET", "/team/next-matchs/sc4"), size_t(1));

        // The grid's cell of the busy day: one logo, chips and "..." by the height the page gives it.
        const int cell = 15; // 23 February is the first cell
        QCOMPARE(page->monthGrid()->days().at(cell), QDate(2026, 3, 10));
        const auto content = page->monthGrid()->cellContent(cell);
        // The match of the day is the logo; the four other entries are more than the two chips a
        // cell can hold.
        QCOMPARE(content.logos.size(), 1);
        QVERIFY(content.moreChips);
        grab(shown.host.window, QStringLiteral("calendar-page-month.png"));

        // Saturday: the fixture has no menu.
        QTest::mouseClick(page->monthGrid(), Qt::LeftButton, {},
                          page->monthGrid()->cellRect(19).center().toPoint());
        QCOMPARE(page->selectedDay(), QDate(2026, 3, 14));
        QCOMPARE(page->agenda()->cards().size(), 1);
        QVERIFY(page->agenda()->cards().first()->menuButton() == nullptr);
        QCOMPARE(page->agenda()->cards().first()->texts().at(2), QStringLiteral("AS Brenne"));

        // A dimmed day of April: selected, empty agenda, month unchanged; the next month keeps it.
        QTest::mouseClick(page->monthGrid(), Qt::LeftButton, {},
                          page->monthGrid()->cellRect(40).center().toPoint());
        QCOMPARE(page->selectedDay(), QDate(2026, 4, 4));
        QCOMPARE(page->visibleMonth(), QDate(2026, 3, 1));
        QVERIFY(page->agenda()->emptyLabel() != nullptr);
        QCOMPARE(page->agenda()->emptyLabel()->text(), QStringLiteral("Aucun évènement pour cette journée"));
        QTest::mouseClick(page->toolbar()->nextButton(), Qt::LeftButton);
        QCOMPARE(page->visibleMonth(), QDate(2026, 4, 1));
        // 4 April already lies in the month being opened, so changing month has no reason to
        // choose another day.
        QCOMPARE(page->selectedDay(), QDate(2026, 4, 4));
        // The mini calendar shows the month after the one in the grid.
        QCOMPARE(page->miniCalendar()->captionLabel()->text(), QStringLiteral("Mai 2026"));

        // A day of the mini calendar moves the grid to its month.
        QTest::mouseClick(page->miniCalendar(), Qt::LeftButton, {}, page->miniCalendar()->dayRect(0).center());
        QCOMPARE(page->visibleMonth(), QDate(2026, 4, 1)); // 27 April, before May
        QCOMPARE(page->selectedDay(), QDate(2026, 4, 27));
        QTest::mouseClick(page->miniCalendar(), Qt::LeftButton, {}, page->miniCalendar()->dayRect(13).center());
        QCOMPARE(page->visibleMonth(), QDate(2026, 5, 1));
        QTest::mouseClick(page->toolbar()->todayButton(), Qt::LeftButton);
        QCOMPARE(page->selectedDay(), QDate(2026, 3, 10));

        // The narrow arrangement scrolls the grid, 980 high.
        shown.host.window.resize(1100, 720);
        processPendingEvents();
        QVERIFY(!page->isWideLayout());
        // Taller than the 720 of the window: in this arrangement the grid keeps a fixed height and
        // is scrolled, not squeezed.
        QCOMPARE(page->monthGrid()->height(), 980);
    }

    void filtersNarrowTheViews()
    {
        // One training for a U13 team on the 10th and one for the seniors on the 11th, so
        // filtering on seniors empties the selected day but not the month.
        SimFixture sim(clubSeed(Json::array({training(1, "1", "2026-03-10"), training(2, "4", "2026-03-11")})));
        ShownPage shown;
        auto* page = shown.page;
        QCOMPARE(page->availableFilterCategories(), (QStringList{"Seniors", "U13"}));
        QCOMPARE(page->toolbar()->filterButton()->text(), QStringLiteral("Filtre"));
        QTest::mouseClick(page->toolbar()->filterButton(), Qt::LeftButton);
        auto* dialog = openDialog<CalendarFilterDialog>(shown.host.window);
        QVERIFY(dialog != nullptr);
        grab(shown.host.window, QStringLiteral("calendar-page-filter.png"));
        QTest::mouseClick(dialog->categoryChip(QStringLiteral("Seniors")), Qt::LeftButton);
        QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
        // The choice reaches the page through the dialog's result, after the click has returned,
        // so the value is polled.
        QTRY_COMPARE(page->filterCategory(), std::optional<QString>(QStringLiteral("Seniors")));
        QCOMPARE(page->toolbar()->filterButton()->text(), QStringLiteral("Filtre actif"));
        QCOMPARE(page->eventsForMonth().size(), 2); // the seniors' training and their fixture
        QVERIFY(page->agenda()->emptyLabel() != nullptr); // the 10th had only a U13 training
    }

    // While the events are read, the month, the agenda and the toolbar join the page on the turns
    // after its making, not in the turn that makes and shows it; a page left before they join
    // takes them with it.
    void viewsJoinBehindTheLoadingRing()
    {
        SimFixture sim(clubSeed());
        // The delay holds the page in its loading state long enough to see the views join while
        // isLoading() is still true.
        sim->setFault("GET", kEvents, clubsim::Fault{.delayMs = 400});
        {
            // Built by hand, since ShownPage waits for the end of the load and would miss the
            // moment under test. The braces destroy this page before the second case below.
            DialogHost host(QSize(1280, 720));
            auto* page = new AdminCalendarDesktopPage({}, &host.window);
            page->show();
            // No event has been processed since the page was made, so work queued for a later turn
            // cannot have run yet.
            QVERIFY(page->findChildren<detail::MonthCalendarCard*>().isEmpty());
            QVERIFY(waitUntil([page] { return !page->findChildren<detail::MonthCalendarCard*>().isEmpty(); }));
            QVERIFY(page->isLoading());
            QVERIFY(waitUntil([page] { return !page->isLoading(); }));
            QVERIFY(page->findChild<detail::MonthCalendarCard*>()->isVisible());
        }
        delete new AdminCalendarDesktopPage({}); // dropped before its views joined it
        // Gives any work queued by the deleted page its chance to run; it must not reach for the
        // page.
        processPendingEvents();
    }

    void loadFailureShowsTheText()
    {
        SimFixture sim(clubSeed());
        // ShownPage still returns here, because a failed read ends the loading state just as a
        // good one does.
        sim->setFault("GET", kEvents, clubsim::Fault{.status = 503});
        ShownPage shown;
        QCOMPARE(shown.page->errorText(), std::optional<QString>(QStringLiteral("HTTP 503")));
        QVERIFY(shown.page->errorLabel()->isVisible());
        QCOMPARE(shown.page->errorLabel()->text(), QStringLiteral("HTTP 503"));
    }

    // A training for the three teams of a category: three records, one event to edit and delete.
    void trainingForACategory()
    {
        SimFixture sim(clubSeed());
        ShownPage shown;
        auto* page = shown.page;
        QTest::mouseClick(page->toolbar()->createButton(), Qt::LeftButton);
        auto* dialog = openDialog<AdminCalendarCreateEventDialog>(shown.host.window);
        QVERIFY(dialog != nullptr);
        // Creating is blocked while the dialog is open, so a second one cannot be started over it.
        QVERIFY(!page->toolbar()->createButton()->isEnabled());
        dialog->selectCategory(QStringLiteral("U13"));
        dialog->timeField()->setText(QStringLiteral("18:30"));
        grab(shown.host.window, QStringLiteral("calendar-page-create.png"));
        dialog->submit();
        // The third request alone is not the end: the page still has to finish writing and read
        // the events again before its agenda can be checked.
        QVERIFY(waitUntil([&] { return count(sim, "POST") == 3 && !page->isLoading() && !page->isWriting(); }));
        QVERIFY(SnackBarHost::shownTexts().contains(QStringLiteral("Evenement cree.")));
        QCOMPARE(storedEvents(sim).size(), size_t(3));
        QCOMPARE(page->agenda()->cards().size(), 3);

        // Edit: the three records, each keeping its team and its convocation.
        sim->withStore([](Json& store) {
            // Changes the record of team 2 behind the page's back, so that the copies no longer
            // share one convocation place.
            store["events"][1]["convocation_location"] = "Parking";
        });
        // Without this the load could be answered from the cache and miss the change just made in
        // the store.
        ResponseCache::instance().clear();
        page->load();
        QVERIFY(waitUntil([&] { return !page->isLoading(); }));
        triggerMenu(agendaCard(page, QStringLiteral("2")), QStringLiteral("Modifier"));
        auto* edit = openDialog<AdminCalendarCreateEventDialog>(shown.host.window);
        // Several linked records are edited as one, so the dialog locks the scope; the lone
        // meeting of meetingKeepsOneMarker() leaves it open.
        QVERIFY(edit != nullptr && edit->isLockScope());
        edit->timeField()->setText(QStringLiteral("19:00"));
        edit->submit();
        QVERIFY(waitUntil([&] { return count(sim, "PUT", kEvents + "/") == 3 && !page->isWriting() && !page->isLoading(); }));
        const Json stored = storedEvents(sim);
        QStringList teams;
        for (const auto& event : stored) {
            QCOMPARE(event.value("training_time", ""), std::string("19:00"));
            teams << QString::fromStdString(event.value("team_id", ""));
        }
        QCOMPARE(teams, (QStringList{"1", "2", "3"}));
        // The edit was opened on this record and sent to all three. Its place survives, and the
        // new time has reached the others.
        QCOMPARE(stored[1].value("convocation_location", ""), std::string("Parking"));

        // Delete: the linked-occurrences question, then three deletions.
        triggerMenu(agendaCard(page, QStringLiteral("3")), QStringLiteral("Supprimer"));
        auto* confirm = openDialog<ConfirmDialog>(shown.host.window);
        QVERIFY(confirm != nullptr);
        QCOMPARE(confirm->titleLabel()->text(), QStringLiteral("Supprimer l evenement"));
        // The number counts the whole group, the clicked record included.
        QCOMPARE(confirm->textLabel()->text(), QStringLiteral("Supprimer cet evenement et ses 3 occurrences liees ?"));
        grab(shown.host.window, QStringLiteral("calendar-page-delete.png"));
        QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return count(sim, "DELETE", kEvents + "/") == 3 && !page->isWriting() && !page->isLoading(); }));
        QCOMPARE(storedEvents(sim).size(), size_t(0));
        QVERIFY(SnackBarHost::shownTexts().contains(QStringLiteral("Evenement supprime.")));
    }

    void matchIsNeverLinked()
    {
        // The two records made from this differ by id and team alone. Trainings alike to that
        // degree would be deleted together.
        Json match{{"type", "match"}, {"training_date", "2026-03-10"}, {"match_time", "15:00"},
                   {"match_opponent", "FC Lorme"}, {"competition_title", "Coupe"}};
        Json events = Json::array();
        for (int id = 1; id <= 2; ++id) {
            Json copy = match;
            copy["id"] = id;
            copy["team_id"] = std::to_string(id);
            events.push_back(copy);
        }
        SimFixture sim(clubSeed(events));
        ShownPage shown;
        triggerMenu(agendaCard(shown.page, QStringLiteral("1")), QStringLiteral("Supprimer"));
        auto* confirm = openDialog<ConfirmDialog>(shown.host.window);
        QVERIFY(confirm != nullptr);
        // The wording for a single record, without a count of occurrences.
        QCOMPARE(confirm->textLabel()->text(), QStringLiteral("Supprimer cet evenement definitivement ?"));
        QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !shown.page->isWriting() && !shown.page->isLoading(); }));
        QCOMPARE(count(sim, "DELETE", kEvents + "/"), size_t(1));
        QCOMPARE(storedEvents(sim).size(), size_t(1));
    }

    void meetingKeepsOneMarker()
    {
        SimFixture sim(clubSeed(Json::array({boardMeeting()})));
        ShownPage shown;
        auto* page = shown.page;
        triggerMenu(agendaCard(page, QStringLiteral("1")), QStringLiteral("Modifier"));
        auto* edit = openDialog<AdminCalendarCreateEventDialog>(shown.host.window);
        QVERIFY(edit != nullptr && !edit->isLockScope());
        QCOMPARE(edit->titleField()->text(), QStringLiteral("Bureau"));
        // The typed marker stands for a user who writes one by hand. It must neither replace the
        // stored roles nor be added to them: the title saved ends with [[roles:coach,parent]]
        // alone.
        edit->titleField()->setText(QStringLiteral("Bureau elargi [[roles:admin]]"));
        edit->submit();
        QVERIFY(waitUntil([&] { return count(sim, "PUT", kEvents + "/") == 1 && !page->isWriting() && !page->isLoading(); }));
        const std::string title = storedEvents(sim)[0].value("competition_title", "");
        QCOMPARE(QString::fromStdString(title), QStringLiteral("Bureau elargi [[roles:coach,parent]]"));
        QVERIFY(SnackBarHost::shownTexts().contains(QStringLiteral("Evenement modifie.")));
    }

    // A refused edit or delete is reported, changes nothing, and leaves the page free to write again.
    void refusedEditAndDelete()
    {
        SimFixture sim(clubSeed(Json::array({boardMeeting()})));
        // The two refusals use different codes because snack bar texts add up over the test: "HTTP
        // 503" can then come from the delete alone.
        sim->setFault("PUT", kEvents + "/:id", clubsim::Fault{.status = 500});
        sim->setFault("DELETE", kEvents + "/:id", clubsim::Fault{.status = 503});
        ShownPage shown;
        auto* page = shown.page;
        // Made before the first write so that no signal is missed. It is never cleared, hence 1
        // after the edit and 2 after the delete.
        QSignalSpy finished(page, &AdminCalendarDesktopPage::writeFinished);

        triggerMenu(agendaCard(page, QStringLiteral("1")), QStringLiteral("Modifier"));
        auto* edit = openDialog<AdminCalendarCreateEventDialog>(shown.host.window);
        QVERIFY(edit != nullptr);
        edit->titleField()->setText(QStringLiteral("Bureau elargi"));
        edit->submit();
        // Waits on the signal, which comes for a refused write too; the store cannot tell when a
        // refusal is over, since nothing in it changes.
        QVERIFY(waitUntil([&] { return finished.size() == 1; }));
        QVERIFY(SnackBarHost::shownTexts().contains(QStringLiteral("HTTP 500")));
        QVERIFY(!SnackBarHost::shownTexts().contains(QStringLiteral("Evenement modifie.")));
        QVERIFY(!page->isWriting());
        QCOMPARE(storedEvents(sim)[0].value("competition_title", ""), std::string("Bureau [[roles:coach,parent]]"));

        triggerMenu(agendaCard(page, QStringLiteral("1")), QStringLiteral("Supprimer"));
        auto* confirm = openDialog<ConfirmDialog>(shown.host.window);
        QVERIFY(confirm != nullptr);
        QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return finished.size() == 2; }));
        QVERIFY(SnackBarHost::shownTexts().contains(QStringLiteral("HTTP 503")));
        QVERIFY(!SnackBarHost::shownTexts().contains(QStringLiteral("Evenement supprime.")));
        QVERIFY(!page->isWriting());
        // Opening a dialog disables this button, so a failed write has to give it back.
        QVERIFY(page->toolbar()->createButton()->isEnabled());
        QCOMPARE(storedEvents(sim).size(), size_t(1));
    }

    // A batch whose second create fails keeps the rest for a retry, and shows what exists.
    void batchFailureKeepsTheRest()
    {
        SimFixture sim(clubSeed());
        // The fault set last is used first: the one below lets the first create through, then this
        // one refuses the second. Swapping the two lines would refuse the first create instead.
        sim->setFault("POST", kEvents, clubsim::Fault{.status = 500, .times = 1});
        sim->setFault("POST", kEvents, clubsim::Fault{.times = 1}); // the first create passes
        ShownPage shown;
        auto* page = shown.page;
        QTest::mouseClick(page->toolbar()->createButton(), Qt::LeftButton);
        auto* dialog = openDialog<AdminCalendarCreateEventDialog>(shown.host.window);
        QVERIFY(dialog != nullptr);
        dialog->selectCategory(QStringLiteral("U13"));
        dialog->timeField()->setText(QStringLiteral("18:30"));
        dialog->submit();
        // Two requests, not three: after the refusal the page stops and does not try team 3.
        QVERIFY(waitUntil([&] { return count(sim, "POST") == 2 && !page->isWriting() && !page->isLoading(); }));
        QCOMPARE(storedEvents(sim).size(), size_t(1));
        QVERIFY(SnackBarHost::shownTexts().contains(QStringLiteral("HTTP 500")));
        // The refused team and the one not yet tried, each with its date. Team 1 is out of the
        // list because its record exists.
        QCOMPARE(page->pendingCreates(),
                 (QList<detail::CreateTarget>{{"2", "2026-03-10"}, {"3", "2026-03-10"}}));
        QCOMPARE(page->agenda()->cards().size(), 1); // reloaded: what exists
        QVERIFY(page->retryBar()->isVisible());
        grab(shown.host.window, QStringLiteral("calendar-page-retry.png"));

        QTest::mouseClick(page->retryButton(), Qt::LeftButton);
        // Two creates from the first attempt and two from the retry. A fifth would mean that team
        // 1 had been sent again and now had a duplicate.
        QVERIFY(waitUntil([&] { return count(sim, "POST") == 4 && !page->isWriting() && !page->isLoading(); }));
        QCOMPARE(storedEvents(sim).size(), size_t(3));
        QStringList teams;
        for (const auto& event : storedEvents(sim)) {
            teams << QString::fromStdString(event.value("team_id", ""));
        }
        QCOMPARE(teams, (QStringList{"1", "2", "3"}));
        QVERIFY(page->pendingCreates().isEmpty());
        QVERIFY(!page->retryBar()->isVisible());
    }

    // The teams the frame gave the page are handed to each dialog as a copy: the page keeps them.
    void dialogsKeepThePagesTeams()
    {
        SimFixture sim(clubSeed());
        ShownPage shown;
        CustomTeamEntry team;
        // The seed has four teams and calls number 1 "U13 A". A list of one shows that the page
        // holds the teams it was given, not those of the backend.
        team.id = QStringLiteral("1");
        team.name = QStringLiteral("Seniors A");
        team.category = QStringLiteral("Seniors");
        shown.page->setTeams({team});
        shown.waitLoaded();
        // Two rounds, because a list emptied by the first dialog would show up when the second one
        // opens.
        for (int round = 0; round < 2; ++round) {
            QTest::mouseClick(shown.page->toolbar()->createButton(), Qt::LeftButton);
            auto* dialog = openDialog<AdminCalendarCreateEventDialog>(shown.host.window);
            QVERIFY(dialog != nullptr);
            QCOMPARE(shown.page->teams().size(), 1);
            QPushButton* cancel = nullptr;
            // The dialog is searched for its cancel button by text, so a change of that wording
            // breaks the test at the check below.
            for (auto* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("Annuler")) {
                    cancel = button;
                }
            }
            QVERIFY(cancel != nullptr);
            QTest::mouseClick(cancel, Qt::LeftButton);
            // The page must be done with this dialog before the next round clicks the create
            // button again.
            QVERIFY(waitUntil([&] { return !shown.page->isWriting(); }));
        }
    }

    void createWithoutTeams()
    {
        // No teams and no fixtures either, so there is nobody to create an event for.
        SimFixture sim(Json{{"custom_teams", Json::array()}, {"events", Json::array()}});
        ShownPage shown;
        QTest::mouseClick(shown.page->toolbar()->createButton(), Qt::LeftButton);
        QVERIFY(waitUntil([] { return SnackBarHost::shownTexts().contains(QStringLiteral("Aucune equipe disponible.")); }));
        QVERIFY(waitUntil([&] { return !shown.page->isWriting(); }));
        // Hidden dialogs would be found as well: the page must stop before making one.
        QVERIFY(shown.host.window.findChildren<AdminCalendarCreateEventDialog*>().isEmpty());
    }
};

// Supplies main() with an application object, which the widgets need. The include after it is
// required because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(CalendarPageTest)
#include "tst_calendar_page.moc"
