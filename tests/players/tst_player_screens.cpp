// The player roster, the profile sheet and the stand-alone profile page: paging, layouts, card
// borders and the busy rule offscreen; deletions, licence changes and the edit dialog through the
// desktop frame against the local club backend.

#include "core/clock.h"
#include "core/paging.h"
#include "pages/calendar/events_page.h"
#include "pages/desktop/admin_desktop_page.h"
#include "pages/players/admin_player_profile_content.h"
#include "pages/players/admin_player_profile_page.h"
#include "pages/players/admin_player_status_dialogs.h"
#include "pages/players/admin_players_roster_content.h"
#include "services/net/response_cache.h"
#include "services/session_role_cache.h"
#include "support/grab.h"
#include "support/program_look.h"
#include "support/sim_fixture.h"
#include "support/test_settings.h"
#include "ui/clickable_box.h"
#include "ui/navigator.h"
#include "ui/overlay_dialog.h"
#include "ui/pager.h"
#include "ui/pill.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using clubsim::Json;
using Status = detail::RosterPlayerCard::Status;
using Line = AdminPlayerProfileContent::StatusLine;

namespace {

// Builds one player out of positional strings. The defaults give a player that is valid on
// licence, certificate and payment under the fixed clock, so a test overrides just the value it is
// about. The id also goes into the first name and the e-mail, which tells players apart in texts.
// A linked user id of "0" reads as no linked account; the tests pass "7" for a linked one.
AdminPlayerProfileData makePlayer(int id, const QString& license = QStringLiteral("L-1"),
                                  const QString& certificate = QStringLiteral("2025-09-01"),
                                  const QString& amount = QStringLiteral("120"),
                                  const QString& category = QStringLiteral("U13"),
                                  const QString& linkedUserId = QStringLiteral("0"))
{
    // The constructor arguments are plain strings, so two swapped ones still compile: keep their
    // order. An empty amount also empties the payment method, which leaves the player with no
    // payment at all rather than half of one.
    return AdminPlayerProfileData(
        QString::number(id), QStringLiteral("joueur%1").arg(id), QStringLiteral("nom"), QStringLiteral("H"),
        category, QStringLiteral("2012-05-04"), QString(), QStringLiteral("1"), QString(), linkedUserId,
        QStringLiteral("3 rue du Stade"), QStringLiteral("36250"), QStringLiteral("Valbrune"),
        QStringLiteral("0601020304"), QStringLiteral("j%1@club.fr").arg(id), license, amount,
        amount.isEmpty() ? QString() : QStringLiteral("cheque"), QStringLiteral("2025 - 2026"), QString(),
        certificate);
}

// Ids run from 1 to count in list order, so the tests can work out which id opens a page: with ten
// cards a page, page 3 starts at (3 - 1) * 10 + 1 = 21.
QList<AdminPlayerProfileData> makePlayers(int count)
{
    QList<AdminPlayerProfileData> players;
    for (int i = 1; i <= count; ++i) {
        players.append(makePlayer(i));
    }
    return players;
}

// Makes the roster as a child of `host`, which deletes it. The two true flags show the renew and
// add buttons; pageKeptAcrossRebuilds passes false for both and finds them hidden.
AdminPlayersRosterContent* makeRoster(QWidget* host, const QList<AdminPlayerProfileData>& players)
{
    auto* roster = new AdminPlayersRosterContent(players, QStringLiteral("2025 - 2026"),
                                                 QStringLiteral("Tous les joueurs"),
                                                 QStringLiteral("Effectif complet"),
                                                 QStringLiteral("Tous les joueurs crees dans la base sont "
                                                                "disponibles ici."),
                                                 true, true, host);
    return roster;
}

// A shown window of `size` whose only content is `screen`.
struct Host {
    // Held by value: when the Host leaves the test's scope the window goes, and the screen added
    // to its layout goes with it.
    QWidget window;
    explicit Host(QSize size = QSize(1280, 720))
    {
        window.resize(size);
        new QVBoxLayout(&window);
        // Without margins the screen gets the full window width. This matters because the roster
        // picks its layout by its own width: the default 1280 window gives the wide one, whose
        // limit is 1180.
        window.layout()->setContentsMargins(0, 0, 0, 0);
    }
    void show(QWidget* screen)
    {
        window.layout()->addWidget(screen);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // An exposed window may still have queued layout and card work, so it is run here before a
        // test reads or presses anything.
        processPendingEvents();
    }
};

// The dialog of that kind open over `window` now (a closed one may linger until deleted).
template <typename Dialog>
Dialog* openDialog(const QWidget* window, int timeoutMs = 5000)
{
    // Stays null when the time runs out. The result of the wait is dropped because the pointer
    // already tells it, so callers check for null before they use the dialog.
    Dialog* found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (OverlayDialog* overlay : OverlayDialog::openOverlays(window)) {
                // Both conditions are needed: the cast picks the wanted kind of dialog among
                // stacked overlays, and the finished check skips one that was closed a moment ago
                // but not yet deleted.
                if (auto* dialog = qobject_cast<Dialog*>(overlay->card()); dialog != nullptr && !overlay->isFinished()) {
                    found = dialog;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

int openOverlayCount(const QWidget* window)
{
    int count = 0;
    for (OverlayDialog* overlay : OverlayDialog::openOverlays(window)) {
        // Finished overlays may still be listed until they are deleted, so the size of the list
        // would count dialogs that are already closed.
        count += overlay->isFinished() ? 0 : 1;
    }
    return count;
}

// Dismisses the overlays without confirming any of them, then waits until each counts as finished,
// so that a later openDialog() or count starts from a clean window.
void closeOverlays(const QWidget* window)
{
    for (OverlayDialog* overlay : OverlayDialog::openOverlays(window)) {
        if (!overlay->isFinished()) {
            overlay->dismiss();
        }
    }
    QVERIFY(waitUntil([window] { return openOverlayCount(window) == 0; }));
}

// Returns player ids, not names, in the order of the cards on the current page.
QStringList cardNames(const AdminPlayersRosterContent* roster)
{
    QStringList names;
    for (const detail::RosterPlayerCard* card : roster->cards()) {
        names.append(card->player().id());
    }
    return names;
}

Json playerJson(int id, const std::string& first, const std::string& last)
{
    // The same valid state as makePlayer(), but as a backend record. The licence number carries
    // the id, "LIC-5" for player 5, so a changed number stands out from the seeded one.
    return Json{{"id", id},
                {"team_id", "1"},
                {"first_name", first},
                {"last_name", last},
                {"gender", "F"},
                {"category", "U15"},
                {"birth_date", "2011-03-09"},
                {"address", "3 rue du Stade"},
                {"postal_code", "36250"},
                {"city", "Valbrune"},
                {"phone", "0601020304"},
                {"email", first + "@club.fr"},
                {"license_number", "LIC-" + std::to_string(id)},
                {"payment_amount", "120"},
                {"payment_method", "cheque"},
                {"payment_season", "2025 - 2026"},
                {"medical_certificate_date", "2025-09-01"}};
}

// The whole starting state of the local backend: `players` players, one U15 team that fits their
// category, and a branding whose active season equals the season of their payments. The other
// lists are present but empty.
Json seed(int players)
{
    Json list = Json::array();
    for (int i = 1; i <= players; ++i) {
        // Adding 100 keeps the number three digits long, so the names sort the same way as text
        // and as numbers: joueuse102 comes before joueuse110, whereas joueuse2 would come after
        // joueuse10.
        list.push_back(playerJson(i, "joueuse" + std::to_string(100 + i), "Nom"));
    }
    return Json{{"users", Json::array()},
                {"players", list},
                {"custom_teams", Json::array({Json{{"id", 1}, {"name", "U15 A"}, {"category", "U15"}}})},
                {"events", Json::array()},
                {"access_requests", Json::array()},
                {"support_messages", Json::array()},
                {"club_branding", Json{{"club_name", "FC Valbrune"},
                                       {"contact_email", "contact@valbrune.fr"},
                                       {"active_season", "2025 - 2026"},
                                       {"update_manifest_url", ""},
                                       {"logo_url", ""}}}};
}

} // namespace

// Qt Test runs each private slot as a test, fed row by row from the slot of the same name ending
// in _data when there is one. The tests share process-wide state: the fixed clock, the test
// settings, the recorded snack bar texts and the navigator key. A test that changes one of these
// has to put it back. The settings folder is a member so that it lasts for the whole run.
class PlayerScreensTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;

private Q_SLOTS:
    void initTestCase()
    {
        useProgramLook();
        QVERIFY(useTestSettings(m_settingsDir));
        // The date is fixed inside the 2025 - 2026 season. A certificate of 2025-09-01 is thus
        // valid and one of 2023-09-01 expired on whatever day the tests run.
        Clock::setNowProvider([] { return QDateTime(QDate(2026, 1, 15), QTime(10, 0)); });
    }

    void cleanupTestCase() { Clock::resetNowProvider(); }

    // Runs before each test and each data row. The shown texts are recorded for the whole process,
    // so a message left by an earlier test could otherwise satisfy a wait for the same text.
    void init() { SnackBarHost::clearShownTexts(); }

    // ---- Roster ----

    void visiblePages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("shown");
        // The rows pin the rule: the first page, the last page, the current one and its direct
        // neighbours are listed, and each gap becomes dots. For page 4 of 10 that is 1, then 3 4
        // 5, then 10. The rows with 6 pages show that a gap of a single page gets dots too.
        QTest::newRow("5 pages, all") << 5 << 3 << "1 2 3 4 5";
        QTest::newRow("10, first") << 10 << 1 << "1 2 ... 10";
        QTest::newRow("10, fourth") << 10 << 4 << "1 ... 3 4 5 ... 10";
        QTest::newRow("10, last") << 10 << 10 << "1 ... 9 10";
        QTest::newRow("6, third") << 6 << 3 << "1 2 3 4 ... 6";
        QTest::newRow("6, fourth") << 6 << 4 << "1 ... 3 4 5 6";
    }
    void visiblePages()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(QString, shown);
        QStringList texts;
        for (int page : paging::visiblePages(count, current)) {
            // visiblePages() marks a gap with 0, which cannot clash with a page because pages
            // count from 1.
            texts.append(page == 0 ? QStringLiteral("...") : QString::number(page));
        }
        QCOMPARE(texts.join(QLatin1Char(' ')), shown);
    }

    // 10, 11 and 60 players on their first, middle and last pages; the pager moves by its arrows
    // and its numbers.
    void paging_data()
    {
        QTest::addColumn<int>("players");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("cards");
        QTest::addColumn<QString>("firstId");
        QTest::addColumn<QString>("pager"); // empty: no pager
        // Ten cards a page: 11 players make 2 pages with one card on the last, 60 make 6 full
        // ones. The first id is (page - 1) * 10 + 1, so page 6 starts at 51.
        QTest::newRow("10, one page") << 10 << 1 << 10 << "1" << "";
        QTest::newRow("11, first") << 11 << 1 << 10 << "1" << "1 2";
        QTest::newRow("11, last") << 11 << 2 << 1 << "11" << "1 2";
        QTest::newRow("60, first") << 60 << 1 << 10 << "1" << "1 2 ... 6";
        QTest::newRow("60, middle") << 60 << 3 << 10 << "21" << "1 2 3 4 ... 6";
        QTest::newRow("60, last") << 60 << 6 << 10 << "51" << "1 ... 5 6";
    }
    void paging()
    {
        QFETCH(int, players);
        QFETCH(int, page);
        QFETCH(int, cards);
        QFETCH(QString, firstId);
        QFETCH(QString, pager);
        Host host;
        auto* roster = makeRoster(&host.window, makePlayers(players));
        host.show(roster);
        // Walk there with the next arrow, except for the last page, reached by its number.
        if (page == roster->pageCount() && page > 1) {
            // pageButton() counts from 0 while currentPage() counts from 1. Its index is the page,
            // not the place in the row: with "1 2 ... 6" on show, index 5 still finds the button
            // of page 6.
            QTest::mouseClick(roster->pager()->pageButton(page - 1), Qt::LeftButton);
        } else {
            // For page 1 the loop makes no click, so those rows check the state the roster starts
            // in.
            for (int i = 1; i < page; ++i) {
                QTest::mouseClick(roster->pager()->nextButton(), Qt::LeftButton);
            }
        }
        QCOMPARE(roster->currentPage(), page);
        QCOMPARE(roster->cards().size(), cards);
        QCOMPARE(roster->cards().first()->player().id(), firstId);
        // With a single page the pager is hidden but still exists, so asking it for its visibility
        // is valid in each row.
        QCOMPARE(roster->pager()->isVisible(), !pager.isEmpty());
        if (!pager.isEmpty()) {
            QCOMPARE(roster->pager()->entryTexts().join(QLatin1Char(' ')), pager);
            QCOMPARE(roster->pager()->previousButton()->isEnabled(), page > 1);
            QCOMPARE(roster->pager()->nextButton()->isEnabled(), page < roster->pageCount());
            // The current page's number is pressed again: it stays.
            QTest::mouseClick(roster->pager()->pageButton(page - 1), Qt::LeftButton);
            QCOMPARE(roster->currentPage(), page);
        }
        // The pill counts the whole list, not the cards of the page: it reads 11 on the last page
        // of 11 players, where one card is shown.
        QCOMPARE(roster->countPill()->text(), QStringLiteral("%1 JOUEURS").arg(players));
    }

    // The page survives the frame's rebuilds: kept when the list still has it, else the last page.
    void pageKeptAcrossRebuilds()
    {
        Host host;
        auto* roster = makeRoster(&host.window, makePlayers(30));
        host.show(roster);
        QTest::mouseClick(roster->pager()->pageButton(2), Qt::LeftButton);
        QCOMPARE(roster->currentPage(), 3);
        // Stands in for what the frame does on a rebuild: new inputs for the same roster object.
        // The two false flags take the renew and add buttons away.
        const auto rebuild = [roster](int count, const QString& title) {
            roster->setInputs(makePlayers(count), QStringLiteral("2025 - 2026"), title, QStringLiteral("H"),
                              QStringLiteral("D"), false, false);
        };
        // 25 players still fill three pages, so page 3 stays and holds the remaining five, 21 to
        // 25.
        rebuild(25, QStringLiteral("Paiements a verifier"));
        QCOMPARE(roster->currentPage(), 3);
        QCOMPARE(cardNames(roster), QStringList({"21", "22", "23", "24", "25"}));
        QVERIFY(!roster->renewButton()->isVisible() && !roster->addButton()->isVisible());
        // 12 players make two pages, so page 3 no longer exists and the roster falls back to page
        // 2.
        rebuild(12, QStringLiteral("Tous les joueurs"));
        QCOMPARE(roster->currentPage(), 2);
        // 40 players would have a page 3 again, but the roster kept the lowered page and not the
        // one it was on before.
        rebuild(40, QStringLiteral("Tous les joueurs"));
        QCOMPARE(roster->currentPage(), 2); // never moved forward
        // An empty list shows only the placeholder, without the header and its buttons.
        rebuild(0, QStringLiteral("Profils incomplets"));
        QVERIFY(roster->showsEmptyState());
        QVERIFY(!roster->headingLabel()->isVisible() && !roster->countPill()->isVisible());
        auto* title = roster->findChild<QLabel*>(QStringLiteral("emptyStateTitle"));
        QVERIFY(title != nullptr && title->isVisible());
        // The placeholder has its own title, whatever filter title the rebuild passed in.
        QCOMPARE(title->text(), QStringLiteral("Aucun joueur charge"));
    }

    void layoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("compact");
        // The two rows sit on either side of the limit: a roster narrower than 1180 is compact,
        // and 1180 itself is already wide.
        QTest::newRow("1179") << 1179 << true;
        QTest::newRow("1180") << 1180 << false;
    }
    void layoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, compact);
        Host host(QSize(1400, 720));
        auto* roster = makeRoster(&host.window, makePlayers(3));
        host.window.show();
        // The roster is a child of the window but is not put in its layout, which is why
        // Host::show() is not used here: the layout would stretch it to the window's 1400 and undo
        // this width.
        roster->resize(width, 700);
        roster->show();
        processPendingEvents();
        QCOMPARE(roster->isCompact(), compact);
        for (const detail::RosterPlayerCard* card : roster->cards()) {
            // The cards have to follow the roster's layout; a card left in the other one would be
            // sized for the wrong width.
            QCOMPARE(card->isCompact(), compact);
        }
    }

    // The first page fills over several turns; a width that changes the layout meanwhile makes it
    // again from its first card, every card once and in order.
    void layoutChangedWhileTheFirstPageFills()
    {
        Host host(QSize(1400, 720));
        auto* roster = makeRoster(&host.window, makePlayers(25));
        // Set while still hidden, so the first page starts filling in the compact layout.
        roster->resize(1000, 700);
        host.window.show();
        roster->show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        // Waits just for the first card, so that the width changes after the filling has begun.
        QTRY_VERIFY(!roster->findChildren<detail::RosterPlayerCard*>().isEmpty());
        QVERIFY(roster->isCompact());
        roster->resize(1300, 700);
        // Checked without a wait: the roster is visible, so resize() delivers its event at once
        // and the layout has to switch within that call.
        QVERIFY(!roster->isCompact());
        // Counts the card widgets that exist below the roster, not the list it hands out, so
        // compact cards left over from the first attempt would raise the number above 10.
        QTRY_COMPARE(roster->findChildren<detail::RosterPlayerCard*>().size(), 10);
        QStringList ids;
        for (const detail::RosterPlayerCard* card : roster->cards()) {
            QVERIFY(!card->isCompact());
            ids.append(card->player().id());
        }
        QCOMPARE(ids, QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    }

    // A filter change while the first page fills refills the cards made so far and makes the others
    // on the next turns, as the first page was going to: never the whole rest at once.
    void filterChangedWhileTheFirstPageFills()
    {
        Host host(QSize(1400, 720));
        const QList<AdminPlayerProfileData> players = makePlayers(25);
        auto* roster = makeRoster(&host.window, players);
        roster->resize(1300, 700);
        host.window.show();
        roster->show();
        const auto made = [roster] { return roster->findChildren<detail::RosterPlayerCard*>().size(); };
        // Handles events one batch at a time and stops at the first card. A QTRY macro would keep
        // the event loop running for a while between its checks, long enough for the page to fill
        // completely.
        while (made() == 0) {
            QCoreApplication::processEvents();
        }
        const qsizetype madeBefore = made();
        // The test needs a page that is still filling. With all ten cards made there would be
        // nothing left for the filter change to put off.
        QVERIFY(madeBefore < 10);
        // Dropping the first ten leaves players 11 to 25, so the new first page is 11 to 20 and
        // shares no player with the cards made so far.
        roster->setInputs(players.mid(10), QStringLiteral("2025 - 2026"), QStringLiteral("Licences"),
                          QStringLiteral("Licences"), QString(), false, false);
        // setInputs() itself makes no card: the count is the same right after the call, and the
        // missing ones arrive while the next line runs the event loop.
        QCOMPARE(made(), madeBefore);
        QTRY_COMPARE(made(), 10);
        QStringList ids;
        for (const detail::RosterPlayerCard* card : roster->cards()) {
            ids.append(card->player().id());
        }
        QCOMPARE(ids, QStringList({"11", "12", "13", "14", "15", "16", "17", "18", "19", "20"}));
        QCOMPARE(made(), 10);
    }

    void cardBorders_data()
    {
        QTest::addColumn<QString>("license");
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("border");
        // Border 2 means that the licence or the certificate is not valid. A missing payment alone
        // leaves it at 1, and a licence made of spaces counts as missing.
        QTest::newRow("all valid") << "L-1" << "2025-09-01" << "120" << 1;
        QTest::newRow("only the payment missing") << "L-1" << "2025-09-01" << "" << 1;
        QTest::newRow("valid licence, expired certificate") << "L-1" << "2023-09-01" << "120" << 2;
        QTest::newRow("no certificate") << "L-1" << "" << "120" << 2;
        QTest::newRow("blank licence") << "  " << "2025-09-01" << "120" << 2;
    }
    void cardBorders()
    {
        QFETCH(QString, license);
        QFETCH(QString, certificate);
        QFETCH(QString, amount);
        QFETCH(int, border);
        // The card has no parent and is never shown: its border follows from the player given to
        // the constructor, without a layout or paint pass.
        const detail::RosterPlayerCard card(makePlayer(1, license, certificate, amount), false);
        QCOMPARE(card.borderWidth(), border);
        // Width and colour go together: the thick border is red, the thin one light grey.
        QCOMPARE(card.border(), border == 2 ? QColor(0xAA, 0x17, 0x2C) : QColor(0xE9, 0xEE, 0xF3));
    }

    // A page or filter change refills the cards already shown: a reused card shows and answers for
    // its new player (texts, border, status values, badge, and the player its requests name).
    void reusedCardsCarryTheirNewPlayer_data()
    {
        QTest::addColumn<int>("page"); // 0: a filtered list instead
        QTest::addColumn<int>("cardsAfter");
        QTest::addColumn<int>("firstId");
        // There are 23 players. Page 2 holds 11 to 20, page 3 holds 21 to 23, and the filtered
        // list keeps the last two, 22 and 23. The last two rows therefore also need cards to be
        // removed.
        QTest::newRow("next page") << 2 << 10 << 11;
        QTest::newRow("last, shorter page") << 3 << 3 << 21;
        QTest::newRow("filtered list") << 0 << 2 << 22;
    }
    void reusedCardsCarryTheirNewPlayer()
    {
        QFETCH(int, page);
        QFETCH(int, cardsAfter);
        QFETCH(int, firstId);
        Host host;
        QList<AdminPlayerProfileData> players = makePlayers(10);
        // The players the reused cards show next: no licence, an expired certificate, no payment,
        // another category, a linked account.
        for (int id = 11; id <= 23; ++id) {
            players.append(makePlayer(id, QString(), QStringLiteral("2023-09-01"), QString(),
                                      QStringLiteral("U17"), QStringLiteral("7")));
        }
        auto* roster = makeRoster(&host.window, players);
        host.show(roster);
        // The pointers are kept to prove later that these very widgets were refilled. Comparing
        // players alone could not tell a reused card from a new one.
        const QList<detail::RosterPlayerCard*> before = roster->cards();
        QCOMPARE(before.size(), 10);

        if (page > 0) {
            // The signal carries the page counted from 0, so the row for page 2 sends 1.
            Q_EMIT roster->pager()->pageRequested(page - 1);
        } else {
            // Index 23 - 2 = 21 holds player 22, as ids start at 1 and indexes at 0.
            roster->setInputs(players.mid(23 - cardsAfter), QStringLiteral("2025 - 2026"),
                              QStringLiteral("Licences"), QStringLiteral("Licences"), QString(), false,
                              false);
        }
        processPendingEvents();
        const QList<detail::RosterPlayerCard*> after = roster->cards();
        QCOMPARE(after.size(), cardsAfter);
        QCOMPARE(after, before.mid(0, cardsAfter)); // the same cards, the extra ones gone
        // The roster's own list could be shortened while the surplus widgets lived on as its
        // children, so the children are counted too.
        QCOMPARE(roster->findChildren<detail::RosterPlayerCard*>().size(), cardsAfter);

        // The spies start after the refill, so they record what the reused cards send for their
        // new players.
        QSignalSpy opened(roster, &AdminPlayersRosterContent::openPlayerRequested);
        QSignalSpy deleted(roster, &AdminPlayersRosterContent::deletePlayerRequested);
        QSignalSpy licenses(roster, &AdminPlayersRosterContent::updateLicenseRequested);
        for (int i = 0; i < after.size(); ++i) {
            detail::RosterPlayerCard* card = after.at(i);
            const QString id = QString::number(firstId + i);
            QCOMPARE(card->player().id(), id);
            QCOMPARE(card->findChild<QLabel*>(QStringLiteral("rosterName"))->text(),
                     QStringLiteral("Joueur%1 NOM").arg(id));
            QCOMPARE(card->findChild<QLabel*>(QStringLiteral("rosterCategory"))->text(),
                     QStringLiteral("U17 • Masculin"));
            // These players have no licence and an expired certificate, so each reused card must
            // have lost the thin border of its former, valid player.
            QCOMPARE(card->borderWidth(), 2);
            const QList<std::pair<Status, detail::StatusState>> statuses = {
                {Status::License, detail::statusInvalid()},
                {Status::Certificate, detail::statusCertificateExpired()},
                {Status::Payment, detail::statusInvalid()},
            };
            for (const auto& [status, state] : statuses) {
                QStringList texts;
                // A status value can hold several labels. Empty ones are skipped, and the rest
                // must be exactly one text in the colour of its state, so nothing of the former
                // player's status may remain.
                for (const QLabel* label : card->statusValue(status)->findChildren<QLabel*>()) {
                    if (!label->text().isEmpty()) {
                        texts.append(label->text());
                        QCOMPARE(label->palette().color(QPalette::WindowText), state.color);
                    }
                }
                QCOMPARE(texts, QStringList{state.label});
            }
            QCOMPARE(card->linkedBadge()->text(), QStringLiteral("Lie"));

            QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(4, 4));
            QTest::mouseClick(card->deleteButton(), Qt::LeftButton);
            // Checked after both clicks: one more open request per card means that pressing the
            // delete button did not open the profile as well.
            QCOMPARE(opened.count(), i + 1);
            QCOMPARE(opened.last().at(0).value<AdminPlayerProfileData>().id(), id);
            QCOMPARE(deleted.last().at(0).value<AdminPlayerProfileData>().id(), id);
        }

        // The licence goes through a dialog, so this shows that the player is right at the end of
        // that path too, on the last card, whose former player was a different one.
        QTest::mouseClick(after.last()->statusValue(Status::License), Qt::LeftButton);
        auto* license = openDialog<AdminLicenseDialog>(&host.window);
        QVERIFY(license != nullptr);
        license->licenseField()->lineEdit()->setText(QStringLiteral("LIC-2"));
        QTest::mouseClick(license->saveButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return licenses.count() == 1; }));
        QCOMPARE(licenses.at(0).at(0).value<AdminPlayerProfileData>().id(), after.last()->player().id());
        // The last id follows from the row: 11 + 10 - 1 = 20 on page 2, 21 + 3 - 1 = 23 on page 3.
        QCOMPARE(after.last()->player().id(), QString::number(firstId + cardsAfter - 1));
    }

    // A quick change: the dialog's result goes to the frame trimmed; a dismissed dialog sends
    // nothing; while a change runs, no other one starts, but a card still opens its profile.
    void quickChangesAndTheBusyRule()
    {
        Host host;
        auto* roster = makeRoster(&host.window, makePlayers(3));
        host.show(roster);
        QSignalSpy payments(roster, &AdminPlayersRosterContent::updatePaymentRequested);
        QSignalSpy licenses(roster, &AdminPlayersRosterContent::updateLicenseRequested);
        QSignalSpy opened(roster, &AdminPlayersRosterContent::openPlayerRequested);

        QTest::mouseClick(roster->cards().at(0)->statusValue(Status::Payment), Qt::LeftButton);
        QVERIFY(openDialog<AdminPaymentDialog>(&host.window) != nullptr);
        closeOverlays(&host.window);
        processPendingEvents();
        QCOMPARE(payments.count(), 0);
        // Opening a dialog and dismissing it must not leave the roster busy, or the next quick
        // change would not start.
        QVERIFY(!roster->isBusy());

        QTest::mouseClick(roster->cards().at(1)->statusValue(Status::License), Qt::LeftButton);
        auto* license = openDialog<AdminLicenseDialog>(&host.window);
        QVERIFY(license != nullptr);
        license->licenseField()->lineEdit()->setText(QStringLiteral("  LIC-9  "));
        QTest::mouseClick(license->saveButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return licenses.count() == 1; }));
        // The request carries the player first and the new number second, here without the spaces
        // typed around it.
        QCOMPARE(licenses.at(0).at(1).toString(), QStringLiteral("LIC-9"));
        QCOMPARE(licenses.at(0).at(0).value<AdminPlayerProfileData>().id(), QStringLiteral("2"));

        // The roster only asks for a change and the frame saves it. There is no frame here, so the
        // test sets the busy state itself.
        roster->setBusy(true); // what the frame answers while it saves
        QVERIFY(!roster->renewButton()->isEnabled() && !roster->addButton()->isEnabled());
        // The licence dialog has to be gone first, or it would be counted in the check that no
        // dialog opens while busy.
        QVERIFY(waitUntil([&] { return openOverlayCount(&host.window) == 0; }));
        QTest::mouseClick(roster->cards().at(2)->statusValue(Status::Payment), Qt::LeftButton);
        // The count has to stay at 0 for 150 ms. A single look straight after the click could come
        // before a dialog had time to open.
        QVERIFY(holdsFor([&] { return openOverlayCount(&host.window) == 0; }, 150));
        QTest::mouseClick(roster->cards().at(2), Qt::LeftButton, {}, QPoint(30, 30));
        // The spy has been listening since the start, so exactly one request also shows that the
        // earlier clicks on status values did not open a profile.
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(0).value<AdminPlayerProfileData>().id(), QStringLiteral("3"));
        roster->setBusy(false);
        QVERIFY(roster->renewButton()->isEnabled());
    }

    void renewAllAsksFirst()
    {
        Host host;
        auto* roster = makeRoster(&host.window, makePlayers(2));
        host.show(roster);
        QSignalSpy renew(roster, &AdminPlayersRosterContent::renewAllRequested);
        QTest::mouseClick(roster->renewButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return openOverlayCount(&host.window) == 1; }));
        closeOverlays(&host.window);
        // Dismissing the question must not renew anything. The wait leaves time for a late signal
        // to show up.
        QVERIFY(holdsFor([&] { return renew.isEmpty(); }, 100));

        QTest::mouseClick(roster->renewButton(), Qt::LeftButton);
        QPushButton* confirm = nullptr;
        // Looks for the button by its text in overlays that are not finished. The dialog dismissed
        // above may still exist with a "Confirmer" button of its own, and pressing that one would
        // do nothing.
        QVERIFY(waitUntil([&] {
            for (OverlayDialog* overlay : OverlayDialog::openOverlays(&host.window)) {
                for (QPushButton* button : overlay->card()->findChildren<QPushButton*>()) {
                    if (!overlay->isFinished() && button->text() == QStringLiteral("Confirmer")) {
                        confirm = button;
                    }
                }
            }
            return confirm != nullptr;
        }));
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return renew.count() == 1; }));
    }

    // ---- Profile sheet ----

    void profileWithoutPlayer()
    {
        Host host;
        auto* profile = new AdminPlayerProfileContent(std::nullopt, {}, QStringLiteral("2025 - 2026"));
        host.show(profile);
        QVERIFY(profile->showsPlaceholder());
        // Without a player the edit button is not made at all, so callers must expect null here
        // and not a hidden button.
        QVERIFY(profile->editButton() == nullptr);
        auto* title = profile->findChild<QLabel*>(QStringLiteral("emptyStateTitle"));
        QVERIFY(title != nullptr && title->isVisible());
        QCOMPARE(title->text(), QStringLiteral("Recherchez un joueur"));
    }

    void profileShowsThePlayer()
    {
        Host host;
        // No licence, an expired certificate and no category, but a payment: each status line gets
        // a different outcome from the others.
        const AdminPlayerProfileData player = makePlayer(7, QString(), QStringLiteral("2023-09-01"),
                                                         QStringLiteral("120"), QString());
        auto* profile = new AdminPlayerProfileContent(player, {}, QStringLiteral("2025 - 2026"));
        host.show(profile);
        QCOMPARE(profile->titleText(), QStringLiteral("Joueur7 NOM"));
        QCOMPARE(profile->summaryText(), QStringLiteral("Masculin • Non renseignee"));
        QCOMPARE(profile->infoValue(QStringLiteral("Categorie")), QStringLiteral("Non renseignee"));
        // The stored 0601020304 is shown in pairs, and the address below joins street, postal code
        // and town into one line.
        QCOMPARE(profile->infoValue(QStringLiteral("Telephone")), QStringLiteral("06 01 02 03 04"));
        QCOMPARE(profile->infoValue(QStringLiteral("Adresse")), QStringLiteral("3 rue du Stade, 36250 Valbrune"));
        QCOMPARE(profile->infoValue(QStringLiteral("Identifiant joueur")), QStringLiteral("7"));
        QCOMPARE(profile->statusBadgeText(Line::Sheet), QStringLiteral("INCOMPLET")); // no category
        QCOMPARE(profile->statusBadgeText(Line::Account), QStringLiteral("NON LIE"));
        QCOMPARE(profile->statusBadgeText(Line::License), QStringLiteral("AUCUNE"));
        QCOMPARE(profile->statusBadgeText(Line::Payment), QStringLiteral("PAYE"));
        QCOMPARE(profile->statusBadgeText(Line::Certificate), QStringLiteral("EXPIRE"));
        // The photo card's category figure.
        bool categoryShown = false;
        for (QLabel* label : profile->findChild<QWidget*>(QStringLiteral("profilePhotoCard"))->findChildren<QLabel*>()) {
            categoryShown = categoryShown || label->text() == QStringLiteral("Non renseignee");
        }
        QVERIFY(categoryShown);

        // Nobody listens to the payment: the line is shown, a tap opens nothing.
        QTest::mouseClick(profile->statusLine(Line::Payment), Qt::LeftButton);
        // A dialog would need a moment to open, so the absence of one is watched for 100 ms.
        QVERIFY(holdsFor([&] { return openOverlayCount(&host.window) == 0; }, 100));
        // Busy: both buttons are disabled.
        profile->setBusy(true);
        QVERIFY(!profile->editButton()->isEnabled() && !profile->deleteButton()->isEnabled());
        profile->setBusy(false);
        QVERIFY(profile->editButton()->isEnabled());
    }

    // A rebuild with the same player keeps what an operation handed back; another player replaces it.
    void profileRebuilds()
    {
        const AdminPlayerProfileData first = makePlayer(1);
        AdminPlayerProfileContent profile(first, {}, QStringLiteral("2025 - 2026"));
        const AdminPlayerProfileData changed = makePlayer(1, QStringLiteral("LIC-NEW"));
        // Takes the place of a finished operation that hands back the saved player.
        profile.applyUpdatedPlayer(changed);
        // The inputs still carry the old licence L-1 under the same id, as a frame would pass them
        // before its list is reloaded. The sheet compares the player's identity and keeps LIC-NEW,
        // otherwise the saved number would jump back.
        profile.setInputs(first, {}, QStringLiteral("2025 - 2026"));
        QCOMPARE(profile.player()->licenseNumber(), QStringLiteral("LIC-NEW"));
        QCOMPARE(profile.statusBadgeText(Line::License), QStringLiteral("LIC-NEW"));
        profile.setInputs(makePlayer(2), {}, QStringLiteral("2025 - 2026"));
        QCOMPARE(profile.player()->id(), QStringLiteral("2"));
        // No player at all also drops the kept one and brings the placeholder back.
        profile.setInputs(std::nullopt, {}, QStringLiteral("2025 - 2026"));
        QVERIFY(profile.showsPlaceholder());
    }

    // ---- Stand-alone page ----

    void standAlonePage()
    {
        Navigator navigator;
        navigator.resize(1280, 720);
        // A blank page below the profile page gives the navigator a depth of 2, so the test can
        // tell replacing the page from pushing one, and pop() has somewhere to return to.
        navigator.push(new QWidget);
        auto* page = new AdminPlayerProfilePage(std::nullopt, {}, QStringLiteral("2025 - 2026"));
        navigator.push(page);
        navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigator));
        processPendingEvents();
        QStringList labels;
        for (const detail::ProfileNavItem* item : page->navItems()) {
            // Folds each entry into one string, label, then badge, then a star for the active one,
            // so a single comparison covers texts, order and selection.
            labels.append(item->label() + (item->badge().isEmpty() ? QString() : " " + item->badge()) +
                          (item->isActive() ? " *" : ""));
        }
        QCOMPARE(labels, QStringList({"Tableau de bord", "Effectif *", "Equipes", "Licences 12", "Comptabilite",
                                      "Calendrier", "Parametres"}));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("profilePageTitle"))->text(),
                 QStringLiteral("PROFIL JOUEUR"));
        QVERIFY(page->content()->showsPlaceholder());
        // "Parametres" stands at the foot of the panel, the others at its top.
        const QRect settings = page->navItem(QStringLiteral("Parametres"))->geometry();
        const QRect calendar = page->navItem(QStringLiteral("Calendrier"))->geometry();
        // A gap of more than 100 pixels between the two cannot be plain spacing between
        // neighbours, and the next check allows at most 40 below the last entry.
        QVERIFY(settings.top() - calendar.bottom() > 100);
        QVERIFY(page->sidebar()->height() - settings.bottom() <= 40);
        if (grabsAsked()) {
            QVERIFY(saveGrab(&navigator, QStringLiteral("player_profile_page.png")));
        }

        // Pressing the section that is already active changes nothing: same page, same depth.
        QTest::mouseClick(page->navItem(QStringLiteral("Effectif")), Qt::LeftButton);
        QCOMPARE(navigator.currentPage(), page);
        QCOMPARE(navigator.depth(), 2);
        QTest::mouseClick(page->navItem(QStringLiteral("Calendrier")), Qt::LeftButton);
        QVERIFY(qobject_cast<EventsPage*>(navigator.currentPage()) != nullptr);
        QCOMPARE(navigator.depth(), 2); // put in place of the profile page: back does not return to it
        navigator.pop();
        QCOMPARE(navigator.depth(), 1);
    }

    // ---- Through the desktop frame, against the local club backend ----

    void throughTheFrame()
    {
        // Declared first, so it is destroyed last: the backend outlives the navigator and the
        // frame that talk to it. 21 players make three pages with a single player on the last.
        SimFixture sim(seed(21));
        // The role is cached before the frame is made, so it is already there when the frame's
        // constructor runs.
        SessionRoleCache::updateFromRoles({QStringLiteral("admin")});
        Navigator navigator;
        navigator.setRoute(QStringLiteral("/auth"), [] { return new QWidget; });
        // key() gives access to the process-wide pointer. It points at a local object here, so it
        // is set back to null at the end of the test.
        Navigator::key() = &navigator;
        auto* frame = new AdminDesktopPage;
        navigator.push(frame);
        navigator.resize(1280, 720);
        navigator.show();
        // Both conditions are awaited: the players may have arrived while the statistics are still
        // loading.
        QVERIFY(waitUntil([&] { return frame->players().size() == 21 && !frame->isLoadingStats(); }));
        awaitSection(frame, AdminDesktopSection::players);
        auto* roster = qobject_cast<AdminPlayersRosterContent*>(frame->sectionContent());
        QVERIFY(roster != nullptr);
        QVERIFY(roster->isCompact()); // the content area of a 1280 window is below 1180
        if (grabsAsked()) {
            QVERIFY(saveGrab(&navigator, QStringLiteral("player_roster_compact.png")));
        }

        // On the last page (3 of 3), delete the one player there: the reload shows page 2.
        QTest::mouseClick(roster->pager()->pageButton(2), Qt::LeftButton);
        QCOMPARE(roster->cards().size(), 1);
        QTest::mouseClick(roster->cards().at(0)->deleteButton(), Qt::LeftButton);
        QPushButton* confirm = nullptr;
        QVERIFY(waitUntil([&] {
            for (OverlayDialog* overlay : OverlayDialog::openOverlays(frame)) {
                for (QPushButton* button : overlay->card()->findChildren<QPushButton*>()) {
                    if (!overlay->isFinished() && button->text() == QStringLiteral("Supprimer")) {
                        confirm = button;
                    }
                }
            }
            return confirm != nullptr;
        }));
        QTest::mouseClick(confirm, Qt::LeftButton);
        // The roster pointer taken before the deletion is read again here, so the frame has to
        // feed the same widget after the reload instead of making a new one.
        QVERIFY(waitUntil([&] { return roster->players().size() == 20; }));
        QCOMPARE(roster->pageCount(), 2);
        QCOMPARE(roster->currentPage(), 2);
        QCOMPARE(roster->cards().size(), 10);

        // Open a profile from its card; a licence change shows the new number.
        processPendingEvents();
        // The press below lands at (30, 30), so the card must be visible and laid out higher than
        // that first.
        QVERIFY(waitUntil([&] { return roster->cards().at(0)->isVisible() && roster->cards().at(0)->height() > 60; }));
        QTest::mouseClick(roster->cards().at(0), Qt::LeftButton, {}, QPoint(30, 30));
        auto* profile = qobject_cast<AdminPlayerProfileContent*>(frame->sectionContent());
        QVERIFY(profile != nullptr);
        // The number before the change is kept to compare with after the failed save, and the id
        // to show that the sheet still stands for the same player after the good one.
        const QString id = profile->player()->id();
        const QString oldNumber = profile->player()->licenseNumber();
        // Goes the way a user would: status line, dialog, new number, save. It returns without
        // waiting for the answer, so each caller waits for the outcome it expects.
        const auto changeLicense = [&](const QString& number) {
            QTest::mouseClick(profile->statusLine(Line::License), Qt::LeftButton);
            auto* dialog = openDialog<AdminLicenseDialog>(frame);
            QVERIFY(dialog != nullptr);
            dialog->licenseField()->lineEdit()->setText(number);
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        };
        clubsim::Fault failing;
        failing.status = 500;
        // Makes the backend answer updates of a player with status 500 until the faults are
        // cleared, so the first change fails and the second one succeeds.
        sim->setFault("PUT", clubsim::kClubApi + "/players/:id", failing);
        changeLicense(QStringLiteral("LIC-FAIL"));
        // Waits for the message and for the end of the busy state, so that the old number is
        // checked on a settled sheet and the next change starts on an idle one.
        QVERIFY(waitUntil([&] {
            return SnackBarHost::shownTexts().contains(QStringLiteral("Erreur API lors de la mise a jour.")) &&
                   !profile->isBusy();
        }));
        QCOMPARE(profile->statusBadgeText(Line::License), oldNumber);
        sim->clearFaults();
        changeLicense(QStringLiteral("LIC-777"));
        QVERIFY(waitUntil([&] {
            return profile->statusBadgeText(Line::License) == QStringLiteral("LIC-777") && !profile->isBusy();
        }));
        QCOMPARE(profile->player()->id(), id);
        if (grabsAsked()) {
            QVERIFY(saveGrab(&navigator, QStringLiteral("player_profile.png")));
        }

        // The edit dialog dismissed: nothing is sent, nothing changes.
        sim->clearLog();
        QTest::mouseClick(profile->editButton(), Qt::LeftButton);
        QVERIFY(openDialog<AdminCreatePlayerDialog>(frame) != nullptr);
        closeOverlays(frame);
        QVERIFY(holdsFor([&] { return !profile->isBusy(); }, 100));
        QCOMPARE(sim->countRequests("PUT", clubsim::kClubApi + "/players/"), size_t(0));
        QCOMPARE(profile->statusBadgeText(Line::License), QStringLiteral("LIC-777"));

        // The navigator is local to this test, so the shared pointer is cleared before it is
        // destroyed.
        Navigator::key() = nullptr;
        navigator.hide();
    }

    // The wide roster, for a look at it.
    void wideRosterPicture()
    {
        if (!grabsAsked()) {
            // QSKIP leaves the test here and reports it as skipped, not as passed.
            QSKIP("pictures only when ZELK_GRAB_DIR is set");
        }
        Host host;
        QList<AdminPlayerProfileData> players = makePlayers(23);
        // Indexes are one below the ids. Player 2 has no licence and an expired certificate,
        // player 3 a licence but no certificate, and neither has a payment, so both cards get the
        // red border.
        players[1] = makePlayer(2, QString(), QStringLiteral("2023-01-02"), QString());
        players[2] = makePlayer(3, QStringLiteral("L-3"), QString(), QString());
        auto* roster = makeRoster(&host.window, players);
        host.show(roster);
        QVERIFY(!roster->isCompact());
        QVERIFY(saveGrab(&host.window, QStringLiteral("player_roster_wide.png")));
        // The second page on the same cards (red borders gone, one come, a linked account).
        players[11] = makePlayer(12, QString(), QStringLiteral("2023-01-02"), QString(),
                                 QStringLiteral("U17"), QStringLiteral("7"));
        // Passes back the roster's own season, title, heading and description, so the players are
        // all that changes before the page is turned.
        roster->setInputs(players, roster->seasonLabel(), roster->title(), roster->heading(),
                          roster->description(), true, true);
        QTest::mouseClick(roster->pager()->nextButton(), Qt::LeftButton);
        processPendingEvents();
        QVERIFY(saveGrab(&host.window, QStringLiteral("player_roster_wide_page2.png")));
    }

private:
    // Switches the frame to `section`, waits until it reports that section and then runs the
    // queued work, so sectionContent() can be read afterwards. It stands outside the private slots
    // because Qt Test would otherwise run it as a test.
    void awaitSection(AdminDesktopPage* frame, AdminDesktopSection section)
    {
        (void)frame->handleSectionTap(section);
        QVERIFY(waitUntil([&] { return frame->section() == section; }));
        processPendingEvents();
    }
};

// Supplies main() with an application object, which the widgets need. The include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(PlayerScreensTest)
#include "tst_player_screens.moc"
