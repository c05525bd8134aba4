// The trainings and matches page: its data (teams by category, fixtures turned into events, times
// in local time), the launch record of the live match page, and the page itself against the local
// club backend: the month, the day list, the create and edit sheets, deletion and the postponement
// switch.

#include "core/clock.h"
#include "core/team_names.h"
#include "pages/calendar/events_page.h"
#include "pages/calendar/events_page_sheets.h"
#include "pages/matchday/match_lives_page.h"
#include "services/events_page_data.h"
#include "services/live_match_launch.h"
#include "services/match_data.h"
#include "services/net/response_cache.h"
#include "support/await_task.h"
#include "support/grab.h"
#include "support/open_card.h"
#include "support/program_look.h"
#include "support/sim_fixture.h"
#include "support/time_zone_scope.h"
#include "ui/admin_dialogs.h"
#include "ui/admin_time_picker_dialog.h"
#include "ui/chip_row.h"
#include "ui/confirm_dialog.h"
#include "ui/navigator.h"
#include "ui/network_image.h"
#include "ui/overlay_dialog.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"
#include "ui/toggle_switch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QtTest>

using clubsim::Json;

namespace {

// Every request path checked or faulted below is this prefix plus a path that starts with a slash,
// so `bodies` takes the short form such as "/events".
const std::string kApi = "/wp-json/club/v1";
// The fixed "today", a Wednesday. It falls between the seeded played match of 6 September and the
// seeded events of the 14th and 20th, so one month holds both past and coming matches. Moving it
// changes the month the page opens on and the default date of the create form.
const QDateTime kNow(QDate(2025, 9, 10), QTime(12, 0));

// Builds events through the same JSON reader the program uses, so padding and missing fields in a
// case are handled as they would be for stored events. Where the cases here give a day they use
// `date`, while the seeded backend events use `training_date`.
EventEntry entry(const Json& object)
{
    return EventEntry::fromJson(object);
}

// A team has two ids: `id` is the club's own, `scorencoId` the one its fixtures are filed under.
// The cases keep the two different so that a result shows which one was used.
CustomTeamEntry linkedTeam(const QString& id, const QString& name, const QString& category, const QString& scorencoId)
{
    return CustomTeamEntry::fromJson(Json{{"id", id.toStdString()},
                                          {"name", name.toStdString()},
                                          {"category", category.toStdString()},
                                          {"is_scorenco", true},
                                          {"scorenco_team_id", scorencoId.toStdString()}});
}

// One match in the shape of the match-data service. The club side is away and says "T2" even when
// the fixture is filed under another team; the event's team comes from the list the fixture is put
// in, as `fixturesBecomeEvents` shows with T3. Scores are raw Json so that a case can pass
// nothing, a number, a real or a text such as "3".
Json fixture(const std::string& id, const std::string& time, const std::string& opponent,
             const std::string& logo = "", Json clubScore = nullptr, Json opponentScore = nullptr)
{
    Json match = Json::object();
    // An empty id leaves the key out altogether, which is what makes an event fall back on a hash
    // of its team and day.
    if (!id.empty()) {
        match["id"] = id;
    }
    match["date"] = time;
    match["level_name"] = "D1";
    match["location"] = "Stade Municipal";
    // The club's score goes in the first entry and the opponent's in the second, although the club
    // is the away side. Score lines are therefore expected with the club first: 2 and 1 give "2 -
    // 1 • Victoire".
    match["teams"] = Json::array(
        {Json{{"team_id", "T2"}, {"role", "away"}, {"is_team_of_club", 1}, {"name_in_competition", "ZELK 2"},
              {"score", clubScore}},
         Json{{"team_id", "X" + id}, {"role", "home"}, {"is_team_of_club", 0}, {"name_in_competition", opponent},
              {"logo", logo}, {"score", opponentScore}}});
    return match;
}

// Waits for open sheets and dialogs to close, and gives false when the wait runs out. A form stays
// open when its request fails, so after a submit this also tells that the save went through.
bool noOverlay(QWidget& window)
{
    return QTest::qWaitFor([&] { return OverlayDialog::openOverlays(&window).isEmpty(); });
}

// The bodies sent with one method, in the order they were received. The tests index into it to
// tell a first attempt from a retry. As a QList it also allows `value(n)`, which gives an empty
// Json for a request that was not made, so the comparison fails instead of reading past the end.
QList<Json> bodies(SimFixture& sim, const std::string& method, const std::string& path)
{
    QList<Json> out;
    for (const auto& request : sim->requests(method, kApi + path)) {
        out.append(request.json());
    }
    return out;
}

} // namespace

// Two kinds of tests share this class. The data and launch-record tests call the `events_page` and
// `live_launch` functions on handwritten JSON and open no window; the page tests seed the
// simulated backend, open the page on a navigator and act through its widgets. Each test function
// and each data row gets a fresh backend from `init`.
class EventsPageTest : public QObject {
    Q_OBJECT

private:
    // Declared before the navigator because members are destroyed in reverse order: the pages go
    // first, while the backend they talk to still exists.
    std::unique_ptr<SimFixture> m_sim;
    // Null until a test opens a page, so the tests that only work on data leave it empty and the
    // reset in `cleanup` does nothing for them.
    std::unique_ptr<Navigator> m_navigator;

    // Valid only between `init` and `cleanup`. It gives the fixture, whose own arrow operator
    // leads to the simulator's calls; `sim().baseUrl()` with a dot stays on the fixture itself.
    SimFixture& sim() { return *m_sim; }

    // The backend content behind the page tests. It needs a running simulator, since the crest
    // addresses start with its base address. Nearly all page tests work on 14 September, which
    // holds one fixture and four club events of the Seniors teams; the 20th is there for many
    // matches on one day and the 6th for a played one.
    Json seed()
    {
        const std::string logos = sim().baseUrl().toStdString() + "/media/logos/";
        // 13:00 with a Z is UTC, which is 15:00 in Paris summer time; the list and the launch
        // record are expected to show 15:00.
        Json nextT2 = Json::array({fixture("m1", "2025-09-14T13:00:00Z", "AS Voisine", logos + "voisine.png")});
        Json nextT1 = Json::array();
        // Five matches on one day are more than a day cell draws: it shows two crests and "+3" for
        // the rest.
        for (int i = 1; i <= 5; ++i) {
            // Each match needs its own crest address, because a day lists a repeated address once.
            // With a shared one the cell would have a single crest and no "+3".
            nextT1.push_back(fixture("s" + std::to_string(i), "2025-09-20T15:00:00", "Club " + std::to_string(i),
                                     logos + "club" + std::to_string(i) + ".png"));
        }
        // The earliest event of the month, and so the day the page opens on. With both scores
        // present and the date past, its row shows a result instead of a time and place.
        Json previousT2 = Json::array({fixture("p1", "2025-09-06T14:00:00Z", "US Passee", "", 2, 1)});
        // Some entries are there for one rule each. The meal is stored under "1", the club's own
        // id of Seniors A, and must still show beside events stored under "T2". The meeting's
        // title ends in an audience marker that must stay out of sight but survive an edit. Event
        // 14 belongs to U13 and must not appear while Seniors is chosen. Event 11 has no crest, so
        // its day cell needs the ball.
        return Json{
            {"custom_teams",
             Json::array({Json{{"id", 1}, {"name", "Seniors A"}, {"category", "Seniors"}, {"is_scorenco", true},
                               {"scorenco_team_id", "T1"}},
                          Json{{"id", 2}, {"name", "Seniors 2"}, {"category", "Seniors"}, {"is_scorenco", true},
                               {"scorenco_team_id", "T2"}},
                          Json{{"id", 3}, {"name", "U13"}, {"category", "U13"}, {"is_scorenco", true},
                               {"scorenco_team_id", "T3"}}})},
            {"events",
             Json::array({Json{{"id", 10}, {"team_id", "T2"}, {"type", "training"}, {"training_date", "2025-09-14"},
                               {"training_time", "19:00"}, {"training_location", "Stade de Valbrune"}},
                          Json{{"id", 11}, {"team_id", "T2"}, {"type", "match"}, {"training_date", "2025-09-14"},
                               {"match_opponent", "FC Rival"}, {"match_location", "Stade de Valbrune"},
                               {"match_time", "15:30"}, {"competition_title", "Coupe"}},
                          Json{{"id", 12}, {"team_id", "1"}, {"type", "repas"}, {"training_date", "2025-09-14"},
                               {"competition_title", "Repas du club"}, {"training_time", "20:00"},
                               {"training_location", "Club house"}},
                          Json{{"id", 13}, {"team_id", "T2"}, {"type", "reunion"}, {"training_date", "2025-09-14"},
                               {"competition_title", "Point staff [[roles:coach,parent]]"},
                               {"training_time", "18:00"}, {"training_location", "Salle B"}},
                          Json{{"id", 14}, {"team_id", "T3"}, {"type", "training"}, {"training_date", "2025-09-14"},
                               {"training_time", "17:00"}}})},
            {"scorenco_next_matches", Json{{"T1", nextT1}, {"T2", nextT2}, {"T3", Json::array()}}},
            {"scorenco_previous_matches", Json{{"T1", Json::array()}, {"T2", previousT2}, {"T3", Json::array()}}},
            {"match_flags", Json::array()},
        };
    }

    // The page on a 1280x720 navigator, loaded.
    EventsPage* openPage()
    {
        // The data must be in place before the page exists, so that its first load already finds
        // it.
        m_sim->sim().reset(seed());
        m_navigator = std::make_unique<Navigator>();
        // A blank page at the bottom gives the events page something to lie on. It counts in the
        // depth: blank, events and live match make three.
        m_navigator->push(new QWidget);
        m_navigator->resize(1280, 720);
        m_navigator->show();
        // Problems are reported as a null pointer because the QVERIFY macros return without a
        // value and cannot be used in a function that returns one. Each caller therefore checks
        // the page before using it.
        if (!QTest::qWaitForWindowExposed(m_navigator.get())) {
            return nullptr;
        }
        auto* page = new EventsPage;
        m_navigator->push(page);
        // Both conditions matter: the end of loading alone would also accept a page that stopped
        // without data. A whole load takes several requests, hence a longer limit than the usual
        // five seconds.
        if (!QTest::qWaitFor([page] { return !page->isLoading() && page->calendarData().has_value(); }, 15000)) {
            return nullptr;
        }
        return page;
    }

    // Searches the rows of the day shown at this moment and gives the first with that title, or
    // null. Seeded titles are unique within the 14th for the Seniors teams, so the title is enough
    // to name a row. Look the row up again after a reload instead of keeping the pointer.
    EventsDayRow* row(EventsPage* page, const QString& title)
    {
        for (EventsDayRow* candidate : page->dayRows()) {
            if (candidate->title() == title) {
                return candidate;
            }
        }
        return nullptr;
    }

    // A failed check in here marks the test as failed but returns only from this helper; the
    // calling test goes on.
    void save(const QString& name)
    {
        QTest::qWait(80); // pending layouts, paints and pictures settle before the grab
        const QImage shot = m_navigator->window()->grab().toImage();
        // The size is counted in device pixels, so it holds for a pixel ratio of 1. At a ratio of
        // 2 the same window would give 2560 by 1440.
        QCOMPARE(shot.size(), QSize(1280, 720));
        QVERIFY(saveGrab(shot, name));
    }

    // Opens the create flow from `button` with `type` chosen; gives the form.
    EventFormSheet* openForm(QPushButton* button, const QString& type)
    {
        // The button decides between the one-day form and the form for several days; the chooser
        // that follows decides the type, named as it is stored, for instance "repas". A null
        // result means that one of the two cards did not open, so callers check it.
        button->click();
        auto* chooser = openCard<EventTypeChooser>(*m_navigator);
        if (chooser == nullptr) {
            return nullptr;
        }
        chooser->button(type)->click();
        return openCard<EventFormSheet>(*m_navigator);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set once for the whole run, so everything that asks the clock for today gets 10
        // September 2025, whatever the date of the machine.
        Clock::setNowProvider([] { return kNow; });
        useProgramLook();
        // Keeps a picture request without an answer shorter than the five seconds for which the
        // QTRY checks wait by default.
        network_image::limits().timeoutMs = 3000;
    }
    // The provider is global to the process, so the real clock is put back at the end.
    void cleanupTestCase() { Clock::resetNowProvider(); }

    // Qt Test runs this before each test function and again before each data row, so no row sees
    // requests, faults or stored events of another.
    void init()
    {
        // Tests read the messages by position, `value(0)` then `value(1)`. A message left from an
        // earlier test would shift them.
        SnackBarHost::clearShownTexts();
        // With an empty cache the crests have to come from this test's own backend.
        network_image::clearCache();
        m_sim = std::make_unique<SimFixture>();
    }

    // The order matters: the pages go first, the short wait lets the event loop finish what they
    // left pending, and only then does the backend stop. The other way round, a page could still
    // be asking a server that is gone.
    void cleanup()
    {
        m_navigator.reset();
        QTest::qWait(20);
        m_sim.reset();
    }

    // ---- data ----

    void teamNamesOrder()
    {
        // A name that is the start of another comes first, and a number standing alone is compared
        // by value, so 2 comes before 10. In "U13" and "U9" the digits are attached to a letter
        // and compare as text: "1" is before "9", so U13 comes first.
        QVERIFY(compareTeamNames(QStringLiteral("Seniors"), QStringLiteral("Seniors 2")) < 0);
        QVERIFY(compareTeamNames(QStringLiteral("Seniors 2"), QStringLiteral("Seniors 10")) < 0);
        QVERIFY(compareTeamNames(QStringLiteral("U13"), QStringLiteral("U9")) < 0);
        // The accented letter acts as a separator and is dropped, and the rest is lowercased, so
        // "Séniors" and "Seniors" do not split alike.
        QCOMPARE(splitTeamName(QStringLiteral("Séniors")), (QStringList{"s", "niors"}));

        // The teams are given out of order on purpose. " Seniors " must join "Seniors" once
        // trimmed, and the ids must come out by name: "Seniors" (C), "Seniors 2" (B), "Seniors 10"
        // (A). "jeunes" before "Seniors" shows that categories are sorted without regard to case,
        // since capitals would otherwise come first.
        const auto teams = events_page::buildCategoryTeams(
            {linkedTeam("1", "Seniors 10", "Seniors", "A"), linkedTeam("2", "Seniors 2", "Seniors", "B"),
             linkedTeam("3", "Seniors", " Seniors ", "C"), linkedTeam("4", "U9", "jeunes", "D"),
             linkedTeam("5", "", "jeunes", "E"), linkedTeam("6", "Loisirs", "", "F")});
        QCOMPARE(teams.teamIdsByCategory.value("Seniors"), (QStringList{"C", "B", "A"}));
        QCOMPARE(teams.categories, (QStringList{"jeunes", "Seniors"}));
        // A team without a name is shown by its match-data id, and an id that no team has gets the
        // general word "Equipe".
        QCOMPARE(events_page::teamNameForId(teams, "E"), QStringLiteral("E"));
        QCOMPARE(events_page::teamNameForId(teams, "F"), QStringLiteral("Loisirs")); // linked, blank category
        QCOMPARE(events_page::teamNameForId(teams, "ZZ"), QStringLiteral("Equipe"));
        // A known category gives its own teams and ignores the fallback. An unknown category, or
        // none at all, gives just the fallback id, so the page still has a team to load.
        QCOMPARE(events_page::activeTeamIds(teams, QStringLiteral("Seniors"), "X"), (QStringList{"C", "B", "A"}));
        QCOMPARE(events_page::activeTeamIds(teams, QStringLiteral("absent"), "X"), QStringList{"X"});
        QCOMPARE(events_page::activeTeamIds(teams, std::nullopt, "X"), QStringList{"X"});
        // Club events stored under a team's own id are shown with its fixtures.
        QCOMPARE(events_page::acceptedTeamIds(teams, {"C"}), (QStringList{"C", "3"}));
    }

    // Match-data times are local times: a zoned time is converted, a plain one kept, a day/month/year
    // time kept; one match shows one time on the day list and in the launch record.
    void fixtureTimes_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("time");
        // Paris is one hour ahead of UTC in winter and two in summer, so the same 15:00Z becomes
        // 16:00 in January and 17:00 in July. A fixed offset would fail one of the two rows.
        QTest::newRow("winter zulu") << "2025-01-15T15:00:00Z" << "2025-01-15" << "16:00";
        QTest::newRow("summer zulu") << "2025-07-15T15:00:00Z" << "2025-07-15" << "17:00";
        QTest::newRow("offset") << "2025-07-15T23:30:00+02:00" << "2025-07-15" << "23:30";
        // Guards against reading a plain time as UTC: adding the winter hour would move 23:30 to
        // 00:30 on 9 March, changing both day and time.
        QTest::newRow("plain late") << "2025-03-08T23:30:00" << "2025-03-08" << "23:30";
        QTest::newRow("day first") << "14/09/2025 15:00" << "2025-09-14" << "15:00";
        QTest::newRow("day first, no time") << "14-09-2025" << "2025-09-14" << "00:00";
        // 22:30Z plus two hours is 00:30 on the 16th. The day has to be taken after the
        // conversion, or the match would land in the wrong cell with the wrong id.
        QTest::newRow("zulu across midnight") << "2025-07-15T22:30:00Z" << "2025-07-16" << "00:30";
    }
    void fixtureTimes()
    {
        QFETCH(QString, written);
        QFETCH(QString, day);
        QFETCH(QString, time);
        // Must be set before the fixture is turned into an event, because the conversion uses the
        // local zone. It is restored when the test leaves this scope.
        const TimeZoneScope zone("Europe/Paris");
        const Json match = fixture("m9", written.toStdString(), "Rival");
        // The arguments are the club events, the team ids accepted for them, the fixtures per team
        // (next, then previous) and the current time. With the first two empty, the only event
        // left is the fixture.
        const auto data = events_page::assembleCalendarData(
            {}, {}, {{"T2", Json::array({match}), Json::array()}}, kNow);
        QCOMPARE(data.events.size(), 1);
        const EventEntry event = data.events.first();
        QCOMPARE(event.date, day);
        QCOMPARE(event.matchTime, time);
        // The id joins team, fixture id and local day, so the row that crosses midnight ends in
        // 2025-07-16, not in the day that was written.
        QCOMPARE(event.id, "scorenco_T2_m9_" + day);
        const QString dayText = events_page::dayLabel(QDate::fromString(day, Qt::ISODate));
        // Found again at the service, or not: the record shows the same time.
        QCOMPARE(live_launch::buildLaunchData(event, {}, "Seniors 2", match).dateText, dayText + " • " + time);
        QCOMPARE(live_launch::buildLaunchData(event, {}, "Seniors 2", std::nullopt).dateText, dayText + " • " + time);
    }

    void fixturesBecomeEvents()
    {
        // Filed as next and previous match of T2, and again under T3 and T4. Within one team it
        // must give one event; under another team it counts as a separate one.
        const Json twice = fixture("m1", "2025-09-14T15:00:00", "Rival", "https://x/l.png");
        // Two matches without an id on one day have the same team and day, hence the same hash and
        // event id. The first is kept; the second is dropped together with its crest.
        const Json noId1 = fixture("", "2025-09-15T15:00:00", "Sans id 1");
        const Json noId2 = fixture("", "2025-09-15T18:00:00", "Sans id 2", "https://x/other.png");
        // The score comes as text on one side and as a number on the other; both are read, giving
        // "3 - 1".
        const Json scored = fixture("m2", "2025-09-06T15:00:00", "Passe", "", "3", 1);
        const Json drawn = fixture("m3", "2025-09-07T15:00:00", "Nul", "", 1, 1);
        const Json realScore = fixture("m4", "2025-09-08T15:00:00", "Reel", "", 2.0, 1);
        // A 0 and 0 on a match still to come is not a result. The match is 11 days after `kNow`,
        // so its row keeps the time and place.
        const Json coming = fixture("m5", "2025-09-21T15:00:00", "Futur", "", 0, 0);
        // A date that cannot be read gives no event at all, since there is no day to put it on.
        const Json undated = fixture("m6", "bientot", "Jamais");
        // Four rules in one list: " T2 " is accepted once trimmed, T9 is not among the accepted
        // teams, the second "7" takes the place of the first, and an event with a blank team is
        // left out. One event remains of the four.
        const QList<EventEntry> club{entry({{"id", "7"}, {"team_id", " T2 "}, {"type", "training"}}),
                                     entry({{"id", "8"}, {"team_id", "T9"}, {"type", "training"}}),
                                     entry({{"id", "7"}, {"team_id", "T2"}, {"type", "repas"}}),
                                     entry({{"id", "9"}, {"team_id", ""}, {"type", "training"}})};
        // T4 has no list of previous matches, as opposed to T3 whose list is empty. The missing
        // list takes out the whole team, including the next match that did load, so no T4 id
        // appears below.
        const auto data = events_page::assembleCalendarData(
            club, {"T2", "T3"},
            {{"T2", Json::array({twice, noId1, noId2, scored, drawn, realScore, coming, undated}), Json::array({twice})},
             {"T3", Json::array({twice}), Json::array()},
             {"T4", Json::array({twice}), std::nullopt}}, // a team whose previous matches failed
            kNow);
        QStringList ids;
        for (const EventEntry& event : data.events) {
            ids.append(event.id);
        }
        const QString hash = matchdata::stableMatchKeyHash("T2||2025-09-15");
        // Checks order as well as content: the club events first, then each team's fixtures in the
        // order given, not sorted by date. Of the eight next matches of T2 six remain, without the
        // second nameless one and the undated one; with one club event and one T3 match that makes
        // eight.
        QCOMPARE(ids, (QStringList{"7", "scorenco_T2_m1_2025-09-14", "scorenco_T2_" + hash + "_2025-09-15",
                                   "scorenco_T2_m2_2025-09-06", "scorenco_T2_m3_2025-09-07",
                                   "scorenco_T2_m4_2025-09-08", "scorenco_T2_m5_2025-09-21",
                                   "scorenco_T3_m1_2025-09-14"}));
        QCOMPARE(data.events.first().type, QStringLiteral("repas")); // a later copy replaces, in place
        // T2 and T3 both have this match with the same crest, and the day lists the address once.
        QCOMPARE(data.logosByDay.value(QDate(2025, 9, 14)), QStringList{"https://x/l.png"});
        QVERIFY(!data.logosByDay.contains(QDate(2025, 9, 15))); // the second match without an id is skipped
        // Looks up by event id, because the text shown on a row is kept beside the events and not
        // inside them.
        const auto info = [&data](const QString& id) { return data.displayInfoByEventId.value(id); };
        QCOMPARE(info("scorenco_T2_m2_2025-09-06").scoreLine, QStringLiteral("3 - 1 • Victoire"));
        QCOMPARE(info("scorenco_T2_m3_2025-09-07").scoreLine, QStringLiteral("1 - 1 • Nul"));
        QVERIFY(!info("scorenco_T2_m4_2025-09-08").isPlayed); // 2.0 is not a score
        QCOMPARE(info("scorenco_T2_m5_2025-09-21").detailLine, QStringLiteral("15:00 • Stade Municipal"));
        QCOMPARE(data.events[1].matchOpponent, QStringLiteral("Rival"));
        // For a fixture this field holds the level, "D1", while the stadium appears only in the
        // display line. Code that needs the place of a fixture must not take it from here.
        QCOMPARE(data.events[1].matchLocation, QStringLiteral("D1"));
    }

    void monthAndDay()
    {
        // The rank of a team is its place in name order, so A ("Seniors") is before B ("Seniors
        // 2") although it is listed second.
        const auto teams = events_page::buildCategoryTeams(
            {linkedTeam("1", "Seniors 2", "Seniors", "B"), linkedTeam("2", "Seniors", "Seniors", "A")});
        // Event 1 is earlier in the day than event 2 but belongs to the lower-ranked team, so 2
        // must come before 1. Event 4 writes its day as day/month/year, which is not read for club
        // events, and event 5 falls in October; both are left out.
        const QList<EventEntry> events{
            entry({{"id", "1"}, {"team_id", "B"}, {"type", "match"}, {"date", "2025-09-20"}, {"match_time", "10:00"}}),
            entry({{"id", "2"}, {"team_id", "A"}, {"type", "match"}, {"date", "2025-09-20"}, {"match_time", "15:00"}}),
            entry({{"id", "3"}, {"team_id", "A"}, {"type", "training"}, {"date", "2025-09-03"}}),
            entry({{"id", "4"}, {"team_id", "A"}, {"type", "training"}, {"date", "03/09/2025"}}),
            entry({{"id", "5"}, {"team_id", "A"}, {"type", "training"}, {"date", "2025-10-01"}})};
        const auto month = events_page::eventsForMonth(events, QDate(2025, 9, 1), teams);
        QStringList order;
        for (const auto& event : month) order.append(event.id);
        QCOMPARE(order, (QStringList{"3", "2", "1"})); // by day, then team rank, then time
        const auto days = events_page::groupByDay(month);
        // Without a chosen day the first day with events is taken. A chosen day counts only inside
        // the month shown, so 20 August gives way to 3 September. A month without events gives its
        // 1st.
        QCOMPARE(events_page::effectiveSelectedDay(std::nullopt, QDate(2025, 9, 1), days), QDate(2025, 9, 3));
        QCOMPARE(events_page::effectiveSelectedDay(QDate(2025, 9, 20), QDate(2025, 9, 1), days), QDate(2025, 9, 20));
        QCOMPARE(events_page::effectiveSelectedDay(QDate(2025, 8, 20), QDate(2025, 9, 1), days), QDate(2025, 9, 3));
        QCOMPARE(events_page::effectiveSelectedDay(std::nullopt, QDate(2025, 11, 1), {}), QDate(2025, 11, 1));
    }

    void scorencoEventIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("team");
        QTest::addColumn<QString>("match");
        // A match id may itself contain underscores. The team is the first piece after the prefix,
        // the day the last, and everything between is the match: "A_B".
        QTest::newRow("underscored match") << "scorenco_T9_A_B_2025-09-14" << "T9" << "A_B";
        QTest::newRow("plain") << "scorenco_7_m1_2025-09-14" << "7" << "m1";
        // With only a team and a day there is no piece left for the match, so nothing is returned.
        // An empty team column in these rows means that no result is expected.
        QTest::newRow("two pieces") << "scorenco_T9_2025-09-14" << "" << "";
        QTest::newRow("empty team") << "scorenco__m1_2025-09-14" << "" << "";
        QTest::newRow("club event") << "12" << "" << "";
    }
    void scorencoEventIds()
    {
        QFETCH(QString, id);
        QFETCH(QString, team);
        QFETCH(QString, match);
        const auto meta = events_page::parseScorencoEventMeta(id);
        QCOMPARE(meta.has_value(), !team.isEmpty());
        if (meta) {
            QCOMPARE(meta->teamId, team);
            QCOMPARE(meta->matchId, match);
            // The flag key puts the match first, the reverse of the order in the event id:
            // "scorenco_T9_A_B_2025-09-14" gives "A_B|T9".
            QCOMPARE(events_page::flagKey(meta->matchId, meta->teamId), match + "|" + team);
        }
    }

    // ---- live match launch ----

    void clubMatchLaunch_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("venue");
        QTest::addColumn<QString>("dateText");
        QTest::addColumn<QString>("rawTime");
        QTest::addColumn<bool>("home");
        QTest::addColumn<QString>("key");
        // Whether the club plays at home follows from the venue: the two stadium rows are home,
        // while "Ailleurs" and a blank venue are away.
        QTest::newRow("home with time") << "42" << "15:30" << "Stade de Valbrune" << "14/09/2025 • 15:30"
                                        << "2025-09-14T15:30:00.000" << true << "42";
        // Without a time the shown text stops after the date, with no separator, while the raw
        // record still needs a full timestamp and gets midnight.
        QTest::newRow("no time") << "42" << "" << "Stade de Orsimont" << "14/09/2025" << "2025-09-14T00:00:00.000"
                                 << true << "42";
        // The shown text keeps the time exactly as entered, but only a time with a colon is read
        // for the raw record; "15h30" gives midnight there.
        QTest::newRow("time without colon") << "42" << "15h30" << "Ailleurs" << "14/09/2025 • 15h30"
                                            << "2025-09-14T00:00:00.000" << false << "42";
        // The record's own match id stays the two spaces that were stored. Only the raw match,
        // which needs a usable id, switches to "custom_match".
        QTest::newRow("blank id") << "  " << "10:00" << "" << "14/09/2025 • 10:00" << "2025-09-14T10:00:00.000"
                                  << false << "custom_match";
    }
    void clubMatchLaunch()
    {
        QFETCH(QString, id);
        QFETCH(QString, time);
        QFETCH(QString, venue);
        QFETCH(QString, dateText);
        QFETCH(QString, rawTime);
        QFETCH(bool, home);
        QFETCH(QString, key);
        // The padding around the team and the competition separates two rules: the record's team
        // id is trimmed, but the raw match repeats " T2 " as stored, and "Coupe" is trimmed in
        // both of its places.
        const EventEntry event = entry({{"id", id.toStdString()},
                                        {"team_id", " T2 "},
                                        {"type", "match"},
                                        {"date", "2025-09-14"},
                                        {"match_time", time.toStdString()},
                                        {"match_location", venue.toStdString()},
                                        {"match_opponent", "FC Rival"},
                                        {"match_opponent_logo_url", "https://x/rival.png"},
                                        {"competition_title", " Coupe "}});
        const LiveMatchLaunchData data = live_launch::buildLaunchData(event, QString(), "Seniors 2", std::nullopt);
        QCOMPARE(data.teamId, QStringLiteral("T2"));
        QCOMPARE(data.matchId, id);
        QCOMPARE(data.clubName, QStringLiteral("Seniors 2"));
        QCOMPARE(data.opponentName, QStringLiteral("FC Rival"));
        QVERIFY(!data.opponentLogo.has_value()); // a club match never carries its logo
        QCOMPARE(data.dateText, dateText);
        QCOMPARE(data.clubIsHome, home);
        QVERIFY(!data.hasFinalResult);
        const std::string k = key.toStdString();
        // The raw match is built in the shape of a fixture, so the live page can read both kinds
        // alike. The opponent has no id of its own and gets one made from the match id, for
        // example "opponent_42".
        const Json expected{
            {"id", k},
            {"match_id", k},
            {"date", "2025-09-14"},
            {"time", rawTime.toStdString()},
            {"level_name", "Coupe"},
            {"competition_name", "Coupe"},
            {"location", venue.trimmed().toStdString()},
            {"teams",
             Json::array({Json{{"team_id", " T2 "}, {"role", home ? "home" : "away"}, {"is_team_of_club", 1},
                               {"name_in_competition", "Seniors 2"}, {"name_in_club", "Seniors 2"}, {"score", 0}},
                          Json{{"team_id", "opponent_" + k}, {"role", home ? "away" : "home"}, {"is_team_of_club", 0},
                               {"name_in_competition", "FC Rival"}, {"name_in_club", "FC Rival"}, {"logo", ""},
                               {"score", 0}}})}};
        // Compared as text, which is stricter than comparing values: the order of the keys counts
        // too, because this Json type keeps the order in which they were added.
        QCOMPARE(data.raw.dump(), expected.dump());
    }

    void fixtureLaunch_data()
    {
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("matchId");
        QTest::addColumn<QString>("opponent");
        QTest::addColumn<QString>("logo");
        QTest::addColumn<QString>("dateText");
        QTest::addColumn<bool>("home");
        // When the fixture is found its own crest is used; otherwise the one already shown on the
        // page is passed on. The two addresses differ so that the rows can tell which source was
        // taken.
        QTest::newRow("found") << true << "m1" << "AS Voisine" << "https://x/own.png" << "14/09/2025 • 15:00" << false;
        QTest::newRow("not found") << false << "m1" << "AS Voisine" << "https://x/shown.png" << "14/09/2025 • 15:00"
                                   << false;
    }
    void fixtureLaunch()
    {
        QFETCH(bool, found);
        QFETCH(QString, matchId);
        QFETCH(QString, opponent);
        QFETCH(QString, logo);
        QFETCH(QString, dateText);
        QFETCH(bool, home);
        const TimeZoneScope zone("Europe/Paris");
        // Scores are present although the match is four days ahead of `kNow`. They must not turn
        // it into a finished match, in either row.
        const Json match = fixture("m1", "2025-09-14T13:00:00Z", "AS Voisine", "https://x/own.png", 2, 1);
        const auto data = events_page::assembleCalendarData({}, {}, {{"T2", Json::array({match}), Json::array()}},
                                                            kNow);
        const EventEntry event = data.events.first();
        const auto record = live_launch::buildLaunchData(event, "https://x/shown.png", "Seniors 2",
                                                         found ? std::optional<Json>(match) : std::nullopt);
        QCOMPARE(record.matchId, matchId);
        // The found fixture brings the club's name in the competition, "ZELK 2". Without it only
        // the team label given by the caller is known.
        QCOMPARE(record.clubName, found ? QStringLiteral("ZELK 2") : QStringLiteral("Seniors 2"));
        QCOMPARE(record.opponentName, opponent);
        QCOMPARE(record.opponentLogo, std::optional<QString>(logo));
        QCOMPARE(record.dateText, dateText);
        QCOMPARE(record.clubIsHome, home);
        QVERIFY(!record.hasFinalResult);
        // A found fixture is passed on unchanged. Without one a raw match is built from the event,
        // with the opponent as its second team.
        if (found) {
            QCOMPARE(record.raw.dump(), match.dump()); // the scores travel inside the fixture
        } else {
            QCOMPARE(record.raw["teams"][1]["logo"], Json("https://x/shown.png"));
        }
        // A fixture without an id at the service keeps the hash-based id of its event.
        const Json anonymous = fixture("", "2025-09-14T13:00:00Z", "Sans id");
        const auto second = events_page::assembleCalendarData({}, {}, {{"T2", Json::array({anonymous}), Json::array()}},
                                                              kNow);
        const auto fallback = live_launch::buildLaunchData(second.events.first(), {}, "Seniors 2", std::nullopt);
        // The event id is "scorenco_T2_", the hash, then the day, so the match id taken from its
        // middle is the hash itself.
        QCOMPARE(fallback.matchId, matchdata::stableMatchKeyHash("T2||2025-09-14"));
    }

    // ---- the page over the club backend ----

    void busyMonth()
    {
        EventsPage* page = openPage();
        QVERIFY(page);
        // No category was picked, so the page starts on the first one; "Seniors" sorts before
        // "U13".
        QCOMPARE(page->selectedCategory(), std::optional<QString>("Seniors"));
        QCOMPARE(page->currentTeamId(), QStringLiteral("T2")); // "Seniors 2" before "Seniors A"
        QCOMPARE(page->categoryChips()->labels(), (QStringList{"Seniors", "U13"}));
        QCOMPARE(page->monthCaption()->text(), QStringLiteral("Septembre 2025"));
        // September 2025 starts on a Monday; the automatic day is the first with events.
        QVERIFY(page->dayCell(0) != nullptr);
        // Cells are counted from the Monday of the first week, so an index is the number of blanks
        // before the 1st plus the day minus one. September has no blanks: 13 is the 14th, 19 the
        // 20th, and 30 is past its last day. Other months shift, as October does below.
        QCOMPARE(page->dayCell(0)->day(), QDate(2025, 9, 1));
        QVERIFY(page->dayCell(30) == nullptr);
        QCOMPARE(page->shownDay(), QDate(2025, 9, 6));
        QCOMPARE(page->dayHeading()->text(), QStringLiteral("Evenement du 06/09/2025"));
        QCOMPARE(page->dayRows().size(), 1);
        QCOMPARE(page->dayRows().first()->subtitle(), QStringLiteral("2 - 1 • Victoire"));

        EventsDayCell* fourteenth = page->dayCell(13);
        // The ball stands for FC Rival, which was seeded without a crest; a match with a crest is
        // drawn by its picture instead. That is why the 20th, with five crests, has no badges at
        // all.
        QCOMPARE(fourteenth->badges(),
                 (QStringList{"fitness_center", "sports_soccer", "restaurant"})); // the meeting adds none
        QCOMPARE(fourteenth->shownLogos().size(), 1);
        EventsDayCell* twentieth = page->dayCell(19);
        QCOMPARE(twentieth->badges(), QStringList{});
        QCOMPARE(twentieth->shownLogos().size(), 2);
        QCOMPARE(twentieth->overflowText(), QStringLiteral("+3"));
        QCOMPARE(fourteenth->overflowText(), QString());
        // The crest is fetched over the network, so it may arrive after the cell has been drawn.
        QTRY_VERIFY(fourteenth->showsPicture(fourteenth->shownLogos().first()));

        fourteenth->click();
        QTRY_COMPARE(page->shownDay(), QDate(2025, 9, 14));
        // The first row is the meeting: its type has no title of its own here and shows as
        // "Match", and its stored 18:00 does not place it after the 15:00 fixture. The meal comes
        // last because it belongs to Seniors A, the second team of the category.
        QStringList titles;
        for (EventsDayRow* candidate : page->dayRows()) titles.append(candidate->title());
        // By team (the category's first team, then the others), then by time.
        QCOMPARE(titles, (QStringList{"Match", "AS Voisine", "FC Rival", "Entrainement", "Repas du club"}));
        EventsDayRow* fixtureRow = row(page, "AS Voisine");
        QVERIFY(fixtureRow);
        // A fixture belongs to the match-data service, so it can only get options such as
        // postponement. A club event can be edited and deleted but has no options.
        QVERIFY(fixtureRow->optionsButton() && !fixtureRow->editButton() && !fixtureRow->deleteButton());
        QCOMPARE(fixtureRow->subtitle(), QStringLiteral("15:00 • Stade Municipal"));
        // The crests arrive from the match-data service and replace the ball in the grid and the list.
        QTRY_VERIFY(fixtureRow->findChild<MatchLogoPreview*>() && fixtureRow->findChild<MatchLogoPreview*>()->showsPicture());
        EventsDayRow* clubMatch = row(page, "FC Rival");
        QVERIFY(clubMatch && clubMatch->editButton() && clubMatch->deleteButton() && !clubMatch->optionsButton());
        QCOMPARE(clubMatch->subtitle(), QStringLiteral("15:30 • Stade de Valbrune"));
        QCOMPARE(row(page, "Entrainement")->subtitle(), QStringLiteral("19:00 • Stade de Valbrune"));
        QCOMPARE(row(page, "Repas du club")->subtitle(), QStringLiteral("20:00 • Club house"));
        EventsDayRow* meeting = row(page, "Match");
        // The meeting carries the title "Match" but must not open the live page, so being tappable
        // cannot depend on the title.
        QVERIFY(meeting && !meeting->isTappable());
        QCOMPARE(meeting->subtitle(), QStringLiteral("Point staff")); // the audience marker is not shown
        save("events_page_month.png");
        // Scrolls to the end so that the second picture shows the day list.
        if (auto* scroll = qobject_cast<QScrollArea*>(page->content())) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        }
        save("events_page_day_list.png");

        // Another month opens on its 1st, without a reload.
        const auto requests = sim()->requests().size();
        page->nextMonthButton()->click();
        QCOMPARE(page->monthCaption()->text(), QStringLiteral("Octobre 2025"));
        QCOMPARE(page->shownDay(), QDate(2025, 10, 1));
        QVERIFY(page->emptyDayLabel() && page->emptyDayLabel()->text() == QStringLiteral("Aucun evenement ce jour."));
        // A day without events must still offer the button to create one.
        QVERIFY(page->singleDateButton());
        QCOMPARE(page->dayCell(2)->day(), QDate(2025, 10, 1)); // a Wednesday
        QCOMPARE(sim()->requests().size(), requests);
        page->previousMonthButton()->click();
        QCOMPARE(page->shownDay(), QDate(2025, 9, 6)); // the chosen day was cleared

        // Another category: its own team and fixtures.
        page->categoryChips()->chip("U13")->click();
        // The new category has to be loaded, so its team and day are checked only after that. The
        // one event is the U13 training on the 14th.
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(page->currentTeamId(), QStringLiteral("T3"));
        QCOMPARE(page->shownDay(), QDate(2025, 9, 14));
        QCOMPARE(page->dayRows().size(), 1);
    }

    void liveMatchLaunch()
    {
        EventsPage* page = openPage();
        QVERIFY(page);
        page->dayCell(13)->click();
        QTRY_VERIFY(row(page, "FC Rival"));
        // If this click opened a page, the depth checked below would not be three.
        QTest::mouseClick(row(page, "Entrainement"), Qt::LeftButton); // not a match: nothing opens
        QTest::mouseClick(row(page, "FC Rival"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<MatchLivesPage*>(m_navigator->currentPage()));
        auto* live = qobject_cast<MatchLivesPage*>(m_navigator->currentPage());
        QCOMPARE(m_navigator->depth(), 3);
        QVERIFY(live->launchData());
        // The backend stores the id as the number 11, and the record carries it as text.
        QCOMPARE(live->launchData()->matchId, QStringLiteral("11"));
        QCOMPARE(live->launchData()->teamLabel, QStringLiteral("Seniors 2"));
        QCOMPARE(live->launchData()->dateText, QStringLiteral("14/09/2025 • 15:30"));
        QVERIFY(live->launchData()->clubIsHome);
        m_navigator->pop();
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QTRY_COMPARE(m_navigator->currentPage(), static_cast<QWidget*>(page));

        QTest::mouseClick(row(page, "AS Voisine"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<MatchLivesPage*>(m_navigator->currentPage()));
        live = qobject_cast<MatchLivesPage*>(m_navigator->currentPage());
        QCOMPARE(live->launchData()->matchId, QStringLiteral("m1"));
        // "ZELK 2" is written only in the fixture, so this shows that the page found the match
        // behind the row instead of building one from the event.
        QCOMPARE(live->launchData()->clubName, QStringLiteral("ZELK 2"));
        QCOMPARE(live->launchData()->dateText, QStringLiteral("14/09/2025 • 15:00"));
        QCOMPARE(live->launchData()->opponentLogo,
                 std::optional<QString>(sim().baseUrl() + "/media/logos/voisine.png"));
    }

    void createOnSeveralDays()
    {
        EventsPage* page = openPage();
        QVERIFY(page);
        EventFormSheet* form = openForm(page->multiDateButton(), "training");
        QVERIFY(form);
        QCOMPARE(form->headingText(), QStringLiteral("Programmer plusieurs entrainements"));
        // A training needs no name, and this form offers no choice of team; the request below
        // carries the page's current team, T2.
        QVERIFY(!form->nameField() && !form->teamField());
        QCOMPARE(form->dates(), QStringList{"2025-09-10"}); // today: no day was chosen
        QCOMPARE(form->dateWordLabel()->text(), QStringLiteral("Date"));

        // The day picker gives the picked days in ascending order.
        form->addDateButton()->click();
        auto* picker = openCard<EventDaysPickerDialog>(*m_navigator);
        QVERIFY(picker);
        QCOMPARE(picker->monthCaption()->text(), QStringLiteral("Septembre 2025"));
        QCOMPARE(picker->cellCount(), 35);
        // Unlike the cells of the month grid, these buttons leave out the blanks, so an index is
        // the day minus one in any month: 9 is the 10th, 21 the 22nd, 2 the 3rd. The days are
        // picked out of order to show that the result is sorted.
        picker->dayButtons()[9]->click(); // unpick the 10th
        picker->dayButtons()[21]->click();
        picker->dayButtons()[2]->click();
        // Moves one month on. The picks made in September must survive the change, since the
        // result holds days of both months.
        picker->showMonth(1);
        QCOMPARE(picker->cellCount(), 35); // October 2025: two blanks, 31 days
        picker->dayButtons()[0]->click();
        save("events_page_day_picker.png");
        picker->validateButton()->click();
        QTRY_COMPARE(form->dates(), (QStringList{"2025-09-03", "2025-09-22", "2025-10-01"}));
        QCOMPARE(form->dateCountLabel()->text(), QStringLiteral("3"));
        QCOMPARE(form->dateWordLabel()->text(), QStringLiteral("Dates"));

        // The time is still missing, so the form must refuse before sending anything. The message
        // names every requirement, not only the one that is missing.
        form->submitButton()->click();
        QCOMPARE(SnackBarHost::shownTexts().value(0), QStringLiteral("Lieu, heure et au moins une date."));
        QCOMPARE(sim()->countRequests("POST", kApi + "/events"), size_t(0));
        form->timeButton()->click();
        auto* clock = openCard<detail::AdminTimePickerDialog>(*m_navigator);
        QVERIFY(clock);
        clock->hourBox()->setValue(7);
        clock->minuteBox()->setValue(5);
        clock->validateButton()->click();
        // Hour and minute are both padded to two digits; 7 and 5 must not become "7:5".
        QTRY_COMPARE(form->timeButton()->text(), QStringLiteral("07:05"));
        save("events_page_create_several.png");

        // The second of three fails: the first exists, the third is not sent, the form keeps the two
        // days that were not created.
        sim()->setFault("POST", kApi + "/events", clubsim::Fault{.status = 500, .times = 1, .after = 1});
        form->submitButton()->click();
        QTRY_COMPARE(SnackBarHost::shownTexts().value(1), QStringLiteral("Erreur API."));
        // The message may come before the form is ready again, and the second submit needs a form
        // that is no longer busy.
        QTRY_VERIFY(!form->isBusy());
        QCOMPARE(form->dates(), (QStringList{"2025-09-22", "2025-10-01"}));
        QList<Json> sent = bodies(sim(), "POST", "/events");
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0]["training_date"], Json("2025-09-03"));
        QCOMPARE(sent[1]["training_date"], Json("2025-09-22"));
        // The body has every field, with empty text for those that do not apply to a training. The
        // venue was not touched, so this is also the form's default venue.
        QCOMPARE(sent[0].dump(), Json({{"team_id", "T2"}, {"type", "training"}, {"training_location", "Stade de Orsimont"},
                                       {"training_date", "2025-09-03"}, {"training_time", "07:05"},
                                       {"match_opponent", ""}, {"match_location", ""}, {"match_time", ""},
                                       {"convocation_location", ""}, {"convocation_time", ""},
                                       {"competition_title", ""}})
                                     .dump());
        QTRY_VERIFY(!page->isLoading()); // the page shows what was created

        // Only the two remaining days may go out. Sending all three again would create 3 September
        // twice.
        form->submitButton()->click();
        QVERIFY(noOverlay(*m_navigator));
        sent = bodies(sim(), "POST", "/events");
        QCOMPARE(sent.size(), 4);
        QCOMPARE(sent[2]["training_date"], Json("2025-09-22"));
        QCOMPARE(sent[3]["training_date"], Json("2025-10-01"));
        // Five seeded events plus three created ones make eight; a day created twice by the retry
        // would show here as nine. The number is copied out inside the callback, where the store
        // is available.
        size_t stored = 0;
        sim()->withStore([&stored](Json& store) { stored = store["events"].size(); });
        QCOMPARE(stored, size_t(8));
        QTRY_VERIFY(page->calendarData() && !page->isLoading());
        page->dayCell(2)->click();
        QTRY_VERIFY(row(page, "Entrainement"));
    }

    void createOnOneDay()
    {
        EventsPage* page = openPage();
        QVERIFY(page);
        page->dayCell(13)->click();
        QTRY_COMPARE(page->shownDay(), QDate(2025, 9, 14));
        // This form takes its day from the one shown on the page, so the heading carries the date
        // and no days can be added.
        EventFormSheet* form = openForm(page->singleDateButton(), "match");
        QVERIFY(form);
        QCOMPARE(form->headingText(), QStringLiteral("Ajout d'un match - 14/09/2025"));
        QVERIFY(!form->addDateButton());
        // Only the teams of the chosen category are offered, in name order; U13 is not among them.
        QCOMPARE(form->teamField()->comboBox()->count(), 2);
        QCOMPARE(form->teamField()->comboBox()->itemText(0), QStringLiteral("Seniors 2"));
        QCOMPARE(form->logoButton()->text(), QStringLiteral("Telecharger un logo"));
        // Choosing the entry for another venue is not enough: its text field is still empty, so
        // the submit below counts the venue as missing, although name and time are filled in.
        form->venueField()->showValue(events_sheets::kOtherVenue);
        form->setTime("20:45");
        form->nameField()->setText("FC Est");
        form->submitButton()->click();
        QCOMPARE(SnackBarHost::shownTexts().value(0), QStringLiteral("Nom, lieu, heure et au moins une date."));
        // The spaces must be gone from the request, which is expected to carry "Terrain annexe".
        form->otherVenueField()->setText("  Terrain annexe ");
        // The list is set by the team's match-data id, and that same id goes out as `team_id`.
        form->teamField()->showValue("T1");
        form->competitionField()->showValue("Amical");
        // Only the path is handed over, to see the button text change; the logo is taken off again
        // before the form is sent.
        form->setLogoPath("/tmp/none.png");
        QCOMPARE(form->logoButton()->text(), QStringLiteral("Changer le logo"));
        form->noLogoButton()->click(); // the request goes out as JSON, without a file
        save("events_page_create_match.png");
        form->submitButton()->click();
        QVERIFY(noOverlay(*m_navigator));
        QTRY_VERIFY(!page->isLoading());
        // A match uses its own place and time fields and leaves the training ones empty. For a
        // training or a meal it is the other way round.
        QCOMPARE(bodies(sim(), "POST", "/events").value(0).dump(),
                 Json({{"team_id", "T1"}, {"type", "match"}, {"training_location", ""},
                       {"training_date", "2025-09-14"}, {"training_time", ""}, {"match_opponent", "FC Est"},
                       {"match_location", "Terrain annexe"}, {"match_time", "20:45"},
                       {"convocation_location", ""}, {"convocation_time", ""}, {"competition_title", "Amical"}})
                     .dump());

        // A meal sends its name as the title.
        form = openForm(page->singleDateButton(), "repas");
        QVERIFY(form);
        QCOMPARE(form->headingText(), QStringLiteral("Ajout d'un repas - 14/09/2025"));
        form->nameField()->setText("Repas de fin");
        form->setTime("12:00");
        form->submitButton()->click();
        QVERIFY(noOverlay(*m_navigator));
        const Json meal = bodies(sim(), "POST", "/events").value(1);
        QCOMPARE(meal["competition_title"], Json("Repas de fin"));
        QCOMPARE(meal["match_opponent"], Json(""));
        // No team was picked this time, so the meal goes to the page's current team.
        QCOMPARE(meal["team_id"], Json("T2"));
    }

    void editEvents_data()
    {
        // Each row opens an event and saves it without a change. The expected text is the full
        // body, so a field that is lost, moved or rewritten on the way through the form fails the
        // row.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        // A meeting keeps its title with its marker, its venue and its type.
        QTest::newRow("meeting") << "Match"
                                 << R"({"team_id":"T2","type":"reunion","training_location":"Salle B","training_date":"2025-09-14","training_time":"18:00","match_opponent":"","match_location":"","match_time":"","convocation_location":"","convocation_time":"","competition_title":"Point staff [[roles:coach,parent]]"})";
        QTest::newRow("training") << "Entrainement"
                                  << R"({"team_id":"T2","type":"training","training_location":"Stade de Valbrune","training_date":"2025-09-14","training_time":"19:00","match_opponent":"","match_location":"","match_time":"","convocation_location":"","convocation_time":"","competition_title":""})";
        // The meal keeps "1", the club's own team id, as stored; it is not turned into "T1" or
        // into the page's current team.
        QTest::newRow("meal") << "Repas du club"
                              << R"({"team_id":"1","type":"repas","training_location":"Club house","training_date":"2025-09-14","training_time":"20:00","match_opponent":"","match_location":"","match_time":"","convocation_location":"","convocation_time":"","competition_title":"Repas du club"})";
        QTest::newRow("match") << "FC Rival"
                               << R"({"team_id":"T2","type":"match","training_location":"","training_date":"2025-09-14","training_time":"","match_opponent":"FC Rival","match_location":"Stade de Valbrune","match_time":"15:30","convocation_location":"","convocation_time":"","competition_title":"Coupe"})";
    }
    void editEvents()
    {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        EventsPage* page = openPage();
        QVERIFY(page);
        page->dayCell(13)->click();
        QTRY_VERIFY(row(page, title));
        row(page, title)->editButton()->click();
        EventFormSheet* form = openCard<EventFormSheet>(*m_navigator);
        QVERIFY(form);
        QCOMPARE(form->headingText(), QStringLiteral("Modifier evenement"));
        if (title == QLatin1String("Match")) {
            // The form hides the marker from the name but has to remember it for saving. "Salle B"
            // is not one of the listed venues, so it is shown as another venue with its text
            // filled in.
            QCOMPARE(form->nameField()->text(), QStringLiteral("Point staff"));
            QCOMPARE(form->venueField()->shownValue(), std::optional<QString>(events_sheets::kOtherVenue));
            QCOMPARE(form->otherVenueField()->text(), QStringLiteral("Salle B"));
        }
        if (title == QLatin1String("FC Rival")) {
            save("events_page_edit_match.png");
        }
        form->submitButton()->click();
        QVERIFY(noOverlay(*m_navigator));
        // The path stops before the event id, so this catches an update to any event, and the
        // count of one shows that saving sends a single request.
        const auto puts = sim()->requests("PUT", kApi + "/events/");
        QCOMPARE(puts.size(), size_t(1));
        QCOMPARE(QString::fromStdString(puts.front().json().dump()), expected);
        QTRY_VERIFY(!page->isLoading());

        // A second edit of the same event, now with a new name. The marker is not in the field the
        // user types in, so the form must put it back after "Bilan".
        if (title == QLatin1String("Match")) {
            // A new title keeps the audience marker.
            page->dayCell(13)->click();
            QTRY_VERIFY(row(page, title));
            row(page, title)->editButton()->click();
            form = openCard<EventFormSheet>(*m_navigator);
            QVERIFY(form);
            form->nameField()->setText("Bilan");
            form->submitButton()->click();
            QVERIFY(noOverlay(*m_navigator));
            QCOMPARE(sim()->requests("PUT", kApi + "/events/").back().json()["competition_title"],
                     Json("Bilan [[roles:coach,parent]]"));
        }
    }

    void editChecksAndFailure()
    {
        EventsPage* page = openPage();
        QVERIFY(page);
        page->dayCell(13)->click();
        QTRY_VERIFY(row(page, "FC Rival"));
        row(page, "FC Rival")->editButton()->click();
        EventFormSheet* form = openCard<EventFormSheet>(*m_navigator);
        QVERIFY(form);
        // A name made only of spaces counts as empty. The edit form has its own message, without
        // the part about dates.
        form->nameField()->setText(" ");
        form->submitButton()->click();
        QCOMPARE(SnackBarHost::shownTexts().value(0), QStringLiteral("Nom, lieu et heure requis."));
        form->nameField()->setText("FC Rival");
        // This fault has no count, so it holds for the rest of the test, for whichever method the
        // form uses on an event.
        sim()->setFault("*", kApi + "/events/:id", clubsim::Fault{.status = 500});
        form->submitButton()->click();
        QTRY_COMPARE(SnackBarHost::shownTexts().value(1), QStringLiteral("Erreur API."));
        QTRY_VERIFY(!form->isBusy());
        // After a failed save the form must stay open and usable, so that the entries are kept and
        // can be sent again.
        QVERIFY(form->submitButton()->isEnabled());
        QVERIFY(OverlayDialog::of(form) && !OverlayDialog::of(form)->isFinished());
    }

    void deleteEvent()
    {
        EventsPage* page = openPage();
        QVERIFY(page);
        page->dayCell(13)->click();
        QTRY_VERIFY(row(page, "Entrainement"));
        row(page, "Entrainement")->deleteButton()->click();
        auto* dialog = openCard<ConfirmDialog>(*m_navigator);
        QVERIFY(dialog);
        QCOMPARE(dialog->textLabel()->text(), QStringLiteral("Supprimer Entrainement ?"));
        // Cancelling must close the dialog without sending anything; the same row is then used
        // again for the real deletion.
        dialog->cancelButton()->click();
        QVERIFY(noOverlay(*m_navigator));
        QCOMPARE(sim()->countRequests("DELETE", kApi + "/events"), size_t(0));

        row(page, "Entrainement")->deleteButton()->click();
        dialog = openCard<ConfirmDialog>(*m_navigator);
        QVERIFY(dialog);
        // Taken before confirming, because the page may report that it is not loading before the
        // new read has begun. Waiting for this number to grow rules out looking at the old data.
        const size_t reads = sim()->countRequests("GET", kApi + "/events");
        dialog->confirmButton()->click();
        QTRY_COMPARE(sim()->countRequests("DELETE", kApi + "/events/10"), size_t(1));
        // The page reads the events again after the delete; the days are looked at once that read is done.
        QTRY_VERIFY(sim()->countRequests("GET", kApi + "/events") > reads);
        QTRY_VERIFY(!page->isLoading() && page->calendarData());
        page->dayCell(13)->click();
        // Seeing another event of the 14th first proves that the list is back; on an empty list
        // the next check would pass for the wrong reason.
        QTRY_VERIFY(row(page, "FC Rival"));
        QVERIFY(!row(page, "Entrainement"));
    }

    void postponementSwitch()
    {
        EventsPage* page = openPage();
        QVERIFY(page);
        page->dayCell(13)->click();
        QTRY_VERIFY(row(page, "AS Voisine"));
        row(page, "AS Voisine")->optionsButton()->click();
        auto* sheet = openCard<MatchOptionsSheet>(*m_navigator);
        QVERIFY(sheet);
        // No flag is stored in the seed, so the match counts as not postponed.
        QVERIFY(!sheet->toggle()->isChecked());
        save("events_page_match_options.png");

        // The switch shows the stored state and takes no second press while its request runs.
        sim()->setFault("POST", kApi + "/match-flags", clubsim::Fault{.delayMs = 300, .times = 1});
        sheet->toggle()->click();
        QVERIFY(!sheet->toggle()->isChecked());
        QVERIFY(!sheet->toggle()->isEnabled());
        QTRY_VERIFY(sheet->toggle()->isChecked());
        QVERIFY(sheet->toggle()->isEnabled());
        // The page's id for this event is split into match and team for the request.
        QCOMPARE(bodies(sim(), "POST", "/match-flags").value(0).dump(),
                 Json({{"match_id", "m1"}, {"team_id", "T2"}, {"postponed", true}}).dump());
        // `value` gives false for a key that is absent, so true here means the page stored the
        // flag under match first, then team.
        QCOMPARE(page->matchFlags().value("m1|T2"), true);
        OverlayDialog::of(sheet)->dismiss();
        QVERIFY(noOverlay(*m_navigator));

        // Reopened without a reload, the switch is on; a failed flip leaves it on.
        row(page, "AS Voisine")->optionsButton()->click();
        sheet = openCard<MatchOptionsSheet>(*m_navigator);
        QVERIFY(sheet && sheet->toggle()->isChecked());
        // Unlike the delay above, this fault has no count and stays until it is cleared before the
        // reload.
        sim()->setFault("POST", kApi + "/match-flags", clubsim::Fault{.status = 500});
        sheet->toggle()->click();
        QTRY_COMPARE(SnackBarHost::shownTexts().value(0), QStringLiteral("Erreur API (report)."));
        QTRY_VERIFY(sheet->toggle()->isEnabled());
        QVERIFY(sheet->toggle()->isChecked());
        QCOMPARE(page->matchFlags().value("m1|T2"), true);
        OverlayDialog::of(sheet)->dismiss();
        QVERIFY(noOverlay(*m_navigator));

        // A new load reads the stored flag.
        sim()->clearFaults();
        page->reload();
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(page->matchFlags().value("m1|T2"), true);

        // An id that does not read is refused.
        awaitTask(page->openScorencoMatchOptions(
            EventEntry::fromJson(Json{{"id", "scorenco_T2_2025-09-14"}, {"type", "match"}})));
        QCOMPARE(SnackBarHost::shownTexts().value(1), QStringLiteral("Match Score'n'co invalide."));
    }

    void loadFailures()
    {
        // Unreadable teams and events leave the fixtures of the default team.
        m_sim->sim().reset(seed());
        sim()->setFault("GET", kApi + "/custom-teams", clubsim::Fault{.status = 500});
        sim()->setFault("GET", kApi + "/events", clubsim::Fault{.status = 500});
        sim()->setFault("GET", kApi + "/match-flags", clubsim::Fault{.status = 500});
        m_navigator = std::make_unique<Navigator>();
        m_navigator->push(new QWidget);
        m_navigator->resize(1280, 720);
        m_navigator->show();
        auto* page = new EventsPage;
        m_navigator->push(page);
        // Waits for data although three reads fail: each failure must leave its part empty and not
        // hold up the calendar.
        QTRY_VERIFY_WITH_TIMEOUT(page->calendarData().has_value(), 15000);
        QVERIFY(!page->categoryChips());
        // Without teams there are no categories, so no chips, and the page falls back on the
        // built-in default team. The seed gives that team no fixtures, hence a calendar that is
        // loaded but empty.
        QCOMPARE(page->currentTeamId(), events_page::defaultScorencoTeamId());
        QVERIFY(page->calendarData()->events.isEmpty());
        // Creating events must remain possible after a failed load.
        QVERIFY(page->multiDateButton());
    }
};

// Supplies `main` with the application object that the widgets need. The generated file has to be
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(EventsPageTest)
#include "tst_events_page.moc"
