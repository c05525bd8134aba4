// The process-wide sponsors store: backend first, then one new list and one notification; a
// refused flag change is undone; write-backs that waited find their sponsor again by identifier.

#include "services/net/app_error.h"
#include "services/sponsors_store.h"
#include "support/await_task.h"
#include "support/sim_fixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using clubsim::Json;
using clubsim::kClubApi;

namespace {

// Identifiers run one ahead of indexes: index 0 holds id 1, index 2 holds id 3. A test that mixes
// the two up would therefore hit the wrong sponsor. The flags are the texts "1" and "0", not JSON
// booleans.
Json sponsorsSeed()
{
    return Json{
        {"sponsors",
         Json::array({
             {{"id", 1}, {"name", "Boulangerie Martin"}, {"image_url", "https://x/1.png"}, {"is_main", "1"}},
             {{"id", 2}, {"name", "Garage Lenoir"}, {"image_url", "https://x/2.png"}, {"is_main", "0"}},
             {{"id", 3}, {"name", "Pharmacie du Centre"}, {"image_url", "https://x/3.png"}, {"is_main", "0"}},
         })}};
}

// Reduces a list to its names in order, so one comparison checks both who is present and where.
QStringList names(const QList<SponsorLocal>& sponsors)
{
    QStringList out;
    for (const auto& sponsor : sponsors) {
        out.append(sponsor.name);
    }
    return out;
}

// Without a status the request is only held back and then handled normally; with one, it is also
// refused with an error body. So delayed(300) ends in success and delayed(300, 500) in a refusal.
clubsim::Fault delayed(int ms, std::optional<int> status = std::nullopt)
{
    clubsim::Fault fault;
    fault.delayMs = ms;
    fault.status = status;
    if (status) {
        fault.body = R"({"code":"refused","message":"Refus"})";
    }
    return fault;
}

} // namespace

class SponsorsStoreTest : public QObject {
    Q_OBJECT

private:
    // Kept out of the slots section, because Qt Test runs every ordinary private slot as a test.
    SponsorsStore& store() { return SponsorsStore::instance(); }

private Q_SLOTS:
    // Qt Test calls this before each test function. The store outlives them all, so without the
    // reset a test would start from the list its predecessor left.
    void init() { store().resetForTests(); }

    void refreshReplacesTheListOrKeepsIt()
    {
        SimFixture sim(sponsorsSeed());
        QSignalSpy spy(&store(), &SponsorsStore::changed);
        awaitTask(store().refresh());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(names(store().sponsors()),
                 (QStringList{"Boulangerie Martin", "Garage Lenoir", "Pharmacie du Centre"}));
        // The seed's text "1" has to come out as a true flag.
        QVERIFY(store().sponsors()[0].isMain);
        QCOMPARE(store().sponsors()[0].imageUrl, QStringLiteral("https://x/1.png"));

        // Kept as the reference for both failures below: an error status first, then a backend
        // that no longer runs.
        const auto handedOut = store().sponsors();
        clubsim::Fault down;
        down.status = 500;
        sim->setFault("GET", kClubApi + "/sponsors", down);
        awaitTask(store().refresh()); // never fails
        QCOMPARE(spy.count(), 1);
        QCOMPARE(store().sponsors(), handedOut);
        sim->stop();
        awaitTask(store().refresh());
        QCOMPARE(store().sponsors(), handedOut);
        QCOMPARE(spy.count(), 1);
    }

    void addUpdateRemove()
    {
        SimFixture sim(sponsorsSeed());
        awaitTask(store().refresh());
        // Created after the refresh, so the counts below start with the add.
        QSignalSpy spy(&store(), &SponsorsStore::changed);
        const auto before = store().sponsors();

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("creperie.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("PNG");
        // Closing flushes the bytes to disk before the store is given the path.
        file.close();
        awaitTask(store().addSponsor(path, false, QStringLiteral("Creperie")));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(store().sponsors().size(), 4);
        // The new sponsor goes to the front and pushes the others down by one: Garage Lenoir moves
        // from index 1 to index 2, which is the index updated below.
        QCOMPARE(store().sponsors()[0].name, QStringLiteral("Creperie"));
        QCOMPARE(store().sponsors()[0].id, QStringLiteral("4"));
        QCOMPARE(before.size(), 3); // a list handed out never changes

        awaitTask(store().updateSponsor(QString(), 2, true, QStringLiteral("Garage Lenoir & Fils")));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(store().sponsors()[2].name, QStringLiteral("Garage Lenoir & Fils"));
        QVERIFY(store().sponsors()[2].isMain);
        QCOMPARE(sim->requests("PUT", kClubApi + "/sponsors/").back().target, kClubApi + "/sponsors/2");

        awaitTask(store().removeAt(0));
        QCOMPARE(spy.count(), 3);
        QCOMPARE(names(store().sponsors()),
                 (QStringList{"Boulangerie Martin", "Garage Lenoir & Fils", "Pharmacie du Centre"}));

        // Indexes outside the list do nothing and send nothing.
        sim->clearLog();
        // Three sponsors are left, so 3 is the first index past the end and -1 the nearest one
        // before the start.
        awaitTask(store().removeAt(3));
        awaitTask(store().removeAt(-1));
        awaitTask(store().updateSponsor(QString(), 3, true, QStringLiteral("X")));
        // An unknown index gives false here, whereas the removals and the update above simply
        // complete.
        QVERIFY(!awaitTask(store().toggleMain(3)));
        // The "*" counts requests of any method. The log had to be cleared first, as it still held
        // the add, the update and the removal.
        QCOMPARE(sim->countRequests("*", kClubApi), size_t(0));
        QCOMPARE(spy.count(), 3);
    }

    void failuresPropagateAndKeepTheList()
    {
        SimFixture sim(sponsorsSeed());
        awaitTask(store().refresh());
        QSignalSpy spy(&store(), &SponsorsStore::changed);
        const auto before = store().sponsors();
        // No fault is set yet, so this failure comes from the missing file and not from a refusal
        // by the backend.
        QVERIFY_THROWS_EXCEPTION(AppError, awaitTask(store().addSponsor(QStringLiteral("/missing/file.png"),
                                                                        false, QStringLiteral("X"))));
        clubsim::Fault refused;
        refused.status = 500;
        // One rule for all methods covers both the PUT of the update and the DELETE of the
        // removal.
        sim->setFault("*", kClubApi + "/sponsors/:id", refused);
        QVERIFY_THROWS_EXCEPTION(ApiException,
                                 awaitTask(store().updateSponsor(QString(), 1, true, QStringLiteral("X"))));
        QVERIFY_THROWS_EXCEPTION(ApiException, awaitTask(store().removeAt(1)));
        QCOMPARE(store().sponsors(), before);
        QCOMPARE(spy.count(), 0);
    }

    void toggleMainAcceptedAndRefused()
    {
        SimFixture sim(sponsorsSeed());
        awaitTask(store().refresh());
        QSignalSpy spy(&store(), &SponsorsStore::changed);

        QVERIFY(awaitTask(store().toggleMain(1)));
        // One notification when the flag is shown and a second once the backend has accepted it.
        QCOMPARE(spy.count(), 2);
        QVERIFY(store().sponsors()[1].isMain);
        // The name travels with the flag, and the flag is sent as a JSON boolean although the seed
        // held a text. The comparison is on the exact text, so key order counts too.
        QCOMPARE(sim->requests("PUT", kClubApi + "/sponsors/").back().body,
                 std::string(R"({"name":"Garage Lenoir","is_main":true})"));

        const auto before = store().sponsors();
        // The 200 ms leave time to check the list before the refusal arrives.
        sim->setFault("PUT", kClubApi + "/sponsors/:id", delayed(200, 500));
        spy.clear();
        auto pending = store().toggleMain(0);
        // Shown at once, before the backend answers.
        QCOMPARE(spy.count(), 1);
        QVERIFY(!store().sponsors()[0].isMain);
        // A refusal is reported as false, not thrown as it is for updateSponsor and removeAt. The
        // task is moved because awaitTask takes it over.
        QVERIFY(!awaitTask(std::move(pending)));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(store().sponsors(), before);
    }

    // A removal that completes while a flag change waits: the change lands on its own sponsor.
    void removalOverlappingAPendingToggle()
    {
        SimFixture sim(sponsorsSeed());
        awaitTask(store().refresh());
        // Only PUT is delayed, so the DELETE sent afterwards is answered first.
        sim->setFault("PUT", kClubApi + "/sponsors/:id", delayed(300));
        auto toggle = store().toggleMain(2); // Pharmacie, id 3
        awaitTask(store().removeAt(0));      // Boulangerie goes; Pharmacie moves to index 1
        QVERIFY(awaitTask(std::move(toggle)));
        const auto sponsors = store().sponsors();
        QCOMPARE(names(sponsors), (QStringList{"Garage Lenoir", "Pharmacie du Centre"}));
        QVERIFY(!sponsors[0].isMain);
        // When the answer comes, index 2 no longer exists in the list of two; only a search for id
        // 3 finds the sponsor.
        QVERIFY(sponsors[1].isMain);
        QCOMPARE(sponsors[1].id, QStringLiteral("3"));
    }

    void refusedToggleOverlappingARemoval()
    {
        SimFixture sim(sponsorsSeed());
        awaitTask(store().refresh());
        // The same overlap as above, but the late answer is a refusal, so it is the undo that must
        // find its sponsor.
        sim->setFault("PUT", kClubApi + "/sponsors/:id", delayed(300, 500));
        auto toggle = store().toggleMain(2);
        awaitTask(store().removeAt(0));
        QVERIFY(!awaitTask(std::move(toggle)));
        const auto sponsors = store().sponsors();
        QCOMPARE(names(sponsors), (QStringList{"Garage Lenoir", "Pharmacie du Centre"}));
        QVERIFY(!sponsors[0].isMain);
        QVERIFY(!sponsors[1].isMain); // restored on its own sponsor, the neighbour untouched
    }

    void removalOfTheToggledSponsorItself()
    {
        SimFixture sim(sponsorsSeed());
        awaitTask(store().refresh());
        sim->setFault("PUT", kClubApi + "/sponsors/:id", delayed(300, 500));
        auto toggle = store().toggleMain(2);
        awaitTask(store().removeAt(2));
        // Created after the removal, so it records only what the late refusal causes.
        QSignalSpy spy(&store(), &SponsorsStore::changed);
        QVERIFY(!awaitTask(std::move(toggle)));
        QCOMPARE(names(store().sponsors()), (QStringList{"Boulangerie Martin", "Garage Lenoir"}));
        QCOMPARE(spy.count(), 0); // nothing of it is left to restore
    }

    void updateOverlappingARemoval()
    {
        SimFixture sim(sponsorsSeed());
        awaitTask(store().refresh());
        sim->setFault("PUT", kClubApi + "/sponsors/:id", delayed(300));
        // Index 1 is Garage Lenoir now, but index 0 by the time the answer arrives.
        auto update = store().updateSponsor(QString(), 1, false, QStringLiteral("Garage Lenoir SA"));
        awaitTask(store().removeAt(0));
        awaitTask(std::move(update));
        QCOMPARE(names(store().sponsors()), (QStringList{"Garage Lenoir SA", "Pharmacie du Centre"}));

        // The updated sponsor itself removed while the answer is on its way: the removal waits for
        // the update, then takes the sponsor away.
        sim->clearFaults();
        clubsim::Fault slowAnswer;
        slowAnswer.stallMs = 300; // the backend has stored the change; its answer arrives late
        sim->setFault("PUT", kClubApi + "/sponsors/:id", slowAnswer);
        QSignalSpy spy(&store(), &SponsorsStore::changed);
        auto late = store().updateSponsor(QString(), 1, false, QStringLiteral("Pharmacie 2"));
        // The first update already logged one PUT, and clearing the faults leaves the log alone,
        // so 2 means the second update has reached the backend. The removal must not start
        // earlier, or the overlap would not be the one intended.
        QVERIFY(waitUntil([&] { return sim->countRequests("PUT", kClubApi + "/sponsors/") == 2; }));
        awaitTask(store().removeAt(1));
        awaitTask(std::move(late));
        QCOMPARE(names(store().sponsors()), (QStringList{"Garage Lenoir SA"}));
        QCOMPARE(spy.count(), 2); // the update's answer, then the removal
        // One for Boulangerie Martin and one for the updated sponsor.
        QCOMPARE(sim->countRequests("DELETE", kClubApi + "/sponsors/"), size_t(2));
    }

    // Two flag changes of one sponsor whose first answer would arrive last: the second is sent
    // only once the first is answered, and the list ends with what the backend holds.
    void togglesOfOneSponsorRunInOrder()
    {
        SimFixture sim(sponsorsSeed());
        awaitTask(store().refresh());
        clubsim::Fault slowAnswer;
        slowAnswer.stallMs = 400; // stored at once, answered late
        // Only the first PUT is slow. Sent side by side, the second would be answered first and
        // the late answer could then put the flag back on.
        slowAnswer.times = 1;
        sim->setFault("PUT", kClubApi + "/sponsors/:id", slowAnswer);
        auto first = store().toggleMain(1);  // Garage Lenoir: on
        auto second = store().toggleMain(1); // and off again
        // Both changes show before any answer: false, then true, then false again.
        QCOMPARE(store().sponsors().at(1).isMain, false);
        QVERIFY(awaitTask(std::move(first)));
        QVERIFY(awaitTask(std::move(second)));
        const auto puts = sim->requests("PUT", kClubApi + "/sponsors/");
        QCOMPARE(puts.size(), size_t(2));
        QVERIFY(puts.at(1).receivedAt >= puts.at(0).receivedAt);
        // Each request carries the value chosen at its own call, true and then false, even though
        // the list already showed false when the first was answered.
        QCOMPARE(Json::parse(puts.at(0).body).value("is_main", Json()), Json(true));
        QCOMPARE(Json::parse(puts.at(1).body).value("is_main", Json()), Json(false));
        QCOMPARE(store().sponsors().at(1).isMain, false);
        // Emptying the store and reading again compares with what the backend holds, not with what
        // the store remembers.
        store().resetForTests();
        awaitTask(store().refresh());
        QCOMPARE(store().sponsors().at(1).isMain, false);
    }

    void twoRemovalsOfTheSameSponsor()
    {
        SimFixture sim(sponsorsSeed());
        awaitTask(store().refresh());
        clubsim::Fault slowOnce = delayed(200);
        slowOnce.times = 1;
        sim->setFault("DELETE", kClubApi + "/sponsors/:id", slowOnce);
        auto first = store().removeAt(1);
        // The first removal is still waiting and the list still holds the sponsor, so index 1
        // means Garage Lenoir in both calls.
        auto second = store().removeAt(1);
        // One delete succeeds; the other finds the sponsor gone on the backend and fails. Either
        // way the list loses exactly that sponsor.
        int failures = 0;
        // Pointers are used because the elements of a braced list are const and could not be moved
        // from.
        for (auto* task : {&first, &second}) {
            try {
                // Only ApiException is counted; any other exception fails the test.
                awaitTask(std::move(*task));
            } catch (const ApiException&) {
                ++failures;
            }
        }
        QCOMPARE(failures, 1);
        QCOMPARE(names(store().sponsors()), (QStringList{"Boulangerie Martin", "Pharmacie du Centre"}));
    }
};

// The Q_OBJECT class lives in this .cpp, so its moc output must be included after it; otherwise
// its meta-object would be missing at link time.
QTEST_MAIN(SponsorsStoreTest)
#include "tst_sponsors_store.moc"
