// The dashboard: its statistics load, its cards with their texts and click targets, and the
// calendar card of the month's meetings.

#include "core/clock.h"
#include "pages/desktop/admin_dashboard_calendar_card.h"
#include "pages/desktop/admin_dashboard_cards.h"
#include "pages/desktop/admin_desktop_notifications.h"
#include "pages/desktop/admin_desktop_stats.h"
#include "services/net/response_cache.h"
#include "support/await_task.h"
#include "support/grab.h"
#include "support/program_look.h"
#include "support/sim_fixture.h"
#include "support/test_settings.h"
#include "support/wait.h"
#include "ui/theme.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

using clubsim::Json;

namespace {

// Wednesday 18 March 2026, 10:00 in Paris.
const QDateTime kNow(QDate(2026, 3, 18), QTime(10, 0));

// The optional texts default to a null string, so a test sets just the fields whose effect it
// checks.
EventEntry makeEvent(const QString& type, const QString& date, const QString& title = QString(),
                     const QString& place = QString(), const QString& time = QString())
{
    EventEntry e;
    e.type = type;
    e.date = date;
    e.competitionTitle = title;
    e.trainingLocation = place;
    e.trainingTime = time;
    return e;
}

// The day and hour go in as the separate date argument and the event's own date text stays empty,
// so these meetings do not depend on date parsing.
DashboardCalendarEventSummary meeting(int day, const QString& title, int hour = 18)
{
    return detail::buildDashboardCalendarEvent(QDateTime(QDate(2026, 3, day), QTime(hour, 0)),
                                               makeEvent(QStringLiteral("reunion"), QString(), title));
}

// Several meetings on one day give a single entry, so the size of the set may be smaller than the
// list.
QSet<int> daysOf(const QList<DashboardCalendarEventSummary>& events)
{
    QSet<int> days;
    for (const auto& e : events) {
        days.insert(e.day);
    }
    return days;
}

QString text(QWidget* root, const char* name)
{
    auto* label = root->findChild<QLabel*>(QString::fromLatin1(name));
    // A missing label yields a text that names it, so the comparison fails with a readable message
    // instead of dereferencing null.
    return label != nullptr ? label->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

Json player(int id, const std::string& first, const std::string& last, Json extra = Json::object())
{
    Json p = Json{{"id", id}, {"first_name", first}, {"last_name", last}};
    // Keys in extra are written last, so they would replace an id or a name given above.
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        p[it.key()] = it.value();
    }
    return p;
}

// A backend with a little of everything.
Json seed()
{
    // The profile fields without payment or certificate. Only the first seeded player gets them,
    // so it is the one whose profile counts as complete.
    const Json complete =
        Json{{"gender", "H"},         {"category", "U15"},      {"birth_date", "2011-01-01"},
             {"address", "1 rue"},    {"postal_code", "85000"}, {"city", "Ville"},
             {"phone", "0600000000"}, {"email", "a@b.fr"},      {"linked_user_id", "5"}};
    Json paid = complete;
    paid["payment_amount"] = "150";
    paid["payment_method"] = "cb";
    paid["medical_certificate_date"] = "2026-01-01";
    // Shares linked user 5 and the name of the first player, but has no method, certificate or
    // address. It must therefore count by itself in the incomplete, certificate and payment
    // figures.
    Json amountOnly = Json{{"payment_amount", "90"}, {"linked_user_id", "5"}};
    return Json{
        {"users",
         Json::array({Json{{"id", 1}, {"display_name", "A"}}, Json{{"id", 2}, {"display_name", "B"}}})},
        // Two rows of one linked user: the index merges them, the count does not.
        {"players", Json::array({player(1, "Jean", "Dupont", paid), player(2, "Jean", "Dupont", amountOnly),
                                 player(3, "Luc", "Martin")})},
        {"custom_teams", Json::array({Json{{"id", 1}, {"name", "U15 A"}, {"category", "U15"}}})},
        {"events",
         Json::array({Json{{"id", 1}, {"team_id", 1}, {"type", "reunion"}, {"date", "2026-03-20"}},
                      Json{{"id", 2}, {"team_id", 1}, {"type", "training"}, {"date", "2026-03-18"}}})},
        {"access_requests",
         Json::array({Json{{"id", 1}, {"status", "pending"}}, Json{{"id", 2}, {"status", "rejected"}},
                      Json{{"id", 3}, {"status", " Approved "}}})},
        {"support_messages",
         Json::array({Json{
             {"id", 1}, {"firebase_uid", "u1"}, {"status", "open"}, {"created_at", "2026-03-10 10:00:00"}}})},
        {"accounting_transactions", Json::array({Json{{"id", "t1"},
                                                      {"date_iso", "2026-03-02"},
                                                      {"amount", 40.0},
                                                      {"type", "expense"},
                                                      {"category", "Materiel"}}})},
        {"accounting_settings", Json{{"opening_balance", 1000.0}, {"updated_at", ""}}},
    };
}

} // namespace

// Runs the statistics load against a simulated backend, then hands hand-made figures to the
// widgets. The clock is pinned to kNow for the whole class, since "this month" and "today" decide
// the flows, the meetings shown and the selected day. A test that changes the clock has to put
// kNow back, and one that changes the backend between two loads clears the response cache first.
class TestAdminDashboard : public QObject {
    Q_OBJECT

private:
    // A member and not a local, so the folder lasts as long as the test object. QTemporaryDir
    // removes it from disk on destruction.
    QTemporaryDir m_settingsDir;

private Q_SLOTS:
    // Qt Test calls this once before the first test, so the look, the settings folder and the
    // fixed clock are in place before any widget or load is created.
    void initTestCase()
    {
        useProgramLook();
        QVERIFY(useTestSettings(m_settingsDir));
        Clock::setNowProvider([] { return kNow; });
    }

    // The provider is set on the Clock class itself and not on an object, so it has to be taken
    // back explicitly.
    void cleanupTestCase() { Clock::resetNowProvider(); }

    // ---- Statistics ----

    void statisticsFromTheBackend()
    {
        SimFixture sim(seed());
        const AdminDesktopStats stats =
            awaitTask(loadAdminDesktopStats(ApiService(), QStringLiteral("admin")));
        QCOMPARE(stats.usersCount, 2);
        QCOMPARE(stats.playersCount, 3);
        QCOMPARE(stats.teamsCount, 1);
        QCOMPARE(stats.eventsCount, 2);
        // Players 2 and 3: the second row holds only an amount and its linked user, the third only
        // a name.
        QCOMPARE(stats.incompleteProfiles, 2);
        QCOMPARE(stats.certificateIssues, 2); // no certificate: "INVALIDE"
        QCOMPARE(stats.pendingPayments, 2);   // an amount without a method is no payment
        QCOMPARE(stats.pendingAccessRequests, 2);
        QCOMPARE(stats.unreadSupportMessages, 1);
        // The event of 18 March is a training, so the meeting of the 20th is the only one that
        // reaches the calendar, although both count in eventsCount.
        QCOMPARE(stats.calendarEvents.size(), 1);
        QCOMPARE(stats.calendarEventDays, QSet<int>{20});
        QCOMPARE(stats.accountingOverview.openingBalance, 1000.0);
        // Only player 1 has both an amount and a method. Player 2's 90 is left out, as in the
        // pending payments above.
        QCOMPARE(stats.accountingOverview.totalRevenue, 150.0);
        // 1000 opening + 150 licence - 40 expense = 1110.
        QCOMPARE(stats.accountingOverview.balance, 1000.0 + 150 - 40);
        QVERIFY(stats.accountingOverview.transactions.isEmpty()); // the figures keep the sums only
        // Within one load the players and the events are read once.
        QCOMPARE(sim->countRequests("GET", "/wp-json/club/v1/players"), size_t(1));
        QCOMPARE(sim->countRequests("GET", "/wp-json/club/v1/events"), size_t(1));
    }

    // A club's whole list is counted and totalled in slices side by side: the figures of the
    // seed's three players repeated a thousand times are a thousand times theirs.
    void aClubsWholeListCountsAsItsPlayers()
    {
        Json club = seed();
        // A copy, taken before the array is emptied on the next line. A reference would be emptied
        // with it.
        const Json three = club["players"];
        club["players"] = Json::array();
        for (int copy = 0; copy < 1000; ++copy) {
            // Taken by value, so changing the id does not alter the three template rows used by
            // the next copy.
            for (Json p : three) {
                // Gives unique ids from 1 to 3000: copy 0 yields 1 to 3, and copy 999 yields 2998
                // to 3000. The linked user is not changed, so 2000 rows share user 5 and must
                // still be counted one by one.
                p["id"] = copy * 3 + p["id"].get<int>();
                club["players"].push_back(p);
            }
        }
        SimFixture sim(club);
        const AdminDesktopStats stats =
            awaitTask(loadAdminDesktopStats(ApiService(), QStringLiteral("admin")));
        QCOMPARE(stats.playersCount, 3000);
        // Two of the seed's three players are incomplete, so 2 x 1000. The certificate, payment
        // and licence counts follow in the same way, and a slice lost or counted twice would show
        // in each.
        QCOMPARE(stats.incompleteProfiles, 2000);
        QCOMPARE(stats.certificateIssues, 2000);
        QCOMPARE(stats.pendingPayments, 2000);
        QCOMPARE(stats.accountingOverview.unpaidLicences, 2000);
        QCOMPARE(stats.accountingOverview.totalRevenue, 150.0 * 1000);
        // The opening balance and the one expense are not repeated with the players: 1000 + 150000
        // - 40 = 150960.
        QCOMPARE(stats.accountingOverview.balance, 1000.0 + 150 * 1000 - 40);
        QCOMPARE(stats.accountingOverview.monthlyFlows.last().income, 150.0 * 1000);
    }

    // Every read behind the figures is sent while the meetings' read is still unanswered: none
    // waits for another.
    void readsStartTogether()
    {
        SimFixture sim(seed());
        // Longer than the 2000 ms that each route gets below, so a read that waited for the events
        // would not appear in time.
        sim->setFault("GET", "/wp-json/club/v1/events", clubsim::Fault{.delayMs = 2500});
        // The load is kept without awaiting it, so the requests can be watched while it is still
        // running. It is awaited further down.
        auto load = loadAdminDesktopStats(ApiService(), QStringLiteral("admin"));
        for (const char* route : {"/users", "/players", "/custom-teams", "/accounting/transactions",
                                  "/accounting/settings", "/access-requests", "/support-messages"}) {
            // The macro keeps the event loop turning while it waits, which lets the load go on
            // sending. Exactly one request is demanded, so a repeated read fails as well.
            QTRY_VERIFY_WITH_TIMEOUT(sim->countRequests("GET", std::string("/wp-json/club/v1") + route) == 1,
                                     2000);
        }
        // The delayed events still arrive in full: slow is not treated as failed.
        const AdminDesktopStats stats = awaitTask(std::move(load));
        QCOMPARE(stats.eventsCount, 2);
        QCOMPARE(stats.playersCount, 3);
    }

    void failingReadsLeaveTheOtherFigures()
    {
        SimFixture sim(seed());
        sim->setFault("GET", "/wp-json/club/v1/support-messages", clubsim::Fault{.status = 500});
        // Without the settings resource and its hidden row the opening balance is 0.
        sim->setFault("GET", "/wp-json/club/v1/accounting/settings", clubsim::Fault{.status = 500});
        sim->setFault("GET", "/wp-json/club/v1/home-slides", clubsim::Fault{.status = 500});
        const AdminDesktopStats stats =
            awaitTask(loadAdminDesktopStats(ApiService(), QStringLiteral("admin")));
        // A failed read leaves its own figure at 0 and does not end the load.
        QCOMPARE(stats.unreadSupportMessages, 0);
        QCOMPARE(stats.pendingAccessRequests, 2);
        QCOMPARE(stats.usersCount, 2);
        QCOMPARE(stats.playersCount, 3);
        QCOMPARE(stats.accountingOverview.openingBalance, 0.0);
        // The opening balance is missing, yet the other two parts still count: 0 + 150 - 40 = 110.
        QCOMPARE(stats.accountingOverview.balance, 150.0 - 40);

        // Without the players the overview is all zero, the other counters stay.
        sim->clearFaults();
        sim->setFault("GET", "/wp-json/club/v1/players", clubsim::Fault{.status = 503});
        // The first load has already read the players, so the cached answers are dropped to make
        // the second load ask again and meet the fault.
        ResponseCache::instance().clear();
        const AdminDesktopStats noPlayers =
            awaitTask(loadAdminDesktopStats(ApiService(), QStringLiteral("admin")));
        QCOMPARE(noPlayers.playersCount, 0);
        QCOMPARE(noPlayers.pendingPayments, 0);
        // Not even the opening balance of 1000 or the expense of 40 appears, although both can be
        // read again. An overview without the licences would show a misleading balance.
        QCOMPARE(noPlayers.accountingOverview.balance, 0.0);
        QVERIFY(noPlayers.accountingOverview.monthlyFlows.isEmpty());
        QCOMPARE(noPlayers.usersCount, 2);
        // The meetings come from the events alone, so they survive the loss of the players.
        QCOMPARE(noPlayers.calendarEvents.size(), 1);
    }

    void onlyTheNewestLoadIsShown()
    {
        SimFixture sim(seed());
        AdminDesktopStatsLoader loader(ApiService(), [] { return QStringLiteral("admin"); });
        // Attached before the first reload, so that it counts every notification of both loads.
        QSignalSpy changed(&loader, &AdminDesktopStatsLoader::statsChanged);

        // The first load waits on a slow users read; meanwhile a user is added and a second load
        // starts, which finishes first.
        sim->setFault("GET", "/wp-json/club/v1/users", clubsim::Fault{.delayMs = 1500, .times = 1});
        loader.reload();
        // The first request must have reached the simulator before the second load starts.
        // Otherwise the second load could take the one-time delay and the loads would finish in
        // the other order.
        QVERIFY(waitUntil([&] { return sim->countRequests("GET", "/wp-json/club/v1/users") == 1; }));
        QCOMPARE(loader.stats().usersCount, 0); // all zero until a load ends
        QVERIFY(!loader.hasLoaded());
        // The third user is what tells the loads apart: a result of 3 can be traced to a read made
        // after this point.
        sim->withStore([](Json& store) { store["users"].push_back(Json{{"id", 3}, {"display_name", "C"}}); });
        // Makes the second load read the users again instead of reusing a stored answer.
        ResponseCache::instance().clear();
        loader.reload();

        QVERIFY(changed.wait(5000));
        // The first notification already carries the second load's three users, so the older load
        // did not publish before it.
        QCOMPARE(loader.stats().usersCount, 3);
        // The older load ends later and changes nothing.
        QVERIFY(waitUntil([&] { return loader.runningLoads() == 0; }));
        // Checked only after both loads have ended. A second signal would mean that the outdated
        // load had been shown over the newer one.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(loader.stats().usersCount, 3);
        QVERIFY(!loader.isLoading());
    }

    // ---- Cards ----

    void currency_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        // Rounded to whole euros and grouped by thousands. A positive amount gets a plus sign,
        // zero gets no sign.
        QTest::newRow("millions") << 1234567.4 << QStringLiteral("+1 234 567 \u20AC");
        QTest::newRow("negative") << -2500.0 << QStringLiteral("-2 500 \u20AC");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0 \u20AC");
        // The sign follows the amount before rounding, so 0.3 rounds to 0 and still keeps its
        // plus.
        QTest::newRow("small positive") << 0.3 << QStringLiteral("+0 \u20AC");
        // Rounding comes before grouping: 999.5 becomes 1000 and then needs the blank that "+999"
        // does not.
        QTest::newRow("half up") << 999.5 << QStringLiteral("+1 000 \u20AC");
        // A half goes away from zero on the negative side too, so -0.5 gives -1 and not 0.
        QTest::newRow("half away from zero") << -0.5 << QStringLiteral("-1 \u20AC");
        QTest::newRow("three digits") << 999.0 << QStringLiteral("+999 \u20AC");
    }

    void currency()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(detail::formatDashboardCurrency(amount), text);
    }

    void expenseBars()
    {
        AdminAccountingOverview overview;
        // Set by hand to the sum of the six amounts below, so a share is simply the amount divided
        // by 1000.
        overview.totalExpenses = 1000;
        for (const auto& [label, amount] :
             std::initializer_list<std::pair<const char*, double>>{{"Materiel", 400},
                                                                   {"Arbitrage", 225},
                                                                   {"Deplacements", 150},
                                                                   {"Buvette stock", 125},
                                                                   {"Assurance", 60},
                                                                   {"Divers", 40}}) {
            overview.expenseCategories.append({QString::fromLatin1(label), amount});
        }
        const auto items = detail::buildExpenseItems(overview);
        // Six categories go in and the first four come out. Assurance and Divers get no bar, but
        // their amounts stay in the total the shares are taken from.
        QCOMPARE(items.size(), 4);
        QCOMPARE(items.at(0).amountLabel, QStringLiteral("+400 \u20AC (40%)"));
        QCOMPARE(items.at(1).amountLabel, QStringLiteral("+225 \u20AC (23%)")); // 22.5 rounds up
        QCOMPARE(items.at(3).label, QStringLiteral("Buvette stock"));
        // The share is an unrounded fraction, 125 / 1000. Only the percentage in the label is
        // rounded.
        QCOMPARE(items.at(3).share, 0.125);

        // The categories keep their amounts while the total is 0, so dividing would give infinity.
        // The share has to be 0 instead.
        overview.totalExpenses = 0;
        for (const auto& item : detail::buildExpenseItems(overview)) {
            QCOMPARE(item.share, 0.0);
            QVERIFY(item.amountLabel.endsWith(QStringLiteral("(0%)")));
        }
    }

    void cardTextsAndTargets()
    {
        // One list takes the calls of all signals, so a wrong or additional signal shows up next
        // to the expected one. It is declared before the body and therefore outlives the lambdas
        // that refer to it.
        QStringList calls;
        AdminDashboardBody body;
        connect(&body, &AdminDashboardBody::sectionTapped,
                [&](AdminDesktopSection s) { calls << QStringLiteral("section:%1").arg(int(s)); });
        connect(&body, &AdminDashboardBody::openIncompleteProfilesRequested,
                [&] { calls << QStringLiteral("incomplete"); });
        connect(&body, &AdminDashboardBody::openCertificateIssuesRequested,
                [&] { calls << QStringLiteral("certificates"); });
        connect(&body, &AdminDashboardBody::openPendingPaymentsRequested,
                [&] { calls << QStringLiteral("payments"); });
        connect(&body, &AdminDashboardBody::openAccountingRequested,
                [&] { calls << QStringLiteral("accounting"); });
        body.resize(1280, 900);
        body.show();
        // The widgets need their final layout first, because the click points below are computed
        // from their sizes.
        QVERIFY(QTest::qWaitForWindowExposed(&body));

        // The all-zero record.
        QCOMPARE(text(&body, "rosterCount"), QStringLiteral("0"));
        QCOMPARE(text(&body, "financeEmpty"), QStringLiteral("Aucune depense enregistree pour le moment."));
        QCOMPARE(text(&body, "financeBalance"), QStringLiteral("0 \u20AC"));

        AdminDesktopStats stats;
        stats.playersCount = 42;
        stats.incompleteProfiles = 1;
        stats.certificateIssues = 3;
        stats.pendingPayments = 4;
        stats.pendingAccessRequests = 1;
        stats.unreadSupportMessages = 2;
        stats.accountingOverview.totalRevenue = 2500;
        stats.accountingOverview.totalExpenses = 400;
        // Deliberately not revenue minus expenses, which would be 2100. The card must show the
        // balance it is given, here rounded to -1 200.
        stats.accountingOverview.balance = -1200.4;
        stats.accountingOverview.expenseCategories = {{QStringLiteral("Materiel"), 400}};
        body.setStats(stats);
        QCOMPARE(text(&body, "rosterCount"), QStringLiteral("42"));
        QCOMPARE(text(&body, "actionText"), QStringLiteral("1 fiches profil sont a completer."));
        QCOMPARE(text(&body, "certificateLineCount"), QStringLiteral("3"));
        QCOMPARE(text(&body, "paymentLineCount"), QStringLiteral("4"));
        QCOMPARE(text(&body, "accessTileSubtitle"), QStringLiteral("1 verification(s)"));
        QCOMPARE(text(&body, "supportTileSubtitle"), QStringLiteral("2 message(s)"));
        QCOMPARE(text(&body, "financeRevenue"), QStringLiteral("+2 500 \u20AC"));
        QCOMPARE(text(&body, "financeExpenses"), QStringLiteral("+400 \u20AC"));
        QCOMPARE(text(&body, "financeBalance"), QStringLiteral("-1 200 \u20AC"));
        // The empty text may be deleted or merely hidden once there is an expense, and either may
        // happen a little later, so both outcomes are accepted and waited for.
        QTRY_VERIFY(body.findChild<QLabel*>("financeEmpty") == nullptr ||
                    !body.findChild<QLabel*>("financeEmpty")->isVisible());
        // The single category equals the total expenses: 400 / 400 = 100%.
        QCOMPARE(text(&body, "expenseAmount"), QStringLiteral("+400 \u20AC (100%)"));

        // Click targets.
        const QList<std::pair<const char*, QString>> targets = {
            {"rosterCard", QStringLiteral("section:%1").arg(int(AdminDesktopSection::players))},
            {"pendingDocumentsCard", QStringLiteral("section:%1").arg(int(AdminDesktopSection::access))},
            {"pendingDocumentsSeeAll", QStringLiteral("section:%1").arg(int(AdminDesktopSection::access))},
            {"certificateLine", QStringLiteral("certificates")},
            {"paymentLine", QStringLiteral("payments")},
            {"actionCard", QStringLiteral("incomplete")},
            {"actionButton", QStringLiteral("incomplete")},
            {"financeCard", QStringLiteral("accounting")},
            {"financeDownload", QStringLiteral("accounting")},
            {"pitchCard", QStringLiteral("section:%1").arg(int(AdminDesktopSection::events))},
            {"pendingRequestsSeeAll", QStringLiteral("section:%1").arg(int(AdminDesktopSection::access))},
            {"accessTile", QStringLiteral("section:%1").arg(int(AdminDesktopSection::access))},
            {"supportTile", QStringLiteral("section:%1").arg(int(AdminDesktopSection::support))},
        };
        for (const auto& [name, expected] : targets) {
            // Emptied for each target, so one widget's signal cannot satisfy the next check.
            calls.clear();
            auto* widget = body.findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(widget != nullptr, name);
            widget->ensurePolished();
            // The point is relative to the widget itself: centred, and 4 pixels above its lower
            // edge.
            QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() - 4));
            // The whole list is compared, so exactly one signal is allowed. A button whose click
            // also set off the card around it would give two entries and fail.
            QVERIFY2(calls == QStringList{expected},
                     qPrintable(QStringLiteral("%1 -> %2").arg(name, calls.join(','))));
        }
        // The pending-requests card itself is inert.
        calls.clear();
        auto* requests = body.findChild<QWidget*>(QStringLiteral("pendingRequestsCard"));
        // A click near the top edge, on the card and not on its "see all" button, which has its
        // own target above.
        QTest::mouseClick(requests, Qt::LeftButton, {}, QPoint(requests->width() / 2, 6));
        QVERIFY(calls.isEmpty());
        // Both chevrons and the box of the calendar card open the calendar.
        for (QWidget* widget :
             {static_cast<QWidget*>(body.calendarCard()->previousButton()),
              static_cast<QWidget*>(body.calendarCard()->nextButton()), body.calendarCard()->eventsBox()}) {
            calls.clear();
            // Without a point, Qt Test clicks the centre of the widget.
            QTest::mouseClick(widget, Qt::LeftButton);
            QCOMPARE(calls, QStringList{QStringLiteral("section:%1").arg(int(AdminDesktopSection::events))});
        }
    }

    // Built in steps, the dashboard ends as the one built at once, with the figures handed to it
    // meanwhile; one closed before its last card is simply gone.
    void builtInStepsEndsAsBuiltAtOnce()
    {
        AdminDesktopStats stats;
        stats.playersCount = 42;
        stats.certificateIssues = 3;
        stats.accountingOverview.totalExpenses = 400;
        stats.accountingOverview.expenseCategories = {{QStringLiteral("Materiel"), 400}};

        // The reference: built completely in its constructor, as the isBuilt check below confirms.
        AdminDashboardBody atOnce;
        AdminDashboardBody inSteps(nullptr, AdminDashboardBody::Building::inSteps);
        QVERIFY(atOnce.isBuilt());
        QVERIFY(!inSteps.isBuilt());
        for (AdminDashboardBody* body : {&atOnce, &inSteps}) {
            // Both bodies get the same figures and size, which the image comparison needs. The
            // stepwise one receives them before its cards are finished and has to keep them until
            // then.
            body->setStats(stats);
            body->resize(1280, 900);
            body->show();
            QVERIFY(QTest::qWaitForWindowExposed(body));
        }
        // The remaining steps run from the event loop, which this macro keeps turning.
        QTRY_VERIFY(inSteps.isBuilt());
        // Its painting, held while its cards are shown, goes on again.
        QVERIFY(inSteps.updatesEnabled());
        QCOMPARE(text(&inSteps, "rosterCount"), QStringLiteral("42"));
        QCOMPARE(text(&inSteps, "expenseAmount"), QStringLiteral("+400 \u20AC (100%)"));
        // Lets outstanding layout and paint work finish, so that both grabs show a settled window.
        processPendingEvents();
        // Compares the complete images, so a card in the wrong place or with an outdated text
        // fails even if the label checks above pass.
        QCOMPARE(inSteps.grab().toImage(), atOnce.grab().toImage());

        QPointer<AdminDashboardBody> closed = new AdminDashboardBody(nullptr, AdminDashboardBody::Building::inSteps);
        // Deleted before the loop has turned, so its building steps are still outstanding. The
        // event processing that follows must get through without touching the destroyed body.
        delete closed.data();
        processPendingEvents();
        QVERIFY(closed.isNull());
    }

    // Figures handed over while the built cards are being shown (after the built dashboard took
    // its first ones) are the ones it shows once built.
    void figuresHandedOverWhileCardsShowAreShown()
    {
        AdminDesktopStats first;
        first.playersCount = 42;
        AdminDashboardBody body(nullptr, AdminDashboardBody::Building::inSteps);
        // The first figures arrive before anything is built. The second ones come later, between
        // the first visible card and the end of the building.
        body.setStats(first);
        body.resize(1280, 900);
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        // Looks the cards up again at each call, since they are created while the loop turns and a
        // list taken once would miss them.
        const auto anyCardShown = [&body] {
            const QList<AdminDashboardCard*> cards = body.findChildren<AdminDashboardCard*>();
            return std::any_of(cards.cbegin(), cards.cend(), [](const QWidget* card) { return card->isVisible(); });
        };
        // One turn of the loop at a time, up to the first card shown.
        for (int turn = 0; turn < 1000 && !anyCardShown(); ++turn) {
            QCoreApplication::processEvents();
        }
        QVERIFY(anyCardShown());
        // Together with the check above this pins the moment: a card is visible and the building
        // is not over. Without it the test could pass on a finished dashboard.
        QVERIFY(!body.isBuilt());
        QCOMPARE(text(&body, "rosterCount"), QStringLiteral("42"));

        AdminDesktopStats second;
        second.playersCount = 43;
        body.setStats(second);
        QTRY_VERIFY(body.isBuilt());
        // Still showing 42 here would mean that the last steps had applied the figures kept from
        // the start.
        QCOMPARE(text(&body, "rosterCount"), QStringLiteral("43"));
    }

    // The splash's dashboard drawn off screen is dropped once drawn, and leaves the next
    // dashboard looking as one drawn without it.
    void offScreenWarmLeavesNothingBehind()
    {
        AdminDesktopStats stats;
        stats.playersCount = 7;
        // The body is local to the lambda and is destroyed on return, so neither call leaves a
        // dashboard window that the search below could find.
        auto drawn = [&stats] {
            AdminDashboardBody body;
            body.setStats(stats);
            body.resize(1280, 900);
            body.show();
            if (!QTest::qWaitForWindowExposed(&body)) {
                // A null image reports the failure to the caller, as the QVERIFY macros return
                // without a value and do not fit a lambda that returns an image.
                return QImage();
            }
            processPendingEvents();
            return body.grab().toImage();
        };
        const QImage before = drawn();
        // Without this check two failed drawings would compare equal at the end.
        QVERIFY(!before.isNull());
        awaitTask(AdminDashboardBody::warmOffScreen());
        // Gives deletions that were put off to the event loop the chance to happen before the
        // windows are searched.
        processPendingEvents();
        // A dashboard without a parent is a top-level widget, so one that was left behind would be
        // in this list even when hidden.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            QVERIFY(qobject_cast<AdminDashboardBody*>(window) == nullptr);
        }
        // The same figures and size as before, so any difference in the pixels comes from the
        // warming in between.
        QCOMPARE(drawn(), before);
    }

    // Every figure of the cards holds five digits in full, in large type, at the width the
    // dashboard has in a 1280-pixel window.
    void figuresHoldFiveDigits()
    {
        AdminDashboardBody body;
        body.resize(960, 900);
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        // The figures are set after the body is shown, so the labels must fit their font again
        // when the text changes and not only at the first layout.
        AdminDesktopStats stats;
        stats.playersCount = 50000;
        stats.certificateIssues = 12345;
        stats.pendingPayments = 99999;
        body.setStats(stats);
        processPendingEvents();
        for (const char* name : {"rosterCount", "certificateLineCount", "paymentLineCount"}) {
            // Looked up by its own type, because fittedFont is not part of QLabel. A plain label
            // of the same name would be reported as missing.
            auto* label = body.findChild<detail::FigureLabel*>(QString::fromLatin1(name));
            QVERIFY2(label != nullptr, name);
            const QFont drawn = label->fittedFont();
            // Measures the text in the font actually chosen and compares it with the room inside
            // the margins, so a clipped digit fails.
            QVERIFY2(QFontMetrics(drawn).horizontalAdvance(label->text()) <= label->contentsRect().width(),
                     qPrintable(QStringLiteral("%1: %2 in %3 px").arg(name, label->text()).arg(label->width())));
            // Keeps the fitting from passing by shrinking the text without limit. A font sized in
            // points would report -1 here and fail as well.
            QVERIFY2(drawn.pixelSize() >= 24, name); // still large type
        }
        // The roster card keeps its width.
        QCOMPARE(body.findChild<QWidget*>(QStringLiteral("rosterCard"))->width(),
                 AdminDashboardBody::kRosterCardWidth);
        QCOMPARE(text(&body, "rosterCount"), QStringLiteral("50000"));
        // The image is written only on request, so an ordinary run leaves no file.
        if (grabsAsked()) {
            QVERIFY(saveGrab(&body, QStringLiteral("dashboard-five-digits.png")));
        }
    }

    // ---- Calendar card ----

    void eventDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        for (const char* form : {"2026-03-05", "2026-03-05 18:30", "05/03/2026", "05-03-2026", "05.03.2026",
                                 "2026.03.05", " 2026-03-05T18:30:00 "}) {
            // All the forms mean 5 March 2026. With four digits in front the year comes first,
            // otherwise the day does, so 05/03 is not 3 May. A time and outer blanks do not change
            // the day.
            QTest::newRow(form) << QString::fromLatin1(form) << QDate(2026, 3, 5);
        }
        // February 2026 has 28 days, so day 31 runs three days over and lands on 3 March instead
        // of being refused.
        QTest::newRow("rolls over") << QStringLiteral("31/02/2026") << QDate(2026, 3, 3);
        // 23:30 at two hours behind universal time is 01:30 the next day, so the date moves from
        // the 5th to the 6th.
        QTest::newRow("universal day of a zoned date")
            << QStringLiteral("2026-03-05T23:30:00-02:00") << QDate(2026, 3, 6);
        QTest::newRow("not a date") << QStringLiteral("bientot") << QDate();
        QTest::newRow("two parts") << QStringLiteral("05/03") << QDate();
        QTest::newRow("empty") << QStringLiteral("  ") << QDate();
    }

    void eventDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const auto parsed = detail::tryParseDashboardEventDate(text);
        // A text without a date gives an empty result, which is turned into a null QDate here so
        // that both cases fit one column.
        QCOMPARE(parsed ? parsed->date() : QDate(), date);
    }

    void onlyThisMonthsMeetings()
    {
        const QList<EventEntry> events = {
            makeEvent(QStringLiteral("training"), QStringLiteral("2026-03-18")),
            makeEvent(QStringLiteral("match"), QStringLiteral("2026-03-18")),
            makeEvent(QStringLiteral("repas"), QStringLiteral("2026-03-18")),
            makeEvent(QStringLiteral("reunion"), QStringLiteral("2026-04-02")),
            makeEvent(QStringLiteral("reunion"), QStringLiteral("2025-03-18")),
            makeEvent(QStringLiteral(" Reunion "), QStringLiteral("25/03/2026"), QString(),
                      QStringLiteral(" Salle B "), QStringLiteral("18:30")),
            makeEvent(QStringLiteral("reunion"), QStringLiteral("2026-03-09"),
                      QStringLiteral("Assemblee generale [[roles:coach,parent]]")),
        };
        const auto meetings = detail::dashboardCalendarEventsOf(events, kNow);
        // Of the seven events three have another type, one is in April and one is in March of the
        // year before. The year is therefore compared along with the month.
        QCOMPARE(meetings.size(), 2);
        // The 9th comes before the 25th although it was listed after it, so the result is ordered
        // by date.
        QCOMPARE(meetings.at(0).day, 9);
        // The role tag at the end of the stored title is not shown.
        QCOMPARE(meetings.at(0).title, QStringLiteral("Assemblee generale"));
        // Stands in when an event has neither a time nor a place.
        QCOMPARE(meetings.at(0).subtitle, QStringLiteral("Reunion du club"));
        // This event has no title and gets the general one. Its type " Reunion " was recognised in
        // spite of the capital and the blanks.
        QCOMPARE(meetings.at(1).title, QStringLiteral("Reunion"));
        QCOMPARE(meetings.at(1).subtitle, QStringLiteral("18:30 - Salle B"));
        QCOMPARE(meetings.at(1).icon, QStringLiteral("groups"));
    }

    void calendarGrid()
    {
        AdminDashboardCalendarCard card;
        // March 2026 starts on a Sunday: six blanks, six rows.
        QCOMPARE(card.monthTitle(), QStringLiteral("Mars 2026"));
        // The week starts on Monday, so a month that begins on a Sunday has six empty cells in
        // front. 6 + 31 = 37 cells is more than five rows of seven hold, which makes a sixth row
        // necessary.
        QCOMPARE(card.leadingBlankCount(), 6);
        QCOMPARE(card.gridRowCount(), 6);
        QVERIFY(card.dayButton(31) != nullptr);
        // A day the month does not have gives null, so callers can ask for any number.
        QVERIFY(card.dayButton(32) == nullptr);

        // A 28-day February starting on a Monday fills four rows.
        Clock::setNowProvider([] { return QDateTime(QDate(2027, 2, 10), QTime(9, 0)); });
        AdminDashboardCalendarCard february;
        QCOMPARE(february.monthTitle(), QStringLiteral("Fevrier 2027"));
        QCOMPARE(february.leadingBlankCount(), 0);
        // No blanks and 28 days fill exactly 4 x 7 cells, so no empty fifth row may be added.
        QCOMPARE(february.gridRowCount(), 4);
        // The provider is shared by the whole program, and the next test expects 18 March again.
        Clock::setNowProvider([] { return kNow; });
        // 1 June 2026 is a Monday, the first column of the grid.
        QCOMPARE(detail::calendarLeadingBlanks(QDate(2026, 6, 1)), 0);
    }

    void selectionHeadingsAndRows()
    {
        AdminDashboardCalendarCard card;
        // Nothing this month: today is shown, with the empty box.
        QCOMPARE(card.shownDay(), 18);
        QCOMPARE(card.headingText(), QStringLiteral("Evenement du jour"));
        QCOMPARE(card.emptyText(), QStringLiteral("Aucun evenement selectionne"));
        QCOMPARE(card.upcomingText(), QStringLiteral("0 evenement(s) a venir"));

        // No meeting today, meetings later: the first meeting's day.
        QList<DashboardCalendarEventSummary> events = {meeting(21, "A", 9), meeting(21, "B", 10),
                                                       meeting(21, "C", 11), meeting(21, "D", 12),
                                                       meeting(26, "E")};
        card.setEvents(events, daysOf(events));
        // Today, the 18th, has no meeting in this list, so the choice moves to the earliest day
        // that has one.
        QCOMPARE(card.shownDay(), 21);
        // Four meetings put the heading in the plural, while a day with one meeting has the
        // singular, as the 26th shows below.
        QCOMPARE(card.headingText(), QStringLiteral("Evenements du 21 Mars"));
        QCOMPARE(card.rowTitles(), (QStringList{"A", "B", "C"}));
        // At most three rows are listed and the rest is only counted: 4 - 3 = 1.
        QCOMPARE(card.moreText(), QStringLiteral("+1 autre(s)"));

        // A click on a day shows its meetings.
        QTest::mouseClick(card.dayButton(26), Qt::LeftButton);
        QCOMPARE(card.shownDay(), 26);
        QCOMPARE(card.headingText(), QStringLiteral("Evenement du 26 Mars"));
        QCOMPARE(card.rowTitles(), QStringList{"E"});
        QCOMPARE(card.moreText(), QString());
        // The 3rd has no meeting. It can still be chosen, and the heading falls back to the
        // general one without a date.
        QTest::mouseClick(card.dayButton(3), Qt::LeftButton);
        QCOMPARE(card.headingText(), QStringLiteral("Evenement du jour"));
        // The number covers all the meetings handed over, 4 + 1 = 5, and does not depend on the
        // chosen day.
        QCOMPARE(card.upcomingText(), QStringLiteral("5 evenement(s) a venir"));

        // New figures that keep the chosen day's meetings keep the choice...
        card.selectDay(26);
        // The 21st is gone and the 27th is new, but the chosen 26th still has its meeting.
        events = {meeting(26, "E"), meeting(27, "F")};
        card.setEvents(events, daysOf(events));
        QCOMPARE(card.shownDay(), 26);
        // ...otherwise the choice starts again: today when it has a meeting.
        events = {meeting(18, "G"), meeting(27, "F")};
        card.setEvents(events, daysOf(events));
        // The 26th has lost its meeting, so the choice is dropped. Today now has one and goes
        // before the 27th.
        QCOMPARE(card.shownDay(), 18);
        QCOMPARE(card.rowTitles(), QStringList{"G"});
    }
};

// Widgets need a full QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestAdminDashboard)
#include "tst_admin_dashboard.moc"
