// The convocation page of one match: its helpers (tables of cases), its data and its saving over
// the local club backend (drafts, publication, follow-up saves, failures), and its screen.

#include "core/clock.h"
#include "pages/coaching/coach_convocations_page.h"
#include "pages/coaching/coach_convocations_state.h"
#include "support/await_task.h"
#include "support/grab.h"
#include "support/sim_fixture.h"
#include "support/test_settings.h"
#include "support/wait.h"
#include "services/net/response_cache.h"
#include "ui/coach_palette.h"
#include "ui/progress_ring.h"
#include "ui/snack_bar_host.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using clubsim::Json;

namespace {

// Draft delay for cases that let the draft timer run out by itself. Other cases set a longer delay
// when the timer must not fire before the step under test. Check the hold times and simulated
// backend delays if this value changes.
constexpr int kShortDelay = 60;

// The id 501 and team 14 must match the attendance record in seed(), or the answers would not be
// found for this match. The ISO date and the location also supply the expected texts "06/09/2025"
// and "Stade de Valbrune" in the fallback and draft cases.
EventEntry matchEvent()
{
    EventEntry e;
    e.id = QStringLiteral("501");
    e.teamId = QStringLiteral("14");
    e.type = QStringLiteral("match");
    e.date = QStringLiteral("2025-09-06");
    e.matchTime = QStringLiteral("15:00");
    e.matchOpponent = QStringLiteral("AS Rivage");
    e.matchLocation = QStringLiteral("Stade de Valbrune");
    return e;
}

// An empty linked value stands for a player without a linked account. The category is stored
// exactly as given, so callers can pass uneven spellings to exercise normalisation.
Json player(int id, const char* first, const char* last, const char* category, const char* linked = "")
{
    return Json{{"id", id},         {"first_name", first},      {"last_name", last},
                {"category", category}, {"linked_firebase_uid", linked}, {"team_id", "14"}};
}

// Starting data shared by the backend cases. "Seniors" and "senior " must fold into one category,
// and "u13" into the custom "U13". Nathan's answer carries his linked uid instead of id 3, and
// Enzo's carries id 77, which no player here has, so his can match by name alone. There is no
// stored convocation; a case that needs one adds it to its copy.
Json seed()
{
    return Json{
        {"players", Json::array({player(1, "Lucas", "Martin", "Seniors"), player(2, "Hugo", "Bernard", "senior "),
                                 player(3, "Nathan", "Petit", "Seniors", "uid-nathan"),
                                 player(4, "Enzo", "Durand", "Seniors"), player(5, "Tom", "Leroy", "u13")})},
        {"custom_categories", Json::array({Json{{"id", 1}, {"name", "Seniors"}}, Json{{"id", 2}, {"name", "U13"}}})},
        {"attendance", Json::array({Json{{"match_id", "501"},
                                         {"team_id", "14"},
                                         {"present", Json::array({Json{{"player_id", "uid-nathan"},
                                                                       {"player_name", "Nathan Petit"}}})},
                                         {"absent", Json::array({Json{{"player_id", "77"},
                                                                      {"player_name", "  enzo   DURAND "}}})}}})},
    };
}

// Takes a fresh snapshot on each call, so it can be polled inside QTRY_COMPARE or holdsFor. The
// bodies keep the order of the recorded requests, which lets callers read index 0 as the first
// save and back() as the latest.
std::vector<Json> convocationPosts(SimFixture& sim)
{
    std::vector<Json> bodies;
    for (const auto& request : sim->requests("POST", clubsim::kClubApi + "/convocation")) {
        bodies.push_back(request.json());
    }
    return bodies;
}

// Keeps the order of the posted list, so comparisons check the order of the players as well as
// their presence. The ids must be JSON strings: get<std::string>() throws on a number.
QStringList postedIds(const Json& body)
{
    QStringList ids;
    for (const auto& p : body["players"]) {
        ids.append(QString::fromStdString(p["player_id"].get<std::string>()));
    }
    return ids;
}

// Needs a SimFixture created first by the caller. Declaring the fixture before the state also
// destroys the state first, while its backend still exists. The state is returned even when
// loading failed, which is how the failure cases get to read error().
std::unique_ptr<CoachConvocationsState> loadedState(EventEntry event = matchEvent())
{
    auto state = std::make_unique<CoachConvocationsState>(std::move(event));
    state->setDraftDelayForTests(kShortDelay);
    awaitTask(state->loadData());
    return state;
}

// Waits until the state has stored its last change and its save has come back: a save still on its
// way when the state goes makes it send the change again on leaving (to whichever backend is
// configured by then).
void settle(const CoachConvocationsState& state)
{
    // This check has to come before the network one: while a change waits for its draft timer, the
    // network is already idle although a save is still to come. On a timeout the macro returns
    // from settle() only, and the calling case carries on, marked as failed.
    QTRY_VERIFY(!state.busy() && !state.hasPendingChanges());
    QTRY_VERIFY(networkIdle());
}

// Meant for plain ASCII: fromLatin1 would turn a UTF-8 accented letter into two wrong characters.
AttendanceEntry entry(const char* id, const char* name)
{
    return AttendanceEntry{QString::fromLatin1(id), QString::fromLatin1(name)};
}

} // namespace

// Qt Test runs the private slots in the order of their declaration on one instance. The helper
// cases are pure calls; the data and screen cases each build their own backend. What outlives a
// case is process-wide: the settings directory, the snack bar texts and the response cache.
class TestConvocations : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;

private Q_SLOTS:
    // The settings are redirected before any case runs. If this check fails, Qt Test runs none of
    // the cases, so none works with other settings.
    void initTestCase() { QVERIFY(useTestSettings(m_settingsDir)); }
    // The shown texts are kept globally, and publicationReplacesPendingDraft expects an empty
    // list, so texts from an earlier case must not remain.
    void init() { SnackBarHost::clearShownTexts(); }
    // A request still on its way when a case ends would reach the next case's backend.
    void cleanup() { QTRY_VERIFY(networkIdle()); }

    // ---- Helpers ----

    void categoryLabels()
    {
        // The custom categories come first and fix the order: "Seniors" gives "Senior", then
        // "U13". Among the players, the three senior spellings and "u13" are duplicates of these,
        // the blank one adds nothing, and "Veterans  Plus" is appended with its double blank
        // reduced to one.
        QList<CustomCategoryEntry> categories{{QStringLiteral("1"), QStringLiteral("Seniors")},
                                              {QStringLiteral("2"), QStringLiteral("U13")}};
        QList<PlayerEntry> players;
        // The two escaped bytes are the UTF-8 form of an accented e, hence fromUtf8 below. The
        // second escape ends at the n, which is not a hexadecimal digit.
        for (const char* category : {"s\xc3\xa9nior", "SENIORS", "Senior ", "u13", "  ", "Veterans  Plus"}) {
            PlayerEntry p;
            p.category = QString::fromUtf8(category);
            players.append(p);
        }
        QCOMPARE(convocation::categoryLabels(categories, players),
                 QStringList({"Senior", "U13", "Veterans Plus"}));
        // The hyphen keeps this label from being recognised as a senior spelling, so it is trimmed
        // and otherwise left as typed, plural included.
        QCOMPARE(convocation::normalizeCategoryLabel(QStringLiteral(" Seni-ors ")), QStringLiteral("Seni-ors"));
        QCOMPARE(convocation::normalizeCategoryLabel(QStringLiteral("S\u00e9niors")), QStringLiteral("Senior"));
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("initials");
        // The first word is capitalised and the following ones are put in upper case. The initials
        // come from the first and last words, so the middle one is skipped: A and G.
        QTest::newRow("three words") << "abc  dEf ghi" << "Abc DEF GHI" << "AG";
        // With a single word the initials are its first two letters, or its one letter in the next
        // row.
        QTest::newRow("one word") << "XYZ" << "Xyz" << "XY";
        QTest::newRow("one letter") << "x" << "X" << "X";
        QTest::newRow("empty") << "" << "" << "??";
        QTest::newRow("blanks only") << "   " << "   " << "??";
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(QString, initials);
        QCOMPARE(convocation::displayPlayerName(name), shown);
        QCOMPARE(convocation::playerInitials(name), initials);
    }

    void coachFirstName()
    {
        // A missing name and a blank one give the same fallback. Otherwise the first word is taken
        // after trimming, and its case is evened out: "kARIM" becomes "Karim".
        QCOMPARE(convocation::coachFirstName(std::nullopt), QStringLiteral("Coach"));
        QCOMPARE(convocation::coachFirstName(QStringLiteral("   ")), QStringLiteral("Coach"));
        QCOMPARE(convocation::coachFirstName(QStringLiteral(" kARIM  Benali")), QStringLiteral("Karim"));
    }

    void datesAndTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("display");
        QTest::newRow("iso") << "2025-09-14" << "14/09/2025";
        QTest::newRow("iso with time") << "2025-09-14T15:00:00" << "14/09/2025";
        QTest::newRow("day first") << "6/9/2025" << "06/09/2025";
        // A day beyond the end of the month runs on into the next one: February 2025 has 28 days,
        // so day 31 is 31 - 28 = 3 March.
        QTest::newRow("carry over") << "31/02/2025" << "03/03/2025";
        // Text that is not recognised displays as an empty string. Day-first dates need slashes
        // and a four-digit year, so this row and the next are both refused.
        QTest::newRow("two-digit year") << "06/09/25" << "";
        QTest::newRow("dashes") << "06-09-2025" << "";
        QTest::newRow("empty") << "  " << "";
    }
    void datesAndTimes()
    {
        QFETCH(QString, text);
        QFETCH(QString, display);
        QCOMPARE(convocation::formatDateForDisplay(convocation::tryParseLooseDate(text)), display);
    }

    void looseTimes()
    {
        // The hour may have one digit but the minutes need two, so "9:5" is refused and "9:05"
        // accepted. Formatting then pads the hour to "09:05".
        QCOMPARE(convocation::tryParseLooseTime(QStringLiteral("9:5")), std::nullopt);
        QCOMPARE(convocation::tryParseLooseTime(QStringLiteral(" 9:05 ")), QTime(9, 5));
        QCOMPARE(convocation::formatTimeOfDay(QTime(9, 5)), QStringLiteral("09:05"));
        QCOMPARE(convocation::tryParseLooseTime(QStringLiteral("18h00")), std::nullopt);
    }

    void matchHeader()
    {
        EventEntry e = matchEvent();
        CoachMatchRef ref = CoachMatchRef::fromEvent(e);
        // 6 September 2025 is a Saturday, which gives the short French label. The text for the
        // convocation form uses the numeric day-first format instead.
        QCOMPARE(ref.dateLabel, QStringLiteral("Sam 6 sep"));
        QCOMPARE(ref.convocationDateText, QStringLiteral("06/09/2025"));
        QVERIFY(ref.isHome);
        QCOMPARE(ref.opponentLogoUrl, std::nullopt);

        // From here the match fields are blanked to reach the fallbacks: a placeholder for the
        // opponent, and the training time and location for the kickoff and venue. A field holding
        // blanks counts as empty, and the time taken over is trimmed.
        e.matchOpponent = QStringLiteral("  ");
        e.matchTime.clear();
        e.trainingTime = QStringLiteral(" 10:30 ");
        e.matchLocation.clear();
        e.trainingLocation = QStringLiteral("Orsimont annexe");
        // A date already written day first stays as it is in the label, without the weekday form
        // that the ISO date received above.
        e.date = QStringLiteral("14/09/2025");
        e.matchOpponentLogoUrl = QStringLiteral(" https://x/logo.png ");
        ref = CoachMatchRef::fromEvent(e);
        QCOMPARE(ref.opponentName, QStringLiteral("Adversaire"));
        QCOMPARE(ref.kickoffTime, QStringLiteral("10:30"));
        QCOMPARE(ref.venue, QStringLiteral("Orsimont annexe"));
        QVERIFY(!ref.isHome); // tested on the match location alone
        QCOMPARE(ref.dateLabel, QStringLiteral("14/09/2025"));
        QCOMPARE(ref.convocationDateText, QStringLiteral("14/09/2025"));
        QCOMPARE(ref.opponentLogoUrl, QStringLiteral("https://x/logo.png"));
    }

    // ---- Data ----

    void loadFillsTabsAndFallbacks()
    {
        Json data = seed();
        // The stored location is blank and the date empty, so both must come from the match, while
        // the stored time 13:30 is kept. The published flag is the integer 1, which has to be read
        // as true just like a boolean.
        data["convocations"] = Json::array({Json{{"match_id", "501"},
                                                {"team_id", "14"},
                                                {"convocation_location", " "},
                                                {"convocation_date", ""},
                                                {"convocation_time", "13:30"},
                                                {"is_published", 1},
                                                {"players", Json::array({Json{{"player_id", "1"},
                                                                              {"player_name", "Lucas Martin"}}})}}});
        SimFixture sim(data);
        auto state = loadedState();
        QVERIFY(state->match());
        QVERIFY(!state->error());
        QCOMPARE(state->categoryLabels(), QStringList({"Senior", "U13"}));
        QCOMPARE(state->selectedCategory(), QStringLiteral("Senior"));
        QCOMPARE(state->convocationLocation(), QStringLiteral("Stade de Valbrune"));
        QCOMPARE(state->convocationDate(), QStringLiteral("06/09/2025"));
        QCOMPARE(state->convocationTime(), QStringLiteral("13:30"));
        QVERIFY(state->isPublished());
        QCOMPARE(state->statusText(), QStringLiteral("Convocation publiee"));
        QCOMPARE(state->visiblePlayers().size(), 1);

        // This tab combines the selected category with the attendance answers: four seniors less
        // the two who answered leaves two. They come out as Hugo then Lucas although the seed
        // lists Lucas first, and Lucas stays listed although he is already convoked.
        state->selectTab(CoachConvocationTab::AllPlayers);
        QVERIFY(state->showCategorySlider());
        QStringList names;
        for (const AttendanceEntry& row : state->visiblePlayers()) {
            names.append(row.playerName);
        }
        // Nathan answered under his linked account, Enzo under his name with other case and blanks.
        QCOMPARE(names, QStringList({"Hugo Bernard", "Lucas Martin"}));
        // Tom is the one player in this category; his "u13" is matched through the normalised
        // label.
        state->selectCategory(QStringLiteral("U13"));
        QCOMPARE(state->visiblePlayers().size(), 1);
    }

    void loadFailure()
    {
        SimFixture sim(seed());
        sim->setFault("GET", clubsim::kClubApi + "/players", clubsim::Fault{.status = 500});
        auto state = loadedState();
        QCOMPARE(state->error(), QStringLiteral("Erreur de chargement."));
        QVERIFY(!state->match());
        // Without a loaded match, publishing must complete and send nothing; otherwise a failed
        // load could overwrite the stored convocation with an empty one.
        awaitTask(state->publish());
        QCOMPARE(convocationPosts(sim).size(), size_t(0));
    }

    void convocationReadFailureIsAFailure()
    {
        // A stored convocation that cannot be read must not be taken for an empty one.
        SimFixture sim(seed());
        // The connection is dropped instead of answering with an error status, so this covers a
        // failure with no HTTP response, unlike the 500 of the previous case.
        sim->setFault("GET", clubsim::kClubApi + "/convocation", clubsim::Fault{.dropConnection = true});
        auto state = loadedState();
        QCOMPARE(state->error(), QStringLiteral("Erreur de chargement."));
    }

    // ---- Saving ----

    void burstSendsOneDraft()
    {
        SimFixture sim(seed());
        auto state = loadedState();
        QCOMPARE(state->statusText(), QStringLiteral("Brouillon non publie"));
        // The three toggles run without returning to the event loop, so the draft timer cannot
        // fire between them. Player 1 is switched on and off again, leaving the single id 2 in the
        // one draft.
        state->toggleConvocation(entry("1", "Lucas Martin"));
        state->toggleConvocation(entry("2", "Hugo Bernard"));
        state->toggleConvocation(entry("1", "Lucas Martin"));
        QTRY_COMPARE(state->statusText(), QStringLiteral("Brouillon auto-enregistre"));
        QVERIFY(networkIdle());
        const auto posts = convocationPosts(sim);
        QCOMPARE(posts.size(), size_t(1));
        QCOMPARE(postedIds(posts[0]), QStringList({"2"}));
        QCOMPARE(posts[0]["is_published"], Json(false));
        // The location and date were never entered: the draft carries the values taken from the
        // match at loading.
        QCOMPARE(posts[0]["convocation_location"], Json("Stade de Valbrune"));
        QCOMPARE(posts[0]["convocation_date"], Json("06/09/2025"));

        // Removing the last one sends an empty list.
        state->toggleConvocation(entry("2", "Hugo Bernard"));
        QTRY_COMPARE(convocationPosts(sim).size(), size_t(2));
        QCOMPARE(convocationPosts(sim)[1]["players"], Json::array());
        // The request can be recorded before its answer reaches the state, so the case waits for
        // both before the state is destroyed.
        settle(*state);
    }

    void publicationReplacesPendingDraft()
    {
        SimFixture sim(seed());
        auto state = loadedState();
        // This delay must leave time to call publish() first, yet stay below the 500 of the hold
        // further down. A draft left running would then appear as a second post within the hold.
        state->setDraftDelayForTests(400);
        state->toggleConvocation(entry("1", "Lucas Martin"));
        state->setConvocationFields(QStringLiteral(" Club house "), QStringLiteral("06/09/2025"), QStringLiteral("13:30"));
        awaitTask(state->publish());
        // The draft that was waiting is never sent on its own: the publication carried it.
        QVERIFY(holdsFor([&] { return convocationPosts(sim).size() == 1; }, 500));
        const auto posts = convocationPosts(sim);
        QCOMPARE(posts.size(), size_t(1));
        QCOMPARE(posts[0]["is_published"], Json(true));
        QCOMPARE(posts[0]["convocation_location"], Json("Club house"));
        QCOMPARE(postedIds(posts[0]), QStringList({"1"}));
        QCOMPARE(state->statusText(), QStringLiteral("Convocation publiee"));
        QCOMPARE(SnackBarHost::shownTexts().isEmpty(), true); // the page shows notices, not the state
        // A change after publication is a draft again at once, and is sent unpublished.
        state->setDraftDelayForTests(kShortDelay);
        state->toggleConvocation(entry("2", "Hugo Bernard"));
        QCOMPARE(state->statusText(), QStringLiteral("Brouillon non publie"));
        QTRY_COMPARE(convocationPosts(sim).size(), size_t(2));
        QCOMPARE(convocationPosts(sim)[1]["is_published"], Json(false));
        settle(*state);
    }

    void changeDuringSaveGivesOneFollowUp()
    {
        SimFixture sim(seed());
        auto state = loadedState();
        // The backend holds the first save far longer than the draft delay, so that both changes and
        // the end of their delay come while it runs, however slow the machine.
        sim->setFault("POST", clubsim::kClubApi + "/convocation", clubsim::Fault{.delayMs = 1500, .times = 1});
        state->toggleConvocation(entry("1", "Lucas Martin"));
        // Waiting for the save to start places the next two toggles during the request; made
        // earlier, they would merge into the first draft.
        QTRY_VERIFY(state->savingDraft());
        state->toggleConvocation(entry("2", "Hugo Bernard"));
        state->toggleConvocation(entry("4", "Enzo Durand"));
        QCOMPARE(state->statusText(), QStringLiteral("Brouillon enregistrement..."));
        QTRY_COMPARE(state->statusText(), QStringLiteral("Brouillon auto-enregistre"));
        QVERIFY(networkIdle());
        // No further save follows the follow-up.
        QVERIFY(holdsFor([&] { return convocationPosts(sim).size() == 2; }, kShortDelay * 3));
        const auto posts = convocationPosts(sim);
        QCOMPARE(postedIds(posts[0]), QStringList({"1"}));
        // A follow-up carries the whole current list and not just the changes: player 1 from the
        // first save, then 2 and 4 added while it ran.
        QCOMPARE(postedIds(posts[1]), QStringList({"1", "2", "4"}));
    }

    void publicationDuringDraftIsSentAfterIt()
    {
        SimFixture sim(seed());
        auto state = loadedState();
        // Holds the draft long enough for publish() to be called while it is on its way. The
        // publication has to follow it: with both under way together, the draft with is_published
        // false could be stored last and undo the publication.
        sim->setFault("POST", clubsim::kClubApi + "/convocation", clubsim::Fault{.delayMs = 300, .times = 1});
        state->toggleConvocation(entry("1", "Lucas Martin"));
        QTRY_VERIFY(state->savingDraft());
        awaitTask(state->publish());
        QTRY_COMPARE(state->statusText(), QStringLiteral("Convocation publiee"));
        const auto posts = convocationPosts(sim);
        QCOMPARE(posts.size(), size_t(2));
        QCOMPARE(posts[0]["is_published"], Json(false));
        QCOMPARE(posts[1]["is_published"], Json(true));
    }

    void failedSaveIsReportedAndStaysPending()
    {
        SimFixture sim(seed());
        auto state = loadedState();
        QStringList notices;
        connect(state.get(), &CoachConvocationsState::notice, this, [&](const QString& t) { notices.append(t); });
        // The fault applies to one request, so the first draft fails and the one after the next
        // toggle goes through.
        sim->setFault("POST", clubsim::kClubApi + "/convocation", clubsim::Fault{.status = 500, .times = 1});
        state->toggleConvocation(entry("1", "Lucas Martin"));
        QTRY_COMPARE(notices, QStringList({"Erreur de brouillon : Exception: HTTP 500"}));
        // Polled because the notice can arrive before the state has finished winding up the failed
        // save.
        QTRY_VERIFY(!state->busy());
        QVERIFY(state->hasPendingChanges());
        QCOMPARE(state->statusText(), QStringLiteral("Brouillon non publie"));
        QCOMPARE(sim->store()["convocations"].size(), size_t(0));

        state->toggleConvocation(entry("2", "Hugo Bernard"));
        QTRY_COMPARE(state->statusText(), QStringLiteral("Brouillon auto-enregistre"));
        // The new draft holds player 1 as well, which shows that the failed change was kept and
        // sent along with the later one.
        QCOMPARE(postedIds(convocationPosts(sim).back()), QStringList({"1", "2"}));

        sim->setFault("POST", clubsim::kClubApi + "/convocation", clubsim::Fault{.status = 500, .times = 1});
        awaitTask(state->publish());
        // The list still holds the draft notice from above, hence last(). A failed publication has
        // its own wording and leaves the convocation unpublished.
        QCOMPARE(notices.last(), QStringLiteral("Erreur de publication : Exception: HTTP 500"));
        QVERIFY(!state->isPublished());
    }

    void flushSendsPendingChangeAndWaits()
    {
        SimFixture sim(seed());
        auto state = loadedState();
        // Far longer than the case should take, so the post checked below comes from flush() and
        // not from the timer.
        state->setDraftDelayForTests(5000);
        state->toggleConvocation(entry("4", "Enzo Durand"));
        QVERIFY(awaitTask(state->flush()));
        QCOMPARE(convocationPosts(sim).size(), size_t(1));
        QCOMPARE(postedIds(convocationPosts(sim)[0]), QStringList({"4"}));
        // Nothing pending: nothing sent.
        QVERIFY(awaitTask(state->flush()));
        QCOMPARE(convocationPosts(sim).size(), size_t(1));
    }

    void closingWithPendingChangeStillSendsIt()
    {
        SimFixture sim(seed());
        auto state = loadedState();
        state->setDraftDelayForTests(5000);
        state->toggleConvocation(entry("2", "Hugo Bernard"));
        // Destroying the state long before its timer is due makes it send the change while going
        // away. The request outlives the object, so the backend is polled for the result.
        state.reset();
        QTRY_COMPARE(convocationPosts(sim).size(), size_t(1));
        QCOMPARE(postedIds(convocationPosts(sim)[0]), QStringList({"2"}));
    }

    // ---- Screen ----

    // While the match loads, the body shows the red progress indicator alone.
    void loadingShowsTheRedRing()
    {
        SimFixture sim(seed());
        // Attendance left in the cache by an earlier case could answer at once, and the delay
        // below would then not hold the page in its loading state.
        ResponseCache::instance().clear();
        sim->setFault("GET", clubsim::kClubApi + "/attendance", clubsim::Fault{.delayMs = 800, .times = 1});
        CoachConvocationsPage page(matchEvent());
        page.resize(1280, 720);
        page.show();
        QVERIFY(page.state().loading());
        ProgressRing* ring = nullptr;
        // The child is looked up again at each poll, since the ring may not exist yet right after
        // show().
        QVERIFY(waitUntil([&] {
            ring = page.findChild<ProgressRing*>(QStringLiteral("convocationLoading"));
            return ring != nullptr && ring->isVisible();
        }));
        // Checked a second time to prove that the ring was seen during loading and not after it
        // had ended.
        QVERIFY(page.state().loading());
        QCOMPARE(ring->color(), theme::coachRed);
        for (const QLabel* label : page.findChildren<QLabel*>()) {
            // A hidden label may keep its loading text; what counts is that none is visible beside
            // the ring.
            QVERIFY2(!label->isVisible() || !label->text().startsWith(QStringLiteral("Chargement")),
                     qPrintable(label->text()));
        }
        if (grabsAsked()) {
            const QImage still = page.grab().toImage();
            // Two grabs that differ in their pixels show that the animation is running, and the
            // saved picture is then not its first frame.
            QVERIFY(waitUntil([&] { return page.grab().toImage() != still; })); // the ring has turned a little
            QVERIFY(saveGrab(&page, QStringLiteral("convocation_loading_1280x720.png")));
        }
        QTRY_VERIFY(!page.state().loading());
        // The ring must be removed from the page and not just hidden, because findChild would
        // still return a hidden child.
        QTRY_VERIFY(page.findChild<ProgressRing*>(QStringLiteral("convocationLoading")) == nullptr);
    }

    void screenAndPublishDialog()
    {
        SimFixture sim(seed());
        CoachConvocationsPage page(matchEvent());
        // Set before the page is shown and used, so the click below is saved after the short
        // delay.
        page.state().setDraftDelayForTests(kShortDelay);
        page.resize(1280, 720);
        page.show();
        QTRY_VERIFY(!page.state().loading());
        QTRY_VERIFY(page.findChild<QWidget*>(QStringLiteral("convocationPlayerRow")) != nullptr);
        page.state().selectTab(CoachConvocationTab::AllPlayers);
        // findChild returns a single matching row. Which player it belongs to does not matter, as
        // only the count of one is checked afterwards.
        page.findChild<QPushButton*>(QStringLiteral("convocationPlayerRow"))->click();
        QTRY_COMPARE(page.state().statusText(), QStringLiteral("Brouillon auto-enregistre"));
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("convocationCount"))->text(), QStringLiteral("Convoques 1"));
        QVERIFY(saveGrab(page.grab().toImage(), QStringLiteral("convocation_page_1280x720.png")));
        page.saveConvocation();
        QTRY_VERIFY(page.findChild<CoachPublishDialog*>() != nullptr);
        // Lets the event loop run briefly so that the dialog can be laid out and painted before
        // the picture is taken.
        QTest::qWait(50);
        QVERIFY(saveGrab(page.window()->grab().toImage(), QStringLiteral("convocation_publish_1280x720.png")));
    }
};

// Supplies main() with the Qt application object that the widgets of the screen cases need. The
// moc file is included below because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(TestConvocations)
#include "tst_convocations.moc"
