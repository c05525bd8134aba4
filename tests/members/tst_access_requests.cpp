// Access requests: the records and the two calls, the labels and dates, the player matching; the
// desktop section, the approval flows (with player linking and creation), the page of its own and
// its history against the local club backend; and grabs of the screens.

#include "core/clock.h"
#include "pages/members/access_desktop_section.h"
#include "pages/members/access_full_page.h"
#include "pages/members/access_pagination.h"
#include "pages/members/access_player_linking.h"
#include "pages/members/access_request_cards.h"
#include "pages/members/access_request_labels.h"
#include "pages/members/access_requests_page.h"
#include "pages/members/request_player_link_dialog.h"
#include "pages/players/admin_create_player_dialog.h"
#include "services/api/access_requests_client.h"
#include "services/app_update_service.h"
#include "services/auth_service.h"
#include "services/net/api_request.h"
#include "services/net/app_error.h"
#include "services/net/env_file.h"
#include "support/admin_frame_fixture.h"
#include "support/await_task.h"
#include "support/dialog_host.h"
#include "support/fake_auth_plugin.h"
#include "support/grab.h"
#include "support/sim_fixture.h"
#include "support/test_settings.h"
#include "ui/adaptive_columns.h"
#include "ui/icon_button.h"
#include "ui/navigator.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using Request = access_api::AccessRequestEntry;
using clubsim::Json;
namespace view = detail::access;

namespace {

// Root of the two calls under test: a GET on it reads the list, a POST to /<id>/decision below it
// records a decision. Faults on decisions therefore add "/:id/decision", while log searches with
// the bare root also find the longer paths.
const std::string kRequestsPath = "/wp-json/club/v1/access-requests";
// The fixed present for the whole run. Relative labels are worked out from it: a request dated
// 2026-12-15 09:30 is 30 minutes old, one dated 2026-12-14 08:00 is 26 hours old.
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 0));

// One request as the backend stores it, pending unless told otherwise. The uid is derived from the
// id, so request 1 has "uid-req-1", which the player creation test expects back in the link. There
// are no children and no decision fields; tests that need them add them to the returned object.
Json requestJson(int id, const std::string& name, const std::string& email, const std::string& role,
                 const std::string& status = "pending", const std::string& createdAt = "2026-12-14 09:00:00")
{
    return Json{{"id", id},          {"firebase_uid", "uid-req-" + std::to_string(id)},
                {"display_name", name}, {"email", email},
                {"role", role},      {"status", status},
                {"message", ""},     {"created_at", createdAt}};
}

// A request built in memory, without the backend. Its id is fixed at "9", so a label that falls
// back to the id reads "Demande #9"; the uid stays empty unless the caller sets it.
Request entry(const QString& name, const QString& email = QString(), const QString& role = QString(),
                         const QString& status = QStringLiteral("pending"))
{
    Request request;
    request.id = QStringLiteral("9");
    request.name = name;
    request.email = email;
    request.role = role;
    request.status = status;
    return request;
}

// A player record for the matching tests. Both link fields default to empty, which stands for a
// player without an account; the uid comes before the user id in the arguments.
PlayerEntry player(const QString& id, const QString& first, const QString& last, const QString& linkedUid = {},
                   const QString& linkedUserId = {}, const QString& birthDate = {})
{
    PlayerEntry p;
    p.id = id;
    p.firstName = first;
    p.lastName = last;
    p.linkedFirebaseUid = linkedUid;
    p.linkedUserId = linkedUserId;
    p.birthDate = birthDate;
    return p;
}

// One team in the category U13. Tests that pick U13 in the create form expect "t1" as the team of
// the new player.
Json teamsJson()
{
    return Json::array({Json{{"id", "t1"}, {"name", "U13 A"}, {"category", "U13"}}});
}

// Copies of the decision posts in the order of the log, so back() is the latest. Check the size
// before using front() or back(), as both need at least one entry.
std::vector<clubsim::Request> decisions(SimFixture& sim)
{
    std::vector<clubsim::Request> found;
    for (const clubsim::Request& r : sim->requests("POST", kRequestsPath)) {
        found.push_back(r);
    }
    return found;
}

// A shown window holding one access requests page on a navigator.
struct AccessHost {
    // The host owns the navigator by value and does not delete the page itself. Tests declare the
    // SimFixture before the host, so the window and its page go first and the backend they call
    // goes last.
    Navigator navigator;
    AccessRequestsPage* page;

    // With `embedded` the tests work through section(), without it through full(). The default
    // width of 1280 lies above the 1220 pixels from which the section sets its side column beside
    // the table.
    explicit AccessHost(bool embedded, QSize size = QSize(1280, 720))
    {
        navigator.resize(size);
        // palette() gives a const reference, so a copy is changed and set back. The automatic fill
        // then paints the Window colour behind the page, which matters for the saved pictures.
        QPalette palette = navigator.palette();
        palette.setColor(QPalette::Window, theme::pageBackground);
        navigator.setPalette(palette);
        navigator.setAutoFillBackground(true);
        page = new AccessRequestsPage(embedded);
        navigator.push(page);
        // The result of the wait for exposure is dropped on purpose with the cast: a window that
        // is not reported as exposed in time does not stop the test here.
        navigator.show();
        (void)QTest::qWaitForWindowExposed(&navigator);
    }

    // True at once when no load is running. A caller waiting for a reload must therefore know that
    // it has begun, or also wait for something the new list changes, such as the number of rows.
    bool loaded() { return waitUntil([this] { return !page->isLoading(); }); }
    view::AccessDesktopSection* section() const { return page->desktopSection(); }
    view::AccessFullPage* full() const { return page->fullPage(); }

    // Searches the rows of the page shown, not all requests. With 25 pending requests, row("23")
    // is null until the third page is open, so move to the right page first.
    view::DesktopAccessRequestRow* row(const QString& id) const
    {
        for (view::DesktopAccessRequestRow* row : section()->rows()) {
            if (row->request().id == id) {
                return row;
            }
        }
        return nullptr;
    }
};

// Looks in the record of shown texts, not at the bar itself, so a notice that has already gone
// still counts. The record covers the whole test function: a text shown earlier in the same test
// satisfies a later wait at once.
bool noticeShown(const QString& text)
{
    return waitUntil([&] { return SnackBarHost::shownTexts().contains(text); });
}

// Approves request 1 of `host` and answers the player check with "Creer un joueur"; the form that
// opens gets a birth date, `gender` and the category U13. Null when it did not open.
AdminCreatePlayerDialog* openFilledCreateForm(AccessHost& host, const QString& gender)
{
    // Request 1 must be on the page shown and must ask for a player role, since that is what
    // brings up the player check.
    QTest::mouseClick(host.row("1")->approveButton(), Qt::LeftButton);
    auto* check = visibleDialog<view::RequestPlayerLinkDialog>(host.navigator);
    // The check has no create button when it offers to link a free matching player. Null is handed
    // back instead of using QVERIFY, whose bare return does not fit a function with a result; the
    // caller verifies the pointer.
    if (check == nullptr || check->createButton() == nullptr) {
        return nullptr;
    }
    QTest::mouseClick(check->createButton(), Qt::LeftButton);
    auto* form = visibleDialog<AdminCreatePlayerDialog>(host.navigator);
    if (form == nullptr) {
        return nullptr;
    }
    using Field = AdminCreatePlayerDialog::Field;
    // Typed key by key so that the input handling of the field runs: the eight digits become
    // "14/07/2013" in the form and "2013-07-14" in the request to the backend.
    QTest::keyClicks(form->textField(Field::BirthDate)->lineEdit(), QStringLiteral("14072013"));
    // QComboBox emits activated() for a choice by the user, not for setCurrentIndex(). The signal
    // is sent by hand so that whatever the form has connected to it runs as it would after a real
    // choice.
    for (auto [field, text] : {std::pair{Field::Gender, gender}, std::pair{Field::Category, QStringLiteral("U13")}}) {
        QComboBox* combo = form->comboField(field)->comboBox();
        combo->setCurrentIndex(combo->findText(text));
        Q_EMIT combo->activated(combo->currentIndex());
    }
    // Not submitted yet, so that the caller can still change fields, or clear the log to count
    // just what the submission sends.
    return form;
}

} // namespace

// QtTest runs the private slots in the order of declaration, with init() and cleanup() around each
// test and each data row. One signed-in administrator, the fixed clock and the test settings are
// shared by the whole class; the club data is not, as each test that calls the backend builds its
// own SimFixture.
class TestAccessRequests : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeMessenger> m_messenger;
    // Holds a pointer to the messenger declared above it. Members are destroyed in reverse order,
    // so the plugin goes before the messenger even if cleanupTestCase() does not run.
    std::unique_ptr<FakeAuthPlugin> m_auth;
    // A member and not a local, because the directory is removed when this object is destroyed and
    // the settings have to last for all tests.
    QTemporaryDir m_settingsDir;

private Q_SLOTS:
    void initTestCase()
    {
        // Done before the services start, so that what they read or store comes from the test
        // settings.
        QVERIFY(useTestSettings(m_settingsDir));
        AppUpdateService::setInstalledVersionProvider([] { return QStringLiteral("1.0.0"); });
        // The section asks the clock for the present when it builds its recent lines. Without a
        // fixed time, "Il y a 30 min" and "Hier" would depend on the day of the run.
        Clock::setNowProvider([] { return kNow; });
        SnackBarHost::setDurationOverrideForTests(1);
        // The administrator who decides.
        m_messenger = std::make_unique<FakeMessenger>();
        // The singleton may hold state from before; it is emptied first so that the wait for
        // hasState() below sees the answer of the fake plugin.
        FirebaseAuth::instance().resetForTest();
        m_auth = std::make_unique<FakeAuthPlugin>(m_messenger.get());
        m_auth->addAccount("admin@club.fr", "secret1", "uid-admin", "Alice Martin");
        AuthService::attach(m_messenger.get());
        // Two waits, because a first state can also mean that nobody is signed in. The session is
        // restored after that state has arrived, and the second wait ends when the user is there.
        // This account supplies the decided_by values that the decision tests check.
        QVERIFY(waitUntil([] { return FirebaseAuth::instance().hasState(); }));
        m_auth->restoreSession("uid-admin");
        QVERIFY(waitUntil([] { return FirebaseAuth::instance().currentUser().has_value(); }));
    }
    void cleanupTestCase()
    {
        // The singleton outlives this object, so it lets go first; then the plugin goes, and last
        // the messenger it points to. Another order would leave a pointer to something destroyed.
        FirebaseAuth::instance().resetForTest();
        m_auth.reset();
        m_messenger.reset();
        Clock::resetNowProvider();
    }
    // Without this, noticeShown() could be satisfied by "Demande validee." from an earlier test.
    void init() { SnackBarHost::clearShownTexts(); }
    // Runs after the locals of the test are gone, so events they left behind are handled here and
    // not in the middle of the next test.
    void cleanup() { processPendingEvents(); }

    // ---- Records and calls ----

    void readsTheRequestsOfEveryBodyShape_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QStringList>("names");
        // A number as id becomes the text "5", and a null status counts as pending, just like a
        // missing one in the rows below.
        QTest::newRow("items, numeric id, null status")
            << R"({"items": [{"id": 5, "status": null}]})" << QStringList{"5"} << QStringList{"pending"}
            << QStringList{""};
        // A key of the right name with the wrong type does not end the search: the object under
        // "requests" is passed over and the list under "items" is read.
        QTest::newRow("requests not a list, items used")
            << R"({"requests": {}, "items": [{"id": "a", "name": "Lou"}]})" << QStringList{"a"}
            << QStringList{"pending"} << QStringList{"Lou"};
        // When both keys hold lists, the first one wins and they are not merged: the result is 1,
        // not 1 and 2.
        QTest::newRow("requests before items")
            << R"({"requests": [{"id": 1}], "items": [{"id": 2}]})" << QStringList{"1"} << QStringList{"pending"}
            << QStringList{""};
        // The body may be a bare list. An empty display_name is a value, so "name" is not
        // consulted, whereas the null in the next row counts as absent and leads on to
        // displayName. The 7 is no object and is skipped without spoiling the entry before it.
        QTest::newRow("empty display name stops the search")
            << R"([{"id": 3, "display_name": "", "name": "Zoe", "status": "approved"}, 7])" << QStringList{"3"}
            << QStringList{"approved"} << QStringList{""};
        QTest::newRow("null display name falls back")
            << R"({"access_requests": [{"id": 4, "display_name": null, "displayName": "Ana"}]})"
            << QStringList{"4"} << QStringList{"pending"} << QStringList{"Ana"};
        // An unknown wrapper key gives an empty list and not an error.
        QTest::newRow("another shape") << R"({"data": [{"id": 1}]})" << QStringList{} << QStringList{}
                                       << QStringList{};
    }
    // The three lists are filled side by side, so a skipped entry is missing from all of them.
    // QTEST compares each with the column of the given name, and those names must match the ones
    // added in the _data slot.
    void readsTheRequestsOfEveryBodyShape()
    {
        QFETCH(QString, body);
        const QList<Request> read = Request::listFromJson(json::parse(body));
        QStringList ids, statuses, names;
        for (const Request& r : read) {
            ids << r.id;
            statuses << r.status;
            names << r.name;
        }
        QTEST(ids, "ids");
        QTEST(statuses, "statuses");
        QTEST(names, "names");
    }

    void readsChildrenAndTheDecider()
    {
        // Flattens each child to "id/name/birth date". An empty field leaves nothing between the
        // slashes: "/Tom/2015-02-01" is a child without an id.
        const auto childrenOf = [](const char* text) {
            QStringList names;
            for (const auto& child : Request::fromJson(json::parse(QString::fromUtf8(text))).children) {
                names << child.playerId + u'/' + child.playerName + u'/' + child.birthDate;
            }
            return names;
        };
        // The children may arrive as a text that holds JSON, which is then parsed a second time.
        // The id 3 becomes "3", the missing birth date stays empty, and the 4 is skipped because
        // it is no object.
        QCOMPARE(childrenOf("{\"children\": \"[{\\\"player_id\\\": 3, \\\"player_name\\\": \\\"Lea\\\"}, 4]\"}"),
                 QStringList{"3/Lea/"});
        QCOMPARE(childrenOf(R"({"children": [{"player_name": "Tom", "birth_date": "2015-02-01"}, "x"]})"),
                 QStringList{"/Tom/2015-02-01"});
        // Text that cannot be parsed, a text of blanks and a single object in place of the list
        // give no children; the request itself still reads.
        QCOMPARE(childrenOf(R"({"children": "not json"})"), QStringList{});
        QCOMPARE(childrenOf(R"({"children": "  "})"), QStringList{});
        QCOMPARE(childrenOf(R"({"children": {"player_name": "x"}})"), QStringList{});

        // A name of blanks counts as none, so the trimmed e-mail is shown even though a uid is set
        // too. With nothing at all the result is a dash, never an empty text.
        Request decided;
        decided.decidedByName = QStringLiteral("  ");
        decided.decidedByEmail = QStringLiteral(" chef@club.fr ");
        decided.decidedByUid = QStringLiteral("uid-1");
        QCOMPARE(decided.decidedByNameOrEmail(), QStringLiteral("chef@club.fr"));
        QCOMPARE(Request().decidedByNameOrEmail(), QStringLiteral("-"));
    }

    void errorMessagesOfAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        // The text about the route needs both the status 404 and this code. The next row has the
        // same status with another code and gets the ordinary form with status and message.
        QTest::newRow("no route") << 404 << R"({"code": "rest_no_route", "message": "No route"})"
                                  << "Lecture indisponible : endpoint non expose.";
        QTest::newRow("404 of another code") << 404 << R"({"code": "not_found", "message": "Absent"})"
                                             << "Erreur API (404) : Absent";
        QTest::newRow("message") << 500 << R"({"message": "Panne"})" << "Erreur API (500) : Panne";
        QTest::newRow("numeric message") << 400 << R"({"message": 12})" << "Erreur API (400) : 12";
        // A null message, an empty body and a body that is not JSON end the same way: the part
        // after the colon is left out and the sentence closes after the status.
        QTest::newRow("null message") << 500 << R"({"message": null})" << "Erreur API (500).";
        QTest::newRow("empty body") << 500 << "" << "Erreur API (500).";
        QTest::newRow("not JSON") << 502 << "<html>" << "Erreur API (502).";
        // The function does not judge whether a status means success; it words the one it is
        // given. This is how a decision answered with 201 gets its text.
        QTest::newRow("created") << 201 << R"({"success": true})" << "Erreur API (201).";
    }
    void errorMessagesOfAnswers()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QTEST(access_api::httpErrorMessage(status, body), "message");
    }

    void callsOverLoopback()
    {
        // Two requests, the second already approved: the load returns decided requests along with
        // the pending ones.
        SimFixture sim(Json{{"access_requests", Json::array({requestJson(1, "jean dupont", "j@club.fr", "player"),
                                                             requestJson(2, "", "", "parent", "approved")})}});
        const QList<Request> read = awaitTask(access_api::loadAccessRequests());
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(1).status, QStringLiteral("approved"));
        QCOMPARE(QString::fromStdString(lastRequest(sim).header("X-API-KEY")), QStringLiteral("test-key"));

        // Failures reach the user as these texts.
        const auto shownFailure = [](auto task) { return access_api::errorMessage(failureOf(std::move(task))); };
        // A fault stays in force until it is replaced or cleared, unless it is given a number of
        // times. The two calls below replace it for the same route.
        sim->setFault("GET", kRequestsPath, {.status = 404, .body = R"({"code":"rest_no_route","message":"x"})"});
        QCOMPARE(shownFailure(access_api::loadAccessRequests()),
                 QStringLiteral("Lecture indisponible : endpoint non expose."));
        // A success status with a broken body is not an API error, so the user sees the general
        // loading text and no status.
        sim->setFault("GET", kRequestsPath, {.status = 200, .body = "{not json"});
        QCOMPARE(shownFailure(access_api::loadAccessRequests()), QStringLiteral("Erreur de chargement."));
        // A body of blanks under status 200 is an empty list, not a broken one.
        sim->setFault("GET", kRequestsPath, {.status = 200, .body = "  "});
        QVERIFY(awaitTask(access_api::loadAccessRequests()).isEmpty());
        // From here on the real answers are needed again. The failure that follows comes from the
        // missing base address and not from a fault.
        sim->clearFaults();
        EnvFile::removeValue(QStringLiteral("WP_BASE_URL"));
        QCOMPARE(shownFailure(access_api::loadAccessRequests()), QStringLiteral("Erreur de chargement."));
        // Put back at once, because the decisions sent below need the address of the local
        // backend.
        EnvFile::setValue(QStringLiteral("WP_BASE_URL"), sim.baseUrl());

        // The decision's body, members in order; nobody signed in sends empty texts.
        awaitTask(access_api::sendDecision(QStringLiteral("1"), QStringLiteral("approved"),
                                           {QStringLiteral("uid-a"), QStringLiteral("Alice"), QStringLiteral("a@c.fr")}));
        // Compared as text, not as parsed JSON, so the order of the members and the absence of
        // blanks count too.
        QCOMPARE(QString::fromStdString(lastRequest(sim).body),
                 QStringLiteral(R"({"decision":"approved","decided_by_uid":"uid-a","decided_by_name":"Alice","decided_by_email":"a@c.fr"})"));
        QCOMPARE(QString::fromStdString(lastRequest(sim).header("Content-Type")), QStringLiteral("application/json"));
        // Index 1 is request 2, which was seeded as approved. It is made pending again so that
        // there is something to decide.
        sim->withStore([](Json& store) { store["access_requests"][1]["status"] = "pending"; });
        awaitTask(access_api::sendDecision(QStringLiteral("2"), QStringLiteral("rejected"), {}));
        QCOMPARE(QString::fromStdString(lastRequest(sim).body),
                 QStringLiteral(R"({"decision":"rejected","decided_by_uid":"","decided_by_name":"","decided_by_email":""})"));

        // Only 200 is success; an identifier travels as one segment; none sends nothing.
        sim->setFault("POST", kRequestsPath + "/:id/decision", {.status = 201, .body = "{}"});
        // The body is valid and the status is in the 2xx range, yet the call fails: the exact
        // status decides.
        QCOMPARE(shownFailure(access_api::sendDecision(QStringLiteral("1"), QStringLiteral("approved"), {})),
                 QStringLiteral("Erreur API (201)."));
        sim->clearFaults();
        sim->clearLog();
        (void)failureOf(access_api::sendDecision(QStringLiteral("a/b?c"), QStringLiteral("approved"), {}));
        // The slash becomes %2F and the question mark %3F. Unescaped, "a/b?c" would be read as two
        // path segments and a query, and the request would reach another route. Whether the
        // backend knows this id does not matter, so the result of the call is dropped.
        QCOMPARE(QString::fromStdString(lastRequest(sim).rawPath), QString::fromStdString(kRequestsPath + "/a%2Fb%3Fc/decision"));
        sim->clearLog();
        // An empty id has to fail before anything is sent. The log was cleared just above, and the
        // count over all methods shows that nothing went out.
        QVERIFY(failureOf(access_api::sendDecision(QString(), QStringLiteral("approved"), {})) != nullptr);
        QCOMPARE(sim->countRequests("*", kRequestsPath), size_t(0));
    }

    // ---- Labels and dates ----

    void labelsOfRequests_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<QString>("roleLabel");
        // Outer blanks go and inner ones shrink to one; the first word is capitalised and the
        // others are put in capitals. The initials come from the first two words, so three words
        // still give two letters: "Ab CD EF" gives "AC".
        QTest::newRow("name formatted") << "  aB  cd eF " << "" << "" << " Joueur " << "Ab CD EF" << "AC" << "Joueur";
        QTest::newRow("one word") << "MARTIN" << "m@c.fr" << "" << "player" << "Martin" << "M" << "Joueur";
        // The title takes the first of name, e-mail, uid and id that is not blank. Here the name
        // is a single blank, so the trimmed e-mail is used although a uid exists, and a title
        // without a second word gives one initial.
        QTest::newRow("e-mail") << " " << " lea@club.fr " << "uid-1" << "coach" << "lea@club.fr" << "L" << "Coach";
        QTest::newRow("uid") << "" << "" << " uid-7 " << "visitor" << "uid-7" << "U" << "Visiteur";
        // The last fallback is itself a title of two words, "Demande" and "#9", hence the initials
        // "D#". An empty role has its own label.
        QTest::newRow("id") << "" << "" << "" << "" << "Demande #9" << "D#" << "Non precise";
        // Known roles are compared without their outer blanks, but an unknown one is handed back
        // exactly as stored, with its leading blank. The row after it shows that a role of blanks
        // counts as unknown and not as empty.
        QTest::newRow("unknown role as stored") << "x" << "" << "" << " Trésorier" << "X" << "X" << " Trésorier";
        QTest::newRow("role of blanks") << "x" << "" << "" << "   " << "X" << "X" << "   ";
    }
    void labelsOfRequests()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, uid);
        QFETCH(QString, role);
        Request request = entry(name, email, role);
        // Set here because entry() has no argument for the uid.
        request.firebaseUid = uid;
        QTEST(view::displayTitle(request), "title");
        QTEST(view::desktopInitials(request), "initials");
        QTEST(view::roleLabel(role), "roleLabel");
    }

    void statusesAndSubtitles()
    {
        // Case and outer blanks do not matter when a status is compared.
        QCOMPARE(view::statusLabel(QStringLiteral("Approved ")), QStringLiteral("Valide"));
        QCOMPARE(view::statusLabel(QStringLiteral("rejected")), QStringLiteral("Rejete"));
        // A status that is neither approved nor rejected reads as waiting here, in the label and
        // in the colour. The history below treats the same value as a refusal, so a new status
        // would have to be considered in both places.
        QCOMPARE(view::statusLabel(QStringLiteral("cancelled")), QStringLiteral("En attente"));
        QCOMPARE(view::statusColor(QStringLiteral("cancelled")), QColor(0xFF, 0x6B, 0x00));
        // The dot has a green of its own, different from the green of the status text checked in
        // the next line.
        QCOMPARE(view::statusDotColor(QStringLiteral("APPROVED")), QColor(0x00, 0xB1, 0x40));
        QCOMPARE(view::statusColor(QStringLiteral("approved")), QColor(0x16, 0xA3, 0x4A));
        QCOMPARE(view::historyStatusLabel(QStringLiteral("cancelled")), QStringLiteral("Refusee"));
        QCOMPARE(view::historyStatusIcon(QStringLiteral("cancelled")), QStringLiteral("cancel"));
        QCOMPARE(view::historyStatusColor(QStringLiteral("cancelled")), theme::clubRed);

        Request parent = entry(QStringLiteral("Paul"), QStringLiteral("p@c.fr"), QStringLiteral("parent"));
        // Four children in, two names out: the blank one is skipped, " B " is trimmed, and "C" is
        // dropped because the subtitle names at most two.
        for (const char* name : {"A", "  ", " B ", "C"}) {
            access_api::AccessRequestChild child;
            child.playerName = QString::fromUtf8(name);
            parent.children.append(child);
        }
        QCOMPARE(view::desktopSubtitle(parent), QStringLiteral("Parent (Enfant: A, B)"));
        // A child without a name is as good as none, so the subtitle falls back to the e-mail and,
        // once that is empty too, to the label of the role.
        parent.children = {access_api::AccessRequestChild{}};
        QCOMPARE(view::desktopSubtitle(parent), QStringLiteral("p@c.fr"));
        parent.email.clear();
        QCOMPARE(view::desktopSubtitle(parent), QStringLiteral("Parent"));

        QCOMPARE(view::historyTitle(entry(QString(), QString())), QStringLiteral("Demande #9"));
    }

    void datesAndTheirLabels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shortForm");
        QTest::addColumn<QString>("label");
        // The second column tells whether tryParseDate() accepts the text. The label understands
        // more than that: the rows marked false that still give a date are read by
        // formatAccessDateLabel() alone.
        QTest::newRow("iso with blank") << "2025-03-02 14:05:00" << true << "02-03-2025 . 14:05:00";
        QTest::newRow("iso date") << "2025-01-15" << true << "15-01-2025 . 00:00:00";
        QTest::newRow("zoned stays in UTC") << "2025-03-02T14:05:00Z" << true << "02-03-2025 . 14:05:00";
        // The offset is taken off, 14:05 at +02:00 being 12:05 in UTC, and the label is printed in
        // UTC. The result does not depend on the time zone of the machine.
        QTest::newRow("offset read as UTC") << "2025-03-02T14:05:00+02:00" << true << "02-03-2025 . 12:05:00";
        // The day comes first: 5/1 is the fifth of January. One digit is enough for the day and
        // for the month.
        QTest::newRow("day first") << "5/1/2025" << true << "05-01-2025 . 00:00:00";
        QTest::newRow("day first with time") << "15/01/2025 10:30" << false << "15-01-2025 . 10:30:00";
        // Formatting a label again leaves it unchanged, so a text that was already formatted does
        // no harm.
        QTest::newRow("own label reads back") << "15-01-2025 . 10:30:09" << false << "15-01-2025 . 10:30:09";
        // A day beyond the end of the month is carried over, not refused: February 2025 has 28
        // days, so day 31 lands three days later, on 3 March.
        QTest::newRow("rolls over") << "31/02/2025" << true << "03-03-2025 . 00:00:00";
        // A text that is no date is shown trimmed instead of being hidden; the dash is kept for an
        // empty one.
        QTest::newRow("unreadable") << " demain " << false << "demain";
        QTest::newRow("empty") << "" << false << "-";
    }
    void datesAndTheirLabels()
    {
        QFETCH(QString, text);
        QFETCH(bool, shortForm);
        QCOMPARE(view::tryParseDate(text).has_value(), shortForm);
        QTEST(view::formatAccessDateLabel(text), "label");
    }

    void recentDateLabels_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("label");
        // Whole minutes, rounded down: 90 seconds give 1 and 3599 seconds give 59.
        QTest::newRow("90 s") << qint64(90) << "Il y a 1 min";
        // A date ahead of the present, for example from a clock that runs ahead, gives the
        // smallest label and no negative number.
        QTest::newRow("future") << qint64(-7200) << "Il y a 1 min";
        QTest::newRow("59 min 59 s") << qint64(3599) << "Il y a 59 min";
        QTest::newRow("3 h") << qint64(3 * 3600) << "Il y a 3 h";
        QTest::newRow("25 h") << qint64(25 * 3600) << "Hier";
        // Elapsed hours count, not calendar days: 47 hours before 15 December 10:00 is 13 December
        // 11:00, two dates back, and still reads "Hier". One hour more gives the date itself.
        QTest::newRow("47 h") << qint64(47 * 3600) << "Hier";
        QTest::newRow("48 h") << qint64(48 * 3600) << "13/12/2026";
    }
    void recentDateLabels()
    {
        QFETCH(qint64, secondsAgo);
        Request request = entry(QStringLiteral("x"));
        // Negative seconds move the date into the future. The text has the form of the backend and
        // carries no zone.
        request.decidedAt = kNow.addSecs(-secondsAgo).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QTEST(view::desktopRecentDateLabel(request, kNow), "label");
        // No short-form date: the label of the creation date.
        request.decidedAt = QStringLiteral("hier");
        // The creation date is not in the short form either, yet it gets its full label. On this
        // path the age is not worked out.
        request.createdAt = QStringLiteral("15/01/2025 10:30");
        QCOMPARE(view::desktopRecentDateLabel(request, kNow), QStringLiteral("15-01-2025 . 10:30:00"));
    }

    // ---- Player matching ----

    void matchKeys_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("case and blanks") << " JEAN  Dupont " << "jean dupont" << true;
        // Together with the next row this fixes the rule: blanks, hyphens and apostrophes all
        // vanish from the key. "Jean-Luc D'Arc" becomes the same run of letters as "jean luc
        // darc", and it does not matter where a name is split.
        QTest::newRow("hyphens and apostrophes") << "Jean-Luc D'Arc" << "jean luc darc" << true;
        QTest::newRow("split differently") << "Marie Anne Roux" << "MarieAnne Roux" << true;
        // The two accented letters vanish instead of turning into a plain e, so this key is two
        // letters shorter than that of the unaccented spelling. Such a pair does not match and the
        // approval offers a creation.
        QTest::newRow("accent dropped, not folded") << "Hélène Roy" << "Helene Roy" << false;
        QTest::newRow("different") << "Jean Dupont" << "Jean Dupond" << false;
    }
    void matchKeys()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QTEST(view::normalizePlayerMatchKey(a) == view::normalizePlayerMatchKey(b), "same");
    }

    void matchesPlayersAndAccounts()
    {
        // Built in a lambda so that the request can be const although its uid is set after
        // entry().
        const Request request = [] {
            Request r = entry(QStringLiteral("jean dupont"), QStringLiteral("Jean@Club.fr"), QStringLiteral("player"));
            r.firebaseUid = QStringLiteral("uid-j");
            return r;
        }();
        // Both p2 and p3 have the key of the request, since hyphen and case do not count. The
        // first in the list is taken, even though p3 is closer to the written name.
        const QList<PlayerEntry> players{player("p1", "Paul", "Roux"), player("p2", "Jean", "Du-Pont"),
                                         player("p3", "JEAN", "DUPONT")};
        QCOMPARE(view::findMatchingPlayer(players, request)->id, QStringLiteral("p2"));
        // A blank name has to match nobody, or it could be taken for a player without a name.
        QVERIFY(!view::findMatchingPlayer(players, entry(QStringLiteral(" "), QString())).has_value());

        // First account in list order, by e-mail (any case) or uid.
        UserEntry byEmail;
        byEmail.id = QStringLiteral("u1");
        byEmail.email = QStringLiteral(" jean@club.FR ");
        UserEntry byUid;
        byUid.id = QStringLiteral("u2");
        byUid.firebaseUid = QStringLiteral("uid-j");
        // The same two accounts in both orders give different results. Neither the e-mail nor the
        // uid has priority; the position in the list decides.
        QCOMPARE(view::findMatchingUser({byEmail, byUid}, request)->id, QStringLiteral("u1"));
        QCOMPARE(view::findMatchingUser({byUid, byEmail}, request)->id, QStringLiteral("u2"));
        // The request has neither uid nor e-mail, and the account has no uid. Two empty values
        // must not count as equal, or the request would be tied to a stranger's account.
        QVERIFY(!view::findMatchingUser({byEmail}, entry(QStringLiteral("x"))).has_value());

        // Linked to another account?
        const std::optional<UserEntry> account = byUid;
        // Without a player there is nothing that could be linked elsewhere.
        QVERIFY(!view::isLinkedToOtherAccount(std::nullopt, request, account));
        // A user id of "0" means no link, so the matching uid settles it, even with no account
        // found.
        QVERIFY(!view::isLinkedToOtherAccount(player("p", "J", "D", "uid-j", "0"), request, std::nullopt));
        // A matching uid is not enough: the user id u9 differs from u2 of the account, and one
        // conflict makes the player taken.
        QVERIFY(view::isLinkedToOtherAccount(player("p", "J", "D", "uid-j", "u9"), request, account));
        // An empty uid is no conflict, and the user id is compared trimmed.
        QVERIFY(!view::isLinkedToOtherAccount(player("p", "J", "D", "", " u2 "), request, account));
        QVERIFY(view::isLinkedToOtherAccount(player("p", "J", "D", "uid-other"), request, account));

        // After a creation: the last one with the same name and birth date, else the last of that name.
        AdminPlayerDraft draft;
        // The draft spells the names in another case than the players below, and they are still
        // found.
        draft.firstName = QStringLiteral("Jean");
        draft.lastName = QStringLiteral("DUPONT");
        draft.birthDate = QStringLiteral("2012-04-01");
        const QList<PlayerEntry> after{player("a", "jean", "dupont", {}, {}, "2012-04-01"),
                                       player("b", "jean", "dupont", {}, {}, " 2012-04-01 "),
                                       player("c", "jean", "dupont", {}, {}, "2011-01-01")};
        // Players a and b both have the name and the date, b with blanks around it; the later one
        // is taken. Player c is last in the list but has another date.
        QCOMPARE(view::findCreatedPlayer(after, draft)->id, QStringLiteral("b"));
        // No player has this date, so the name alone decides and the last of the three, c, is
        // returned.
        draft.birthDate = QStringLiteral("2000-01-01");
        QCOMPARE(view::findCreatedPlayer(after, draft)->id, QStringLiteral("c"));

        // The create dialog's start: names from the title, uid and e-mail trimmed.
        AdminPlayerProfileData initial = view::buildRequestInitialPlayer(request);
        // The names come from the formatted title, not from the raw request: its first word
        // becomes the first name and the second the last name, in capitals. That is why the
        // lower-case name of the request appears in this form.
        QCOMPARE(initial.firstName(), QStringLiteral("Jean"));
        QCOMPARE(initial.lastName(), QStringLiteral("DUPONT"));
        QCOMPARE(initial.linkedFirebaseUid(), QStringLiteral("uid-j"));
        initial = view::buildRequestInitialPlayer(entry(QString(), QStringLiteral(" lou@club.fr ")));
        // Without a name the title is the e-mail. As a single word it lands whole in the first
        // name, and the last name stays empty for the administrator to fill in.
        QCOMPARE(initial.firstName(), QStringLiteral("lou@club.fr"));
        QCOMPARE(initial.lastName(), QString());
        QCOMPARE(initial.email(), QStringLiteral("lou@club.fr"));
    }
    // ---- Desktop section ----

    void sectionShowsPagesFiguresAndRecentDecisions()
    {
        Json requests = Json::array();
        // Three players, two parents and six coaches: 11 pending requests, one more than a page of
        // ten holds.
        for (int i = 1; i <= 11; ++i) {
            const char* role = i <= 3 ? "joueur" : (i <= 5 ? "parent" : "coach");
            requests.push_back(requestJson(i, "membre " + std::to_string(i), "m" + std::to_string(i) + "@club.fr", role));
        }
        // The decided requests have no decided_at, so their age is taken from created_at. Ids 22
        // and 24 have no date at all, to show that undated decisions stand behind dated ones.
        requests.push_back(requestJson(20, "ancien un", "", "player", "approved", "2026-12-15 09:30:00"));
        requests.push_back(requestJson(21, "ancien deux", "", "player", "rejected", "2026-12-14 08:00:00"));
        requests.push_back(requestJson(22, "sans date", "", "player", "approved", ""));
        requests.push_back(requestJson(23, "plus ancien", "", "parent", "approved", "2026-12-01 08:00:00"));
        requests.push_back(requestJson(24, "sans date deux", "", "player", "cancelled", ""));
        SimFixture sim(Json{{"access_requests", requests}});
        AccessHost host(true);
        QVERIFY(host.loaded());
        view::AccessDesktopSection* section = host.section();

        // The five decided requests are not in the table: 11 are pending and the first page takes
        // ten.
        QCOMPARE(section->rows().size(), 10);
        QVERIFY(section->pagination()->isVisible());
        QCOMPARE(section->pagination()->pageText(), QStringLiteral("Page 1 / 2"));
        QVERIFY(!section->pagination()->previousButton()->isEnabled());
        QCOMPARE(host.row("1")->texts(),
                 (QStringList{"Membre 1", "m1@club.fr", "JOUEUR", "14-12-2026 . 09:00:00", "En attente"}));
        QTest::mouseClick(section->pagination()->nextButton(), Qt::LeftButton);
        // The index starts at 0 while the text starts at 1: index 1 is "Page 2 / 2", with the one
        // request left over.
        QCOMPARE(host.page->pageIndex(), 1);
        QCOMPARE(section->rows().size(), 1);
        QVERIFY(!section->pagination()->nextButton()->isEnabled());

        // Figures of every request; a coach request counts in neither card.
        QCOMPARE(section->totalText(), QStringLiteral("16"));
        // The total counts all 16 requests, 11 pending and 5 decided, but this card counts the
        // pending players: with the four decided ones it would say 7. The parents card leaves out
        // the decided request 23 in the same way. The ratio divides the pending players by the
        // total of all, 3 by 16.
        QCOMPARE(section->playersCountText(), QStringLiteral("3"));
        QCOMPARE(section->parentsCountText(), QStringLiteral("2"));
        QCOMPARE(section->playersRatio(), 3.0 / 16);
        // Three latest decisions, dated ones first.
        QCOMPARE(section->recentLines(), (QStringList{"Ancien UN validee | Il y a 30 min",
                                                      "Ancien DEUX rejetee | Hier",
                                                      "Plus ANCIEN validee | 01/12/2026"}));

        // The side column stands beside the table from 1220 pixels.
        // (tall enough that no scroll bar takes a part of the width)
        host.navigator.resize(1219, 1600);
        // One pixel on each side of the limit. The columns are arranged after the resize has been
        // handled, hence the waits.
        QVERIFY(waitUntil([&] { return !section->columns()->isSideBySide(); }));
        host.navigator.resize(1220, 1600);
        QVERIFY(waitUntil([&] { return section->columns()->isSideBySide(); }));
        if (grabsAsked()) {
            host.navigator.resize(1280, 720);
            processPendingEvents();
            QVERIFY(saveGrab(&host.navigator, QStringLiteral("zelk-access_section_page2.png")));
        }
    }

    void sectionWithoutPendingRequestsOrData()
    {
        // The store holds a request but none that is pending: the table shows its empty text,
        // which differs from the message after a failed load below.
        SimFixture sim(Json{{"access_requests", Json::array({requestJson(1, "a", "", "player", "approved")})}});
        {
            // The braces destroy the first page before the fault is set, so the failing load
            // belongs to the second host.
            AccessHost host(true);
            QVERIFY(host.loaded());
            QCOMPARE(host.section()->emptyText(), QStringLiteral("Aucune demande en attente."));
            QVERIFY(!host.section()->pagination()->isVisible());
            QCOMPARE(host.section()->playersRatio(), 0.0);
        }
        sim->setFault("GET", kRequestsPath, {.status = 500, .body = R"({"message":"Base indisponible"})"});
        AccessHost host(true);
        QVERIFY(host.loaded());
        // The text of the backend reaches the section. The figures and the recent lines fall back
        // to their empty state and stay readable.
        QCOMPARE(host.section()->messageText(), QStringLiteral("Erreur API (500) : Base indisponible"));
        QCOMPARE(host.section()->totalText(), QStringLiteral("0"));
        QCOMPARE(host.section()->recentLines(), QStringList{"Aucune activite recente."});
    }

    // ---- Decisions ----

    void approvesAParentAtOnceAndRefusesWithOneRequestEach()
    {
        // Neither a parent's approval nor a coach's refusal involves a player, so no dialog comes
        // in between and the decision goes out at once.
        SimFixture sim(Json{{"access_requests", Json::array({requestJson(1, "paul roux", "p@club.fr", "parent"),
                                                             requestJson(2, "zoe roux", "z@club.fr", "coach")})}});
        AccessHost host(true);
        QVERIFY(host.loaded());
        // The delay keeps the first decision on its way long enough to look at the spinner and
        // press again. It applies once, so the refusal further down is answered without it.
        sim->setFault("POST", kRequestsPath + "/:id/decision", {.delayMs = 400, .times = 1});
        // A double press sends one decision; both buttons wait meanwhile.
        view::DesktopAccessRequestRow* row = host.row("1");
        QTest::mouseClick(row->approveButton(), Qt::LeftButton);
        QVERIFY(host.page->isProcessing("1"));
        // The row is looked up again rather than using the earlier pointer, so the check is made
        // on the row that is now in the section.
        QVERIFY(host.row("1")->isShowingSpinner());
        QVERIFY(!host.row("1")->rejectButton()->isEnabled());
        // The signal is sent directly, past the disabled button, so that the page itself has to
        // turn the second press away.
        Q_EMIT host.section()->approveRequested(host.row("1")->request());
        QVERIFY(noticeShown(QStringLiteral("Demande validee.")));
        // A page that is not loading proves little, as the reload may not have started; the row
        // count shows that the new list has arrived.
        QVERIFY(waitUntil([&] { return !host.page->isLoading() && host.section()->rows().size() == 1; }));
        QCOMPARE(decisions(sim).size(), size_t(1));
        const Json sent = decisions(sim).front().json();
        QCOMPARE(sent["decision"], Json("approved"));
        // The three values come from the account signed in by initTestCase().
        QCOMPARE(sent["decided_by_uid"], Json("uid-admin"));
        QCOMPARE(sent["decided_by_name"], Json("Alice Martin"));
        QCOMPARE(sent["decided_by_email"], Json("admin@club.fr"));

        QTest::mouseClick(host.row("2")->rejectButton(), Qt::LeftButton);
        QVERIFY(noticeShown(QStringLiteral("Demande refusee.")));
        QVERIFY(waitUntil([&] { return !host.page->isLoading() && host.section()->rows().isEmpty(); }));
        QCOMPARE(decisions(sim).back().rawPath, kRequestsPath + "/2/decision");
        QCOMPARE(decisions(sim).back().json()["decision"], Json("rejected"));
    }

    void aDecisionAnsweredCreatedFails()
    {
        SimFixture sim(Json{{"access_requests", Json::array({requestJson(1, "paul roux", "p@club.fr", "parent")})}});
        AccessHost host(true);
        QVERIFY(host.loaded());
        sim->setFault("POST", kRequestsPath + "/:id/decision", {.status = 201, .body = R"({"success":true})"});
        // Forgets the first load, so that the count of GET requests below shows whether the failed
        // decision caused another one.
        sim->clearLog();
        QTest::mouseClick(host.row("1")->approveButton(), Qt::LeftButton);
        QVERIFY(noticeShown(QStringLiteral("Erreur API (201).")));
        QVERIFY(waitUntil([&] { return !host.page->isProcessing("1"); }));
        // Still pending, buttons back, nothing read again.
        QVERIFY(host.row("1")->approveButton()->isEnabled());
        QCOMPARE(sim->countRequests("GET", kRequestsPath), size_t(0));
        QVERIFY(!SnackBarHost::shownTexts().contains(QStringLiteral("Demande validee.")));
    }

    void approvalOnThirdPageReturnsToTheFirst()
    {
        Json requests = Json::array();
        // Pages of 10, 10 and 5. After the approval 24 remain, which still makes three pages, so
        // the return to index 0 is a real reset and not the result of a page that no longer
        // exists.
        for (int i = 1; i <= 25; ++i) {
            requests.push_back(requestJson(i, "parent " + std::to_string(i), "", "parent"));
        }
        SimFixture sim(Json{{"access_requests", requests}});
        AccessHost host(true);
        QVERIFY(host.loaded());
        QTest::mouseClick(host.section()->pagination()->nextButton(), Qt::LeftButton);
        QTest::mouseClick(host.section()->pagination()->nextButton(), Qt::LeftButton);
        QCOMPARE(host.section()->pagination()->pageText(), QStringLiteral("Page 3 / 3"));
        QCOMPARE(host.section()->rows().size(), 5);
        // Ids 21 to 25 stand on the third page, and row() finds 23 there.
        QTest::mouseClick(host.row("23")->approveButton(), Qt::LeftButton);
        QVERIFY(noticeShown(QStringLiteral("Demande validee.")));
        QVERIFY(host.loaded());
        QCOMPARE(host.page->pageIndex(), 0);
        QCOMPARE(host.section()->pagination()->pageText(), QStringLiteral("Page 1 / 3"));
        QCOMPARE(host.section()->rows().first()->request().id, QStringLiteral("1"));
    }

    void approvingAPlayerLinksTheMatchingPlayer()
    {
        SimFixture sim(Json{
            {"access_requests", Json::array({[] {
                 // The blanks and the capital are deliberate: the role has to be recognised as a
                 // player's all the same, or the approval would skip the player check.
                 Json r = requestJson(1, "jean dupont", "jean@club.fr", " Player ");
                 r["firebase_uid"] = "uid-jean";
                 return r;
             }()})},
            {"players", Json::array({Json{{"id", "p7"}, {"first_name", "Jean"}, {"last_name", "Du-Pont"},
                                          {"category", "U13"}, {"gender", "Masculin"}, {"license_number", "L1"},
                                          {"medical_certificate_date", "2026-09-01"}, {"email", ""},
                                          {"linked_user_id", "0"}, {"payment_amount", "120"}}})},
            {"users", Json::array({Json{{"id", 41}, {"firebase_uid", "uid-jean"}, {"email", "x@y.fr"}}})},
            {"custom_teams", teamsJson()}});
        AccessHost host(true);
        QVERIFY(host.loaded());
        QTest::mouseClick(host.row("1")->approveButton(), Qt::LeftButton);
        auto* dialog = visibleDialog<view::RequestPlayerLinkDialog>(host.navigator);
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->subtitleLabel()->text(), QStringLiteral("Voulez vous le lier a ce joueur ?"));
        // A match without another account can be linked, so creating a second player is not
        // offered. The stored "0" as linked_user_id counts as no account.
        QVERIFY(dialog->createButton() == nullptr);
        if (grabsAsked()) {
            processPendingEvents();
            QVERIFY(saveGrab(&host.navigator, QStringLiteral("zelk-access_link_dialog.png")));
        }
        QTest::mouseClick(dialog->linkButton(), Qt::LeftButton);

        QVERIFY(noticeShown(QStringLiteral("Demande validee.")));
        const auto puts = sim->requests("PUT", "/wp-json/club/v1/players/");
        // The player is matched although his last name is stored with a hyphen, and the link is
        // written in one request.
        QCOMPARE(puts.size(), size_t(1));
        const Json body = puts.front().json();
        QCOMPARE(puts.front().path, std::string("/wp-json/club/v1/players/p7"));
        QCOMPARE(body["linked_firebase_uid"], Json("uid-jean"));
        // The account is found by its uid, since its e-mail differs from that of the request. Its
        // number 41 travels as text.
        QCOMPARE(body["linked_user_id"], Json("41"));
        // The player had no e-mail, so the one of the request is filled in.
        QCOMPARE(body["email"], Json("jean@club.fr"));
        // The update carries the stored fields along, so the licence and the certificate date
        // survive the linking. The team and the payment are left out of the body instead.
        QCOMPARE(body["license_number"], Json("L1"));
        QCOMPARE(body["medical_certificate_date"], Json("2026-09-01"));
        QVERIFY(!body.contains("team_id") && !body.contains("payment_amount"));
        // The title of the request comes first, then the name of the player as stored, hyphen
        // included.
        QVERIFY(SnackBarHost::shownTexts().contains(QStringLiteral("Jean DUPONT lie a Jean DU-PONT")));
        QCOMPARE(decisions(sim).size(), size_t(1));
    }

    void approvingAnUnmatchedPlayerCreatesAndLinksIt()
    {
        // No player has this name and there are no accounts, which leads to the creation and later
        // to an empty linked_user_id. The seeded player has the id 3, so the backend gives 4 to
        // the new one.
        SimFixture sim(Json{{"access_requests", Json::array({requestJson(1, "lou martin", "lou@club.fr", "joueur")})},
                            {"players", Json::array({Json{{"id", 3}, {"first_name", "Paul"}, {"last_name", "Roux"}}})},
                            {"users", Json::array()},
                            {"custom_teams", teamsJson()}});
        AccessHost host(true);
        QVERIFY(host.loaded());
        QTest::mouseClick(host.row("1")->approveButton(), Qt::LeftButton);
        auto* check = visibleDialog<view::RequestPlayerLinkDialog>(host.navigator);
        // The opposite of the matching case: creation is offered and linking is not.
        QVERIFY(check != nullptr && check->createButton() != nullptr && check->linkButton() == nullptr);
        QCOMPARE(check->subtitleLabel()->text(),
                 QStringLiteral("Aucun joueur correspondant n a ete trouve. Vous pouvez creer une nouvelle fiche joueur."));
        // A second press while the check is open starts nothing.
        QVERIFY(!host.row("1")->rejectButton()->isEnabled());
        QTest::mouseClick(check->createButton(), Qt::LeftButton);

        auto* form = visibleDialog<AdminCreatePlayerDialog>(host.navigator);
        QVERIFY(form != nullptr);
        QCOMPARE(form->title(), QStringLiteral("Ajouter un joueur"));
        using Field = AdminCreatePlayerDialog::Field;
        // The form starts with the parts of the formatted title, hence the last name in capitals.
        QCOMPARE(form->textField(Field::FirstName)->lineEdit()->text(), QStringLiteral("Lou"));
        QCOMPARE(form->textField(Field::LastName)->lineEdit()->text(), QStringLiteral("MARTIN"));
        QCOMPARE(form->textField(Field::Email)->lineEdit()->text(), QStringLiteral("lou@club.fr"));
        QTest::keyClicks(form->textField(Field::BirthDate)->lineEdit(), QStringLiteral("14072013"));
        for (auto [field, text] : {std::pair{Field::Gender, QStringLiteral("Feminin")},
                                   std::pair{Field::Category, QStringLiteral("U13")}}) {
            QComboBox* combo = form->comboField(field)->comboBox();
            const int index = combo->findText(text);
            // Checked here because findText() gives -1 for an unknown entry, and the form would
            // then be submitted without a choice.
            QVERIFY(index >= 0);
            combo->setCurrentIndex(index);
            Q_EMIT combo->activated(index);
        }
        form->submit();

        QVERIFY(noticeShown(QStringLiteral("Demande validee.")));
        const auto posts = sim->requests("POST", "/wp-json/club/v1/players");
        QCOMPARE(posts.size(), size_t(1));
        // The form asks for a category; the team id comes from the one team in that category.
        QCOMPARE(posts.front().json()["team_id"], Json("t1"));
        QCOMPARE(posts.front().json()["birth_date"], Json("2013-07-14"));
        const auto puts = sim->requests("PUT", "/wp-json/club/v1/players/");
        QCOMPARE(puts.size(), size_t(1));
        // Two requests in a row: the POST creates the player, then the PUT links the player with
        // the new id 4. The uid below is the one requestJson() made for request 1.
        QCOMPARE(puts.front().path, std::string("/wp-json/club/v1/players/4"));
        QCOMPARE(puts.front().json()["linked_firebase_uid"], Json("uid-req-1"));
        QCOMPARE(puts.front().json()["linked_user_id"], Json(""));
        QVERIFY(SnackBarHost::shownTexts().contains(QStringLiteral("Lou MARTIN lie a Lou MARTIN")));
        QCOMPARE(decisions(sim).size(), size_t(1));
    }

    void aNameAlreadyInThePlayersKeepsTheFormOpen()
    {
        SimFixture sim(
            Json{{"access_requests", Json::array({requestJson(1, "lou martin", "lou@club.fr", "joueur")})},
                 {"players", Json::array({Json{{"id", 3}, {"first_name", "Paul"}, {"last_name", "Roux"}}})},
                 {"users", Json::array()},
                 {"custom_teams", teamsJson()}});
        AccessHost host(true);
        QVERIFY(host.loaded());
        // The form opens for a name that does not exist yet; the clash is made afterwards by
        // changing the names.
        AdminCreatePlayerDialog* form = openFilledCreateForm(host, QStringLiteral("Masculin"));
        QVERIFY(form != nullptr);
        using Field = AdminCreatePlayerDialog::Field;
        // The stored last name is "Roux" and the typed one "ROUX": the comparison for duplicates
        // ignores case.
        form->textField(Field::FirstName)->setText(QStringLiteral("Paul"));
        form->textField(Field::LastName)->setText(QStringLiteral("ROUX"));
        form->submit();
        // Refused in the form, which stays open with what was typed; nothing is created or decided.
        QTRY_COMPARE(form->errorText().value_or(QString()),
                     QStringLiteral("Un joueur avec ce nom et prenom existe deja."));
        QVERIFY(form->isVisible());
        QCOMPARE(form->textField(Field::BirthDate)->text(), QStringLiteral("14/07/2013"));
        QCOMPARE(form->textField(Field::Email)->text(), QStringLiteral("lou@club.fr"));
        QCOMPARE(sim->countRequests("POST", "/wp-json/club/v1/players"), size_t(0));
        // Closing the form ends the whole approval. The request stops being processed and stays
        // undecided.
        form->closeWithoutResult();
        QVERIFY(waitUntil([&] { return !host.page->isProcessing("1"); }));
        QCOMPARE(decisions(sim).size(), size_t(0));
    }

    void aPlayerStepThatStopsApprovesNothing()
    {
        // The player matches by name but belongs to another uid, so the check opens without a link
        // button. The empty list of teams serves the second part of the test.
        SimFixture sim(Json{{"access_requests", Json::array({requestJson(1, "lou martin", "lou@club.fr", "player")})},
                            {"players", Json::array({Json{{"id", 3}, {"first_name", "Lou"}, {"last_name", "Martin"},
                                                          {"linked_firebase_uid", "uid-someone"}}})},
                            {"custom_teams", Json::array()}});
        AccessHost host(true);
        QVERIFY(host.loaded());
        // Closed without a choice.
        QTest::mouseClick(host.row("1")->approveButton(), Qt::LeftButton);
        auto* check = visibleDialog<view::RequestPlayerLinkDialog>(host.navigator);
        QVERIFY(check != nullptr);
        QCOMPARE(check->subtitleLabel()->text(),
                 QStringLiteral("Un joueur correspondant existe deja, mais il est deja lie a un autre compte."));
        QVERIFY(check->linkButton() == nullptr);
        QTest::mouseClick(check->cancelButton(), Qt::LeftButton);
        // The page has to be done with the first attempt before the next press, as presses on a
        // request being processed are turned away.
        QVERIFY(waitUntil([&] { return !host.page->isProcessing("1"); }));
        // No team to create a player in.
        QTest::mouseClick(host.row("1")->approveButton(), Qt::LeftButton);
        check = visibleDialog<view::RequestPlayerLinkDialog>(host.navigator);
        QVERIFY(check != nullptr);
        QTest::mouseClick(check->createButton(), Qt::LeftButton);
        // The lack of a team shows after the creation is chosen, and ends the approval with a
        // notice in place of a form.
        QVERIFY(noticeShown(QStringLiteral("Aucune equipe disponible pour creer un joueur.")));
        QVERIFY(waitUntil([&] { return !host.page->isProcessing("1"); }));
        // A failed read.
        api::invalidate({QStringLiteral("users:")});
        // The earlier attempts may have left the accounts in the cache. They are dropped first, or
        // the read would be answered from there and never meet this fault.
        sim->setFault("GET", "/wp-json/club/v1/users", {.status = 503});
        QTest::mouseClick(host.row("1")->approveButton(), Qt::LeftButton);
        QVERIFY(noticeShown(QStringLiteral("HTTP 503")));
        QVERIFY(waitUntil([&] { return !host.page->isProcessing("1"); }));
        // Counted over all three attempts: none of them sent a decision or changed a player.
        QCOMPARE(decisions(sim).size(), size_t(0));
        QCOMPARE(sim->countRequests("PUT", "/wp-json/club/v1/players"), size_t(0));
    }

    // ---- Page of its own and history ----

    void fullPageCardsAndHistory()
    {
        // No creation date, no uid and a message of blanks: these must leave no lines behind in
        // the card.
        Json withChildren = requestJson(1, "marc petit", "marc@club.fr", "parent", "pending", "");
        withChildren["firebase_uid"] = "";
        withChildren["message"] = "   ";
        withChildren["children"] = Json::array({Json{{"player_id", "p1"}, {"player_name", "Lina"}, {"birth_date", "2015-03-02"}},
                                                Json{{"player_id", "p2"}}});
        Json requests = Json::array({withChildren});
        // 21 decided requests make history pages of 10, 10 and 1. The first has no name, the
        // second is cancelled and the third has no decision date; the others are ordinary
        // approvals.
        for (int i = 0; i < 21; ++i) {
            Json decided = requestJson(100 + i, i == 0 ? "" : "membre " + std::to_string(i), "", "player",
                                       i == 1 ? "cancelled" : "approved");
            decided["decided_at"] = i == 2 ? "" : "2026-12-1" + std::to_string(i % 10) + " 10:00:00";
            decided["decided_by_name"] = "Alice Martin";
            requests.push_back(decided);
        }
        SimFixture sim(Json{{"access_requests", requests}});
        AccessHost host(false);
        QVERIFY(host.loaded());
        view::AccessFullPage* full = host.full();
        QCOMPARE(full->titleLabel()->text(), QStringLiteral("Demandes"));
        QCOMPARE(full->cards().size(), 1);
        view::AccessRequestCard* card = full->cards().first();
        QCOMPARE(card->titleText(), QStringLiteral("Marc PETIT"));
        // The role and the date of creation; the missing date is shown as a dash.
        QCOMPARE(card->subtitleText(), QStringLiteral("Parent • -"));
        QVERIFY(!card->isExpanded());
        // The press is aimed near the upper left corner, as mouseClick() would otherwise hit the
        // centre of the card.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(60, 20));
        QVERIFY(card->isExpanded());
        // The first child is shown with the birth date in brackets, the second by its id because
        // it has no name.
        QCOMPARE(card->detailLines(),
                 (QStringList{"Email : marc@club.fr", "Enfants", "Lina (2015-03-02)", "p2"}));
        if (grabsAsked()) {
            QVERIFY(saveGrab(&host.navigator, QStringLiteral("zelk-access_full_page.png")));
        }

        QTest::mouseClick(full->historyButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return qobject_cast<AccessRequestsHistoryPage*>(host.navigator.currentPage()); }));
        auto* history = qobject_cast<AccessRequestsHistoryPage*>(host.navigator.currentPage());
        // The pending request is left out: 21 of the 22.
        QCOMPARE(history->requests().size(), 21);
        QCOMPARE(history->body()->pagination()->pageText(), QStringLiteral("Page 1 / 3"));
        QList<view::AccessHistoryCard*> cards = history->cards();
        QCOMPARE(cards.size(), 10);
        // This request does have a uid, "uid-req-100", but the title of the history goes from the
        // missing name and e-mail straight to the id. The titles of the table would show the uid.
        QCOMPARE(cards.at(0)->texts().at(0), QStringLiteral("Demande #100"));
        // The date appears as it was stored, without the reformatting used in the table, and the
        // cancelled request reads as refused.
        QCOMPARE(cards.at(1)->texts(), (QStringList{"Membre 1", "Joueur • Refusee", "Traitee par : Alice Martin",
                                                    "2026-12-11 10:00:00"}));
        QCOMPARE(cards.at(1)->iconName(), QStringLiteral("cancel"));
        QCOMPARE(cards.at(1)->statusColor(), theme::clubRed);
        // No decision date gives a dash; the creation date, which is set, is not used in its
        // place.
        QCOMPARE(cards.at(2)->texts().at(3), QStringLiteral("-"));
        QCOMPARE(cards.at(3)->iconName(), QStringLiteral("check"));
        if (grabsAsked()) {
            QVERIFY(saveGrab(&host.navigator, QStringLiteral("zelk-access_history.png")));
        }
        QTest::mouseClick(history->body()->pagination()->nextButton(), Qt::LeftButton);
        QTest::mouseClick(history->body()->pagination()->nextButton(), Qt::LeftButton);
        QCOMPARE(history->cards().size(), 1);
        QVERIFY(!history->body()->pagination()->nextButton()->isEnabled());
        QTest::mouseClick(history->backButton(), Qt::LeftButton);
        // Back leads to the same page object, not to a new one.
        QVERIFY(waitUntil([&] { return host.navigator.currentPage() == host.page; }));

        // A failed load: the text in the middle, and no history.
        sim->setFault("GET", kRequestsPath, {.status = 404, .body = R"({"code":"rest_no_route"})"});
        QTest::mouseClick(full->refreshButton(), Qt::LeftButton);
        QVERIFY(host.loaded());
        QCOMPARE(full->body()->messageText(), QStringLiteral("Lecture indisponible : endpoint non expose."));
        QTest::mouseClick(full->historyButton(), Qt::LeftButton);
        QVERIFY(noticeShown(QStringLiteral("Lecture indisponible : endpoint non expose.")));
        // The history does not open on a failed load: the notice repeats the error and the
        // navigator stays where it was.
        QCOMPARE(host.navigator.currentPage(), host.page);
    }

    void historyOfTenHasOnePageAndNoneSaysSo()
    {
        QList<Request> ten;
        for (int i = 0; i < 10; ++i) {
            ten.append(entry(QStringLiteral("x"), QString(), QStringLiteral("player"), QStringLiteral("approved")));
        }
        AccessRequestsHistoryPage page(ten);
        QCOMPARE(page.cards().size(), 10);
        // Ten is the limit: exactly one full page needs no pagination. isHidden() is used because
        // this page is never shown, and isVisible() would then be false whatever the widget was
        // told.
        QVERIFY(page.body()->pagination()->isHidden());
        AccessRequestsHistoryPage empty({});
        QCOMPARE(empty.body()->messageText(), QStringLiteral("Aucun historique."));
    }

    void grabsOfTheSection()
    {
        if (!grabsAsked()) {
            QSKIP("pictures only when ZELK_GRAB_DIR is set");
        }
        Json requests = Json::array();
        const char* names[] = {"jean dupont", "marie curie", "paul roux", "lea martin", "hugo bernard"};
        const char* roles[] = {"player", "parent", "coach", "joueur", "parent"};
        for (int i = 0; i < 5; ++i) {
            // The address takes the first four letters of the name, so each row gets its own.
            Json r = requestJson(i + 1, names[i], std::string(names[i]).substr(0, 4) + "@club.fr", roles[i]);
            if (i == 1) {
                r["children"] = Json::array({Json{{"player_name", "Lina Curie"}}, Json{{"player_name", "Tom Curie"}}});
            }
            requests.push_back(r);
        }
        requests.push_back(requestJson(6, "ines petit", "", "player", "approved", "2026-12-15 09:30:00"));
        requests.push_back(requestJson(7, "noah simon", "", "parent", "rejected", "2026-12-13 09:30:00"));
        SimFixture sim(Json{{"access_requests", requests}});
        // A new host for each size; the width goes into the file name so that the pictures do not
        // overwrite each other.
        for (QSize size : {QSize(1280, 720), QSize(1600, 900)}) {
            AccessHost host(true, size);
            QVERIFY(host.loaded());
            processPendingEvents();
            QVERIFY(saveGrab(&host.navigator, QStringLiteral("zelk-access_section_%1.png").arg(size.width())));
        }
    }
    void aLinkThatFailsAfterTheCreationLeavesTheRequestPending()
    {
        SimFixture sim(Json{{"access_requests", Json::array({requestJson(1, "lou martin", "lou@club.fr", "player")})},
                            {"players", Json::array()},
                            {"custom_teams", teamsJson()}});
        AccessHost host(true);
        QVERIFY(host.loaded());
        // Set before the form is opened. It concerns the linking alone, so the creation just
        // before it still succeeds.
        sim->setFault("PUT", "/wp-json/club/v1/players/:id", {.status = 500});
        AdminCreatePlayerDialog* form = openFilledCreateForm(host, QStringLiteral("Feminin"));
        QVERIFY(form != nullptr);
        // From here the log holds what the submission causes, so the counts below leave out the
        // loading of the page.
        sim->clearLog();
        form->submit();
        QVERIFY(noticeShown(QStringLiteral("HTTP 500")));
        QVERIFY(waitUntil([&] { return !host.page->isProcessing("1") && !host.page->isLoading(); }));
        // The player stays created, nothing is decided, and the list stays as it is.
        QCOMPARE(sim->countRequests("POST", "/wp-json/club/v1/players"), size_t(1));
        QCOMPARE(decisions(sim).size(), size_t(0));
        QCOMPARE(sim->countRequests("GET", kRequestsPath), size_t(0));
        QCOMPARE(host.section()->rows().size(), 1);
        QVERIFY(host.row("1")->approveButton()->isEnabled());
    }

    // A player request linked, then refused by the backend: the request stays on the page shown,
    // its buttons usable again, and nothing is read again.
    void aFailedDecisionAfterTheLinkKeepsTheListAsItIs()
    {
        Json requests = Json::array();
        // Twelve parents and one player make 13 requests, so the player stands on the second page.
        for (int i = 1; i <= 12; ++i) {
            requests.push_back(requestJson(i, "parent " + std::to_string(i), "", "parent"));
        }
        Json player = requestJson(13, "jean dupont", "jean@club.fr", "player");
        player["firebase_uid"] = "uid-jean";
        requests.push_back(player);
        SimFixture sim(Json{{"access_requests", requests},
                            {"players", Json::array({Json{{"id", "p7"}, {"first_name", "Jean"}, {"last_name", "Dupont"},
                                                          {"linked_user_id", "0"}}})},
                            {"users", Json::array()},
                            {"custom_teams", teamsJson()}});
        AccessHost host(true);
        QVERIFY(host.loaded());
        QTest::mouseClick(host.section()->pagination()->nextButton(), Qt::LeftButton);
        QCOMPARE(host.section()->pagination()->pageText(), QStringLiteral("Page 2 / 2"));
        sim->setFault("POST", kRequestsPath + "/:id/decision", {.status = 500, .body = R"({"message":"Panne"})"});
        // Cleared after the page has loaded, so that a GET in the log would mean a reload after
        // the failure.
        sim->clearLog();
        QTest::mouseClick(host.row("13")->approveButton(), Qt::LeftButton);
        auto* dialog = visibleDialog<view::RequestPlayerLinkDialog>(host.navigator);
        QVERIFY(dialog != nullptr);
        QTest::mouseClick(dialog->linkButton(), Qt::LeftButton);
        QVERIFY(noticeShown(QStringLiteral("Erreur API (500) : Panne")));
        QVERIFY(waitUntil([&] { return !host.page->isProcessing("13"); }));
        QCOMPARE(sim->countRequests("PUT", "/wp-json/club/v1/players/"), size_t(1)); // the link stays
        // The decision was sent once and refused; it is not tried again.
        QCOMPARE(decisions(sim).size(), size_t(1));
        QCOMPARE(sim->countRequests("GET", kRequestsPath), size_t(0));
        QVERIFY(!host.page->isLoading());
        // A successful decision would have led back to index 0. After a failure the page stays, so
        // the administrator can press again without searching for the row.
        QCOMPARE(host.page->pageIndex(), 1);
        QCOMPARE(host.section()->pagination()->pageText(), QStringLiteral("Page 2 / 2"));
        QVERIFY(host.row("13") != nullptr);
        QVERIFY(host.row("13")->approveButton()->isEnabled());
        QVERIFY(host.row("13")->rejectButton()->isEnabled());
        QVERIFY(!SnackBarHost::shownTexts().contains(QStringLiteral("Demande validee.")));
    }

    // Last: the frame signs its own administrator in and out.
    void theFrameShowsTheSection()
    {
        SimFixture sim;
        loadDemoClub(sim);
        const auto demo = makeDemoFrame();
        QVERIFY(demo->show());
        QVERIFY(demo->openSection(AdminDesktopSection::access));
        auto* page = demo->content<AccessRequestsPage>();
        QVERIFY(page != nullptr && page->embedded());
        QVERIFY(waitUntil([&] { return !page->isLoading(); }));
        QVERIFY(!page->requests().isEmpty());
        // Inside the frame the section has less than the 1220 pixels it needs, so the side column
        // does not stand beside the table.
        QVERIFY(!page->desktopSection()->columns()->isSideBySide());
        if (grabsAsked()) {
            processPendingEvents();
            QVERIFY(saveGrab(demo->grab(), QStringLiteral("zelk-access_frame.png")));
        }
    }
};

// Supplies main() with the application object that widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestAccessRequests)
#include "tst_access_requests.moc"
