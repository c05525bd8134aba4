// The REST client core against the local club backend: headers, addresses, the shared cache,
// failures, time-outs and body decoding.

#include "core/channels/channel_codec.h"
#include "core/clock.h"
#include "core/log.h"
#include "core/off_thread.h"
#include "services/api/api_service.h"
#include "services/net/api_request.h"
#include "services/net/app_error.h"
#include "services/net/env_file.h"
#include "services/net/response_cache.h"
#include "support/await_task.h"
#include "support/sim_fixture.h"

#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

using clubsim::Json;

// Lets a std::exception_ptr travel as a column of test data: the logging test at the end adds a
// column of this type and fetches it back through Qt's metatype system.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

// The store most tests start from: two players, in teams "12" and "7", and one user. Later checks
// count on these numbers and on the order, such as three players after one creation, or Morel as
// the last name at index 0, so a change here has to be followed there.
Json seedWithPlayers()
{
    Json players = Json::array();
    players.push_back({{"id", 1}, {"team_id", "12"}, {"first_name", "Lina"}, {"last_name", "Morel"}});
    players.push_back({{"id", 2}, {"team_id", "7"}, {"first_name", "Hugo"}, {"last_name", "Bernard"}});
    Json users = Json::array();
    // In nested braces, a list made only of pairs that begin with a string becomes an object,
    // while the single string in the inner braces becomes an array. The user therefore carries
    // roles as ["admin"], not as a plain string.
    users.push_back({{"id", 5}, {"firebase_uid", "uid-5"}, {"email", "a@club.fr"}, {"roles", {"admin"}}});
    return Json{{"players", players}, {"users", users}};
}

// Turns a recorded header into a QString, so that QCOMPARE can print both sides when they differ.
// The checks that a header is absent ask the request directly whether its value is empty.
QString headerOf(const clubsim::Request& request, const char* name)
{
    return QString::fromStdString(request.header(name));
}

} // namespace

// Each private slot is one test, run in the order declared, and a slot whose name ends in _data
// supplies the rows for the slot it is named after. The tests share process-wide state: the clock,
// the time-outs, the settings and the response cache. Most of them talk to a SimFixture, whose
// arrow operator reaches the backend to inject faults and to read back the requests it received;
// those that do without one prepare the settings or the cache themselves.
class ApiCoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every test function and every data row, also when a check has
    // failed. Without it, a limit of 200 ms or a frozen clock would carry over into the next test.
    // It also removes a clock provider that refers to a local variable of the test that has just
    // ended.
    void cleanup()
    {
        Clock::resetNowProvider();
        api::timeouts() = api::Timeouts{};
    }

    void headersAndJsonBodies()
    {
        SimFixture sim(seedWithPlayers());
        ApiService api;
        awaitTask(api.getUsers());
        awaitTask(
            api.upsertUser(QStringLiteral("uid-9"), QStringLiteral("é@club.fr"), QStringLiteral("Zoé")));

        const auto get = sim->requests("GET", "/wp-json/club/v1/users").at(0);
        QCOMPARE(headerOf(get, "Accept"), QStringLiteral("application/json"));
        QCOMPARE(headerOf(get, "X-API-KEY"), QStringLiteral("test-key"));
        // A read has no body, so it must not declare a type for one.
        QVERIFY(get.header("Content-Type").empty());

        const auto post = sim->requests("POST", "/wp-json/club/v1/users").at(0);
        QCOMPARE(headerOf(post, "Content-Type"), QStringLiteral("application/json; charset=utf-8"));
        // Comparing the text instead of the parsed object also fixes the order of the fields and
        // the presence of the flag that the caller did not pass, which goes out as false.
        QCOMPARE(
            QString::fromStdString(post.body),
            QStringLiteral(
                R"({"firebase_uid":"uid-9","email":"é@club.fr","display_name":"Zoé","force_display_name_update":false})"));
    }

    void emptyKeyLeavesHeaderOut()
    {
        // The second argument is the API key the settings will hold. An empty one must leave the
        // header out altogether, not send it with an empty value, while the other headers stay as
        // they were.
        SimFixture sim(seedWithPlayers(), QString());
        ApiService api;
        awaitTask(api.getPlayers());
        const auto get = sim->requests().at(0);
        QVERIFY(get.header("X-API-KEY").empty());
        QCOMPARE(headerOf(get, "Accept"), QStringLiteral("application/json"));
    }

    void keyOfBlanksIsSentUnchanged()
    {
        // No backend is needed, since wpHeaders() only builds the list and nothing is sent to this
        // address. Two blanks count as a key: the value is neither trimmed nor taken for empty.
        // Once the entry is removed, the header goes with it.
        EnvFile::setValues({{QStringLiteral("WP_BASE_URL"), QStringLiteral("http://127.0.0.1:1")},
                            {QStringLiteral("CLUB_API_KEY"), QStringLiteral("  ")}});
        const HttpHeaders expected{{"Accept", "application/json"}, {"X-API-KEY", "  "}};
        QCOMPARE(api::wpHeaders(), expected);
        EnvFile::removeValue(QStringLiteral("CLUB_API_KEY"));
        QCOMPARE(api::wpHeaders(), (HttpHeaders{{"Accept", "application/json"}}));
    }

    void overlappingReadsShareOneRequest()
    {
        SimFixture sim(seedWithPlayers());
        // The delay keeps the first request unanswered while the other two calls are made. Tasks
        // start as soon as they are called, so all three reads overlap before the first await runs
        // the event loop.
        sim->setFault("GET", "/wp-json/club/v1/players", clubsim::Fault{.delayMs = 150});
        ApiService first;
        ApiService second;
        ApiService third;
        auto a = first.getPlayers();
        // An empty team identifier means the same as none, so this call must join the request for
        // the whole list instead of sending one of its own.
        auto b = second.getPlayers(QStringLiteral(""));
        auto c = third.getPlayers(); // a second waiter: each one gets the result, not the first only
        const PlayersResponse ra = awaitTask(std::move(a));
        const PlayersResponse rb = awaitTask(std::move(b));
        const PlayersResponse rc = awaitTask(std::move(c));
        QCOMPARE(sim->countRequests("GET", "/wp-json/club/v1/players"), size_t(1));
        QCOMPARE(ra.players.size(), 2);
        // Copies of a QList share one buffer until one of them is changed, so equal addresses
        // prove that the answer was decoded once. constData() matters here: a non-const data()
        // could detach a copy and change its address.
        QVERIFY(ra.players.constData() == rb.players.constData()); // the same cached object
        QVERIFY(ra.players.constData() == rc.players.constData());
    }

    void moreReadsThanOneManagerCarriesAllStartAtOnce()
    {
        // A network access manager opens six connections to a host; the eight reads of the
        // dashboard must all reach the backend before the first answer, not a round trip later.
        SimFixture sim(seedWithPlayers());
        // The delay is longer than the 1500 ms allowed below for the requests to arrive. If some
        // reads waited for a free connection, they could start only after 2000 ms and the wait
        // would fail.
        sim->setFault("GET", "/wp-json/club/v1/*", clubsim::Fault{.delayMs = 2000});
        const QStringList routes{"/players",
                                 "/users",
                                 "/events",
                                 "/custom-teams",
                                 "/access-requests",
                                 "/support-messages",
                                 "/accounting/settings",
                                 "/accounting/transactions"};
        const auto answered = std::make_shared<int>(0); // outlives a failed check
        for (const QString& route : routes) {
            // The path and the counter are parameters, not captures: parameters are copied into
            // the coroutine's own frame, while captures live in the lambda object, which is gone
            // at the end of this statement although the coroutine is still suspended. The returned
            // task is dropped and the coroutine runs on by itself.
            [](QString path, std::shared_ptr<int> done) -> QCoro::Task<> {
                try {
                    co_await api::send("GET", path);
                } catch (const std::exception&) {
                    co_return; // the backend stopped after a failed check
                }
                ++*done;
            }(route, answered);
        }
        QVERIFY(waitUntil([&] { return sim->requests().size() == size_t(routes.size()); }, 1500));
        // All eight requests have reached the backend and none has been answered, so no request
        // can have waited for another one's connection.
        QCOMPARE(*answered, 0);
        QVERIFY(waitUntil([&] { return *answered == routes.size(); }));
        QVERIFY(networkIdle());
    }

    void backendReadsRunSideBySideAndAWriteWaitsForThem()
    {
        // Two reads meet inside the backend, as a web server's workers answer them; a write sent
        // meanwhile starts only once neither reads the store any more.
        SimFixture sim(seedWithPlayers());
        clubsim::Server& server = sim.sim();
        // Written by the backend's handlers and read by the test, which run on different threads,
        // hence the atomics. readingWhenWritten starts at -1, so a write handler that never ran
        // cannot be mistaken for one that found no reader, which gives 0.
        struct Seen {
            std::atomic<int> reading{0};
            std::atomic<int> metInside{0};
            std::atomic<int> peak{0}; // the most reads inside at once
            std::atomic<int> readingWhenWritten{-1};
        };
        const auto seen = std::make_shared<Seen>(); // outlives a failed check
        // Blocks the handler's thread, looking again every 2 ms for at most 3 s, so that a missed
        // meeting ends in a failed check and not in a hang. The condition is evaluated once more
        // at the end, and that result is the one returned.
        const auto until = [](const std::function<bool()>& condition) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (!condition() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return condition();
        };
        server.readRoute(
            clubsim::kClubApi + "/probe/:n", [seen, until, &server](const clubsim::Request&, const Json&) {
                // Met: two reads were inside at once, whenever this one looks (the other may
                // already have left by then).
                const int inside = ++seen->reading;
                // Raises peak to inside unless another reader has already set it as high. With one
                // reader inside, 0 becomes 1; with the second, 1 becomes 2. When the exchange
                // fails, it loads the current value into the local peak, and the loop condition
                // decides again, so a higher value is never overwritten by a lower one.
                for (int peak = seen->peak.load(); peak < inside && !seen->peak.compare_exchange_weak(peak, inside);) {
                }
                if (until([&] { return seen->peak.load() == 2; })) {
                    ++seen->metInside;
                }
                // Holds both reads inside until the backend has recorded the POST, so the write is
                // certain to arrive while the store is being read. Only then does each reader take
                // itself off the count.
                until([&] { return server.countRequests("POST", clubsim::kClubApi + "/probe") == 1; });
                --seen->reading;
                return clubsim::Response::json(Json::object());
            });
        server.route("POST", clubsim::kClubApi + "/probe", [seen](const clubsim::Request&) {
            // Taken at the moment the write runs: 0 means that both readers had left, while 1 or 2
            // would mean that the write ran beside them.
            seen->readingWhenWritten = seen->reading.load();
            return clubsim::Response::json(Json::object());
        });

        const auto answered = std::make_shared<int>(0);
        const auto send = [](QByteArray method, QString path, std::shared_ptr<int> done) -> QCoro::Task<> {
            try {
                co_await api::send(method, path);
            } catch (const std::exception&) {
                co_return; // the backend stopped after a failed check
            }
            ++*done;
        };
        send("GET", QStringLiteral("/probe/1"), answered);
        send("GET", QStringLiteral("/probe/2"), answered);
        // The write may be sent only when both reads are inside; sent earlier, it could run before
        // them and the test would show nothing about waiting. The count stays at 2 long enough to
        // be seen, because both handlers are now waiting for that write.
        QVERIFY(waitUntil([&] { return seen->reading.load() == 2; }, 5000));
        send("POST", QStringLiteral("/probe"), answered);
        QVERIFY(waitUntil([&] { return *answered == 3; }));
        QCOMPARE(seen->metInside.load(), 2);
        QCOMPARE(seen->readingWhenWritten.load(), 0);
        QVERIFY(networkIdle());
    }

    void freshForTwentySeconds()
    {
        SimFixture sim(seedWithPlayers());
        QDateTime now = QDateTime::currentDateTime();
        // The provider refers to the local variable, so moving it forward moves the program's
        // clock without any real waiting.
        Clock::setNowProvider([&now] { return now; });
        ApiService api;
        awaitTask(api.getUsers());
        // The limit is exclusive: at an age of 19999 ms the entry is still served and the count
        // stays at one request, while one millisecond more, at exactly 20000 ms, the next read
        // goes to the backend.
        now = now.addMSecs(19999);
        awaitTask(api.getUsers());
        QCOMPARE(sim->countRequests("GET", "/wp-json/club/v1/users"), size_t(1));
        now = now.addMSecs(1);
        awaitTask(api.getUsers());
        QCOMPARE(sim->countRequests("GET", "/wp-json/club/v1/users"), size_t(2));
    }

    // A stale result is never served: it is dropped once its time is over (a large club's lists
    // would otherwise stay in memory for the whole session), and not a moment before.
    void staleEntriesAreDropped()
    {
        // A cache of its own, so the test does not depend on what the shared instance holds. The
        // last argument of getCached() is the lifetime in milliseconds: "short" gets 40 and "long"
        // gets a minute, which shows that entries are dropped one by one and not all together.
        ResponseCache cache;
        const std::function<QCoro::Task<int>()> loader = []() -> QCoro::Task<int> { co_return 7; };
        QCOMPARE(awaitTask(cache.getCached<int>(QStringLiteral("short"), loader, 40)), 7);
        QCOMPARE(awaitTask(cache.getCached<int>(QStringLiteral("long"), loader, 60000)), 7);
        QVERIFY(cache.hasEntry(QStringLiteral("short")));
        // Runs the event loop while it waits. No one asks for the key again, so the entry has to
        // leave by itself and not merely be replaced at the next read.
        QTRY_VERIFY(!cache.hasEntry(QStringLiteral("short")));
        QVERIFY(cache.hasEntry(QStringLiteral("long")));

        // By the program's clock the entry is still fresh: it stays.
        const QDateTime frozen = QDateTime::currentDateTime();
        Clock::setNowProvider([frozen] { return frozen; });
        QCOMPARE(awaitTask(cache.getCached<int>(QStringLiteral("frozen"), loader, 20)), 7);
        // The 150 ms watched are more than seven times the 20 ms lifetime, so a removal that went
        // by real time alone would show up here. By the frozen clock, the entry's age stays at
        // zero.
        QVERIFY(holdsFor([&cache] { return cache.hasEntry(QStringLiteral("frozen")); }, 150));
    }

    void failedReadCachesNothing()
    {
        SimFixture sim(seedWithPlayers());
        // The fault serves one request only, so the second read gets the backend's normal answer.
        // The count of two at the end shows that the failure was not remembered in place of a
        // result.
        sim->setFault("GET", "/wp-json/club/v1/users", clubsim::Fault{.status = 500, .times = 1});
        ApiService api;
        const auto error = failureOf(api.getUsers());
        QCOMPARE(errorText(error), QStringLiteral("Exception: HTTP 500"));
        QVERIFY(!ResponseCache::instance().hasEntry(QStringLiteral("users:all")));
        QCOMPARE(awaitTask(api.getUsers()).users.size(), 1);
        QCOMPARE(sim->countRequests("GET", "/wp-json/club/v1/users"), size_t(2));
    }

    void successfulWriteDropsOnlyItsPrefixes()
    {
        SimFixture sim(seedWithPlayers());
        ApiService api;
        awaitTask(api.getPlayers());
        // The identifier is trimmed before it is used, both for the cache key, "players:team:12",
        // and for the query, "team_id=12". With the blanks kept, the same team could sit in the
        // cache under several keys.
        awaitTask(api.getPlayers(QStringLiteral(" 12 ")));
        awaitTask(api.getUsers());
        QVERIFY(ResponseCache::instance().hasEntry(QStringLiteral("players:team:12")));
        QCOMPARE(QString::fromStdString(sim->requests("GET", "/wp-json/club/v1/players").at(1).rawQuery),
                 QStringLiteral("team_id=12"));

        // Creating a player drops every entry whose key begins with the players prefix, so the
        // full list and the list of team 12 both go, while the users entry stays. The next read
        // then finds the two seeded players and the new one.
        awaitTask(api.createPlayer(QStringLiteral("12"), QStringLiteral("Noa"), QStringLiteral("Petit"),
                                   QStringLiteral("M"), QStringLiteral("U11"), QString()));
        QVERIFY(!ResponseCache::instance().hasEntry(QStringLiteral("players:all")));
        QVERIFY(!ResponseCache::instance().hasEntry(QStringLiteral("players:team:12")));
        QVERIFY(ResponseCache::instance().hasEntry(QStringLiteral("users:all")));
        QCOMPARE(awaitTask(api.getPlayers()).players.size(), 3);
    }

    void nonOkWritesFailAndDropNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("201") << 201;
        QTest::newRow("204") << 204;
        QTest::newRow("500") << 500;
    }
    // For this write only status 200 counts as success: 201 and 204 fail just like 500, even with
    // a body that says ok. The backend did answer, so the cached list is kept, unlike the case of
    // a write whose answer never came.
    void nonOkWritesFailAndDropNothing()
    {
        QFETCH(int, status);
        SimFixture sim(seedWithPlayers());
        ApiService api;
        awaitTask(api.getPlayers());
        sim->setFault("POST", "/wp-json/club/v1/players",
                      clubsim::Fault{.status = status, .body = "{\"ok\":true}"});
        const auto error = failureOf(api.createPlayer(QStringLiteral("1"), QStringLiteral("A"),
                                                      QStringLiteral("B"), QString(), QString(), QString()));
        QCOMPARE(errorText(error), QStringLiteral("Exception: HTTP %1").arg(status));
        QVERIFY(ResponseCache::instance().hasEntry(QStringLiteral("players:all")));
    }

    void failureMessageShapes_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        using S = api::FailureShape;
        QTest::newRow("code only") << int(S::CodeOnly) << "oops"
                                   << "HTTP 500";
        QTest::newRow("code and body") << int(S::CodeAndBody) << "oops"
                                       << "HTTP 500: oops";
        // This pair of shapes differs only when the body is empty: CodeAndBody keeps its separator
        // and ends in a colon and a blank, while CodeThenBody leaves it out and ends after the
        // number.
        QTest::newRow("code and empty body") << int(S::CodeAndBody) << ""
                                             << "HTTP 500: ";
        QTest::newRow("code then body") << int(S::CodeThenBody) << "oops"
                                        << "HTTP 500: oops";
        QTest::newRow("code then no body") << int(S::CodeThenBody) << ""
                                           << "HTTP 500";
        QTest::newRow("code dash body") << int(S::CodeDashBody) << "oops"
                                        << "HTTP 500 - oops";
        QTest::newRow("code dash no body") << int(S::CodeDashBody) << ""
                                           << "HTTP 500";
    }
    void failureMessageShapes()
    {
        QFETCH(int, shape);
        QFETCH(QString, body);
        QFETCH(QString, message);
        // The shape travels through the test data as an int and is turned back into the
        // enumeration here.
        QCOMPARE(api::failureMessage(500, body, api::FailureShape(shape)), message);
    }

    void passwordFailureCarriesTrimmedBody()
    {
        SimFixture sim(seedWithPlayers());
        ApiService api;
        // Blanks and the line break around the body are removed before it joins the message, and
        // an empty body leaves no colon behind, as the second half shows. The fault is set on the
        // route pattern with :id and applies to the request for user 5.
        sim->setFault("POST", "/wp-json/club/v1/users/:id/password",
                      clubsim::Fault{.status = 400, .body = "  invalid password \n", .times = 1});
        QCOMPARE(errorText(failureOf(api.updateUserPassword(QStringLiteral("5"), QStringLiteral("secret1")))),
                 QStringLiteral("Exception: HTTP 400: invalid password"));
        sim->setFault("POST", "/wp-json/club/v1/users/:id/password",
                      clubsim::Fault{.status = 400, .body = ""});
        QCOMPARE(errorText(failureOf(api.updateUserPassword(QStringLiteral("5"), QStringLiteral("secret1")))),
                 QStringLiteral("Exception: HTTP 400"));
    }

    void stalledBodyTimesOutAndTheLateAnswerIsIgnored()
    {
        SimFixture sim(seedWithPlayers());
        api::timeouts().requestMs = 300;
        sim->setFault("GET", "/wp-json/club/v1/users", clubsim::Fault{.stallMs = 1500, .times = 1});
        ApiService api;
        const auto error = failureOf(api.getUsers());
        try {
            // An exception_ptr does not reveal its type, so it is thrown again to be sorted by the
            // handlers. Any type other than TimeoutError fails the test with the text of what
            // actually came.
            std::rethrow_exception(error);
        } catch (const TimeoutError&) {
        } catch (...) {
            QFAIL(qPrintable(errorText(error)));
        }
        QVERIFY(!ResponseCache::instance().hasEntry(QStringLiteral("users:all")));
        // The stalled answer never lands in the cache, even after it would have finished.
        QVERIFY(
            holdsFor([] { return !ResponseCache::instance().hasEntry(QStringLiteral("users:all")); }, 200));
        QVERIFY(!ResponseCache::instance().hasEntry(QStringLiteral("users:all")));
    }

    void delayBeforeHeadersTimesOut()
    {
        SimFixture sim(seedWithPlayers());
        // The limit also covers the wait before anything has arrived: the backend holds its answer
        // back for 800 ms, four times the limit. The request is a write, so the limit is shown not
        // to be for reads alone.
        api::timeouts().requestMs = 200;
        sim->setFault("POST", "/wp-json/club/v1/players", clubsim::Fault{.delayMs = 800});
        ApiService api;
        QVERIFY_THROWS_EXCEPTION(TimeoutError,
                                 awaitTask(api.createPlayer(QStringLiteral("1"), QStringLiteral("A"),
                                                            QStringLiteral("B"), {}, {}, {})));
    }

    void droppedConnectionIsANetworkError()
    {
        SimFixture sim(seedWithPlayers());
        // A connection closed without an answer has no status to report, so the caller gets a
        // NetworkError and not the "HTTP ..." failure of an answered request.
        sim->setFault("GET", "/wp-json/club/v1/users", clubsim::Fault{.dropConnection = true});
        ApiService api;
        QVERIFY_THROWS_EXCEPTION(NetworkError, awaitTask(api.getUsers()));
    }

    void bodyDecoding_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text"); // empty: fails with a format error
        // Encoded as UTF-8, the last letter takes two bytes, C3 A9. Read as Latin-1 they become
        // two characters, which is the "ZoÃ©" expected in some rows. The single byte E9 is the
        // reverse case: a whole letter in Latin-1, but an incomplete sequence in UTF-8.
        const QByteArray utf8 = QStringLiteral("Zoé").toUtf8();
        QTest::newRow("json without charset is UTF-8") << QByteArray("application/json") << utf8 << "Zoé";
        QTest::newRow("declared UTF-8") << QByteArray("application/json; charset=UTF-8") << utf8 << "Zoé";
        QTest::newRow("declared quoted utf-8")
            << QByteArray("text/plain; charset=\"utf-8\"") << utf8 << "Zoé";
        QTest::newRow("declared Latin-1")
            << QByteArray("application/json; charset=iso-8859-1") << QByteArray("Zo\xe9") << "Zoé";
        QTest::newRow("text without charset is Latin-1") << QByteArray("text/html") << utf8 << "ZoÃ©";
        QTest::newRow("no content type is Latin-1") << QByteArray() << QByteArray("Zo\xe9") << "Zoé";
        QTest::newRow("unknown charset is Latin-1")
            << QByteArray("application/json; charset=klingon") << utf8 << "ZoÃ©";
        // Decoding is strict: a byte that does not fit the charset fails the whole body instead of
        // being replaced by a substitute character. For us-ascii, that is any byte from 0x80 up.
        QTest::newRow("invalid UTF-8 fails") << QByteArray("application/json") << QByteArray("Zo\xe9") << "";
        QTest::newRow("ascii with high bytes fails")
            << QByteArray("text/plain; charset=us-ascii") << QByteArray("Zo\xe9") << "";
    }
    void bodyDecoding()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        HttpResponse response;
        response.status = 200;
        response.contentType = contentType;
        response.body = body;
        // An empty expected text marks the rows that must fail. This works because no row expects
        // an empty body to decode successfully.
        if (text.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(FormatError, decodeBody(response));
        } else {
            QCOMPARE(decodeBody(response), text);
        }
    }

    void bodyDecodingOverTheWire()
    {
        SimFixture sim(seedWithPlayers());
        // The escaped quote right after \xe9 ends the escape. A hexadecimal escape takes in every
        // hex digit that follows, so a letter from a to f placed there would become part of the
        // byte's value.
        sim->setFault("GET", "/wp-json/club/v1/users",
                      clubsim::Fault{.status = 200,
                                     .body = "{\"users\":[{\"id\":1,\"display_name\":\"Zo\xe9\"}]}",
                                     .contentType = "application/json; charset=ISO-8859-1",
                                     .times = 1});
        ApiService api;
        QCOMPARE(awaitTask(api.getUsers()).users.at(0).displayName, QStringLiteral("Zoé"));

        // The first read left a fresh users entry. Without this, the second read would be served
        // from the cache and the new fault would never be reached.
        ResponseCache::instance().clear();
        // The same byte without a declared charset: JSON is then taken as UTF-8, in which a lone
        // E9 is invalid, so the read fails instead of showing a wrong name.
        sim->setFault("GET", "/wp-json/club/v1/users",
                      clubsim::Fault{.status = 200,
                                     .body = "{\"users\":[{\"display_name\":\"Zo\xe9\"}]}",
                                     .contentType = "application/json",
                                     .times = 1});
        QVERIFY_THROWS_EXCEPTION(FormatError, awaitTask(api.getUsers()));
    }

    void unexpectedBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fails");
        QTest::newRow("empty") << QByteArray("   \n") << false;
        QTest::newRow("list where an object is expected") << QByteArray("[{\"id\":1}]") << false;
        QTest::newRow("object without the list") << QByteArray("{\"users\":{\"id\":1}}") << false;
        QTest::newRow("not JSON") << QByteArray("<html>maintenance</html>") << true;
    }
    // Text that is not JSON fails and leaves the cache empty. A blank body, or JSON of another
    // shape than expected, counts as an empty list and is cached as such, so it will be served
    // until its time is over.
    void unexpectedBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, fails);
        SimFixture sim(seedWithPlayers());
        sim->setFault("GET", "/wp-json/club/v1/users",
                      clubsim::Fault{.status = 200, .body = body.toStdString()});
        ApiService api;
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(FormatError, awaitTask(api.getUsers()));
            QVERIFY(!ResponseCache::instance().hasEntry(QStringLiteral("users:all")));
        } else {
            QCOMPARE(awaitTask(api.getUsers()).users.size(), 0);
            QVERIFY(
                ResponseCache::instance().hasEntry(QStringLiteral("users:all"))); // cached like any result
        }
    }

    // Over the wire: a document nested thousands deep fails as a format error and caches nothing;
    // a number beyond a double in one record leaves the list readable.
    void hostileDocuments()
    {
        SimFixture sim(seedWithPlayers());
        ApiService api;
        const std::string deep(6000, '[');
        sim->setFault("GET", "/wp-json/club/v1/players",
                      clubsim::Fault{.status = 200, .body = R"({"players":)" + deep, .times = 1});
        QVERIFY_THROWS_EXCEPTION(FormatError, awaitTask(api.getPlayers()));
        QVERIFY(!ResponseCache::instance().hasEntry(QStringLiteral("players:all")));
        QCOMPARE(awaitTask(api.getPlayers()).players.size(), 2);

        // The number sits in JSON text that is itself inside a string field, so it is met only
        // when that field is read. 1e400 lies beyond the largest double, about 1.8e308, and yet
        // both records must come through, including the one that holds it.
        sim->setFault("GET", "/wp-json/club/v1/users",
                      clubsim::Fault{.status = 200,
                                     .body = R"({"users":[{"id":5,"coach_team_ids":"[1e400]"},{"id":6}]})"});
        QCOMPARE(awaitTask(api.getUsers()).users.size(), 2);
    }

    // Large bodies are read on the thread pool (a long player list in slices side by side): the
    // records arrive whole and in order, and a large body that is not JSON fails as a format error
    // that reaches the caller and caches nothing.
    void largeBodiesReadOffTheUiThread()
    {
        Json players = Json::array();
        Json users = Json::array();
        const std::string padding(40, 'x');
        for (int i = 1; i <= 2000; ++i) {
            players.push_back({{"id", i},
                               {"first_name", "Joueur " + std::to_string(i)},
                               {"last_name", "Étienne"},
                               {"address", padding}});
            users.push_back({{"id", i}, {"firebase_uid", "uid-" + std::to_string(i)}, {"email", padding}});
            // Placed in the middle of the list, so that a dropped record also has to be closed up
            // when the list is read in slices.
            if (i == 1000) {
                players.push_back({{"id", 9999}, {"first_name", "Sans nom"}}); // skipped: no last name
            }
        }
        const Json seed{{"players", players}, {"users", users}};
        // Guards the test itself: if the threshold were raised above these sizes, the bodies would
        // no longer take the path this test is about, and the checks below would pass without
        // showing anything.
        QVERIFY(seed["players"].dump().size() > size_t(api::kOffThreadBodyBytes));
        QVERIFY(seed["users"].dump().size() > size_t(api::kOffThreadBodyBytes));
        SimFixture sim(seed);
        ApiService api;

        const PlayersResponse read = awaitTask(api.getPlayers());
        QCOMPARE(read.players.size(), 2000);
        QCOMPARE(read.players.first().firstName, QStringLiteral("Joueur 1"));
        // Index 999 holds number 1000 and index 1000 holds number 1001: the record without a last
        // name left no gap, and the order held on both sides of it.
        QCOMPARE(read.players.at(999).firstName, QStringLiteral("Joueur 1000"));
        QCOMPARE(read.players.at(1000).firstName, QStringLiteral("Joueur 1001"));
        QCOMPARE(read.players.last().lastName, QStringLiteral("Étienne"));
        QCOMPARE(awaitTask(api.getUsers()).users.last().firebaseUid, QStringLiteral("uid-2000"));

        // Both lists were cached by the reads above and would hide the faults. Starting from an
        // empty cache also gives the final count of zero its meaning: neither failure stored
        // anything.
        ResponseCache::instance().clear();
        const std::string garbage = "<html>" + std::string(100 * 1024, 'x');
        for (const char* route : {"/wp-json/club/v1/players", "/wp-json/club/v1/users"}) {
            sim->setFault("GET", route, clubsim::Fault{.status = 200, .body = garbage, .times = 1});
        }
        QVERIFY_THROWS_EXCEPTION(FormatError, awaitTask(api.getPlayers()));
        QVERIFY_THROWS_EXCEPTION(FormatError, awaitTask(api.getUsers()));
        QCOMPARE(ResponseCache::instance().entryCount(), 0);
    }

    // The program's background work runs on its own pool, never on the pool Qt's painting splits
    // large fills over (a repaint would wait for the slices queued behind it), and what it throws
    // reaches the caller.
    void backgroundWorkKeepsOffThePaintersPool()
    {
        // Evaluated on the thread that runs it. The pair tells whether that thread belongs to the
        // program's pool and whether it belongs to Qt's global one, so the expected answer is
        // true, then false.
        auto where = [] {
            return std::pair(workPool().contains(QThread::currentThread()),
                             QThreadPool::globalInstance()->contains(QThread::currentThread()));
        };
        QCOMPARE(awaitTask(runOffThread(std::move(where))), std::pair(true, false));
        // The return type has to be written out: a lambda that only throws would otherwise be
        // taken to return void.
        auto failing = []() -> int { throw FormatError(QStringLiteral("bad")); };
        QVERIFY_THROWS_EXCEPTION(FormatError, awaitTask(runOffThread(std::move(failing))));
    }

    // A body is taken as its parts arrive and joined once, on the thread pool when large: small and
    // large bodies (the large one in many parts, with every byte value) come back byte for byte,
    // with room after them for the readers, and a large failure's body reaches the caller too.
    void bodiesJoinedWhole_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("status");
        QTest::newRow("small") << 1000 << 200;
        // The odd 17 bytes make the size 3145745, so the last part does not end on a round block
        // boundary.
        QTest::newRow("large") << 3 * 1024 * 1024 + 17 << 200;
        QTest::newRow("large failure") << 200 * 1024 << 500;
    }
    void bodiesJoinedWhole()
    {
        QFETCH(int, size);
        QFETCH(int, status);
        std::string body(static_cast<size_t>(size), '\0');
        for (size_t i = 0; i < body.size(); ++i) {
            // 7919 is odd, so any 256 bytes in a row within one block of 4096 take every value
            // once. The second term shifts the pattern by one from block to block: byte 0 is 0 and
            // byte 4096 is 1. Neighbouring blocks that were swapped or repeated would therefore be
            // noticed.
            body[i] = static_cast<char>((i * 7919 + i / 4096) & 0xff);
        }
        SimFixture sim;
        sim->setFault("GET", "/wp-json/club/v1/players",
                      clubsim::Fault{.status = status, .body = body, .contentType = "application/octet-stream"});
        // send() hands back the answer whatever its status, so the row with 500 arrives here as a
        // response with its body and not as an exception. Turning a status into a failure is left
        // to the callers.
        const HttpResponse response = awaitTask(api::send("GET", QStringLiteral("/players")));
        QCOMPARE(response.status, status);
        QCOMPARE(response.body.size(), qsizetype(size));
        QVERIFY(response.body == QByteArray::fromStdString(body));
        // The room is spare capacity and not part of the content: the size checked above is still
        // exactly the size sent.
        QVERIFY(response.body.capacity() >= response.body.size() + 64);
        QCOMPARE(response.contentType, QByteArray("application/octet-stream"));
    }

    // A write whose answer never came may have been stored: the reads it drops on success are
    // dropped all the same, so the next read shows what the backend holds.
    void writeWithoutAnswerDropsItsReads_data()
    {
        QTest::addColumn<bool>("stall");
        QTest::newRow("time-out") << true;
        QTest::newRow("connection dropped") << false;
    }
    void writeWithoutAnswerDropsItsReads()
    {
        QFETCH(bool, stall);
        SimFixture sim(seedWithPlayers());
        api::timeouts().requestMs = 400;
        ApiService api;
        QCOMPARE(awaitTask(api.getPlayers()).players.at(0).lastName, QStringLiteral("Morel"));
        awaitTask(api.getUsers());
        // One fault serves both rows: with stall set, the answer hangs for 3000 ms against a limit
        // of 400; otherwise the connection is dropped at once. In both cases the backend has
        // carried out the update and only its answer is lost.
        sim->setFault("PUT", "/wp-json/club/v1/players/:id",
                      clubsim::Fault{.stallMs = stall ? 3000 : 0, .dropConnection = !stall, .times = 1});
        const auto write = [&api] {
            awaitTask(api.updatePlayer(QStringLiteral("1"), QStringLiteral("Lina"), QStringLiteral("Dupont"),
                                       QString(), QString(), QString()));
        };
        if (stall) {
            QVERIFY_THROWS_EXCEPTION(TimeoutError, write());
        } else {
            QVERIFY_THROWS_EXCEPTION(NetworkError, write());
        }
        QVERIFY(!ResponseCache::instance().hasEntry(QStringLiteral("players:all")));
        QVERIFY(ResponseCache::instance().hasEntry(QStringLiteral("users:all")));
        // The backend did store the new name. Had the players entry been kept, this read would
        // still have shown Morel until the entry ran out.
        QCOMPARE(awaitTask(api.getPlayers()).players.at(0).lastName, QStringLiteral("Dupont"));
    }

    void missingBaseAddress()
    {
        SimFixture sim(seedWithPlayers());
        ApiService api;
        awaitTask(api.getUsers());
        // The address is looked up only when a request is really sent. The fresh users list is
        // therefore still served, while the players, which were never read, fail before anything
        // leaves; the count stays at the one request from the start.
        EnvFile::removeValue(QStringLiteral("WP_BASE_URL"));
        QCOMPARE(awaitTask(api.getUsers()).users.size(), 1); // fresh: served without the key

        const auto error = failureOf(api.getPlayers());
        QCOMPARE(errorText(error),
                 QStringLiteral(
                     "WP_BASE_URL variable not found. A non-null fallback is required for missing entries"));
        QCOMPARE(sim->requests().size(), size_t(1));
    }

    void settingsNeverLoaded()
    {
        EnvFile::unload();
        // Fresh entries are served without looking at the settings, so a users list left by an
        // earlier test would hide the error expected here. Settings that were never loaded fail
        // with a type of their own, SettingsError.
        ResponseCache::instance().clear();
        ApiService api;
        QVERIFY_THROWS_EXCEPTION(SettingsError, awaitTask(api.getUsers()));
    }

    void emptyIdentifierSendsNothing()
    {
        {
            SimFixture sim;
            ApiService api;
            // As path segments, "." and ".." have a meaning of their own: resolved in an address,
            // "/players/.." leads to the parent path. Encoding does not help, since dots are
            // ordinary characters there, so such identifiers are refused before sending.
            QVERIFY_THROWS_EXCEPTION(InvalidIdentifierError,
                                     awaitTask(api.deletePlayer(QStringLiteral(".."))));
            QVERIFY_THROWS_EXCEPTION(InvalidIdentifierError,
                                     awaitTask(api.deletePlayer(QStringLiteral("."))));
            QCOMPARE(sim->requests().size(), size_t(0));
        }
        SimFixture sim(seedWithPlayers());
        ApiService api;
        // An empty identifier is a failure for these two calls, while deleteUser() with only
        // blanks returns without an error and without a request. In the end, the backend must have
        // seen nothing from any of them.
        QVERIFY_THROWS_EXCEPTION(MissingIdentifierError, awaitTask(api.deletePlayer(QString())));
        QVERIFY_THROWS_EXCEPTION(MissingIdentifierError,
                                 awaitTask(api.updateUserStatus(QStringLiteral("banned"), QString())));
        awaitTask(api.deleteUser(QStringLiteral("   "))); // a described silent skip
        QCOMPARE(sim->requests().size(), size_t(0));
    }

    void queryValuesAreFullyEncoded()
    {
        SimFixture sim(seedWithPlayers());
        ApiService api;
        awaitTask(api.getPlayers(QStringLiteral("a+b&c=d")));
        const auto request = sim->requests().at(0);
        // Sent as they are, "&" would end the value and start a second parameter, and "+" is
        // commonly read back as a blank. The next check makes sure that the backend decodes the
        // original text again.
        QCOMPARE(QString::fromStdString(request.rawQuery), QStringLiteral("team_id=a%2Bb%26c%3Dd"));
        QCOMPARE(QString::fromStdString(*request.queryValue("team_id")), QStringLiteral("a+b&c=d"));
    }

    void readOvertakenByInvalidationStoresNothing()
    {
        SimFixture sim(seedWithPlayers());
        sim->setFault("GET", "/wp-json/club/v1/players", clubsim::Fault{.delayMs = 300, .times = 1});
        ApiService api;
        auto slowRead = api.getPlayers();
        // Makes sure the backend has received the read before the creation is sent; otherwise the
        // order of the two would be left to chance. The 300 ms delay then keeps the read open
        // while the creation drops the players entries.
        QVERIFY(waitUntil([&] { return sim->countRequests("GET", "/wp-json/club/v1/players") == 1; }));
        awaitTask(api.createPlayer(QStringLiteral("7"), QStringLiteral("Noa"), QStringLiteral("Petit"), {},
                                   {}, {}));
        // The overtaken read still answers its own caller...
        awaitTask(std::move(slowRead));
        QVERIFY(!ResponseCache::instance().hasEntry(QStringLiteral("players:all")));
        // ...but the next read goes to the backend and sees the new player.
        QCOMPARE(awaitTask(api.getPlayers()).players.size(), 3);
        // The overtaken read and the last one: the creation is a POST and is not counted here.
        QCOMPARE(sim->countRequests("GET", "/wp-json/club/v1/players"), size_t(2));
    }

    void readStartedAfterInvalidationIsNotRemovedByTheOlderOne()
    {
        SimFixture sim(seedWithPlayers());
        sim->setFault("GET", "/wp-json/club/v1/users", clubsim::Fault{.delayMs = 300, .times = 1});
        ApiService api;
        auto older = api.getUsers();
        QVERIFY(waitUntil([&] { return sim->countRequests("GET", "/wp-json/club/v1/users") == 1; }));
        api::invalidate({QStringLiteral("users:")});
        // Set only after the first fault has been used by the older read. With 600 ms against 300,
        // the newer read is still open when the older one ends, which is the moment the test is
        // about.
        sim->setFault("GET", "/wp-json/club/v1/users", clubsim::Fault{.delayMs = 600, .times = 1});
        auto newer = api.getUsers();
        awaitTask(std::move(older));
        // When the older read ends, it may remove only its own record of a running request, not
        // the one the newer read has put under the same key. Otherwise the joiner below would find
        // nothing to join and would send a third request.
        QVERIFY(ResponseCache::instance().isInFlight(QStringLiteral("users:all")));
        auto joiner = api.getUsers();
        awaitTask(std::move(newer));
        awaitTask(std::move(joiner));
        QCOMPARE(sim->countRequests("GET", "/wp-json/club/v1/users"), size_t(2));
    }

    // What the log may hold of a failure: never an answer's body, an address's path or query, or
    // what a plug-in said beyond its code.
    void failuresAreLoggedWithoutBodiesOrAddresses_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("summary");
        QTest::newRow("status and body")
            << std::make_exception_ptr(ApiException(QStringLiteral("HTTP 500: {\"token\":\"abc\"}")))
            << QStringLiteral("HTTP 500");
        QTest::newRow("status, dash and body")
            << std::make_exception_ptr(ApiException(QStringLiteral("HTTP 403 - secret page")))
            << QStringLiteral("HTTP 403");
        QTest::newRow("unreadable answer")
            << std::make_exception_ptr(FormatError(QStringLiteral("syntax error; last read: 'password=x'")))
            << QStringLiteral("unreadable answer");
        // Only the scheme and the host of the address survive; the path and the query, which may
        // carry a key, are cut out, and the text around them stays.
        QTest::newRow("address in a transport failure")
            << std::make_exception_ptr(NetworkError(
                   QStringLiteral("Error transferring https://club.example.org/wp-json/club/v1/users?key=k1 "
                                  "- server replied: ")))
            << QStringLiteral(
                   "network failure: Error transferring https://club.example.org - server replied: ");
        QTest::newRow("time-out") << std::make_exception_ptr(TimeoutError(20000))
                                  << QStringLiteral("time-out after 20000 ms");
        // The code is kept for the log and the plug-in's own message is dropped, since it may
        // repeat what the user typed.
        QTest::newRow("plug-in error")
            << std::make_exception_ptr(PluginError("wrong-password", "secret1 refused"))
            << QStringLiteral("plug-in error wrong-password");
        QTest::newRow("JSON type") << std::make_exception_ptr(
                                          Json::type_error::create(302, "type must be string", nullptr))
                                   << QStringLiteral("JSON error 302");
        // A null pointer is a valid input: it gets a summary of its own and must not be thrown
        // again to find out its type.
        QTest::newRow("none") << std::exception_ptr() << QStringLiteral("no failure");
    }
    void failuresAreLoggedWithoutBodiesOrAddresses()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, summary);
        QCOMPARE(failureSummary(error), summary);
        // Has to come before the call that logs, as it announces the message to expect. The whole
        // text is compared, and the test fails if the message does not come, so a body or an
        // address added to the line would be noticed.
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("reading the users failed: ") + summary));
        logFailure(lcApi(), "reading the users", error);
    }
};

// Creates the application object, which the event loop and the network classes need, and runs the
// slots. The include below brings in what moc generates for a Q_OBJECT class defined in a source
// file instead of a header; without it, the program does not link.
QTEST_MAIN(ApiCoreTest)
#include "tst_api_core.moc"
