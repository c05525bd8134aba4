// Member accounts: the search, filter, name, presence and statistics rules; the desktop section
// and the page of its own; the account actions and the role editor against the local club
// backend; and grabs of the screens.

#include "core/clock.h"
#include "core/paging.h"
#include "pages/members/role_settings_sheets.h"
#include "pages/members/role_sheet.h"
#include "pages/members/user_labels.h"
#include "pages/members/users_admin_dialogs.h"
#include "pages/members/users_desktop_section.h"
#include "pages/members/users_full_page.h"
#include "pages/members/users_page.h"
#include "services/net/response_cache.h"
#include "support/grab.h"
#include "support/program_look.h"
#include "support/sim_fixture.h"
#include "ui/adaptive_columns.h"
#include "ui/filter_chip.h"
#include "ui/filter_pill.h"
#include "ui/icon_button.h"
#include "ui/overlay_dialog.h"
#include "ui/paged_table_card.h"
#include "ui/pager.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"

#include <QAbstractAnimation>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using clubsim::Json;
using detail::UserAction;

namespace {

// Tests append "/1" or "/4/password" to it to check the path a request was sent to, and "/:id" to
// set a fault that meets the path of whichever account is touched.
const std::string kUsersPath = "/wp-json/club/v1/users";

// Builds an entry in memory, without the backend, for the rule tests. The id, the uid and the last
// presence stay unset, so a test that depends on one of them assigns it afterwards.
UserEntry account(const QString& name, const QString& email = QString(), const QStringList& roles = {},
                  const QString& status = QStringLiteral("active"))
{
    UserEntry user;
    user.displayName = name;
    user.email = email;
    user.roles = roles;
    user.accountStatus = status;
    return user;
}

// One account as the backend stores it. The id goes in as a number, while the page knows the same
// account by text: id 7 here is "7" for isBusy(). The empty last_seen_at is what makes a row read
// "Jamais connecte".
Json userJson(int id, const std::string& name, const std::string& email, Json roles = Json::array(),
              const std::string& status = "active")
{
    return Json{{"id", id},
                {"firebase_uid", "uid-" + std::to_string(id)},
                {"email", email},
                {"display_name", name},
                {"roles", std::move(roles)},
                {"account_status", status},
                {"coach_scope", ""},
                {"coach_team_ids", Json::array()},
                {"coach_categories", Json::array()},
                {"player_categories", Json::array()},
                {"parent_child_ids", Json::array()},
                {"last_seen_at", ""}};
}

// Ten accounts, one without e-mail, one banned, whose identity labels sort as the names say.
Json tenUsers()
{
    Json users = Json::array();
    // Deliberately out of alphabetical order, so that the sorted table and the unsorted page of
    // its own give different first rows. Sorted in fours they make Adam, Emma, Hugo, Ines, then
    // Jade, Lina, Louise, Noah, then Theo, Zoe; the page numbers used in desktopSection() rest on
    // this.
    const char* names[] = {"zoe martin", "adam roux",   "lina petit",  "hugo moreau", "emma simon",
                           "jade leroy", "noah garcia", "ines michel", "theo durand", "louise robert"};
    // Positions matter to the counts checked later: 0 to 2 are the three admins, the other seven
    // are players, 4 is Emma without e-mail and 5 is Jade, banned.
    for (int i = 0; i < 10; ++i) {
        std::string first = names[i];
        std::string email = first.substr(0, first.find(' ')) + "@club.fr";
        // Emma's e-mail is two blanks and not an empty text, so the row has to treat blanks as a
        // missing address too.
        users.push_back(userJson(i + 1, names[i], i == 4 ? "  " : email,
                                 i < 3 ? Json::array({"admin"}) : Json::array({"player"}),
                                 i == 5 ? "banned" : "active"));
    }
    return users;
}

// The outside identifiers come padded, empty and blank on purpose: roleOptions() expects " sc-13a
// " to be trimmed, and t2 and t4 to fall back to their own id. The padded " U11 " checks the same
// trimming on a category.
Json teams()
{
    return Json::array({
        Json{{"id", "t1"}, {"name", "U13 A"}, {"category", "U13"}, {"scorenco_team_id", " sc-13a "}},
        Json{{"id", "t2"}, {"name", "U13 B"}, {"category", "U13"}, {"scorenco_team_id", ""}},
        Json{{"id", "t3"}, {"name", "Seniors"}, {"category", "Seniors"}, {"scorenco_team_id", "sc-sen"}},
        Json{{"id", "t4"}, {"name", "U11"}, {"category", " U11 "}, {"scorenco_team_id", "  "}},
    });
}

// Mixed letter case checks the name formatting, and the blank category of p2 must turn into "Sans
// categorie". That category exists through this player alone, since no team has it.
Json players()
{
    return Json::array({
        Json{{"id", "p1"}, {"first_name", "hUGO"}, {"last_name", "Riviere"}, {"category", "U13"}},
        Json{{"id", "p2"}, {"first_name", "Lina"}, {"last_name", "petit"}, {"category", " "}},
    });
}

// A shown window holding one users page.
struct PageHost {
    QWidget window;
    // Owned by the window once the layout has taken it in, so it is destroyed together with the
    // host. The tests declare their SimFixture before the host, which keeps the backend alive
    // until the page is gone.
    UsersPage* page;

    // With embedded true the page shows the desktop section, reached through section(); with false
    // it shows the page of its own, reached through full(). The tests keep the default size, which
    // the names of the pictures repeat.
    PageHost(bool embedded, const QString& query = QString(), QSize size = QSize(1280, 720))
    {
        window.resize(size);
        // The desktop frame's light grey behind the section.
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, theme::pageBackground);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&window);
        // The layout's default margins would take some pixels from each side and leave the page
        // narrower than the window size the test asked for.
        layout->setContentsMargins(0, 0, 0, 0);
        page = new UsersPage(embedded, query);
        layout->addWidget(page);
        // The window has to be really shown: dialog() accepts a card only if it is visible, and
        // focus and layout checks depend on it as well. A window that is not exposed in time does
        // not stop the constructor, as the result is dropped.
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }

    // Waits for the end of a load, whether it succeeded or not: fullPageMessages() also calls it
    // after a 503. A test that cares about the outcome must check the table or the message next.
    // False means the wait ran out.
    bool loaded()
    {
        return waitUntil([this] { return !page->isLoading(); });
    }
    detail::UsersDesktopSection* section() const { return page->desktopSection(); }
    detail::UsersFullPage* full() const { return page->fullPage(); }

    // Finds a row by the formatted label, so "jean pierre martin" is asked for as "Jean PIERRE
    // MARTIN". It looks only through the rows of the table page now shown and gives null
    // otherwise. Tests ask again after a reload and do not keep the old pointer.
    detail::DesktopUserRow* row(const QString& identity) const
    {
        for (detail::DesktopUserRow* row : section()->rows()) {
            if (detail::userIdentityLabel(row->user()) == identity) {
                return row;
            }
        }
        return nullptr;
    }

    // The dialog of type D open now over the window (closed ones linger until deleted).
    template <typename D>
    D* dialog() const
    {
        // Polls while events run, because a dialog may open some time after the click that asks
        // for it. If none turns up before the wait ends, the result is null, which the caller
        // should check before using it.
        D* found = nullptr;
        (void)QTest::qWaitFor([&] {
            const auto overlays = OverlayDialog::openOverlays(&window);
            // Goes from the newest overlay to the oldest, so with two dialogs of the same type the
            // later one wins.
            for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) {
                // Three conditions together: the card has the type asked for, its overlay has not
                // finished, and it is already visible. Without the second, reopening the coach
                // settings could return the sheet that was just cancelled.
                if (auto* d = qobject_cast<D*>((*it)->card());
                    d != nullptr && !(*it)->isFinished() && d->isVisible()) {
                    found = d;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // Counts the overlays that have not finished. With a settings sheet over the role editor this
    // gives 2, and 1 once the sheet is closed, which roleSettingsDialogs() waits for.
    int openDialogs() const
    {
        int open = 0;
        for (OverlayDialog* overlay : OverlayDialog::openOverlays(&window)) {
            open += overlay->isFinished() ? 0 : 1;
        }
        return open;
    }

    // Waits instead of looking once, since an overlay may need a few rounds of events to finish
    // after its button was pressed.
    bool noDialogOpen() const
    {
        return waitUntil([this] { return openDialogs() == 0; });
    }

    // The newest overlay, finished or not, or null if the window has none. It serves to click the
    // backdrop itself, which belongs to the overlay and not to the card.
    OverlayDialog* topOverlay() const
    {
        const auto overlays = OverlayDialog::openOverlays(&window);
        return overlays.isEmpty() ? nullptr : overlays.last();
    }

    // A picture of the window once its animations have ended, when pictures are asked for.
    void grab(const QString& name)
    {
        // In an ordinary run this returns at once, so tests may call it freely without paying for
        // the waits below.
        if (!grabsAsked()) {
            return;
        }
        // Pictures only: the layouts settle over a few rounds of events once the animations end.
        const auto still = [this] {
            // Looks at every animation anywhere below the window. A window without animations
            // counts as still, because all_of is true for an empty list; a paused one counts as
            // still too.
            const auto animations = window.findChildren<QAbstractAnimation*>();
            return std::all_of(animations.begin(), animations.end(), [](const QAbstractAnimation* a) {
                return a->state() != QAbstractAnimation::Running;
            });
        };
        // QVERIFY in a helper leaves only the helper: a failure here marks the test as failed and
        // skips the picture, but the calling test goes on with its next line.
        QVERIFY(waitUntil(still));
        // One quiet moment is not enough, as a late layout may start another animation; the window
        // must stay still for 150 ms in a row.
        QVERIFY(holdsFor(still, 150));
        QVERIFY(saveGrab(&window, name));
    }
};

// Presses a button after checking that it can be pressed. A null button becomes a recorded failure
// and not a crash, but only this function returns early: the test that called it carries on.
void click(QAbstractButton* button)
{
    QVERIFY(button != nullptr);
    // A disabled button would swallow the click without a sign, and the test would then fail much
    // later, at a wait that has little to do with the cause.
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// Waits until the text is among those shown since the last clearing, which init() does before each
// test. A notice shown earlier in the same test satisfies it at once, so clear the texts first
// when the same one must appear again.
bool noticeShown(const QString& text)
{
    return waitUntil([&] { return SnackBarHost::shownTexts().contains(text); });
}

// The requests other than GET that reached the accounts path or a path below it, oldest first.
// They add up from the start of the fixture: back() is the latest one, and the size tells whether
// something was sent in between.
std::vector<clubsim::Request> writes(SimFixture& sim)
{
    std::vector<clubsim::Request> result;
    for (const auto& request : sim->requests("*", kUsersPath)) {
        if (request.method != "GET") {
            result.push_back(request);
        }
    }
    return result;
}

// Tests note this number before an action and compare it afterwards: a higher one proves that the
// accounts were reloaded, the same one that they were not.
size_t userReads(SimFixture& sim)
{
    return sim->countRequests("GET", kUsersPath);
}

// Every message logged while it lives.
struct LogCapture {
    // The handler is a plain function pointer, so its lambda cannot capture the object and needs a
    // list reachable without one. All captures share this list, so use one at a time; the lines
    // remain after the capture has ended.
    static QStringList& lines()
    {
        static QStringList l;
        return l;
    }
    // The handler found at construction, put back by the destructor. Captures that overlap would
    // have to end in the reverse order of their start for this to restore the right one.
    QtMessageHandler previous;
    LogCapture()
    {
        // Drops the lines of an earlier capture, such as the one from the previous data row of
        // password().
        lines().clear();
        // Messages are only stored and not passed on to the previous handler, so they are missing
        // from the test output while the capture lives.
        previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { lines().append(text); });
    }
    ~LogCapture() { qInstallMessageHandler(previous); }
};

} // namespace

// Each private slot is one test run by Qt Test, and a slot ending in _data supplies the rows for
// the slot of the same name. A test that needs the backend makes its own SimFixture and window;
// the clock, the shown notices and the response cache are shared by the whole process, so they
// need resetting.
class TestUsers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test, so the look is in place when the first widget is made.
    void initTestCase() { useProgramLook(); }

    // Runs before each test and each data row. Without it a notice from the previous row could
    // satisfy noticeShown() or break a check that nothing was shown.
    void init() { SnackBarHost::clearShownTexts(); }
    void cleanup()
    {
        // The provider is global: the fixed time set by lastPresence() would otherwise stay in
        // force for the tests that follow.
        Clock::resetNowProvider();
        // Gives one round of events, in which Qt also deletes the objects waiting for
        // deleteLater(), so that leftovers of this test do not run during the next.
        QTest::qWait(0);
    }

    // ---- rules -------------------------------------------------------------------------------

    void search_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");
        // The query is trimmed and lower-cased and loses its accents, as does the name: both sides
        // become "elan vert".
        QTest::newRow("accents and case") << "élan vert"
                                          << ""
                                          << "  ÉLAN VERT " << true;
        // The stored name has two blanks in a row and the query one. It is found because the
        // search covers the formatted name, "Bleu VERT", and not merely the raw text.
        QTest::newRow("formatted name") << "bleu  vert"
                                        << ""
                                        << "Bleu VERT" << true;
        // The query becomes "elan.vert", which is a part of the address once that is lower-cased.
        QTest::newRow("e-mail") << ""
                                << "Elan.Vert@club.fr"
                                << "élan.vert" << true;
        // The address has a dot where the query has a blank, and the search must not treat the two
        // as equal.
        QTest::newRow("e-mail label not searched") << ""
                                                   << "elan.vert@club.fr"
                                                   << "élan vert" << false;
        // The row of this account would be labelled "Vert BLEU", made from the address, yet typing
        // that label finds nothing: labels derived from the e-mail stay out of the search.
        QTest::newRow("label from e-mail not searched") << ""
                                                        << "bleu.vert@club.fr"
                                                        << "vert bleu" << false;
        QTest::newRow("part of the e-mail") << ""
                                            << "bleu.vert@club.fr"
                                            << "vert" << true;
        QTest::newRow("cedilla and umlaut") << "François Noël"
                                            << ""
                                            << "FRANCOIS NOEL" << true;
        // Ł has no decomposition into L and a mark in Unicode, so removing marks leaves it as it
        // is and "lukasz" does not match "łukasz".
        QTest::newRow("other letters untouched") << "Łukasz"
                                                 << ""
                                                 << "lukasz" << false;
        // A query of blanks is empty once trimmed, and an empty query lets each account through,
        // even one without name and e-mail.
        QTest::newRow("empty query") << ""
                                     << ""
                                     << "   " << true;
        QTest::newRow("uid") << ""
                             << ""
                             << "uid-7001" << true;
        // The account's id is 9001 in every row, and a search for it must fail; the uid, searched
        // in the row above, is the one identifier that counts.
        QTest::newRow("identifier alone") << ""
                                          << ""
                                          << "9001" << false;
    }
    void search()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, query);
        QFETCH(bool, found);
        UserEntry user = account(name, email);
        user.firebaseUid = QStringLiteral("uid-7001");
        user.id = QStringLiteral("9001");
        // The rule is checked in both of its forms, the direct call and the prepared index, which
        // must agree on every row.
        QCOMPARE(detail::matchesSearch(user, query), found);
        const detail::UserSearchIndex index({user});
        // Unlike matchesSearch(), the index expects a query that is already normalized. The 0 is
        // the position of the account in the list the index was built from.
        QCOMPARE(index.matches(0, detail::normalizeSearch(query)), found);
    }

    void roleFilters()
    {
        const UserEntry coach = account("a", "", {QStringLiteral("Coach")});
        const UserEntry banned = account("b", "", {QStringLiteral("player")}, QStringLiteral("BANNED"));
        const UserEntry player = account("c", "", {QStringLiteral("player ")});
        // The filter list starts with "all", which has to disappear as soon as a real filter is
        // added, or it would let every account through.
        QStringList filters{QStringLiteral("all")};
        filters = detail::toggleRoleFilter(filters, QStringLiteral("coach"));
        filters = detail::toggleRoleFilter(filters, QStringLiteral("banned"));
        QCOMPARE(filters, (QStringList{QStringLiteral("coach"), QStringLiteral("banned")}));
        // The filters are joined by "or": the coach passes by role and the banned player by
        // status, both whatever the letter case, while a player who is not banned passes neither.
        QVERIFY(detail::matchesRoleFilter(coach, filters));
        QVERIFY(detail::matchesRoleFilter(banned, filters));
        QVERIFY(!detail::matchesRoleFilter(player, filters));
        // Roles are lower-cased but not trimmed.
        QVERIFY(!detail::matchesRoleFilter(player, {QStringLiteral("player")}));
        filters = detail::toggleRoleFilter(filters, QStringLiteral("coach"));
        // Removing the last real filter brings "all" back and does not leave an empty list.
        filters = detail::toggleRoleFilter(filters, QStringLiteral("banned"));
        QCOMPARE(filters, QStringList{QStringLiteral("all")});
        // Choosing "all" throws away whatever else was chosen.
        filters = detail::toggleRoleFilter({QStringLiteral("admin"), QStringLiteral("coach")},
                                           QStringLiteral("all"));
        QCOMPARE(filters, QStringList{QStringLiteral("all")});
        // An empty list should not arise from toggling, but it is accepted and filters nothing,
        // like "all".
        QVERIFY(detail::matchesRoleFilter(player, {}));

        QCOMPARE(detail::rolesLabel(coach), QStringLiteral("Coach"));
        QCOMPARE(detail::rolesLabel(account("d", "", {QStringLiteral("Player"), QStringLiteral("admin")})),
                 QStringLiteral("Player, Admin"));
        QCOMPARE(detail::rolesLabel(account("e")), QStringLiteral("Visiteur"));
        QCOMPARE(detail::userStatusLabel(banned), QStringLiteral("Inactif"));
        QCOMPARE(detail::userStatusLabel(coach), QStringLiteral("Actif"));
        QCOMPARE(detail::roleFilterLabel(QStringLiteral("banned")), QStringLiteral("Bannis"));
        // A key without a label of its own is shown as it stands.
        QCOMPARE(detail::roleFilterLabel(QStringLiteral("tresorier")), QStringLiteral("tresorier"));
        QStringList icons;
        for (const QString& key : detail::roleFilterKeys()) {
            // Two filter keys without an icon of their own would share the fallback and be caught
            // here; a single one is caught by the check after the loop, which compares the
            // fallback of an unknown key.
            QVERIFY(!icons.contains(detail::roleFilterIcon(key)));
            icons.append(detail::roleFilterIcon(key));
        }
        QVERIFY(!icons.contains(detail::roleFilterIcon(QStringLiteral("tresorier"))));
    }

    // The rule behind the rows: the first word gets a capital and small letters, the words after
    // it are put in capitals, and one blank joins them.
    void displayNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("formatted");
        // A name of blanks comes back unchanged, neither trimmed nor emptied, so callers must test
        // for blanks themselves.
        QTest::newRow("blanks only") << "   "
                                     << "   ";
        QTest::newRow("one word") << "bleu"
                                  << "Bleu";
        QTest::newRow("several words") << "BLEU vert rouge"
                                       << "Bleu VERT ROUGE";
        // Blanks at the ends, doubled blanks and a tab all act as one separator, giving three
        // words here.
        QTest::newRow("runs of blanks") << " bleu  vert\trouge "
                                        << "Bleu VERT ROUGE";
        QTest::newRow("accented") << "éLODIE dupré"
                                  << "Élodie DUPRÉ";
    }
    void displayNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, formatted);
        QCOMPARE(detail::formatDisplayName(name), formatted);
    }

    // The part before the @ is cut at dots, underscores and dashes. The last piece comes first
    // with a capital, then the first piece in capitals, as "jean-luc" gives "Luc JEAN".
    void emailNames_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("label");
        QTest::newRow("one piece") << "contact@club.fr"
                                   << "Contact";
        // The empty piece between the two dots is skipped, leaving a and b.
        QTest::newRow("two pieces") << "a..b@club.fr"
                                    << "B A";
        // Of the three pieces Bleu, vert and rouge only the last and the first are used; the blank
        // before the address is trimmed away.
        QTest::newRow("middle dropped") << " Bleu.vert_rouge@club.fr"
                                        << "Rouge BLEU";
        QTest::newRow("dashes") << "jean-luc@club.fr"
                                << "Luc JEAN";
        // Without an @ there is no name to take, even if the text has pieces. The empty result is
        // what lets the identity label fall through to its last choice.
        QTest::newRow("no at") << "contact.club.fr"
                               << "";
        QTest::newRow("only separators") << "._-@club.fr"
                                         << "";
        QTest::newRow("empty") << "  "
                               << "";
    }
    void emailNames()
    {
        QFETCH(QString, email);
        QFETCH(QString, label);
        QCOMPARE(detail::displayNameFromEmail(email), label);
    }

    // The label comes from the display name, then from the e-mail, then from a fixed text; a name
    // of blanks counts as missing. The initials are made from that label and not from the stored
    // name.
    void identityAndInitials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("initials");
        // With three words the initials are those of the first two, so the family name's D does
        // not appear.
        QTest::newRow("display name") << "marie claire dupont"
                                      << "x@y.fr"
                                      << "Marie CLAIRE DUPONT"
                                      << "MC";
        QTest::newRow("from e-mail") << "  "
                                     << "paul.henri@club.fr"
                                     << "Henri PAUL"
                                     << "HP";
        QTest::newRow("one word") << "zoe"
                                  << ""
                                  << "Zoe"
                                  << "Z";
        // A text without @ gives no name, so the fixed label is used, and even that one yields
        // initials: "UI".
        QTest::newRow("unknown") << ""
                                 << "sans-arobase"
                                 << "Utilisateur inconnu"
                                 << "UI";
    }
    void identityAndInitials()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, identity);
        QFETCH(QString, initials);
        const UserEntry user = account(name, email);
        QCOMPARE(detail::userIdentityLabel(user), identity);
        QCOMPARE(detail::displayInitials(identity), initials);
        QCOMPARE(detail::displayInitials(QStringLiteral("   ")), QStringLiteral("?"));
    }

    void lastPresence_data()
    {
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QString>("label");
        // Now is 2026-03-10 12:00:00 local time (Paris, UTC+1 in March before the change).
        QTest::newRow("never") << ""
                               << "Jamais connecte";
        // A text that is no date is treated like no visit at all, without an error.
        QTest::newRow("unreadable") << "hier"
                                    << "Jamais connecte";
        // Exactly 300 seconds still count as online; the next row, one second older, is the first
        // to show minutes. A blank in place of the T is read as well.
        QTest::newRow("exactly 5 min") << "2026-03-10 11:55:00"
                                       << "En ligne";
        QTest::newRow("5 min 1 s") << "2026-03-10 11:54:59"
                                   << "Il y a 5 min";
        // A time ahead of now, which clocks that disagree can produce, reads as online and not as
        // a negative age.
        QTest::newRow("future") << "2026-03-10T12:30:00"
                                << "En ligne";
        QTest::newRow("59 min") << "2026-03-10T11:01:00"
                                << "Il y a 59 min";
        QTest::newRow("60 min") << "2026-03-10T11:00:00"
                                << "Il y a 1 h";
        // The Z marks UTC: 09:00 there is 10:00 in Paris, two hours before noon. Read as local
        // time it would give 3 h, so the row also depends on the time zone of the run.
        QTest::newRow("offset read as instant") << "2026-03-10T09:00:00Z"
                                                << "Il y a 2 h";
        QTest::newRow("24 h") << "2026-03-09T12:00:00"
                              << "Il y a 1 j";
        // From 8 February to 10 March 2026 is 28 + 2 = 30 days, the first age counted in months.
        QTest::newRow("30 days") << "2026-02-08T12:00:00"
                                 << "Il y a 1 mois";
        // Months are blocks of 30 days: 364 / 30 gives 12 whole ones, so "12 mois" appears just
        // before the change to years at 365 days.
        QTest::newRow("364 days") << "2025-03-11T12:00:00"
                                  << "Il y a 12 mois";
        QTest::newRow("365 days") << "2025-03-10T12:00:00"
                                  << "Il y a 1 an";
        // Years are blocks of 365 days, and 730 / 365 is exactly 2. No 29 February falls between
        // the two dates.
        QTest::newRow("730 days") << "2024-03-10T12:00:00"
                                  << "Il y a 2 ans";
    }
    void lastPresence()
    {
        QFETCH(QString, seen);
        QFETCH(QString, label);
        const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
        // The time is captured by value because the provider outlives this function's locals;
        // cleanup() removes it after the row.
        Clock::setNowProvider([now] { return now; });
        UserEntry user = account(QStringLiteral("x"));
        user.lastSeenAt = seen;
        QCOMPARE(detail::lastConnectionLabel(user), label);
    }

    void chipsAndStatistics()
    {
        // Gives the chips of a row as text, with "..." standing for the overflow mark, so that one
        // comparison covers labels, order and overflow.
        const auto chips = [](const QStringList& roles) {
            const UserEntry user = account("x", "", roles);
            QStringList labels;
            for (const QString& role : detail::visibleRoleLabels(user)) {
                labels.append(detail::roleChipLabel(role));
            }
            if (detail::hasRoleOverflow(user)) {
                labels.append(QStringLiteral("..."));
            }
            return labels;
        };
        // "Coach" and " coach " make one chip, as case and blanks are ignored. The overflow mark
        // still appears, with four stored roles against three chips.
        QCOMPARE(chips({"Coach", " coach ", "admin", "parent"}),
                 (QStringList{"Coach", "Admin", "Parent", "..."}));
        // Repeats alone are enough for the mark: two stored roles, one chip.
        QCOMPARE(chips({"coach", "coach"}), (QStringList{"Coach", "..."}));
        QCOMPARE(chips({}), QStringList{"Visiteur"});
        // A role without a label of its own is shown as stored, and with two roles for two chips
        // there is no mark.
        QCOMPARE(chips({"admin", "tresorier"}), (QStringList{"Admin", "tresorier"}));
        QCOMPARE(detail::roleChipTextColor(QStringLiteral("coach")), QColor(0x15, 0x80, 0x3D));
        // An unknown role gets a neutral grey background.
        QCOMPARE(detail::roleChipBackground(QStringLiteral("tresorier")), QColor(0xE2, 0xE2, 0xE5));

        // Three admins, three coaches, five players, one account without roles and one with a
        // doubled role, which makes four kinds of role to count.
        QList<UserEntry> users;
        for (int i = 0; i < 3; ++i) {
            users.append(account("a", "", {QStringLiteral("admin")}));
            users.append(account("c", "", {QStringLiteral("COACH")}));
        }
        for (int i = 0; i < 5; ++i) {
            users.append(account("p", "", {QStringLiteral("player")}));
        }
        users.append(account("v"));
        users.append(account(
            "r", "", {QStringLiteral("reporter"), QStringLiteral("reporter"), QStringLiteral(" barman")}));
        const QList<detail::DesktopRoleStat> stats = detail::buildRoleStats(users);
        // Only the three largest groups are listed, biggest first, so the two reporters are left
        // out. The account without roles adds no line.
        QCOMPARE(stats, (QList<detail::DesktopRoleStat>{{QStringLiteral("Joueurs"), 5},
                                                        {QStringLiteral("Administrateurs"), 3},
                                                        {QStringLiteral("Coachs"), 3}}));
        // Counting goes by stored role and not by account: one account with "reporter" twice gives
        // 2. The role " barman" gets no line.
        QCOMPARE(detail::buildRoleStats({users.last()}),
                 (QList<detail::DesktopRoleStat>{{QStringLiteral("Reporters"), 2}}));
        QVERIFY(detail::buildRoleStats({account("v")}).isEmpty());
    }

    void paging_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("footer");
        // Pages hold four accounts and are counted from 0: ten make 4 + 4 + 2, so page 2 is the
        // last and shows 9-10.
        QTest::newRow("ten, last page") << 10 << 2 << 2 << 3 << "Affichage de 9-10 sur 10 utilisateurs";
        // A page past the end is brought back to the last one, as happens when a list becomes
        // shorter while a late page is open.
        QTest::newRow("ten, clamped") << 10 << 7 << 2 << 3 << "Affichage de 9-10 sur 10 utilisateurs";
        QTest::newRow("four") << 4 << 0 << 0 << 1 << "Affichage de 1-4 sur 4 utilisateurs";
        // One account more than a page holds is enough for a second page, whose range starts and
        // ends at 5.
        QTest::newRow("five") << 5 << 1 << 1 << 2 << "Affichage de 5-5 sur 5 utilisateurs";
        // An empty list still has one page, at index 0, so code that uses the index needs no
        // special case.
        QTest::newRow("none") << 0 << 3 << 0 << 1 << "Affichage de 0-0 sur 0 utilisateurs"; // never shown
    }
    void paging()
    {
        QFETCH(int, count);
        QFETCH(int, requested);
        QFETCH(int, page);
        QFETCH(int, pages);
        QFETCH(QString, footer);
        const paging::Slice window = paging::slice(count, 4, requested);
        QCOMPARE(window.pageIndex, page);
        QCOMPARE(window.pageCount, pages);
        QCOMPARE(paging::rangeText(window, QStringLiteral("utilisateurs"), paging::RangeStyle::Dash), footer);
    }

    // ---- desktop section -----------------------------------------------------------------------

    // A club of many pages: the loading card stays until every page has its button; a search
    // handed while the table is still being made is the one shown.
    void desktopSectionOfManyPages()
    {
        Json users = Json::array();
        // Even numbers are "lina" and odd ones "hugo", 201 of each. The shared e-mail contains
        // neither word, so a search counts names alone.
        for (int i = 0; i < 402; ++i) {
            const std::string name = (i % 2 == 0 ? "lina " : "hugo ") + std::to_string(i);
            users.push_back(userJson(i + 1, name, "x@club.fr", Json::array({"player"})));
        }
        SimFixture sim(Json{{"users", users}});
        PageHost host(true);
        // Handed before the accounts have arrived: the table must open already filtered, without
        // first showing all 402.
        host.page->setInputs(true, QStringLiteral("hugo"));
        QVERIFY(host.section()->isShowingLoading());
        QVERIFY(host.loaded());
        QVERIFY(host.section()->isShowingTable());
        QVERIFY(!host.section()->isShowingLoading());
        Pager* pager = host.section()->tableCard()->pager();
        // 201 / 4 leaves one over, hence 50 full pages and a last one with a single account.
        QCOMPARE(pager->pageCount(), 51); // 201 accounts, 4 a page
        // Each page has an entry of its own in the pager; none are folded together, even with this
        // many.
        QCOMPARE(pager->entryTexts().size(), 51);
        QCOMPARE(host.section()->tableCard()->footerLabel()->text(),
                 QStringLiteral("Affichage de 1-4 sur 201 utilisateurs"));
        // Buttons are counted from 0, so 50 is the last page, the one with a single row.
        click(pager->pageButton(50));
        QCOMPARE(host.section()->rows().size(), 1);
        host.page->setInputs(true, QString());
        // Clearing the search brings back all 402 accounts: 100 full pages and one with two rows.
        // The pager is the same object as before, so it must have been refilled.
        QCOMPARE(pager->entryTexts().size(), 101);
    }

    void desktopSection()
    {
        SimFixture sim(Json{{"users", tenUsers()}});
        PageHost host(true);
        QVERIFY(host.loaded());
        auto* section = host.section();
        QVERIFY(section->isShowingTable());
        PagedTableCard* table = section->tableCard();
        // Sorted by identity label: Adam, Emma, Hugo, Ines on the first page.
        QCOMPARE(section->rows().size(), 4);
        // The table is sorted by the formatted label, while the backend sends Zoe first.
        QCOMPARE(detail::userIdentityLabel(section->rows().first()->user()), QStringLiteral("Adam ROUX"));
        QCOMPARE(table->pager()->pageCount(), 3);
        QVERIFY(!table->pager()->previousButton()->isEnabled());
        QCOMPARE(table->footerLabel()->text(), QStringLiteral("Affichage de 1-4 sur 10 utilisateurs"));
        // The account without e-mail, its chips and status.
        auto* emma = host.row(QStringLiteral("Emma SIMON"));
        QVERIFY(emma != nullptr);
        // Her address is two blanks, which must show as missing and not as an empty cell.
        QCOMPARE(emma->emailText(), QStringLiteral("Email non renseigné"));
        QCOMPARE(emma->chipTexts(), QStringList{QStringLiteral("Joueur")});
        QCOMPARE(emma->statusText(), QStringLiteral("Actif"));
        QCOMPARE(emma->lastConnectionText(), QStringLiteral("Jamais connecte"));
        QCOMPARE(section->statsCard()->totalText(), QStringLiteral("10"));
        // The numbers follow from tenUsers(): three admins and seven players. Banned Jade is
        // counted like the others.
        QCOMPARE(section->statsCard()->roleLines(),
                 (QStringList{QStringLiteral("Joueurs: 7"), QStringLiteral("Administrateurs: 3")}));
        host.grab(QStringLiteral("users-section-1280x720.png"));

        // The third and last page, with Theo and Zoe.
        click(table->pager()->pageButton(2));
        QCOMPARE(host.page->desktopPageIndex(), 2);
        QCOMPARE(section->rows().size(), 2);
        QCOMPARE(table->footerLabel()->text(), QStringLiteral("Affichage de 9-10 sur 10 utilisateurs"));
        QVERIFY(!table->pager()->nextButton()->isEnabled());
        click(table->pager()->previousButton());
        // Jade is fifth in sorted order and therefore the first row of this middle page.
        QCOMPARE(host.page->desktopPageIndex(), 1);
        auto* jade = host.row(QStringLiteral("Jade LEROY"));
        QVERIFY(jade != nullptr);
        QCOMPARE(jade->statusText(), QStringLiteral("Inactif"));
        // The button of a banned account names the opposite action; its tooltip is how the tests
        // tell the two states apart.
        QCOMPARE(jade->banButton()->toolTip(), QStringLiteral("Debannir"));

        // The frame hands a search: the table filters and goes back to its first page; the same
        // text with blanks changes nothing.
        host.page->setInputs(true, QStringLiteral("  LINA "));
        // The test stood on page 1 before the search. Staying there would show an empty page, as
        // the one match is on page 0.
        QCOMPARE(host.page->desktopPageIndex(), 0);
        QCOMPARE(section->rows().size(), 1);
        QCOMPARE(table->footerLabel()->text(), QStringLiteral("Affichage de 1-1 sur 1 utilisateurs"));
        QCOMPARE(section->statsCard()->totalText(), QStringLiteral("10")); // over every account
        host.page->setInputs(true, QStringLiteral("nobody"));
        // Without a match the card shows its empty text and hides the footer, so the "0-0 sur 0"
        // range is not seen.
        QVERIFY(table->bodyState() == PagedTableCard::BodyState::Empty);
        QVERIFY(!table->isFooterVisible());
        QCOMPARE(table->emptyText(),
                 QStringLiteral("Aucun utilisateur ne correspond à la recherche."));
        host.page->setInputs(true, QString());
        click(table->pager()->pageButton(1));
        host.page->setInputs(true, QStringLiteral("  "));
        // Blanks equal the empty search already in force. Had they counted as a new search, the
        // table would have jumped back to page 0.
        QCOMPARE(host.page->desktopPageIndex(), 1);

        // "Voir la documentation".
        click(section->helpCard()->documentationButton());
        QVERIFY(noticeShown(QStringLiteral("Documentation des rôles à venir.")));
    }

    void desktopSectionStates()
    {
        SimFixture sim;
        clubsim::Fault slow;
        // Holds the first answer back long enough for the loading state to be seen; without the
        // delay the accounts might arrive before the check.
        slow.delayMs = 400;
        slow.times = 1;
        sim->setFault("GET", kUsersPath, slow);
        PageHost host(true);
        QVERIFY(host.section()->isShowingLoading());
        QVERIFY(host.loaded());
        // No account at all: the empty table and the statistics at 0.
        QVERIFY(host.section()->isShowingTable());
        QVERIFY(host.section()->tableCard()->bodyState() == PagedTableCard::BodyState::Empty);
        QCOMPARE(host.section()->tableCard()->emptyText(),
                 QStringLiteral("Aucun utilisateur ne correspond à la recherche."));
        QCOMPARE(host.section()->statsCard()->totalText(), QStringLiteral("0"));
        QVERIFY(host.section()->statsCard()->roleLines().isEmpty());
    }

    // A change reloads the accounts; a failed reload leaves only the message, also after a load
    // that had succeeded.
    void failedReloadReplacesTheTable()
    {
        SimFixture sim(Json{{"users", Json::array({userJson(7, "marc", "marc@club.fr")})}});
        PageHost host(true);
        QVERIFY(host.loaded());
        clubsim::Fault broken;
        broken.status = 500;
        // Set after the first load has succeeded and for GET alone: the ban itself, a PUT, goes
        // through, and it is the reload after it that fails.
        sim->setFault("GET", kUsersPath, broken);
        click(host.row(QStringLiteral("Marc"))->banButton());
        click(host.dialog<detail::UsersAdminConfirmDialog>()->confirmButton());
        // The success of the ban is announced even though the reload that follows fails; the two
        // results are reported separately.
        QVERIFY(noticeShown(QStringLiteral("Utilisateur banni.")));
        QVERIFY(waitUntil([&] {
            return host.section()->messageText() == QStringLiteral("Erreur de chargement des utilisateurs.");
        }));
        QVERIFY(!host.section()->isShowingTable());
        // The old accounts are dropped as well and not kept behind the message, so no action can
        // be started on outdated data.
        QVERIFY(host.page->loadedUsers().isEmpty());
    }

    void sideColumnFromWidth1280()
    {
        auto* main = new QWidget;
        main->setMinimumHeight(100);
        auto* side = new QWidget;
        side->setMinimumHeight(50);
        // The numbers are the width of the side column, the gap between the columns and the width
        // from which they stand next to each other.
        AdaptiveColumns columns(main, side, 320, 28, detail::kUsersSideBySideWidth);
        // One pixel under the limit, so the side column still has to be below the main one.
        columns.resize(1279, 400);
        columns.show();
        QVERIFY(QTest::qWaitForWindowExposed(&columns));
        QVERIFY(!columns.isSideBySide());
        QVERIFY(side->geometry().top() > main->geometry().bottom());
        columns.resize(1280, 400);
        // Retried, as the new arrangement may be applied only once the resize events have been
        // handled.
        QTRY_VERIFY(columns.isSideBySide());
        QTRY_COMPARE(side->width(), 320);
        // QRect's right() is the last pixel inside the rectangle, one less than left plus width;
        // the + 1 makes up for that before the gap of 28 is added.
        QTRY_COMPARE(side->geometry().left(), main->geometry().right() + 1 + 28);
    }

    // ---- page of its own ---------------------------------------------------------------------

    void fullPage()
    {
        SimFixture sim(Json{{"users", tenUsers()}});
        PageHost host(false);
        QVERIFY(host.loaded());
        auto* full = host.full();
        QVERIFY(full != nullptr);
        QCOMPARE(full->pills().size(), 9);
        QVERIFY(full->pill(QStringLiteral("all"))->isSelected());
        // Backend order, unsorted.
        QCOMPARE(full->cardModel()->rowCount(), 10);
        // Zoe is the first account the backend sends; the sorted table of the desktop section
        // begins with Adam instead.
        QCOMPARE(full->cardModel()->userAt(0).displayName, QStringLiteral("zoe martin"));
        host.grab(QStringLiteral("users-page-1280x720.png"));

        // Search: opening focuses the field, typing filters, closing clears.
        click(full->searchButton());
        QVERIFY(host.page->isSearchOpen());
        // Focus may arrive after the click has returned, hence the retry.
        QTRY_VERIFY(full->searchField()->hasFocus());
        QTest::keyClicks(full->searchField(), QStringLiteral("ADAM"));
        QCOMPARE(full->cardModel()->rowCount(), 1);
        // The letters are added to those already typed, so the search is now "ADAMxyz", which no
        // account matches.
        QTest::keyClicks(full->searchField(), QStringLiteral("xyz"));
        QVERIFY(full->isShowingNoMatch());
        click(full->closeSearchButton());
        QVERIFY(!host.page->isSearchOpen());
        // Closing must clear both the page's search and the field: text left in the field would
        // come back on the next opening without filtering anything.
        QVERIFY(host.page->searchText().isEmpty());
        QVERIFY(full->searchField()->text().isEmpty());
        QCOMPARE(full->cardModel()->rowCount(), 10);

        // Filters: admins and banned together; "Tous" clears them.
        click(full->pill(QStringLiteral("admin")));
        click(full->pill(QStringLiteral("banned")));
        QVERIFY(!full->pill(QStringLiteral("all"))->isSelected());
        QVERIFY(full->pill(QStringLiteral("banned"))->isSelected());
        // Three admins plus banned Jade, as the filters add up. She is last, at index 3, because
        // the cards keep the backend's order.
        QCOMPARE(full->cardModel()->rowCount(), 4);
        QCOMPARE(full->cardModel()->userAt(3).displayName, QStringLiteral("jade leroy"));

        // Refresh keeps search and filters and shows the progress meanwhile.
        click(full->searchButton());
        QTest::keyClicks(full->searchField(), QStringLiteral("a"));
        clubsim::Fault slow;
        // Keeps the refresh running long enough for the progress and the disabled button to be
        // checked.
        slow.delayMs = 300;
        sim->setFault("GET", kUsersPath, slow);
        // Emptied first so that the refresh cannot be answered from stored data and really meets
        // the slowed request.
        ResponseCache::instance().clear();
        click(full->refreshButton());
        QVERIFY(full->isShowingProgress());
        QVERIFY(!full->refreshButton()->isEnabled()); // one press, one request
        QVERIFY(host.loaded());
        QVERIFY(!full->isShowingProgress());
        QCOMPARE(host.page->searchText(), QStringLiteral("a"));
        QCOMPARE(host.page->roleFilters(), (QStringList{QStringLiteral("admin"), QStringLiteral("banned")}));
        click(full->pill(QStringLiteral("all")));
        QCOMPARE(host.page->roleFilters(), QStringList{QStringLiteral("all")});
    }

    void fullPageMessages()
    {
        SimFixture sim;
        PageHost host(false);
        QVERIFY(host.loaded());
        QCOMPARE(host.full()->messageText(), QStringLiteral("Aucun utilisateur."));
        clubsim::Fault broken;
        // The cache is cleared below for the same reason as in fullPage(): an answer stored by the
        // first load must not hide this failure.
        broken.status = 503;
        sim->setFault("GET", kUsersPath, broken);
        ResponseCache::instance().clear();
        click(host.full()->refreshButton());
        QVERIFY(host.loaded());
        QCOMPARE(host.full()->messageText(), QStringLiteral("Erreur de chargement."));
        // The button was off during the load and has to come back after a failure too, or the user
        // could not try again.
        QVERIFY(host.full()->refreshButton()->isEnabled());
    }

    // ---- account actions ---------------------------------------------------------------------

    void renameFromTheDesktopRow()
    {
        // The second account has no name, so its row is labelled "X" from the e-mail. That makes
        // it possible to check that a derived label does not end up in the name fields.
        Json users =
            Json::array({userJson(1, "jean pierre martin", "jp@club.fr"), userJson(2, "", "x@club.fr")});
        SimFixture sim(Json{{"users", users}});
        PageHost host(true);
        QVERIFY(host.loaded());
        click(host.row(QStringLiteral("Jean PIERRE MARTIN"))->editButton());
        auto* actions = host.dialog<detail::UserActionsDialog>();
        QVERIFY(actions != nullptr);
        QCOMPARE(actions->titleLabel()->text(), QStringLiteral("Jean PIERRE MARTIN"));
        QCOMPARE(actions->cancelButton()->text(), QStringLiteral("Fermer"));
        click(actions->actionButton(UserAction::EditName));
        auto* rename = host.dialog<detail::EditNameDialog>();
        QVERIFY(rename != nullptr);
        // The formatted name is split after its first word: the rest, however many words, goes
        // into the last name field.
        QCOMPARE(rename->firstNameField()->text(), QStringLiteral("Jean"));
        QCOMPARE(rename->lastNameField()->text(), QStringLiteral("PIERRE MARTIN"));
        const size_t reads = userReads(sim);
        // Nothing was edited, yet saving sends the name in its formatted form, so the stored "jean
        // pierre martin" changes.
        click(rename->saveButton());
        QVERIFY(noticeShown(QStringLiteral("Nom mis a jour.")));
        const auto sent = writes(sim);
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0].method, std::string("PUT"));
        QCOMPARE(sent[0].path, kUsersPath + "/1");
        // The body has the name alone; roles and status are not sent along, so a rename cannot
        // overwrite them.
        QCOMPARE(sent[0].json(), (Json{{"display_name", "Jean PIERRE MARTIN"}}));
        // Waits for a new read and for its end. Looking at isLoading() alone could pass before the
        // reload had even begun.
        QVERIFY(waitUntil([&] { return userReads(sim) > reads && !host.page->isLoading(); }));
        QVERIFY(host.row(QStringLiteral("Jean PIERRE MARTIN")) != nullptr);

        // Empty names send nothing and say nothing: the dialog stays open, both fields outlined.
        SnackBarHost::clearShownTexts();
        click(host.row(QStringLiteral("X"))->editButton());
        click(host.dialog<detail::UserActionsDialog>()->actionButton(UserAction::EditName));
        rename = host.dialog<detail::EditNameDialog>();
        // Both fields are empty although the row reads "X": only a stored name is filled in.
        QVERIFY(rename->firstNameField()->text().isEmpty() && rename->lastNameField()->text().isEmpty());
        click(rename->saveButton());
        QVERIFY(rename->isVisible());
        QVERIFY(rename->firstNameField()->hasError() && rename->lastNameField()->hasError());
        click(rename->cancelButton());
        QVERIFY(host.noDialogOpen());
        // Nothing is expected here, so there is nothing to wait for; the short pause gives an
        // unwanted request time to reach the backend before the count.
        QTest::qWait(50);
        QCOMPARE(writes(sim).size(), size_t(1));
        QVERIFY(SnackBarHost::shownTexts().isEmpty());

        // A failing rename.
        clubsim::Fault broken;
        broken.status = 500;
        // The fault covers the update of any account, while reading the list still works.
        sim->setFault("PUT", kUsersPath + "/:id", broken);
        click(host.row(QStringLiteral("Jean PIERRE MARTIN"))->editButton());
        click(host.dialog<detail::UserActionsDialog>()->actionButton(UserAction::EditName));
        // Asking for the dialog again returns the same open one, so the text set here is what the
        // next line saves.
        host.dialog<detail::EditNameDialog>()->lastNameField()->setText(QStringLiteral("Dupont"));
        click(host.dialog<detail::EditNameDialog>()->saveButton());
        QVERIFY(noticeShown(QStringLiteral("Erreur API.")));
    }

    void password_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("sent");
        // Nine characters are typed, but five remain once trimmed, one under the minimum of six.
        QTest::newRow("too short once trimmed") << "  abcde  "
                                                << "  abcde  "
                                                << "Mot de passe trop court (6 caracteres min)."
                                                << "";
        QTest::newRow("mismatch") << "secret-one"
                                  << "secret-two"
                                  << "La confirmation du mot de passe ne correspond pas."
                                  << "";
        // The two entries differ only in their blanks and must count as equal; the backend gets
        // the trimmed text. An empty last column in the other rows means that the dialog refuses.
        QTest::newRow("trimmed") << "  s3cret-pw "
                                 << "s3cret-pw  "
                                 << "Mot de passe mis a jour."
                                 << "s3cret-pw";
    }
    void password()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, notice);
        QFETCH(QString, sent);
        SimFixture sim(Json{{"users", Json::array({userJson(4, "lea", "lea@club.fr")})}});
        // Installed before the page is made, so that messages from its construction and first load
        // are checked too.
        LogCapture log;
        PageHost host(false);
        QVERIFY(host.loaded());
        const size_t reads = userReads(sim);
        // The cards are painted by a delegate and have no button widgets. The click therefore goes
        // to the list's viewport, at the middle of the rectangle the delegate reserves for the
        // button.
        auto* list = host.full()->cardList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          detail::UserCardDelegate::buttonRect(host.full()->cardRect(0),
                                                               detail::UserCardDelegate::Button::Settings)
                              .center());
        auto* actions = host.dialog<detail::UserActionsDialog>();
        QVERIFY(actions != nullptr);
        click(actions->actionButton(UserAction::Password));
        auto* dialog = host.dialog<detail::PasswordDialog>();
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->passwordField()->lineEdit()->echoMode(), QLineEdit::Password);
        QTest::keyClicks(dialog->passwordField()->lineEdit(), password);
        QTest::keyClicks(dialog->confirmationField()->lineEdit(), confirmation);
        click(dialog->saveButton());
        if (sent.isEmpty()) {
            // Refused in the dialog, which stays open with both fields as typed.
            QCOMPARE(dialog->errorLine()->text(), notice);
            QVERIFY(dialog->errorLine()->isVisible());
            QVERIFY(dialog->isVisible());
            // The entries are kept untrimmed, so the user can correct them without typing both
            // again.
            QCOMPARE(dialog->passwordField()->text(), password);
            QCOMPARE(dialog->confirmationField()->text(), confirmation);
            QTest::qWait(50);
            QVERIFY(writes(sim).empty());
            QVERIFY(SnackBarHost::shownTexts().isEmpty());
            // Typing again clears the message.
            QTest::keyClicks(dialog->confirmationField()->lineEdit(), QStringLiteral("x"));
            // The message disappears at the first keystroke, before the entry is checked again.
            QVERIFY(!dialog->errorLine()->isVisible());
            click(dialog->cancelButton());
            QVERIFY(host.noDialogOpen());
        } else {
            QVERIFY(noticeShown(notice));
            QVERIFY(host.noDialogOpen());
            const auto requests = writes(sim);
            QCOMPARE(requests.size(), size_t(1));
            QCOMPARE(requests[0].method, std::string("POST"));
            QCOMPARE(requests[0].path, kUsersPath + "/4/password");
            // The password goes to a path of its own, by POST, and is the only field in the body.
            QCOMPARE(requests[0].json(), (Json{{"password", sent.toStdString()}}));
        }
        QTest::qWait(50);
        QCOMPARE(userReads(sim), reads); // no reload after a password
        // The password is never logged.
        for (const QString& line : LogCapture::lines()) {
            // Compared in trimmed form, which is what gets sent; a line with the untrimmed text
            // would contain it as well.
            QVERIFY2(!line.contains(password.trimmed()), qPrintable(line));
        }
    }

    void passwordFailure()
    {
        SimFixture sim(Json{{"users", Json::array({userJson(4, "lea", "lea@club.fr")})}});
        clubsim::Fault broken;
        broken.status = 500;
        // A recognizable text in the error answer, to prove below that the body of a failed
        // password request is not logged either.
        broken.body = "secret-body";
        sim->setFault("POST", kUsersPath + "/:id/password", broken);
        LogCapture log;
        PageHost host(true);
        QVERIFY(host.loaded());
        click(host.row(QStringLiteral("Lea"))->editButton());
        click(host.dialog<detail::UserActionsDialog>()->actionButton(UserAction::Password));
        auto* dialog = host.dialog<detail::PasswordDialog>();
        dialog->passwordField()->setText(QStringLiteral("abcdef12"));
        dialog->confirmationField()->setText(QStringLiteral("abcdef12"));
        click(dialog->saveButton());
        QVERIFY(noticeShown(QStringLiteral("Impossible de modifier le mot de passe.")));
        for (const QString& line : LogCapture::lines()) {
            QVERIFY2(!line.contains(QLatin1String("abcdef12")) &&
                         !line.contains(QLatin1String("secret-body")),
                     qPrintable(line));
        }
    }

    void banThenUnban()
    {
        SimFixture sim(Json{{"users", Json::array({userJson(7, "marc", "marc@club.fr")})}});
        PageHost host(true);
        QVERIFY(host.loaded());
        QCOMPARE(host.row(QStringLiteral("Marc"))->banButton()->toolTip(), QStringLiteral("Bannir"));
        clubsim::Fault slow;
        slow.delayMs = 300;
        // Slows only the ban. The unban later in this test then runs at normal speed.
        slow.times = 1;
        sim->setFault("PUT", kUsersPath + "/:id", slow);
        click(host.row(QStringLiteral("Marc"))->banButton());
        auto* confirm = host.dialog<detail::UsersAdminConfirmDialog>();
        QVERIFY(confirm != nullptr);
        QCOMPARE(confirm->titleLabel()->text(), QStringLiteral("Bannir cet utilisateur ?"));
        QCOMPARE(confirm->subtitleLabel()->text(),
                 QStringLiteral("Confirmer le bannissement de Marc jusqu'a nouvel ordre ?"));
        click(confirm->confirmButton());
        // While the request runs, the account's buttons are off: one press, one request.
        QVERIFY(waitUntil([&] { return host.page->isBusy(QStringLiteral("7")); }));
        // The buttons are off for this account while its request runs, which is what prevents a
        // second press from sending a second request.
        QVERIFY(!host.row(QStringLiteral("Marc"))->banButton()->isEnabled());
        QVERIFY(noticeShown(QStringLiteral("Utilisateur banni.")));
        QCOMPARE(writes(sim).back().json(), (Json{{"account_status", "banned"}}));
        // The row is looked up again on each try, because during the reload it may be missing.
        // Waiting for the enabled button as well makes sure that the next press is accepted.
        QVERIFY(waitUntil([&] {
            auto* row = host.row(QStringLiteral("Marc"));
            return row != nullptr && row->banButton()->toolTip() == QStringLiteral("Debannir") &&
                   row->banButton()->isEnabled();
        }));
        QCOMPARE(host.row(QStringLiteral("Marc"))->statusText(), QStringLiteral("Inactif"));

        click(host.row(QStringLiteral("Marc"))->banButton());
        confirm = host.dialog<detail::UsersAdminConfirmDialog>();
        QCOMPARE(confirm->titleLabel()->text(), QStringLiteral("Debannir cet utilisateur ?"));
        QCOMPARE(confirm->subtitleLabel()->text(), QStringLiteral("Confirmer le debannissement de Marc ?"));
        click(confirm->confirmButton());
        QVERIFY(noticeShown(QStringLiteral("Utilisateur debanni.")));
        // Unbanning uses the same update with the status "active", and again sends the status
        // alone.
        QCOMPARE(writes(sim).back().json(), (Json{{"account_status", "active"}}));
        QCOMPARE(writes(sim).size(), size_t(2));
    }

    void deleteAfterConfirmation()
    {
        SimFixture sim(
            Json{{"users", Json::array({userJson(7, "marc", "marc@club.fr"), userJson(8, "ana", "")})}});
        PageHost host(true);
        QVERIFY(host.loaded());
        click(host.row(QStringLiteral("Marc"))->deleteButton());
        auto* confirm = host.dialog<detail::UsersAdminConfirmDialog>();
        QCOMPARE(confirm->titleLabel()->text(), QStringLiteral("Supprimer ce compte ?"));
        QCOMPARE(confirm->subtitleLabel()->text(),
                 QStringLiteral("Cette action supprimera le compte de Marc. Le joueur lie sera detache "
                                "automatiquement. Confirmer ?"));
        QCOMPARE(confirm->confirmButton()->text(), QStringLiteral("Supprimer"));
        click(confirm->confirmButton());
        QVERIFY(noticeShown(QStringLiteral("Compte supprime.")));
        QCOMPARE(writes(sim).back().method, std::string("DELETE"));
        QCOMPARE(writes(sim).back().path, kUsersPath + "/7");
        // Waits for the reload: Marc has to be gone and exactly one row left, which also rules out
        // the moment when the table has no rows at all.
        QVERIFY(waitUntil([&] {
            return host.row(QStringLiteral("Marc")) == nullptr && host.section()->rows().size() == 1;
        }));

        // Set only now, after the first deletion has succeeded, so one test covers both results.
        clubsim::Fault broken;
        broken.status = 500;
        sim->setFault("DELETE", kUsersPath + "/:id", broken);
        click(host.row(QStringLiteral("Ana"))->deleteButton());
        click(host.dialog<detail::UsersAdminConfirmDialog>()->confirmButton());
        QVERIFY(noticeShown(QStringLiteral("Impossible de supprimer le compte.")));
        // A refused deletion must leave the account in the table.
        QVERIFY(host.row(QStringLiteral("Ana")) != nullptr);
    }

    void dismissedConfirmationSendsNothing_data()
    {
        QTest::addColumn<int>("action"); // 0 ban, 1 delete, 2 unban
        QTest::addColumn<int>("how");    // 0 "Annuler", 1 cross, 2 backdrop
        // Three actions times three ways out make nine rows, each with its own page and backend.
        for (int action = 0; action < 3; ++action) {
            for (int how = 0; how < 3; ++how) {
                QTest::addRow("action %d, dismissal %d", action, how) << action << how;
            }
        }
    }
    void dismissedConfirmationSendsNothing()
    {
        QFETCH(int, action);
        QFETCH(int, how);
        // For action 2 the account starts out banned, and then the same ban button asks about
        // unbanning.
        SimFixture sim(Json{{"users", Json::array({userJson(7, "marc", "marc@club.fr", Json::array(),
                                                            action == 2 ? "banned" : "active")})}});
        PageHost host(true);
        QVERIFY(host.loaded());
        auto* row = host.row(QStringLiteral("Marc"));
        click(action == 1 ? row->deleteButton() : row->banButton());
        auto* confirm = host.dialog<detail::UsersAdminConfirmDialog>();
        QVERIFY(confirm != nullptr);
        if (how == 0) {
            click(confirm->cancelButton());
        } else if (how == 1) {
            QTest::mouseClick(confirm->closeButton(), Qt::LeftButton);
        } else {
            // A point in the corner of the overlay, outside the card, so the backdrop receives the
            // click.
            QTest::mouseClick(host.topOverlay(), Qt::LeftButton, {}, QPoint(4, 4));
        }
        QVERIFY(host.noDialogOpen());
        // Leaves time for a request that should not have been sent, before the list of writes is
        // found empty.
        QTest::qWait(50);
        QVERIFY(writes(sim).empty());
        QVERIFY(SnackBarHost::shownTexts().isEmpty());
    }

    void actionsOfABannedAccount()
    {
        SimFixture sim(Json{
            {"users", Json::array({userJson(3, "paul", "p@club.fr", Json::array({"Admin"}), "banned")})}});
        PageHost host(false);
        QVERIFY(host.loaded());
        const QModelIndex index = host.full()->cardModel()->index(0);
        // The model gives the formatted label as its display text, while userAt() gives the
        // account with the name as stored.
        QCOMPARE(index.data().toString(), QStringLiteral("Paul"));
        QTest::mouseClick(host.full()->cardList()->viewport(), Qt::LeftButton, {},
                          detail::UserCardDelegate::buttonRect(host.full()->cardRect(0),
                                                               detail::UserCardDelegate::Button::Settings)
                              .center());
        auto* actions = host.dialog<detail::UserActionsDialog>();
        QVERIFY(actions != nullptr);
        // A ban takes nothing away from the dialog: name, password and roles can still be changed.
        for (UserAction action : {UserAction::EditName, UserAction::Password, UserAction::Roles}) {
            QVERIFY(actions->actionButton(action) != nullptr);
        }
        QCOMPARE(actions->actionButton(UserAction::Roles)->text(), QStringLiteral("Changer role"));
        click(actions->cancelButton());
        QVERIFY(host.noDialogOpen());
        // The ban control of a banned card unbans.
        QTest::mouseClick(host.full()->cardList()->viewport(), Qt::LeftButton, {},
                          detail::UserCardDelegate::buttonRect(host.full()->cardRect(0),
                                                               detail::UserCardDelegate::Button::Ban)
                              .center());
        auto* confirm = host.dialog<detail::UsersAdminConfirmDialog>();
        // The card's ban control picks the question from the account's status, as the button in
        // the desktop row does.
        QCOMPARE(confirm->titleLabel()->text(), QStringLiteral("Debannir cet utilisateur ?"));
        click(confirm->cancelButton());
    }

    // ---- role editor -------------------------------------------------------------------------

    void roleOptions()
    {
        const detail::RoleSheetOptions options =
            detail::buildRoleSheetOptions(CustomTeamsResponse::fromJson(Json{{"teams", teams()}}).teams,
                                          PlayersResponse::fromJson(Json{{"players", players()}}).players);
        // Sorted by category, then by name. Each id is the trimmed outside one where there is any,
        // otherwise the team's own: t1 becomes "sc-13a", and t4, whose outside id is blank, stays
        // "t4".
        QCOMPARE(options.teams,
                 (QList<detail::CoachTeamOption>{
                     {QStringLiteral("sc-sen"), QStringLiteral("Seniors"), QStringLiteral("Seniors")},
                     {QStringLiteral("t4"), QStringLiteral("U11"), QStringLiteral("U11")},
                     {QStringLiteral("sc-13a"), QStringLiteral("U13 A"), QStringLiteral("U13")},
                     {QStringLiteral("t2"), QStringLiteral("U13 B"), QStringLiteral("U13")},
                 }));
        // Also sorted by category first, which puts Lina, under "Sans categorie", before Hugo in
        // U13 although H comes before L.
        QCOMPARE(options.players,
                 (QList<detail::RolePlayerOption>{
                     {QStringLiteral("p2"), QStringLiteral("Lina PETIT"), QStringLiteral("Sans categorie")},
                     {QStringLiteral("p1"), QStringLiteral("Hugo RIVIERE"), QStringLiteral("U13")},
                 }));
        const detail::RoleSheetState state({}, options);
        // The categories of teams and players together, each once and sorted. The order matters,
        // since the first one is the default for a player without a category.
        QCOMPARE(state.categories(), (QStringList{"Sans categorie", "Seniors", "U11", "U13"}));
    }

    void roleTicking()
    {
        const detail::RoleSheetOptions options;
        detail::RoleSheetState state({{"player", "coach"}, {"t1"}, {}, {}, {}}, options);
        // "visitor" cannot stand next to other roles: ticking it removes them.
        state.toggle(QStringLiteral("visitor"), true);
        QCOMPARE(state.selected(), QStringList{"visitor"});
        // Unticking the only role left would leave none, so "visitor" stays.
        state.toggle(QStringLiteral("visitor"), false);
        QCOMPARE(state.selected(), QStringList{"visitor"});
        // The reverse of the rule above: a real role pushes "visitor" out.
        state.toggle(QStringLiteral("admin"), true);
        QCOMPARE(state.selected(), QStringList{"admin"});
        // Without a value the call flips the present state. Here "admin" is ticked, so it goes,
        // and "visitor" steps in because nothing else remains.
        state.toggle(QStringLiteral("admin"), std::nullopt);
        QCOMPARE(state.selected(), QStringList{"visitor"});
        // A stored "Coach" ticks the coach row; unticking removes it whatever its case.
        detail::RoleSheetState stored({{"Coach", "tresorier"}, {}, {}, {}, {}}, options);
        QVERIFY(stored.isTicked(QStringLiteral("coach")));
        stored.toggle(QStringLiteral("coach"), false);
        // "tresorier" is kept although the test never ticks it, and because one role is left,
        // "visitor" is not added.
        QCOMPARE(stored.selected(), QStringList{"tresorier"});
        stored.ensureRoleSelected(QStringLiteral("player"));
        QCOMPARE(stored.selected(), (QStringList{"tresorier", "player"}));
        QVERIFY(stored.isTicked(QStringLiteral("player")));
        // Roles the editor does not know have to survive saving, or opening and saving it would
        // silently take them away.
        QCOMPARE(stored.result().roles, (QStringList{"tresorier", "player"}));
    }

    void roleSaving_data()
    {
        QTest::addColumn<QString>("user");   // JSON of the stored account
        QTest::addColumn<QString>("clicks"); // row names clicked in order ("settings:coach" opens its dialog)
        QTest::addColumn<QString>("ticked"); // rows ticked when the editor opens
        QTest::addColumn<QString>("body");   // JSON sent
        // An account without roles opens with the visitor row ticked, and saving writes that role
        // out. The body names its list "role", while the account read from the backend has
        // "roles".
        QTest::newRow("no roles")
            << R"({"id": 11, "display_name": "a", "roles": []})"
            << ""
            << "visitor"
            << R"({"role":["visitor"],"coach_scope":"","coach_team_ids":[],"coach_categories":[],"player_categories":[],"parent_child_ids":[]})";
        // Giving up a role also empties its settings: the coach's team and the player's category
        // are sent as empty lists.
        QTest::newRow("player-coach ticks Visiteur")
            << R"({"id": 11, "display_name": "a", "roles": ["player", "coach"], "coach_team_ids": ["sc-sen"], "player_categories": ["U13"]})"
            << "visitor"
            << "player,coach"
            << R"({"role":["visitor"],"coach_scope":"","coach_team_ids":[],"coach_categories":[],"player_categories":[],"parent_child_ids":[]})";
        // The first click tries to untick the only role and does nothing; the second replaces it
        // with admin.
        QTest::newRow("unticking Visiteur keeps it")
            << R"({"id": 11, "display_name": "a", "roles": []})"
            << "visitor,admin"
            << "visitor"
            << R"({"role":["admin"],"coach_scope":"","coach_team_ids":[],"coach_categories":[],"player_categories":[],"parent_child_ids":[]})";
        // The stored spelling "Coach" is sent back unchanged, though the coach row is recognized
        // as ticked. The child saved earlier is used again as soon as parent is ticked.
        QTest::newRow("stored Coach keeps its teams with parent added")
            << R"({"id": 11, "display_name": "a", "roles": ["Coach"], "coach_team_ids": ["sc-13a", "t2"], "coach_categories": ["U13"], "parent_child_ids": ["p1"]})"
            << "parent"
            << "coach"
            << R"({"role":["Coach","parent"],"coach_scope":"team_selection","coach_team_ids":["sc-13a","t2"],"coach_categories":["U13"],"player_categories":[],"parent_child_ids":["p1"]})";
        // The category is worked out from the chosen team: "sc-sen" belongs to Seniors.
        QTest::newRow("coach teams without categories")
            << R"({"id": 11, "display_name": "a", "roles": ["coach"], "coach_team_ids": ["sc-sen"]})"
            << ""
            << "coach"
            << R"({"role":["coach"],"coach_scope":"team_selection","coach_team_ids":["sc-sen"],"coach_categories":["Seniors"],"player_categories":[],"parent_child_ids":[]})";
        // With neither teams nor categories stored, a new coach gets all four, including "Sans
        // categorie", which comes from the players.
        QTest::newRow("new coach gets every category")
            << R"({"id": 11, "display_name": "a", "roles": []})"
            << "coach"
            << "visitor"
            << R"({"role":["coach"],"coach_scope":"team_selection","coach_team_ids":[],"coach_categories":["Sans categorie","Seniors","U11","U13"],"player_categories":[],"parent_child_ids":[]})";
        // A player must have a category, so the first of the sorted list is filled in even when
        // the settings are never opened.
        QTest::newRow("player gets the first category")
            << R"({"id": 11, "display_name": "a", "roles": ["player"]})"
            << ""
            << "player"
            << R"({"role":["player"],"coach_scope":"","coach_team_ids":[],"coach_categories":[],"player_categories":["Sans categorie"],"parent_child_ids":[]})";
    }
    void roleSaving()
    {
        QFETCH(QString, user);
        QFETCH(QString, clicks);
        QFETCH(QString, ticked);
        QFETCH(QString, body);
        SimFixture sim(Json{{"users", Json::array({Json::parse(user.toStdString())})},
                            {"custom_teams", teams()},
                            {"players", players()}});
        PageHost host(true);
        QVERIFY(host.loaded());
        click(host.section()->rows().first()->editButton());
        click(host.dialog<detail::UserActionsDialog>()->actionButton(UserAction::Roles));
        auto* sheet = host.dialog<detail::RoleSheet>();
        QVERIFY(sheet != nullptr);
        QStringList tickedRows;
        // Goes through the rows in the editor's order, which is why the expected text has
        // "player,coach" in that order.
        for (const detail::RoleRow& row : detail::roleRows()) {
            if (sheet->row(row.role)->value()) {
                tickedRows.append(row.role);
            }
        }
        QCOMPARE(tickedRows.join(QLatin1Char(',')), ticked);
        for (const QString& role : clicks.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            QTest::mouseClick(sheet->row(role), Qt::LeftButton);
        }
        const size_t reads = userReads(sim);
        click(sheet->saveButton());
        QVERIFY(noticeShown(QStringLiteral("Roles mis a jour.")));
        const auto sent = writes(sim);
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0].path, kUsersPath + "/11");
        // Compares the raw text and not parsed JSON, so the order of the fields counts too; a
        // change there makes every row of this test fail.
        QCOMPARE(QString::fromStdString(sent[0].body), body);
        QVERIFY(waitUntil([&] { return userReads(sim) > reads; }));
    }

    void roleSettingsDialogs()
    {
        SimFixture sim(Json{{"users", Json::array({userJson(11, "chloe", "c@club.fr")})},
                            {"custom_teams", teams()},
                            {"players", players()}});
        PageHost host(true);
        QVERIFY(host.loaded());
        click(host.section()->rows().first()->editButton());
        click(host.dialog<detail::UserActionsDialog>()->actionButton(UserAction::Roles));
        auto* sheet = host.dialog<detail::RoleSheet>();
        QVERIFY(sheet != nullptr);
        host.grab(QStringLiteral("users-role-editor-1280x720.png"));

        // "Parametres" of the unticked coach row ticks it first; cancelling keeps it ticked.
        click(sheet->row(QStringLiteral("coach"))->settingsButton());
        QVERIFY(sheet->row(QStringLiteral("coach"))->value());
        QVERIFY(!sheet->row(QStringLiteral("visitor"))->value());
        auto* coach = host.dialog<detail::CoachRoleSettingsSheet>();
        QVERIFY(coach != nullptr);
        // Only categories that have a team are offered here, so "Sans categorie" is missing
        // although the editor's state knows it.
        QCOMPARE(coach->categories(), (QStringList{"Seniors", "U11", "U13"}));
        host.grab(QStringLiteral("users-role-editor-coach-1280x720.png"));
        click(coach->cancelButton());
        // The one dialog left is the role editor. Waiting for it makes sure that the cancelled
        // sheet has finished before the next one is asked for.
        QVERIFY(waitUntil([&] { return host.openDialogs() == 1; }));
        QVERIFY(sheet->row(QStringLiteral("coach"))->value());

        // Choose U13 only and one of its teams.
        click(sheet->row(QStringLiteral("coach"))->settingsButton());
        coach = host.dialog<detail::CoachRoleSettingsSheet>();
        // A new coach starts with every category selected, so these clicks remove Seniors and U11
        // and leave U13.
        click(coach->chip(QStringLiteral("Seniors")));
        click(coach->chip(QStringLiteral("U11")));
        QCOMPARE(coach->visibleTeams().size(), 2);
        // The rows include those of hidden teams, in the order Seniors, U11, U13 A, U13 B; that is
        // why U13 A is at 2 and not at 0.
        QTest::mouseClick(coach->teamRows().at(2), Qt::LeftButton); // "U13 A"
        click(coach->validateButton());
        QVERIFY(waitUntil([&] { return sheet->state().coachTeamIds() == QStringList{"sc-13a"}; }));

        // Parent: choose a child.
        click(sheet->row(QStringLiteral("parent"))->settingsButton());
        auto* parent = host.dialog<detail::ParentRoleSettingsSheet>();
        QVERIFY(parent != nullptr);
        QCOMPARE(parent->playerRows().size(), 2);
        // Lina comes first, as she has no category; index 1 is Hugo, whose id is p1.
        QTest::mouseClick(parent->playerRows().at(1), Qt::LeftButton);
        click(parent->validateButton());
        QVERIFY(waitUntil([&] { return sheet->state().parentChildIds() == QStringList{"p1"}; }));

        // Player: choose a category.
        click(sheet->row(QStringLiteral("player"))->settingsButton());
        auto* player = host.dialog<detail::PlayerRoleSettingsSheet>();
        QVERIFY(player != nullptr);
        QCOMPARE(player->selectedCategory(), QStringLiteral("Sans categorie"));
        // The rows are "Sans categorie", Seniors, U11 and U13, so index 3 is U13.
        QTest::mouseClick(player->categoryRows().at(3), Qt::LeftButton);
        click(player->validateButton());
        QVERIFY(waitUntil([&] { return sheet->state().playerCategory() == QStringLiteral("U13"); }));

        click(sheet->saveButton());
        QVERIFY(noticeShown(QStringLiteral("Roles mis a jour.")));
        // "Sans categorie" is still among the coach's categories: it was selected at the start and
        // has no chip with which to remove it. "visitor" is gone, and the roles stand in the order
        // in which they were ticked.
        QCOMPARE(writes(sim).back().body,
                 std::string(R"({"role":["coach","parent","player"],"coach_scope":"team_selection",)"
                             R"("coach_team_ids":["sc-13a"],"coach_categories":["Sans categorie","U13"],)"
                             R"("player_categories":["U13"],"parent_child_ids":["p1"]})"));
    }

    void coachDialogRules()
    {
        // Each option is an id, a name and a category. Two teams in A and one in B are enough to
        // tell hidden rows from shown ones.
        const QList<detail::CoachTeamOption> options{
            {"a1", "A one", "A"}, {"a2", "A two", "A"}, {"b1", "B one", "B"}};
        {
            // With teams chosen but no categories stored, the categories come from the teams: both
            // are in A, so B starts unselected.
            detail::CoachRoleSettingsSheet sheet(options, {}, {"a1", "a2"});
            QCOMPARE(sheet.selectedCategories(), QStringList{"A"});
            QVERIFY(sheet.chip("A")->isSelected() && !sheet.chip("B")->isSelected());
            QCOMPARE(sheet.visibleTeams().size(), 2);
            // The last category stays selected.
            sheet.setCategorySelected("A", false);
            QCOMPARE(sheet.selectedCategories(), QStringList{"A"});
        }
        {
            // With nothing stored at all, every category is selected and all three teams are
            // shown.
            detail::CoachRoleSettingsSheet sheet(options, {}, {});
            QCOMPARE(sheet.selectedCategories(), (QStringList{"A", "B"}));
            QCOMPARE(sheet.visibleTeams().size(), 3);
            sheet.setTeamSelected("a1", true);
            sheet.setCategorySelected("A", false);
            QCOMPARE(sheet.visibleTeams().size(), 1);
            // Hiding a category does not drop the teams chosen in it, so a coach can narrow the
            // view without losing a choice.
            QCOMPARE(sheet.selectedTeamIds(), QStringList{"a1"}); // hidden but kept
        }
        {
            // A category no team has: no chip, kept, counts for the one-category rule.
            detail::CoachRoleSettingsSheet sheet(options, {"Z", "A"}, {});
            QVERIFY(sheet.chip("Z") == nullptr);
            sheet.setCategorySelected("A", false);
            // A can be unselected here because Z still counts as a selected category, even though
            // it has no chip and cannot be seen.
            QCOMPARE(sheet.selectedCategories(), QStringList{"Z"});
            QVERIFY(sheet.visibleTeams().isEmpty());
            // The sheet is never shown in this test, so isVisible() would be false whatever the
            // label's state; isHidden() asks for the label's own setting.
            QVERIFY(!sheet.noTeamsLabel()->isHidden());
            QCOMPARE(sheet.noTeamsLabel()->text(),
                     QStringLiteral("Aucune equipe dans les categories choisies."));
        }
        {
            detail::ParentRoleSettingsSheet sheet({}, {"p9"});
            QCOMPARE(sheet.emptyLabel()->text(), QStringLiteral("Aucun joueur disponible."));
            // An id that matches no known player is kept and not dropped, so saving does not lose
            // the link when the list of players is empty.
            QCOMPARE(sheet.selectedIds(), QStringList{"p9"});
        }
        {
            detail::PlayerRoleSettingsSheet none({}, QString());
            QCOMPARE(none.emptyLabel()->text(), QStringLiteral("Aucune categorie disponible."));
            // With no category to offer there is no default either, and the choice stays empty.
            QVERIFY(none.selectedCategory().isEmpty());
            detail::PlayerRoleSettingsSheet first({"U11", "U13"}, QStringLiteral("  "));
            // A stored category of blanks counts as none and is replaced by the first one offered.
            QCOMPARE(first.selectedCategory(), QStringLiteral("U11"));
        }
    }

    void roleOptionsFailure()
    {
        SimFixture sim(
            Json{{"users", Json::array({userJson(11, "chloe", "c@club.fr")})}, {"players", players()}});
        clubsim::Fault broken;
        broken.status = 500;
        // Players can be read, teams cannot: one failed part is enough to keep the editor from
        // opening, as it would otherwise offer incomplete choices.
        sim->setFault("GET", "/wp-json/club/v1/custom-teams", broken);
        PageHost host(true);
        QVERIFY(host.loaded());
        click(host.section()->rows().first()->editButton());
        click(host.dialog<detail::UserActionsDialog>()->actionButton(UserAction::Roles));
        QVERIFY(noticeShown(QStringLiteral("Impossible de charger les parametres des roles.")));
        // The actions dialog has closed as well, so the user is back at the table with only the
        // notice.
        QVERIFY(host.noDialogOpen());
        QVERIFY(writes(sim).empty());
    }

    void roleUpdateFailure()
    {
        // No teams and no players: empty lists are no failure, and the editor opens all the same,
        // unlike in the test above.
        SimFixture sim(Json{{"users", Json::array({userJson(11, "chloe", "c@club.fr")})}});
        clubsim::Fault broken;
        broken.status = 500;
        sim->setFault("PUT", kUsersPath + "/:id", broken);
        PageHost host(true);
        QVERIFY(host.loaded());
        const size_t reads = userReads(sim);
        click(host.section()->rows().first()->editButton());
        click(host.dialog<detail::UserActionsDialog>()->actionButton(UserAction::Roles));
        // Saved without a change, which still sends an update, here with the visitor role that an
        // account without roles gets.
        click(host.dialog<detail::RoleSheet>()->saveButton());
        QVERIFY(noticeShown(QStringLiteral("Erreur API.")));
        QTest::qWait(50);
        // After a failed update the stored accounts are the same as before, so nothing is read
        // again; the pause above gives an unwanted reload time to show.
        QCOMPARE(userReads(sim), reads);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestUsers)
#include "tst_users.moc"
