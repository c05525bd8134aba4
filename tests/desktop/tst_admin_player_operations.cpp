// The desktop's player operations against the local club backend: create (duplicates, "Ajouter et
// continuer", failures), edit, the licence, payment and certificate updates with their season rule,
// renewing every payment, deletion after confirmation and the navigation operations.

#include "pages/desktop/admin_desktop_search.h"
#include "pages/desktop/admin_player_operations.h"
#include "support/await_task.h"
#include "support/program_look.h"
#include "support/sim_fixture.h"
#include "ui/overlay_dialog.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using clubsim::Json;
using Field = AdminCreatePlayerDialog::Field;

namespace {

const QString kSeason = QStringLiteral("2025 - 2026");
// Requests are also counted by this bare path when they go to one player: renewAll expects five
// PUTs here although each is sent to /players/<id>. A count of zero on it therefore rules out a
// write to any single player too.
const std::string kPlayers = clubsim::kClubApi + "/players";

// The frame's share that the operations use: a window, the player index and selection, the
// season, and what the operations asked of it.
class TestHost : public AdminPlayerOperationsHost {
public:
    // Parent under which the overlays are looked up, so a dialog opened on another widget would
    // not be found by the helpers below.
    QWidget window;
    // Empty until reloadPlayerIndex has been awaited. The create tests leave it empty on purpose
    // and rely on the operation to load it.
    QList<AdminPlayerProfileData> players;
    std::optional<AdminPlayerProfileData> selected;
    // Expected to rise by one for a write that succeeded and to stay put after a refusal, a
    // dismissal or a failure, so tests compare it with the number of successful writes.
    int statsReloads = 0;
    int indexReloads = 0;
    struct Shown {
        // Empty when the section was opened without a profile, which tells a roster navigation
        // from a profile one.
        std::optional<QString> playerId;
        AdminRosterFilter filter;
        bool clearSearch;
    };
    QList<Shown> shown;

    // The window must really be on screen: a child widget reports isVisible() only while its
    // ancestors are shown, and openDialog() depends on that.
    TestHost()
    {
        window.resize(1280, 860);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }

    QWidget* operationsWidget() override { return &window; }
    QList<AdminPlayerProfileData> indexedPlayers() const override { return players; }
    // Matches by identifier and keeps the position in the list. An unknown identifier changes
    // nothing; the player is not appended.
    void replaceIndexedPlayer(const AdminPlayerProfileData& player) override
    {
        for (auto& p : players) {
            if (p.id() == player.id()) {
                p = player;
            }
        }
    }
    QCoro::Task<> reloadPlayerIndex() override
    {
        // Counted before the read starts, so an attempt that fails is counted as well.
        ++indexReloads;
        // The list is assigned only once the read has completed. If it throws, the previous list
        // stays in place and the caller sees no exception.
        try {
            players = co_await detail::readPlayerIndex(ApiService());
        } catch (...) {
        }
    }
    QList<CustomTeamEntry> customTeams() const override { return {}; }
    // A fixed season keeps the expected stamps independent of the day the tests run.
    QString activeSeason() const override { return kSeason; }
    void reloadStats() override { ++statsReloads; }
    std::optional<AdminPlayerProfileData> selectedPlayer() const override { return selected; }
    void setSelectedPlayer(std::optional<AdminPlayerProfileData> player) override
    {
        selected = std::move(player);
    }
    // Takes over the given player as the selection, so opening a roster without a player also
    // clears the selection, and records the call for navigation().
    void showPlayersSection(std::optional<AdminPlayerProfileData> player, AdminRosterFilter filter,
                            bool clearSearch) override
    {
        selected = player;
        shown.append({player ? std::optional<QString>(player->id()) : std::nullopt, filter, clearSearch});
    }

    // Searches the host's own list and not the backend. Tests dereference the result directly, so
    // the index must have been loaded and contain the identifier.
    std::optional<AdminPlayerProfileData> find(const QString& id) const
    {
        return detail::findPlayerById(players, id);
    }

    // The create dialog shown now over the window (a closed one may linger until deleted).
    AdminCreatePlayerDialog* openDialog() const
    {
        // Stays null if qWaitFor runs out of time, five seconds by default; callers have to check
        // it before using the dialog.
        AdminCreatePlayerDialog* found = nullptr;
        (void)QTest::qWaitFor([&] {
            for (OverlayDialog* overlay : OverlayDialog::openOverlays(&window)) {
                // The cast skips overlays that carry another card, such as the delete
                // confirmation, isFinished() skips a form that was just closed, and isVisible()
                // waits for one that is not shown yet.
                if (auto* dialog = qobject_cast<AdminCreatePlayerDialog*>(overlay->card());
                    dialog != nullptr && !overlay->isFinished() && dialog->isVisible()) {
                    found = dialog;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // Returns the last unfinished overlay whatever its card is, so it serves both the create form
    // and the delete confirmation. Like openDialog(), it returns null when the wait runs out.
    OverlayDialog* topOverlay() const
    {
        OverlayDialog* found = nullptr;
        (void)QTest::qWaitFor([&] {
            const auto overlays = OverlayDialog::openOverlays(&window);
            // Walked from the back so that the latest entry wins when a finished or older overlay
            // is still in the list.
            for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) {
                if (!(*it)->isFinished()) {
                    found = *it;
                    return true;
                }
            }
            return false;
        });
        return found;
    }
};

// Sends real key events, so the field's handling of user input runs as it would for a person;
// setText() would not emit textEdited. The text is added to what the field already holds.
void type(AdminCreatePlayerDialog* dialog, Field field, const QString& text)
{
    QLineEdit* edit = dialog->textField(field)->lineEdit();
    edit->setFocus();
    // Moves the cursor to the end without selecting. With a selection, typing "-Marie" would
    // replace "Eloise" instead of giving "Eloise-Marie".
    edit->end(false);
    QTest::keyClicks(edit, text);
}

// Picks an entry by its exact label, as a user would from the list.
void choose(AdminCreatePlayerDialog* dialog, Field field, const QString& text)
{
    QComboBox* combo = dialog->comboField(field)->comboBox();
    const int index = combo->findText(text);
    // findText returns -1 for an unknown label. QVERIFY then marks the test as failed but returns
    // only from this helper, so the calling test carries on with the combo unchanged.
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
    // raised by hand for whatever listens to it.
    Q_EMIT combo->activated(index);
}

// Fills the required fields of the create dialog.
void fill(AdminCreatePlayerDialog* dialog, const QString& first, const QString& last)
{
    type(dialog, Field::LastName, last);
    type(dialog, Field::FirstName, first);
    // Only digits are typed, in the order day, month, year: 14072010 stands for 14 July 2010.
    type(dialog, Field::BirthDate, QStringLiteral("14072010"));
    choose(dialog, Field::Gender, QStringLiteral("Feminin"));
    choose(dialog, Field::Category, QStringLiteral("Dirigeant"));
}

// Builds a backend record. With the default arguments the player has no payment. The other values
// are the same for each player, apart from a licence number derived from the identifier (7 gives
// "L-7"), so tests can check that an update leaves them alone.
Json playerJson(int id, const std::string& first, const std::string& last, const std::string& amount = "",
                const std::string& method = "", const std::string& season = "")
{
    return Json{{"id", id},
                {"first_name", first},
                {"last_name", last},
                {"gender", "Masculin"},
                {"category", "U13"},
                {"birth_date", "2013-04-02"},
                {"city", "Valbrune"},
                {"license_number", "L-" + std::to_string(id)},
                {"payment_amount", amount},
                {"payment_method", method},
                {"payment_season", season},
                {"medical_certificate_date", "2025-09-01"}};
}

// Returns the body of the latest matching request, or a null Json when there was none. It has to
// be called after the write was awaited and before the next one to the same path.
Json lastBody(SimFixture& sim, const std::string& method, const std::string& path)
{
    const auto requests = sim->requests(method, path);
    return requests.empty() ? Json() : Json::parse(requests.back().body);
}

// The list keeps all texts since the last clear, so this is the latest one even if its snack bar
// is gone. It is an empty string when nothing was shown.
QString lastNotice()
{
    const QStringList& texts = SnackBarHost::shownTexts();
    return texts.isEmpty() ? QString() : texts.last();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, on one object. Fixture and host
// are locals of each test, so players and requests do not carry over from one to the next.
class TestAdminPlayerOperations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, so that the dialogs are built with the program's look
    // already applied.
    void initTestCase() { useProgramLook(); }

    // Qt Test calls this before each test and each data row. Without it lastNotice() could return
    // a text left by an earlier test, and createAndAddAnother, which compares the whole list,
    // would fail.
    void init() { SnackBarHost::clearShownTexts(); }

    // ---- Rules ----

    void duplicateRule()
    {
        // Accents are removed and letters lowered, so typing a name without its accents still
        // matches.
        QCOMPARE(detail::normalizePlayerToken(QStringLiteral("Éloïse")), QStringLiteral("eloise"));
        // Outer spaces and the hyphen disappear, which joins the two halves of a double name.
        QCOMPARE(detail::normalizePlayerToken(QStringLiteral(" Dupré-Léon ")), QStringLiteral("dupreleon"));
        // The ligatures have no Unicode decomposition into two letters, so stripping accents alone
        // would not turn them into "oe" and "ae".
        QCOMPARE(detail::normalizePlayerToken(QStringLiteral("Œuvre Æ")), QStringLiteral("oeuvreae"));

        const QList<AdminPlayerProfileData> players = {AdminPlayerProfileData::fromPlayerEntry(
            PlayerEntry::fromJson(playerJson(7, "Éloïse", "Dupré-Léon")))};
        AdminPlayerDraft draft;
        draft.firstName = QStringLiteral("eloise");
        draft.lastName = QStringLiteral("DUPRELEON");
        // The draft and player 7 both reduce to "eloise" and "dupreleon", although neither case,
        // accents nor hyphen agree.
        QVERIFY(detail::isDuplicatePlayerDraft(draft, players));
        // The player itself is excluded by its trimmed identifier when it is edited.
        QVERIFY(!detail::isDuplicatePlayerDraft(draft, players, QStringLiteral(" 7 ")));
        // Excluding identifier 8 does not hide player 7, so the match stands.
        QVERIFY(detail::isDuplicatePlayerDraft(draft, players, QStringLiteral("8")));
        // A name with nothing left after normalisation is never a duplicate.
        draft.lastName = QStringLiteral("-- ' --");
        // Both last names reduce to an empty string and the first names agree, so a plain
        // comparison of the tokens would call this a duplicate.
        QVERIFY(!detail::isDuplicatePlayerDraft(
            draft,
            {AdminPlayerProfileData::fromPlayerEntry(PlayerEntry::fromJson(playerJson(1, "Eloise", "")))}));
    }

    // Each row is one run of paymentSeasonRule. The spaces in " 150 " and "cb " are deliberate:
    // trimmed, they equal the stored payment, so it counts as unchanged and the empty season is
    // not replaced by the active one.
    void paymentSeasonRule_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("method");
        // False passes no player to the rule, which is the case of a creation.
        QTest::addColumn<bool>("withPlayer");
        QTest::addColumn<QString>("season");
        // The player pays 150 by "cb" with an empty stored season.
        QTest::newRow("unchanged keeps the stored (empty) season") << " 150 "
                                                                   << "cb " << true << QString();
        // 160 differs from the stored 150, so the payment is a new one and belongs to the active
        // season.
        QTest::newRow("changed amount stamps the active season") << "160"
                                                                 << "cb" << true << kSeason;
        QTest::newRow("changed method stamps the active season") << "150"
                                                                 << "Especes" << true << kSeason;
        // A method made of a space counts as missing. An incomplete payment gets no season even
        // though it differs from the stored one.
        QTest::newRow("no method: no season") << "150"
                                              << " " << true << QString();
        QTest::newRow("no amount: no season") << ""
                                              << "cb" << true << QString();
        QTest::newRow("creation stamps the active season") << "150"
                                                           << "cb" << false << kSeason;
    }

    // The first comparison depends on the row; the second uses fixed values and so repeats
    // unchanged for each row.
    void paymentSeasonRule()
    {
        QFETCH(QString, amount);
        QFETCH(QString, method);
        QFETCH(bool, withPlayer);
        QFETCH(QString, season);
        const auto player = AdminPlayerProfileData::fromPlayerEntry(
            PlayerEntry::fromJson(playerJson(1, "A", "B", "150", "cb", "")));
        AdminPlayerDraft draft;
        draft.paymentAmount = amount;
        draft.paymentMethod = method;
        QCOMPARE(detail::resolvePaymentSeasonForDraft(withPlayer ? std::optional(player) : std::nullopt,
                                                      draft, kSeason),
                 season);
        // A stored season is kept as long as the payment is unchanged.
        const auto stamped =
            player.copyWith(QStringLiteral("150"), QStringLiteral("cb"), QStringLiteral("2024 - 2025"));
        // Replaces the row's amount and method, so that the draft equals the stamped payment and
        // the older season has to survive.
        draft.paymentAmount = QStringLiteral("150");
        draft.paymentMethod = QStringLiteral("cb");
        QCOMPARE(detail::resolvePaymentSeasonForDraft(stamped, draft, kSeason),
                 QStringLiteral("2024 - 2025"));
    }

    // ---- Create ----

    void createRefusesADuplicate()
    {
        SimFixture sim(Json{{"players", Json::array({playerJson(1, "Éloïse", "Dupré-Léon")})}});
        TestHost host;
        AdminPlayerOperations ops(&host);
        // The operation is started but not awaited here: it cannot finish before the form is
        // closed, and the test itself has to fill and submit the form.
        auto task = ops.openCreatePlayerDialog();
        AdminCreatePlayerDialog* dialog = host.openDialog();
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->title(), QStringLiteral("Ajouter un joueur"));
        QCOMPARE(dialog->submitLabel(), QStringLiteral("Ajouter"));
        fill(dialog, QStringLiteral("eloise"), QStringLiteral("dupreleon"));
        type(dialog, Field::Email, QStringLiteral("eloise@fcvo.fr"));
        type(dialog, Field::Phone, QStringLiteral("0612345678"));
        type(dialog, Field::Address, QStringLiteral("3 rue du stade"));
        type(dialog, Field::PostalCode, QStringLiteral("31000"));
        type(dialog, Field::City, QStringLiteral("Valbrune"));
        type(dialog, Field::License, QStringLiteral("L-77"));
        type(dialog, Field::PaymentAmount, QStringLiteral("120"));
        choose(dialog, Field::PaymentMethod, QStringLiteral("Virement"));
        type(dialog, Field::CertificateDate, QStringLiteral("01092025"));
        // Takes a snapshot of all fields after the form has applied its own formatting, so
        // comparing two snapshots shows only what the refusal changed.
        const auto typed = [dialog] {
            QStringList values;
            // Walks the enumeration by number, which needs the Field values to run from 0 to
            // kFieldCount - 1. A field without a text input is read as a combo.
            for (int i = 0; i < AdminCreatePlayerDialog::kFieldCount; ++i) {
                const auto field = static_cast<Field>(i);
                values << (dialog->textField(field) != nullptr
                               ? dialog->textField(field)->text()
                               : dialog->comboField(field)->comboBox()->currentText());
            }
            return values;
        };
        const QStringList before = typed();
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);

        // Refused while the form is open: it stays open with everything typed, the message in it.
        QTRY_COMPARE(dialog->errorText().value_or(QString()),
                     QStringLiteral("Ce joueur existe deja dans l effectif."));
        QVERIFY(dialog->errorLabel()->isVisible());
        QVERIFY(dialog->submitButton()->isEnabled());
        // The same object, not a second form opened again with copied values.
        QCOMPARE(host.openDialog(), dialog);
        QCOMPARE(typed(), before);
        QCOMPARE(sim->countRequests("POST", kPlayers), size_t(0));
        // The host began with an empty index, so this one reload is how the operation came to know
        // the stored player.
        QCOMPARE(host.indexReloads, 1);
        QCOMPARE(host.statsReloads, 0);
        // The refusal does not end the operation; the same task goes on to handle the second
        // submit below.
        QVERIFY(!task.isReady());

        // Typing clears the message; another name is then created and the form closes.
        type(dialog, Field::FirstName, QStringLiteral("-Marie"));
        // The first name is now "Eloise-Marie", which normalises to "eloisemarie" and no longer
        // matches the stored "eloise".
        QVERIFY(!dialog->errorText());
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        awaitTask(std::move(task));
        // Exactly one POST over both submits, so the refused one never reached the backend.
        QCOMPARE(sim->countRequests("POST", kPlayers), size_t(1));
        QCOMPARE(lastBody(sim, "POST", kPlayers).value("first_name", ""), std::string("Eloise-Marie"));
        QCOMPARE(lastNotice(), QStringLiteral("Joueur cree."));
        // One seeded player plus the created one, which shows that the index was read again after
        // the write.
        QCOMPARE(host.players.size(), 2);
    }

    // Follows the loop of the second button: submit, create, reopen empty, and stop when the new
    // form is dismissed. One task covers the whole loop.
    void createAndAddAnother()
    {
        SimFixture sim(Json{{"players", Json::array({playerJson(1, "Jean", "Dupont")})}});
        TestHost host;
        AdminPlayerOperations ops(&host);
        auto task = ops.openCreatePlayerDialog();
        AdminCreatePlayerDialog* dialog = host.openDialog();
        QVERIFY(dialog != nullptr);
        // Becomes null when the first form is deleted, so the later comparison never relies on the
        // address of a dead object.
        const QPointer<AdminCreatePlayerDialog> first(dialog);
        fill(dialog, QStringLiteral("marie"), QStringLiteral("curie"));
        type(dialog, Field::PaymentAmount, QStringLiteral("150"));
        choose(dialog, Field::PaymentMethod, QStringLiteral("CB"));
        QVERIFY(dialog->addAnotherButton() != nullptr);
        QTest::mouseClick(dialog->addAnotherButton(), Qt::LeftButton);

        // The player is posted, the list and the figures reloaded, and an empty dialog opens again.
        QVERIFY(
            waitUntil([&] { return SnackBarHost::shownTexts().contains(QStringLiteral("Joueur cree.")); }));
        QCOMPARE(sim->countRequests("POST", kPlayers), size_t(1));
        const Json body = lastBody(sim, "POST", kPlayers);
        QCOMPARE(body.value("first_name", ""), std::string("Marie"));
        QCOMPARE(body.value("payment_amount", ""), std::string("150"));
        // Nobody typed a season: amount and method are both set, so the host's active season was
        // stamped on the payment.
        QCOMPARE(body.value("payment_season", ""), kSeason.toStdString());
        QVERIFY(!body.contains("linked_user_id"));
        QCOMPARE(host.statsReloads, 1);
        QCOMPARE(host.players.size(), 2);

        // The first dialog is gone by then; the new one may take its address.
        AdminCreatePlayerDialog* again = nullptr;
        // While the first form still exists, the one found must be a different object; once the
        // pointer is null, whichever form is open is the new one.
        QVERIFY(waitUntil([&] {
            again = host.openDialog();
            return again != nullptr && (first.isNull() || again != first.data());
        }));
        QVERIFY(again->textField(Field::LastName)->lineEdit()->text().isEmpty());
        QVERIFY(again->textField(Field::FirstName)->lineEdit()->text().isEmpty());

        // Closing it without a result ends the loop with no further request.
        host.topOverlay()->dismiss();
        // The task ends only when the loop does; a form opened once more after the dismissal would
        // keep it pending.
        awaitTask(std::move(task));
        QCOMPARE(sim->countRequests("POST", kPlayers), size_t(1));
        // The whole list is compared, so a further text shown on dismissal would fail the test.
        QCOMPARE(SnackBarHost::shownTexts(), QStringList{QStringLiteral("Joueur cree.")});
    }

    void createFailureShowsTheFailureText()
    {
        SimFixture sim;
        // Set before the form opens, so that its first submit already meets the failure.
        sim->setFault("POST", kPlayers, clubsim::Fault{.status = 500});
        TestHost host;
        AdminPlayerOperations ops(&host);
        auto task = ops.openCreatePlayerDialog();
        AdminCreatePlayerDialog* dialog = host.openDialog();
        QVERIFY(dialog != nullptr);
        fill(dialog, QStringLiteral("marie"), QStringLiteral("curie"));
        QTest::mouseClick(dialog->addAnotherButton(), Qt::LeftButton);
        QVERIFY(waitUntil([] { return lastNotice() == QStringLiteral("Erreur API: Exception: HTTP 500"); }));
        // The form stays open with what was typed, for another try.
        QVERIFY(waitUntil([&] { return dialog->submitButton()->isEnabled(); }));
        QCOMPARE(host.openDialog(), dialog);
        // Typed as "curie": the form puts the last name in capitals, and that formatted value is
        // what remains.
        QCOMPARE(dialog->textField(Field::LastName)->text(), QStringLiteral("CURIE"));
        QCOMPARE(host.statsReloads, 0);
        host.topOverlay()->dismiss();
        awaitTask(std::move(task));
        // A single POST: the failed write is not repeated without the user, and the dismissal
        // sends nothing.
        QCOMPARE(sim->countRequests("POST", kPlayers), size_t(1));
    }

    // ---- Edit and field updates ----

    void editFromTheProfile()
    {
        SimFixture sim(
            Json{{"players", Json::array({playerJson(1, "Jean", "Dupont", "150", "cb", "2024 - 2025"),
                                          playerJson(2, "Luc", "Martin")})}});
        TestHost host;
        // The profile operations take an existing player, so the index has to be loaded before
        // find() is dereferenced.
        awaitTask(host.reloadPlayerIndex());
        host.selected = host.find(QStringLiteral("1"));
        AdminPlayerOperations ops(&host);

        AdminPlayerDraft draft;
        draft.firstName = QStringLiteral("Luc");
        draft.lastName = QStringLiteral("MARTIN");
        // The draft carries the name of player 2 while player 1 is edited, so excluding the edited
        // player does not avoid the clash.
        auto refused = awaitTask(ops.updatePlayerFromProfile(*host.find(QStringLiteral("1")), draft));
        QVERIFY(!refused);
        QCOMPARE(lastNotice(), QStringLiteral("Un joueur avec ce nom et prenom existe deja."));
        QCOMPARE(sim->countRequests("PUT", kPlayers), size_t(0));

        // Unchanged names and payment: the player is not its own duplicate and keeps its season.
        draft.firstName = QStringLiteral("Jean");
        draft.lastName = QStringLiteral("DUPONT");
        draft.gender = QStringLiteral("Masculin");
        draft.category = QStringLiteral("U13");
        // Set only to check that the update leaves it out of the request.
        draft.teamId = QStringLiteral("99");
        draft.city = QStringLiteral("Orsimont");
        draft.paymentAmount = QStringLiteral("150");
        draft.paymentMethod = QStringLiteral("cb");
        const auto updated = awaitTask(ops.updatePlayerFromProfile(*host.find(QStringLiteral("1")), draft));
        QVERIFY(updated);
        QCOMPARE(updated->city(), QStringLiteral("Orsimont"));
        // The edited player is the selected one, so the open profile has to take the new values
        // too.
        QCOMPARE(host.selected->city(), QStringLiteral("Orsimont"));
        QCOMPARE(lastNotice(), QStringLiteral("Fiche joueur mise a jour."));
        const Json body = lastBody(sim, "PUT", kPlayers + "/1");
        // Amount and method equal the stored ones, so the season stays 2024 - 2025 although the
        // active one is 2025 - 2026.
        QCOMPARE(body.value("payment_season", ""), std::string("2024 - 2025"));
        QVERIFY(!body.contains("team_id")); // a team is set at creation only
        QVERIFY(!body.contains("linked_user_id"));
        // Only the accepted edit counts; the refused one asked for no reload.
        QCOMPARE(host.statsReloads, 1);
    }

    void licencePaymentAndCertificate()
    {
        SimFixture sim(Json{
            {"players", Json::array({playerJson(1, "Jean", "Dupont"), playerJson(2, "Luc", "Martin")})}});
        TestHost host;
        awaitTask(host.reloadPlayerIndex());
        host.selected = host.find(QStringLiteral("1"));
        AdminPlayerOperations ops(&host);

        // Licence: the number as given, every other value the player's own.
        auto reread =
            awaitTask(ops.updatePlayerLicense(*host.find(QStringLiteral("1")), QStringLiteral(" LIC-9 ")));
        QCOMPARE(lastNotice(), QStringLiteral("Numero de licence enregistre."));
        Json body = lastBody(sim, "PUT", kPlayers + "/1");
        // The spaces are sent as typed, yet the player read back below holds "LIC-9" without them.
        QCOMPARE(body.value("license_number", ""), std::string(" LIC-9 "));
        QCOMPARE(body.value("city", ""), std::string("Valbrune"));
        QCOMPARE(body.value("medical_certificate_date", ""), std::string("2025-09-01"));
        QVERIFY(reread);
        QCOMPARE(reread->licenseNumber(), QStringLiteral("LIC-9"));
        QCOMPARE(host.selected->licenseNumber(), QStringLiteral("LIC-9"));

        // Payment of another player than the selected one: trimmed, stamped with the season; the
        // selection stays.
        reread = awaitTask(ops.updatePlayerPayment(*host.find(QStringLiteral("2")), QStringLiteral(" 120 "),
                                                   QStringLiteral(" Cheque ")));
        QCOMPARE(lastNotice(), QStringLiteral("Paiement enregistre."));
        body = lastBody(sim, "PUT", kPlayers + "/2");
        QCOMPARE(body.value("payment_amount", ""), std::string("120"));
        QCOMPARE(body.value("payment_method", ""), std::string("Cheque"));
        // The fallback "?" tells a missing key from an empty value.
        QCOMPARE(body.value("payment_season", "?"), kSeason.toStdString());
        QCOMPARE(reread->paymentSeason(), kSeason);
        QCOMPARE(host.selected->id(), QStringLiteral("1"));

        // An amount without a method sends an empty season and nothing is patched locally.
        reread = awaitTask(
            ops.updatePlayerPayment(*host.find(QStringLiteral("2")), QStringLiteral("80"), QString()));
        body = lastBody(sim, "PUT", kPlayers + "/2");
        // The key must be present and empty, so that an earlier season is cleared rather than left
        // untouched.
        QCOMPARE(body.value("payment_season", "?"), std::string());
        QCOMPARE(reread->paymentSeason(), QString());

        // Certificate: the date as given.
        reread = awaitTask(
            ops.updateMedicalCertificateDate(*host.find(QStringLiteral("1")), QStringLiteral("2026-02-03")));
        QCOMPARE(lastNotice(), QStringLiteral("Date du certificat medical enregistree."));
        body = lastBody(sim, "PUT", kPlayers + "/1");
        QCOMPARE(body.value("medical_certificate_date", ""), std::string("2026-02-03"));
        // The licence saved earlier goes out with the certificate, so a write of one value does
        // not restore an old one elsewhere in the record.
        QCOMPARE(body.value("license_number", ""), std::string("LIC-9"));
        QCOMPARE(host.selected->medicalCertificateDate(), QStringLiteral("2026-02-03"));
        // Four successful writes so far: the licence, two payments and the certificate.
        QCOMPARE(host.statsReloads, 4);

        // A failed write.
        sim->setFault("PUT", kPlayers + "/:id", clubsim::Fault{.status = 500});
        reread = awaitTask(ops.updatePlayerLicense(*host.find(QStringLiteral("1")), QStringLiteral("X")));
        QVERIFY(!reread);
        QCOMPARE(lastNotice(), QStringLiteral("Erreur API lors de la mise a jour."));
        QCOMPARE(host.statsReloads, 4);
    }

    // A licence save held up before the backend stores it, and a payment save of the same player
    // asked meanwhile: the payment waits and starts from the record the licence save left, so the
    // backend ends with both.
    void savesOfOnePlayerRunOneAtATime()
    {
        SimFixture sim(Json{{"players", Json::array({playerJson(1, "Jean", "Dupont")})}});
        TestHost host;
        awaitTask(host.reloadPlayerIndex());
        AdminPlayerOperations ops(&host);
        // Only the first PUT is held for 400 ms. The second would overtake it if both were sent at
        // once.
        sim->setFault("PUT", kPlayers + "/:id", clubsim::Fault{.delayMs = 400, .times = 1});
        // Both saves get this same copy, which still has licence "L-1". A payment built from it
        // would overwrite the new number with the old one.
        const AdminPlayerProfileData seen = *host.find(QStringLiteral("1"));
        auto licence = ops.updatePlayerLicense(seen, QStringLiteral("LIC-9"));
        // Started before the licence save is awaited, so that the two overlap.
        auto payment = ops.updatePlayerPayment(seen, QStringLiteral("120"), QStringLiteral("Cheque"));
        QVERIFY(awaitTask(std::move(licence)));
        QVERIFY(awaitTask(std::move(payment)));
        // The latest PUT is the payment's, and it already carries the new licence.
        QCOMPARE(lastBody(sim, "PUT", kPlayers + "/1").value("license_number", ""), std::string("LIC-9"));
        // Reads the backend again, so the checks below concern what was stored and not values
        // patched into the list.
        awaitTask(host.reloadPlayerIndex());
        const AdminPlayerProfileData stored = *host.find(QStringLiteral("1"));
        QCOMPARE(stored.licenseNumber(), QStringLiteral("LIC-9"));
        QCOMPARE(stored.paymentAmount(), QStringLiteral("120"));
        QCOMPARE(stored.paymentMethod(), QStringLiteral("Cheque"));
    }

    void paymentSeasonShownWhenTheBackendDropsIt()
    {
        // A backend that answers the write without storing it: the re-read player has the payment
        // but no season, so the season just stamped is shown in the list and the result.
        SimFixture sim(Json{{"players", Json::array({playerJson(1, "Jean", "Dupont", "150", "cb", "")})}});
        TestHost host;
        awaitTask(host.reloadPlayerIndex());
        AdminPlayerOperations ops(&host);
        // The prepared answer reports success while the stored record keeps its empty season.
        sim->setFault("PUT", kPlayers + "/:id",
                      clubsim::Fault{.status = 200,
                                     .body = std::string("{\"success\":true}"),
                                     .contentType = std::string("application/json")});
        // The amount and method equal the stored ones, yet this operation stamps the active
        // season. The draft rule tested in paymentSeasonRule would keep the empty one.
        const auto reread = awaitTask(ops.updatePlayerPayment(*host.find(QStringLiteral("1")),
                                                              QStringLiteral("150"), QStringLiteral("cb")));
        QVERIFY(reread);
        QCOMPARE(reread->paymentSeason(), kSeason);
        // The backend holds no season for this player, so the value can only come from a patch of
        // the host's list.
        QCOMPARE(host.find(QStringLiteral("1"))->paymentSeason(), kSeason);
    }

    // ---- Renew all ----

    void renewAllWithNobodyToRenew()
    {
        // One player has an amount without a method, the other a method without an amount. Neither
        // is a payment to renew.
        SimFixture sim(Json{{"players", Json::array({playerJson(1, "Jean", "Dupont", "150", ""),
                                                     playerJson(2, "Luc", "Martin", "", "cb")})}});
        TestHost host;
        awaitTask(host.reloadPlayerIndex());
        AdminPlayerOperations ops(&host);
        awaitTask(ops.renewAllPlayersPayments());
        QCOMPARE(lastNotice(), QStringLiteral("Aucun joueur a renouveler dans l effectif."));
        QCOMPARE(sim->countRequests("PUT", kPlayers), size_t(0));
        QCOMPARE(host.statsReloads, 0);
    }

    // Covers a complete run and one that fails midway, each on its own backend filled with the
    // same players.
    void renewAll()
    {
        // Five paid players, in index order A..E (ids 11..15), and one unpaid player.
        Json players = Json::array();
        const char* names[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
        for (int i = 0; i < 5; ++i) {
            players.push_back(playerJson(11 + i, "Jo", names[i], "150", "cb", "2025 - 2026"));
        }
        // Has nothing to renew, so five PUTs are expected for six players.
        players.push_back(playerJson(20, "Zoe", "Zulu"));

        {
            // The inner scope ends this fixture and host before the second ones are created, so
            // the failing run starts from paid players and no recorded requests.
            SimFixture sim(Json{{"players", players}});
            TestHost host;
            awaitTask(host.reloadPlayerIndex());
            AdminPlayerOperations ops(&host);
            awaitTask(ops.renewAllPlayersPayments());
            QCOMPARE(lastNotice(), QStringLiteral("Renouvellement applique. Les paiements sont invalides."));
            QCOMPARE(sim->countRequests("PUT", kPlayers), size_t(5));
            const Json body = lastBody(sim, "PUT", kPlayers + "/15");
            // Renewing sends the three payment values as empty strings; the "?" fallback would
            // reveal a missing key.
            QCOMPARE(body.value("payment_amount", "?"), std::string());
            QCOMPARE(body.value("payment_method", "?"), std::string());
            QCOMPARE(body.value("payment_season", "?"), std::string());
            QCOMPARE(body.value("license_number", ""), std::string("L-15"));
            QVERIFY(detail::playersToRenew(host.players).isEmpty());
            // The figures are reloaded once for the whole run, not once per player.
            QCOMPARE(host.statsReloads, 1);
        }

        // The third request fails: the run stops there, the first two stay renewed, and the list is
        // read again so that it shows what the backend holds.
        SimFixture sim(Json{{"players", players}});
        sim->setFault("PUT", kPlayers + "/13", clubsim::Fault{.status = 500});
        TestHost host;
        awaitTask(host.reloadPlayerIndex());
        AdminPlayerOperations ops(&host);
        const int readsBefore = host.indexReloads;
        awaitTask(ops.renewAllPlayersPayments());
        QCOMPARE(lastNotice(), QStringLiteral("Erreur API lors du renouvellement."));
        // Players 11, 12 and 13 were tried; 14 and 15 were never sent.
        QCOMPARE(sim->countRequests("PUT", kPlayers), size_t(3));
        QCOMPARE(host.indexReloads, readsBefore + 1);
        QVERIFY(!host.find(QStringLiteral("11"))->hasPayment());
        QVERIFY(!host.find(QStringLiteral("12"))->hasPayment());
        // Its write failed, and the list was read again, so the payment is still there; the same
        // holds for 15, which was not reached.
        QVERIFY(host.find(QStringLiteral("13"))->hasPayment());
        QVERIFY(host.find(QStringLiteral("15"))->hasPayment());
    }

    // ---- Delete ----

    void deleteAfterConfirmation()
    {
        SimFixture sim(Json{
            {"players", Json::array({playerJson(1, "Jean", "Dupont"), playerJson(2, "Luc", "Martin")})}});
        TestHost host;
        awaitTask(host.reloadPlayerIndex());
        host.selected = host.find(QStringLiteral("1"));
        AdminPlayerOperations ops(&host);

        // Dismissed (a click outside): nothing is sent.
        auto task = ops.deletePlayerWithConfirmation(*host.find(QStringLiteral("1")));
        // The confirmation is not a create form, so openDialog() would not find it.
        OverlayDialog* overlay = host.topOverlay();
        QVERIFY(overlay != nullptr);
        QCOMPARE(overlay->options().cornerRadius, 24);
        auto* text = overlay->card()->findChild<QLabel*>(QStringLiteral("confirmationText"));
        QCOMPARE(text->text(),
                 QStringLiteral(
                     "Voulez-vous supprimer definitivement Jean DUPONT ? Cette action est irreversible."));
        overlay->dismiss();
        QVERIFY(!awaitTask(std::move(task)));
        QCOMPARE(sim->countRequests("DELETE", kPlayers), size_t(0));

        // Confirmed: deleted, the list re-read, the profile closed.
        task = ops.deletePlayerWithConfirmation(*host.find(QStringLiteral("1")));
        // The dismissed overlay may still be listed, but it is finished and therefore skipped.
        overlay = host.topOverlay();
        QPushButton* confirm = nullptr;
        // The button is found by its label, so changing that text in the dialog needs the same
        // change here.
        for (QPushButton* button : overlay->card()->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Supprimer")) {
                confirm = button;
            }
        }
        QVERIFY(confirm != nullptr);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVERIFY(awaitTask(std::move(task)));
        QCOMPARE(lastNotice(), QStringLiteral("Joueur supprime definitivement."));
        QCOMPARE(sim->countRequests("DELETE", kPlayers + "/1"), size_t(1));
        // The deleted player was the selected one, so the selection has to be cleared as well.
        QVERIFY(!host.selected);
        QVERIFY(!host.find(QStringLiteral("1")));
        QCOMPARE(host.statsReloads, 1);

        // A failure.
        sim->setFault("DELETE", kPlayers + "/:id", clubsim::Fault{.status = 500});
        task = ops.deletePlayerWithConfirmation(*host.find(QStringLiteral("2")));
        overlay = host.topOverlay();
        // Accepts the overlay directly with the confirming result; the button was already
        // exercised above.
        overlay->accept(true);
        QVERIFY(!awaitTask(std::move(task)));
        QCOMPARE(lastNotice(), QStringLiteral("Erreur API lors de la suppression."));
        // After a failed delete the player must still be in the list.
        QVERIFY(host.find(QStringLiteral("2")));
    }

    // ---- Navigation ----

    void navigation()
    {
        // These operations only call the host, so no backend is set up and nothing has to be
        // awaited.
        TestHost host;
        AdminPlayerOperations ops(&host);
        const auto player =
            AdminPlayerProfileData::fromPlayerEntry(PlayerEntry::fromJson(playerJson(4, "Jean", "Dupont")));
        ops.openPlayerProfile(player);
        ops.openPendingPaymentsRoster();
        ops.openMedicalCertificateIssuesRoster();
        ops.openIncompleteProfilesRoster();
        QCOMPARE(host.shown.size(), 4);
        QCOMPARE(host.shown.at(0).playerId, std::optional<QString>(QStringLiteral("4")));
        QCOMPARE(host.shown.at(0).filter, AdminRosterFilter::none);
        QVERIFY(host.shown.at(0).clearSearch);
        QCOMPARE(host.shown.at(1).filter, AdminRosterFilter::pendingPayments);
        QCOMPARE(host.shown.at(2).filter, AdminRosterFilter::certificateIssues);
        QCOMPARE(host.shown.at(3).filter, AdminRosterFilter::incompleteProfiles);
        // A roster opens without a profile, unlike the first call.
        QVERIFY(!host.shown.at(3).playerId);
    }
};

// Supplies a main() with the QApplication that widgets need. The moc output is included below it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestAdminPlayerOperations)
#include "tst_admin_player_operations.moc"
