// The full-screen players page and its form sheet against the local club backend: the merge of the
// player records with the player accounts, the category pills and their fallbacks, the search, the
// create, edit, delete and category actions, and the form's table of cases; screenshots of the
// page and of the sheet.

#include "core/clock.h"
#include "pages/players/player_form_sheet.h"
#include "pages/players/players_page.h"
#include "services/net/response_cache.h"
#include "support/grab.h"
#include "support/program_look.h"
#include "support/sim_fixture.h"
#include "support/test_settings.h"
#include "support/wait.h"
#include "ui/admin_date_picker_dialog.h"
#include "ui/confirm_dialog.h"
#include "ui/filter_pill.h"
#include "ui/icon_button.h"
#include "ui/navigator.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using clubsim::Json;

namespace {

// Each test drives real widgets with synthetic clicks and keys, then checks two sides: what the
// page's accessors report and which requests the simulated backend recorded. init() seeds a new
// backend before each test. The page tests then build a PageHost, whose navigator and page live on
// the stack of the test and are gone before cleanup() drops the backend. The form tests build a
// PlayerFormSheet directly, without navigator or page, and read the draft that submit() returns.
// The clock is pinned for the whole run, so expected dates are literals.
const std::string kApi = "/wp-json/club/v1";
// Tuesday 15 December 2026, 10:00.
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 0));

// Builds one row as the backend stores it. Empty uid and userId mean no link to an account, and a
// userId of "0" has to count as no link as well, which Jean's record in seed() exercises. Team,
// gender and birth date are the same for each record because no test tells players apart by them.
Json player(int id, const std::string& first, const std::string& last, const std::string& category,
            const std::string& uid = "", const std::string& userId = "")
{
    return Json{{"id", id},          {"team_id", "4"},     {"first_name", first},
                {"last_name", last}, {"gender", "Masculin"}, {"category", category},
                {"birth_date", "2015-04-02"}, {"image_url", ""}, {"linked_firebase_uid", uid},
                {"linked_user_id", userId}};
}

// The single "role" field is fixed to "player" whatever the roles are, so the coach in seed()
// carries "player" there and {"coach"} in the list. That account must stay off the page, which
// ties the player test to the roles list and not to the single field.
Json account(int id, const std::string& uid, const std::string& name, const std::string& email, Json roles)
{
    return Json{{"id", id}, {"firebase_uid", uid}, {"email", email}, {"display_name", name},
                {"role", "player"}, {"roles", std::move(roles)}, {"account_status", "active"}};
}

// The rows are chosen for the merge in mergeAndCards(), and their order matters: account 13 comes
// before 14, so 13 is the one kept when both give the name Paul LE ROY X. U11 appears both as a
// category and as a team's category yet must give one pill, while " veterans " exists on a team
// alone, which shows that teams contribute pills too.
Json seed()
{
    return Json{
        {"custom_categories", Json::array({Json{{"id", 1}, {"name", "U11"}}, Json{{"id", 2}, {"name", "Senior"}}})},
        {"custom_teams", Json::array({Json{{"id", 4}, {"name", "U11 A"}, {"category", "U11"}, {"is_scorenco", 0},
                                           {"scorenco_team_id", ""}},
                                      Json{{"id", 5}, {"name", "Veterans"}, {"category", " veterans "},
                                           {"is_scorenco", 0}, {"scorenco_team_id", ""}}})},
        {"players", Json::array({
                        player(1, "Marie", "Dupont", "U11", "uid-marie"),
                        player(2, "Jean", "Martin", "Senior", "", "0"),
                        player(3, "Luc", "Petit", "Senior", "", "12"),
                    })},
        {"users", Json::array({
                      // Linked to Marie's record by uid (blanks around it, role in capitals).
                      account(10, " uid-marie ", "Marie Dupont", "marie@club.fr", Json::array({"Player"})),
                      // Same name as Jean's record, ignoring case.
                      account(11, "uid-jean", "jean martin", "jean@club.fr", Json::array({"player"})),
                      // No usable name at all.
                      account(12, "uid-nobody", "", "@club.fr", Json::array({"player"})),
                      // A name from the e-mail: dots, underscores and hyphens split it.
                      account(13, "uid-paul", "", "paul.le_roy-x@club.fr", Json::array({"PLAYER", "parent"})),
                      // The same derived name again: only the first is listed.
                      account(14, "uid-paul-2", "Paul le roy x", "autre@club.fr", Json::array({"player"})),
                      // Not a player.
                      account(15, "uid-coach", "Claire Coach", "claire@club.fr", Json::array({"coach"})),
                  })},
    };
}

// The page on a navigator of its own, shown at the screen size.
struct PageHost {
    // The navigator is a plain member, so it is destroyed with the host. The page is held by a
    // QPointer, which turns null if the page is destroyed first.
    Navigator navigator;
    QPointer<PlayersPage> page;

    PageHost()
    {
        // The key is one shared pointer, so the host built last takes it over. It is set before
        // the page is constructed, so that code run by the page's constructor already finds a
        // navigator.
        Navigator::key() = &navigator;
        useProgramLook();
        page = new PlayersPage;
        navigator.push(page);
        // A fixed size gives the screenshots the same dimensions on each run. The window also has
        // to be shown, because the tests check isVisible() on its children, and that is false
        // under a hidden window.
        navigator.resize(1280, 720);
        navigator.show();
        (void)QTest::qWaitForWindowExposed(&navigator);
    }
    // Runs before the members are destroyed, so the shared key does not point at a navigator that
    // is being torn down. It clears the key even if another host has set it since.
    ~PageHost() { Navigator::key() = nullptr; }

    // Waits for a state, not for an event: it also succeeds at once when no load is running. After
    // a click that reloads, it means something only once that load has begun. A failed load counts
    // as loaded too; loadFailed() tells the two apart.
    bool loaded() const
    {
        return waitUntil([this] { return page && !page->isLoading(); });
    }
    // Returns the titles in the order of page->cards(). The pill and search checks rely on that
    // list holding just the cards that pass the current filters.
    QStringList titles() const
    {
        QStringList out;
        for (auto* card : page->cards()) {
            out.append(card->title());
        }
        return out;
    }
    template <typename Dialog>
    Dialog* shown()
    {
        // Stays null if no such dialog appears in time, so callers check the result before using
        // it.
        Dialog* found = nullptr;
        (void)waitUntil([&] {
            for (Dialog* d : navigator.findChildren<Dialog*>()) {
                // A dialog that has been closed may still exist as a child until it is deleted.
                // Skipping hidden ones keeps a second opening from returning the first dialog.
                if (d->isVisible()) {
                    found = d;
                    return true;
                }
            }
            return false;
        });
        return found;
    }
};

// Returns the writes in the order recorded, so front() is the first and back() the latest. The
// path has to match records below it as well, since the edit and delete checks expect to find
// /players/2 here. Counts start from zero in each test because the fixture is new.
std::vector<clubsim::Request> playerWrites(SimFixture& sim)
{
    std::vector<clubsim::Request> out;
    for (const auto& request : sim->requests("*", kApi + "/players")) {
        if (request.method != "GET") {
            out.push_back(request);
        }
    }
    return out;
}

} // namespace

// Qt Test runs the private slots as tests, apart from the four set-up and clean-up slots and those
// ending in _data, which supply rows to the slot of the same name.
class TestPlayersPage : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    // Replaced for each test, so store changes, faults and recorded requests do not carry over
    // from one test to the next.
    std::unique_ptr<SimFixture> m_sim;

private Q_SLOTS:
    // Both steps come before any page exists: settings go to a temporary directory, and the clock
    // is pinned so that the calendar's bounds do not depend on the day of the run.
    void initTestCase()
    {
        QVERIFY(useTestSettings(m_settingsDir));
        Clock::setNowProvider([] { return kNow; });
    }

    void cleanupTestCase() { Clock::resetNowProvider(); }

    void init()
    {
        m_sim = std::make_unique<SimFixture>(seed());
        // The shown texts are static and outlive a test. Left in place, an earlier "Erreur API."
        // would satisfy the wait at the end of createEditDelete() before anything was refused.
        SnackBarHost::clearShownTexts();
    }

    void cleanup()
    {
        // Lets work still queued by the test run while the backend exists. Swapping the two lines
        // would run it against a backend that is gone.
        processPendingEvents();
        m_sim.reset();
    }

    // ---- derived names ----

    void accountNames_data()
    {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // Runs of blanks separate the words. The first word is the first name and the others join
        // into the last name in capitals. A hyphen does not split a display name, so "jean-paul"
        // becomes "Jean-paul", with one capital.
        QTest::newRow("display name") << "  jean-paul  de la TOUR " << "x@y.fr" << "Jean-paul" << "DE LA TOUR";
        QTest::newRow("one word") << "Zoe" << "" << "Zoe" << "";
        // Without a display name, the part before the at sign is used, and here the hyphen does
        // split. "anne..marie_du-pont" gives the words anne, marie, du and pont; the double dot
        // adds no empty word.
        QTest::newRow("e-mail separators") << "" << "anne..marie_du-pont@club.fr" << "Anne" << "MARIE DU PONT";
        // A display name made of blanks counts as none, so the e-mail is tried. It has just a
        // blank before the at sign, and both names stay empty.
        QTest::newRow("nothing before the at sign") << " " << " @club.fr" << "" << "";
        QTest::newRow("neither") << "" << "" << "" << "";
    }

    // Runs two steps in a row: playerUserName() picks the text from the display name or the
    // e-mail, then splitDisplayName() cuts and cases it. A row therefore fails if either step
    // changes.
    void accountNames()
    {
        QFETCH(QString, displayName);
        QFETCH(QString, email);
        QFETCH(QString, first);
        QFETCH(QString, last);
        UserEntry user;
        user.displayName = displayName;
        user.email = email;
        const detail::NameSplit split = detail::splitDisplayName(detail::playerUserName(user));
        QCOMPARE(split.firstName, first);
        QCOMPARE(split.lastName, last);
    }

    // ---- the list ----

    void mergeAndCards()
    {
        PageHost host;
        QVERIFY(host.loaded());
        PlayersPage* page = host.page;
        QVERIFY(!page->loadFailed());
        // Records first, then the one account-only entry; the linked, same-name, nameless, repeated
        // and non-player accounts are not listed.
        QCOMPARE(host.titles(), QStringList({"Marie DUPONT", "Jean MARTIN", "Luc PETIT", "Paul LE ROY X"}));
        // An entry made from an account alone gets the identifier "user_" plus the account's
        // number, here 13, and the number itself as its link. Having no gender or category of its
        // own, it gets "Joueur" and "Senior", which form the subtitle.
        const PlayerEntry paul = page->loadedEntries().last();
        QCOMPARE(paul.id, QStringLiteral("user_13"));
        QCOMPARE(paul.gender, QStringLiteral("Joueur"));
        QCOMPARE(paul.category, QStringLiteral("Senior"));
        QCOMPARE(paul.linkedUserId, QStringLiteral("13"));
        QCOMPARE(page->card("Paul LE ROY X")->subtitle(), QStringLiteral("Joueur • Senior"));

        // Only a record linked to no account can be deleted; linked ones carry the certified sign.
        struct Expect {
            const char* title;
            bool linked;
        };
        // The four cards cover the ways to be linked: Marie by uid, Luc by user number 12, Paul by
        // being an account himself. Jean's "0" is no link, and sharing a name with account 11
        // hides that account without linking him to it.
        for (const Expect& e : {Expect{"Marie DUPONT", true}, Expect{"Jean MARTIN", false},
                                Expect{"Luc PETIT", true}, Expect{"Paul LE ROY X", true}}) {
            auto* card = page->card(QString::fromLatin1(e.title));
            QVERIFY2(card != nullptr, e.title);
            QCOMPARE(card->isLinked(), e.linked);
            // The delete button and the sign exclude each other, so each card has exactly one of
            // them.
            QCOMPARE(card->deleteButton() == nullptr, e.linked);
            QCOMPARE(card->certifiedSign() != nullptr, e.linked);
            if (e.linked) {
                QCOMPARE(card->certifiedSign()->toolTip(), QStringLiteral("Compte certifie"));
            }
        }

        // Pills: "Tous" first, then the structure's categories trimmed, by their lower-case forms.
        QCOMPARE(page->categories(), QStringList({"Tous", "Senior", "U11", "veterans"}));
        QVERIFY(page->pill("Tous")->isSelected());
        // The titles are compared right after the click without a wait, so filtering has to happen
        // within the click itself.
        QTest::mouseClick(page->pill("U11"), Qt::LeftButton);
        QCOMPARE(page->selectedCategory(), QStringLiteral("U11"));
        QCOMPARE(host.titles(), QStringList({"Marie DUPONT"}));
        // No player has this category, which makes it the case for the empty card.
        QTest::mouseClick(page->pill("veterans"), Qt::LeftButton);
        QVERIFY(host.titles().isEmpty());
        QVERIFY(page->emptyCard()->isVisible());
        QCOMPARE(page->emptyCard()->text(), QStringLiteral("Aucun joueur ne correspond aux filtres."));
        // Goes back to the full list, since the searches below would otherwise look among no
        // players at all.
        QTest::mouseClick(page->pill("Tous"), Qt::LeftButton);

        // Search: inside the first name, the last name or across the blank, ignoring case.
        QTest::mouseClick(page->searchButton(), Qt::LeftButton);
        QVERIFY(page->isSearchVisible());
        // Focus arrives through the event loop, so this check retries where the visibility check
        // does not.
        QTRY_VERIFY(page->searchField()->hasFocus());
        QCOMPARE(page->searchField()->placeholderText(), QStringLiteral("Rechercher un joueur"));
        // The blanks around " jean mar " are dropped while the inner one must match the gap
        // between first and last name. "roy x" matches across two words of a last name.
        for (const auto& [needle, expected] :
             std::vector<std::pair<QString, QStringList>>{{"ARI", {"Marie DUPONT"}},
                                                          {"etit", {"Luc PETIT"}},
                                                          {" jean mar ", {"Jean MARTIN"}},
                                                          {"roy x", {"Paul LE ROY X"}}}) {
            page->searchField()->setText(needle);
            QCOMPARE(host.titles(), expected);
        }
        // Closing also empties the text; otherwise a hidden search would go on filtering and the
        // four cards would not return.
        QTest::mouseClick(page->closeSearchButton(), Qt::LeftButton);
        QVERIFY(!page->isSearchVisible());
        QCOMPARE(page->searchField()->text(), QString());
        QCOMPARE(host.titles().size(), 4);
        QVERIFY(page->searchButton()->isVisible());
    }

    void structureAndReadFailures()
    {
        // The teams read fails on the first load: the pills fall back to "Tous" and "Senior".
        m_sim->sim().setFault("GET", kApi + "/custom-teams", clubsim::Fault{.status = 500});
        {
            PageHost host;
            QVERIFY(host.loaded());
            QCOMPARE(host.page->categories(), QStringList({"Tous", "Senior"}));
            // The list does not depend on the teams read, so the four cards are there even though
            // the pills fell back.
            QCOMPARE(host.titles().size(), 4);

            // A reload whose categories no longer hold the selected one selects "Tous".
            m_sim->sim().clearFaults();
            // Brings the U11 pill back after the failed read, so that it can be selected and then
            // taken away.
            host.page->reload();
            QVERIFY(host.loaded());
            host.page->selectCategory(QStringLiteral("U11"));
            // U11 is offered by a team and by the category table, so both must lose it for the
            // pill to disappear.
            m_sim->sim().withStore([](Json& store) {
                store["custom_teams"] = Json::array();
                store["custom_categories"] = Json::array({Json{{"id", 2}, {"name", "Senior"}}});
            });
            // The store was changed behind the page's back. Without clearing, the reload could be
            // answered from responses kept before the change.
            ResponseCache::instance().clear();
            QTest::mouseClick(host.page->reloadButton(), Qt::LeftButton);
            QVERIFY(host.loaded());
            QCOMPARE(host.page->categories(), QStringList({"Tous", "Senior"}));
            QCOMPARE(host.page->selectedCategory(), QStringLiteral("Tous"));
            QVERIFY(host.page->pill("Tous")->isSelected());

            // A failed structure read keeps the categories it had.
            m_sim->sim().setFault("GET", kApi + "/custom-teams", clubsim::Fault{.status = 500});
            ResponseCache::instance().clear();
            host.page->reload();
            QVERIFY(host.loaded());
            QCOMPARE(host.page->categories(), QStringList({"Tous", "Senior"}));
        }
        // A failed accounts read lists the records alone; a failed players read shows the sentence.
        m_sim->sim().clearFaults();
        ResponseCache::instance().clear();
        m_sim->sim().setFault("GET", kApi + "/users", clubsim::Fault{.status = 500});
        {
            PageHost host;
            QVERIFY(host.loaded());
            // Paul exists as an account alone, so he is the entry that goes missing when the
            // accounts cannot be read.
            QCOMPARE(host.titles(), QStringList({"Marie DUPONT", "Jean MARTIN", "Luc PETIT"}));
        }
        // The fault on the accounts is still set, so both reads fail here. A failed players read
        // is the one that makes the whole load count as failed.
        m_sim->sim().setFault("GET", kApi + "/players", clubsim::Fault{.status = 500});
        ResponseCache::instance().clear();
        {
            PageHost host;
            QVERIFY(host.loaded());
            QVERIFY(host.page->loadFailed());
            QVERIFY(host.page->messageLabel()->isVisible());
            QCOMPARE(host.page->messageLabel()->text(), QStringLiteral("Erreur de chargement."));
        }
    }

    // ---- actions ----

    void createEditDelete()
    {
        // The steps build on each other and the writes are counted across them: one after the
        // create, two after the edit, three after the delete. Jean is the one edited and deleted
        // because his is the seeded record without a link, hence with a delete button.
        PageHost host;
        QVERIFY(host.loaded());
        PlayersPage* page = host.page;
        QCOMPARE(page->addButton()->toolTip(), QStringLiteral("Ajouter"));

        // Create: the default team identifier goes with the form's fields, and nothing else.
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        auto* sheet = host.shown<PlayerFormSheet>();
        QVERIFY(sheet != nullptr);
        QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Ajouter un joueur"));
        QCOMPARE(sheet->submitButton()->text(), QStringLiteral("Creer"));
        // "Tous" is missing from the offers because it is a filter and not a category a player can
        // have.
        QStringList offered;
        for (int i = 0; i < sheet->categoryBox()->count(); ++i) {
            offered.append(sheet->categoryBox()->itemText(i));
        }
        QCOMPARE(offered, QStringList({"Senior", "U11", "veterans"}));
        QTest::keyClicks(sheet->lastNameField(), QStringLiteral("bernard"));
        QTest::keyClicks(sheet->firstNameField(), QStringLiteral("LEA"));
        // Taken with both names typed and before the calendar opens, so the picture shows a filled
        // form.
        if (grabsAsked()) {
            processPendingEvents();
            QVERIFY(saveGrab(&host.navigator, QStringLiteral("players_form_sheet.png")));
        }
        // The calendar offers forty years back from 1 January up to today, and opens twelve years back.
        QTest::mouseClick(sheet->birthDateButton(), Qt::LeftButton);
        auto* picker = host.shown<detail::AdminDatePickerDialog>();
        QVERIFY(picker != nullptr);
        QCOMPARE(picker->calendar()->minimumDate(), QDate(1986, 1, 1));
        QCOMPARE(picker->calendar()->maximumDate(), QDate(2026, 12, 15));
        QCOMPARE(picker->calendar()->selectedDate(), QDate(2014, 12, 15));
        // Confirming without picking a day takes the preselected one. 15 December 2014 then shows
        // as 15/12/2014 on the button and travels as 2014-12-15 in the request.
        QTest::mouseClick(picker->validateButton(), Qt::LeftButton);
        QTRY_COMPARE(sheet->birthDateButton()->text(), QStringLiteral("15/12/2014"));
        QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(playerWrites(*m_sim).size(), size_t(1));
        const auto create = playerWrites(*m_sim).front();
        QCOMPARE(create.method, std::string("POST"));
        const Json body = Json::parse(create.body);
        QCOMPARE(body.at("team_id").get<std::string>(), page->defaultTeamId().toStdString());
        QCOMPARE(body.at("first_name").get<std::string>(), std::string("Lea"));
        QCOMPARE(body.at("last_name").get<std::string>(), std::string("BERNARD"));
        // Gender and category were never touched, so these are the form's own starting values.
        QCOMPARE(body.at("gender").get<std::string>(), std::string("Masculin"));
        QCOMPARE(body.at("category").get<std::string>(), std::string("Senior"));
        QCOMPARE(body.at("birth_date").get<std::string>(), std::string("2014-12-15"));
        QVERIFY(!body.contains("address") && !body.contains("linked_user_id"));
        QTRY_VERIFY(host.titles().contains(QStringLiteral("Lea BERNARD")));

        // Edit: the record's identifier, without a team identifier.
        QVERIFY(host.loaded());
        // The preceding wait lets a reload started by the create finish before the card is looked
        // up.
        QTest::mouseClick(page->card("Jean MARTIN")->settingsButton(), Qt::LeftButton);
        sheet = host.shown<PlayerFormSheet>();
        QVERIFY(sheet != nullptr);
        QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("Modifier le joueur"));
        QCOMPARE(sheet->submitButton()->text(), QStringLiteral("Enregistrer"));
        // The field opens holding the current last name, so without clearing it the typed text
        // would be added to it.
        sheet->lastNameField()->clear();
        QTest::keyClicks(sheet->lastNameField(), QStringLiteral("martinez"));
        QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(playerWrites(*m_sim).size(), size_t(2));
        const auto update = playerWrites(*m_sim).back();
        QCOMPARE(update.path, kApi + "/players/2");
        QVERIFY(!Json::parse(update.body).contains("team_id"));
        QTRY_VERIFY(host.titles().contains(QStringLiteral("Jean MARTINEZ")));

        // Delete: "Annuler" sends nothing; "Supprimer" deletes the record.
        QVERIFY(host.loaded());
        QTest::mouseClick(page->card("Jean MARTINEZ")->deleteButton(), Qt::LeftButton);
        auto* confirm = host.shown<ConfirmDialog>();
        QVERIFY(confirm != nullptr);
        QCOMPARE(confirm->titleLabel()->text(), QStringLiteral("Supprimer"));
        QCOMPARE(confirm->textLabel()->text(), QStringLiteral("Supprimer Jean MARTINEZ ?"));
        QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
        // That nothing is sent cannot be waited for, so the count has to stay at two for 100 ms.
        QVERIFY(holdsFor([&] { return playerWrites(*m_sim).size() == 2; }, 100));
        QTest::mouseClick(page->card("Jean MARTINEZ")->deleteButton(), Qt::LeftButton);
        // Looks the dialog up again, since the pointer from the cancelled one may no longer be
        // valid.
        QTRY_VERIFY((confirm = host.shown<ConfirmDialog>()) != nullptr);
        QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(playerWrites(*m_sim).size(), size_t(3));
        QCOMPARE(playerWrites(*m_sim).back().method, std::string("DELETE"));
        QCOMPARE(playerWrites(*m_sim).back().path, kApi + "/players/2");
        QTRY_VERIFY(!host.titles().contains(QStringLiteral("Jean MARTINEZ")));

        // A refused write shows "Erreur API." and keeps the list.
        QVERIFY(host.loaded());
        // Only POST is refused, so reads still work and the list that stays is not the result of a
        // failed reload.
        m_sim->sim().setFault("POST", kApi + "/players", clubsim::Fault{.status = 500});
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        QTRY_VERIFY((sheet = host.shown<PlayerFormSheet>()) != nullptr);
        QTest::keyClicks(sheet->lastNameField(), QStringLiteral("x"));
        QTest::keyClicks(sheet->firstNameField(), QStringLiteral("y"));
        QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
        QTRY_VERIFY(SnackBarHost::shownTexts().contains(QStringLiteral("Erreur API.")));
        QVERIFY(host.titles().contains(QStringLiteral("Lea BERNARD")));
        // No identifier made by the page ever reached the backend.
        for (const auto& request : m_sim->sim().requests()) {
            // Searches for the bare text in each request of this test, reads included. A body with
            // a linked_user_id field would fail as well, because that name contains "user_".
            QVERIFY2(request.target.find("user_") == std::string::npos, request.target.c_str());
            QVERIFY2(request.body.find("user_") == std::string::npos, request.body.c_str());
        }
    }

    // An entry made from an account has no player record to write to, so its settings button opens
    // a small category sheet instead of the full form. The choice is kept by the page and must
    // reach both the subtitle and the pill filter.
    void accountCategoryOverride()
    {
        PageHost host;
        QVERIFY(host.loaded());
        PlayersPage* page = host.page;
        // Marks where the log stands after the first load, so the loop below judges just the
        // requests that follow the user's action.
        const int requestsBefore = static_cast<int>(m_sim->sim().requests().size());
        QTest::mouseClick(page->card("Paul LE ROY X")->settingsButton(), Qt::LeftButton);
        QWidget* sheet = nullptr;
        QTRY_VERIFY((sheet = host.navigator.findChild<QWidget*>(QStringLiteral("userCategorySheet"))) != nullptr);
        auto* box = sheet->findChild<QComboBox*>(QStringLiteral("userCategoryBox"));
        QCOMPARE(box->currentText(), QStringLiteral("Senior"));
        box->setCurrentText(QStringLiteral("U11"));
        // Searched without a name, so it yields the first push button found. The text check on the
        // next line makes sure it is the save button.
        auto* save = sheet->findChild<QPushButton*>();
        QCOMPARE(save->text(), QStringLiteral("Enregistrer"));
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(host.loaded());
        QTRY_COMPARE(page->card("Paul LE ROY X")->subtitle(), QStringLiteral("Joueur • U11"));
        page->selectCategory(QStringLiteral("U11"));
        QCOMPARE(host.titles(), QStringList({"Marie DUPONT", "Paul LE ROY X"}));
        // Only reads went to the backend.
        const auto all = m_sim->sim().requests();
        for (size_t i = static_cast<size_t>(requestsBefore); i < all.size(); ++i) {
            QCOMPARE(all[i].method, std::string("GET"));
        }
        if (grabsAsked()) {
            // The U11 filter is still on; the picture should show the whole list.
            page->selectCategory(QStringLiteral("Tous"));
            processPendingEvents();
            QVERIFY(saveGrab(&host.navigator, QStringLiteral("players_page.png")));
        }

        // A new page forgets the choice.
        PageHost again;
        // The first host is still alive here, so the default comes back because the page is new
        // and not because the old one was closed. Locals are destroyed in reverse order, so the
        // new host goes first.
        QVERIFY(again.loaded());
        QCOMPARE(again.page->card("Paul LE ROY X")->subtitle(), QStringLiteral("Joueur • Senior"));
    }

    // ---- the form sheet ----

    void formSheet_data()
    {
        // The columns fall into three groups: what the sheet is opened with, what is typed and how
        // the fields then show it, and the draft that submit() should return. The last column is
        // the text of the birth date button on opening.
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QString>("birthDate");
        QTest::addColumn<QString>("typedLast");
        QTest::addColumn<QString>("typedFirst");
        QTest::addColumn<QString>("shownLast");
        QTest::addColumn<QString>("shownFirst");
        // Expected draft; an empty first name: refused.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("outGender");
        QTest::addColumn<QString>("outCategory");
        QTest::addColumn<QString>("outBirth");
        QTest::addColumn<QString>("birthShown");

        const QStringList cats{"U11", "Senior", "U13"};
        // Blanks stay visible in the fields as typed; it is submit() that treats them as empty.
        QTest::newRow("blanks refused") << "" << "" << cats << "" << "   " << "  " << "   " << "  " << ""
                                        << "" << "" << "" << "" << "Selectionner";
        QTest::newRow("casing") << "Masculin" << "U13" << cats << "2014-06-09" << "du pont" << "JEAN-LUC"
                                << "DU PONT" << "Jean-luc" << "Jean-luc" << "DU PONT" << "Masculin" << "U13"
                                << "2014-06-09" << "09/06/2014";
        QTest::newRow("H") << "H" << "U11" << cats << "" << "a" << "b" << "A" << "B" << "B" << "A" << "Masculin"
                           << "U11" << "" << "Selectionner";
        QTest::newRow("F") << "F" << "U11" << cats << "" << "a" << "b" << "A" << "B" << "B" << "A" << "Feminin"
                           << "U11" << "" << "Selectionner";
        // A gender that is not one of the known codes is passed through unchanged, so saving a
        // record does not overwrite a word the form does not know.
        QTest::newRow("own gender word kept") << "Mixte" << "U11" << cats << "" << "a" << "b" << "A" << "B" << "B"
                                              << "A" << "Mixte" << "U11" << "" << "Selectionner";
        // U19 is not among the offers, and Senior is preferred over U11 although U11 comes first
        // in the list.
        QTest::newRow("unknown category: Senior") << "" << "U19" << cats << "" << "a" << "b" << "A" << "B" << "B"
                                                  << "A" << "Masculin" << "Senior" << "" << "Selectionner";
        // With no Senior to fall back on, the first offer, U9, is taken.
        QTest::newRow("unknown category: first offer")
            << "" << "U19" << QStringList{"U9", "U7"} << "" << "a" << "b" << "A" << "B" << "B" << "A" << "Masculin"
            << "U9" << "" << "Selectionner";
        // The selector is empty, yet the draft still carries Senior, so the category cannot be
        // read from the selector alone.
        QTest::newRow("no category offered") << "" << "U19" << QStringList{} << "" << "a" << "b" << "A" << "B" << "B"
                                             << "A" << "Masculin" << "Senior" << "" << "Selectionner";
        QTest::newRow("unreadable birth date") << "" << "U11" << cats << "31/02/abc" << "a" << "b" << "A" << "B"
                                               << "B" << "A" << "Masculin" << "U11" << "" << "Selectionner";
        // The shape is right but February has no 30th, so the date is dropped as if none had been
        // given, and the draft carries an empty string.
        QTest::newRow("impossible birth date") << "" << "U11" << cats << "2015-02-30" << "a" << "b" << "A" << "B"
                                               << "B" << "A" << "Masculin" << "U11" << "" << "Selectionner";
        // Just the date part is kept, so the time does not travel back in the draft.
        QTest::newRow("date-time") << "" << "U11" << cats << "2012-01-31 00:00:00" << "a" << "b" << "A" << "B" << "B"
                                   << "A" << "Masculin" << "U11" << "2012-01-31" << "31/01/2012";
    }

    void formSheet()
    {
        QFETCH(QString, gender);
        QFETCH(QString, category);
        QFETCH(QStringList, categories);
        QFETCH(QString, birthDate);
        QFETCH(QString, typedLast);
        QFETCH(QString, typedFirst);
        QFETCH(QString, shownLast);
        QFETCH(QString, shownFirst);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, outGender);
        QFETCH(QString, outCategory);
        QFETCH(QString, outBirth);
        QFETCH(QString, birthShown);

        PlayerFormSheet sheet(QStringLiteral("team-7"), QString(), QString(), gender, category, birthDate, categories,
                              true);
        QCOMPARE(sheet.birthDateButton()->text(), birthShown);
        QCOMPARE(sheet.categoryBox()->count(), categories.size()); // the offers, without the fallback
        // The refused row has no expected draft and leaves outGender empty; its empty gender must
        // still show as Masculin.
        QCOMPARE(sheet.genderBox()->currentText(), outGender.isEmpty() ? QStringLiteral("Masculin") : outGender);
        // Keys arrive one at a time, so the casing is applied while typing. The next two checks
        // read the fields before submit() has run.
        QTest::keyClicks(sheet.lastNameField(), typedLast);
        QTest::keyClicks(sheet.firstNameField(), typedFirst);
        QCOMPARE(sheet.lastNameField()->text(), shownLast);
        QCOMPARE(sheet.firstNameField()->text(), shownFirst);

        const std::optional<PlayerDraft> draft = sheet.submit();
        if (first.isEmpty()) {
            QVERIFY(!draft);
            QCOMPARE(sheet.errorLabel()->text(), QStringLiteral("Prenom et nom requis."));
            // The sheet is never shown here, so isVisible() would be false in any case. isHidden()
            // reads the label's own state instead.
            QVERIFY(!sheet.errorLabel()->isHidden());
            // Corrected, it goes through; the message stays until the sheet closes.
            QTest::keyClicks(sheet.lastNameField(), QStringLiteral("b"));
            // The letters are typed after the blanks already in the fields, so submit() has to
            // accept a name with blanks in front.
            QTest::keyClicks(sheet.firstNameField(), QStringLiteral("a"));
            QVERIFY(sheet.submit().has_value());
            return;
        }
        QVERIFY(draft.has_value());
        QCOMPARE(draft->firstName, first);
        QCOMPARE(draft->lastName, last);
        QCOMPARE(draft->gender, outGender);
        QCOMPARE(draft->category, outCategory);
        QCOMPARE(draft->birthDate, outBirth);
        QCOMPARE(draft->teamId, QStringLiteral("team-7"));
        QVERIFY(sheet.errorLabel()->isHidden());
    }

    void formSheetChoices()
    {
        // Picking in the selectors changes the draft; the caret stays where the user typed.
        PlayerFormSheet sheet(QStringLiteral("9"), QStringLiteral("Ana"), QStringLiteral("LOPEZ"), QStringLiteral("F"),
                              QStringLiteral("U11"), QStringLiteral("2013-03-04"), {"U11", "U13"}, false);
        sheet.genderBox()->setCurrentIndex(0);
        // Qt emits activated() when the user picks an entry, not when code sets the index, so the
        // signal is sent by hand to stand for the pick.
        Q_EMIT sheet.genderBox()->activated(0);
        sheet.categoryBox()->setCurrentIndex(1);
        Q_EMIT sheet.categoryBox()->activated(1);
        // Typing p at position 2 of LOPEZ gives LOPPEZ with the caret at 3. Replacing the text to
        // change its case would leave the caret at the end, at 6, unless its position is restored.
        sheet.lastNameField()->setCursorPosition(2);
        QTest::keyClicks(sheet.lastNameField(), QStringLiteral("p"));
        QCOMPARE(sheet.lastNameField()->text(), QStringLiteral("LOPPEZ"));
        QCOMPARE(sheet.lastNameField()->cursorPosition(), 3);
        const auto draft = sheet.submit();
        QVERIFY(draft.has_value());
        QCOMPARE(draft->gender, QStringLiteral("Masculin"));
        QCOMPARE(draft->category, QStringLiteral("U13"));
        // The date given on opening was not touched and must come back unchanged.
        QCOMPARE(draft->birthDate, QStringLiteral("2013-03-04"));

        // The calendar's bounds: forty years back on 1 January, twelve years back, today.
        const detail::BirthDateBounds bounds = detail::playerBirthDateBounds(QDate(2026, 12, 15));
        // 2026 minus 40 gives 1986, moved to 1 January, while the initial date goes back 12 years
        // and keeps the day and month.
        QCOMPARE(bounds.first, QDate(1986, 1, 1));
        QCOMPARE(bounds.initial, QDate(2014, 12, 15));
        QCOMPARE(bounds.last, QDate(2026, 12, 15));
    }
};

// Supplies main() with an application object, which widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestPlayersPage)
#include "tst_players_page.moc"
