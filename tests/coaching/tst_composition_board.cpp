// The composition board of one match: its readers (tables of cases), its load and its saving over
// the local club backend (restoring a saved board, delays, follow-ups, failures), and its screen
// (tokens, drags past the pitch's edge, player sheets, bench, leaving).

#include "pages/coaching/coach_convocations_page.h"
#include "pages/coaching/composition_board_data.h"
#include "pages/coaching/composition_board_state.h"
#include "pages/coaching/stitch_equipe_page.h"
#include "services/auth_service.h"
#include "support/admin_frame_fixture.h"
#include "support/await_task.h"
#include "support/grab.h"
#include "support/sim_fixture.h"
#include "support/test_settings.h"
#include "support/wait.h"
#include "ui/navigator.h"
#include "ui/overlay_dialog.h"
#include "ui/snack_bar_host.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

using clubsim::Json;

namespace {

// Exercises the composition board against a simulated club backend, first its pure readers, then
// the state object, then the page. A test that needs the backend creates a SimFixture from seed(),
// adds a saved board or a fault, signs a coach in, and only then loads the state or opens the
// page. Edits go through pickPlayer, updateSlotPosition or simulated drags. Their effect is
// checked both in the state and in the bodies of the recorded POST requests. Faults meant for one
// save are set after the load, so that they meet that save.
constexpr int kChangeDelay = 80;
// Both delays go to setSaveDelaysForTests. Many waits below are multiples of kChangeDelay, for
// example 80 * 2 = 160 ms, so they keep their margin if the value changes.
constexpr int kFollowUpDelay = 30;
// Must equal the firebase_uid stored by seed(). Signing in with another uid makes the load end in
// "Coach introuvable.", which loadFailures relies on.
const std::string kCoachUid = "uid-coach";

// JSON written with single quotes, for readable tables.
Json quoted(QString text)
{
    // The text is taken by value because replace() edits it in place. Every single quote becomes a
    // double quote, so no value in a table can hold an apostrophe.
    return json::parse(text.replace(QLatin1Char('\''), QLatin1Char('"')));
}

Json player(const char* id, const char* name)
{
    return Json{{"player_id", id}, {"player_name", name}};
}

Json savedSlot(const char* slotId, const char* playerId, double x, double y)
{
    // The stored name is wrong on purpose. A test that then reads the convoked player's name
    // proves that the name comes from the convocation and not from the saved board.
    return Json{{"slot_id", slotId}, {"label", ""}, {"player_id", playerId}, {"player_name", "stale name"},
                {"x", x},            {"y", y}};
}

// One coach of the Seniors A (club team 14, match-data team sc-14), a match of that team with three
// convoked players, and the match-data service's next match of sc-14.
Json seed(Json convoked = Json::array({player("1", "Lucas Martin"), player("2", "abc def ghi"),
                                       player("3", "Nathan Petit")}))
{
    // The rows are joined by their ids: the coach and the event point to team 14, the convocation
    // to match 501, and sc-14 leads from the club team to its next match. The event's logo is
    // empty, so the loaded logo has to come from the opponent in that next match. The convocation
    // is unpublished, yet its players are still expected on the board.
    return Json{
        {"users", Json::array({Json{{"id", 1}, {"firebase_uid", kCoachUid}, {"coach_team_ids", Json::array({"14"})}}})},
        {"custom_teams",
         Json::array({Json{{"id", 14}, {"name", "Seniors A"}, {"category", "Seniors"}, {"scorenco_team_id", "sc-14"}}})},
        {"events", Json::array({Json{{"id", 501},
                                     {"team_id", "14"},
                                     {"type", "match"},
                                     {"training_date", "2025-09-06"},
                                     {"match_time", "15:00"},
                                     {"match_opponent", "AS Rivage"},
                                     {"match_opponent_logo_url", ""}}})},
        {"convocations", Json::array({Json{{"match_id", "501"},
                                           {"team_id", "14"},
                                           {"is_published", 0},
                                           {"players", std::move(convoked)}}})},
        {"scorenco_next_matches",
         Json{{"sc-14", Json{{"data", Json::array({Json{{"id", 77},
                                                       {"date", "2025-09-06T13:00:00Z"},
                                                       {"teams", Json::array({Json{{"id", "sc-14"},
                                                                                   {"is_team_of_club", 1},
                                                                                   {"club_name", "FC Valbrune"}},
                                                                              Json{{"id", "sc-90"},
                                                                                   {"club_name", "AS Rivage"},
                                                                                   {"logo", "https://logos/rivage.png"}}})}}})}}}}},
    };
}

void storeBoard(SimFixture& sim, Json boardSlots)
{
    // The row is keyed by match 501 and team 14, the same pair as matchEvent(), which is how the
    // load finds it. Call this before the load. The slots are moved into the row, so the callback
    // can run only once.
    sim->withStore([&](Json& store) {
        store["coach_tactics"].push_back(
            Json{{"match_id", "501"}, {"team_id", "14"}, {"formation", "4-3-3"}, {"slots", std::move(boardSlots)}});
    });
}

EventEntry matchEvent()
{
    // No logo or date is set here. A loaded logo therefore shows that the match-data service
    // filled the gap.
    EventEntry e;
    e.id = QStringLiteral("501");
    e.teamId = QStringLiteral("14");
    e.type = QStringLiteral("match");
    e.matchOpponent = QStringLiteral("AS Rivage");
    return e;
}

std::vector<Json> boardPosts(SimFixture& sim)
{
    // Bodies are returned in the order of the recorded requests, and a POST answered with a fault
    // is counted too. Expected counts are thus numbers of attempts, not of successful saves.
    std::vector<Json> bodies;
    for (const auto& request : sim->requests("POST", clubsim::kClubApi + "/coach-tactics")) {
        bodies.push_back(request.json());
    }
    return bodies;
}

const Json& postedSlot(const Json& body, const char* slotId)
{
    // The result refers into the body passed in, so it must not be kept longer than that body.
    // Calls on a temporary body read the field within the same expression.
    for (const Json& slot : body["slots"]) {
        if (slot["slot_id"] == slotId) {
            return slot;
        }
    }
    // Static, so that the reference returned for an unknown slot id stays valid after the call.
    static const Json none;
    return none;
}

std::unique_ptr<CompositionBoardState> loadedState(std::optional<EventEntry> event = matchEvent())
{
    // The short delays are set before the load so that any later edit already uses them. The
    // result of the load is not checked here, because the failure tests read it from error(). The
    // simulated backend and the sign-in must exist before this call.
    auto state = std::make_unique<CompositionBoardState>(std::move(event));
    state->setSaveDelaysForTests(kChangeDelay, kFollowUpDelay);
    awaitTask(state->loadComposition());
    return state;
}

AttendanceEntry entry(const char* id, const char* name)
{
    return AttendanceEntry{QString::fromLatin1(id), QString::fromLatin1(name)};
}

EventEntry makeEvent(const char* id, const char* teamId, const char* type, const char* date)
{
    EventEntry e;
    e.id = QString::fromLatin1(id);
    e.teamId = QString::fromLatin1(teamId);
    e.type = QString::fromLatin1(type);
    e.date = QString::fromLatin1(date);
    return e;
}

CustomTeamEntry team(const char* id, const char* category, const char* scorencoId)
{
    // The category is decoded as UTF-8 because one case passes an accented name as raw bytes. Read
    // as Latin-1, each accented letter would become two characters and the category would no
    // longer match.
    CustomTeamEntry t;
    t.id = QString::fromLatin1(id);
    t.category = QString::fromUtf8(category);
    t.scorencoTeamId = QString::fromLatin1(scorencoId);
    return t;
}

QStringList ids(const QList<EventEntry>& events)
{
    QStringList out;
    for (const EventEntry& e : events) {
        out.append(e.id);
    }
    return out;
}

QStringList playerNames(const QList<AttendanceEntry>& players)
{
    QStringList out;
    for (const AttendanceEntry& p : players) {
        out.append(p.playerName);
    }
    return out;
}

// Presses `token`, moves the pointer to `target` (in the pitch's coordinates) and releases it there.
void dragToken(QWidget* token, QWidget* pitch, QPoint target)
{
    // The pointer first moves 12 by 12 pixels from the press, then jumps to the target, so the
    // token sees a movement begin before the long one. The target may lie outside the pitch.
    const QPoint start = token->rect().center();
    QTest::mousePress(token, Qt::LeftButton, {}, start);
    const QPoint global = pitch->mapToGlobal(target);
    for (const QPoint step : {token->mapToGlobal(start) + QPoint(12, 12), global}) {
        // The local position is computed again for each step, since the token may have moved under
        // the pointer after the previous one. As in a real move event, no button changes while the
        // left one is reported as held. Sending it straight to the token also works for points
        // outside the window.
        QMouseEvent move(QEvent::MouseMove, token->mapFromGlobal(QPointF(step)), QPointF(step), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(token, &move);
    }
    // Mapped once more after the last move, so that the release happens at the same global point
    // even though the token has moved.
    QTest::mouseRelease(token, Qt::LeftButton, {}, token->mapFromGlobal(global));
}

QStringList sheetLines(QWidget* sheet)
{
    // Keeps the texts of the lines and the message of an empty list. The sheet's title and the
    // initials are left out, so a test can compare the whole list.
    QStringList lines;
    for (QLabel* label : sheet->findChildren<QLabel*>()) {
        if (label->objectName() == QLatin1String("sheetLineText") || label->objectName() == QLatin1String("sheetNone")) {
            lines.append(label->text());
        }
    }
    return lines;
}

// A signed-in coach and a navigator holding a page under the board, so the board can be left.
struct BoardScreen {
    // Declared first, so the coach is signed in before the constructor builds the page, and
    // destroyed last, after the navigator and its pages. The SimFixture must already exist when a
    // BoardScreen is created.
    std::unique_ptr<AdminFrameFixture> signedIn =
        std::make_unique<AdminFrameFixture>(QSize(1280, 720), kCoachUid, "coach@club.fr", "karim benali");
    Navigator navigator;
    // Turns null when the page is deleted, so loaded() answers false instead of reading a page
    // that is gone. A test that opens a second board assigns it here to use loaded() again.
    QPointer<StitchEquipePage> page;

    explicit BoardScreen(std::optional<EventEntry> event = matchEvent())
    {
        // This plain page gives depth 1 and the board depth 2. Tests check that the board has
        // closed by waiting for depth 1.
        navigator.push(new QWidget);
        page = new StitchEquipePage(std::move(event));
        page->state().setSaveDelaysForTests(kChangeDelay, kFollowUpDelay);
        navigator.push(page);
        navigator.resize(1280, 720);
        navigator.show();
    }

    // Loaded, and the board laid out (the pitch inside its card).
    bool loaded()
    {
        // The end of loading is not enough, because drags need the pitch's real coordinates and
        // these exist only after the layout. After a failed load there is no pitch, and the wait
        // then ends without that condition.
        return waitUntil([this] {
            return page && !page->state().loading() && (!page->pitch() || page->pitch()->geometry().top() > 0);
        });
    }
};

} // namespace

// Tests that use the backend build their own simulator and session, so stored boards and faults do
// not pass from one to the next. What outlives a test, the settings and the snack bar texts, is
// handled in initTestCase and init.
class TestCompositionBoard : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;

private Q_SLOTS:
    void initTestCase() { QVERIFY(useTestSettings(m_settingsDir)); }
    // The shown texts are static and would otherwise pile up over the tests.
    // leavingSavesPendingChangeFirst compares the complete list, so an older notice would break
    // it.
    void init() { SnackBarHost::clearShownTexts(); }

    // ---- Readers ----

    void coachScope()
    {
        // The entries vary in form: event 2 has blanks and mixed case, event 3 names its team by
        // the match-data id, event 4 belongs to no listed team, and event 5 has no date.
        const QList<EventEntry> events{makeEvent("1", "14", "match", "2025-09-20"), makeEvent("2", " 15 ", "Match ", "2025-09-13"),
                                       makeEvent("3", "sc-16", "training", "2025-09-01"),
                                       makeEvent("4", "99", "MATCH", "2025-08-01"), makeEvent("5", "14", "match", "")};
        const QList<CustomTeamEntry> teams{team("14", "Seniors", "sc-14"), team("15", "U13", ""),
                                           team("16", "V\xc3\xa9t\xc3\xa9rans", "sc-16")};
        UserEntry nobody;
        // A user with neither team ids nor categories is not filtered at all, so even event 4 of
        // the unknown team 99 is kept.
        QCOMPARE(ids(composition::detail::resolveScopedCoachEvents(events, teams, nobody)), QStringList({"1", "2", "3", "4", "5"}));
        // Without a scope the earliest dated match of the club wins, even a past one; undated ones last.
        QCOMPARE(composition::detail::pickNextMatchEvent(events)->id, QStringLiteral("4"));

        // Team ids and categories are united; an event counts by its own (trimmed) team id.
        UserEntry coach;
        // Trimming turns " 15 " into 15, and the empty id adds nothing. The category matches team
        // 16 despite its blank, its capitals and the missing accents. Event 2 enters through team
        // 15, and event 3 through sc-16, the match-data id of team 16.
        coach.coachTeamIds = {QStringLiteral(" 15 "), QStringLiteral("")};
        coach.coachCategories = {QStringLiteral(" VETERANS")};
        QCOMPARE(ids(composition::detail::resolveScopedCoachEvents(events, teams, coach)), QStringList({"2", "3"}));
        // Event 3 has the earlier date but is a training, so event 2 is chosen. Its type "Match "
        // still counts as a match despite the capital and the blank.
        QCOMPARE(composition::detail::pickNextMatchEvent(composition::detail::resolveScopedCoachEvents(events, teams, coach))->id,
                 QStringLiteral("2"));
        QVERIFY(!composition::detail::pickNextMatchEvent({makeEvent("3", "16", "training", "2025-09-01")}));

        // The club team: the event's own team, else the coach's primary team (ids first, then categories).
        QCOMPARE(composition::detail::clubTeamFor(makeEvent("1", "sc-14", "match", ""), teams, coach)->id, QStringLiteral("14"));
        // Team 404 is not in the list, so the coach's own ids decide and give 15. Once they are
        // cleared below, the category gives 16, and a user with neither gets no team.
        QCOMPARE(composition::detail::clubTeamFor(makeEvent("1", "404", "match", ""), teams, coach)->id, QStringLiteral("15"));
        coach.coachTeamIds.clear();
        QCOMPARE(composition::detail::clubTeamFor(std::nullopt, teams, coach)->id, QStringLiteral("16"));
        QVERIFY(!composition::detail::clubTeamFor(std::nullopt, teams, nobody));
    }

    void matchData()
    {
        const composition::ScorencoFallbackMatch fallback{QStringLiteral("77"), QStringLiteral("AS Rivage"),
                                             QStringLiteral("https://logos/rivage.png")};
        // The event's opponent is blank and its logo unset, so both come from the fallback match.
        // The match id and the team id stay those of the event, and the team id even keeps its
        // blanks.
        EventEntry e = makeEvent("501", " 14 ", "match", "");
        e.matchOpponent = QStringLiteral("  ");
        composition::CompositionMatchData data = composition::detail::buildMatchData(e, fallback, team("14", "", " sc-14 "));
        QCOMPARE(data.matchId, QStringLiteral("501"));
        QCOMPARE(data.teamId, QStringLiteral(" 14 "));
        QCOMPARE(data.opponentName, QStringLiteral("AS Rivage"));
        QCOMPARE(data.opponentLogoUrl, std::optional<QString>(QStringLiteral("https://logos/rivage.png")));
        // Values present in the event win over any fallback and are trimmed, unlike the team id
        // above.
        e.matchOpponent = QStringLiteral(" FC Nord ");
        e.matchOpponentLogoUrl = QStringLiteral(" assets/nord.png ");
        data = composition::detail::buildMatchData(e, std::nullopt, std::nullopt);
        QCOMPARE(data.opponentName, QStringLiteral("FC Nord"));
        QCOMPARE(data.opponentLogoUrl, std::optional<QString>(QStringLiteral("assets/nord.png")));

        // Without an event, the fallback match supplies the id 77, and the team id is the club
        // team's match-data id, trimmed to sc-14, rather than 14.
        data = composition::detail::buildMatchData(std::nullopt, fallback, team("14", "", " sc-14 "));
        QCOMPARE(data.matchId, QStringLiteral("77"));
        QCOMPARE(data.teamId, QStringLiteral("sc-14"));
        QCOMPARE(data.opponentName, QStringLiteral("AS Rivage"));
    }

    void nextMatch_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("id");       // "-" for no match
        QTest::addColumn<QString>("opponent");
        QTest::addColumn<QString>("logo");

        // The club's side is recognised here by its id sc-14. The opponent has a numeric id, its
        // name sits in a nested club object, and its logo needs trimming.
        const QString m1 = QString::fromLatin1("{'id': 'm1', 'date': '2025-09-20', 'teams': [{'id': 'sc-14', 'club_name': 'FC V'}, {'id': 9, 'club': {'short_name': 'Nord'}, 'logo': ' http://n.png '}]}");
        // The flag on Sud outweighs the matching id of the other team, so Sud is the club's side
        // and FC V the opponent. The numeric match_id must come out as the text 42.
        const QString m2 = QString::fromLatin1("{'match_id': 42, 'date_match': '2025-09-13T15:00:00+02:00', 'teams': [{'team_id': 'x', 'name': 'Sud', 'is_team_of_club': 'TRUE '}, {'team_id': 'sc-14', 'name': 'FC V'}]}");
        // The later match stands first in the list, so 42 can be chosen only by date: 13 September
        // comes before 20 September.
        QTest::newRow("earlier in data") << QString::fromLatin1("{'data': [%1, %2]}").arg(m1, m2) << "42" << "FC V" << "";
        QTest::newRow("plain list") << QStringLiteral("[%1, %2]").arg(m1, m2) << "42" << "FC V" << "";
        QTest::newRow("nested under another key")
            << QString::fromLatin1("{'page': {'rows': [%1]}}").arg(m1) << "m1" << "Nord" << "http://n.png";
        // The unreadable time is not replaced by the date field. If it were, 1 January would come
        // first and "late" would win; undated, it falls behind m1.
        QTest::newRow("unreadable time makes it undated")
            << QString::fromLatin1("[{'id': 'late', 'time': 'soon', 'date': '2025-01-01', 'teams': []}, %1]").arg(m1)
            << "m1" << "Nord" << "http://n.png";
        // A match without an id is still a match and yields an empty id. The opponent gets a
        // default name when no team carries one.
        QTest::newRow("no name anywhere")
            << QString::fromLatin1("[{'time': '2025-09-01', 'teams': [{'id': 'sc-14'}, {'id': 'o'}]}]") << ""
            << "Adversaire" << "";
        // Both teams have the club's id, so the id alone cannot point out the opponent. The name
        // expected is that of the second team.
        QTest::newRow("opponent named by another team")
            << QString::fromLatin1("[{'time': '2025-09-01', 'teams': [{'id': 'sc-14', 'name': 'FC V'}, {'id': 'sc-14', 'name': 'Est'}]}]")
            << "" << "Est" << "";
        // An object with nothing but a name is not taken for a match, so the result is empty and
        // not a match with default values.
        QTest::newRow("no match") << QString::fromLatin1("{'data': [{'name': 'x'}], 'count': 0}") << "-" << "" << "";
    }

    void nextMatch()
    {
        QFETCH(QString, payload);
        QFETCH(QString, id);
        QFETCH(QString, opponent);
        QFETCH(QString, logo);
        // An empty id is a valid result, which is why the table marks the absence of a match with
        // "-" and not with an empty text.
        const auto match = composition::detail::fallbackFromPayload(quoted(payload), QStringLiteral("sc-14"));
        if (id == QLatin1String("-")) {
            QVERIFY(!match);
            return;
        }
        QVERIFY(match);
        QCOMPARE(match->id, id);
        QCOMPARE(match->opponentName, opponent);
        QCOMPARE(match->opponentLogoUrl.value_or(QString()), logo);
    }

    void clubSide_data()
    {
        QTest::addColumn<QString>("team");
        QTest::addColumn<bool>("club");
        // The flag may arrive as a number, a text or a boolean. It is not a test for non-zero: 1
        // counts, 2 does not. Texts are compared without outer blanks or case.
        QTest::newRow("number 1") << "{'is_team_of_club': 1}" << true;
        QTest::newRow("text 1") << "{'is_team_of_club': '1'}" << true;
        QTest::newRow("TRUE with a blank") << "{'is_team_of_club': 'TRUE '}" << true;
        QTest::newRow("json true") << "{'is_team_of_club': true}" << true;
        QTest::newRow("number 2") << "{'is_team_of_club': 2}" << false;
        QTest::newRow("absent") << "{'id': 1}" << false;
    }

    void clubSide()
    {
        QFETCH(QString, team);
        QFETCH(bool, club);
        QCOMPARE(composition::detail::isClubTeam(quoted(team)), club);
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<QString>("shown");
        // Initials take the first and the last word, so "abc def ghi" gives AG without the D. The
        // shown name capitalises the first word and puts all later ones in capitals.
        QTest::newRow("three words") << "abc def ghi" << "AG" << "Abc DEF GHI";
        QTest::newRow("runs of blanks") << " abc  dEf ghi " << "AG" << "Abc DEF GHI";
        QTest::newRow("one word") << "XYZ" << "X" << "Xyz";
        QTest::newRow("empty") << "" << "?" << "";
        // With no word to read, the initials become a question mark, and the shown name is
        // returned unchanged, blanks included.
        QTest::newRow("blanks only") << "   " << "?" << "   ";
    }

    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QFETCH(QString, shown);
        QCOMPARE(composition::detail::initials(name), initials);
        QCOMPARE(convocation::displayPlayerName(name), shown);
    }

    void pointerFractions_data()
    {
        // A pitch frame of 284 x 374: 200 x 300 of free area once the token's 84 x 74 are kept.
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QPointF>("fractions");
        // The pointer stands for the token's centre, so half a token is taken off first: (142 -
        // 42) / 200 = 0.5 and (187 - 37) / 300 = 0.5.
        QTest::newRow("centre") << QPointF(142, 187) << QPointF(0.5, 0.5);
        QTest::newRow("free area's corner") << QPointF(42, 37) << QPointF(0, 0);
        QTest::newRow("past the left and top edges") << QPointF(-500, -10) << QPointF(0, 0);
        QTest::newRow("past the right and bottom edges") << QPointF(900, 1000) << QPointF(1, 1);
        // The axes are limited separately: x is cut to 1, while y stays (97 - 37) / 300 = 0.2.
        QTest::newRow("past the right edge only") << QPointF(400, 97) << QPointF(1, 0.2);
    }

    void pointerFractions()
    {
        QFETCH(QPointF, pointer);
        QFETCH(QPointF, fractions);
        QCOMPARE(composition::detail::fractionsAt(pointer, QSizeF(284, 374)), fractions);
        // Saved positions out of range are drawn inside the pitch.
        const QPointF corner = composition::detail::tokenTopLeft(fractions * 3 - QPointF(1, 1), QSizeF(284, 374));
        // Tripling and subtracting 1 spreads the fractions over -1 to 2; 0 becomes -1, 1 becomes
        // 2, and 0.5 stays. The corner must still lie within the 200 by 300 area, so that no part
        // of the token leaves the pitch.
        QVERIFY(corner.x() >= 0 && corner.x() <= 200 && corner.y() >= 0 && corner.y() <= 300);
    }

    // ---- Load ----

    void loadRestoresSavedBoard()
    {
        SimFixture sim(seed());
        storeBoard(sim, Json::array({savedSlot("4-3-3-ST-3-1", "9", 0.4, 0.1),      // no longer convoked
                                     savedSlot("4-3-3-LB-1-0", "2", 0.2, 0.7),      // one player in two slots
                                     savedSlot("4-3-3-RB-1-3", "2", 0.8, 0.7),
                                     savedSlot("4-3-3-GK-0-0", "", 1.4, -0.2)}));   // out of range, kept
        AdminFrameFixture signedIn(QSize(1280, 720), kCoachUid);
        auto state = loadedState();
        QVERIFY(!state->error());
        QCOMPARE(state->matchData()->opponentName, QStringLiteral("AS Rivage"));
        QCOMPARE(state->matchData()->opponentLogoUrl, std::optional<QString>(QStringLiteral("https://logos/rivage.png")));
        // Dropping a player who is no longer convoked is not a change to save, so opening a board
        // does not by itself cause a request.
        QVERIFY(!state->dirty());
        // The slot keeps its saved position even though its player was dropped.
        QCOMPARE(state->positionOf(QStringLiteral("4-3-3-ST-3-1")), QPointF(0.4, 0.1));
        QVERIFY(!state->playerAt(QStringLiteral("4-3-3-ST-3-1")));
        // The state holds the position exactly as saved. Limiting it to the pitch is left to
        // tokenTopLeft at drawing time.
        QCOMPARE(state->positionOf(QStringLiteral("4-3-3-GK-0-0")), QPointF(1.4, -0.2));
        // This slot is missing from the saved board and takes its place from the default table.
        QCOMPARE(state->positionOf(QStringLiteral("4-3-3-CM-2-1")), QPointF(0.5, 0.46));
        QCOMPARE(state->playerAt(QStringLiteral("4-3-3-LB-1-0"))->playerName, QStringLiteral("abc def ghi"));
        QCOMPARE(state->playerAt(QStringLiteral("4-3-3-RB-1-3"))->playerId, QStringLiteral("2"));
        // The bench is the convoked players minus those placed, so player 2 is absent once even
        // though he fills two slots.
        QCOMPARE(playerNames(state->benchPlayers()), QStringList({"Lucas Martin", "Nathan Petit"}));

        // Chosen again for one of his two slots, he stays in that one only.
        QCOMPARE(playerNames(state->offeredPlayers(QStringLiteral("4-3-3-RB-1-3"))),
                 QStringList({"Lucas Martin", "Nathan Petit", "abc def ghi"}));
        // For an occupied slot the offer is the bench followed by the slot's own player, which
        // makes picking him again possible. This pick is what resolves the duplicate, as the load
        // left both slots filled.
        state->pickPlayer(QStringLiteral("4-3-3-RB-1-3"), entry("2", "abc def ghi"));
        QVERIFY(!state->playerAt(QStringLiteral("4-3-3-LB-1-0")));
        QCOMPARE(state->playerAt(QStringLiteral("4-3-3-RB-1-3"))->playerId, QStringLiteral("2"));
        QTRY_VERIFY(!state->dirty());
        QCOMPARE(boardPosts(sim).size(), size_t(1));
        const Json body = boardPosts(sim)[0];
        QCOMPARE(body["formation"], Json("4-3-3"));
        QCOMPARE(body["match_id"], Json("501"));
        // A save carries the whole board and not only the changed slots. The order is that of the
        // formation: the keeper comes first although he was stored last.
        QCOMPARE(body["slots"].size(), size_t(11));
        QCOMPARE(body["slots"][0]["slot_id"], Json("4-3-3-GK-0-0"));
        QCOMPARE(postedSlot(body, "4-3-3-LB-1-0")["player_id"], Json(""));
        QCOMPARE(postedSlot(body, "4-3-3-RB-1-3")["player_name"], Json("abc def ghi"));
    }

    void loadFailures_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("faultPath");
        QTest::addColumn<bool>("withEvent");
        QTest::addColumn<QString>("error");
        QTest::newRow("no coach record") << "uid-other" << "" << true << "Coach introuvable.";
        QTest::newRow("users read fails") << "uid-coach" << "/users" << true << "HTTP 500";
        QTest::newRow("convocation read fails") << "uid-coach" << "/convocation" << true << "HTTP 500";
        // A stored board that cannot be read must not be replaced by the default positions.
        QTest::newRow("saved board read fails") << "uid-coach" << "/coach-tactics" << true << "HTTP 500";
        // The event list is empty and the next-match read fails, so no source is left. That
        // failure is reported as the absence of a match and not as HTTP 500.
        QTest::newRow("no match at all") << "uid-coach" << "/team/next-matchs/:id" << false << "Aucun match a venir.";
    }

    void loadFailures()
    {
        QFETCH(QString, uid);
        QFETCH(QString, faultPath);
        QFETCH(bool, withEvent);
        QFETCH(QString, error);
        Json data = seed();
        if (!withEvent) {
            data["events"] = Json::array();
        }
        SimFixture sim(data);
        // The next-match route does not lie under the club API prefix, so its path is used as it
        // stands.
        if (!faultPath.isEmpty()) {
            const std::string path = faultPath.startsWith(QLatin1String("/team"))
                                         ? faultPath.toStdString()
                                         : clubsim::kClubApi + faultPath.toStdString();
            sim->setFault("GET", path, clubsim::Fault{.status = 500});
        }
        AdminFrameFixture signedIn(QSize(1280, 720), uid.toStdString());
        auto state = loadedState(withEvent ? std::optional<EventEntry>(matchEvent()) : std::nullopt);
        QCOMPARE(state->error().value_or(QString()), error);
        // After a failed load the board refuses edits. The move, the end of a drag and the reset
        // below must all leave it clean, otherwise default positions could overwrite a stored
        // board that merely could not be read.
        QVERIFY(!state->editable());
        state->updateSlotPosition(QStringLiteral("4-3-3-ST-3-1"), QPointF(0.1, 0.1));
        state->endDrag();
        state->resetBoard();
        // With nothing to save, flush() counts as a success, so a page may still be left after a
        // failed load.
        QVERIFY(awaitTask(state->flush()));
        QVERIFY(!state->dirty());
        // Waits beyond the change delay, so that a save wrongly scheduled by one of these calls
        // would have been sent before the count.
        QTest::qWait(kChangeDelay * 2);
        QCOMPARE(boardPosts(sim).size(), size_t(0));
    }

    void signedOutLoad()
    {
        SimFixture sim(seed());
        // The session is a singleton that outlives a test, so a coach signed in earlier has to be
        // cleared here.
        FirebaseAuth::instance().resetForTest();
        auto state = loadedState();
        QCOMPARE(state->error().value_or(QString()), QStringLiteral("Utilisateur non connecte."));
    }

    void fallbackMatchWithoutIdIsNeverSaved()
    {
        // With no club event the load turns to the match-data service, whose match here has lost
        // its id. The board still opens, but there is no key to read or store it under, so neither
        // a GET nor a POST may be sent.
        Json data = seed();
        data["events"] = Json::array();
        data["scorenco_next_matches"]["sc-14"]["data"][0].erase("id");
        SimFixture sim(data);
        AdminFrameFixture signedIn(QSize(1280, 720), kCoachUid);
        auto state = loadedState(std::nullopt);
        QVERIFY(!state->error());
        QCOMPARE(state->matchData()->matchId, QString());
        QCOMPARE(state->matchData()->teamId, QStringLiteral("sc-14"));
        QVERIFY(state->convokedPlayers().isEmpty());
        state->updateSlotPosition(QStringLiteral("4-3-3-ST-3-1"), QPointF(0.1, 0.1));
        // Three change delays, long enough for a scheduled save to appear in the count.
        QTest::qWait(kChangeDelay * 3);
        QCOMPARE(boardPosts(sim).size(), size_t(0));
        QCOMPARE(sim->requests("GET", clubsim::kClubApi + "/coach-tactics").size(), size_t(0));
    }

    // ---- Saving ----

    void newBoardStartsFromTableAndSavesAfterDrag()
    {
        SimFixture sim(seed());
        AdminFrameFixture signedIn(QSize(1280, 720), kCoachUid);
        auto state = loadedState();
        QCOMPARE(state->positionOf(QStringLiteral("4-3-3-LW-3-0")), QPointF(0.15, 0.22));
        // The longer delay leaves room for two movements and a check before the save goes out.
        state->setSaveDelaysForTests(300, kFollowUpDelay);
        // Replaced by the second movement before anything is sent, so this position must not
        // appear in a request. The second one is limited on its way in: y 1.7 is saved as 1.0,
        // while x 0.1 is kept.
        state->updateSlotPosition(QStringLiteral("4-3-3-LW-3-0"), QPointF(-0.5, 0.3));
        QTest::qWait(100);
        state->updateSlotPosition(QStringLiteral("4-3-3-LW-3-0"), QPointF(0.1, 1.7));
        state->endDrag();
        QVERIFY(state->dirty());
        QTest::qWait(150);
        QCOMPARE(boardPosts(sim).size(), size_t(0)); // the delay restarts with every movement
        QTRY_VERIFY(!state->dirty());
        // Lets running requests finish first, so that a surplus save would be counted too.
        QVERIFY(networkIdle());
        QCOMPARE(boardPosts(sim).size(), size_t(1));
        QCOMPARE(postedSlot(boardPosts(sim)[0], "4-3-3-LW-3-0")["x"], Json(0.1));
        QCOMPARE(postedSlot(boardPosts(sim)[0], "4-3-3-LW-3-0")["y"], Json(1.0));

        // The reset of a board saves the table layout with every slot empty.
        state->pickPlayer(QStringLiteral("4-3-3-GK-0-0"), entry("1", "Lucas Martin"));
        // Called right after the pick, within the same delay, so one save covers both. The second
        // body therefore already shows the keeper's slot empty.
        state->resetBoard();
        QTRY_COMPARE(boardPosts(sim).size(), size_t(2));
        const Json reset = boardPosts(sim)[1];
        QCOMPARE(postedSlot(reset, "4-3-3-LW-3-0")["x"], Json(0.15));
        QCOMPARE(postedSlot(reset, "4-3-3-GK-0-0")["player_id"], Json(""));
        QCOMPARE(state->benchPlayers().size(), 3);
    }

    void editDuringSaveGivesOneFollowUp()
    {
        SimFixture sim(seed());
        AdminFrameFixture signedIn(QSize(1280, 720), kCoachUid);
        auto state = loadedState();
        // Set after the load and used up by one request: the first save takes 400 ms and the
        // follow-up runs at normal speed.
        sim->setFault("POST", clubsim::kClubApi + "/coach-tactics", clubsim::Fault{.delayMs = 400, .times = 1});
        state->pickPlayer(QStringLiteral("4-3-3-ST-3-1"), entry("1", "Lucas Martin"));
        // The second pick has to fall inside the running save. Without this wait both picks would
        // share one request.
        QTRY_VERIFY(state->saving());
        state->pickPlayer(QStringLiteral("4-3-3-CM-2-1"), entry("3", "Nathan Petit"));
        QTest::qWait(kChangeDelay * 2); // the change's own delay ends during the save
        // The 160 ms spent so far exceed the change delay but not the 400 ms save, so the new
        // change has to wait for the running request instead of starting a second one beside it.
        QVERIFY(state->saving());
        QTRY_VERIFY(!state->dirty());
        QVERIFY(networkIdle());
        // A further pause, so that a superfluous third save would show in the count.
        QTest::qWait(kChangeDelay * 2);
        const auto posts = boardPosts(sim);
        QCOMPARE(posts.size(), size_t(2));
        // The first body was fixed before the second pick. The second one contains both players,
        // since it is the full board again.
        QCOMPARE(postedSlot(posts[0], "4-3-3-CM-2-1")["player_id"], Json(""));
        QCOMPARE(postedSlot(posts[1], "4-3-3-CM-2-1")["player_id"], Json("3"));
        QCOMPARE(postedSlot(posts[1], "4-3-3-ST-3-1")["player_id"], Json("1"));
    }

    void failedSaveIsReportedAndNextSaveCarriesEverything()
    {
        SimFixture sim(seed());
        AdminFrameFixture signedIn(QSize(1280, 720), kCoachUid);
        auto state = loadedState();
        QStringList notices;
        connect(state.get(), &CompositionBoardState::notice, this, [&](const QString& t) { notices.append(t); });
        sim->setFault("POST", clubsim::kClubApi + "/coach-tactics", clubsim::Fault{.status = 500, .times = 1});
        state->pickPlayer(QStringLiteral("4-3-3-ST-3-1"), entry("1", "Lucas Martin"));
        QTRY_COMPARE(notices, QStringList({"Composition non enregistree : HTTP 500"}));
        QVERIFY(!state->saving());
        // A failed save leaves the change marked as pending, so it is not lost and leaves with the
        // next save.
        QVERIFY(state->dirty());
        QTest::qWait(kChangeDelay * 2);
        QCOMPARE(boardPosts(sim).size(), size_t(1)); // nothing retried on its own

        // A change to another slot is enough to start a new save. Its body also brings the striker
        // whose first save failed.
        state->updateSlotPosition(QStringLiteral("4-3-3-GK-0-0"), QPointF(0.5, 0.9));
        QTRY_VERIFY(!state->dirty());
        const Json last = boardPosts(sim).back();
        QCOMPARE(postedSlot(last, "4-3-3-ST-3-1")["player_id"], Json("1"));
        QCOMPARE(postedSlot(last, "4-3-3-GK-0-0")["y"], Json(0.9));
        // The failed attempt stored nothing, and the successful one produced a single row for the
        // match.
        QCOMPARE(sim->store()["coach_tactics"].size(), size_t(1));
    }

    void closingWithPendingChangeStillSendsIt()
    {
        SimFixture sim(seed());
        AdminFrameFixture signedIn(QSize(1280, 720), kCoachUid);
        auto state = loadedState();
        // The delay is far longer than the test needs, so the request must come from closing the
        // board and not from the timer.
        state->setSaveDelaysForTests(5000, kFollowUpDelay);
        state->pickPlayer(QStringLiteral("4-3-3-ST-3-1"), entry("3", "Nathan Petit"));
        state.reset();
        QTRY_COMPARE(boardPosts(sim).size(), size_t(1));
        QCOMPARE(postedSlot(boardPosts(sim)[0], "4-3-3-ST-3-1")["player_id"], Json("3"));
    }

    // The board closes while a slow save runs, with a newer change not sent yet: the newer board is
    // sent after the slow one has ended, so the store ends with it.
    void closingDuringSaveSendsNewerBoardAfterIt()
    {
        SimFixture sim(seed());
        AdminFrameFixture signedIn(QSize(1280, 720), kCoachUid);
        auto state = loadedState();
        sim->setFault("POST", clubsim::kClubApi + "/coach-tactics", clubsim::Fault{.delayMs = 400, .times = 1});
        state->pickPlayer(QStringLiteral("4-3-3-ST-3-1"), entry("1", "Lucas Martin"));
        QTRY_VERIFY(state->saving());
        state->pickPlayer(QStringLiteral("4-3-3-ST-3-1"), entry("3", "Nathan Petit"));
        // The first save is still held back by its fault here, and the second pick has not been
        // sent. Destroying the state must neither drop that pick nor let it overtake the slow
        // request.
        state.reset();
        QTRY_COMPARE(boardPosts(sim).size(), size_t(2));
        QTRY_VERIFY(networkIdle());
        // Copies the slots out of the store inside the callback and wraps them like a request
        // body, so that postedSlot can search them too. Reading the store shows which save was
        // applied last, which the count of requests alone cannot.
        const auto stored = [&] {
            Json saved;
            sim->withStore([&](Json& store) { saved = store["coach_tactics"].at(0)["slots"]; });
            return Json{{"slots", saved}};
        };
        const Json board = stored();
        QCOMPARE(postedSlot(board, "4-3-3-ST-3-1")["player_id"], Json("3"));
    }

    // ---- Screen ----

    void tokensDragsAndBench()
    {
        SimFixture sim(seed());
        storeBoard(sim, Json::array({savedSlot("4-3-3-LB-1-0", "2", 0.15, 0.67)}));
        BoardScreen screen;
        QVERIFY(screen.loaded());
        StitchEquipePage* page = screen.page;
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("compositionCoach"))->text(), QStringLiteral("COACH KARIM"));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("compositionOpponent"))->text(), QStringLiteral("AS Rivage"));
        // An empty slot shows its position on the disc and an invitation to choose. A filled slot
        // shows the player's initials and name, as in the two lines after the keeper's.
        QCOMPARE(page->token(QStringLiteral("4-3-3-GK-0-0"))->discText(), QStringLiteral("GK"));
        QCOMPARE(page->token(QStringLiteral("4-3-3-GK-0-0"))->nameText(), QStringLiteral("Choisir"));
        QCOMPARE(page->token(QStringLiteral("4-3-3-LB-1-0"))->discText(), QStringLiteral("AG"));
        QCOMPARE(page->token(QStringLiteral("4-3-3-LB-1-0"))->nameText(), QStringLiteral("Abc DEF GHI"));
        // Three players are convoked and one is placed, which leaves two for the title and the
        // chips.
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("compositionBenchTitle"))->text(), QStringLiteral("BANC (2)"));
        QStringList chips;
        for (QLabel* chip : page->findChildren<QLabel*>(QStringLiteral("compositionBenchChip"))) {
            chips.append(chip->text());
        }
        QCOMPARE(chips, QStringList({"Lucas MARTIN", "Nathan PETIT"}));
        if (grabsAsked()) {
            QTest::qWait(50);
            QVERIFY(saveGrab(screen.navigator.grab().toImage(), QStringLiteral("composition_board_1280x720.png")));
            QVERIFY(saveGrab(page->findChild<QScrollArea*>()->widget(), QStringLiteral("composition_board_content.png")));
        }

        // Dragged past the pitch's corners, a token stops at the edge and saves 0 and 1.
        auto* pitch = page->pitch();
        auto* striker = page->token(QStringLiteral("4-3-3-ST-3-1"));
        dragToken(striker, pitch, QPoint(pitch->width() + 200, -300));
        QCOMPARE(page->state().positionOf(QStringLiteral("4-3-3-ST-3-1")), QPointF(1, 0));
        // The token measures 84 by 74, so this checks its whole area and not just its corner.
        QVERIFY(pitch->rect().contains(QRect(striker->pos(), QSize(84, 74))));
        auto* keeper = page->token(QStringLiteral("4-3-3-GK-0-0"));
        // This drag starts before the striker's change delay has ended, so one request carries
        // both corners.
        dragToken(keeper, pitch, QPoint(-50, pitch->height() + 80));
        QTRY_COMPARE(boardPosts(sim).size(), size_t(1));
        const Json body = boardPosts(sim)[0];
        QCOMPARE(postedSlot(body, "4-3-3-ST-3-1")["x"], Json(1.0));
        QCOMPARE(postedSlot(body, "4-3-3-ST-3-1")["y"], Json(0.0));
        QCOMPARE(postedSlot(body, "4-3-3-GK-0-0")["x"], Json(0.0));
        QCOMPARE(postedSlot(body, "4-3-3-GK-0-0")["y"], Json(1.0));
        QVERIFY(pitch->rect().contains(QRect(keeper->pos(), QSize(84, 74))));

        // Choosing for the striker the player at left back moves him there.
        QTest::mouseClick(striker, Qt::LeftButton);
        // A press and release without movement opens the sheet, whereas the drags above did not.
        QTRY_VERIFY(page->playerSheet() != nullptr);
        QCOMPARE(page->playerSheet()->findChild<QLabel*>(QStringLiteral("sheetTitle"))->text(),
                 QStringLiteral("Choisir un joueur - ST"));
        // The player at left back is not listed, because the sheet for an empty slot offers the
        // bench only. That is why he is moved through the state further down.
        QCOMPARE(sheetLines(page->playerSheet()), QStringList({"Lucas MARTIN", "Nathan PETIT"}));
        QTest::qWait(50);
        if (grabsAsked()) {
            QVERIFY(saveGrab(screen.navigator.grab().toImage(), QStringLiteral("composition_sheet_1280x720.png")));
        }
        OverlayDialog::of(page->playerSheet())->dismiss();
        QTRY_VERIFY(page->playerSheet() == nullptr);
        page->state().pickPlayer(QStringLiteral("4-3-3-ST-3-1"), entry("2", "abc def ghi"));
        QCOMPARE(page->token(QStringLiteral("4-3-3-LB-1-0"))->discText(), QStringLiteral("LB"));
        QCOMPARE(page->token(QStringLiteral("4-3-3-LB-1-0"))->nameText(), QStringLiteral("Choisir"));
        QCOMPARE(page->token(QStringLiteral("4-3-3-ST-3-1"))->discText(), QStringLiteral("AG"));
    }

    void playerSheets_data()
    {
        QTest::addColumn<QString>("convoked"); // JSON list of players
        QTest::addColumn<QString>("slotPlayer"); // id placed on the striker's slot, or empty
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("choice"); // the line clicked
        QTest::addColumn<QString>("placed"); // the striker's player id afterwards ("" for none)
        // An occupied slot gets a removal line first, then its own player, even when the bench is
        // empty.
        QTest::newRow("only convoked player on the slot")
            << "[{'player_id': '7', 'player_name': 'Lucas Martin'}]" << "7"
            << QStringList({"Retirer ce joueur", "Lucas MARTIN"}) << "Retirer ce joueur" << "";
        // The GK: prefix makes playerSheets put the player on the keeper's slot instead. The
        // striker's slot and the bench are then both empty, and the sheet shows a message in place
        // of players.
        QTest::newRow("empty slot, empty bench")
            << "[{'player_id': '7', 'player_name': 'Lucas Martin'}]" << "GK:7"
            << QStringList({"Aucun joueur convoque disponible."}) << "" << "";
        QTest::newRow("empty name") << "[{'player_id': '8', 'player_name': ''}, {'player_id': '9', 'player_name': 'Zoe'}]"
                                    << "" << QStringList({"", "Zoe"}) << "Zoe" << "9";
    }

    void playerSheets()
    {
        QFETCH(QString, convoked);
        QFETCH(QString, slotPlayer);
        QFETCH(QStringList, lines);
        QFETCH(QString, choice);
        QFETCH(QString, placed);
        SimFixture sim(seed(quoted(convoked)));
        // mid(3) cuts the three characters of the prefix, so "GK:7" stores player 7 on the
        // keeper's slot.
        if (slotPlayer.startsWith(QLatin1String("GK:"))) {
            storeBoard(sim, Json::array({savedSlot("4-3-3-GK-0-0", slotPlayer.mid(3).toUtf8().constData(), 0.5, 0.86)}));
        } else if (!slotPlayer.isEmpty()) {
            storeBoard(sim, Json::array({savedSlot("4-3-3-ST-3-1", slotPlayer.toUtf8().constData(), 0.5, 0.15)}));
        }
        BoardScreen screen;
        QVERIFY(screen.loaded());
        StitchEquipePage* page = screen.page;
        QTest::mouseClick(page->token(QStringLiteral("4-3-3-ST-3-1")), Qt::LeftButton);
        QTRY_VERIFY(page->playerSheet() != nullptr);
        QCOMPARE(sheetLines(page->playerSheet()), lines);
        if (grabsAsked() && slotPlayer == QLatin1String("7")) {
            QTest::qWait(50);
            QVERIFY(saveGrab(screen.navigator.grab().toImage(), QStringLiteral("composition_remove_sheet_1280x720.png")));
        }
        // True for the case with an empty name. His line stays selectable, with a question mark
        // where the initials would be.
        if (lines.contains(QStringLiteral(""))) {
            QCOMPARE(page->playerSheet()->findChildren<QPushButton*>(QStringLiteral("sheetPlayer"))[0]
                         ->findChildren<QLabel*>()[0]->text(),
                     QStringLiteral("?"));
        }
        // A case without a choice counts as done from the start, so the check after the loop fails
        // only when an expected line is missing from the sheet.
        bool clicked = choice.isEmpty();
        for (QPushButton* line : page->playerSheet()->findChildren<QPushButton*>()) {
            if (line->findChild<QLabel*>(QStringLiteral("sheetLineText"))->text() == choice) {
                line->click();
                clicked = true;
                // The loop ends with the click, because that line may close the sheet whose
                // buttons are being walked.
                break;
            }
        }
        QVERIFY(clicked);
        if (choice.isEmpty()) {
            OverlayDialog::of(page->playerSheet())->dismiss(); // leaves the slot as it was
            QTRY_VERIFY(page->playerSheet() == nullptr);
            QVERIFY(!page->state().dirty());
            return;
        }
        // The choice reaches the state some time after the click, so the slot is read only once
        // the change is noticed.
        QTRY_VERIFY(page->state().dirty());
        // After a removal the slot has no player, and the empty entry used instead gives the ""
        // named in the table.
        QCOMPARE(page->state().playerAt(QStringLiteral("4-3-3-ST-3-1")).value_or(AttendanceEntry{}).playerId, placed);
    }

    void leavingSavesPendingChangeFirst()
    {
        SimFixture sim(seed());
        BoardScreen screen;
        QVERIFY(screen.loaded());
        // With such a delay the timer plays no part, so any request in this test comes from
        // leaving the page.
        screen.page->state().setSaveDelaysForTests(5000, kFollowUpDelay);
        // Clean: closes at once, without a request.
        screen.page->backButton()->click();
        QTRY_COMPARE(screen.navigator.depth(), 1);
        QCOMPARE(boardPosts(sim).size(), size_t(0));

        screen.page = new StitchEquipePage(matchEvent());
        screen.navigator.push(screen.page);
        QVERIFY(screen.loaded());
        screen.page->state().setSaveDelaysForTests(5000, kFollowUpDelay);
        sim->setFault("POST", clubsim::kClubApi + "/coach-tactics", clubsim::Fault{.delayMs = 200, .times = 1});
        // The target lies within half a token of the pitch's corner, so both fractions are limited
        // to 0, as checked on x further down.
        dragToken(screen.page->token(QStringLiteral("4-3-3-CM-2-1")), screen.page->pitch(), QPoint(10, 10));
        screen.page->backButton()->click();
        // Checked straight after the click, while the slow save still runs: the page stays and
        // shows its saving indicator until the request has ended.
        QCOMPARE(screen.navigator.depth(), 2); // waits for the save
        QVERIFY(screen.page->findChild<QWidget*>(QStringLiteral("compositionSaving"))->isVisible());
        if (grabsAsked()) {
            QVERIFY(saveGrab(screen.navigator.grab().toImage(), QStringLiteral("composition_saving_1280x720.png")));
        }
        QTRY_COMPARE(screen.navigator.depth(), 1);
        QVERIFY(networkIdle());
        QCOMPARE(boardPosts(sim).size(), size_t(1));
        QCOMPARE(postedSlot(boardPosts(sim)[0], "4-3-3-CM-2-1")["x"], Json(0.0));

        // A save that fails on the way out keeps the page open once, with its notice.
        screen.page = new StitchEquipePage(matchEvent());
        screen.navigator.push(screen.page);
        QVERIFY(screen.loaded());
        screen.page->state().setSaveDelaysForTests(5000, kFollowUpDelay);
        sim->setFault("POST", clubsim::kClubApi + "/coach-tactics", clubsim::Fault{.status = 500, .times = 1});
        // A reset counts as a change even though this test has moved nothing on the new page,
        // which gives the back button something to save.
        screen.page->state().resetBoard();
        screen.page->backButton()->click();
        QTRY_COMPARE(SnackBarHost::shownTexts(), QStringList({"Composition non enregistree : HTTP 500"}));
        QTRY_VERIFY(!screen.page->state().saving());
        // The failed save cancels the leaving, so the coach can see the notice and the change is
        // still there.
        QCOMPARE(screen.navigator.depth(), 2);
        screen.page->backButton()->click();
        QTRY_COMPARE(screen.navigator.depth(), 1);
        // One request for the drag, one for the failed reset, and one for the second press of the
        // back button, which sends the reset again and succeeds because the fault was used up.
        QCOMPARE(boardPosts(sim).size(), size_t(3));
    }

    void failureShowsOnlyTheMessage()
    {
        SimFixture sim(seed());
        sim->setFault("GET", clubsim::kClubApi + "/coach-tactics", clubsim::Fault{.status = 500});
        BoardScreen screen;
        // Succeeds although the load failed, since loaded() asks for a laid-out pitch only if
        // there is one.
        QVERIFY(screen.loaded());
        StitchEquipePage* page = screen.page;
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("compositionError"))->text(), QStringLiteral("HTTP 500"));
        QVERIFY(page->backButton() == nullptr);
        QVERIFY(page->pitch() == nullptr);
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("compositionBenchTitle")) == nullptr);
        if (grabsAsked()) {
            QVERIFY(saveGrab(screen.navigator.grab().toImage(), QStringLiteral("composition_failure_1280x720.png")));
        }
        // Asking for a sheet has no effect on a board that did not load, which matters as there is
        // nothing to pick from or to save.
        page->pickPlayer(QStringLiteral("4-3-3-ST-3-1"));
        QVERIFY(page->playerSheet() == nullptr);
        // The back key still leaves, without a request.
        QTest::keyClick(page, Qt::Key_Escape);
        QTRY_COMPARE(screen.navigator.depth(), 1);
        QCOMPARE(boardPosts(sim).size(), size_t(0));
    }

    void convocationPageOpensTheBoard()
    {
        SimFixture sim(seed());
        BoardScreen screen;
        QVERIFY(screen.loaded());
        auto* convocation = new CoachConvocationsPage(matchEvent());
        screen.navigator.push(convocation);
        QTRY_VERIFY(!convocation->state().loading());
        // Pushes a second board above the convocation page. The event checks below show that it
        // received the match of that page, opponent included.
        convocation->openTacticsBoard();
        auto* board = qobject_cast<StitchEquipePage*>(screen.navigator.currentPage());
        QVERIFY(board != nullptr);
        QCOMPARE(board->event()->id, QStringLiteral("501"));
        QCOMPARE(board->event()->matchOpponent, QStringLiteral("AS Rivage"));
        // The new board loads for itself, so its convoked players may be read only after this
        // wait.
        QTRY_VERIFY(!board->state().loading());
        QCOMPARE(board->state().convokedPlayers().size(), 3);
    }
};

// Supplies a main() with the application object that widgets require. The moc include after it is
// needed because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestCompositionBoard)
#include "tst_composition_board.moc"
