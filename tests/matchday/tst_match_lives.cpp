// The live match page: the rules of the report (titles, minutes, names, match objects), and the
// page itself against the local club backend: a whole match with its notices and stats, closing and
// reopening mid-match, saves that are retried, notices that are sent once at their event, the
// read-only mode and the finish flow.

#include "core/clock.h"
#include "pages/matchday/match_lives_page.h"
#include "pages/matchday/match_lives_widgets.h"
#include "services/auth_service.h"
#include "services/live_match_model.h"
#include "services/live_match_sync.h"
#include "support/fake_auth_plugin.h"
#include "support/grab.h"
#include "support/program_look.h"
#include "support/sim_fixture.h"
#include "support/test_settings.h"
#include "ui/navigator.h"
#include "ui/overlay_dialog.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using clubsim::Json;
using namespace live_match;
namespace lp = detail::live_page;

namespace {

// Route prefix under which the simulated backend records its requests. Tests append the route to
// it, so a count on "/push-send" must be asked for as kApi + "/push-send".
const std::string kApi = "/wp-json/club/v1";
// The present moment for the page. The provider set in initTestCase reads this variable at each
// call, so assigning to it moves time at once, and init() puts it back to 15:30 before every test.
QDateTime g_now;

// The club flag is written as the number 1 or 0, not as text, because text flags are not counted
// when the club's team is looked up (see readsMatchObjects).
Json team(const std::string& id, const std::string& role, int club, const std::string& name, int score = 0)
{
    return Json{{"team_id", id}, {"role", role}, {"is_team_of_club", club}, {"name", name}, {"score", score}};
}

// The home team stands first in both layouts, so teams[0] is the home side whichever club that is,
// and tests write or read its score by that index. The default kick-off at 20:00 lies after the
// 15:30 of g_now, so a match opened with it has not started. A test that needs a finished match
// passes an earlier time.
Json matchRaw(bool clubHome, const std::string& matchId, const std::string& date = "2026-03-14T20:00:00")
{
    Json club = team("t-100", clubHome ? "home" : "away", 1, "ZELK SENIORS M1");
    Json rival = team("t-200", clubHome ? "away" : "home", 0, "FC Rival");
    return Json{{"id", matchId}, {"date", date}, {"teams", clubHome ? Json::array({club, rival}) : Json::array({rival, club})}};
}

// The launch record for the fixture's match. Its identifiers must stay equal to those in seed():
// "t-100" and "m-1" are what tie the page to the convocation and to the saved live row.
LiveMatchLaunchData launch(bool clubHome, const std::string& matchId = "m-1")
{
    LiveMatchLaunchData data;
    data.teamLabel = QStringLiteral("Seniors A");
    data.teamId = QStringLiteral("t-100");
    data.matchId = QString::fromStdString(matchId);
    data.clubName = QStringLiteral("ZELK");
    data.opponentName = QStringLiteral("FC Rival");
    data.dateText = QStringLiteral("Samedi 14 Mars | 20:00");
    data.clubIsHome = clubHome;
    data.raw = matchRaw(clubHome, matchId);
    return data;
}

// The report of the launch record's match (club at home, 0 - 0) in the first half, as saved at
// `snapshot` with `elapsed` seconds on the clock.
HomeLiveResultEntry firstHalfReport(int elapsed, bool clockRunning, const QDateTime& snapshot)
{
    // The seconds are those at the moment of `snapshot`, not now. With clockRunning true the page
    // adds the time since then when it opens: 1200 s saved 90 s ago reads 1290 s.
    HomeLiveResultEntry entry;
    entry.teamLabel = QStringLiteral("Seniors A");
    entry.teamId = QStringLiteral("t-100");
    entry.matchId = QStringLiteral("m-1");
    entry.clubName = QStringLiteral("ZELK");
    entry.opponentName = QStringLiteral("FC Rival");
    entry.clubIsHome = true;
    entry.elapsedSeconds = elapsed;
    entry.clockRunning = clockRunning;
    entry.clockSnapshotIso = ::detail::localIsoDateTime(snapshot);
    entry.raw = buildLiveRaw(true, 0, 0, matchRaw(true, "m-1"), MatchStatus::firstHalf);
    return entry;
}

// The uid links this backend user to the sign-in account added in initTestCase, and the role
// decides whether the page offers its controls. The email is built from the uid so that both sides
// agree.
Json user(int id, const std::string& uid, const std::string& role)
{
    return Json{{"id", id},
                {"firebase_uid", uid},
                {"email", uid + "@club.fr"},
                {"roles", Json::array({role})},
                {"account_status", "active"},
                {"last_seen_at", "2026-03-01 10:00:00"}};
}

Json seed()
{
    // The names are mixed in case and order on purpose. "BLEU Vert" and "vert bleu" both read
    // "Vert BLEU" once formatted, so these four players give three choices in the sheets.
    Json players = Json::array({Json{{"player_id", "1"}, {"player_name", "BLEU Vert"}},
                                Json{{"player_id", "2"}, {"player_name", "vert bleu"}},
                                Json{{"player_id", "3"}, {"player_name", "NOIR Rouge"}},
                                Json{{"player_id", "4"}, {"player_name", "jaune Orange"}}});
    // home_slides starts empty, so no live report exists until the page saves one or a test puts
    // one there.
    return Json{{"users", Json::array({user(1, "uid-rep", "reporter"), user(2, "uid-coach", "coach"),
                                       user(3, "uid-admin", "Admin")})},
                {"convocations", Json::array({Json{{"match_id", "m-1"},
                                                   {"team_id", "t-100"},
                                                   {"is_published", true},
                                                   {"players", players}}})},
                {"home_slides", Json::array()}};
}

// Parses the bodies of all requests recorded for one method and route, in the order the fixture
// lists them. Tests that index the result, such as pushes[0] for kick-off, depend on that order.
QList<Json> bodies(SimFixture& sim, const std::string& method, const std::string& path)
{
    QList<Json> out;
    for (const auto& request : sim->requests(method, kApi + path)) {
        out.append(request.json());
    }
    return out;
}

// A notice without a title adds an empty string rather than being skipped, so the size of the list
// is also the number of notices posted.
QStringList pushTitles(SimFixture& sim)
{
    QStringList titles;
    for (const Json& body : bodies(sim, "POST", "/push-send")) {
        titles.append(QString::fromStdString(body.value("title", std::string())));
    }
    return titles;
}

// The saved live row of the backend, read as the page reads it.
std::optional<HomeLiveResultEntry> savedRow(SimFixture& sim)
{
    // The live report travels as a home slide: the label "__live_result_" plus the team identifier
    // marks it, and the report itself is JSON text in the sponsor_image_url field. The result is
    // empty until such a row exists, and with several matching rows the last one wins.
    std::optional<HomeLiveResultEntry> found;
    sim->withStore([&found](Json& store) {
        for (const Json& row : store.value("home_slides", Json::array())) {
            if (row.value("team_label", std::string()) == "__live_result_t-100") {
                found = HomeLiveResultEntry::fromMap(json::parse(row.value("sponsor_image_url", std::string())));
            }
        }
    });
    return found;
}

// Matches the exact text and only visible widgets, so a hidden button of the same label is passed
// over. Returns null when there is no match, which tests use to prove that a button is absent.
template <typename T>
T* findByText(QWidget* root, const QString& text)
{
    for (T* widget : root->findChildren<T*>()) {
        if (widget->isVisible() && widget->text() == text) {
            return widget;
        }
    }
    return nullptr;
}

} // namespace

// Sign-in objects live for the whole run, while the backend and the window are rebuilt around each
// test and each data row. The helpers drive the page through its real buttons and sheets, and a
// failed check inside a void helper returns from that helper only: the test goes on after it,
// already marked as failed.
class MatchLivesTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_settingsDir;
    // Holds the reports the page keeps on this machine. init() removes it, otherwise a test would
    // reopen the report left by the one before, since nearly all of them use match "m-1".
    QTemporaryDir m_localDir;
    // Declared before the auth plugin, which is built with a pointer to it. Members are destroyed
    // in reverse order, so the messenger outlives the plugin even without cleanupTestCase.
    std::unique_ptr<FakeMessenger> m_messenger;
    std::unique_ptr<FakeAuthPlugin> m_auth;
    std::unique_ptr<SimFixture> m_sim;
    std::unique_ptr<Navigator> m_navigator;

    // Valid only between init() and cleanup(). Outside them the pointer is null.
    SimFixture& sim() { return *m_sim; }

    // Restoring a session takes effect later, through events, so the helper waits until the
    // current user carries the asked uid. A page opened before that could load its access rights
    // for the previous user.
    void signIn(const std::string& uid)
    {
        m_auth->restoreSession(uid);
        QVERIFY(waitUntil([&uid] {
            const auto& user = FirebaseAuth::instance().currentUser();
            return user && user->uid == QString::fromStdString(uid);
        }));
    }

    // Opens the page and returns it once the match, the reporter's rights and the kept report are
    // all loaded. Returning earlier would let a test press a button whose effect the restore could
    // still overwrite.
    MatchLivesPage* open(std::optional<LiveMatchLaunchData> data)
    {
        auto* page = new MatchLivesPage(std::move(data));
        m_navigator->push(page);
        // QVERIFY leaves by a plain return, which does not compile in a function that returns a
        // pointer. The void lambda gives it a place to return from. After a failure the page is
        // still handed back.
        [&] {
            QVERIFY(waitUntil([page] {
                return !page->isLoadingMatch() && !page->isLoadingReporterAccess() && page->hasRestored();
            }));
            // Waiting for a quiet network keeps the requests made by opening the page from mixing
            // with those a test provokes and counts.
            QVERIFY(waitUntil(networkIdle));
        }();
        processPendingEvents();
        return page;
    }

    // Pops the page, lets pending events run and then waits for the network, so that request
    // counts taken afterwards are settled.
    void closePage()
    {
        m_navigator->pop();
        processPendingEvents();
        QVERIFY(waitUntil(networkIdle));
    }

    // The chooser or dialog on top of the window.
    QWidget* topCard()
    {
        // Stays null when no unfinished overlay is seen before the wait ends. The result of the
        // wait is dropped on purpose: callers check the card themselves.
        QWidget* card = nullptr;
        (void)waitUntil([this, &card] {
            // Only the last overlay counts. One that is already finished makes the wait go on, so
            // in a chain of sheets the helper never returns the sheet just answered but waits for
            // the next one.
            const auto overlays = OverlayDialog::openOverlays(m_navigator.get());
            if (overlays.isEmpty() || overlays.last()->isFinished()) {
                return false;
            }
            card = overlays.last()->card();
            return card != nullptr && card->isVisible();
        });
        processPendingEvents();
        return card;
    }

    // Waits for the button before pressing it, because many buttons appear only after a sheet
    // opens or a status changes. On failure the message is the label that was not found.
    void click(QWidget* root, const QString& text)
    {
        QPushButton* button = nullptr;
        QVERIFY2(waitUntil([&] { return (button = findByText<QPushButton>(root, text)) != nullptr; }),
                 qPrintable(text));
        button->click();
        processPendingEvents();
    }

    // Searches inside one panel because both panels carry the same labels: "BUT" alone would not
    // say which side scored.
    void chip(MatchLivesPage* page, const QString& panel, const QString& text)
    {
        auto* box = page->findChild<QWidget*>(panel);
        QVERIFY(box != nullptr);
        click(box, text);
    }

    // Enters the text as given, without checking it, so tests can also send letters or negative
    // numbers and look at how the page reads them.
    void typeMinute(const QString& text)
    {
        QWidget* card = topCard();
        QVERIFY(card != nullptr);
        auto* field = card->findChild<QLineEdit*>(QStringLiteral("LiveMinuteField"));
        QVERIFY(field != nullptr);
        field->setText(text);
        click(card, QStringLiteral("Valider"));
    }

    // Fetches the top card anew at each call, so two picks in a row answer two successive sheets.
    void pick(const QString& text)
    {
        QWidget* card = topCard();
        QVERIFY(card != nullptr);
        click(card, text);
    }

    // A club goal through its three sheets.
    void clubGoal(MatchLivesPage* page, const QString& minute, const QString& scorer, const QString& assister)
    {
        // The sheets come in a fixed order: minute, scorer, assister. The scorer is not offered as
        // his own assister, so the two names must differ, and "Aucun passeur" stands for a goal
        // without assister.
        chip(page, QStringLiteral("LiveClubPanel"), QStringLiteral("BUT"));
        typeMinute(minute);
        pick(scorer);
        pick(assister);
        processPendingEvents();
    }

    // The opponent's goal asks for its minute alone. No scorer is recorded, as the club has no
    // list of the other side's players.
    void opponentGoal(MatchLivesPage* page, const QString& minute)
    {
        chip(page, QStringLiteral("LiveOpponentPanel"), QStringLiteral("BUT"));
        typeMinute(minute);
    }

    // Goes through the header button, so it works only while the page offers that label. For "Fin
    // du match" this path matters: the button first asks for the final score, and the status
    // changes only once the questions are answered.
    void status(MatchLivesPage* page, const QString& label)
    {
        auto* header = page->findChild<QWidget*>(QStringLiteral("LiveHeaderCard"));
        click(header, label);
    }

    // The first field takes the club's score and the second the opponent's. Each test that calls
    // this has the club at home.
    void confirmScore(int club, int opponent)
    {
        QWidget* card = topCard();
        QVERIFY(card != nullptr);
        const auto fields = card->findChildren<QLineEdit*>(QStringLiteral("LiveScoreField"));
        QCOMPARE(fields.size(), 2);
        fields[0]->setText(QString::number(club));
        fields[1]->setText(QString::number(opponent));
        click(card, QStringLiteral("Confirmer"));
    }

    // `entry` counts the missing goals from 0, not the goals of the match: with one goal recorded,
    // entry 0 is the second goal.
    void chooseScorer(QWidget* card, int entry, const QString& name)
    {
        auto boxes = card->findChildren<QComboBox*>(QStringLiteral("LiveScorerBox"));
        QVERIFY(entry < boxes.size());
        const int row = boxes[entry]->findText(name);
        QVERIFY(row >= 0);
        boxes[entry]->setCurrentIndex(row);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex.
        // Without this signal a dialog that listens to activated would not notice the new scorer.
        Q_EMIT boxes[entry]->activated(row);
    }

    // Texts come in the order findChildren gives the labels. For the timeline the tests expect the
    // latest event first.
    QStringList labelsOf(QWidget* root, const QString& objectName)
    {
        QStringList texts;
        for (QLabel* label : root->findChildren<QLabel*>(objectName)) {
            texts.append(label->text());
        }
        return texts;
    }

    // Does nothing unless pictures were asked for, so the calls spread over the tests cost nothing
    // in a normal run. The size check holds at a display scale of 1 only: at scale 2 the grabbed
    // image would be 2560 by 1440.
    void shoot(const QString& name)
    {
        if (!grabsAsked()) {
            return;
        }
        QTest::qWait(30);
        const QImage shot = m_navigator->grab().toImage();
        QCOMPARE(shot.size(), QSize(1280, 720));
        QVERIFY(saveGrab(shot, name));
    }

private Q_SLOTS:
    // Sets up what the whole run shares. The settings, the local directory and the clock are
    // redirected before the first page exists, so no test reads or writes the user's own data or
    // depends on the time of day.
    void initTestCase()
    {
        QVERIFY(useTestSettings(m_settingsDir));
        useProgramLook();
        live_local_store::directoryOverride() = m_localDir.path();
        g_now = QDateTime(QDate(2026, 3, 14), QTime(15, 30));
        Clock::setNowProvider([] { return g_now; });
        SnackBarHost::setDurationOverrideForTests(1);
        MatchLivesPage::tickIntervalMs() = 3600 * 1000; // the clock moves only when a test says so
        // Short enough for retries to happen within a test. Tests that prove that nothing is
        // resent wait four times this value, 240 ms, so several retries would have had time to
        // show.
        LiveMatchSync::retryDelayMs() = 60;
        m_messenger = std::make_unique<FakeMessenger>();
        // Clears any state left in the shared instance before the plugin is built. The wait at the
        // end then makes sure that the first auth state has arrived before a test signs in.
        FirebaseAuth::instance().resetForTest();
        m_auth = std::make_unique<FakeAuthPlugin>(m_messenger.get());
        m_auth->addAccount("uid-rep@club.fr", "secret1", "uid-rep");
        m_auth->addAccount("uid-coach@club.fr", "secret1", "uid-coach");
        m_auth->addAccount("uid-admin@club.fr", "secret1", "uid-admin");
        AuthService::attach(m_messenger.get());
        QVERIFY(waitUntil([] { return FirebaseAuth::instance().hasState(); }));
    }

    // Releases the plugin before the messenger it was built on, then gives the clock and the local
    // directory back their normal source.
    void cleanupTestCase()
    {
        FirebaseAuth::instance().resetForTest();
        m_auth.reset();
        m_messenger.reset();
        Clock::resetNowProvider();
        live_local_store::directoryOverride().clear();
    }

    // Runs before every test and every data row. Anything a test changes in shared state, such as
    // the time or the tick period, has to be put back here.
    void init()
    {
        g_now = QDateTime(QDate(2026, 3, 14), QTime(15, 30));
        // halfTimeAndTheRunningClock shortens this period to 10 ms. Left that way, the clock would
        // run by itself in the tests after it and break their exact seconds.
        MatchLivesPage::tickIntervalMs() = 3600 * 1000;
        SnackBarHost::clearShownTexts();
        // Removes the directory itself along with its files, so a test that writes a report by
        // hand must create it again first.
        QDir(m_localDir.path()).removeRecursively();
        m_sim = std::make_unique<SimFixture>(seed());
        m_navigator = std::make_unique<Navigator>();
        // An empty bottom page, so that closePage() has something to go back to when it pops the
        // match page.
        m_navigator->push(new QWidget);
        m_navigator->resize(1280, 720);
        m_navigator->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_navigator.get()));
        // A reporter by default, since most tests need the controls. A test about other roles
        // signs in again before it opens the page.
        signIn("uid-rep");
    }

    // The window goes first, while the backend is still there to answer. Only when the network is
    // quiet is the backend removed, so no request is left without a server and no late answer
    // reaches the next test.
    void cleanup()
    {
        m_navigator.reset();
        processPendingEvents();
        QVERIFY(waitUntil(networkIdle));
        processPendingEvents();
        m_sim.reset();
    }

    // ---- Rules ----

    void goalTitlesAlongAMatch_data()
    {
        QTest::addColumn<QString>("clubName");
        QTest::addColumn<QString>("opponentName");
        QTest::addColumn<QString>("goals"); // who scores, in order: c = club, o = opponent
        QTest::addColumn<QStringList>("titles");
        const QString ball = QStringLiteral("\u26BD ");
        // The title depends on the score after the goal. Here it runs 1-0 (lead), 2-0 (plain
        // goal), 2-1 (plain goal), 2-2 (equaliser), 2-3 (lead).
        QTest::newRow("club leads, opponent comes back")
            << "ZELK" << "FC Rival" << "ccooo"
            << QStringList{ball + "Avantage ZELK", ball + "BUT ZELK", ball + "BUT FC Rival",
                           ball + "Egalisation FC Rival", ball + "Avantage FC Rival"};
        // Both sides share a name, so the title can't be worked out by comparing names: it has to
        // follow the flag that says who scored. The score runs 0-1, 1-1, 1-2.
        QTest::newRow("two sides of one name")
            << "Union" << "Union" << "oco"
            << QStringList{ball + "Avantage Union", ball + "Egalisation Union", ball + "Avantage Union"};
        // The score runs 0-1, 1-1, 2-1, 3-1: only the goal that takes the lead is an "Avantage",
        // and the next one by the same side is a plain "BUT".
        QTest::newRow("one name, the club runs away")
            << "Union" << "Union" << "occc"
            << QStringList{ball + "Avantage Union", ball + "Egalisation Union", ball + "Avantage Union",
                           ball + "BUT Union"};
    }

    void goalTitlesAlongAMatch()
    {
        QFETCH(QString, clubName);
        QFETCH(QString, opponentName);
        QFETCH(QString, goals);
        QFETCH(QStringList, titles);
        int club = 0;
        int opponent = 0;
        QStringList got;
        for (QChar who : goals) {
            const bool clubScored = who == QLatin1Char('c');
            (clubScored ? club : opponent) += 1;
            // The goal is already counted in both scores passed here. Passing the score from
            // before the goal would turn a 1-1 equaliser into a 0-1.
            got.append(goalNoticeTitle(clubScored, clubScored ? clubName : opponentName, club, opponent));
        }
        QCOMPARE(got, titles);
    }

    void minuteReadings_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<QString>("clock");
        // A minute is counted as soon as it begins, so seconds are rounded up: 1 s and 60 s are
        // both in minute 1, and 61 s is in minute 2. Zero stays 0'. The clock text shows the
        // elapsed time and is not rounded.
        QTest::newRow("kick-off") << 0 << "0'" << "00:00";
        QTest::newRow("first second") << 1 << "1'" << "00:01";
        QTest::newRow("59 s") << 59 << "1'" << "00:59";
        QTest::newRow("60 s") << 60 << "1'" << "01:00";
        QTest::newRow("61 s") << 61 << "2'" << "01:01";
        QTest::newRow("half-time") << 2700 << "45'" << "45:00";
        QTest::newRow("full time") << 5400 << "90'" << "90:00";
        // 6030 s is 100 minutes and 30 seconds. The clock goes on past 99 minutes without turning
        // into hours, and the minute rounds up to 101.
        QTest::newRow("beyond 99 minutes") << 6030 << "101'" << "100:30";
    }

    void minuteReadings()
    {
        QFETCH(int, seconds);
        QFETCH(QString, minute);
        QFETCH(QString, clock);
        QCOMPARE(minuteTextFromValue(clockMinute(seconds)), minute);
        QCOMPARE(clockText(seconds), clock);
    }

    void namesAndGoalDetails()
    {
        // An upper-case first word followed by one that is not is taken as the family name and
        // moved to the end. Otherwise the first word is capitalised and the rest put in upper
        // case: "BLEU VERT" keeps its order, a single word is only capitalised, and blanks give an
        // empty name.
        const QList<std::pair<QString, QString>> names{{"BLEU vert", "Vert BLEU"}, {"vert bleu", "Vert BLEU"},
                                                       {"BLEU VERT", "Bleu VERT"}, {"BLEU", "Bleu"},
                                                       {"  ", ""},                 {"jean DE LA tour", "Jean DE LA TOUR"}};
        for (const auto& [raw, shown] : names) {
            QCOMPARE(formatPlayerName(raw), shown);
        }
        // Formatting comes before duplicates are removed, so two spellings of one player become
        // one entry. Empty names are dropped and the rest is sorted: four names in, two out.
        QCOMPARE(convocationNames({"BLEU Vert", "vert bleu", "", "alpha Zed"}),
                 (QStringList{"Alpha ZED", "Vert BLEU"}));

        // Scorer and assister share the one detail text: the scorer on the first line, then a line
        // starting with "Passeur : ". The two reading functions take it apart again, so the writer
        // and the readers must keep the same form.
        LiveEvent goal{"12'", "BUT", goalDetailText("Vert BLEU", QStringLiteral("  Rouge NOIR ")), EventType::goal,
                       EventSide::home, std::nullopt};
        QCOMPARE(goal.detail, QStringLiteral("Vert BLEU\nPasseur : Rouge NOIR"));
        QCOMPARE(goalScorerName(goal), QStringLiteral("Vert BLEU"));
        QCOMPARE(goalAssisterName(goal), std::optional<QString>(QStringLiteral("Rouge NOIR")));
        QCOMPARE(goalDetailText("Vert BLEU", QStringLiteral("   ")), QStringLiteral("Vert BLEU"));
        // The assister line is present but empty. It reads as no assister, and the same goal is
        // used below to check that the stats then carry an empty assister_name.
        goal.detail = QStringLiteral("Vert BLEU\nPasseur : ");
        QCOMPARE(goalAssisterName(goal), std::nullopt);
        // A club goal without scorer stays out of the stats; the opponent's goals never count.
        const LiveEvent anonymous{"30'", "BUT", "", EventType::goal, EventSide::home, std::nullopt};
        const LiveEvent theirs{"40'", "BUT", "", EventType::goal, EventSide::away, std::nullopt};
        const QList<Json> stats = matchStatsGoals({theirs, anonymous, goal}, EventSide::home);
        QCOMPARE(stats.size(), 1);
        // Compared as text, so the order of the keys and the spacing are checked as well as the
        // values.
        QCOMPARE(QString::fromStdString(json::dump(stats.first()).toStdString()),
                 QStringLiteral(R"({"type":"goal","minute":"12'","player_name":"Vert BLEU","assister_name":""})"));
        // Unknown kinds are dropped; a missing minute reads 0'.
        QVERIFY(!eventFromMap(Json{{"type", "penalty"}, {"side", "home"}}));
        QVERIFY(!eventFromMap(Json{{"type", "goal"}, {"side", "left"}}));
        const auto card = eventFromMap(Json{{"type", "card"}, {"side", "away"}, {"card_color", "red"}});
        QVERIFY(card);
        QCOMPARE(card->minute, QStringLiteral("0'"));
        QCOMPARE(card->cardColor, std::optional<CardColor>(CardColor::red));
        // Writing an event to its map and reading it back must give an equal event, here with a
        // line break and trailing text in the detail. Saved reports rely on this.
        QCOMPARE(eventFromMap(eventToMap(goal)), std::optional<LiveEvent>(goal));
    }

    void readsMatchObjects()
    {
        // Names without the category suffix; a name that is only the suffix falls through.
        const Json named{{"name_in_club", "SENIOR M2"}, {"name_in_competition", "ZELK SENIORS M1"}};
        // Once its suffix is removed, "SENIOR M2" is empty, so the next name is tried and "ZELK
        // SENIORS M1" gives "ZELK". The fallback "X" is not reached.
        QCOMPARE(teamNameByData(named, "X"), QStringLiteral("ZELK"));
        // Here the only name is nothing but a suffix, so the fallback given by the caller is used.
        QCOMPARE(teamNameByData(Json{{"name", "SENIOR M2"}}, "ZELK"), QStringLiteral("ZELK"));
        // "is_team_of_club" as text does not count; the name words still find the club.
        const Json textual{{"teams", Json::array({Json{{"team_id", "9"}, {"role", "home"}, {"is_team_of_club", "0"}, {"name", "Stade Nord"}},
                                                  Json{{"team_id", "5"}, {"role", "away"}, {"is_team_of_club", "1"}, {"name", "Valbrune FC"}}})}};
        // The text flags would point to the away team too, but they are ignored. The lookup must
        // also not simply take the first team, which here is the opponent.
        QCOMPARE(json::textForm(clubTeam(textual)->at("team_id")), QStringLiteral("5"));
        QVERIFY(!isClubHome(textual, "5"));
        // The context must agree with the lookups above: names, and the side the club plays on,
        // come from the same choice of team.
        const LiveMatchContext context = LiveMatchContext::fromMap(textual, "5", "Seniors A");
        QCOMPARE(context.clubName, QStringLiteral("Valbrune FC"));
        QCOMPARE(context.opponentName, QStringLiteral("Stade Nord"));
        QVERIFY(!context.clubIsHome);
        // Without a home team the club plays at home.
        QVERIFY(isClubHome(Json{{"teams", Json::array({Json{{"team_id", "9"}, {"role", "away"}}})}}, "5"));
        // Dates: a time of day alone is no date, even with a date further on.
        QCOMPARE(formatDate(Json{{"time", "15:00"}, {"date", "2024-09-14"}}), QStringLiteral("--"));
        QCOMPARE(formatDate(Json{{"date", "2024-09-14T15:00:00"}}), QStringLiteral("Samedi 14 Septembre | 15:00"));
        // The live raw map carries the status and both scores by venue.
        const Json live = buildLiveRaw(false, 2, 1, matchRaw(false, "m-1"), MatchStatus::halftime);
        // The scores are given as club 2, opponent 1 and stored by venue, so with the club away
        // the home team holds 1. Reading them back needs the same venue flag: with `true` the two
        // would be swapped.
        QCOMPARE(matchStatusFromRaw(live), MatchStatus::halftime);
        QCOMPARE(clubScoreFromRaw(live, false), 2);
        QCOMPARE(opponentScoreFromRaw(live, false), 1);
        // The status may also stand under "state", and case and surrounding spaces do not matter.
        // A match that is only scheduled reads as not started.
        QCOMPARE(matchStatusFromRaw(Json{{"state", " FULL_TIME "}}), MatchStatus::finished);
        QCOMPARE(matchStatusFromRaw(Json{{"status", "scheduled"}}), MatchStatus::preMatch);
    }

    // ---- The page over the club backend ----

    void reportsAWholeMatch()
    {
        MatchLivesPage* page = open(launch(true));
        QVERIFY(page->canReport());
        // Three names from the four convened players, as two of them format to the same name.
        QCOMPARE(page->playerNames(), (QStringList{"Jaune ORANGE", "Rouge NOIR", "Vert BLEU"}));
        auto* header = page->findChild<lp::HeaderCard*>(QStringLiteral("LiveHeaderCard"));
        QCOMPARE(header->badgeText(), QStringLiteral("A VENIR"));

        status(page, QStringLiteral("Debut du match"));
        QCOMPARE(page->status(), MatchStatus::firstHalf);
        QVERIFY(page->isClockRunning());
        clubGoal(page, QStringLiteral("12"), QStringLiteral("Vert BLEU"), QStringLiteral("Rouge NOIR"));
        opponentGoal(page, QStringLiteral("20"));
        QCOMPARE(header->scoreText(), QStringLiteral("1  -  1"));
        // Notices are sent on their own and not in a queue with the saves. Waiting for the first
        // three here keeps the half-time notice from being recorded before them in the order
        // checked below.
        QVERIFY(waitUntil([this] { return pushTitles(sim()).size() == 3; }));
        status(page, QStringLiteral("Mi-temps"));
        // The time in g_now has not moved, so 45:00 comes from the change of status alone.
        QCOMPARE(header->clockText(), QStringLiteral("45:00"));
        status(page, QStringLiteral("Reprise"));
        // A shot and a foul go straight to the timeline, without a sheet and without a notice: the
        // list of titles below has no entry for them.
        chip(page, QStringLiteral("LiveClubPanel"), QStringLiteral("TIR"));
        chip(page, QStringLiteral("LiveOpponentPanel"), QStringLiteral("FAUTE"));

        // Two club goals at the end, one recorded: the dialog asks for the second.
        status(page, QStringLiteral("Fin du match"));
        // The confirmed 2 is one more than the single club goal on the timeline. This difference
        // is what opens the next dialog.
        confirmScore(2, 1);
        QWidget* dialog = topCard();
        QCOMPARE(dialog->objectName(), QStringLiteral("LiveMissingGoalsDialog"));
        chooseScorer(dialog, 0, QStringLiteral("Jaune ORANGE"));
        dialog->findChild<QLineEdit*>()->setText(QStringLiteral("88"));
        click(dialog, QStringLiteral("Valider"));
        QVERIFY(waitUntil([page] { return page->status() == MatchStatus::finished; }));
        // Kick-off, two goals, half-time, restart and the end make six. The goal added afterwards
        // for minute 88 sends none, since it is not news any more.
        QVERIFY(waitUntil([this] { return pushTitles(sim()).size() == 6 && networkIdle(); }));
        QVERIFY(waitUntil([page] { return !page->sync()->isRunning() && !page->sync()->hasPendingWork(); }));

        const QString ball = QStringLiteral("\u26BD ");
        QCOMPARE(pushTitles(sim()),
                 (QStringList{QStringLiteral("\U0001F7E2 Coup d\u2019envoi"), ball + "Avantage ZELK",
                              ball + "Egalisation FC Rival", QStringLiteral("\u23F8\uFE0F Mi-temps"),
                              QStringLiteral("\u25B6\uFE0F Reprise"), QStringLiteral("\U0001F3C1 Fin du match")}));
        const QList<Json> pushes = bodies(sim(), "POST", "/push-send");
        // A status notice puts the minute after the score, a goal notice puts it before. The score
        // is the one at the time of sending, so the last notice already shows the confirmed 2 - 1.
        QCOMPARE(pushes[0].value("body", std::string()), std::string("ZELK 0 - 0 FC Rival \u2022 0'"));
        QCOMPARE(pushes[1].value("body", std::string()), std::string("12' \u2022 ZELK 1 - 0 FC Rival"));
        QCOMPARE(pushes[3].value("body", std::string()), std::string("ZELK 1 - 1 FC Rival \u2022 45'"));
        QCOMPARE(pushes[5].value("body", std::string()), std::string("ZELK 2 - 1 FC Rival \u2022 90'"));
        // Status notices name the new status in their data. Goal notices have no such key, and the
        // comparison is of the whole object, so an added key would fail here.
        QCOMPARE(pushes[0]["data"],
                 (Json{{"notification_type", "live_status"}, {"match_id", "m-1"}, {"team_id", "t-100"}, {"status", "firstHalf"}}));
        QCOMPARE(pushes[2]["data"], (Json{{"notification_type", "live_goal"}, {"match_id", "m-1"}, {"team_id", "t-100"}}));
        for (const Json& push : pushes) {
            QCOMPARE(push.value("role", std::string()), std::string("all"));
        }

        // The stats are saved once, with both club goals, the latest first.
        const QList<Json> stats = bodies(sim(), "POST", "/match-stats");
        QCOMPARE(stats.size(), 1);
        QCOMPARE(stats[0]["match_id"], Json("m-1"));
        QCOMPARE(stats[0]["team_label"], Json("Seniors A"));
        // The date gains milliseconds on its way through the page: the launch record has
        // "2026-03-14T20:00:00".
        QCOMPARE(stats[0]["match_date"], Json("2026-03-14T20:00:00.000"));
        QCOMPARE(stats[0]["events"],
                 (Json::array({Json{{"type", "goal"}, {"minute", "88'"}, {"player_name", "Jaune ORANGE"}, {"assister_name", ""}},
                               Json{{"type", "goal"}, {"minute", "12'"}, {"player_name", "Vert BLEU"}, {"assister_name", "Rouge NOIR"}}})));
        // The backend's live row holds the finished match with its whole timeline.
        const auto row = savedRow(sim());
        QVERIFY(row);
        QCOMPARE(row->clubScore, 2);
        QCOMPARE(row->opponentScore, 1);
        // 90 minutes of 60 seconds. As at half-time, ending the match sets the clock, whatever
        // time has really passed.
        QCOMPARE(row->elapsedSeconds, 5400);
        QVERIFY(!row->clockRunning);
        // Two club goals, one opponent goal, one shot and one foul.
        QCOMPARE(row->events.size(), 5);
        QCOMPARE(matchStatusFromRaw(row->raw), MatchStatus::finished);
        // The club is at home, so it stands first in the teams of the raw map.
        QCOMPARE(row->raw["teams"][0]["score"], Json(2));
        QVERIFY(SnackBarHost::shownTexts().isEmpty());
        // No status button once finished; the panels and delete buttons stay.
        QVERIFY(findByText<QPushButton>(header, QStringLiteral("Fin du match")) == nullptr);
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("LiveClubPanel"))->isVisible());
        QCOMPARE(page->findChildren<lp::DeleteEventButton*>().size(), 5);
    }

    void halfTimeAndTheRunningClock()
    {
        // A report saved at 1200 s with the clock running, 90 s ago.
        const HomeLiveResultEntry saved = firstHalfReport(1200, true, g_now.addSecs(-90));
        // The entry is turned into a home slide and passed through JSON text, so the store holds
        // the same form that the page writes and savedRow() reads.
        sim()->withStore([&saved](Json& store) {
            store["home_slides"].push_back(json::parse(json::dump(saved.toHomeSlideEntry().toJson())));
        });
        MatchLivesPage* page = open(launch(true));
        // 1200 s saved plus the 90 s since the snapshot.
        QCOMPARE(page->elapsedSeconds(), 1290);
        QCOMPARE(page->status(), MatchStatus::firstHalf);
        QVERIFY(page->isClockRunning());

        // The clock ticks while the page is open.
        MatchLivesPage::tickIntervalMs() = 10;
        page->setMatchStatus(MatchStatus::firstHalf); // restarts the timer at the short period
        // g_now stands still here, so the three extra seconds can come only from the page's timer.
        QVERIFY(waitUntil([page] { return page->elapsedSeconds() >= 1293; }));
        const qint64 before = page->elapsedSeconds();

        // Half-time pressed before 45 minutes shows 45:00 and says 45' in its notice.
        page->setMatchStatus(MatchStatus::halftime);
        QCOMPARE(page->elapsedSeconds(), 2700);
        QVERIFY(!page->isClockRunning());
        // Shows that the clock was still short of 45 minutes, so reading 2700 above was a jump and
        // not time that had run its course.
        QVERIFY(before < 2700);
        QVERIFY(waitUntil([this] { return pushTitles(sim()).contains(QStringLiteral("\u23F8\uFE0F Mi-temps")); }));
        QVERIFY(bodies(sim(), "POST", "/push-send").last().value("body", std::string()).ends_with("\u2022 45'"));
        // At a 10 ms period, a clock still running would have ticked several times within these 60
        // ms.
        QVERIFY(holdsFor([page] { return page->elapsedSeconds() == 2700; }, 60));

        // Once the page is closed nothing ticks (the page and its timer are gone) and no notice goes.
        page->setMatchStatus(MatchStatus::secondHalf);
        // Half-time and restart only: opening a match already in its first half sends no kick-off
        // notice.
        QVERIFY(waitUntil([this] { return pushTitles(sim()).size() == 2 && networkIdle(); }));
        closePage();
        const size_t sent = sim()->countRequests("POST", kApi + "/push-send");
        QVERIFY(holdsFor([this, sent] { return sim()->countRequests("POST", kApi + "/push-send") == sent; }, 80));
    }

    void reopeningLosesNothing()
    {
        // The backend refuses every live row: the report lives on this machine meanwhile.
        sim()->setFault("POST", kApi + "/home-slides", clubsim::Fault{.status = 503});
        MatchLivesPage* page = open(launch(false));
        chip(page, QStringLiteral("LiveClubPanel"), QStringLiteral("TIR")); // before kick-off: kept here only
        status(page, QStringLiteral("Debut du match"));
        // Ten minutes of play, so half-time is pressed well before 45 minutes and the clock still
        // goes to 2700 s.
        g_now = g_now.addSecs(600);
        page->setMatchStatus(MatchStatus::halftime);
        page->setMatchStatus(MatchStatus::secondHalf);
        clubGoal(page, QStringLiteral("50"), QStringLiteral("Rouge NOIR"), QStringLiteral("Aucun passeur"));
        QVERIFY(waitUntil([] { return SnackBarHost::shownTexts().contains(QStringLiteral("Sync live home impossible.")); }));
        // The save is tried again every 60 ms and fails each time, yet the user is told once, not
        // at each attempt.
        QCOMPARE(SnackBarHost::shownTexts().count(QStringLiteral("Sync live home impossible.")), 1);
        const QList<LiveEvent> events = page->events();
        // The shot made before kick-off and the goal. Compared as a whole after reopening, so
        // minutes, details and order must survive too.
        QCOMPARE(events.size(), 2);
        QCOMPARE(page->elapsedSeconds(), 2700);
        closePage();

        // Reopened 90 s later: the same report, the clock caught up and running.
        g_now = g_now.addSecs(90);
        page = open(launch(false));
        QCOMPARE(page->events(), events);
        QCOMPARE(page->clubScore(), 1);
        QCOMPARE(page->status(), MatchStatus::secondHalf);
        // 2700 s at closing plus the 90 s during which the page was closed: the second half goes
        // on without it.
        QCOMPARE(page->elapsedSeconds(), 2790);
        QVERIFY(page->isClockRunning());
        // Club away: its goal is drawn on the right, the opponent on the left.
        auto* header = page->findChild<lp::HeaderCard*>(QStringLiteral("LiveHeaderCard"));
        QCOMPARE(header->leftTeam()->teamName(), QStringLiteral("FC Rival"));
        // The score is written home first, so the club's single goal away reads 0 - 1.
        QCOMPARE(header->scoreText(), QStringLiteral("0  -  1"));
        // The side of an event is the venue and not "club or opponent". With the club away its
        // goals are on the away side, and the latest event comes first in the list.
        QCOMPARE(events.first().side, EventSide::away);

        // The backend takes the row again: the pending report reaches it with everything in it.
        sim()->clearFaults();
        // Nothing is pressed between the end of the fault and this wait: the retry alone brings
        // the report to the backend.
        QVERIFY(waitUntil([this] { return savedRow(sim()).has_value(); }));
        QCOMPARE(savedRow(sim())->events.size(), 2);
        QCOMPARE(savedRow(sim())->clubScore, 1);
    }

    void failedStatsAreRetried()
    {
        // Only the first attempt fails, so the second goes through. The test can then expect
        // exactly two requests and one stored result.
        sim()->setFault("POST", kApi + "/match-stats", clubsim::Fault{.status = 500, .times = 1});
        MatchLivesPage* page = open(launch(true));
        status(page, QStringLiteral("Debut du match"));
        clubGoal(page, QStringLiteral("7"), QStringLiteral("Vert BLEU"), QStringLiteral("Aucun passeur"));
        status(page, QStringLiteral("Fin du match"));
        confirmScore(1, 0);
        QVERIFY(waitUntil([page] { return page->status() == MatchStatus::finished; }));
        QVERIFY(waitUntil([page] { return !page->sync()->isRunning() && !page->sync()->hasPendingWork(); }));
        // The failure is shown once, with the same text as for a live row that could not be saved.
        QCOMPARE(SnackBarHost::shownTexts(), QStringList{QStringLiteral("Sync live home impossible.")});
        QCOMPARE(sim()->countRequests("POST", kApi + "/match-stats"), size_t(2));
        sim()->withStore([](Json& store) { QCOMPARE(store["match_stats"].size(), size_t(1)); });
    }

    // A notice leaves at its event, whatever the save is doing: kick-off and a goal reach the
    // backend while the first save of the live row still waits for its answer.
    void noticesDoNotWaitForASlowSave()
    {
        sim()->setFault("POST", kApi + "/home-slides", clubsim::Fault{.delayMs = 4000, .times = 1});
        MatchLivesPage* page = open(launch(true));
        status(page, QStringLiteral("Debut du match"));
        opponentGoal(page, QStringLiteral("3"));
        QVERIFY(waitUntil([this] { return pushTitles(sim()).size() == 2; }));
        // The proof of the test: two notices have arrived and the delayed save has not stored its
        // row yet. Had the notices waited for the save, the row would be there.
        QVERIFY(!savedRow(sim()).has_value());
        QVERIFY(page->sync()->isRunning());
        QCOMPARE(pushTitles(sim()), (QStringList{QStringLiteral("\U0001F7E2 Coup d\u2019envoi"),
                                                 QStringLiteral("\u26BD Avantage FC Rival")}));
        // The save ends afterwards and sends the latest state (the goal) by its follow-up.
        QVERIFY(waitUntil([page] { return !page->sync()->isRunning() && !page->sync()->hasPendingWork(); }));
        // The slow save was started before the goal. The score of 1 shows that a second save
        // followed with the newer state, and the check below that it repeated no notice.
        QCOMPARE(savedRow(sim())->opponentScore, 1);
        QCOMPARE(pushTitles(sim()).size(), 2);
    }

    // A refused notice is asked for once: nothing is shown, nothing retried, nothing kept on this
    // machine, and reopening the page sends nothing.
    void aRefusedNoticeIsNotSentAgain()
    {
        // Without a number of times the fault stays until clearFaults(), so any further attempt
        // would be refused as well, and would still be counted.
        sim()->setFault("POST", kApi + "/push-send", clubsim::Fault{.status = 500});
        MatchLivesPage* page = open(launch(true));
        status(page, QStringLiteral("Debut du match"));
        clubGoal(page, QStringLiteral("7"), QStringLiteral("Vert BLEU"), QStringLiteral("Aucun passeur"));
        // Waits for the goal to be in the saved row, so the live row has been saved despite the
        // refused notices.
        QVERIFY(waitUntil([this] { return networkIdle() && savedRow(sim()).has_value() && savedRow(sim())->clubScore == 1; }));
        QCOMPARE(sim()->countRequests("POST", kApi + "/push-send"), size_t(2));
        // Well past the retry delay of the saves.
        QVERIFY(holdsFor([this] { return sim()->countRequests("POST", kApi + "/push-send") == 2; },
                         LiveMatchSync::retryDelayMs() * 4));
        QVERIFY(SnackBarHost::shownTexts().isEmpty());
        // Reads the file the page keeps for this match and looks for any trace of a notice: the
        // old key, the type of the notice or its title.
        QFile local(live_local_store::filePath(QStringLiteral("t-100"), QStringLiteral("m-1")));
        QVERIFY(local.open(QIODevice::ReadOnly));
        const QByteArray kept = local.readAll();
        QVERIFY(!kept.contains("pushes") && !kept.contains("live_goal") && !kept.contains("Avantage"));
        local.close();
        closePage();

        // From here the backend would accept a notice again, so a count that stays at 2 means that
        // none was tried.
        sim()->clearFaults();
        page = open(launch(true));
        QCOMPARE(page->clubScore(), 1);
        QVERIFY(holdsFor([this] { return sim()->countRequests("POST", kApi + "/push-send") == 2; },
                         LiveMatchSync::retryDelayMs() * 4));
    }

    // A report kept by an older version listed its notices still to send: they stay unsent.
    void reopeningSendsNoKeptNotice()
    {
        const HomeLiveResultEntry entry = firstHalfReport(600, false, g_now);
        // Starts from the present form of the local file and adds only the old "pushes" key, so
        // the rest of the file stays readable to the page.
        Json old = LocalLiveState{entry, g_now, false, false}.toJson();
        old["pushes"] = Json::array({Json{{"title", "\U0001F7E2 Coup d\u2019envoi"},
                                          {"body", "ZELK 0 - 0 FC Rival \u2022 0'"},
                                          {"data", Json{{"notification_type", "live_status"}}}}});
        // init() has removed the directory, and opening a file for writing does not create its
        // parent.
        QVERIFY(QDir().mkpath(live_local_store::directory()));
        QFile file(live_local_store::filePath(entry.teamId, entry.matchId));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json::dump(old));
        file.close();

        MatchLivesPage* page = open(launch(true));
        // The launch record alone gives a match that has not started. The first half can come only
        // from the file, which proves that it was read before the check on notices.
        QCOMPARE(page->status(), MatchStatus::firstHalf);
        QVERIFY(holdsFor([this] { return sim()->countRequests("POST", kApi + "/push-send") == 0; },
                         LiveMatchSync::retryDelayMs() * 4));
    }

    // Without a team identifier there is no live row to save, but the members still hear of the
    // match.
    void noTeamIdentifierStillSendsNotices()
    {
        // Only the team identifier is removed. The match identifier stays and still goes out with
        // the notices.
        LiveMatchLaunchData data = launch(true);
        data.teamId.clear();
        MatchLivesPage* page = open(data);
        status(page, QStringLiteral("Debut du match"));
        clubGoal(page, QStringLiteral("9"), QStringLiteral("Vert BLEU"), QStringLiteral("Aucun passeur"));
        page->setMatchStatus(MatchStatus::halftime);
        QVERIFY(waitUntil([this] { return pushTitles(sim()).size() == 3 && networkIdle(); }));
        QCOMPARE(pushTitles(sim()), (QStringList{QStringLiteral("\U0001F7E2 Coup d\u2019envoi"),
                                                 QStringLiteral("\u26BD Avantage ZELK"),
                                                 QStringLiteral("\u23F8\uFE0F Mi-temps")}));
        // The empty identifier is sent as an empty string, and the key is not left out.
        QCOMPARE(bodies(sim(), "POST", "/push-send").at(1)["data"],
                 (Json{{"notification_type", "live_goal"}, {"match_id", "m-1"}, {"team_id", ""}}));
        // No save is tried at all, neither to the backend nor to the local directory, and the user
        // sees no error about it.
        QCOMPARE(sim()->countRequests("POST", kApi + "/home-slides"), size_t(0));
        QVERIFY(QDir(m_localDir.path()).isEmpty());
        QVERIFY(SnackBarHost::shownTexts().isEmpty());
    }

    void readOnlyUsersSeeNoControls_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<bool>("reporter");
        QTest::newRow("coach") << "uid-coach" << false;
        // The backend holds this role as "Admin" with a capital, and it must still give the right
        // to report.
        QTest::newRow("Admin in another case") << "uid-admin" << true;
    }

    void readOnlyUsersSeeNoControls()
    {
        QFETCH(QString, uid);
        QFETCH(bool, reporter);
        // A live report is under way.
        HomeLiveResultEntry saved;
        saved.teamId = QStringLiteral("t-100");
        saved.matchId = QStringLiteral("m-1");
        saved.clubIsHome = true;
        saved.clubScore = 1;
        // Events are kept in the entry as maps, so the goal goes through eventToMap. The score is
        // set apart: the entry does not work it out from the events.
        saved.events = {eventToMap({"3'", "BUT", "Vert BLEU", EventType::goal, EventSide::home, std::nullopt})};
        saved.raw = buildLiveRaw(true, 1, 0, matchRaw(true, "m-1"), MatchStatus::firstHalf);
        sim()->withStore([&saved](Json& store) {
            store["home_slides"].push_back(json::parse(json::dump(saved.toHomeSlideEntry().toJson())));
        });
        // Replaces the reporter signed in by init(). It has to happen before open(), because the
        // page loads the rights as it opens.
        signIn(uid.toStdString());
        MatchLivesPage* page = open(launch(true));
        QCOMPARE(page->canReport(), reporter);
        QCOMPARE(page->findChild<QWidget*>(QStringLiteral("LivePanels"))->isVisible(), reporter);
        QCOMPARE(page->findChildren<lp::DeleteEventButton*>().size(), reporter ? 1 : 0);
        auto* header = page->findChild<lp::HeaderCard*>(QStringLiteral("LiveHeaderCard"));
        QCOMPARE(findByText<QPushButton>(header, QStringLiteral("Mi-temps")) != nullptr, reporter);
        // The timeline itself is the same for both users; only the controls differ.
        QCOMPARE(labelsOf(page, QStringLiteral("LiveEventDetail")), QStringList{QStringLiteral("Vert BLEU")});
    }

    void finishFlowQuestions_data()
    {
        QTest::addColumn<int>("recorded");   // club goals on the timeline
        QTest::addColumn<int>("confirmed");  // the club's score confirmed
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QString>("intro");
        QTest::newRow("every goal has its scorer") << 2 << 2 << QStringList{} << QString();
        // One goal fewer is confirmed than recorded. The difference is negative, so no question is
        // asked and the match ends.
        QTest::newRow("a goal taken back") << 2 << 1 << QStringList{} << QString();
        QTest::newRow("no club goal") << 0 << 0 << QStringList{} << QString();
        // Three confirmed less one recorded leaves two to ask for. They are numbered after the
        // recorded one, hence 2/3 and 3/3.
        QTest::newRow("two scorers missing")
            << 1 << 3 << QStringList{"But 2/3", "But 3/3"}
            << "Le score ZELK est de 3 but(s). Renseigne les 2 buteur(s) manquant(s).";
    }

    void finishFlowQuestions()
    {
        QFETCH(int, recorded);
        QFETCH(int, confirmed);
        QFETCH(QStringList, headings);
        QFETCH(QString, intro);
        MatchLivesPage* page = open(launch(true));
        // Sets the status directly, as the kick-off button is not what this test is about. The end
        // below must go through its button, since that is what opens the questions.
        page->setMatchStatus(MatchStatus::firstHalf);
        for (int i = 0; i < recorded; ++i) {
            clubGoal(page, QString::number(10 + i), QStringLiteral("Vert BLEU"), QStringLiteral("Aucun passeur"));
        }
        status(page, QStringLiteral("Fin du match"));
        confirmScore(confirmed, 1);
        // With nothing to ask, the match must finish as soon as the score is confirmed.
        if (headings.isEmpty()) {
            QVERIFY(waitUntil([page] { return page->status() == MatchStatus::finished; }));
            return;
        }
        QWidget* dialog = topCard();
        QCOMPARE(dialog->objectName(), QStringLiteral("LiveMissingGoalsDialog"));
        QStringList shown;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->text().startsWith(QStringLiteral("But ")) || label->text().startsWith(QStringLiteral("Le score"))) {
                shown.append(label->text());
            }
        }
        QCOMPARE(shown, QStringList{intro} + headings);
        shoot(QStringLiteral("live_missing_scorers.png"));
        // A missing scorer keeps the dialog open; the same name can't be its own assister.
        chooseScorer(dialog, 0, QStringLiteral("Rouge NOIR"));
        click(dialog, QStringLiteral("Valider"));
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("LiveMissingGoalsError"))->text(),
                 QStringLiteral("Choisis le buteur pour le but 3."));
        auto* assisters = dialog->findChildren<QComboBox*>(QStringLiteral("LiveAssisterBox")).first();
        // findText gives -1 when the text is absent: the chosen scorer has been taken out of the
        // assisters of the same goal.
        QCOMPARE(assisters->findText(QStringLiteral("Rouge NOIR")), -1);
        QCOMPARE(assisters->itemText(0), QStringLiteral("Aucun passeur"));
        // Cancelling keeps the corrected score, the status, and sends nothing more.
        const size_t saves = sim()->countRequests("POST", kApi + "/home-slides");
        click(dialog, QStringLiteral("Annuler"));
        QVERIFY(waitUntil([this] { return OverlayDialog::openOverlays(m_navigator.get()).isEmpty(); }));
        QCOMPARE(page->clubScore(), confirmed);
        QCOMPARE(page->status(), MatchStatus::firstHalf);
        QVERIFY(holdsFor([&] { return sim()->countRequests("POST", kApi + "/home-slides") == saves; }, 50));
    }

    void openingAFinishedMatchAsksForItsScorersOnce()
    {
        LiveMatchLaunchData data = launch(true);
        data.raw = matchRaw(true, "m-1", "2026-03-14T11:00:00"); // kicked off this morning
        // Index 0 is the home team, here the club. The record has two goals and no event, so both
        // scorers are missing.
        data.raw["teams"][0]["score"] = 2;
        MatchLivesPage* page = open(data);
        // The record carries no status. Kick-off at 11:00 is four and a half hours before the
        // 15:30 of g_now, and the page takes the match as finished.
        QCOMPARE(page->status(), MatchStatus::finished);
        QCOMPARE(page->clockText(), QStringLiteral("90:00"));
        QWidget* dialog = topCard();
        QCOMPARE(dialog->objectName(), QStringLiteral("LiveMissingGoalsDialog"));
        // The names known when it opens (the convocation's, or the placeholders before them).
        const auto boxes = dialog->findChildren<QComboBox*>(QStringLiteral("LiveScorerBox"));
        QCOMPARE(boxes.size(), 2);
        // The names are read from the boxes and not written here, because either list may be in
        // place when the dialog opens. Rows 0 and 1 give two different scorers.
        const QString first = boxes[0]->itemText(0);
        const QString second = boxes[1]->itemText(1);
        chooseScorer(dialog, 0, first);
        chooseScorer(dialog, 1, second);
        const auto minutes = dialog->findChildren<QLineEdit*>();
        minutes[0]->setText(QStringLiteral("10"));
        // A negative minute is accepted and recorded as 0', as in the minute sheet.
        minutes[1]->setText(QStringLiteral("-5"));
        click(dialog, QStringLiteral("Valider"));
        QVERIFY(waitUntil([this] { return sim()->countRequests("POST", kApi + "/match-stats") == 1 && networkIdle(); }));
        QCOMPARE(labelsOf(page, QStringLiteral("LiveEventMinute")), (QStringList{"10'", "0'"}));
        const QList<Json> stats = bodies(sim(), "POST", "/match-stats");
        QCOMPARE(stats[0]["events"].size(), size_t(2));
        // The goal at 10' comes before the one at 0', so the first entry belongs to the first
        // scorer chosen.
        QCOMPARE(stats[0]["events"][0]["player_name"], Json(first.toStdString()));
        // The match was over before the page opened, so completing its scorers must not tell the
        // members anything.
        QVERIFY(pushTitles(sim()).isEmpty());
        // Asked once: the later loads find the check done.
        QVERIFY(holdsFor([this] { return OverlayDialog::openOverlays(m_navigator.get()).isEmpty(); }, 50));
    }

    void sheetsAndChoices()
    {
        MatchLivesPage* page = open(launch(true));
        page->setMatchStatus(MatchStatus::firstHalf);
        shoot(QStringLiteral("live_home.png"));
        // A closed minute sheet records nothing.
        chip(page, QStringLiteral("LiveClubPanel"), QStringLiteral("BUT"));
        QWidget* sheet = topCard();
        // The sheet is filled in advance with the current minute, which is 0 because the clock has
        // just started.
        QCOMPARE(sheet->findChild<QLineEdit*>(QStringLiteral("LiveMinuteField"))->text(), QStringLiteral("0"));
        shoot(QStringLiteral("live_sheet_minute.png"));
        OverlayDialog::openOverlays(m_navigator.get()).last()->dismiss();
        processPendingEvents();
        QVERIFY(page->events().isEmpty());
        // Letters record the current minute; -5 records 0'; 130 records 130'.
        for (const QString& typed : {QStringLiteral("abc"), QStringLiteral("-5"), QStringLiteral("130")}) {
            opponentGoal(page, typed);
        }
        // Latest first, so the three entries read in reverse: 130 is kept as typed, -5 becomes 0,
        // and "abc" falls back to the current minute, which is also 0.
        QCOMPARE(labelsOf(page, QStringLiteral("LiveEventMinute")), (QStringList{"130'", "0'", "0'"}));
        QCOMPARE(page->opponentScore(), 3);
        // The scorer sheet and the assister sheet without the scorer.
        chip(page, QStringLiteral("LiveClubPanel"), QStringLiteral("BUT"));
        typeMinute(QStringLiteral("44"));
        shoot(QStringLiteral("live_sheet_scorer.png"));
        pick(QStringLiteral("Vert BLEU"));
        QWidget* assister = topCard();
        // The list of assisters leaves out the scorer just chosen, but offers a way to say that
        // there was none.
        QVERIFY(findByText<QPushButton>(assister, QStringLiteral("Vert BLEU")) == nullptr);
        QVERIFY(findByText<QPushButton>(assister, QStringLiteral("Aucun passeur")) != nullptr);
        shoot(QStringLiteral("live_sheet_assister.png"));
        OverlayDialog::openOverlays(m_navigator.get()).last()->dismiss(); // closing it keeps the goal
        QVERIFY(waitUntil([page] { return page->clubScore() == 1; }));
        QCOMPARE(page->events().first().detail, QStringLiteral("Vert BLEU"));
        // Cards: the club's asks a player, the opponent's a minute.
        chip(page, QStringLiteral("LiveClubPanel"), QStringLiteral("CARTON"));
        shoot(QStringLiteral("live_sheet_card.png"));
        pick(QStringLiteral("Carton jaune"));
        shoot(QStringLiteral("live_sheet_sanction.png"));
        pick(QStringLiteral("Rouge NOIR"));
        chip(page, QStringLiteral("LiveOpponentPanel"), QStringLiteral("CARTON"));
        pick(QStringLiteral("Carton rouge"));
        typeMinute(QStringLiteral("60"));
        // Latest first: the opponent's red card is at 0 and the club's yellow card at 1, with the
        // club goal behind them.
        const LiveEvent red = page->events().at(0);
        const LiveEvent yellow = page->events().at(1);
        QCOMPARE(red.title, QStringLiteral("Carton rouge"));
        QCOMPARE(red.minute, QStringLiteral("60'"));
        QCOMPARE(red.side, EventSide::away);
        QCOMPARE(yellow.detail, QStringLiteral("Rouge NOIR"));
        // The club's card asks for a player and not for a minute, so it takes the current minute
        // from the clock.
        QCOMPARE(yellow.minute, QStringLiteral("0'"));
        QCOMPARE(yellow.cardColor, std::optional<CardColor>(CardColor::yellow));
        // Deleting a goal lowers its side's score; deleting a card changes no score.
        page->deleteEvent(0);
        // Position 0 was the red card of the opponent, whose three goals must stay. The club goal
        // moves up from 2 to 1 after this deletion.
        QCOMPARE(page->opponentScore(), 3);
        const int clubGoalAt = 1;
        QCOMPARE(page->events().at(clubGoalAt).type, EventType::goal);
        page->deleteEvent(clubGoalAt);
        QCOMPARE(page->clubScore(), 0);
        // The last entry is the oldest, the first of the three opponent goals, so the opponent's
        // score goes from 3 to 2.
        page->deleteEvent(page->events().size() - 1);
        QCOMPARE(page->opponentScore(), 2);
        status(page, QStringLiteral("Fin du match"));
        QVERIFY(topCard() != nullptr);
        shoot(QStringLiteral("live_finish_dialog.png"));
        OverlayDialog::openOverlays(m_navigator.get()).last()->dismiss();
        processPendingEvents();
        // Closing the score dialog cancels the end of the match: the status stays in the first
        // half.
        QCOMPARE(page->status(), MatchStatus::firstHalf);
    }

    void withoutLaunchRecordNorTeamsShowsTheError()
    {
        // Does not use open(), which also waits for the reporter's rights and for a restored
        // report. This test needs only the end of the loading.
        auto* page = new MatchLivesPage(std::nullopt);
        m_navigator->push(page);
        QVERIFY(waitUntil([page] { return !page->isLoadingMatch(); }));
        QCOMPARE(page->error(), std::optional<QString>(QStringLiteral("Exception: Aucune equipe Scorenco configuree.")));
        auto* header = page->findChild<lp::HeaderCard*>(QStringLiteral("LiveHeaderCard"));
        QCOMPARE(header->dateText(), QStringLiteral("Aucun match trouve"));
        // With no match to show, the header falls back to the club's own name on the left and a
        // general word for the opponent on the right.
        QCOMPARE(header->leftTeam()->teamName(), QStringLiteral("ZELK"));
        QCOMPARE(header->rightTeam()->teamName(), QStringLiteral("Adversaire"));
        QCOMPARE(header->badgeText(), QStringLiteral("A VENIR"));
        QVERIFY(header->rightTeam()->showsClubLogo());
    }

    void pictures()
    {
        if (!grabsAsked()) {
            QSKIP("pictures only with ZELK_GRAB_DIR");
        }
        // Both venues are drawn, since the club's side of the header and of the timeline changes
        // with them.
        for (bool home : {true, false}) {
            MatchLivesPage* page = open(launch(home));
            page->setMatchStatus(MatchStatus::firstHalf);
            clubGoal(page, QStringLiteral("12"), QStringLiteral("Vert BLEU"), QStringLiteral("Rouge NOIR"));
            opponentGoal(page, QStringLiteral("20"));
            chip(page, QStringLiteral("LiveClubPanel"), QStringLiteral("TIR"));
            chip(page, QStringLiteral("LiveOpponentPanel"), QStringLiteral("FAUTE"));
            shoot(home ? QStringLiteral("live_match_home.png") : QStringLiteral("live_match_away.png"));
            closePage();
            // Both rounds open the same match, so the report must go from this machine and from
            // the backend. Left in either place, the first round's events could come back in the
            // second picture.
            QDir(m_localDir.path()).removeRecursively();
            sim()->withStore([](Json& store) { store["home_slides"] = Json::array(); });
        }
    }
};

// Builds the application and runs the private slots: initTestCase once, then init and cleanup
// around each test, with the "_data" slots giving the rows. The generated moc file is included
// after it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(MatchLivesTest)
#include "tst_match_lives.moc"
