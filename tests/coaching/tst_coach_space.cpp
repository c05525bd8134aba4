// The coach space: the dashboard's scope, week, cards and season figures, the roster's scope and
// figures (tables of cases), and both screens over the local club backend as the demo coach.

#include "core/clock.h"
#include "pages/coaching/admin_coach_desktop_page.h"
#include "pages/coaching/admin_coach_roster_desktop_page.h"
#include "pages/coaching/coach_convocations_page.h"
#include "pages/coaching/coach_dashboard_data.h"
#include "pages/coaching/coach_roster_data.h"
#include "services/net/response_cache.h"
#include "services/session_role_cache.h"
#include "support/admin_frame_fixture.h"
#include "support/grab.h"
#include "support/program_look.h"
#include "support/sim_fixture.h"
#include "support/test_settings.h"
#include "support/wait.h"
#include "ui/clickable_box.h"
#include "ui/coach_palette.h"
#include "ui/navigator.h"
#include "ui/paged_table_card.h"
#include "ui/pager.h"
#include "ui/pill.h"
#include "ui/pull_refresh_scroll_area.h"
#include "ui/snack_bar_host.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using clubsim::Json;

namespace {

// Checks the coach dashboard and roster at two levels. The first slots call the functions of the
// coach and coach_roster namespaces on small hand-built entries, so the expected values can be
// worked out on paper. The later slots run the real pages against the simulated club backend and
// drive them with clicks, wheel turns and keys. The slots share a fixed clock and the list of
// shown snack bar texts, both set up again before each run. A screen slot keeps one order: backend
// data, sign-in, page, then a wait for the end of the load, since the pages load asynchronously.
const QString kCoachUid = QStringLiteral("zelkDemoCoach00000000000002");

// Only the exact type "match" fills the match fields. Any other type, such as "repas" or "Repas"
// with a capital, puts its time and place in the training fields, so a meal's venue is found in
// trainingLocation.
EventEntry clubEvent(const QString& id, const QString& teamId, const QString& type, const QString& date,
                 const QString& time = QStringLiteral("18:00"), const QString& opponent = {},
                 const QString& place = {})
{
    EventEntry e;
    e.id = id;
    e.teamId = teamId;
    e.type = type;
    e.date = date;
    e.trainingTime = type == QLatin1String("match") ? QString() : time;
    e.matchTime = type == QLatin1String("match") ? time : QString();
    e.matchOpponent = opponent;
    e.matchLocation = type == QLatin1String("match") ? place : QString();
    e.trainingLocation = type == QLatin1String("match") ? QString() : place;
    return e;
}

// An empty scorenco argument makes a team that has no match-data id. Some cases depend on that,
// because an event with an empty team id then equals this empty field.
CustomTeamEntry team(const QString& id, const QString& name, const QString& category, const QString& scorenco = {})
{
    CustomTeamEntry t;
    t.id = id;
    t.name = name;
    t.category = category;
    t.scorencoTeamId = scorenco;
    return t;
}

// Two empty lists make a coach without any scope. The dashboard functions answer that with every
// event, the roster functions with no player, so the cases for the two must not be copied from one
// to the other.
UserEntry coachWith(const QStringList& teamIds, const QStringList& categories)
{
    UserEntry user;
    user.firebaseUid = QStringLiteral("uid-coach");
    user.coachTeamIds = teamIds;
    user.coachCategories = categories;
    return user;
}

// Seniors A (linked as 41001), Seniors B, U13 A (linked as 41005), a team with an accented category.
QList<CustomTeamEntry> clubTeams()
{
    // The order is part of the cases: some slots take the teams by index, with 0 for Seniors A and
    // 1 for Seniors B. The spaces and small letters in " seniors " and the accents in the last
    // category make a plain string comparison fail, so a case that finds these teams also proves
    // the normalisation.
    return {team(QStringLiteral("14"), QStringLiteral("Seniors A"), QStringLiteral("Seniors"), QStringLiteral("41001")),
            team(QStringLiteral("15"), QStringLiteral("Seniors B"), QStringLiteral(" seniors ")),
            team(QStringLiteral("7"), QStringLiteral("U13 A"), QStringLiteral("U13"), QStringLiteral("41005")),
            team(QStringLiteral("30"), QStringLiteral("Veterans"), QStringLiteral("V\u00e9t\u00e9rans"))};
}

// Keeps the order of the list, so a comparison with the result checks the sorting as well as the
// choice of events.
QStringList ids(const QList<EventEntry>& events)
{
    QStringList out;
    for (const EventEntry& e : events) {
        out << e.id;
    }
    return out;
}

// The own side's score is a number and the other side's a string, so a reader has to accept both
// forms. The own side carries team id 41001, which makes scoredMatch(2, 1) a win for Seniors A and
// scoredMatch(0, 1) a loss. All matches share one date unless another is given.
Json scoredMatch(int ownScore, int otherScore, const char* date = "2026-12-06T15:00:00+01:00")
{
    return Json{{"id", 1},
                {"date", date},
                {"teams", Json::array({Json{{"team_id", 41001}, {"name", "ZELK A"}, {"score", ownScore}},
                                       Json{{"team_id", 52000}, {"name", "AS Brenne"}, {"score", std::to_string(otherScore)},
                                            {"logo", "https://x.fr/brenne.png"}}})}};
}

// Either argument may be empty: rosterFigures uses an empty id to force a match by name, and an
// empty name to force one by id.
AttendanceEntry answer(const QString& id, const QString& name)
{
    AttendanceEntry a;
    a.playerId = id;
    a.playerName = name;
    return a;
}

// The default empty certificate date matters for the figures: in rosterFigures the players without
// a date count as to be verified, the one with a date as available.
PlayerEntry player(const QString& id, const QString& first, const QString& last, const QString& category,
                   const QString& teamId = {}, const QString& certificate = {})
{
    PlayerEntry p;
    p.id = id;
    p.firstName = first;
    p.lastName = last;
    p.category = category;
    p.teamId = teamId;
    p.medicalCertificateDate = certificate;
    return p;
}

// Sets a name and a total but no player id, so the roster has to join goals and assists to its
// players by name.
StatsLeaderEntry leader(const QString& name, qint64 total)
{
    StatsLeaderEntry e;
    e.name = name;
    e.total = total;
    return e;
}

// The demo club, with this week's events of the demo coach's Seniors teams and one of another
// team, an attendance answer and a convocation draft.
void loadCoachWeek(SimFixture& sim)
{
    // The demo club comes first; the rows below are then appended to its events, attendance and
    // convocations instead of replacing them. The screens therefore show a mix of both, and some
    // expected values come from the demo club alone.
    loadDemoClub(sim);
    sim->withStore([](Json& store) {
        auto add = [&store](int id, const char* teamId, const char* type, const char* date, const char* time,
                            const char* opponent, const char* place) {
            // Compared through std::string because == between two char pointers would compare
            // addresses, not the text.
            const bool match = std::string(type) == "match";
            // Each row has all the event fields, with empty strings in those its type does not
            // use: a training has no match time, and a match has no training time or place.
            store["events"].push_back(Json{{"id", id},
                                           {"team_id", teamId},
                                           {"type", type},
                                           {"training_date", date},
                                           {"training_time", match ? "" : time},
                                           {"training_location", match ? "" : place},
                                           {"match_time", match ? time : ""},
                                           {"match_location", match ? place : ""},
                                           {"match_opponent", opponent},
                                           {"match_opponent_logo_url", ""},
                                           {"convocation_location", ""},
                                           {"convocation_time", ""},
                                           {"competition_title", ""}});
        };
        // All four dates fall in the week from Monday 14 to Sunday 20 December 2026, so they
        // compete for the dashboard's cards of the week. Moving one outside that week changes the
        // card list expected by dashboardAsDemoCoach.
        add(901, "14", "training", "2026-12-16", "18:30", "", "Stade Municipal de Valbrune");
        add(902, "16", "repas", "2026-12-18", "19:30", "", "Club house");
        add(903, "15", "match", "2026-12-19", "15:00", "AS Brenne", "Stade Municipal de Valbrune");
        // Belongs to a U13 team the demo coach does not have. It must stay off the cards and the
        // calendar, and its venue is the text dashboardAsDemoCoach looks for to prove it.
        add(904, "7", "training", "2026-12-17", "18:00", "", "Gymnase Jean Moulin");
        // Two players present at the training, which is where the "/2" after ENTRAINEMENT in
        // dashboardAsDemoCoach comes from. The event id is written here as a string, while the
        // event itself has it as a number.
        store["attendance"].push_back(Json{{"match_id", "901"},
                                           {"team_id", "14"},
                                           {"present", Json::array({Json{{"player_id", "198"}, {"player_name", "Evan Dubois"}},
                                                                    Json{{"player_id", "199"}, {"player_name", "Killian Leroy"}}})},
                                           {"absent", Json::array()}});
        // A draft: two players chosen, not published. The dashboard has to show the count of 2 and
        // still list the match as an action to do.
        store["convocations"].push_back(Json{{"match_id", "903"},
                                             {"team_id", "15"},
                                             {"is_published", 0},
                                             {"players", Json::array({Json{{"player_id", "214"}, {"player_name", "Mael Duval"}},
                                                                      Json{{"player_id", "215"}, {"player_name", "Bastien Morel"}}})}});
    });
}

// The demo coach signed in, as a coach only.
std::unique_ptr<AdminFrameFixture> coachFrame(QSize size = QSize(1280, 720))
{
    auto fixture = std::make_unique<AdminFrameFixture>(size, kCoachUid.toStdString(), "coach@fcvo.fr", "Karim Benali");
    // Set once the fixture exists and before the caller shows the frame, because the frame chooses
    // its first section from the role: with the coach role alone it opens on the coach section.
    SessionRoleCache::updateFromRoles({QStringLiteral("coach")});
    return fixture;
}

// A page of the coach space alone in a window of the desktop's grey.
template <typename Page>
struct LonePage {
    QWidget window;
    // Not owned through this pointer: adding the page to the layout makes the window its parent,
    // and the window deletes it.
    Page* page;

    explicit LonePage(QSize size = QSize(1280, 720))
    {
        // Comes before the page is made, so that the page is built and measured with the program's
        // own style and fonts.
        useProgramLook();
        QPalette grey = window.palette();
        grey.setColor(QPalette::Window, theme::pageBackground);
        window.setPalette(grey);
        window.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&window);
        // The margins take 56 pixels of the window's width (24 and 32), so the page is narrower
        // than the size given to the constructor.
        layout->setContentsMargins(24, 18, 32, 24);
        page = new Page;
        layout->addWidget(page);
        window.resize(size);
        window.show();
    }
};

template <typename Page>
bool loaded(Page* page)
{
    // Waits for the end of the load, not for its success: a load that failed also stops loading.
    // Callers therefore check error() on their own. It gives false when the wait runs out, so the
    // result has to be verified.
    return waitUntil([page] { return !page->isLoading(); });
}

// Gives the dashboard `width` pixels to lay itself out in.
bool setAvailableWidth(LonePage<AdminCoachDesktopPage>& lone, int width)
{
    // Measures what the window needs besides the page's own width instead of adding up margins. If
    // a window of 1500 pixels leaves 1444, extra is 56, and a request for 1321 resizes the window
    // to 1377.
    const int extra = lone.window.width() - lone.page->availableWidth();
    lone.window.resize(width + extra, lone.window.height());
    processPendingEvents();
    // Exact equality is needed, because the layouts under test change from one pixel to the next.
    // If the resize itself changed the extra width, the wait would run out and the caller's check
    // would fail.
    return waitUntil([&] { return lone.page->availableWidth() == width; });
}

QStringList texts(QWidget* root, const QString& objectName)
{
    QStringList out;
    for (QLabel* label : root->findChildren<QLabel*>(objectName)) {
        // isVisibleTo(root) leaves out labels hidden themselves or inside a hidden parent below
        // root, yet still works when root's own window is not on the screen.
        if (label->isVisibleTo(root)) {
            out << label->text();
        }
    }
    return out;
}

} // namespace

// Qt Test runs the slots in the order they are declared. A slot with a _data partner runs once per
// row, and init() and cleanup() surround every row, so rows do not pass state to one another
// through the clock or the snack bar texts.
class TestCoachSpace : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;

private Q_SLOTS:
    // Runs once before the other slots, and a failure here stops the whole run. The settings live
    // in a temporary directory that is removed together with the test object.
    void initTestCase() { QVERIFY(useTestSettings(m_settingsDir)); }

    void init()
    {
        // The screen slots depend on this: their events have fixed dates in December 2026, and
        // with the real time the cards of the week, the upcoming matches and the first calendar
        // month would differ. The data functions get their time as an argument instead.
        Clock::setNowProvider([] { return kDemoClubNow; });
        // The list gathers texts across pages and slots, and the slots compare it as a whole, so a
        // text left from an earlier slot would fail a later one.
        SnackBarHost::clearShownTexts();
    }
    // Qt Test calls this after a failed slot too, so the fixed time does not outlive the slot that
    // needed it.
    void cleanup() { Clock::resetNowProvider(); }

    // ---- Dashboard data ----

    void scope_data()
    {
        QTest::addColumn<QStringList>("teamIds");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QStringList>("expected");
        // Events: 1 team 14, 2 team 41001 (Seniors A by its match-data id), 3 team 15 (Seniors B),
        // 4 team 7, 5 an unknown team, 6 team 30 (accented category), 7 undated team 14.
        QTest::newRow("team ids only") << QStringList{" 14 "} << QStringList{} << QStringList{"1", "2", "7"};
        // Were the two lists united, the categories would add event 3 (Seniors B) and event 4
        // (U13). Their absence shows that categories count only when there are no team ids.
        QTest::newRow("team ids win over categories")
            << QStringList{"14"} << QStringList{"Seniors", "U13"} << QStringList{"1", "2", "7"};
        // The coach has 41001, yet event 1, stored under club id 14, is found as well: both ids
        // lead to the same team, whichever of the two the coach or the event uses.
        QTest::newRow("match-data id stands for the club id")
            << QStringList{"41001"} << QStringList{} << QStringList{"1", "2", "7"};
        // "SENIORS" has to match both "Seniors" and " seniors ", which brings event 3 besides
        // those of team 14, and "veterans" has to match the accented category of team 30, which
        // brings event 6.
        QTest::newRow("categories only, normalised")
            << QStringList{} << QStringList{"SENIORS", "veterans"} << QStringList{"1", "2", "3", "6", "7"};
        // The one row that expects event 5: its team is unknown to the club, so no team id or
        // category can reach it, and it shows up only when nothing is filtered.
        QTest::newRow("neither: every event") << QStringList{} << QStringList{}
                                              << QStringList{"1", "2", "3", "4", "5", "6", "7"};
    }
    void scope()
    {
        QFETCH(QStringList, teamIds);
        QFETCH(QStringList, categories);
        QFETCH(QStringList, expected);
        // Event 7 comes first in the input and last in the result, so a function that only
        // filtered, without sorting, would fail in every row.
        const QList<EventEntry> events = {
            clubEvent("7", "14", "training", "12/03/2025"), // day/month/year: undated, sorted last
            clubEvent("1", "14", "training", "2026-12-16"),  clubEvent("2", "41001", "match", "2026-12-17", "15:00"),
            clubEvent("3", "15", "training", "2026-12-17", "19:00"), clubEvent("4", "7", "training", "2026-12-18"),
            clubEvent("5", "99", "repas", "2026-12-19"),      clubEvent("6", "30", "reunion", "2026-12-20")};
        const QList<EventEntry> scoped =
            coach::resolveScopedCoachEvents(events, clubTeams(), coachWith(teamIds, categories));
        QCOMPARE(ids(scoped), expected);
    }

    void scorencoIdsInOrder()
    {
        const QList<CustomTeamEntry> teams = clubTeams();
        // Without scope: the linked teams of the events, in date order.
        const QList<EventEntry> events = {clubEvent("a", "7", "training", "2026-12-15"),
                                          clubEvent("b", "41001", "match", "2026-12-16")};
        // Event a names its team by club id 7, which is turned into 41005; event b already carries
        // a match-data id. The order follows the events, so 41005 of 15 December precedes 41001 of
        // the 16th.
        QCOMPARE(coach::resolveScopedCoachScorencoIds(events, teams, coachWith({}, {})),
                 QStringList({"41005", "41001"}));
        // A coach of U13: the category's linked team first, then the events'.
        QCOMPARE(coach::resolveScopedCoachScorencoIds(events, teams, coachWith({}, {"u13"})),
                 QStringList({"41005", "41001"}));
        // The team ids win over the categories here too: team 14 gives 41001, and the U13 team's
        // 41005 is left out. With no events, the coach's scope alone supplies the list.
        QCOMPARE(coach::resolveScopedCoachScorencoIds({}, teams, coachWith({"14"}, {"U13"})), QStringList({"41001"}));
    }

    void eventDates_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("training") << "training" << "2026-12-16" << "18:30" << QDateTime(QDate(2026, 12, 16), QTime(18, 30));
        // Slashes are accepted when the year comes first. The last row has slashes too, but gives
        // 12-03-2025 once they are replaced, which is not in year, month, day order.
        QTest::newRow("slashes read as hyphens") << "match" << "2026/12/16" << "15:00" << QDateTime(QDate(2026, 12, 16), QTime(15, 0));
        // An empty time still gives a date, unlike the unreadable time "18h30" below, which loses
        // the date as well. The event then sorts and filters as one without a date.
        QTest::newRow("no time is midnight") << "repas" << "2026-12-16" << "" << QDateTime(QDate(2026, 12, 16), QTime(0, 0));
        QTest::newRow("seconds cut") << "match" << "2026-12-16" << "15:00:30" << QDateTime(QDate(2026, 12, 16), QTime(15, 0));
        QTest::newRow("hour alone") << "training" << "2026-12-16" << "18" << QDateTime(QDate(2026, 12, 16), QTime(18, 0));
        QTest::newRow("18h30 gives no date") << "training" << "2026-12-16" << "18h30" << QDateTime();
        QTest::newRow("day/month/year gives no date") << "training" << "12/03/2025" << "18:00" << QDateTime();
    }
    void eventDates()
    {
        QFETCH(QString, type);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QDateTime, expected);
        const std::optional<QDateTime> read = coach::eventDateTime(clubEvent("1", "14", type, date, time));
        // No date becomes an invalid QDateTime, which equals the invalid one in the rows. A date
        // read where none is expected, or the reverse, therefore fails the comparison.
        QCOMPARE(read.value_or(QDateTime()), expected);
    }

    // The week is seven calendar days, also across the changes of the clocks.
    void weekWindow_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        // Where the clocks go forward on 29 March 2026, this week lasts 167 hours. Adding 7 times
        // 24 hours to Monday midnight would end it at 01:00 on the 30th, so the end has to be
        // counted in days.
        QTest::newRow("spring change") << QDateTime(QDate(2026, 3, 25), QTime(10, 0))
                                       << QDateTime(QDate(2026, 3, 23), QTime(0, 0))
                                       << QDateTime(QDate(2026, 3, 30), QTime(0, 0));
        // The opposite case: a week of 169 hours, where adding 168 would end it at 23:00 on
        // Sunday. The time is on a Sunday because Sunday has to close the week begun on the 19th,
        // not open a new one.
        QTest::newRow("autumn change, on the Sunday") << QDateTime(QDate(2026, 10, 25), QTime(20, 0))
                                                      << QDateTime(QDate(2026, 10, 19), QTime(0, 0))
                                                      << QDateTime(QDate(2026, 10, 26), QTime(0, 0));
        // Half an hour after the week begins: the start has to be that same Monday's midnight and
        // not the Monday before.
        QTest::newRow("Monday morning") << QDateTime(QDate(2026, 12, 14), QTime(0, 30))
                                        << QDateTime(QDate(2026, 12, 14), QTime(0, 0))
                                        << QDateTime(QDate(2026, 12, 21), QTime(0, 0));
    }
    void weekWindow()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        const coach::WeekWindow window = coach::weekWindow(now);
        QCOMPARE(window.weekStart, start);
        QCOMPARE(window.weekEnd, end);
        QCOMPARE(window.todayStart, QDateTime(now.date(), QTime(0, 0)));
    }

    void weekCards()
    {
        // Spring: Wednesday 25 March 2026, 10:00; the clocks change on Sunday 29 March.
        const QDateTime now(QDate(2026, 3, 25), QTime(10, 0));
        // "sunday" and "monday" lie an hour apart on both sides of the week's end. An end computed
        // as 168 hours after the start would fall at 01:00 on Monday and wrongly take in "monday"
        // at 00:30.
        const QList<EventEntry> scoped = {
            clubEvent("early", "14", "training", "2026-03-25", "09:00"), // today, before now
            clubEvent("later", "14", "training", "2026-03-25", "18:00"),
            clubEvent("sunday", "14", "match", "2026-03-29", "23:30"),
            clubEvent("monday", "14", "training", "2026-03-30", "00:30"), // next week
            clubEvent("undated", "14", "match", "12/03/2026", "15:00")};
        const QList<EventEntry> upcoming = coach::upcomingEvents(scoped, now);
        // Upcoming is decided by the time and not only by the day: "early" at 09:00 is dropped at
        // 10:00 on the same day. An event whose date cannot be read is kept and goes last, so it
        // is not lost to the coach.
        QCOMPARE(ids(upcoming), QStringList({"later", "sunday", "monday", "undated"}));
        // The undated match is upcoming but belongs to no week, so it makes no card here.
        QCOMPARE(ids(coach::weekCardEvents(upcoming, coach::weekWindow(now))), QStringList({"later", "sunday"}));
        // Four events this week: the three earliest make cards.
        const QList<EventEntry> four = {clubEvent("a", "14", "training", "2026-03-25", "18:00"),
                                        clubEvent("b", "14", "training", "2026-03-26", "18:00"),
                                        clubEvent("c", "14", "repas", "2026-03-27", "19:00"),
                                        clubEvent("d", "14", "reunion", "2026-03-28", "10:00")};
        // "d", on Saturday 28 March, is inside the week and is left out only by the limit of
        // three.
        QCOMPARE(ids(coach::weekCardEvents(four, coach::weekWindow(now))), QStringList({"a", "b", "c"}));
    }

    void convocationTargets()
    {
        const QList<EventEntry> upcoming = {
            clubEvent("t", "14", "training", "2026-12-16"),
            clubEvent("m1", "41001", "match", "2026-12-19", "15:00"), // Seniors A by its match-data id
            clubEvent("m2", "14", "match", "2026-12-26", "15:00"),    // the same team: ignored
            clubEvent("m3", "99", "match", "2026-12-27", "15:00"),    // an unknown team keys by its own id
            // An empty team id finds the first team without a match-data id (Seniors B).
            clubEvent("m4", "", "match", "2026-12-28", "15:00"),
            clubEvent("m5", "15", "match", "2026-12-29", "15:00"),   // Seniors B again: ignored
            clubEvent("m6", "7", "match", "12/03/2027", "15:00")};   // undated
        const QList<CustomTeamEntry> teams = clubTeams();
        // One match per team, the first in the list, which is in date order. "m1" takes Seniors A,
        // so "m2" is dropped although it names the team by its other id. "m6" stays without a date
        // because the U13 team has no earlier match, and the training "t" is no candidate at all.
        QCOMPARE(ids(coach::convocationTargets(upcoming, teams)), QStringList({"m1", "m3", "m4", "m6"}));

        ConvocationDetails details;
        details.players = {answer("1", "A"), answer("2", "B")};
        details.isPublished = true;
        // Given out of order on purpose: undated, then 20 December, then 19 December. The first
        // card pairs the U13 match with Seniors B, which shows that the label comes from the team
        // passed in and not from the event's own team id.
        QList<coach::ConvocationCardData> cards = {
            coach::ConvocationCardData::fromEvent(nullptr, upcoming[6], &teams[1]),
            coach::ConvocationCardData::fromEvent(&details, clubEvent("m9", "14", "match", "2026-12-20", "15:00", "",
                                                                  "Stade d'Orsimont"),
                                                  nullptr),
            coach::ConvocationCardData::fromEvent(nullptr, upcoming[1], &teams[0])};
        coach::sortConvocationCards(cards);
        QCOMPARE(cards[0].event.id, QStringLiteral("m1"));
        // Without a team the card falls back to a general label, and without an opponent to a
        // placeholder, so neither text is left blank.
        QCOMPARE(cards[1].teamLabel, QStringLiteral("CONVOCATION"));
        QCOMPARE(cards[1].opponent, QStringLiteral("Adversaire a definir"));
        QCOMPARE(cards[1].convokedCount, 2);
        // Home or away is read from the venue text: the named ground gives DOMICILE, while the
        // card without a venue, checked below, gives EXTERIEUR.
        QCOMPARE(cards[1].venueLabel, QStringLiteral("DOMICILE"));
        QCOMPARE(cards[2].event.id, QStringLiteral("m6")); // undated last
        QCOMPARE(cards[2].teamLabel, QStringLiteral("SENIORS B"));
        QCOMPARE(cards[2].venueLabel, QStringLiteral("EXTERIEUR"));
        // Counts the cards that are not published. The two cards built without details count, the
        // one with isPublished set does not, which makes 2 of 3.
        QCOMPARE(coach::convocationActionBadge(cards), QStringLiteral("2 ACTIONS"));
        // The middle card alone is the published one, so nothing is left to do. Zero and one both
        // take the singular.
        QCOMPARE(coach::convocationActionBadge(cards.mid(1, 1)), QStringLiteral("0 ACTION"));
        QCOMPARE(coach::convocationActionBadge(cards.mid(0, 1)), QStringLiteral("1 ACTION"));
    }

    void eventCards()
    {
        // A copy, because clubTeams() returns a temporary list; the cards below receive the
        // address of this local.
        const CustomTeamEntry seniors = clubTeams()[0];
        // The raw texts are cleaned on the way: the seconds of "15:00:00" are cut and the spaces
        // around the opponent go. The title is the team's name in capitals.
        const coach::EventCardData match = coach::EventCardData::fromEvent(
            clubEvent("1", "14", "match", "2025-03-05", "15:00:00", "  AS Brenne "), 7, &seniors);
        QCOMPARE(match.title, QStringLiteral("SENIORS A"));
        QCOMPARE(match.headline, QStringLiteral("AS Brenne"));
        // The weekday is worked out from the date, 5 March 2025 being a Wednesday, and the day has
        // no leading zero.
        QCOMPARE(match.dateLabel, QStringLiteral("Mer 5 mars"));
        QCOMPARE(match.timeLabel, QStringLiteral("15:00"));
        QCOMPARE(match.location, QStringLiteral("Lieu a confirmer"));
        QCOMPARE(match.assetPath, QStringLiteral("assets/images/logo.png"));
        QCOMPARE(match.accent, theme::coachMatch);
        // The type has a capital here and is still taken for a meal. With no team, date or time,
        // each text needs its own fallback; the title comes from the type.
        const coach::EventCardData meal =
            coach::EventCardData::fromEvent(clubEvent("2", "99", "Repas", "", "", "", " Club house "), 0, nullptr);
        QCOMPARE(meal.title, QStringLiteral("REPAS"));
        QCOMPARE(meal.headline, QStringLiteral("Repas"));
        QCOMPARE(meal.dateLabel, QStringLiteral("Date a confirmer"));
        QCOMPARE(meal.timeLabel, QStringLiteral("Heure a confirmer"));
        QCOMPARE(meal.location, QStringLiteral("Club house"));
        // A type without a card of its own, here "stage", is shown as a training. The headline
        // takes the team's category, "Seniors", and not its name "Seniors A".
        const coach::EventCardData training =
            coach::EventCardData::fromEvent(clubEvent("3", "14", "stage", "2026-12-20"), 0, &seniors);
        QCOMPARE(training.headline, QStringLiteral("Entrainement Seniors"));
        QCOMPARE(training.dateLabel, QStringLiteral("Dim 20 dec"));
    }

    void markers()
    {
        QCOMPARE(coach::calendarMarkerFromEvent(clubEvent("1", "14", "training", "2026-12-16", "18:00", "", " Stade ")).label,
                 QStringLiteral("Entrainement - Stade"));
        // A match without an opponent has just the word for its label, and the club's own logo
        // stands in for the missing one.
        const coach::CalendarMarker club = coach::calendarMarkerFromEvent(clubEvent("2", "14", "match", "2026-12-16"));
        QCOMPARE(club.label, QStringLiteral("Match"));
        QCOMPARE(club.assetPath, QStringLiteral("assets/images/logo.png"));

        const Json match = scoredMatch(2, 1);
        // The opponent is the side whose team id differs from the one passed in. Its name becomes
        // the label and its logo the picture.
        const coach::CalendarMarker scorenco = coach::calendarMarkerFromScorenco(match, QStringLiteral("41001"), "Seniors A");
        QCOMPARE(scorenco.label, QStringLiteral("AS Brenne"));
        QCOMPARE(scorenco.logoUrl, QStringLiteral("https://x.fr/brenne.png"));
        // No opponent: the own side's name, then the team name, then "Match".
        const Json alone{{"teams", Json::array({Json{{"team_id", 41001}}})}};
        // The only side in this match has no name either, so the team name passed in is used, with
        // its spaces trimmed.
        QCOMPARE(coach::calendarMarkerFromScorenco(alone, "41001", " Seniors A ").label, QStringLiteral("Seniors A"));
        QCOMPARE(coach::calendarMarkerFromScorenco(alone, "41001", "").label, QStringLiteral("Match"));

        // A match listed in both documents gives two markers; the day's tooltip lists each label once.
        coach::MarkersByDay byDay;
        const QList<CustomTeamEntry> teams = clubTeams();
        // The same match stands in both lists of the bundle. The markers are filed under the day,
        // "2026-12-06", without the time of the match.
        coach::addScorencoMarkers(byDay, {coach::ScorencoBundle{"41001", Json::array({match}), Json::array({match})}},
                                  teams);
        QCOMPARE(byDay.value(QStringLiteral("2026-12-06")).size(), 2);
        QList<coach::CalendarMarker> five = byDay.value(QStringLiteral("2026-12-06"));
        // Five markers with the labels AS Brenne twice, Match twice and AS Brenne again. The
        // tooltip keeps the first appearance of each, which leaves two lines in that order.
        five << club << club << scorenco;
        QCOMPARE(coach::markerTooltipLines(five), QStringList({"AS Brenne", "Match"}));
    }

    void seasonFigures()
    {
        // Ten scored results: the form keeps the first eight, the counts all ten.
        Json ten = Json::array();
        for (int i = 0; i < 10; ++i) {
            // The own scores run 0, 1, 2 and start again, against 1 each time. That makes four
            // losses (i = 0, 3, 6, 9), three draws and three wins, with 3 x 1 + 3 x 2 = 9 goals
            // scored.
            ten.push_back(scoredMatch(i % 3, 1));
        }
        ten.push_back(Json{{"teams", Json::array({Json{{"team_id", 41001}, {"score", 1}}})}}); // no opponent score
        // Eleven entries go in and ten count: the last has no score for an opponent, so it is
        // neither a result nor a part of the goals.
        const std::optional<coach::PreviousStats> stats =
            coach::buildPreviousStatsFromPayload(Json{{"data", ten}}, QStringLiteral("41001"));
        QVERIFY(stats);
        QCOMPARE(stats->wins, 3);
        QCOMPARE(stats->draws, 3);
        QCOMPARE(stats->losses, 4);
        QCOMPARE(stats->form.size(), 8);
        // The form begins with the first match of the list, a 0-1 loss, so the list's order is
        // kept and the cut to eight drops the end.
        QCOMPARE(stats->form.first(), theme::coachLoss);
        QCOMPARE(stats->goalsFor, 9);

        // A row found by name, with 0 wins, draws and losses: played comes from the results.
        const Json ranking{{"season", {{"last_competition_with_ranking",
                                        Json::array({Json{{"rankings", Json::array({Json{{"team_id", 1},
                                                                                         {"name", "Z.E.L.K.  S\u00e9niors A!"},
                                                                                         {"pts", 12},
                                                                                         {"goals_for", 20},
                                                                                         {"goals_against", "5"}}})}}})}}}};
        // The row's team id is 1, so 41001 does not find it. Its name does, once dots, the double
        // space, accents, capitals and the exclamation mark are set aside. It has no rank, so the
        // label is the plain word.
        const std::optional<coach::OverviewData> byName =
            coach::overviewFromPayloads("SENIORS A", "ZELK Seniors A", "41001", &ranking, nullptr);
        QVERIFY(byName);
        QCOMPARE(byName->rankLabel, QStringLiteral("CLASSEMENT"));
        QCOMPARE(byName->played, 0);
        const Json previous{{"data", ten}};
        // Row and results are mixed: the row has no wins, draws or losses, so played comes from
        // the ten results, while points and goals stay the row's. That gives at most 10 x 3 = 30
        // points, 20 / 10 = 2.0 goals for and 5 / 10 = 0.5 against.
        const std::optional<coach::OverviewData> mixed =
            coach::overviewFromPayloads("SENIORS A", "ZELK Seniors A", "41001", &ranking, &previous);
        QCOMPARE(mixed->played, 10);
        // The row's own zero stays, although the results hold three wins: they supply the number
        // of matches and the form, not the balance.
        QCOMPARE(mixed->wins, 0);
        QCOMPARE(mixed->points, 12);
        QCOMPARE(mixed->maxPoints, 30);
        QCOMPARE(mixed->avgGoalsFor, 2.0);
        QCOMPARE(mixed->avgGoalsAgainst, 0.5);
        QCOMPARE(mixed->form.size(), 8);

        // A ranked row: rank label and the fallback form.
        const Json ranked = Json::array({Json{{"id", "41001"}, {"win", 2}, {"draw", "1"}, {"loss", 1}, {"pts", 7}, {"rank", 3}}});
        // This payload is a bare array with the id as a string, and is still read. Played is 2 + 1
        // + 1 = 4, and with no results the form is made from the counts: wins first, then draws,
        // then losses, not the order in which they were played.
        const std::optional<coach::OverviewData> row = coach::overviewFromPayloads("A", "A", "41001", &ranked, nullptr);
        QCOMPARE(row->rankLabel, QStringLiteral("3e RANG"));
        QCOMPARE(row->played, 4);
        QCOMPARE(row->form, QList<QColor>({theme::coachWin, theme::coachWin, theme::coachDraw, theme::coachLoss}));
        // No row: the scored previous matches.
        const std::optional<coach::OverviewData> fromResults =
            coach::overviewFromPayloads("A", "other", "41001", nullptr, &previous);
        QCOMPARE(fromResults->rankLabel, QStringLiteral("SCORENCO"));
        // Three points for each of the three wins and one for each of the three draws, so 12
        // computed from results, with no table row to supply them.
        QCOMPARE(fromResults->points, 3 * 3 + 3);
        // Neither: nothing from this candidate.
        QVERIFY(!coach::overviewFromPayloads("A", "other", "41001", nullptr, nullptr));
    }

    void efficiency_data()
    {
        QTest::addColumn<double>("goalsFor");
        QTest::addColumn<double>("goalsAgainst");
        QTest::addColumn<QString>("attackText");
        QTest::addColumn<double>("attack");
        QTest::addColumn<double>("defence");
        // The fills fit a scale of four goals: the attack is the average divided by 4, so 1.0
        // gives 0.25, and the defence is what remains of a full bar, so nothing conceded gives
        // 1.0.
        QTest::newRow("one goal") << 1.0 << 0.0 << "1.0 but / match" << 0.25 << 1.0;
        QTest::newRow("one and a half") << 1.5 << 2.0 << "1.5 buts / match" << 0.375 << 0.5;
        // Five goals go past the scale on both sides. The attack stays at 1.0 instead of 1.25 and
        // the defence at 0.0 instead of -0.25, so a bar is not drawn outside its frame.
        QTest::newRow("five") << 5.0 << 5.0 << "5.0 buts / match" << 1.0 << 0.0;
    }
    void efficiency()
    {
        QFETCH(double, goalsFor);
        QFETCH(double, goalsAgainst);
        QFETCH(QString, attackText);
        QFETCH(double, attack);
        QFETCH(double, defence);
        coach::OverviewData data = coach::OverviewData::empty("A");
        data.avgGoalsFor = goalsFor;
        data.avgGoalsAgainst = goalsAgainst;
        QCOMPARE(coach::efficiencyValueText(goalsFor, QStringLiteral(" but")), attackText);
        QCOMPARE(coach::attackFill(data), attack);
        QCOMPARE(coach::defenceFill(data), defence);
        // The empty overview has no points and no possible points, and the ratio has to come out
        // as 0 and not as the result of a division by zero. The comparison of doubles is fuzzy,
        // but against 0.0 it demands an exact zero.
        QCOMPARE(coach::pointsRatio(data), 0.0);
    }

    void mainTeamAndCandidates()
    {
        const QList<CustomTeamEntry> teams = clubTeams();
        const UserEntry byCategory = coachWith({}, {"seniors"});
        const QList<EventEntry> events = {clubEvent("1", "14", "training", "2026-12-16")};
        // The category covers Seniors A and Seniors B; the first of them, also the team of the
        // event, is the main one. The result is a pointer, null when no team can be found, as in
        // the last line.
        const CustomTeamEntry* main = coach::mainTeam(events, teams, byCategory);
        QVERIFY(main != nullptr);
        QCOMPARE(main->id, QStringLiteral("14"));
        // The match-data id is tried before the club id, as results are filed under the former.
        // Seniors B, though in the coach's category, adds no candidate here.
        QCOMPARE(coach::overviewCandidateIds(*main, events, teams, byCategory), QStringList({"41001", "14"}));
        // No scope: the team of the first event.
        QCOMPARE(coach::mainTeam({clubEvent("1", "7", "training", "2026-12-16")}, teams, coachWith({}, {}))->id,
                 QStringLiteral("7"));
        // Neither a scope nor an event to take a team from, so callers have to be ready for a null
        // pointer.
        QVERIFY(coach::mainTeam({}, teams, coachWith({}, {})) == nullptr);
    }

    void calendarGrid()
    {
        // Weeks start on Monday, so a month that begins on a Sunday needs six days of February in
        // front. 6 + 31 = 37 days are then filled up to six whole weeks, 42.
        const QList<QDate> march = coach::calendarDays(QDate(2026, 3, 1)); // starts on a Sunday
        QCOMPARE(march.size(), 42);
        QCOMPARE(march.indexOf(QDate(2026, 3, 1)), 6);
        QCOMPARE(coach::calendarDays(QDate(2021, 2, 1)).size(), 28); // 28 days from a Monday
        QCOMPARE(coach::monthCaption(QDate(2027, 1, 1).addMonths(-1)), QStringLiteral("Decembre 2026"));
        // The limits are exclusive: three columns need more than 1320 pixels, two more than 880.
        // dashboardBreakpoints tries the same widths on the real page, so both change together.
        QCOMPARE(coach::eventColumns(1321), 3);
        QCOMPARE(coach::eventColumns(1320), 2);
        QCOMPARE(coach::eventColumns(881), 2);
        QCOMPARE(coach::eventColumns(880), 1);
        QVERIFY(coach::efficiencyBesideCalendar(1181));
        QVERIFY(!coach::efficiencyBesideCalendar(1180));
    }

    // ---- Roster data ----

    void rosterScope_data()
    {
        // Here an empty scope gives no player at all, and team ids and categories add up instead
        // of one replacing the other. Both differ from the dashboard's scope. Players come out by
        // last name: Abel, Ba, Dia, Roy, Zidane.
        QTest::addColumn<QStringList>("teamIds");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QStringList>("players");
        QTest::addColumn<QString>("label");
        // Players: p1 Seniors, p2 " SENIORS " with team 14, p3 U13 team 7, p4 team 41001, p5 "Vétérans".
        QTest::newRow("nothing") << QStringList{} << QStringList{} << QStringList{} << "CATEGORIE";
        // One id brings three players in three ways: p2 through club id 14, p4 through 41001
        // although it has no category, and p1 through the team's category alone.
        QTest::newRow("a match-data id brings the team and its category")
            << QStringList{"41001"} << QStringList{} << QStringList{"p2", "p4", "p1"} << "SENIORS";
        // p4 is missing: it has no category and its team is not 7. The label shows that the
        // category of the coach's team precedes the coach's own category.
        QTest::newRow("categories and team ids united")
            << QStringList{"7"} << QStringList{"Seniors"} << QStringList{"p3", "p2", "p1"} << "U13";
        // The dashboard takes "veterans" for the accented category, the roster does not, so p5
        // stays out. The label still comes from the coach's category, even with no player in it.
        QTest::newRow("accents are not folded") << QStringList{} << QStringList{"Veterans"} << QStringList{} << "VETERANS";
    }
    void rosterScope()
    {
        QFETCH(QStringList, teamIds);
        QFETCH(QStringList, categories);
        QFETCH(QStringList, players);
        QFETCH(QString, label);
        const UserEntry coach = coachWith(teamIds, categories);
        const QList<CustomTeamEntry> teams = clubTeams();
        // Categories and team ids are resolved apart and then given together to rosterPlayers(),
        // which takes a player that fits either.
        const QStringList scopedCategories = coach_roster::resolveScopedCategories(coach, teams);
        const QStringList scopedIds = coach_roster::resolveScopedTeamIds(coach, teams);
        const QList<PlayerEntry> all = {player("p1", "Zoe", "Zidane", "Seniors"),
                                        player("p2", "Ali", "Ba", " SENIORS ", "14"),
                                        player("p3", "Luc", "Abel", "U13", "7"),
                                        player("p4", "Eva", "Dia", "", "41001"),
                                        player("p5", "Noe", "Roy", "V\u00e9t\u00e9rans")};
        QStringList got;
        for (const AdminPlayerProfileData& p : coach_roster::rosterPlayers(all, scopedCategories, scopedIds)) {
            got << p.id();
        }
        QCOMPARE(got, players);
        QCOMPARE(coach_roster::categorySource(scopedCategories, coach).toUpper(), label);
    }

    void rosterFigures()
    {
        const QList<AdminPlayerProfileData> players = {
            AdminPlayerProfileData::fromPlayerEntry(player("1", "Tom", "Abel", "U13", "7", "2026-09-01")),
            AdminPlayerProfileData::fromPlayerEntry(player("2", "Lea", "Blanc", "U13", "7")),
            AdminPlayerProfileData::fromPlayerEntry(player("3", "Max", "Cole", "U13", "7"))};
        const QList<EventEntry> events = {clubEvent("10", "7", "training", "2026-12-01"),
                                          clubEvent("11", "7", "match", "2026-12-05"),
                                          clubEvent("12", "7", "match", "2026-12-12"),
                                          clubEvent("13", "7", "match", "2026-12-13")}; // its read failed
        // Event 13 gets no entry on purpose: a missing read counts neither as present nor as
        // absent, so it leaves the rates of all three players alone.
        coach_roster::AttendanceIndex attendance;
        AttendanceResponse training;
        training.present = {answer("1", "")};
        AttendanceResponse first;
        // The id is empty, so Tom can only be found by his name, with spaces and capitals ignored.
        first.present = {answer("", " tom ABEL ")}; // by name
        first.absent = {answer("2", "Lea Blanc")};
        AttendanceResponse second;
        second.present = {answer("2", "")};
        second.absent = {answer("1", ""), answer("2", "")}; // present and absent: present only
        attendance.insert(coach_roster::attendanceKey(events[0]), training);
        attendance.insert(coach_roster::attendanceKey(events[1]), first);
        attendance.insert(coach_roster::attendanceKey(events[2]), second);
        MatchStatsResponse stats;
        stats.scorers = {leader("Tom ABEL", 2), leader(" tom abel ", 5), leader("Lea Blanc", 1)};
        stats.passers = {leader("Max Cole", 3)};
        const coach_roster::RosterResult result = coach_roster::buildRoster(players, events, attendance, stats, "U13");
        QCOMPARE(result.categoryLabel, QStringLiteral("U13"));
        const coach_roster::RosterRow& tom = result.rows[0];
        // Tom is present at the training and the first match and absent from the second. The
        // training counts for the rate, 2 of 3, but not for the matches played, which are 1.
        QCOMPARE(tom.matchesPlayed, 1);
        QCOMPARE(*tom.presenceRate, 2.0 / 3.0);
        QCOMPARE(coach_roster::percentText(*tom.presenceRate), QStringLiteral("67%"));
        QCOMPARE(tom.goals, 5); // the later entry counts
        QCOMPARE(tom.availability->label, QStringLiteral("DISPONIBLE"));
        // Lea has two answers, absent then present, hence 1 of 2. The training that does not
        // mention her is left out and does not count as an absence. In the second match she is in
        // both lists, and present wins.
        QCOMPARE(*result.rows[1].presenceRate, 0.5);
        QCOMPARE(result.rows[1].matchesPlayed, 1);
        // Max is in no list, so he has no rate at all, which is not the same as a rate of 0.
        QVERIFY(!result.rows[2].presenceRate);
        QCOMPARE(result.rows[2].assists, 3);
        QCOMPARE(result.rows[2].availability->label, QStringLiteral("A VERIFIER"));
        // The average takes only the players with a rate, Tom and Lea. Counting Max as 0 would
        // lower it from about 0.58 to 0.39.
        QCOMPARE(*result.stats.avgPresence, (2.0 / 3.0 + 0.5) / 2);
        // Tom's 5 and Lea's 1. Tom's first entry of 2 is replaced and not added, otherwise the
        // total would be 8.
        QCOMPARE(result.stats.totalGoals, 6);
        QCOMPARE(result.stats.available, 1);
        QCOMPARE(result.stats.toVerify, 2);
        // Max has an assist record but no goal, so he is not among the scorers.
        QCOMPARE(result.topScorers.size(), 2);
        QCOMPARE(result.topScorers[0].name, QStringLiteral("Tom ABEL"));
        QCOMPARE(coach_roster::percentText(0.125), QStringLiteral("13%"));
        QCOMPARE(coach_roster::weekSubtitle(14), QStringLiteral("+2 cette semaine"));
        QCOMPARE(coach_roster::weekSubtitle(0), QStringLiteral("+0 cette semaine"));

        // Six scorers: the five best.
        QList<AdminPlayerProfileData> six;
        MatchStatsResponse many;
        // The goals rise from 1 to 6 while the players come in order, so the best is last in the
        // input. The five kept go from 6 down to 2, and the player with a single goal falls out.
        for (int i = 0; i < 6; ++i) {
            const QString last = QStringLiteral("Nom%1").arg(i);
            six << AdminPlayerProfileData::fromPlayerEntry(player(QString::number(i), "Jo", last, "U13"));
            many.scorers << leader(QStringLiteral("Jo ") + last, i + 1);
        }
        const coach_roster::RosterResult top = coach_roster::buildRoster(six, {}, {}, many, "U13");
        QCOMPARE(top.topScorers.size(), 5);
        QCOMPARE(top.topScorers.first().goals, 6);
        QCOMPARE(top.topScorers.last().goals, 2);
    }

    // ---- The screens over the club backend ----

    void dashboardAsDemoCoach()
    {
        // Declared before the frame and so destroyed after it: the pages still have their backend
        // while they are taken down.
        SimFixture sim;
        loadCoachWeek(sim);
        useProgramLook();
        auto frame = coachFrame();
        QVERIFY(frame->show());
        QCOMPARE(frame->frame().section(), AdminDesktopSection::coach);
        auto* page = frame->content<AdminCoachDesktopPage>();
        QVERIFY(page != nullptr);
        QVERIFY(loaded(page));
        QVERIFY(!page->error());

        // Only the coach's Seniors teams (14, 15, 16): this week's three events and the next match of
        // each team.
        QStringList titles;
        // Each card is written as title and number present, so one comparison checks the choice,
        // the order and the attendance. A training or a meal has its type as title, a match its
        // team's name.
        for (const coach::EventCardData& card : page->eventCards()) {
            titles << card.title + QLatin1Char('/') + QString::number(card.presentCount);
        }
        QCOMPARE(titles, QStringList({"ENTRAINEMENT/2", "REPAS/0", "SENIORS B/0"}));
        QStringList teams;
        for (const coach::ConvocationCardData& card : page->convocationCards()) {
            teams << card.event.teamId;
        }
        // Ordered by match date and not by team id: the added match of team 15 on 19 December
        // comes before the next matches the demo club has for 14 and 16.
        QCOMPARE(teams, QStringList({"15", "14", "16"}));
        QCOMPARE(page->convocationCards().first().convokedCount, 2);
        QVERIFY(!page->convocationCards().first().isPublished);
        QVERIFY(page->overview());
        QCOMPARE(page->overview()->teamLabel, QStringLiteral("SENIORS A"));
        // The demo's results strip and its legend count the same matches.
        const coach::OverviewData& overview = *page->overview();
        QCOMPARE(overview.form.size(), 5);
        // The strip holds one colour for each match, so counting a colour has to give the figure
        // of the legend.
        QCOMPARE(overview.form.count(coach::winColor()), overview.wins);
        QCOMPARE(overview.form.count(coach::drawColor()), overview.draws);
        QCOMPARE(overview.form.count(coach::lossColor()), overview.losses);
        QVERIFY(!page->markersByDay().value(QStringLiteral("2026-12-16")).isEmpty());
        for (const coach::CalendarMarker& marker : page->markersByDay().value(QStringLiteral("2026-12-17"))) {
            QVERIFY(marker.label != QStringLiteral("Entrainement - Gymnase Jean Moulin")); // U13's training
        }
        auto* badge = page->findChild<Pill*>(QStringLiteral("coachActionBadge"));
        QVERIFY(badge != nullptr);
        // The draft still counts as an action, so all three cards do.
        QCOMPARE(badge->text(), QStringLiteral("3 ACTIONS"));

        processPendingEvents();
        saveGrab(frame->grab(), QStringLiteral("coach_dashboard_1280x720.png"));

        // A convocation card opens the convocation page of its match; closing it reloads.
        const auto cards = page->findChildren<ClickableBox*>(QStringLiteral("coachConvocationCard"));
        QCOMPARE(cards.size(), 3);
        QTest::mouseClick(cards.first(), Qt::LeftButton);
        CoachConvocationsPage* convocation = nullptr;
        // The page may be pushed some turns of the event loop after the click, so the current page
        // is asked again until it has the right type. The lambda keeps the pointer for the checks
        // below.
        QVERIFY(waitUntil([&] {
            convocation = qobject_cast<CoachConvocationsPage*>(frame->navigator().currentPage());
            return convocation != nullptr;
        }));
        // The first card is the earliest match, event 903 from loadCoachWeek.
        QCOMPARE(convocation->event().id, QStringLiteral("903"));
        // The spy has to exist before the page is closed, or the reload could end unseen. Its
        // count runs on through the slot: 1 after this page, 2 after the next.
        QSignalSpy reloaded(page, &AdminCoachDesktopPage::loadFinished);
        QTest::mouseClick(convocation->backButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return reloaded.size() == 1; }));
        // The dashboard stays in place under the convocation page: it is the same object that
        // loads again, so the pointers taken before the click still hold.
        QCOMPARE(frame->content<AdminCoachDesktopPage>(), page);

        // The quick action takes the earliest match.
        QTest::mouseClick(page->convocationsButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return qobject_cast<CoachConvocationsPage*>(frame->navigator().currentPage()); }));
        QCOMPARE(qobject_cast<CoachConvocationsPage*>(frame->navigator().currentPage())->event().id, QStringLiteral("903"));
        // Closed through the navigator this time, without the page's back button. The reload has
        // to come all the same.
        frame->navigator().pop();
        QVERIFY(waitUntil([&] { return reloaded.size() == 2; }));

        // Roster and events through the frame.
        QTest::mouseClick(page->rosterButton(), Qt::LeftButton);
        // The section changes within the click itself, without a wait; only the roster's load
        // needs one.
        QCOMPARE(frame->frame().section(), AdminDesktopSection::coachRoster);
        auto* roster = frame->content<AdminCoachRosterDesktopPage>();
        QVERIFY(roster != nullptr);
        QVERIFY(loaded(roster));
        QCOMPARE(roster->findChild<QLabel*>(QStringLiteral("coachRosterTitle"))->text(),
                 QStringLiteral("Categorie SENIORS - Elite"));
        // A lower bound, as the exact number depends on the demo club's players. More than ten
        // means more than one page of the table.
        QVERIFY(roster->rows().size() > 10);
        processPendingEvents();
        saveGrab(frame->grab(), QStringLiteral("coach_roster_1280x720.png"));
    }

    void dashboardBreakpoints()
    {
        SimFixture sim;
        loadCoachWeek(sim);
        // Serves to sign the coach in. Its own frame is not shown; the page under test stands in a
        // window of its own, whose width can be set freely.
        AdminFrameFixture signedIn(QSize(1280, 720), kCoachUid.toStdString(), "coach@fcvo.fr", "Karim Benali");
        LonePage<AdminCoachDesktopPage> lone(QSize(1500, 900));
        QVERIFY(loaded(lone.page));
        struct Case {
            int width;
            bool beside;
            int columns;
        };
        // The widths go in pairs around the limits 1320, 1180 and 880, the larger of each pair on
        // the wide side. A limit moved by one pixel, or a > turned into >=, fails one of them.
        for (const Case& c : {Case{1321, true, 3}, Case{1320, true, 2}, Case{1181, true, 2}, Case{1180, false, 2},
                              Case{881, false, 2}, Case{880, false, 1}}) {
            QVERIFY2(setAvailableWidth(lone, c.width), qPrintable(QString::number(c.width)));
            QCOMPARE(lone.page->isEfficiencyBesideCalendar(), c.beside);
            QCOMPARE(lone.page->eventColumnCount(), c.columns);
            // Looked up again for each width, so no card from an earlier layout is measured.
            const auto cards = lone.page->findChildren<ClickableBox*>(QStringLiteral("coachEventCard"));
            QCOMPARE(cards.size(), 3);
            // The gaps of 20 pixels between the columns are taken off first: 1321 gives (1321 -
            // 40) / 3 = 427, and 1320 gives (1320 - 20) / 2 = 650. At 1181 the halves are 580.5,
            // hence the tolerance of one pixel.
            const int expected = (c.width - (c.columns - 1) * 20) / c.columns;
            QVERIFY2(std::abs(cards.first()->width() - expected) <= 1,
                     qPrintable(QStringLiteral("%1: %2 vs %3").arg(c.width).arg(cards.first()->width()).arg(expected)));
            if (grabsAsked()) {
                saveGrab(&lone.window, QStringLiteral("coach_dashboard_%1.png").arg(c.width));
            }
        }
        // The month buttons move across the year's end.
        QCOMPARE(lone.page->calendarMonth(), QDate(2026, 12, 1));
        // The month shown first comes from the fixed clock. Going on from December has to raise
        // the year, and two steps back from January have to lower it again and end in November.
        lone.page->showNextMonth();
        QCOMPARE(lone.page->calendarMonth(), QDate(2027, 1, 1));
        QCOMPARE(lone.page->findChild<QLabel*>(QStringLiteral("coachMonthCaption"))->text(), QStringLiteral("Janvier 2027"));
        lone.page->showPreviousMonth();
        lone.page->showPreviousMonth();
        QCOMPARE(lone.page->calendarMonth(), QDate(2026, 11, 1));
    }

    // Pulled down past its top (wheel, touchpad, drag), the dashboard shows the indicator and
    // loads again; a shorter pull goes back without a load; F5 loads again.
    void pullToRefresh()
    {
        SimFixture sim;
        loadCoachWeek(sim);
        AdminFrameFixture signedIn(QSize(1280, 720), kCoachUid.toStdString(), "coach@fcvo.fr", "Karim Benali");
        LonePage<AdminCoachDesktopPage> lone;
        QVERIFY(loaded(lone.page));
        PullRefreshScrollArea* scroll = lone.page->scrollArea();
        QWidget* viewport = scroll->viewport();
        QVERIFY(viewport->isVisible());
        // Made after the first load, so it counts the reloads alone; the numbers given to
        // reloaded() build on one another down to F5.
        QSignalSpy loads(lone.page, &AdminCoachDesktopPage::loadFinished);
        const auto reloaded = [&](int count) {
            // The count has to be equal, not just reached: one load too many also makes the wait
            // run out. The viewport has to be visible again before the next gesture is sent to it.
            return waitUntil([&] { return loads.size() == count && !lone.page->isLoading() && viewport->isVisible(); });
        };
        const auto wheel = [&](QPoint angle, QPoint pixels = {}, Qt::ScrollPhase phase = Qt::NoScrollPhase) {
            const QPointF at(300, 200);
            // Sent straight to the viewport and handled before sendEvent() returns, so the checks
            // can follow at once. An angle of 120 is one notch of an ordinary wheel; a touchpad
            // also gives pixels and a phase.
            QWheelEvent event(at, viewport->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier, phase, false);
            QCoreApplication::sendEvent(viewport, &event);
        };
        QScrollBar* bar = scroll->verticalScrollBar();
        // With content shorter than the viewport there would be nothing to scroll, and the part on
        // leaving the top would prove nothing.
        QVERIFY(bar->maximum() > 0);
        QVERIFY(waitUntil([&] { return scroll->isSettledAtTop(); }));

        // Away from the top, the wheel scrolls; the turn that brings the content back up does not pull.
        wheel(QPoint(0, -120));
        QVERIFY(bar->value() > 0);
        // Three notches up after one down: more than is needed to reach the top. What is left over
        // must not turn into a pull.
        wheel(QPoint(0, 360));
        QCOMPARE(bar->value(), 0);
        QCOMPARE(scroll->pullDistance(), 0);
        // A pull starts from a view at rest at the top, so each gesture below waits for that.
        // Without the wait, the notch could still belong to the scrolling before it.
        QVERIFY(waitUntil([&] { return scroll->isSettledAtTop(); }));

        // One notch at the top: the indicator shows, and goes back after a pause without a load.
        wheel(QPoint(0, 120));
        QVERIFY(scroll->pullDistance() > 0 && scroll->pullDistance() < PullRefreshScrollArea::kTriggerDistance);
        QVERIFY(scroll->indicator()->isVisible());
        if (grabsAsked()) {
            QVERIFY(saveGrab(&lone.window, QStringLiteral("coach_dashboard_pull_1280x720.png")));
        }
        // A wheel has no moment of release, so the pull goes back by itself after a pause, and the
        // test has to wait for it.
        QVERIFY(waitUntil([&] { return scroll->pullDistance() == 0; }));
        QVERIFY(!scroll->indicator()->isVisible());
        QCOMPARE(loads.size(), 0);
        // A second notch reaches the trigger: the dashboard loads again.
        wheel(QPoint(0, 120));
        wheel(QPoint(0, 120));
        // The load starts inside the event that reaches the trigger, without waiting for a release
        // as a touchpad or a drag does.
        QVERIFY(lone.page->isLoading());
        QVERIFY(reloaded(1));
        QCOMPARE(scroll->pullDistance(), 0);
        QVERIFY(!scroll->indicator()->isVisible());

        // A touchpad: nothing loads until the fingers lift, and a short pull goes back.
        QVERIFY(waitUntil([&] { return scroll->isSettledAtTop(); }));
        wheel({}, {}, Qt::ScrollBegin);
        wheel(QPoint(0, 30), QPoint(0, 30), Qt::ScrollUpdate);
        wheel({}, {}, Qt::ScrollEnd);
        // The end of the gesture takes a short pull back at once; no wait is needed, unlike with
        // the wheel.
        QCOMPARE(scroll->pullDistance(), 0);
        wheel({}, {}, Qt::ScrollBegin);
        wheel(QPoint(0, 60), QPoint(0, 60), Qt::ScrollUpdate);
        wheel(QPoint(0, 60), QPoint(0, 60), Qt::ScrollUpdate);
        // The pull follows the fingers pixel by pixel, 60 + 60 = 120. That is enough for a load,
        // as the lift below shows, but until then nothing may start.
        QCOMPARE(scroll->pullDistance(), 120);
        QCOMPARE(loads.size(), 1);
        QVERIFY(!lone.page->isLoading());
        // The flick that goes on after the fingers left never pulls.
        wheel({}, {}, Qt::ScrollEnd);
        QVERIFY(reloaded(2));
        QVERIFY(waitUntil([&] { return scroll->isSettledAtTop(); }));
        // Momentum events come from the system after the lift. Even 200 pixels of them leave the
        // pull at 0, otherwise one flick could load twice.
        wheel(QPoint(0, 200), QPoint(0, 200), Qt::ScrollMomentum);
        QCOMPARE(scroll->pullDistance(), 0);

        // A drag down from the top, started on a card: the card is not opened, the dashboard loads.
        const auto drag = [&](QWidget* target, int distance) {
            const QPoint start(target->width() / 2, 10);
            const auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
                QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
                QCoreApplication::sendEvent(target, &event);
            };
            send(QEvent::MouseButtonPress, start, Qt::LeftButton);
            // Moves in steps of 10 pixels, as a hand would, so the area sees the drag grow past
            // the point where it stops being a click.
            for (int y = 10; y <= distance; y += 10) {
                send(QEvent::MouseMove, start + QPoint(0, y), Qt::LeftButton);
            }
            send(QEvent::MouseButtonRelease, start + QPoint(0, distance), Qt::NoButton);
        };
        auto* card = lone.page->findChildren<ClickableBox*>(QStringLiteral("coachEventCard")).first();
        // The spy keeps what it has recorded even when a reload replaces the card, so its count
        // can be read at the end.
        QSignalSpy clicked(card, &ClickableBox::clicked);
        drag(card, 60); // half of it pulls: short of the trigger
        QCOMPARE(scroll->pullDistance(), 0);
        QCOMPARE(loads.size(), 2);
        card = lone.page->findChildren<ClickableBox*>(QStringLiteral("coachEventCard")).first();
        QSignalSpy clickedAgain(card, &ClickableBox::clicked);
        // Half of 240 is 120, the same pull as with the touchpad, and letting go starts the third
        // reload.
        drag(card, 240);
        QVERIFY(reloaded(3));
        QCOMPARE(clicked.size(), 0);
        QCOMPARE(clickedAgain.size(), 0);
        // A click is still a click.
        card = lone.page->findChildren<ClickableBox*>(QStringLiteral("coachEventCard")).first();
        // Taken again because the reload made new cards. This press has no move, so it has to
        // reach the card: the drag handling must not swallow ordinary clicks.
        QSignalSpy clickedNow(card, &ClickableBox::clicked);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(clickedNow.size(), 1);

        // F5.
        lone.window.activateWindow();
        // Keys go to the active window, so without this wait F5 could be lost.
        QVERIFY(QTest::qWaitForWindowActive(&lone.window));
        QTest::keyClick(&lone.window, Qt::Key_F5);
        QVERIFY(reloaded(4));
    }

    void dashboardWithoutData()
    {
        // A coach of a category without teams and without events: no overview, no card.
        SimFixture sim(Json{{"users", Json::array({Json{{"id", 1}, {"firebase_uid", "uid-lone"},
                                                        {"coach_categories", Json::array({"U19"})}}})},
                            {"custom_teams", Json::array({Json{{"id", 1}, {"name", "U13 A"}, {"category", "U13"}}})},
                            {"events", Json::array()}});
        // Signs in with the uid of the user stored above, which is how the page finds the category
        // U19. No team has that category.
        AdminFrameFixture signedIn(QSize(1280, 720), "uid-lone");
        LonePage<AdminCoachDesktopPage> lone;
        QVERIFY(loaded(lone.page));
        // A load that works but brings nothing is also told through error(), with a text different
        // from that of a failed read.
        QCOMPARE(lone.page->error().value_or(QString()), QStringLiteral("Aucune donnee coach disponible."));
        QCOMPARE(lone.page->findChild<QLabel*>(QStringLiteral("coachErrorText"))->text(),
                 QStringLiteral("Aucune donnee coach disponible."));
        // The button stays usable without data. With no match to open, it answers with a notice.
        QTest::mouseClick(lone.page->convocationsButton(), Qt::LeftButton);
        QCOMPARE(SnackBarHost::shownTexts(), QStringList({"Aucune convocation a venir."}));

        // A failed read: the error view; a reload that works shows the dashboard.
        sim->setFault("GET", clubsim::kClubApi + "/custom-teams", clubsim::Fault{.status = 500});
        // Without this the reload could be served from the answers kept from the first load, and
        // the fault would not be met.
        ResponseCache::instance().clear();
        lone.page->reload();
        QVERIFY(loaded(lone.page));
        QCOMPARE(lone.page->error().value_or(QString()), QStringLiteral("Erreur de chargement de l espace coach."));
    }

    // A reload started while the previous one is still putting its dashboard together (styled a
    // card a turn): the dashboard shown at the end is the last one made, with the quick actions
    // in its card, and the others are gone.
    void reloadWhileTheDashboardIsMade()
    {
        SimFixture sim;
        loadCoachWeek(sim);
        AdminFrameFixture signedIn(QSize(1280, 720), kCoachUid.toStdString(), "coach@fcvo.fr", "Karim Benali");
        LonePage<AdminCoachDesktopPage> lone;
        AdminCoachDesktopPage* page = lone.page;
        QVERIFY(loaded(page));
        auto* scroll = page->findChild<PullRefreshScrollArea*>();
        QVERIFY(scroll != nullptr);

        // The second reload starts as the first one's new content is made under the viewport.
        struct ReloadOnNewChild : QObject {
            AdminCoachDesktopPage* page = nullptr;
            // Lets one reload through. Without it, the content made by the second reload would
            // start a third, and so on.
            bool done = false;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::ChildAdded && !done) {
                    done = true;
                    // Called in the middle of the page's own work, while the new content is being
                    // attached. This is the moment at which a stale build could go on beside the
                    // new one.
                    page->reload();
                }
                // False lets the event go on to the viewport; the filter only watches.
                return false;
            }
        } trigger;
        trigger.page = page;
        QSignalSpy finished(page, &AdminCoachDesktopPage::loadFinished);
        page->reload();
        // Installed after reload() has returned, so children added during that call do not set it
        // off.
        scroll->viewport()->installEventFilter(&trigger);
        // Two reloads, one signal: the load that was overtaken must not report its end.
        QVERIFY(waitUntil([&] { return finished.size() == 1; }));
        QVERIFY(trigger.done);
        // Waits a little longer for a late signal from the overtaken load, which the first check
        // would have missed.
        QVERIFY(holdsFor([&] { return finished.size() == 1; }, 200));
        processPendingEvents();

        // Looks at direct children only, since each dashboard made is placed right under the
        // viewport. A second one here would be the remains of the overtaken build.
        const auto contents = scroll->viewport()->findChildren<QWidget*>(QStringLiteral("coachDashboardContent"),
                                                                         Qt::FindDirectChildrenOnly);
        QCOMPARE(contents.size(), 1);
        QCOMPARE(scroll->widget(), contents.first());
        for (QWidget* tile : {page->eventsButton(), page->convocationsButton(), page->rosterButton()}) {
            // The buttons must sit in the dashboard that is shown. Had they gone into the
            // overtaken one, they would be missing from the screen or deleted along with it.
            QCOMPARE(tile->parentWidget()->objectName(), QStringLiteral("coachQuickActionsCard"));
            QVERIFY(contents.first()->isAncestorOf(tile));
            QVERIFY(tile->isVisibleTo(page));
        }
    }

    void rosterScreen()
    {
        SimFixture sim;
        loadCoachWeek(sim);
        AdminFrameFixture signedIn(QSize(1280, 720), kCoachUid.toStdString(), "coach@fcvo.fr", "Karim Benali");
        LonePage<AdminCoachRosterDesktopPage> lone;
        AdminCoachRosterDesktopPage* page = lone.page;
        QVERIFY(loaded(page));
        if (grabsAsked()) { // the whole page, for a look at the table, the scorers and the report
            lone.window.resize(1400, 1500);
            processPendingEvents();
            saveGrab(&lone.window, QStringLiteral("coach_roster_whole.png"));
        }
        const int total = static_cast<int>(page->rows().size());
        // More than 20 is needed further down: the second page then has ten full lines, and its
        // footer reads 11 to 20.
        QVERIFY(total > 20);
        PagedTableCard* table = page->table();
        QCOMPARE(table->rowLines().size(), 10);
        QCOMPARE(table->footerLabel()->text(), QStringLiteral("Affichage de 1 a 10 sur %1 joueurs").arg(total));
        // Two buttons, "Precedent" and "Suivant", and no page number.
        Pager* pager = table->pager();
        QCOMPARE(pager->previousButton()->text(), QStringLiteral("Precedent"));
        QCOMPARE(pager->nextButton()->text(), QStringLiteral("Suivant"));
        QVERIFY(pager->entryTexts().isEmpty());
        QVERIFY(pager->pageButton(0) == nullptr);
        for (const QPushButton* number : pager->findChildren<QPushButton*>(QStringLiteral("pageButton"))) {
            QVERIFY(!number->isVisible()); // a button made before the numbers were turned off goes later
        }
        QVERIFY(!pager->previousButton()->isEnabled());
        // The table turns the page without a new load, so the checks follow the click directly.
        QTest::mouseClick(pager->nextButton(), Qt::LeftButton);
        QCOMPARE(page->page(), 2);
        QCOMPARE(table->footerLabel()->text(), QStringLiteral("Affichage de 11 a 20 sur %1 joueurs").arg(total));
        QVERIFY(pager->previousButton()->isEnabled());
        QVERIFY(pager->entryTexts().isEmpty());
        if (grabsAsked()) {
            lone.window.resize(1280, 720);
            auto* scroll = page->findChild<QScrollArea*>();
            scroll->ensureWidgetVisible(pager, 0, 120);
            processPendingEvents();
            QVERIFY(saveGrab(&lone.window, QStringLiteral("coach_roster_pager_1280x720.png")));
        }

        // A line opens its player; the add button asks the frame; the report shows its notice twice.
        QSignalSpy opened(page, &AdminCoachRosterDesktopPage::openPlayerRequested);
        QTest::mouseClick(table->rowLines().first(), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        // The first line of page 2 is the eleventh player, index 10 in rows(). Index 0 would mean
        // that the lines still opened the players of page 1.
        QCOMPARE(opened.first().first().value<AdminPlayerProfileData>().id(), page->rows().at(10).player.id());
        QSignalSpy added(page, &AdminCoachRosterDesktopPage::addPlayerRequested);
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        QCOMPARE(added.size(), 1);
        QTest::mouseClick(page->filterButton(), Qt::LeftButton);
        QTest::mouseClick(page->downloadButton(), Qt::LeftButton);
        // Neither button has moved the table from its page, and the check of the notices below
        // shows that neither of them showed one.
        QCOMPARE(page->page(), 2);
        QTest::mouseClick(page->reportButton(), Qt::LeftButton);
        QTest::mouseClick(page->reportButton(), Qt::LeftButton);
        // The list holds the text twice, once per click: equal notices are not merged into one.
        QCOMPARE(SnackBarHost::shownTexts(), QStringList(2, QStringLiteral("Le rapport PDF sera disponible prochainement.")));

        // The statistics: one request per team id until one answers.
        QVERIFY(sim->countRequests("GET", clubsim::kClubApi + "/match-stats") >= 1);
        QCOMPARE(texts(page, QStringLiteral("miniStatSubtitle")).first(), QStringLiteral("+2 cette semaine"));
    }

    void rosterWithoutScope()
    {
        // One player in the club and no user: the signed-in uid finds no coach, so there is no
        // scope, and the U13 player must not appear.
        SimFixture sim(Json{{"users", Json::array()}, {"players", Json::array({Json{{"id", 1}, {"first_name", "A"},
                                                                                  {"last_name", "B"}, {"category", "U13"}}})}});
        AdminFrameFixture signedIn(QSize(1280, 720), "uid-nobody");
        LonePage<AdminCoachRosterDesktopPage> lone;
        QVERIFY(loaded(lone.page));
        QCOMPARE(lone.page->findChild<QLabel*>(QStringLiteral("coachRosterTitle"))->text(),
                 QStringLiteral("Categorie CATEGORIE - Elite"));
        QCOMPARE(lone.page->table()->emptyText(), QStringLiteral("Aucun joueur dans cette categorie."));
        QCOMPARE(lone.page->table()->footerLabel()->text(), QStringLiteral("Affichage de 0 a 0 sur 0 joueurs"));
        // Presence shows "--%" and not "0%", as there is no player to take a rate from. The order
        // of the values is that of the labels in the page.
        QCOMPARE(texts(lone.page, QStringLiteral("miniStatValue")), QStringList({"0", "--%", "0", "0 / 1"}));
        QCOMPARE(texts(lone.page, QStringLiteral("miniStatSubtitle")),
                 QStringList({"+0 cette semaine", "Aucune donnee", "Saison reguliere", "0 a verifier"}));
        QVERIFY(lone.page->findChild<QLabel*>(QStringLiteral("coachNoScorer")) != nullptr);
        // The statistics asked for the category "Categorie" alone.
        const auto stats = sim->requests("GET", clubsim::kClubApi + "/match-stats");
        // Exactly one request: with no team id to try, the category is all that can be asked for.
        QCOMPARE(stats.size(), size_t(1));
        // The same fallback word as in the title, sent here in mixed case; the title shows it in
        // capitals.
        QCOMPARE(stats.front().queryValue("category").value_or(""), std::string("Categorie"));
        QVERIFY(!stats.front().queryValue("team_id"));

        // A failed read: the message alone.
        sim->setFault("GET", clubsim::kClubApi + "/players", clubsim::Fault{.status = 500});
        ResponseCache::instance().clear();
        // A second page, made after the fault is set and the cache emptied, so its first load is
        // the one that fails. The page before it has already been checked.
        LonePage<AdminCoachRosterDesktopPage> failed;
        QVERIFY(loaded(failed.page));
        QCOMPARE(failed.page->findChild<QLabel*>(QStringLiteral("coachRosterError"))->text(),
                 QStringLiteral("Erreur de chargement de l effectif coach."));
    }
};

// Provides main() and the application object the widgets need. The class has Q_OBJECT inside a
// .cpp file, so the generated .moc has to be included after it or the build fails.
QTEST_MAIN(TestCoachSpace)
#include "tst_coach_space.moc"
