// Users and players: record reading rules and the exact requests of every operation.

#include "core/in_slices.h"
#include "services/api/api_service.h"
#include "services/api/json_read.h"
#include "services/net/app_error.h"
#include "services/net/response_cache.h"
#include "support/await_task.h"
#include "support/sim_fixture.h"

#include <QSet>
#include <QtTest>
#include <algorithm>

using clubsim::Json;

namespace {
UserEntry user(const char* text)
{
    return UserEntry::fromJson(Json::parse(text));
}

PlayersResponse players(const char* text)
{
    return PlayersResponse::fromJson(Json::parse(text));
}

// Gives a marker text when nothing was sent, so a comparison fails with a readable message;
// calling back() on an empty list would be undefined.
std::string lastBody(SimFixture& sim, const std::string& method)
{
    const auto requests = sim->requests(method, "/wp-json/club/v1/");
    return requests.empty() ? std::string("<none>") : requests.back().body;
}

// `inner` wrapped in `levels` lists.
std::string nested(int levels, const std::string& inner = "1")
{
    return std::string(static_cast<size_t>(levels), '[') + inner + std::string(static_cast<size_t>(levels), ']');
}

// A players answer whose one player holds `value` as its city.
QByteArray playerWithCity(const std::string& value)
{
    const std::string head = "{\"players\":[{\"first_name\":\"Lina\",\"last_name\":\"Morel\",\"city\":";
    const std::string tail = "},{\"first_name\":\"Hugo\",\"last_name\":\"Bernard\"}]}";
    return QByteArray::fromStdString(head + value + tail);
}
} // namespace

class UsersPlayersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with textForms by the _data suffix and runs that function once per row.
    void textForms_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("string untrimmed") << "\" a \""
                                          << " a ";
        QTest::newRow("integer") << "150"
                                 << "150";
        QTest::newRow("negative integer") << "-3"
                                          << "-3";
        // Integers and doubles stay apart: 150 becomes "150" while 150.0 keeps its decimal part.
        // playerRecords relies on the same difference for payment amounts.
        QTest::newRow("whole double keeps .0") << "150.0"
                                               << "150.0";
        QTest::newRow("fraction") << "12.5"
                                  << "12.5";
        QTest::newRow("shortest round trip") << "0.1"
                                             << "0.1";
        // The written form is not kept; the number is parsed and written again, in positional form
        // at this size. The next row shows a value large enough to switch to an exponent.
        QTest::newRow("exponent written whole") << "2e3"
                                                << "2000.0";
        QTest::newRow("large") << "1e21"
                               << "1e+21";
        QTest::newRow("small") << "1.5e-7"
                               << "1.5e-7";
        // This is 1.5e-5 and is written out in full, while the smaller 1.5e-7 above keeps its
        // exponent.
        QTest::newRow("small positional") << "0.000015"
                                          << "0.000015";
        QTest::newRow("true") << "true"
                              << "true";
        QTest::newRow("false") << "false"
                               << "false";
        // A null reads as an empty text, not as the word null.
        QTest::newRow("null") << "null"
                              << "";
    }
    void textForms()
    {
        QFETCH(QString, json);
        QFETCH(QString, text);
        QCOMPARE(json::textForm(Json::parse(json.toStdString())), text);
    }

    // Both readers are strict about type. A flag is true only for the forms 1, "1" and true among
    // those tried here, and a count does not round or cut a fraction.
    void flagsAndCounts()
    {
        const auto j = [](const char* t) { return Json::parse(t); };
        QVERIFY(json::flag(j("true")));
        QVERIFY(json::flag(j("1")));
        QVERIFY(json::flag(j("\"1\"")));
        QVERIFY(!json::flag(j("\"true\"")));
        // Equal to 1 in value, but a double and not an integer, so it does not count as set.
        QVERIFY(!json::flag(j("1.0")));
        QCOMPARE(json::count(j("\"42\"")), 42);
        QCOMPARE(json::count(j("3.5")), 0);
        // Even a whole double gives 0; only integers and integer texts are accepted in these
        // cases.
        QCOMPARE(json::count(j("3.0")), 0);
        QCOMPARE(json::count(j("\"x\"")), 0);
    }

    void userRoles_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("roles");
        // Entries of a list are taken as they are, apart from empty ones, so the next row keeps
        // its blanks. A text is split at commas and its parts are trimmed.
        QTest::newRow("list drops empty texts") << R"({"roles": ["coach", ""]})" << QStringList{"coach"};
        QTest::newRow("list keeps blanks") << R"({"roles": [" coach "]})" << QStringList{" coach "};
        QTest::newRow("text split at commas")
            << R"({"roles": "coach, parent"})" << QStringList{"coach", "parent"};
        QTest::newRow("role alone") << R"({"role": "coach, parent"})" << QStringList{"coach", "parent"};
        // When both keys are present, roles is used alone; the two are not merged.
        QTest::newRow("roles win over role")
            << R"({"role": "admin", "roles": ["coach"]})" << QStringList{"coach"};
        // Here roles differs from coach_team_ids, where userTextLists expects the text of a JSON
        // list to be decoded. The brackets and quotes stay part of the single role.
        QTest::newRow("text that looks like JSON is not decoded")
            << "{\"roles\": \"[\\\"coach\\\"]\"}" << QStringList{"[\"coach\"]"};
        QTest::newRow("nothing") << R"({})" << QStringList{};
    }
    void userRoles()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, roles);
        QCOMPARE(user(json.toUtf8().constData()).roles, roles);
    }

    void userTextLists_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("ids");
        // Unlike roles, the entries of this list are trimmed: " 12 " becomes "12".
        QTest::newRow("list trimmed") << R"({"coach_team_ids": [" 12 ", ""]})" << QStringList{"12"};
        // The text is decoded as JSON, and its numbers become texts, giving the same result as the
        // comma form in the next row.
        QTest::newRow("text of a JSON list") << R"({"coach_team_ids": "[3, 4]"})" << QStringList{"3", "4"};
        QTest::newRow("comma text") << R"({"coach_team_ids": "3,4"})" << QStringList{"3", "4"};
        // A single number stands for a list of one.
        QTest::newRow("number") << R"({"coach_team_ids": 7})" << QStringList{"7"};
        // The text is valid JSON but not a list, so it is split at commas instead. It holds none,
        // so the whole text becomes one entry.
        QTest::newRow("JSON object text falls back to commas")
            << "{\"coach_team_ids\": \"{\\\"a\\\":1}\"}" << QStringList{"{\"a\":1}"};
        QTest::newRow("null") << R"({"coach_team_ids": null})" << QStringList{};
    }
    void userTextLists()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, ids);
        QCOMPARE(user(json.toUtf8().constData()).coachTeamIds, ids);
    }

    void userStatusAndAlternativeKeys()
    {
        // The default applies only when the key is absent; an empty status, checked further down,
        // stays empty.
        QCOMPARE(user("{}").accountStatus, QStringLiteral("active"));
        QVERIFY(!user("{}").isBanned());
        // The comparison ignores case but does not trim: the leading blank in the next check is
        // enough for the user not to count as banned.
        QVERIFY(user(R"({"account_status": "BANNED"})").isBanned());
        QVERIFY(!user(R"({"account_status": " banned"})").isBanned());
        QCOMPARE(user(R"({"account_status": ""})").accountStatus, QString());
        // A null lets the second spelling of the key take over. An empty text, as in the next
        // check, is a value and stops the search.
        QCOMPARE(user(R"({"firebase_uid": null, "firebaseUid": "u2"})").firebaseUid, QStringLiteral("u2"));
        QCOMPARE(user(R"({"firebase_uid": "", "firebaseUid": "u2"})").firebaseUid, QString());
        QCOMPARE(user(R"({"displayName": "Léa"})").displayName, QStringLiteral("Léa"));
        QCOMPARE(user(R"({"id": 12})").id, QStringLiteral("12"));

        // Entries that are not objects are skipped, so two of the four remain.
        const auto list =
            UsersResponse::fromJson(Json::parse(R"({"users": [1, {"id": 1}, "x", {"id": 2}]})"));
        QCOMPARE(list.users.size(), 2);
        // A value that is no list gives an empty answer, not an error.
        QCOMPARE(UsersResponse::fromJson(Json::parse(R"({"users": "none"})")).users.size(), 0);
    }

    // A player needs a first and a last name that are not empty. Lina has no last name, "junk" is
    // no object and the last entry has an empty first name, so indexes 0, 1 and 2 of the result
    // are Hugo, Ana and Léo.
    void playerRecords()
    {
        const auto list = players(R"({"players": [
            {"id": 1, "first_name": "Lina"},
            {"id": 2, "first_name": "Hugo", "last_name": " "},
            "junk",
            {"id": 3, "first_name": "Ana", "last_name": "Roux", "payment_amount": 150,
             "medical_certificate_date": null, "medical_certificate_name": "2026-09-01"},
            {"id": 4, "first_name": "Léo", "last_name": "Blanc", "payment_amount": 150.0,
             "medical_certificate_date": "2026-10-01", "medical_certificate_name": "2026-09-01"},
            {"id": 5, "first_name": "", "last_name": "Vide"}
        ]})");
        QCOMPARE(list.players.size(), 3);
        // A single blank is not empty, so this player stays, with the blank untrimmed.
        QCOMPARE(list.players[0].lastName, QStringLiteral(" "));
        QCOMPARE(list.players[1].paymentAmount, QStringLiteral("150"));
        // The date was null, so the certificate name takes its place. Léo below has both, and
        // there the date wins.
        QCOMPARE(list.players[1].medicalCertificateDate, QStringLiteral("2026-09-01"));
        QCOMPARE(list.players[2].paymentAmount, QStringLiteral("150.0"));
        QCOMPARE(list.players[2].medicalCertificateDate, QStringLiteral("2026-10-01"));
        // A list at the top level, without the object around it, gives no players, and neither
        // does an object in place of the list.
        QCOMPARE(players(R"([{"first_name": "A", "last_name": "B"}])").players.size(), 0);
        QCOMPARE(players(R"({"players": {"first_name": "A"}})").players.size(), 0);
    }

    // There are two ways to read the same answer, straight from text and from a parsed tree. They
    // must agree, so every rule change has to be made in both.
    void playersReadFromTextMatchesTheTreeReader()
    {
        // The values are picked where two readers could differ: accents, escapes, an exponent, a
        // negative fraction, a null, a boolean as gender, an unknown nested key and entries to be
        // skipped.
        const QByteArray text = R"({"players": [
            {"id": 7, "team_id": 3, "first_name": "Zoé", "last_name": "Ñuñez", "payment_amount": 1e21,
             "phone": "06 12", "extra": {"nested": [1, 2]}, "linked_user_id": null},
            {"first_name": "A"}, 12, null,
            {"id": 8, "first_name": "A\u00e9\n", "last_name": "B", "payment_amount": -0.5, "gender": true}
        ], "total": 2})";
        const auto fast = PlayersResponse::fromJsonText(text);
        const auto tree = PlayersResponse::fromJson(Json::parse(text.toStdString()));
        // Checked before the loop, which indexes both lists with one counter; QCOMPARE leaves the
        // function when it fails.
        QCOMPARE(fast.players.size(), tree.players.size());
        for (qsizetype i = 0; i < fast.players.size(); ++i) {
            const auto& a = fast.players[i];
            const auto& b = tree.players[i];
            QCOMPARE(a.id, b.id);
            QCOMPARE(a.teamId, b.teamId);
            QCOMPARE(a.firstName, b.firstName);
            QCOMPARE(a.lastName, b.lastName);
            QCOMPARE(a.gender, b.gender);
            QCOMPARE(a.phone, b.phone);
            QCOMPARE(a.paymentAmount, b.paymentAmount);
            QCOMPARE(a.linkedUserId, b.linkedUserId);
        }
        // Broken JSON is an error, while valid JSON of the wrong shape, as in the next check, is
        // just an empty list.
        QVERIFY_THROWS_EXCEPTION(FormatError, PlayersResponse::fromJsonText("{\"players\": [}"));
        QCOMPARE(PlayersResponse::fromJsonText("[1,2]").players.size(), 0);
        // A list written twice: the last one, as the tree reader keeps it.
        QCOMPARE(PlayersResponse::fromJsonText(R"({"players": [{"first_name": "A", "last_name": "B"}], "players": []})")
                     .players.size(),
                 0);
    }

    // Equal values of one list are one text in memory (a large club holds thousands of each; a
    // list read in slices side by side holds one per slice); the values themselves are unchanged.
    void playersOfOneListShareRepeatedTexts()
    {
        // The second player has only the certificate name, yet its date must share memory with the
        // first player's, so the sharing has to cover the fallback as well.
        const QByteArray text = R"({"players": [
            {"id": 1, "first_name": "Lina", "last_name": "Roux", "city": "Valbrune", "gender": "Feminin",
             "team_id": 3, "payment_season": "2026 - 2027", "medical_certificate_date": "2026-09-01"},
            {"id": 2, "first_name": "Lina", "last_name": "Roux", "city": "Valbrune", "gender": "Feminin",
             "team_id": 3, "payment_season": "2026 - 2027", "medical_certificate_name": "2026-09-01"},
            {"id": 3, "first_name": "Hugo", "last_name": "Petit", "city": "Orsimont", "gender": "Masculin",
             "team_id": 4}
        ]})";
        // Both readers go through the same checks. The braced list keeps the two results alive for
        // the whole loop.
        for (const PlayersResponse& read :
             {PlayersResponse::fromJsonText(text), PlayersResponse::fromJson(Json::parse(text.toStdString()))}) {
            QCOMPARE(read.players.size(), 3);
            const PlayerEntry& a = read.players[0];
            const PlayerEntry& b = read.players[1];
            const PlayerEntry& c = read.players[2];
            // References, so that the loop looks at the players' own texts; the first element
            // names the field in a failure message.
            const std::tuple<const char*, const QString&, const QString&> repeated[] = {
                {"city", a.city, b.city},
                {"gender", a.gender, b.gender},
                {"team", a.teamId, b.teamId},
                {"season", a.paymentSeason, b.paymentSeason},
                {"certificate", a.medicalCertificateDate, b.medicalCertificateDate}};
            for (const auto& [field, first, second] : repeated) {
                QCOMPARE(first, second);
                // Equal pointers prove that one buffer serves both; comparing the values, as just
                // above, would pass for two separate copies.
                QVERIFY2(first.constData() == second.constData(), field);
            }
            QCOMPARE(b.medicalCertificateDate, QStringLiteral("2026-09-01"));
            QCOMPARE(c.city, QStringLiteral("Orsimont"));
            QCOMPARE(c.gender, QStringLiteral("Masculin"));
            QCOMPARE(c.teamId, QStringLiteral("4"));
            QVERIFY(c.paymentSeason.isEmpty());
            // Names and identifiers are the player's own.
            QCOMPARE(a.firstName, b.firstName);
            QCOMPARE(a.id, QStringLiteral("1"));
            QCOMPARE(b.id, QStringLiteral("2"));
        }

        // A large list (read with a parser of its own, in slices side by side) reads the same, in
        // the same order, and shares within each slice (one text per slice at most); a player
        // without a last name is left out in every slice.
        QByteArray large = R"({"players": [)";
        for (int i = 0; i < 2000; ++i) {
            large += (i ? "," : "") +
                     QStringLiteral(R"({"id": %1, "first_name": "Zoé %1", "last_name": "%2",)"
                                    R"( "city": "Valbrune", "address": "%1 rue des Lilas, bâtiment B",)"
                                    R"( "email": "joueur%1@exemple.fr", "payment_season": "2026 - 2027"})")
                         .arg(i)
                         .arg(i % 499 == 7 ? QString() : QStringLiteral("Øster"))
                         .toUtf8();
        }
        large += "]}";
        // Guards the test itself: if the records are shortened until the body is no longer above
        // 262144 bytes, it fails here and does not go on with a smaller list than intended.
        QVERIFY(large.size() > 256 * 1024);
        const auto fast = PlayersResponse::fromJsonText(large);
        const auto tree = PlayersResponse::fromJson(Json::parse(large.toStdString()));
        QCOMPARE(fast.players.size(), 1996);
        QCOMPARE(tree.players.size(), 1996);
        for (qsizetype i = 0; i < fast.players.size(); ++i) {
            // Identifiers rise with i, so a slice joined in the wrong place would show at its
            // first player.
            QCOMPARE(fast.players[i].id, tree.players[i].id);
        }
        // The last record is i = 1999, which is kept since 1999 % 499 is 3.
        QCOMPARE(fast.players.last().firstName, QStringLiteral("Zoé 1999"));
        QCOMPARE(fast.players.last().address, tree.players.last().address);
        // Collects buffer addresses, not values. All cities are equal, so the size of the set is
        // the number of separate copies: 1996 without any sharing, at most one per slice with it.
        QSet<const QChar*> cityTexts;
        for (const PlayerEntry& player : fast.players) {
            cityTexts.insert(player.city.constData());
        }
        QVERIFY(cityTexts.size() <= qsizetype(in_slices::kMaxSlices));
        // Read in place when its block has room after the text (as the HTTP client leaves it), and
        // copied first when the only free room is before it.
        QByteArray roomAfter = large;
        // The assignment above only shares the block of the original; reserving more gives this
        // array a block of its own with at least 64 bytes free at the end.
        roomAfter.reserve(large.size() + 64);
        // Allocated at exactly the blanks plus the text, so that taking the blanks away leaves the
        // free room in front.
        QByteArray roomBefore(4096 + large.size(), ' ');
        std::copy(large.cbegin(), large.cend(), roomBefore.begin() + 4096);
        roomBefore.remove(0, 4096); // moves the start of the text, not the text
        // These two checks confirm that Qt laid the blocks out as assumed. Without them, both
        // arrays could end up on the same path and the loop below would prove less than it seems
        // to.
        QVERIFY(roomAfter.data_ptr().freeSpaceAtEnd() >= 64);
        QVERIFY(roomBefore.data_ptr().freeSpaceAtEnd() < 64);
        // Copying the arrays into the braced list only shares their blocks, so the free room just
        // checked is still what the reader sees.
        for (const QByteArray& text : {roomAfter, roomBefore}) {
            const auto read = PlayersResponse::fromJsonText(text);
            QCOMPARE(read.players.size(), 1996);
            QCOMPARE(read.players.last().address, tree.players.last().address);
        }
        // The parser of the thread still reads small lists after a large one.
        QCOMPARE(PlayersResponse::fromJsonText(text).players.size(), 3);
    }

    void userWriteBodies()
    {
        SimFixture sim(Json{{"users", Json::array({{{"id", 5}, {"firebase_uid", "u5"}}})}});
        ApiService api;

        awaitTask(api.touchUserPresence(QStringLiteral("u5")));
        // Bodies are compared as exact text throughout, so an extra key, a missing key or a
        // different key order fails.
        QCOMPARE(lastBody(sim, "POST"), std::string(R"({"firebase_uid":"u5"})"));

        // The empty third list is sent as [] and not left out, so the request states every scope
        // list.
        awaitTask(api.updateUserRole(QStringLiteral("5"), {"coach", "parent"},
                                     QStringLiteral("team_selection"), {"3"}, {"U11"}, {}, {"9"}));
        QCOMPARE(
            lastBody(sim, "PUT"),
            std::string(R"({"role":["coach","parent"],"coach_scope":"team_selection","coach_team_ids":["3"],)"
                        R"("coach_categories":["U11"],"player_categories":[],"parent_child_ids":["9"]})"));

        // The status comes before the identifier here, and updateUserProfile likewise takes the
        // name first, while updateUserPassword starts with the identifier. Several of these are
        // plain texts, so a swapped pair would still compile.
        awaitTask(api.updateUserStatus(QStringLiteral("banned"), QStringLiteral("5")));
        QCOMPARE(lastBody(sim, "PUT"), std::string(R"({"account_status":"banned"})"));

        awaitTask(api.updateUserProfile(QStringLiteral("Léa Roux"), QStringLiteral("5")));
        QCOMPARE(lastBody(sim, "PUT"), std::string(R"({"display_name":"Léa Roux"})"));

        awaitTask(api.updateUserPassword(QStringLiteral("5"), QStringLiteral("s3cret!")));
        // Asked for by its full path, which checks the address along with the body; the presence
        // call above is a POST as well.
        const auto password = sim->requests("POST", "/wp-json/club/v1/users/5/password");
        QCOMPARE(password.size(), size_t(1));
        QCOMPARE(password[0].body, std::string(R"({"password":"s3cret!"})"));

        // The lists are read first so that the delete has something to drop.
        // passwordChangeDropsNothing shows that getUsers does leave the users:all entry behind.
        awaitTask(api.getUsers());
        awaitTask(api.getPlayers());
        // The identifier is given with blanks on both sides; the raw path must show it trimmed,
        // not with encoded blanks.
        awaitTask(api.deleteUser(QStringLiteral(" 5 ")));
        QCOMPARE(sim->requests("DELETE", "/wp-json/club/v1/users/").at(0).rawPath,
                 std::string("/wp-json/club/v1/users/5"));
        QVERIFY(!ResponseCache::instance().hasEntry(QStringLiteral("users:all")));
        QVERIFY(!ResponseCache::instance().hasEntry(QStringLiteral("players:all")));
    }

    // The counterpart of the delete in userWriteBodies: a change that does not drop the cached
    // user list.
    void passwordChangeDropsNothing()
    {
        SimFixture sim(Json{{"users", Json::array({{{"id", 5}}})}});
        ApiService api;
        awaitTask(api.getUsers());
        awaitTask(api.updateUserPassword(QStringLiteral("5"), QStringLiteral("abcdef")));
        QVERIFY(ResponseCache::instance().hasEntry(QStringLiteral("users:all")));
    }

    void playerWriteBodies()
    {
        SimFixture sim(
            Json{{"players", Json::array({{{"id", 3}, {"first_name", "A"}, {"last_name", "B"}}})}});
        ApiService api;

        // On creation the empty birth date and the empty email are left out, but the empty gender
        // is sent as "". The certificate name goes out under two keys, with the same value in the
        // date key.
        awaitTask(api.createPlayer(QStringLiteral("12"), QStringLiteral("Noa"), QStringLiteral("Petit"),
                                   QString(), QStringLiteral("U11"), QString(),
                                   {.phone = QStringLiteral("0612345678"),
                                    .email = QString(),
                                    .medicalCertificateName = QStringLiteral("2026-09-01")}));
        QCOMPARE(lastBody(sim, "POST"),
                 std::string(
                     R"({"team_id":"12","first_name":"Noa","last_name":"Petit","gender":"","category":"U11",)"
                     R"("phone":"0612345678","medical_certificate_name":"2026-09-01",)"
                     R"("medical_certificate_date":"2026-09-01"})"));

        // The optional fields are named, and C++ wants them in the order of their declaration.
        // Those not named here, such as the phone and the certificate, do not appear in the body
        // at all.
        awaitTask(api.createPlayer(QStringLiteral("12"), QStringLiteral("Noa"), QStringLiteral("Petit"),
                                   QStringLiteral("M"), QStringLiteral("U11"), QStringLiteral("2015-04-02"),
                                   {.address = QStringLiteral("1 rue"),
                                    .postalCode = QStringLiteral("75001"),
                                    .city = QStringLiteral("Paris"),
                                    .email = QStringLiteral("n@p.fr"),
                                    .licenseNumber = QStringLiteral("L1"),
                                    .paymentAmount = QStringLiteral("150"),
                                    .paymentMethod = QStringLiteral("CB"),
                                    .paymentSeason = QStringLiteral("2026 - 2027")}));
        QCOMPARE(
            lastBody(sim, "POST"),
            std::string(
                R"({"team_id":"12","first_name":"Noa","last_name":"Petit","gender":"M","category":"U11",)"
                R"("birth_date":"2015-04-02","address":"1 rue","postal_code":"75001","city":"Paris",)"
                R"("email":"n@p.fr","license_number":"L1","payment_amount":"150","payment_method":"CB",)"
                R"("payment_season":"2026 - 2027"})"));

        // An update treats empty optional fields differently from a creation: an email that is set
        // but empty is sent as "", while a field not named, like the phone, is left out. The empty
        // birth date is still dropped.
        awaitTask(api.updatePlayer(QStringLiteral("3"), QStringLiteral("A"), QStringLiteral("B"),
                                   QStringLiteral("F"), QStringLiteral("U13"), QString(),
                                   {.email = QString(),
                                    .linkedFirebaseUid = QString(),
                                    .medicalCertificateName = QStringLiteral("2026-10-02")}));
        QCOMPARE(lastBody(sim, "PUT"),
                 std::string(R"({"first_name":"A","last_name":"B","gender":"F","category":"U13","email":"",)"
                             R"("linked_firebase_uid":"","medical_certificate_name":"2026-10-02",)"
                             R"("medical_certificate_date":"2026-10-02"})"));

        // An empty certificate name must empty both certificate keys; otherwise the old date would
        // stay on the record. The email is not named this time and so is absent.
        awaitTask(api.updatePlayer(QStringLiteral("3"), QStringLiteral("A"), QStringLiteral("B"), QString(),
                                   QString(), QStringLiteral("2014-01-31"),
                                   {.medicalCertificateName = QString()}));
        QCOMPARE(
            lastBody(sim, "PUT"),
            std::string(
                R"({"first_name":"A","last_name":"B","gender":"","category":"","birth_date":"2014-01-31",)"
                R"("medical_certificate_name":"","medical_certificate_date":""})"));
    }

    void deletePlayerRefreshesEveryPlayerList()
    {
        SimFixture sim(
            Json{{"players",
                  Json::array({{{"id", 3}, {"team_id", "1"}, {"first_name", "A"}, {"last_name", "B"}}})}});
        ApiService api;
        // Reads the full list and the list of one team, so that two different answers can be stale
        // after the delete.
        awaitTask(api.getPlayers());
        awaitTask(api.getPlayers(QStringLiteral("1")));
        awaitTask(api.deletePlayer(QStringLiteral("3")));
        QCOMPARE(awaitTask(api.getPlayers()).players.size(), 0);
        QCOMPARE(awaitTask(api.getPlayers(QStringLiteral("1"))).players.size(), 0);
        // Two reads before the delete and two after. Had either list still been served from the
        // cache, fewer than four requests would have been made.
        QCOMPARE(sim->countRequests("GET", "/wp-json/club/v1/players"), size_t(4));
    }
    // Hostile documents: nesting beyond the bound is a format error in both readers (and never a
    // crash); a number beyond a double reads as its text, and one bad value never loses the list.
    void boundedAndLenientReading_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("city");
        // Taken from the reader's own constant, so the two rows at the edge follow it when it
        // changes.
        const int limit = json::kMaxDepth;
        // The answer's object and list take two levels, the player a third.
        QTest::newRow("nested up to the bound") << playerWithCity(nested(limit - 3)) << false
                                                << QString::fromStdString(nested(limit - 3));
        QTest::newRow("one level beyond") << playerWithCity(nested(limit - 2)) << true << QString();
        QTest::newRow("6000 levels") << playerWithCity(nested(6000)) << true << QString();
        // No bracket is ever closed, so the document is both too deep and incomplete.
        QTest::newRow("6000 unclosed") << QByteArray::fromStdString(std::string(6000, '[')) << true << QString();
        // A double ends near 1.8e308, so this cannot be held as a number. The text is kept exactly
        // as written, including the capital E and the plus sign in the next row.
        QTest::newRow("1e400") << playerWithCity("1e400") << false << QStringLiteral("1e400");
        QTest::newRow("-1E+400") << playerWithCity("-1E+400") << false << QStringLiteral("-1E+400");
        QTest::newRow("400 digits") << playerWithCity(std::string(400, '9')) << false
                                    << QString(400, QLatin1Char('9'));
        // Too small is not treated like too large: the value rounds to zero and is written as a
        // double.
        QTest::newRow("1e-400 reads as zero") << playerWithCity("1e-400") << false << QStringLiteral("0.0");
        // Inside a list the number becomes a quoted text, so the city reads as a list holding
        // "1e400".
        QTest::newRow("nested 1e400") << playerWithCity("[1e400]") << false << QStringLiteral("[\"1e400\"]");
        // The number reads as a text, which is no list of players, so the answer is empty but not
        // an error.
        QTest::newRow("1e400 as the list") << QByteArray(R"({"players":1e400})") << false << QString();
        // The leniency is for values only; an object key has to be a string, so the document stays
        // invalid.
        QTest::newRow("1e400 as a name is no JSON") << QByteArray(R"({"players":[{1e400:1}]})") << true
                                                    << QString();
        // The string holds 6000 opening brackets, then an escaped quote and a brace. A depth count
        // that took the escaped quote for the end of the string would count the brace too.
        QTest::newRow("brackets in strings do not count")
            << playerWithCity("\"" + std::string(6000, '[') + "\\\"{\"") << false
            << QString(6000, QLatin1Char('[')) + QStringLiteral("\"{");
    }
    void boundedAndLenientReading()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, fails);
        QFETCH(QString, city);
        // Wrapped in a lambda so that parsing happens inside the exception check and not before
        // it.
        const auto tree = [&body] { return PlayersResponse::fromJson(json::parse(body)); };
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(FormatError, tree());
            QVERIFY_THROWS_EXCEPTION(FormatError, PlayersResponse::fromJsonText(body));
            return;
        }
        for (const PlayersResponse& read : {tree(), PlayersResponse::fromJsonText(body)}) {
            // An empty expected city marks the rows where no player can be read, such as the
            // number in place of the list.
            if (city.isEmpty()) {
                QCOMPARE(read.players.size(), 0);
                continue;
            }
            QCOMPARE(read.players.size(), 2);
            QCOMPARE(read.players.at(0).city, city);
            // The player after the odd value must be intact, which shows that the rest of the list
            // was not lost.
            QCOMPARE(read.players.at(1).lastName, QStringLiteral("Bernard"));
        }
    }

    // A coach's team list sent as the text of a list holding 1e400 once made the whole user list
    // fail, and with it every staff member's sign-in check.
    void oneUnreadableValueKeepsTheUserList()
    {
        const auto read = UsersResponse::fromJson(json::parse(QByteArray(
            R"({"users":[{"id":1,"coach_team_ids":"[1e400, 3]","roles":"coach"},{"id":2,"roles":["admin"]}]})")));
        QCOMPARE(read.users.size(), 2);
        // The list inside the text is decoded with the same leniency: the oversized number keeps
        // its written form and the 3 after it is still read.
        QCOMPARE(read.users.at(0).coachTeamIds, (QStringList{"1e400", "3"}));
        QCOMPARE(read.users.at(1).roles, QStringList{"admin"});
        // An unclosed list is not valid JSON, so the text falls back to the comma split and stays
        // whole.
        QCOMPARE(user("{\"coach_team_ids\": \"[1e400\"}").coachTeamIds, QStringList{"[1e400"});
        // The outermost list holds one element, however deep that goes, so there is one entry.
        QCOMPARE(user(R"({"coach_team_ids": "[[[[[[[[[[[[1]]]]]]]]]]]]"})").coachTeamIds.size(), 1);
        // The brackets sit inside a string, so the outer document is not too deep. The inner text
        // is not decoded and, having no comma, is expected back unchanged as one entry with all
        // 5000 levels.
        const std::string deep = "{\"coach_team_ids\": \"" + nested(5000) + "\"}";
        QCOMPARE(user(deep.c_str()).coachTeamIds, QStringList{QString::fromStdString(nested(5000))});
    }
};

QTEST_MAIN(UsersPlayersTest)
#include "tst_users_players.moc"
