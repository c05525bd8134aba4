// Accounting: transaction records and requests, and the opening balance with its fallback to the
// hidden row of the home-slides store.

#include "services/api/api_service.h"
#include "services/net/app_error.h"
#include "core/clock.h"
#include "support/await_task.h"
#include "support/sim_fixture.h"

#include <QtTest>

using clubsim::Json;
using clubsim::kClubApi;

namespace {

const QDateTime kNow(QDate(2026, 11, 14), QTime(9, 30, 15, 250));

AccountingTransactionEntry transaction(const char* text)
{
    return AccountingTransactionEntry::fromMap(Json::parse(text));
}

Json accountingRow(const std::string& payload)
{
    return Json{{"team_label", "__accounting_settings"},
                {"is_visible", false},
                {"display_order", 9995},
                {"sponsor_label", "accounting_settings"},
                {"sponsor_image_url", payload},
                {"sponsor_is_asset", false}};
}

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

class AccountingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Clock::setNowProvider([] { return kNow; });
        detail::accountingTimeoutMs() = 10000;
    }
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
        QTest::newRow("Income with blanks") << R"({"type": " Income ", "amount": 12})"
                                            << "income" << 12.0;
        QTest::newRow("other word") << R"({"type": "refund", "amount": "12.5"})"
                                    << "expense" << 12.5;
        QTest::newRow("decimal comma") << R"({"type": "income", "amount": "12,5"})"
                                       << "income" << 0.0;
        QTest::newRow("missing") << R"({})"
                                 << "expense" << 0.0;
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
        QCOMPARE(transaction(R"({"date_iso": "2026-09-05"})").date(),
                 QDateTime(QDate(2026, 9, 5), QTime(0, 0)));
        QCOMPARE(transaction(R"({"date_iso": "2026-09-05T12:00:00Z"})").date(),
                 QDateTime(QDate(2026, 9, 5), QTime(14, 0))); // Paris summer time
        QCOMPARE(transaction(R"({"date_iso": "05/09/2026"})").date(), QDateTime::fromMSecsSinceEpoch(0));
        const auto list = AccountingTransactionEntry::listFromJson(
            Json::parse("{\"transactions\": [{\"id\": \"old\", \"date_iso\": \"2026-01-02\"}, {\"id\": "
                        "\"bad\", \"date_iso\": \"x\"}, 7,\n"
                        "                                 {\"id\": \"new\", \"date_iso\": \"2026-10-01 "
                        "08:00:00\"}, {\"id\": \"mid\", \"date_iso\": \"2026-05-01\"}]}"));
        QStringList ids;
        for (const auto& entry : list) {
            ids.append(entry.id);
        }
        QCOMPARE(ids, (QStringList{"new", "mid", "old", "bad"}));
        QVERIFY(AccountingTransactionEntry::listFromJson(Json::parse(R"([{"id": 1}])")).isEmpty());
    }

    void settingsRecord()
    {
        AccountingSettingsResponse settings;
        settings.openingBalance = 100;
        settings.updatedAt = QStringLiteral("2026-11-14T09:30:15.250");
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
        const auto created = awaitTask(api.createAccountingTransaction(
            250, QStringLiteral(" Buvette "), QStringLiteral("2026-11-13"),
            QStringLiteral("  Recette match U15 "), QStringLiteral(" INCOME ")));
        const qint64 micros = kNow.toMSecsSinceEpoch() * 1000;
        auto request = lastRequest(sim);
        QCOMPARE(request.method, std::string("POST"));
        QCOMPARE(request.target, kClubApi + "/accounting/transactions");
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
        QCOMPARE(all.size(), 2);
        QCOMPARE(lastRequest(sim).target, kClubApi + "/accounting/transactions");

        const size_t before = sim->countRequests("*", kClubApi);
        QVERIFY_THROWS_EXCEPTION(MissingIdentifierError, awaitTask(api.updateAccountingTransaction(
                                                             1, {}, {}, {}, {}, QString(), {})));
        QVERIFY_THROWS_EXCEPTION(MissingIdentifierError,
                                 awaitTask(api.deleteAccountingTransaction(QString())));
        QCOMPARE(sim->countRequests("*", kClubApi), before);
    }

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
        QCOMPARE(lastRequest(sim).rawPath, kClubApi + "/accounting/transactions/a%2Fb");
        QVERIFY(awaitTask(api.getAccountingTransactions()).isEmpty());

        const QString missing = failureMessageOf(api.deleteAccountingTransaction(QStringLiteral("a/b")));
        QVERIFY2(missing.startsWith(QStringLiteral("HTTP 404: {\"code\":\"not_found\"")),
                 qPrintable(missing));
        clubsim::Fault fault;
        fault.status = 500;
        sim->setFault("*", kClubApi + "/accounting/transactions", fault);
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
        QCOMPARE(sim->countRequests("GET", kClubApi + "/home-slides"), size_t(0));

        const auto saved = awaitTask(api.saveAccountingSettings(100));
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
        QTest::newRow("empty") << "  " << 0.0 << 75.0;
        QTest::newRow("no settings object") << R"({"settings": [1]})" << 0.0 << 75.0;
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
        QCOMPARE(sim->countRequests("*", kClubApi + "/home-slides"), size_t(0));
    }

    void settingsFallBackToTheHiddenRow_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("404") << 404 << "" << 0;
        QTest::newRow("500") << 500 << "{\"message\":\"boom\"}" << 0;
        QTest::newRow("200 not JSON") << 200 << "<html>" << 0;
        QTest::newRow("time-out") << 200 << "{\"settings\":{\"opening_balance\":1}}" << 1500;
    }
    void settingsFallBackToTheHiddenRow()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(int, delayMs);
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
        QCOMPARE(read.openingBalance, 1500.0);
        QCOMPARE(read.updatedAt, QStringLiteral("2026-07-01"));

        // A failed save posts the one hidden row; the other rows stay.
        const auto saved = awaitTask(api.saveAccountingSettings(1));
        QCOMPARE(saved.openingBalance, 1.0);
        QCOMPARE(saved.updatedAt, QStringLiteral("2026-11-14T09:30:15.250"));
        const auto posted = sim->requests("POST", kClubApi + "/home-slides");
        QCOMPARE(posted.size(), size_t(1));
        QCOMPARE(
            posted[0].body,
            std::string(
                R"({"slides":[{"team_label":"__accounting_settings","is_visible":false,"display_order":9995,)"
                R"("sponsor_label":"accounting_settings",)"
                "\"sponsor_image_url\":\"{\\\"opening_balance\\\":1.0,\\\"updated_at\\\":\\\"2026-11-14T09:"
                "30:15.250\\\"}\","
                R"("sponsor_is_asset":false}]})"));
        const auto again = awaitTask(api.getAccountingSettings());
        QCOMPARE(again.openingBalance, 1.0);
        const auto slides = awaitTask(api.getHomeSlides()).slides;
        QCOMPARE(slides.size(), 4);
        QCOMPARE(slides[0].teamLabel, QStringLiteral("U13 A"));
    }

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
        fault.body = "slides down";
        sim->setFault("*", kClubApi + "/home-slides", fault);
        ApiService api;
        QCOMPARE(failureMessageOf(api.getAccountingSettings()), QStringLiteral("HTTP 500"));
        QCOMPARE(failureMessageOf(api.saveAccountingSettings(5)), QStringLiteral("HTTP 500: slides down"));
    }
};

QTEST_MAIN(AccountingTest)
#include "tst_api_accounting.moc"
