// Home slides and the hidden settings rows: row reading rules, the readers and writers of every
// hidden row with their tolerance of malformed payloads, and round trips through the local backend
// that leave the other rows in place.

#include "services/api/api_service.h"
#include "services/net/app_error.h"
#include "core/clock.h"
#include "support/await_task.h"
#include "support/sim_fixture.h"

#include <QtTest>

using clubsim::Json;
using clubsim::kClubApi;

namespace {

// Builds a hidden row as the settings use them: the tag travels in the sponsor label and the
// payload in the sponsor image address. Visibility, order and asset flag are fixed, as the readers
// tested with it go by label, tag and payload.
HomeSlideEntry row(const QString& label, const QString& tag, const QString& payload)
{
    return HomeSlideEntry(label, false, 9999, tag, payload, false);
}

// Uses the key names of the stored rows, so that the result can go straight into the backend's
// seed.
Json teamSlide(const char* team, int order, const char* sponsor)
{
    return Json{{"team_label", team},       {"is_visible", true},           {"display_order", order},
                {"sponsor_label", sponsor}, {"sponsor_image_url", "s.png"}, {"sponsor_is_asset", false}};
}

// Two visible team slides and one hidden row whose payload is JSON kept as text. They are the
// bystanders of the round trip, which checks that saving other rows neither removes nor moves
// them.
Json slidesSeed()
{
    return Json{
        {"home_slides", Json::array({
                            teamSlide("U13 A", 1, "Boulangerie Martin"),
                            teamSlide("Seniors 1", 2, "Garage Lenoir"),
                            {{"team_label", "__accounting_settings"},
                             {"is_visible", false},
                             {"display_order", 9995},
                             {"sponsor_label", "accounting_settings"},
                             {"sponsor_image_url", R"({"opening_balance":1500.0,"updated_at":"2026-08-01"})"},
                             {"sponsor_is_asset", false}},
                        })}};
}

} // namespace

// Hidden settings are ordinary slide rows recognised by a reserved label or, for some, a tag. The
// first sections therefore test reading and writing in memory on hand-made rows; the request
// section then sends the same forms through ApiService to the local backend.
class HomeSlidesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The clock test freezes the time; without this reset the tests after it would run at that
    // fixed moment.
    void cleanup() { Clock::resetNowProvider(); }

    // ---- Rows ----

    void rowReading_data()
    {
        // The order accepts an integer or integer text and otherwise becomes 0. A flag is true for
        // true, 1 or "1" and for no other value tried here.
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("asset");
        QTest::newRow("text order") << R"({"display_order": "12", "is_visible": true})" << true << 12
                                    << false;
        QTest::newRow("fraction order")
            << R"({"display_order": 12.5, "is_visible": "1"})" << true << 0 << false;
        // 12.0 is a fraction by its JSON type, so it reads as 0 and not as 12, although its value
        // is whole.
        QTest::newRow("whole fraction order") << R"({"display_order": 12.0})" << false << 0 << false;
        QTest::newRow("text true is false")
            << R"({"is_visible": "true", "sponsor_is_asset": 1})" << false << 0 << true;
        QTest::newRow("word order") << R"({"display_order": "deux", "sponsor_is_asset": "1"})" << false << 0
                                    << true;
    }
    void rowReading()
    {
        QFETCH(QString, json);
        QFETCH(bool, visible);
        QFETCH(int, order);
        QFETCH(bool, asset);
        const auto slide = HomeSlideEntry::fromMap(Json::parse(json.toStdString()));
        QCOMPARE(slide.isVisible, visible);
        QCOMPARE(slide.displayOrder, order);
        QCOMPARE(slide.sponsorIsAsset, asset);
        // A missing label reads as empty text and is no error; none of the data rows has one.
        QCOMPARE(slide.teamLabel, QString());
    }

    void slideListShapes()
    {
        // Neither a "slides" value that is no list nor a bare list without the "slides" key is an
        // error; both read as no slides.
        QVERIFY(HomeSlidesResponse::fromJson(Json::parse(R"({"slides": "x"})")).slides.isEmpty());
        QVERIFY(HomeSlidesResponse::fromJson(Json::parse(R"([{"team_label": "A"}])")).slides.isEmpty());
        // One item that is not an object fails the whole read.
        QVERIFY_THROWS_EXCEPTION(FormatError, HomeSlidesResponse::fromJson(
                                                  Json::parse(R"({"slides": [{"team_label": "A"}, 3]})")));
    }

    // ---- Result switch ----

    void resultSwitchStoredValue_data()
    {
        // The stored text is a list of key=value parts split at ";". Whatever is missing or
        // unreadable takes the default, Monday-style weekday 1 at 23:59, and numbers out of range
        // move to the nearest limit: 1 to 7, 0 to 23, 0 to 59.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("weekday");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::newRow("blanks everywhere, no weekday") << " hour = 8 ; minute= 5 " << 1 << 8 << 5;
        // The part with no key is ignored, and weekday 9 is brought down to 7.
        QTest::newRow("leading = part, weekday 9") << "=3;weekday=9" << 7 << 23 << 59;
        QTest::newRow("empty") << "" << 1 << 23 << 59;
        QTest::newRow("round trip") << "weekday=5;hour=8;minute=0" << 5 << 8 << 0;
        // Clamping and falling back differ most for the minute: -4 becomes 0, whereas the fallback
        // would be 59. Weekday 0 becomes 1 and hour 30 becomes 23.
        QTest::newRow("clamped, not replaced") << "weekday=0;hour=30;minute=-4" << 1 << 23 << 0;
        // A word, an empty value and a fraction are all unreadable, so 7.5 gives 59 and not 7.
        QTest::newRow("unreadable takes the fallback") << "weekday=x;hour=;minute=7.5" << 1 << 23 << 59;
        QTest::newRow("later part wins") << "hour=4;hour=6" << 1 << 6 << 59;
        QTest::newRow("keys are case-sensitive") << "Hour=4;MINUTE=3;foo=1" << 1 << 23 << 59;
        // A second "=" spoils the part. "hour=2=3" gives the fallback 23, neither 2 nor 3.
        QTest::newRow("value with =") << "minute==5;hour=2=3" << 1 << 23 << 59;
    }
    void resultSwitchStoredValue()
    {
        QFETCH(QString, text);
        QFETCH(int, weekday);
        QFETCH(int, hour);
        QFETCH(int, minute);
        const auto settings = HomeResultSwitchSettings::fromStoredValue(text);
        QCOMPARE(settings.weekday, weekday);
        QCOMPARE(settings.hour, hour);
        QCOMPARE(settings.minute, minute);
    }

    void resultSwitchRows()
    {
        HomeResultSwitchSettings friday;
        friday = friday.copyWith(5, 8, 0);
        QCOMPARE(friday.toStoredValue(), QStringLiteral("weekday=5;hour=8;minute=0"));
        // Both a nullopt and an argument left out keep the present value, so only the hour
        // changes.
        QCOMPARE(friday.copyWith(std::nullopt, 21).toStoredValue(),
                 QStringLiteral("weekday=5;hour=21;minute=0"));
        QCOMPARE(json::dump(friday.toJson()), QByteArray(R"({"weekday":5,"hour":8,"minute":0})"));
        const auto slide = friday.toHomeSlideEntry();
        QCOMPARE(slide, HomeSlideEntry(QStringLiteral("__home_result_switch_settings"), false, 9999,
                                       QStringLiteral("home_result_switch"),
                                       QStringLiteral("weekday=5;hour=8;minute=0"), false));
        // Only the label counts; the first labelled row wins.
        const QList<HomeSlideEntry> rows{
            row(QStringLiteral("x"), QStringLiteral("home_result_switch"), QStringLiteral("weekday=3")),
            row(QStringLiteral("__home_result_switch_settings"), {}, QStringLiteral("hour=4")),
            row(QStringLiteral("__home_result_switch_settings"), {}, QStringLiteral("hour=5"))};
        // The first row has the right tag but not the label, so its weekday=3 is not used. Of the
        // two labelled rows the first gives hour 4, and the weekday and minute it lacks take the
        // defaults 1 and 59, not values from the row after it.
        QCOMPARE(HomeResultSwitchSettings::fromSlides(rows), HomeResultSwitchSettings().copyWith(1, 4, 59));
        QVERIFY(HomeResultSwitchSettings::isSettingsEntry(rows[1]));
        QVERIFY(!HomeResultSwitchSettings::isSettingsEntry(rows[0]));
        // With no settings row at all the reader gives the defaults, so callers need no special
        // case for a fresh backend.
        QCOMPARE(HomeResultSwitchSettings::fromSlides({}), HomeResultSwitchSettings());
    }

    // ---- Update settings ----

    void updateSettingsRows_data()
    {
        // The payloads become consecutive settings rows, and the address is the one expected from
        // reading them in order. An empty address means that none is configured.
        QTest::addColumn<QStringList>("payloads");
        QTest::addColumn<QString>("address");
        QTest::newRow("plain address trimmed")
            << QStringList{" https://fcvo.fr/m.json "} << "https://fcvo.fr/m.json";
        // A payload that parses as a JSON string is not taken as a plain address; the search moves
        // on to the next row, whose object supplies a trimmed one.
        QTest::newRow("JSON string passed over")
            << QStringList{"\"https://a\"", "{\"manifest_url\": \" https://b \"}"} << "https://b";
        QTest::newRow("number passed over, then none") << QStringList{"42"} << "";
        // An object ends the search even without the key, so the usable address in the later row
        // is not reached. A JSON string or number, by contrast, is passed over.
        QTest::newRow("object without the key") << QStringList{R"({"x": 1})", " https://late "} << "";
        QTest::newRow("empty payload") << QStringList{""} << "";
        QTest::newRow("no rows") << QStringList{} << "";
    }
    void updateSettingsRows()
    {
        QFETCH(QStringList, payloads);
        QFETCH(QString, address);
        // Starts with a team slide whose image address looks like a valid one; it must never be
        // picked, since neither its label nor its tag matches.
        QList<HomeSlideEntry> rows{
            row(QStringLiteral("U13"), QStringLiteral("Sponsor"), QStringLiteral("https://no"))};
        // Payloads 0, 2 and so on sit in rows known by label alone, the odd ones in rows known by
        // tag alone. In the two-payload cases the second is thus found only through its tag.
        for (int i = 0; i < payloads.size(); ++i) {
            // Rows match by label or by tag.
            rows.append(i % 2 == 0 ? row(QStringLiteral("__desktop_update_settings"), {}, payloads[i])
                                   : row(QStringLiteral("other"), QStringLiteral("desktop_update_settings"),
                                         payloads[i]));
        }
        QCOMPARE(DesktopAppUpdateSettings::fromSlides(rows).manifestUrl, address);
    }

    // ---- Live results ----

    void liveResultReading()
    {
        // One object with a type twist in nearly every field: "2" reads as 2, 1.5 as 0, and a null
        // name takes the default. Flags are more lenient than those of a slide row, as the text
        // "TRUE" counts as true here.
        const auto entry = HomeLiveResultEntry::fromMap(Json::parse(
            "{\"team_id\": 12, \"club_score\": \"2\", \"opponent_score\": 1.5, \"club_is_home\": \"TRUE\",\n"
            "                \"clock_running\": 1, \"elapsed_seconds\": \"600\", \"events\": [{\"minute\": "
            "3}, \"x\", 4],\n"
            "                \"raw\": [1], \"opponent_name\": null}"));
        QCOMPARE(entry.teamId, QStringLiteral("12"));
        QCOMPARE(entry.clubName, QStringLiteral("ZELK"));
        QCOMPARE(entry.opponentName, QStringLiteral("Adversaire"));
        QCOMPARE(entry.clubScore, 2);
        QCOMPARE(entry.opponentScore, 0);
        QVERIFY(entry.clubIsHome);
        QVERIFY(entry.clockRunning);
        QCOMPARE(entry.elapsedSeconds, 600);
        // Only the object among the three events is kept; the text and the number are left out
        // without failing the read.
        QCOMPARE(entry.events.size(), 1);
        // A raw value that is no object is replaced by an empty object, so later code can rely on
        // its type.
        QVERIFY(entry.raw.is_object() && entry.raw.empty());
        QVERIFY(!entry.opponentLogo.has_value());
        // The row label is derived from the team id, which gives each team a row of its own.
        QCOMPARE(entry.storageTeamLabel(), QStringLiteral("__live_result_12"));
    }

    void liveResultWrittenForm()
    {
        HomeLiveResultEntry entry;
        entry.teamLabel = QStringLiteral("U15 A");
        entry.teamId = QStringLiteral("7");
        entry.matchId = QStringLiteral("m1");
        entry.clubScore = 3;
        entry.clubIsHome = true;
        // The minute is a fraction by type and must come out again as 12.0: events are passed
        // through as they are, not converted.
        entry.events.append(Json{{"type", "goal"}, {"minute", 12.0}});
        entry.raw = Json{{"id", 99}};
        QCOMPARE(
            json::dump(entry.toJson()),
            QByteArray(
                R"({"team_label":"U15 A","team_id":"7","match_id":"m1","club_name":"ZELK",)"
                R"("opponent_name":"Adversaire","club_score":3,"opponent_score":0,"club_is_home":true,)"
                R"("match_date_iso":"","elapsed_seconds":0,"clock_running":false,"clock_snapshot_iso":"",)"
                R"("events":[{"type":"goal","minute":12.0}],"opponent_logo":"","raw":{"id":99}})"));
        const auto slide = entry.toHomeSlideEntry();
        QCOMPARE(slide.teamLabel, QStringLiteral("__live_result_7"));
        QCOMPARE(slide.sponsorLabel, QStringLiteral("live_result"));
        // Live results use 9998, one below the 9999 of the update and result switch rows.
        QCOMPARE(slide.displayOrder, 9998);
        QVERIFY(!slide.isVisible && !slide.sponsorIsAsset);
        // The row reads back into the same entry.
        const auto back = HomeLiveResultEntry::fromSlides({slide});
        QCOMPARE(back.size(), 1);
        // Compares the written texts, which covers every written field at once, the nested events
        // and raw object included.
        QCOMPARE(json::dump(back[0].toJson()), json::dump(entry.toJson()));
    }

    void liveResultRows()
    {
        // Two of the six rows count: the first by its label prefix, the "legacy" one by its tag. A
        // list and broken JSON are skipped without an error, so one damaged row cannot hide the
        // others. The team slide is ignored although its payload would parse.
        const QList<HomeSlideEntry> rows{
            row(QStringLiteral("__live_result_1"), {}, R"({"team_id": "1"})"),
            row(QStringLiteral("__live_result_2"), {}, "[]"),
            row(QStringLiteral("U13"), QStringLiteral("Sponsor"), R"({"team_id": "x"})"),
            row(QStringLiteral("legacy"), QStringLiteral("live_result"), R"({"team_id": "3"})"),
            row(QStringLiteral("__live_result_4"), {}, "{broken"),
            row(QStringLiteral("__home_result_switch_settings"), {}, "weekday=1"),
        };
        const auto entries = HomeLiveResultEntry::fromSlides(rows);
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].teamId, QStringLiteral("1"));
        QCOMPARE(entries[1].teamId, QStringLiteral("3"));
    }

    void liveClock()
    {
        const QDateTime now(QDate(2026, 10, 25), QTime(15, 30, 0)); // the day the clocks go back
        Clock::setNowProvider([now] { return now; });
        HomeLiveResultEntry entry;
        entry.elapsedSeconds = 600;
        entry.clockRunning = true;
        // The snapshot is 90.7 seconds old. Only whole seconds are added, so 600 becomes 690 and
        // is not rounded to 691.
        entry.clockSnapshotIso = detail::localIsoDateTime(now.addMSecs(-90700));
        QCOMPARE(entry.effectiveElapsedSeconds(), 690);
        // A snapshot 30 seconds ahead, as from a device whose clock runs fast, adds nothing; it
        // must not take time off the 600 either.
        entry.clockSnapshotIso = detail::localIsoDateTime(now.addSecs(30));
        QCOMPARE(entry.effectiveElapsedSeconds(), 600);
        entry.clockSnapshotIso = QStringLiteral("hier");
        QCOMPARE(entry.effectiveElapsedSeconds(), 600);
        // The "Z" marks UTC and has to be honoured. Read as local time, the snapshot would be off
        // by the zone's offset instead of being 60 seconds old.
        entry.clockSnapshotIso = now.toUTC().addSecs(-60).toString(Qt::ISODate); // with "Z"
        QCOMPARE(entry.effectiveElapsedSeconds(), 660);
        // The snapshot is still 60 seconds old, but a stopped clock ignores it and shows the
        // stored time.
        entry.clockRunning = false;
        QCOMPARE(entry.effectiveElapsedSeconds(), 600);
    }

    // ---- Requests ----

    void saveSendsTheWrittenForm()
    {
        SimFixture sim;
        ApiService api;
        // The client sends exactly the rows it is given; the backend refuses a row without a label.
        const QString refused = failureMessageOf(api.saveHomeSlides(
            {HomeSlideEntry(QStringLiteral("U13 A"), true, 2, QStringLiteral("Boulangerie"),
                            QStringLiteral("assets/sponsor.png"), true),
             HomeSlideEntry()}));
        // A failed save reports the status followed by the answer's body, here a JSON object.
        QVERIFY2(refused.startsWith(QStringLiteral("HTTP 400: {")), qPrintable(refused));
        // The request is looked at after the refusal: the row without a label did reach the
        // backend, so the client had not filtered it out.
        const auto request = lastRequest(sim);
        QCOMPARE(request.method, std::string("POST"));
        QCOMPARE(request.target, kClubApi + "/home-slides");
        // Pins the key order and the values of a default-built row: empty texts, false flags and
        // order 0 are all written out, none left out.
        QCOMPARE(
            request.body,
            std::string(
                R"({"slides":[{"team_label":"U13 A","is_visible":true,"display_order":2,)"
                R"("sponsor_label":"Boulangerie","sponsor_image_url":"assets/sponsor.png","sponsor_is_asset":true},)"
                R"({"team_label":"","is_visible":false,"display_order":0,"sponsor_label":"",)"
                R"("sponsor_image_url":"","sponsor_is_asset":false}]})"));
        QVERIFY(request.header("Content-Type").rfind("application/json", 0) == 0);
    }

    void failureMessages()
    {
        SimFixture sim;
        ApiService api;
        clubsim::Fault fault;
        // Even 201 is a failure here. Saving adds the trimmed body to the message, while the two
        // reads give the status alone.
        fault.status = 201;
        fault.body = " created ";
        sim->setFault("*", kClubApi + "/home-slides", fault);
        QCOMPARE(failureMessageOf(api.saveHomeSlides({})), QStringLiteral("HTTP 201: created"));
        QCOMPARE(failureMessageOf(api.getHomeSlides()), QStringLiteral("HTTP 201"));
        QCOMPARE(failureMessageOf(api.getDesktopAppUpdateSettings()), QStringLiteral("HTTP 201"));
        sim->clearFaults();
        fault.status = 500;
        // With no body set, the save message ends right after the colon and blank; the expected
        // text keeps that trailing blank.
        fault.body.reset();
        sim->setFault("*", kClubApi + "/home-slides", fault);
        QCOMPARE(failureMessageOf(api.saveHomeResultSwitchSettings(HomeResultSwitchSettings())),
                 QStringLiteral("HTTP 500: "));
        QCOMPARE(failureMessageOf(api.saveHomeLiveResult(HomeLiveResultEntry())),
                 QStringLiteral("HTTP 500: "));
        sim->clearFaults();
        // A status of 200 does not make a read succeed. Broken JSON, and then a slide item that is
        // no object, both surface as a FormatError and not as empty settings.
        fault.status = 200;
        fault.body = "{oops";
        sim->setFault("GET", kClubApi + "/home-slides", fault);
        QVERIFY_THROWS_EXCEPTION(FormatError, awaitTask(api.getHomeResultSwitchSettings()));
        fault.body = R"({"slides": ["x"]})";
        sim->setFault("GET", kClubApi + "/home-slides", fault);
        QVERIFY_THROWS_EXCEPTION(FormatError, awaitTask(api.getHomeSlides()));
    }

    void hiddenRowsRoundTripAndKeepTheOtherRows()
    {
        SimFixture sim(slidesSeed());
        ApiService api;
        // The seed has neither row, so both reads give their defaults. This shows that the values
        // read back later come from the saves.
        QCOMPARE(awaitTask(api.getDesktopAppUpdateSettings()).manifestUrl, QString());
        QCOMPARE(awaitTask(api.getHomeResultSwitchSettings()), HomeResultSwitchSettings());

        awaitTask(api.saveDesktopAppUpdateSettings(QStringLiteral("  https://fcvo.fr/zelk/manifest.json ")));
        // Only the one changed row is sent; keeping the others is left to the backend. The payload
        // is JSON stored as text inside JSON, hence the escaped quotes around the trimmed address.
        QCOMPARE(
            lastRequest(sim).body,
            std::string(
                R"({"slides":[{"team_label":"__desktop_update_settings","is_visible":false,)"
                R"("display_order":9999,"sponsor_label":"desktop_update_settings",)"
                "\"sponsor_image_url\":\"{\\\"manifest_url\\\":\\\"https://fcvo.fr/zelk/manifest.json\\\"}\","
                R"("sponsor_is_asset":false}]})"));
        awaitTask(api.saveHomeResultSwitchSettings(HomeResultSwitchSettings().copyWith(5, 8, 0)));
        HomeLiveResultEntry live;
        live.teamId = QStringLiteral("12");
        live.clubScore = 2;
        awaitTask(api.saveHomeLiveResult(live));
        // Another team id makes another label, so this save adds a row beside that of team 12
        // instead of replacing it.
        live.teamId = QStringLiteral("14");
        awaitTask(api.saveHomeLiveResult(live));
        live.clubScore = 3; // a later score of the same team replaces its row
        awaitTask(api.saveHomeLiveResult(live));

        QCOMPARE(awaitTask(api.getDesktopAppUpdateSettings()).manifestUrl,
                 QStringLiteral("https://fcvo.fr/zelk/manifest.json"));
        QCOMPARE(awaitTask(api.getHomeResultSwitchSettings()), HomeResultSwitchSettings().copyWith(5, 8, 0));
        const auto slides = awaitTask(api.getHomeSlides()).slides;
        // The slide read returns hidden rows along with the team slides, so the live results can
        // be picked from the same list.
        const auto lives = HomeLiveResultEntry::fromSlides(slides);
        QCOMPARE(lives.size(), 2);
        QCOMPARE(lives[0].teamId, QStringLiteral("12"));
        // Team 14 shows the score of the last save, in one row and in its original place after
        // team 12.
        QCOMPARE(lives[1].clubScore, 3);
        // Team slides and the accounting row are still there, unchanged, in their place.
        QCOMPARE(slides.size(), 7);
        // The total of 7 is made of 3 seeded rows, one update row, one result switch row and 2
        // live results. The seeded ones still lead the list.
        QCOMPARE(slides[0],
                 HomeSlideEntry(QStringLiteral("U13 A"), true, 1, QStringLiteral("Boulangerie Martin"),
                                QStringLiteral("s.png"), false));
        QCOMPARE(slides[1].teamLabel, QStringLiteral("Seniors 1"));
        QCOMPARE(AccountingSettingsResponse::fromSlides(slides).openingBalance, 1500.0);

        // Saving a changed team slide keeps the hidden rows.
        auto edited = slides[1];
        edited.isVisible = false;
        // Sends just the two team slides. The other five rows are not in the request, yet the
        // count stays at 7 and the result switch still reads weekday 5.
        awaitTask(api.saveHomeSlides({slides[0], edited}));
        const auto after = awaitTask(api.getHomeSlides()).slides;
        QCOMPARE(after.size(), 7);
        QVERIFY(!after[1].isVisible);
        QCOMPARE(awaitTask(api.getHomeResultSwitchSettings()).weekday, 5);
    }
};

// Unlike a guiless main, this creates a GUI or widgets application when the test is linked with
// those modules. The moc file below is needed because the Q_OBJECT class is declared in this
// source file.
QTEST_MAIN(HomeSlidesTest)
#include "tst_api_home_slides.moc"
