// Accounting: transaction records and requests, and the opening balance with its fallback to the
// hidden row of the home-slides store.

#include "services/api/api_service.h"
#include "services/net/api_request.h"
#include "services/net/app_error.h"
#include "core/clock.h"
#include "support/await_task.h"
#include "support/sim_fixture.h"

#include <QtTest>

using clubsim::Json;
using clubsim::kClubApi;

namespace {

// A fixed local time with a millisecond part, so created-at texts and identifiers can be compared
// exactly; the 250 ms shows up as ".250" in the expected bodies.
const QDateTime kNow(QDate(2026, 11, 14), QTime(9, 30, 15, 250));

// Parses one record literal and reads it through fromMap, so single-field tests skip the list
// wrapper, its filtering and its sorting.
AccountingTransactionEntry transaction(const char* text)
{
    return AccountingTransactionEntry::fromMap(Json::parse(text));
}

// Builds a hidden settings row as the slide store holds it. The payload goes in as plain text
// inside sponsor_image_url, not as nested JSON, so callers can pass broken or odd payloads.
Json accountingRow(const std::string& payload)
{
    return Json{{"team_label", "__accounting_settings"},
                {"is_visible", false},
                {"display_order", 9995},
                {"sponsor_label", "accounting_settings"},
                {"sponsor_image_url", payload},
                {"sponsor_is_asset", false}};
}

// The records of a list in a comparable form: every field, the amount's sign of zero included.
QByteArrayList recordsOf(const QList<AccountingTransactionEntry>& list)
{
    QByteArrayList out;
    for (const auto& entry : list) {
        // Comparing dumped text is stricter than comparing doubles: -0.0 equals 0.0 as a number
        // but is written differently, so a lost sign shows up here.
        out.append(json::dump(entry.toJson()));
    }
    return out;
}

// What a 200 answer with this UTF-8 body reads as through the tree reader (the reading of the
// whole decoded body), or nothing when that reading fails with a FormatError.
std::optional<QByteArrayList> treeReading(const QByteArray& body)
{
    HttpResponse response;
    response.status = 200;
    response.body = body;
    response.contentType = "application/json; charset=UTF-8";
    try {
        // A body without any JSON value counts as an empty list, not as a failure. Exceptions
        // other than FormatError pass through and fail the calling test.
        const auto json = api::bodyJson(response);
        return recordsOf(json ? AccountingTransactionEntry::listFromJson(*json) : QList<AccountingTransactionEntry>{});
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

// Each source carries its own balance, so a result tells where it was read: 2400.5 from the
// settings resource, 1500 from the second hidden row, 99 from the third. The first hidden row has
// an unreadable payload and has to be passed over.
Json seedWithRow()
{
    return Json{
        {"accounting_settings", {{"opening_balance", 2400.5}, {"updated_at", "2026-08-01 10:00:00"}}},
        {"home_slides", Json::array({
                            {{"team_label", "U13 A"}, {"is_visible", true}, {"display_order", 1}},
                            accountingRow("not json"),
                            accountingRow(R"({"opening_balance":"1500.0","updated_at":"2026-07-01"})"),
                            accountingRow(R"({"opening_balance":99})"),
                        })}};
}

} // namespace

// Runs the accounting calls of ApiService against a simulated backend. The pure record readers are
// tested first, then transactions over the backend, then the settings resource and its fallback.
// Tests inject answers with setFault and check both the value returned and the requests the
// simulator recorded. The clock and the accounting time-out are process-wide state, so init and
// cleanup set them around every test function and data row.
class AccountingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Clock::setNowProvider([] { return kNow; });
        // The function hands back a reference to the shared setting, so assigning to the call
        // changes the time-out for later requests.
        detail::accountingTimeoutMs() = 10000;
    }
    // Qt Test runs this even after a failed check has left the test function early, so the 300 ms
    // time-out of the fallback test cannot leak into the next one.
    void cleanup()
    {
        Clock::resetNowProvider();
        detail::accountingTimeoutMs() = 10000;
    }

    // ---- Records ----

    void transactionReading_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("amount");
        // The type is matched after trimming and lower-casing, so " Income " becomes "income".
        QTest::newRow("Income with blanks") << R"({"type": " Income ", "amount": 12})"
                                            << "income" << 12.0;
        // A word other than income falls back to "expense", and an amount written as numeric text
        // is still read.
        QTest::newRow("other word") << R"({"type": "refund", "amount": "12.5"})"
                                    << "expense" << 12.5;
        // A decimal comma makes the whole text unreadable: the amount is 0, not 12 or 12.5.
        QTest::newRow("decimal comma") << R"({"type": "income", "amount": "12,5"})"
                                       << "income" << 0.0;
        QTest::newRow("missing") << R"({})"
                                 << "expense" << 0.0;
        // A boolean is not taken as 1, and a null type gives the same default as a missing one.
        QTest::newRow("boolean amount") << R"({"amount": true, "type": null})"
                                        << "expense" << 0.0;
    }
    void transactionReading()
    {
        QFETCH(QString, json);
        QFETCH(QString, type);
        QFETCH(double, amount);
        const auto entry = transaction(json.toUtf8().constData());
        QCOMPARE(entry.type, type);
        QCOMPARE(entry.amount, amount);
    }

    void transactionDatesAndOrder()
    {
        // A date without a time means midnight local time, not midnight UTC.
        QCOMPARE(transaction(R"({"date_iso": "2026-09-05"})").date(),
                 QDateTime(QDate(2026, 9, 5), QTime(0, 0)));
        // The UTC instant is compared with a local 14:00, which holds only where local time is two
        // hours ahead of UTC on that day; the test therefore depends on the time zone it runs in.
        QCOMPARE(transaction(R"({"date_iso": "2026-09-05T12:00:00Z"})").date(),
                 QDateTime(QDate(2026, 9, 5), QTime(14, 0))); // Paris summer time
        // A day/month/year text is not understood and reads as the epoch instead of failing, which
        // later decides where such records sort.
        QCOMPARE(transaction(R"({"date_iso": "05/09/2026"})").date(), QDateTime::fromMSecsSinceEpoch(0));
        // Records come back newest first. The bare 7 is dropped, "old" and "old2" share a date and
        // keep their input order, and "bad" reads as the epoch and so lands last.
        const auto list = AccountingTransactionEntry::listFromJson(
            Json::parse("{\"transactions\": [{\"id\": \"old\", \"date_iso\": \"2026-01-02\"}, {\"id\": "
                        "\"bad\", \"date_iso\": \"x\"}, 7,\n"
                        "                                 {\"id\": \"new\", \"date_iso\": \"2026-10-01 "
                        "08:00:00\"}, {\"id\": \"mid\", \"date_iso\": \"2026-05-01\"}, {\"id\": \"old2\", "
                        "\"date_iso\": \"2026-01-02\"}]}"));
        QStringList ids;
        for (const auto& entry : list) {
            ids.append(entry.id);
        }
        QCOMPARE(ids, (QStringList{"new", "mid", "old", "old2", "bad"}));
        // A bare array is not accepted in place of the object with a "transactions" key; it gives
        // an empty list, not an error.
        QVERIFY(AccountingTransactionEntry::listFromJson(Json::parse(R"([{"id": 1}])")).isEmpty());
    }

    // The body of the transactions read is read straight from its text; whatever it holds, the
    // result (or the failure) is the one of the tree reader.
    void transactionsBodyReadAsTheTreeReadsIt_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("readFromText"); // taken by the text reader, not left to the tree reader
        // Each field receives values of foreign types, because the text reader has to turn them
        // into the same text or number as the tree does. The numbers sit on edges: -0 against
        // -0.0, the largest unsigned and lowest signed 64-bit integers, and exponents that affect
        // how an id is written out.
        QTest::newRow("values of other types") << QByteArray(R"({"transactions": [
            {"id": 12, "date_iso": 20260105, "description": {"b": [1, 2.0, "\u00e9"], "a": null},
             "amount": " 12.5 ", "type": " INCOME\n", "category": true, "created_at_iso": 1.0},
            {"id": -0, "description": [], "amount": "12,5", "type": 1, "category": false},
            {"id": -0.0, "amount": -0.0, "type": null, "category": null, "created_at_iso": 1e21},
            {"id": 18446744073709551615, "amount": 18446744073709551615, "description": "Zoé\n\u0000"},
            {"id": 2.5e-7, "amount": true, "type": "income"}, {"amount": null}, {"amount": [1]},
            {"amount": {"x": 1}}, {"amount": "1e3"}, {"amount": "inf"}, {"amount": 1e308},
            {"amount": -9223372036854775808}, {"amount": "0x10"}, {"amount": ""}
        ]})") << true;
        // Items that are not objects sit between real ones, including an array that itself holds
        // an object: the record "b" inside it must be treated as the tree treats it.
        QTest::newRow("missing keys and items that are not objects") << QByteArray(R"({"transactions": [
            {}, 1, "x", null, [], true, {"id": "a"}, [{"id": "b"}], {"type": "income"}
        ], "total": 3})") << true;
        // Covers ties in the sort. In a zone one hour ahead of UTC, "f" at 23:00Z on 1 January is
        // the same instant as local midnight on 2 January, so it ties with "a", "c" and "j". "e"
        // lies before the epoch and so sorts below the undated records.
        QTest::newRow("dates: unreadable, equal, before the epoch") << QByteArray(R"({"transactions": [
            {"id": "a", "date_iso": "2026-01-02"}, {"id": "b", "date_iso": "x"},
            {"id": "c", "date_iso": "2026-01-02"}, {"id": "d", "date_iso": "2026-02-30"},
            {"id": "e", "date_iso": "1969-12-31"}, {"id": "f", "date_iso": "2026-01-01T23:00:00Z"},
            {"id": "g", "date_iso": " 2026-01-02T00:00:00.000 "}, {"id": "h"}, {"id": "i", "date_iso": 2026},
            {"id": "j", "date_iso": "2026-01-02"}, {"id": "k", "date_iso": "02/01/2026"}
        ]})") << true;
        // A reader that works through the text meets both values of a repeated key, so it has to
        // settle on the one the tree keeps, for the list itself as well as for fields, even when
        // the second value is null.
        QTest::newRow("keys written twice") << QByteArray(R"({"transactions": [
            {"id": "first", "id": "second", "amount": 1, "amount": null, "type": "income", "type": "x"}
        ], "transactions": [{"id": "kept", "category": "a", "category": "b"}]})") << true;
        // By the time the null arrives a list has already been read, so the reader must still end
        // with what the tree makes of the key.
        QTest::newRow("list then null") << QByteArray(R"({"transactions": [{"id": 1}], "transactions": null})")
                                        << true;
        // This and the next three rows are valid JSON of the wrong shape. The text reader must
        // answer them itself, with the tree's result, instead of declining.
        QTest::newRow("list alone") << QByteArray(R"([{"id": 1}])") << true;
        QTest::newRow("object in place of the list") << QByteArray(R"({"transactions": {"id": 1}})") << true;
        QTest::newRow("other key") << QByteArray(R"({"entries": [{"id": 1}]})") << true;
        QTest::newRow("text") << QByteArray(R"("transactions")") << true;
        QTest::newRow("blanks around") << QByteArray(" \r\n\t{\"transactions\": [{\"id\": 1}]}\n ") << true;
        // Nothing remains after trimming, so the text reader declines and the tree reader decides
        // what an empty body means.
        QTest::newRow("empty") << QByteArray(" \n ") << false;
        // One step past the limits accepted above: -9223372036854775809 is one below the lowest
        // signed 64-bit value, and 1e400 does not fit a double. The text reader leaves such bodies
        // alone so that it cannot round differently from the tree.
        QTest::newRow("numbers beyond 64 bits")
            << QByteArray(R"({"transactions": [{"id": 123456789012345678901234567890, "amount": 1e400},
                                                {"id": -9223372036854775809}]})")
            << false;
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"transactions\": [{\"id\": 1}]}") << false;
        // The bytes C2 A0 are a no-break space in UTF-8. QByteArray::trimmed strips ASCII blanks
        // only, so they still surround the text the reader receives.
        QTest::newRow("no-break spaces around")
            << QByteArray("\xC2\xA0{\"transactions\": [{\"id\": 1}]}\xC2\xA0") << false;
        QTest::newRow("not JSON") << QByteArray("<html>") << false;
        QTest::newRow("cut short") << QByteArray(R"({"transactions": [{"id": 1})") << false;
        QTest::newRow("invalid UTF-8") << QByteArray("{\"transactions\": [{\"id\": \"\xff\"}]}") << false;
        QTest::newRow("lone surrogate") << QByteArray(R"({"transactions": [{"id": "\udc00"}]})") << false;
        // The 300 opening and 300 closing brackets balance, so the body is well formed and is
        // declined for its depth alone.
        QTest::newRow("too deep") << "{\"transactions\": [{\"id\": " + QByteArray(300, '[') + QByteArray(300, ']') +
                                         "}]}"
                                  << false;
    }
    void transactionsBodyReadAsTheTreeReadsIt()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, readFromText);
        // The tree's result is the reference for both halves of the test: the direct call to the
        // text reader, and the full request through ApiService.
        const std::optional<QByteArrayList> expected = treeReading(body);

        // Builds without the text reader leave every body to the tree reader.
        if (AccountingTransactionEntry::listFromJsonText("{}").has_value()) {
            const auto fromText = AccountingTransactionEntry::listFromJsonText(body.trimmed());
            QCOMPARE(fromText.has_value(), readFromText);
            if (fromText) {
                // If the text reader accepts a body the tree rejects, the readers disagree; the
                // check also guards the dereference on the next line.
                QVERIFY(expected.has_value());
                QCOMPARE(recordsOf(*fromText), *expected);
            }
        }

        SimFixture sim;
        clubsim::Fault fault;
        fault.status = 200;
        fault.body = body.toStdString();
        fault.contentType = "application/json; charset=UTF-8";
        // The injected answer carries the raw body through the real request path, so the choice
        // between the readers is tested as callers meet it, whichever one this build uses.
        sim->setFault("GET", kClubApi + "/accounting/transactions", fault);
        ApiService api;
        if (expected) {
            QCOMPARE(recordsOf(awaitTask(api.getAccountingTransactions())), *expected);
        } else {
            QVERIFY_THROWS_EXCEPTION(FormatError, awaitTask(api.getAccountingTransactions()));
        }
    }

    // A club's whole ledger: read off the calling thread, in slices, with a parser of its own; the
    // same records in the same order, and one text for each repeated value.
    void largeLedgerOverTheBackend()
    {
        const char* const categories[] = {"Licences", "Buvette", "Arbitrage", " Don "};
        Json list = Json::array();
        for (int i = 0; i < 3000; ++i) {
            // Six values of i match (7, 507, 1007, 1507, 2007 and 2507), which is why 2994 of the
            // 3000 items are expected below.
            if (i % 500 == 7) {
                list.push_back(i); // not a record
                continue;
            }
            // Values repeat on purpose: dates cycle over 400 days, categories over four texts and
            // created-at times over nine, so there are duplicates to share. Every fifth amount is
            // written as text, and the "bad" dates exercise the epoch ordering at scale.
            list.push_back({{"id", std::to_string(i)},
                            {"date_iso", i % 97 == 0 ? std::string("bad")
                                                     : QDate(2025, 1, 1).addDays(i % 400).toString(Qt::ISODate).toStdString()},
                            {"description", "Operation " + std::to_string(i)},
                            {"amount", i % 5 == 0 ? Json(std::to_string(i) + ".5") : Json(i * 1.25)},
                            {"type", i % 3 == 0 ? "Income" : "expense"},
                            {"category", categories[i % 4]},
                            {"created_at_iso", "2026-01-0" + std::to_string(1 + i % 9) + "T10:00:00.000"}});
        }
        const Json seed{{"accounting_transactions", list}};
        // Guards the premise of the test: if the loop or the records shrink below 256 KiB, this
        // fails instead of quietly testing a small body.
        QVERIFY(json::dump(seed).size() > 256 * 1024);
        SimFixture sim(seed);
        ApiService api;
        const auto read = awaitTask(api.getAccountingTransactions());
        const auto expected = AccountingTransactionEntry::listFromJson(Json{{"transactions", list}});
        QCOMPARE(read.size(), 2994);
        QCOMPARE(recordsOf(read), recordsOf(expected));
        // Unreadable dates count as the epoch, older than every generated date from 2025 on, so
        // one of them closes the list.
        QCOMPARE(read.last().dateIso, QStringLiteral("bad"));

        // Maps each text to the character buffer where it was first seen. The pointers stay valid
        // because the list outlives the loop, and constData does not detach a shared string.
        QHash<QString, const QChar*> texts;
        for (const auto& entry : read) {
            for (const QString* text : {&entry.dateIso, &entry.category, &entry.createdAtIso}) {
                // The first time a text is met the default is its own buffer, so the check passes;
                // later equal texts must point to that same buffer, since equal contents alone
                // would not prove sharing.
                const QChar* data = texts.value(*text, text->constData());
                QVERIFY2(data == text->constData(), qPrintable(*text));
                texts.insert(*text, data);
            }
        }
    }

    void settingsRecord()
    {
        AccountingSettingsResponse settings;
        settings.openingBalance = 100;
        settings.updatedAt = QStringLiteral("2026-11-14T09:30:15.250");
        // The balance is written as 100.0 even for a whole number, and the key order is fixed,
        // because the dumped text also becomes the payload of the hidden row.
        QCOMPARE(json::dump(settings.toJson()),
                 QByteArray(R"({"opening_balance":100.0,"updated_at":"2026-11-14T09:30:15.250"})"));
        const auto slide = settings.toHomeSlideEntry();
        QCOMPARE(slide, HomeSlideEntry(QStringLiteral("__accounting_settings"), false, 9995,
                                       QStringLiteral("accounting_settings"),
                                       QString::fromUtf8(json::dump(settings.toJson())), false));
        // The first matching row whose payload is an object, by label or by tag.
        const QList<HomeSlideEntry> rows{
            HomeSlideEntry(QStringLiteral("__accounting_settings"), false, 9995, {}, QStringLiteral("[1]"),
                           false),
            HomeSlideEntry(QStringLiteral("other"), false, 0, QStringLiteral("accounting_settings"),
                           QStringLiteral(R"({"opening_balance": "12,5", "updated_at": 3})"), false),
            slide,
        };
        // The first row matches by label but holds an array, so it is skipped. The second matches
        // by its tag alone and wins, although its "12,5" reads as 0 and its numeric time becomes
        // the text "3". A result of 100 would mean the third row was used.
        const auto read = AccountingSettingsResponse::fromSlides(rows);
        QCOMPARE(read.openingBalance, 0.0);
        QCOMPARE(read.updatedAt, QStringLiteral("3"));
        QCOMPARE(AccountingSettingsResponse::fromSlides({}).openingBalance, 0.0);
    }

    // ---- Transactions over the backend ----

    void createAndUpdateRequests()
    {
        SimFixture sim;
        ApiService api;
        // The padded arguments and the upper-case type show that the call cleans its input before
        // sending: the expected body has the trimmed texts and "income".
        const auto created = awaitTask(api.createAccountingTransaction(
            250, QStringLiteral(" Buvette "), QStringLiteral("2026-11-13"),
            QStringLiteral("  Recette match U15 "), QStringLiteral(" INCOME ")));
        // The identifier is the clock in microseconds, made from a millisecond value, so with the
        // fixed time it ends in 250000.
        const qint64 micros = kNow.toMSecsSinceEpoch() * 1000;
        auto request = lastRequest(sim);
        QCOMPARE(request.method, std::string("POST"));
        QCOMPARE(request.target, kClubApi + "/accounting/transactions");
        // The body is compared as text, which pins the key order, the 250.0 form of the amount and
        // the identifier being sent as a string.
        QCOMPARE(request.body,
                 "{\"id\":\"" + std::to_string(micros) +
                     "\",\"date_iso\":\"2026-11-13\",\"description\":\"Recette match U15\",\"amount\":250.0,"
                     R"("type":"income","category":"Buvette","created_at_iso":"2026-11-14T09:30:15.250"})");
        QCOMPARE(created.id, QString::number(micros));
        QCOMPARE(created.type, QStringLiteral("income"));

        // Same clock tick: still a new identifier.
        const auto second = awaitTask(
            api.createAccountingTransaction(1.5, QStringLiteral("Materiel"), QStringLiteral("2026-11-13"),
                                            QStringLiteral("Ballons"), QStringLiteral("expense")));
        // The clock is frozen, so an identifier taken from the time alone would repeat; a
        // collision would mix up two records.
        QVERIFY(second.id != created.id);
        QCOMPARE(awaitTask(api.getAccountingTransactions()).size(), 2);

        // An update keeps the identifier and the first-recorded time it is given.
        const auto updated = awaitTask(api.updateAccountingTransaction(
            300, QStringLiteral("Buvette"), QStringLiteral("2026-11-01T08:00:00.000"),
            QStringLiteral("2026-11-13"), QStringLiteral("Recette"), created.id, QStringLiteral("income")));
        request = lastRequest(sim);
        QCOMPARE(request.target, kClubApi + "/accounting/transactions");
        QCOMPARE(request.body,
                 "{\"id\":\"" + std::to_string(micros) +
                     "\",\"date_iso\":\"2026-11-13\",\"description\":\"Recette\",\"amount\":300.0,"
                     R"("type":"income","category":"Buvette","created_at_iso":"2026-11-01T08:00:00.000"})");
        QCOMPARE(updated.amount, 300.0);
        const auto all = awaitTask(api.getAccountingTransactions());
        // Still two records: sending a known identifier replaced the stored one instead of adding
        // a third.
        QCOMPARE(all.size(), 2);
        QCOMPARE(lastRequest(sim).target, kClubApi + "/accounting/transactions");

        // Counts requests of every method before the invalid calls, so the equality below proves
        // that a missing identifier is refused before anything is sent.
        const size_t before = sim->countRequests("*", kClubApi);
        QVERIFY_THROWS_EXCEPTION(MissingIdentifierError, awaitTask(api.updateAccountingTransaction(
                                                             1, {}, {}, {}, {}, QString(), {})));
        QVERIFY_THROWS_EXCEPTION(MissingIdentifierError,
                                 awaitTask(api.deleteAccountingTransaction(QString())));
        QCOMPARE(sim->countRequests("*", kClubApi), before);
    }

    // Separates an empty answer from an unreadable one. With an empty body, create returns the
    // record it sent, including the created-at time from the fixed clock; with HTML in the body it
    // throws FormatError, although the status is 200 both times.
    void answersWithoutTransactionReadTheSentObject()
    {
        SimFixture sim;
        ApiService api;
        clubsim::Fault fault;
        fault.status = 200;
        fault.body = "";
        sim->setFault("POST", kClubApi + "/accounting/transactions", fault);
        const auto entry =
            awaitTask(api.createAccountingTransaction(10, QStringLiteral("Don"), QStringLiteral("2026-11-02"),
                                                      QStringLiteral("Don"), QStringLiteral("income")));
        QCOMPARE(entry.category, QStringLiteral("Don"));
        QCOMPARE(entry.createdAtIso, QStringLiteral("2026-11-14T09:30:15.250"));
        fault.body = "<html>";
        sim->setFault("POST", kClubApi + "/accounting/transactions", fault);
        QVERIFY_THROWS_EXCEPTION(FormatError, awaitTask(api.createAccountingTransaction(
                                                  1, {}, {}, {}, QStringLiteral("expense"))));
    }

    void deleteAndFailureMessages()
    {
        SimFixture sim(Json{{"accounting_transactions",
                             Json::array({{{"id", "a/b"}, {"amount", 5.0}, {"date_iso", "2026-11-01"}}})}});
        ApiService api;
        awaitTask(api.deleteAccountingTransaction(QStringLiteral("a/b")));
        QCOMPARE(lastRequest(sim).method, std::string("DELETE"));
        // The slash in the identifier has to travel as %2F; left as it is, it would split the
        // identifier into two path segments. The raw path is checked because it keeps the encoding
        // visible.
        QCOMPARE(lastRequest(sim).rawPath, kClubApi + "/accounting/transactions/a%2Fb");
        QVERIFY(awaitTask(api.getAccountingTransactions()).isEmpty());

        // The record is already gone, so the second delete gets the backend's own 404, and the
        // message carries the status followed by the answer's body.
        const QString missing = failureMessageOf(api.deleteAccountingTransaction(QStringLiteral("a/b")));
        QVERIFY2(missing.startsWith(QStringLiteral("HTTP 404: {\"code\":\"not_found\"")),
                 qPrintable(missing));
        clubsim::Fault fault;
        fault.status = 500;
        sim->setFault("*", kClubApi + "/accounting/transactions", fault);
        // With an empty body the separator stays, so the message ends in a colon and a space.
        QCOMPARE(failureMessageOf(api.getAccountingTransactions()), QStringLiteral("HTTP 500: "));
        QCOMPARE(failureMessageOf(api.createAccountingTransaction(1, {}, {}, {}, {})),
                 QStringLiteral("HTTP 500: "));
    }

    // ---- Opening balance ----

    void settingsFromTheResource()
    {
        SimFixture sim(seedWithRow());
        ApiService api;
        const auto settings = awaitTask(api.getAccountingSettings());
        QCOMPARE(settings.openingBalance, 2400.5);
        QCOMPARE(settings.updatedAt, QStringLiteral("2026-08-01 10:00:00"));
        // The seed holds usable hidden rows, so a count of zero shows that a good answer from the
        // resource keeps the slide store out of the read.
        QCOMPARE(sim->countRequests("GET", kClubApi + "/home-slides"), size_t(0));

        const auto saved = awaitTask(api.saveAccountingSettings(100));
        // The client sends the balance alone and leaves the update time to the backend.
        QCOMPARE(lastRequest(sim).body, std::string(R"({"opening_balance":100.0})"));
        QCOMPARE(saved.openingBalance, 100.0);
        QVERIFY(!saved.updatedAt.isEmpty()); // the backend's time
        QCOMPARE(awaitTask(api.getAccountingSettings()).openingBalance, 100.0);
        QCOMPARE(sim->countRequests("POST", kClubApi + "/home-slides"), size_t(0));
    }

    void settingsAnswersOfOtherShapes_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<double>("read");
        QTest::addColumn<double>("saved");
        // An empty 200 still counts as an answer: reading gives 0, and saving returns the 75 that
        // was sent.
        QTest::newRow("empty") << "  " << 0.0 << 75.0;
        QTest::newRow("no settings object") << R"({"settings": [1]})" << 0.0 << 75.0;
        // When the answer does hold a settings object, its value wins over the one sent: saving 75
        // returns 12.25.
        QTest::newRow("settings object") << R"({"settings": {"opening_balance": "12.25"}})" << 12.25 << 12.25;
    }
    void settingsAnswersOfOtherShapes()
    {
        QFETCH(QString, body);
        QFETCH(double, read);
        QFETCH(double, saved);
        SimFixture sim(seedWithRow());
        clubsim::Fault fault;
        fault.status = 200;
        fault.body = body.toStdString();
        sim->setFault("*", kClubApi + "/accounting/settings", fault);
        ApiService api;
        QCOMPARE(awaitTask(api.getAccountingSettings()).openingBalance, read);
        const auto settings = awaitTask(api.saveAccountingSettings(75));
        QCOMPARE(settings.openingBalance, saved);
        QCOMPARE(settings.updatedAt, QString());
        // The seeded rows would have given 1500, so this confirms that a readable 200 of an
        // unexpected shape does not trigger the fallback, for reading or for saving.
        QCOMPARE(sim->countRequests("*", kClubApi + "/home-slides"), size_t(0));
    }

    void settingsFallBackToTheHiddenRow_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("404") << 404 << QByteArray() << 0;
        QTest::newRow("500") << 500 << QByteArray("{\"message\":\"boom\"}") << 0;
        QTest::newRow("200 not JSON") << 200 << QByteArray("<html>") << 0;
        // An answer that cannot be read confirms nothing: the hidden row takes the value too.
        QTest::newRow("200 cut short") << 200 << QByteArray("{\"settings\":{\"opening_balance\":1") << 0;
        QTest::newRow("200 not UTF-8") << 200 << QByteArray("{\"settings\":{\"updated_at\":\"\xff\"}}") << 0;
        // The body is valid and would read as 1, so only the delay can cause the fallback: 1500 ms
        // against the 300 ms limit set in the test.
        QTest::newRow("time-out") << 200 << QByteArray("{\"settings\":{\"opening_balance\":1}}") << 1500;
    }
    void settingsFallBackToTheHiddenRow()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, delayMs);
        // Must be set before the calls so that the delayed row runs out of time; cleanup puts the
        // usual value back.
        detail::accountingTimeoutMs() = 300;
        SimFixture sim(seedWithRow());
        clubsim::Fault fault;
        fault.status = status;
        fault.body = body.toStdString();
        fault.delayMs = delayMs;
        sim->setFault("*", kClubApi + "/accounting/settings", fault);
        ApiService api;

        // The first matching row whose payload is an object (the broken one is passed over).
        const auto read = awaitTask(api.getAccountingSettings());
        // The row with "not json" is passed over and the search stops at the second hidden row, so
        // the 99 of the third is not used.
        QCOMPARE(read.openingBalance, 1500.0);
        QCOMPARE(read.updatedAt, QStringLiteral("2026-07-01"));

        // A failed save posts the one hidden row; the other rows stay.
        const auto saved = awaitTask(api.saveAccountingSettings(1));
        QCOMPARE(saved.openingBalance, 1.0);
        // No backend time is available on this path, so the saved time comes from the local clock,
        // which is why it matches the fixed time exactly.
        QCOMPARE(saved.updatedAt, QStringLiteral("2026-11-14T09:30:15.250"));
        const auto posted = sim->requests("POST", kClubApi + "/home-slides");
        QCOMPARE(posted.size(), size_t(1));
        // The payload is JSON text held inside a JSON string, hence the doubled escaping. The
        // slides array holds just the settings row, so the visible slides are not sent back.
        QCOMPARE(
            posted[0].body,
            std::string(
                R"({"slides":[{"team_label":"__accounting_settings","is_visible":false,"display_order":9995,)"
                R"("sponsor_label":"accounting_settings",)"
                "\"sponsor_image_url\":\"{\\\"opening_balance\\\":1.0,\\\"updated_at\\\":\\\"2026-11-14T09:"
                "30:15.250\\\"}\","
                R"("sponsor_is_asset":false}]})"));
        const auto again = awaitTask(api.getAccountingSettings());
        // Reading again gives 1 and not the old 1500, so the posted row is now the one the search
        // finds first.
        QCOMPARE(again.openingBalance, 1.0);
        const auto slides = awaitTask(api.getHomeSlides()).slides;
        // The seed had four rows and there are still four: the post neither added a fifth nor
        // emptied the rest, and the visible slide keeps its first place.
        QCOMPARE(slides.size(), 4);
        QCOMPARE(slides[0].teamLabel, QStringLiteral("U13 A"));
    }

    // With the resource missing and no hidden row in the store, the result is a default record
    // with a zero balance and an empty time, not an error.
    void settingsWithoutAnyRow()
    {
        SimFixture sim;
        clubsim::Fault fault;
        fault.status = 404;
        sim->setFault("*", kClubApi + "/accounting/settings", fault);
        ApiService api;
        const auto read = awaitTask(api.getAccountingSettings());
        QCOMPARE(read.openingBalance, 0.0);
        QCOMPARE(read.updatedAt, QString());
    }

    void fallbackFailuresPropagate()
    {
        SimFixture sim(seedWithRow());
        clubsim::Fault fault;
        fault.status = 500;
        sim->setFault("*", kClubApi + "/accounting/settings", fault);
        // The text is set only for the slides route, so its appearance in a message shows that the
        // error came from the fallback and not from the settings request.
        fault.body = "slides down";
        sim->setFault("*", kClubApi + "/home-slides", fault);
        ApiService api;
        // A failed read of the slides reports the status alone, while a failed save also includes
        // the answer's body; callers see these two different forms.
        QCOMPARE(failureMessageOf(api.getAccountingSettings()), QStringLiteral("HTTP 500"));
        QCOMPARE(failureMessageOf(api.saveAccountingSettings(5)), QStringLiteral("HTTP 500: slides down"));
    }
};

// Supplies main and runs the private slots as tests. The moc include after it is needed because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(AccountingTest)
#include "tst_api_accounting.moc"
