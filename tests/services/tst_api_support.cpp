// Support messages and access requests: records, exact requests, the silent skips of blank
// identifiers, failure messages, and the backend's decision resource of access requests.

#include "services/net/api_request.h"
#include "services/api/api_service.h"
#include "services/net/app_error.h"
#include "services/net/http_client.h"
#include "support/await_task.h"
#include "support/sim_fixture.h"

#include <QtTest>

using clubsim::Json;
using clubsim::kClubApi;

namespace {

// The counts checked further down come from these rows: three messages, two of them open, two
// belonging to uid-a and one to uid-b. Rows 12, 13 and 22 carry fewer fields, so the readers also
// meet records with missing keys. Both access requests start as pending, which the decision test
// needs because a request already decided answers 409.
Json supportSeed()
{
    return Json{
        {"support_messages",
         Json::array({
             {{"id", 11},
              {"firebase_uid", "uid-a"},
              {"display_name", "Lina"},
              {"title", "Licence"},
              {"body", "Bonjour"},
              {"status", "open"},
              {"admin_reply", ""},
              {"created_at", "2026-09-02 18:00:00"}},
             {{"id", 12}, {"firebase_uid", "uid-a"}, {"title", "Suite"}, {"status", "open"}},
             {{"id", 13}, {"firebase_uid", "uid-b"}, {"title", "Maillot"}, {"status", "answered"}},
         })},
        {"access_requests",
         Json::array({
             {{"id", 21},
              {"firebase_uid", "uid-n"},
              {"display_name", "Nina"},
              {"role", "parent"},
              {"status", "pending"},
              {"message", "Maman de Lou"},
              {"created_at", "2026-09-01 09:00:00"},
              {"children",
               Json::array({{{"player_id", "7"}, {"player_name", "Lou"}, {"birth_date", "2015-03-02"}}})}},
             {{"id", 22},
              {"firebase_uid", "uid-m"},
              {"display_name", "Marc"},
              {"role", "player"},
              {"status", "pending"}},
         })},
    };
}

// The access requests screen calls the decision resource itself; the backend side is tested here.
HttpResponse postDecision(const SimFixture& sim, const QString& id, const Json& body)
{
    // The whole response is handed back, whatever its status, so a caller can check a 409, 400 or
    // 404 and read its body. The ApiService tests below see such refusals as thrown failures
    // instead.
    HttpRequest request;
    request.method = "POST";
    // The identifier goes through api::segment, so it fills a single path segment between
    // "access-requests/" and "/decision".
    request.url = QUrl(sim.baseUrl() + QStringLiteral("/wp-json/club/v1/access-requests/") +
                       api::segment(id) + QStringLiteral("/decision"));
    request.headers = {
        {"Accept", "application/json"}, {"Content-Type", "application/json"}, {"X-API-KEY", "test-key"}};
    request.body = QByteArray::fromStdString(body.dump());
    // The temporary client lives until the end of the full expression, so it is still there while
    // awaitTask waits for the answer.
    return awaitTask(HttpClient().send(request));
}

} // namespace

// QtTest runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. The first three tests parse JSON text directly; the others start a seeded
// backend of their own, so writes made in one do not change the counts expected in another.
class SupportAccessTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void supportMessageLists_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("ids");
        // Entries that are not objects are skipped, and an identifier may be a number or text: 1
        // and "2" both come out as text.
        QTest::newRow("list") << R"([{"id": 1}, "x", {"id": "2"}])" << QStringList{"1", "2"};
        // The first usable list wins and the two are not merged, so message 2 is left out.
        QTest::newRow("items before messages")
            << R"({"items": [{"id": 1}], "messages": [{"id": 2}]})" << QStringList{"1"};
        // A key whose value is not a list is passed over, and the search goes on to "messages".
        QTest::newRow("items not a list") << R"({"items": "x", "messages": [{"id": 7}]})" << QStringList{"7"};
        // A lone object under "items" is not taken as a list of one; the result is empty rather
        // than an error.
        QTest::newRow("nothing usable") << R"({"items": {"id": 1}})" << QStringList{};
        QTest::newRow("text") << R"("hello")" << QStringList{};
    }
    void supportMessageLists()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, ids);
        QStringList got;
        for (const auto& message : SupportMessageEntry::listFromJson(Json::parse(body.toStdString()))) {
            got.append(message.id);
        }
        QCOMPARE(got, ids);
    }

    void supportMessageFields()
    {
        // Covers the conversions of single fields: the number 7 becomes the text "7", a null
        // replied_at becomes an empty string, and the spaces around the display name are kept.
        const auto message = SupportMessageEntry::fromJson(
            Json::parse("{\"id\": 7, \"firebase_uid\": \"u\", \"display_name\": \" Lina \", \"email\": "
                        "\"l@x.fr\", \"title\": \"T\", \"body\": \"B\",\n"
                        "                \"status\": \"answered\", \"admin_reply\": \"R\", \"created_at\": "
                        "\"2026-09-01 10:00:00\",\n"
                        "                \"replied_at\": null, \"replied_by_name\": \"Admin\"}"));
        QCOMPARE(message.id, QStringLiteral("7"));
        QCOMPARE(message.displayName, QStringLiteral(" Lina "));
        QCOMPARE(message.adminReply, QStringLiteral("R"));
        QCOMPARE(message.repliedAt, QString());
        QCOMPARE(message.repliedByName, QStringLiteral("Admin"));
        // Missing keys read as empty strings, like null ones. The auto declaration copies the
        // entry, so it outlives the temporary list that first() refers to.
        const auto empty =
            SupportMessageEntry::listFromJson(Json::parse(R"({"messages": [{"id": 7}]})")).first();
        QCOMPARE(empty.title, QString());
        QCOMPARE(empty.createdAt, QString());
    }

    void accessRequestShortForm()
    {
        // For access requests "items" is not the list that counts: entry 9 must not appear. The
        // bare 3 inside "requests" is skipped, which leaves entries 5 and 6.
        const auto list = AccessRequestEntry::listFromJson(
            Json::parse("{\"items\": [{\"id\": 9}],\n"
                        "                \"requests\": [{\"id\": 5, \"display_name\": null, \"name\": "
                        "\"Nina\", \"firebaseUid\": \"u5\", \"createdAt\": \"d1\"},\n"
                        "                             3,\n"
                        "                             {\"id\": 6, \"display_name\": \"\", \"name\": "
                        "\"ignored\", \"date\": \"d2\", \"created_at\": null}]}"));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].id, QStringLiteral("5"));
        // A null display_name does not count as a value, so the search moves on to "name". The
        // empty string of the second entry does count, which is why its name stays empty.
        QCOMPARE(list[0].name, QStringLiteral("Nina"));
        QCOMPARE(list[0].firebaseUid, QStringLiteral("u5"));
        QCOMPARE(list[0].date, QStringLiteral("d1"));
        QCOMPARE(list[1].name, QString()); // an empty first key stops the search
        // Here created_at is null, so the value comes from "date".
        QCOMPARE(list[1].date, QStringLiteral("d2"));
        // An object under "requests" is not a list, so "access_requests" is tried next and gives
        // its single entry.
        QCOMPARE(AccessRequestEntry::listFromJson(
                     Json::parse(R"({"requests": {}, "access_requests": [{"id": 1}]})"))
                     .size(),
                 1);
    }

    void supportRequests()
    {
        // The steps below build on one another in the same store: reply, then close, then purge.
        // Reordering them changes the counts expected after each one.
        SimFixture sim(supportSeed());
        ApiService api;
        // Called without an argument, the method asks for status=all, as the next check shows.
        QCOMPARE(awaitTask(api.getSupportMessages()).size(), 3);
        QCOMPARE(lastRequest(sim).target, kClubApi + "/support-messages?status=all");
        QCOMPARE(awaitTask(api.getSupportMessages(QStringLiteral("open"))).size(), 2);
        // The value has to be escaped in the query: a raw "&" would start a new parameter, and a
        // raw "+" is commonly decoded as a space. Hence %2B, %20 and %26.
        awaitTask(api.getSupportMessages(QStringLiteral("a+b &c")));
        QCOMPARE(lastRequest(sim).target, kClubApi + "/support-messages?status=a%2Bb%20%26c");

        // The spaces around the identifier are trimmed before the path is built, giving /11/ and
        // not an escaped blank.
        awaitTask(api.replySupportMessage(QStringLiteral(" 11 "), QStringLiteral("Bonjour, c'est fait."),
                                          QStringLiteral("admin-uid"), QStringLiteral("Claire"),
                                          QStringLiteral("claire@fcvo.fr")));
        auto request = lastRequest(sim);
        QCOMPARE(request.method, std::string("POST"));
        QCOMPARE(request.target, kClubApi + "/support-messages/11/reply");
        // The body is compared as text, so the order of the keys is part of what is checked, not
        // just their values.
        QCOMPARE(request.body,
                 std::string("{\"reply\":\"Bonjour, c'est fait.\",\"replied_by_uid\":\"admin-uid\","
                             R"("replied_by_name":"Claire","replied_by_email":"claire@fcvo.fr"})"));
        const auto replied = awaitTask(api.getSupportMessages());
        QCOMPARE(replied[0].adminReply, QStringLiteral("Bonjour, c'est fait."));
        QCOMPARE(replied[0].repliedByName, QStringLiteral("Claire"));

        awaitTask(api.closeSupportConversation(QStringLiteral(" uid-a ")));
        request = lastRequest(sim);
        QCOMPARE(request.target, kClubApi + "/support-messages/close");
        QCOMPARE(request.body, std::string(R"({"firebase_uid":"uid-a"})"));
        // Closing works on the whole conversation of uid-a: messages 11 and 12 are now closed,
        // while 13 belongs to uid-b and keeps its status.
        QCOMPARE(awaitTask(api.getSupportMessages(QStringLiteral("closed"))).size(), 2);

        // This user has no messages, so nothing is removed; the call shows the escaping of a space
        // and a slash in the query. The purge of uid-a after it takes two rows and leaves one.
        awaitTask(api.deleteSupportMessages(QStringLiteral("uid a/b")));
        QCOMPARE(lastRequest(sim).method, std::string("DELETE"));
        QCOMPARE(lastRequest(sim).target, kClubApi + "/support-messages/purge?firebase_uid=uid%20a%2Fb");
        awaitTask(api.deleteSupportMessages(QStringLiteral("uid-a")));
        QCOMPARE(awaitTask(api.getSupportMessages()).size(), 1);

        // An identifier with a slash stays one segment.
        QCOMPARE(failureMessageOf(
                     api.replySupportMessage(QStringLiteral("11/x"), QStringLiteral("r"), {}, {}, {})),
                 QStringLiteral("HTTP 404"));
        QCOMPARE(lastRequest(sim).rawPath, kClubApi + "/support-messages/11%2Fx/reply");
    }

    void blankIdentifiersSendNothing()
    {
        SimFixture sim(supportSeed());
        ApiService api;
        // Three kinds of blank are tried: several spaces, a null string and one space. The calls
        // must end normally, since awaitTask would pass a failure on, and the log must stay empty
        // for every method under the club path.
        awaitTask(api.replySupportMessage(QStringLiteral("   "), QStringLiteral("r"), {}, {}, {}));
        awaitTask(api.closeSupportConversation(QString()));
        awaitTask(api.deleteSupportMessages(QStringLiteral(" ")));
        QCOMPARE(sim->countRequests("*", kClubApi), size_t(0));
    }

    void failuresCarryTheCodeOnly()
    {
        SimFixture sim(supportSeed());
        ApiService api;
        clubsim::Fault fault;
        // A 204 is a success in HTTP terms, yet reading the list treats it as a failure.
        fault.status = 204;
        sim->setFault("GET", kClubApi + "/support-messages", fault);
        QCOMPARE(failureMessageOf(api.getSupportMessages()), QStringLiteral("HTTP 204"));
        fault.status = 500;
        // The backend's own text must not reach the message: the checks below expect the bare
        // "HTTP 500", without "db down".
        fault.body = R"({"message": "db down"})";
        // This pattern covers the reply, close and purge paths, with whatever method they use. The
        // list of access requests needs a fault of its own.
        sim->setFault("*", kClubApi + "/support-messages/*", fault);
        sim->setFault("GET", kClubApi + "/access-requests", fault);
        QCOMPARE(
            failureMessageOf(api.replySupportMessage(QStringLiteral("11"), QStringLiteral("r"), {}, {}, {})),
            QStringLiteral("HTTP 500"));
        QCOMPARE(failureMessageOf(api.closeSupportConversation(QStringLiteral("u"))),
                 QStringLiteral("HTTP 500"));
        QCOMPARE(failureMessageOf(api.deleteSupportMessages(QStringLiteral("u"))),
                 QStringLiteral("HTTP 500"));
        QCOMPARE(failureMessageOf(api.getAccessRequests()), QStringLiteral("HTTP 500"));
        // Removes the 204 and 500 faults, so that the ones set next are the sole faults in force.
        sim->clearFaults();
        fault.status = 200;
        fault.body = "{not json";
        sim->setFault("GET", kClubApi + "/support-messages", fault);
        // With status 200 the body is parsed, and broken JSON surfaces as a FormatError instead of
        // an HTTP code.
        QVERIFY_THROWS_EXCEPTION(FormatError, awaitTask(api.getSupportMessages()));
        // A body of blanks is not broken JSON: it reads as an empty list.
        fault.body = "  ";
        sim->setFault("GET", kClubApi + "/access-requests", fault);
        QVERIFY(awaitTask(api.getAccessRequests()).isEmpty());
    }

    void accessRequestsAndDecisions()
    {
        SimFixture sim(supportSeed());
        ApiService api;
        auto requests = awaitTask(api.getAccessRequests());
        QCOMPARE(lastRequest(sim).target, kClubApi + "/access-requests");
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].name, QStringLiteral("Nina"));
        QCOMPARE(requests[0].date, QStringLiteral("2026-09-01 09:00:00"));

        const Json decision{{"decision", "approved"},
                            {"decided_by_uid", "admin-uid"},
                            {"decided_by_name", "Claire"},
                            {"decided_by_email", "claire@fcvo.fr"}};
        QCOMPARE(postDecision(sim, QStringLiteral("21"), decision).status, 200);
        // The list is read again because the decision was posted past ApiService; request 21 keeps
        // its place at index 0.
        requests = awaitTask(api.getAccessRequests());
        QCOMPARE(requests[0].status, QStringLiteral("approved"));
        // The store is inspected directly, as decided_by_name and decided_at are checked on the
        // raw record. A failing QCOMPARE returns from the lambda alone: the failure is recorded,
        // but the rest of the test still runs.
        sim->withStore([](clubsim::Json& store) {
            const auto& decided = store["access_requests"][0];
            QCOMPARE(decided["decided_by_name"].get<std::string>(), std::string("Claire"));
            // The posted decision holds no decided_at, so the backend has filled it in.
            QVERIFY(!decided["decided_at"].get<std::string>().empty());
            QCOMPARE(decided["children"].size(), size_t(1)); // the rest of the record stays
        });

        // A second decision, an unknown decision word and an unknown request are refused with
        // a JSON body carrying a message.
        const HttpResponse again = postDecision(sim, QStringLiteral("21"), decision);
        QCOMPARE(again.status, 409);
        QVERIFY(json::parse(again.body).contains("message"));
        // The refused word leaves request 22 pending, which is what lets the rejection further
        // down succeed with 200 instead of 409.
        QCOMPARE(postDecision(sim, QStringLiteral("22"), Json{{"decision", "maybe"}}).status, 400);
        QCOMPARE(postDecision(sim, QStringLiteral("99"), decision).status, 404);
        // Empty decider fields are accepted: the decision word and a pending request are enough
        // for a 200.
        const Json refusal{{"decision", "rejected"},
                           {"decided_by_uid", ""},
                           {"decided_by_name", ""},
                           {"decided_by_email", ""}};
        QCOMPARE(postDecision(sim, QStringLiteral("22"), refusal).status, 200);
        QCOMPARE(awaitTask(api.getAccessRequests())[1].status, QStringLiteral("rejected"));
    }
};

// The Q_OBJECT class is declared in a .cpp file, so the generated .moc has to be included after
// the class for its meta-object code to be built.
QTEST_MAIN(SupportAccessTest)
#include "tst_api_support.moc"
