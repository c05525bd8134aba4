/*
 * Carries out the administrator's operations on players as coroutines: create, edit, single-field
 * save, renewal of all payments and deletion. Each public operation holds a busy flag while it
 * runs, sends its requests, then has the host reload the player index and the statistics and shows
 * a notice. Edits, field saves and renewals also take the player's write turn, which puts them in
 * order; field saves and renewals read the player's record only once they hold it. The object can
 * be destroyed during a wait, so the coroutines keep a QPointer to it and test it before they use
 * the host again.
 */
#include "pages/desktop/admin_player_operations.h"

#include "core/log.h"
#include "pages/desktop/admin_desktop_search.h"
#include "services/net/app_error.h"
#include "ui/confirm_dialog.h"
#include "ui/snack_bar_host.h"

#include <exception>

namespace {

// Returned to the open form by createPlayer(), while the texts below go to the snack bar.
const QString kDuplicateOnCreate = QStringLiteral("Ce joueur existe deja dans l effectif.");
const QString kDuplicateOnEdit = QStringLiteral("Un joueur avec ce nom et prenom existe deja.");
const QString kCreated = QStringLiteral("Joueur cree.");
const QString kCreateFailedFallback = QStringLiteral("Erreur API lors de la creation du joueur.");
const QString kEdited = QStringLiteral("Fiche joueur mise a jour.");
const QString kUpdateFailed = QStringLiteral("Erreur API lors de la mise a jour.");
const QString kLicenseSaved = QStringLiteral("Numero de licence enregistre.");
const QString kPaymentSaved = QStringLiteral("Paiement enregistre.");
const QString kCertificateSaved = QStringLiteral("Date du certificat medical enregistree.");
const QString kNothingToRenew = QStringLiteral("Aucun joueur a renouveler dans l effectif.");
const QString kRenewed = QStringLiteral("Renouvellement applique. Les paiements sont invalides.");
const QString kRenewFailed = QStringLiteral("Erreur API lors du renouvellement.");
const QString kDeleted = QStringLiteral("Joueur supprime definitivement.");
const QString kDeleteFailed = QStringLiteral("Erreur API lors de la suppression.");

void notify(const QString& text)
{
    SnackBarHost::show(text);
}

// Shows the error's own text; a blank one gives the fallback, so the notice never ends after
// "Erreur API: ".
void notifyCreateFailure(std::exception_ptr error)
{
    const QString text = errorText(error).trimmed();
    notify(text.isEmpty() ? kCreateFailedFallback : QStringLiteral("Erreur API: ") + text);
}

// The player's own values for every field an update does not change.
ApiService::PlayerFields fieldsOf(const AdminPlayerProfileData& player)
{
    ApiService::PlayerFields fields;
    fields.address = player.address();
    fields.postalCode = player.postalCode();
    fields.city = player.city();
    fields.phone = player.phone();
    fields.email = player.email();
    fields.licenseNumber = player.licenseNumber();
    fields.paymentAmount = player.paymentAmount();
    fields.paymentMethod = player.paymentMethod();
    fields.paymentSeason = player.paymentSeason();
    // The certificate's date travels in the API's medicalCertificateName field, here and in the
    // overload for drafts.
    fields.medicalCertificateName = player.medicalCertificateDate();
    return fields;
}

// A form's values for every field but the payment season, which each operation decides.
ApiService::PlayerFields fieldsOf(const AdminPlayerDraft& draft)
{
    // paymentSeason stays unset here; createPlayer() and updatePlayerFromProfile() fill it from
    // resolvePaymentSeasonForDraft() before they send.
    ApiService::PlayerFields fields;
    fields.address = draft.address;
    fields.postalCode = draft.postalCode;
    fields.city = draft.city;
    fields.phone = draft.phone;
    fields.email = draft.email;
    fields.licenseNumber = draft.licenseNumber;
    fields.paymentAmount = draft.paymentAmount;
    fields.paymentMethod = draft.paymentMethod;
    fields.medicalCertificateName = draft.medicalCertificateDate;
    return fields;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Rules

namespace detail {

// Two players are the same when first and last names match after normalizePlayerToken(). Team,
// birth date and the other fields do not count, so namesakes in different teams are duplicates
// too.
bool isDuplicatePlayerDraft(const AdminPlayerDraft& draft, const QList<AdminPlayerProfileData>& players,
                            const QString& excludePlayerId)
{
    const QString first = normalizePlayerToken(draft.firstName);
    const QString last = normalizePlayerToken(draft.lastName);
    // A draft lacking either name matches nobody; otherwise it could match a record whose name is
    // blank as well.
    if (first.isEmpty() || last.isEmpty()) {
        return false;
    }
    const QString excluded = excludePlayerId.trimmed();
    for (const auto& player : players) {
        // Leaves out the player being edited. A blank id leaves out nobody, and the first test
        // keeps it from skipping players whose own id is blank.
        if (!excluded.isEmpty() && player.id().trimmed() == excluded) {
            continue;
        }
        if (normalizePlayerToken(player.firstName()) == first &&
            normalizePlayerToken(player.lastName()) == last) {
            return true;
        }
    }
    return false;
}

// Chooses the season a payment belongs to. Take a player who paid 150 by "Cheque" in season A
// while season B is active: a draft with the same amount and method keeps A, one with 180 gives B,
// and one with an empty amount or method gives no season.
QString resolvePaymentSeasonForDraft(const std::optional<AdminPlayerProfileData>& player,
                                     const AdminPlayerDraft& draft, const QString& activeSeason)
{
    const QString amount = draft.paymentAmount.trimmed();
    const QString method = draft.paymentMethod.trimmed();
    if (amount.isEmpty() || method.isEmpty()) {
        return QString();
    }
    // Compared as trimmed text, so "150" and "150.00" count as different payments. An unchanged
    // payment keeps its season even when that season is blank.
    if (player && player->paymentAmount().trimmed() == amount &&
        player->paymentMethod().trimmed() == method) {
        return player->paymentSeason().trimmed();
    }
    return activeSeason;
}

// Players without a payment have nothing to clear and so cost no request; the order of the list is
// kept.
QList<AdminPlayerProfileData> playersToRenew(const QList<AdminPlayerProfileData>& players)
{
    QList<AdminPlayerProfileData> out;
    for (const auto& player : players) {
        if (player.hasPayment()) {
            out.append(player);
        }
    }
    return out;
}

} // namespace detail

// ---------------------------------------------------------------------------------------------
// Busy flags

AdminPlayerOperations::BusyScope::BusyScope(QPointer<AdminPlayerOperations> owner, QString key)
    : m_owner(std::move(owner))
    , m_key(std::move(key))
{
    // A second scope on a key already held acquires nothing, and its destructor then leaves the
    // flag to the first one.
    if (m_owner && !m_owner->m_busy.contains(m_key)) {
        m_owner->m_busy.insert(m_key);
        m_acquired = true;
        // Sent after the set has changed, so a listener that calls isBusy() reads the new state.
        Q_EMIT m_owner->busyChanged();
    }
}

// Runs on each way out of the coroutine, exceptions included, so no operation clears its flag by
// hand. When the owner is gone, its flags went with it.
AdminPlayerOperations::BusyScope::~BusyScope()
{
    if (m_acquired && m_owner) {
        m_owner->m_busy.remove(m_key);
        Q_EMIT m_owner->busyChanged();
    }
}

// Joins the operation's number and the player's id: number 2 and player "42" give "2:42", and an
// operation without a player gives "2:". Different operations on one player thus have separate
// flags; their writes are ordered by the write turns instead.
QString AdminPlayerOperations::busyKey(Operation operation, const QString& playerId)
{
    return QString::number(static_cast<int>(operation)) + QLatin1Char(':') + playerId;
}

bool AdminPlayerOperations::isBusy(Operation operation, const QString& playerId) const
{
    return m_busy.contains(busyKey(operation, playerId));
}

AdminPlayerOperations::AdminPlayerOperations(AdminPlayerOperationsHost* host, ApiService api, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_api(std::move(api))
{}

// ---------------------------------------------------------------------------------------------
// Create

QCoro::Task<> AdminPlayerOperations::openCreatePlayerDialog()
{
    // Turns null if the object is destroyed while the coroutine waits, which `this` would not
    // show.
    QPointer<AdminPlayerOperations> self(this);
    BusyScope busy(self, busyKey(Operation::create, QString()));
    // A second request while the form is open ends here, without another dialog.
    if (!busy.acquired()) {
        co_return;
    }
    bool again = true;
    // One new dialog for each player, with the teams read again each time. The busy flag is held
    // across the whole series, until a form closes without asking for another.
    while (again && self) {
        again = false;
        AdminPlayerOperationsHost* host = self->m_host;
        auto* dialog = AdminCreatePlayerDialog::forCreate(host->customTeams());
        // The form is saved while it is open: a refused duplicate or a failed request leaves it
        // open with everything typed.
        dialog->setSendHandler(
            [self](AdminCreatePlayerDialogResult result) -> QCoro::Task<std::optional<QString>> {
                if (!self) {
                    co_return QString();
                }
                co_return co_await self->createPlayer(result.draft);
            });
        const std::optional<AdminCreatePlayerDialogResult> result =
            co_await AdminCreatePlayerDialog::show(host->operationsWidget(), dialog);
        // No result, as when the form closes without a creation, ends the series.
        again = self && result && result->addAnother;
    }
}

// The return value tells the form what to do: nullopt means the player was created and the form
// closes, a string means it stays open. The string is the duplicate text, or empty when the
// failure has already been shown in the snack bar or the object is gone.
QCoro::Task<std::optional<QString>> AdminPlayerOperations::createPlayer(AdminPlayerDraft draft)
{
    QPointer<AdminPlayerOperations> self(this);
    // A copy in the coroutine's frame, so the service outlives this object for as long as a
    // request runs.
    ApiService api = m_api;
    try {
        // Asks the backend and not the host's index, so a player added elsewhere since the last
        // load is found too.
        const QList<AdminPlayerProfileData> players =
            AdminPlayerProfileData::fromPlayerEntries((co_await api.getPlayers()).players);
        if (!self) {
            co_return QString();
        }
        if (detail::isDuplicatePlayerDraft(draft, players)) {
            // The duplicate may be missing from the host's index, so the index is reloaded before
            // the form gets its answer.
            co_await self->m_host->reloadPlayerIndex();
            co_return kDuplicateOnCreate;
        }
        ApiService::PlayerFields fields = fieldsOf(draft);
        fields.paymentSeason =
            detail::resolvePaymentSeasonForDraft(std::nullopt, draft, self->m_host->activeSeason());
        co_await api.createPlayer(draft.teamId, draft.firstName, draft.lastName, draft.gender, draft.category,
                                  draft.birthDate, fields);
    } catch (...) {
        if (self) {
            notifyCreateFailure(std::current_exception());
        }
        co_return QString();
    }
    // Created: the form closes whatever comes next.
    try {
        // A separate try block: a failed reload here is reported, but must not be taken for a
        // failed creation.
        if (self) {
            co_await self->m_host->reloadPlayerIndex();
        }
        if (self) {
            self->m_host->reloadStats();
            notify(kCreated);
        }
    } catch (...) {
        if (self) {
            notifyCreateFailure(std::current_exception());
        }
    }
    // A string here would keep the form open on a player who now exists, and sending it again
    // would be refused as a duplicate.
    co_return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Edit and field updates

QCoro::Task<std::optional<AdminPlayerProfileData>>
AdminPlayerOperations::updatePlayerFromProfile(AdminPlayerProfileData player, AdminPlayerDraft draft)
{
    // Gives the player as re-read after the save, or nullopt when the edit was busy, refused or
    // failed. Both parameters are taken by value because the coroutine goes on using them after
    // its caller has moved on.
    QPointer<AdminPlayerOperations> self(this);
    BusyScope busy(self, busyKey(Operation::edit, player.id()));
    // A second edit of the same player is dropped, not queued; only saves of another kind wait for
    // the write turn.
    if (!busy.acquired()) {
        co_return std::nullopt;
    }
    ApiService api = m_api;
    // One save of a player at a time: the edit waits for a licence, payment or renewal save under
    // way, and those that come later wait for the edit.
    const WriteTurns::Turn turn = co_await ApiService::playerWriteTurns().take(player.id());
    if (!self) {
        co_return std::nullopt;
    }
    try {
        const QList<AdminPlayerProfileData> players =
            AdminPlayerProfileData::fromPlayerEntries((co_await api.getPlayers()).players);
        // The player's own id is excluded, or an edit that keeps the name would be refused as a
        // duplicate of itself.
        if (detail::isDuplicatePlayerDraft(draft, players, player.id())) {
            if (self) {
                notify(kDuplicateOnEdit);
            }
            co_return std::nullopt;
        }
        if (!self) {
            co_return std::nullopt;
        }
        ApiService::PlayerFields fields = fieldsOf(draft);
        fields.paymentSeason =
            detail::resolvePaymentSeasonForDraft(player, draft, self->m_host->activeSeason());
        co_await api.updatePlayer(player.id(), draft.firstName, draft.lastName, draft.gender, draft.category,
                                  draft.birthDate, fields);
        if (!self) {
            co_return std::nullopt;
        }
        co_await self->m_host->reloadPlayerIndex();
        if (!self) {
            co_return std::nullopt;
        }
        // Looked up only after the reload, so the record shown and returned is the one the backend
        // kept. It is absent when the reloaded index no longer holds the player, and the selection
        // is then cleared.
        const auto reread = detail::findPlayerById(self->m_host->indexedPlayers(), player.id());
        self->m_host->setSelectedPlayer(reread);
        self->m_host->reloadStats();
        notify(kEdited);
        co_return reread;
    } catch (...) {
        // Logged before the test on self, so the failure leaves a trace even when nobody is left
        // to see a notice.
        logFailure(lcApi(), "updating a player", std::current_exception());
        if (self) {
            notify(kUpdateFailed);
        }
        co_return std::nullopt;
    }
}

// The host's current record of this player, or the one passed in when the index does not hold it.
// Call it with the player's write turn held, or a save under way could make it outdated.
AdminPlayerProfileData AdminPlayerOperations::latestRecord(const AdminPlayerProfileData& player) const
{
    return detail::findPlayerById(m_host->indexedPlayers(), player.id()).value_or(player);
}

QCoro::Task<std::optional<AdminPlayerProfileData>>
AdminPlayerOperations::updateField(Operation operation, AdminPlayerProfileData player,
                                   std::function<void(ApiService::PlayerFields&)> change, QString notice,
                                   bool patchSeason)
{
    // The common path of the licence, payment and certificate saves. `change` sets only its own
    // fields on a full copy of the record, and the request sends the rest back as they were.
    QPointer<AdminPlayerOperations> self(this);
    BusyScope busy(self, busyKey(operation, player.id()));
    if (!busy.acquired()) {
        co_return std::nullopt;
    }
    ApiService api = m_api;
    // Another save of this player (licence, payment, edit, renewal) may be under way: this one
    // waits for it and starts from the record it left, so neither sends the other's old values.
    const WriteTurns::Turn turn = co_await ApiService::playerWriteTurns().take(player.id());
    if (!self) {
        co_return std::nullopt;
    }
    // Must follow the turn. If a licence save turns "A1" into "B2" while a payment save waits, the
    // payment save reads "B2" here; the record its caller passed would put "A1" back.
    player = self->latestRecord(player);
    ApiService::PlayerFields fields = fieldsOf(player);
    change(fields);
    try {
        co_await api.updatePlayer(player.id(), player.firstName(), player.lastName(), player.gender(),
                                  player.category(), player.birthDate(), fields);
        if (!self) {
            co_return std::nullopt;
        }
        // Reloaded while the turn is still held, so the next save waiting for this player finds
        // these values in the index.
        co_await self->m_host->reloadPlayerIndex();
        if (!self) {
            co_return std::nullopt;
        }
        AdminPlayerOperationsHost* host = self->m_host;
        std::optional<AdminPlayerProfileData> reread =
            detail::findPlayerById(host->indexedPlayers(), player.id());
        // Only the payment save asks for this. A cleared payment has no season to show, and a
        // season the backend returned is left alone.
        if (patchSeason && reread) {
            const QString amount = fields.paymentAmount.value_or(QString());
            const QString method = fields.paymentMethod.value_or(QString());
            // A backend that does not keep the season still shows the one just stamped.
            if (!amount.isEmpty() && !method.isEmpty() && reread->paymentSeason().trimmed().isEmpty()) {
                reread = reread->copyWith(amount, method, host->activeSeason());
                // Changes the host's index only; nothing more is sent to the backend.
                host->replaceIndexedPlayer(*reread);
            }
        }
        // Another player may have been selected during the request, and that selection must stay.
        const auto selected = host->selectedPlayer();
        if (selected && selected->id() == player.id()) {
            host->setSelectedPlayer(reread);
        }
        host->reloadStats();
        notify(notice);
        co_return reread;
    } catch (...) {
        logFailure(lcApi(), "updating a player", std::current_exception());
        if (self) {
            notify(kUpdateFailed);
        }
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<AdminPlayerProfileData>>
AdminPlayerOperations::updatePlayerLicense(AdminPlayerProfileData player, QString licenseNumber)
{
    // The lambda captures the value by copy because it may run after this call has returned, once
    // the player's turn has come.
    return updateField(
        Operation::license, std::move(player),
        [licenseNumber](ApiService::PlayerFields& fields) { fields.licenseNumber = licenseNumber; }, kLicenseSaved,
        false);
}

QCoro::Task<std::optional<AdminPlayerProfileData>>
AdminPlayerOperations::updatePlayerPayment(AdminPlayerProfileData player, QString amount, QString method)
{
    const QString trimmedAmount = amount.trimmed();
    const QString trimmedMethod = method.trimmed();
    // A season is stamped only on a complete payment: "150" with an empty method sends the amount
    // with a blank season. It is read when the save is asked for, not when its turn comes.
    const QString season =
        !trimmedAmount.isEmpty() && !trimmedMethod.isEmpty() ? m_host->activeSeason() : QString();
    return updateField(
        Operation::payment, std::move(player),
        [trimmedAmount, trimmedMethod, season](ApiService::PlayerFields& fields) {
            fields.paymentAmount = trimmedAmount;
            fields.paymentMethod = trimmedMethod;
            // Set even when blank, or the season that fieldsOf() copied from the record would stay
            // on a cleared payment.
            fields.paymentSeason = season;
        },
        kPaymentSaved, true);
}

QCoro::Task<std::optional<AdminPlayerProfileData>>
AdminPlayerOperations::updateMedicalCertificateDate(AdminPlayerProfileData player, QString certificateDate)
{
    return updateField(
        Operation::certificate, std::move(player),
        [certificateDate](ApiService::PlayerFields& fields) { fields.medicalCertificateName = certificateDate; },
        kCertificateSaved, false);
}

// ---------------------------------------------------------------------------------------------
// Renew all payments

QCoro::Task<> AdminPlayerOperations::renewAllPlayersPayments()
{
    QPointer<AdminPlayerOperations> self(this);
    BusyScope busy(self, busyKey(Operation::renewAll, QString()));
    if (!busy.acquired()) {
        co_return;
    }
    // Fixes which players are renewed. Their values may change while the loop waits, so each
    // record is read again under its own turn.
    const QList<AdminPlayerProfileData> players = detail::playersToRenew(m_host->indexedPlayers());
    if (players.isEmpty()) {
        notify(kNothingToRenew);
        co_return;
    }
    ApiService api = m_api;
    bool failed = false;
    try {
        // One after the other, each request awaited before the next.
        for (const auto& listed : players) {
            // After any other save of this player, from the record it left.
            const WriteTurns::Turn turn = co_await ApiService::playerWriteTurns().take(listed.id());
            // The turn belongs to one pass of the loop and is released before the next player's is
            // taken, so saves of the other players are not held up by the whole renewal.
            if (!self) {
                co_return;
            }
            const AdminPlayerProfileData player = self->latestRecord(listed);
            ApiService::PlayerFields fields = fieldsOf(player);
            // An empty string is a value to send, unlike a field left unset; the three go together
            // so that no season outlives its payment.
            fields.paymentAmount = QString();
            fields.paymentMethod = QString();
            fields.paymentSeason = QString();
            co_await api.updatePlayer(player.id(), player.firstName(), player.lastName(), player.gender(),
                                      player.category(), player.birthDate(), fields);
            if (!self) {
                co_return;
            }
            // The index is re-read only at the end: until then it holds what this write left, for
            // a save of this player that waits behind it.
            self->m_host->replaceIndexedPlayer(player.copyWith(QString(), QString(), QString()));
        }
    } catch (...) {
        // The first failure ends the loop: if the third of five requests fails, two players are
        // renewed and the last two are not tried.
        logFailure(lcApi(), "renewing the payments", std::current_exception());
        // Kept in a flag because C++ allows no co_await inside a catch block, and the index must
        // still be reloaded.
        failed = true;
    }
    if (!self) {
        co_return;
    }
    // Also after a failure part-way: the list shows what the backend now holds.
    co_await self->m_host->reloadPlayerIndex();
    if (!self) {
        co_return;
    }
    self->m_host->reloadStats();
    notify(failed ? kRenewFailed : kRenewed);
}

// ---------------------------------------------------------------------------------------------
// Delete

QCoro::Task<bool> AdminPlayerOperations::deletePlayerWithConfirmation(AdminPlayerProfileData player)
{
    QPointer<AdminPlayerOperations> self(this);
    // Taken before the question is asked, so a second click on the same player opens no second
    // dialog.
    BusyScope busy(self, busyKey(Operation::remove, player.id()));
    if (!busy.acquired()) {
        co_return false;
    }
    ApiService api = m_api;
    const bool confirmed = co_await ConfirmDialog::ask(
        m_host->operationsWidget(), QStringLiteral("Supprimer le joueur"),
        QStringLiteral("Voulez-vous supprimer definitivement ") + player.displayName() +
            QStringLiteral(" ? Cette action est irreversible."));
    // self is tested as well as the answer, since the object may have gone while the dialog was
    // open.
    if (!self || !confirmed) {
        co_return false;
    }
    try {
        co_await api.deletePlayer(player.id());
        if (!self) {
            co_return false;
        }
        co_await self->m_host->reloadPlayerIndex();
        if (!self) {
            co_return false;
        }
        AdminPlayerOperationsHost* host = self->m_host;
        const auto selected = host->selectedPlayer();
        // Only a selection that still points at the deleted player is cleared.
        if (selected && selected->id() == player.id()) {
            host->setSelectedPlayer(std::nullopt);
        }
        host->reloadStats();
        notify(kDeleted);
        // True means deleted and the lists refreshed. False also covers an object destroyed after
        // the request, so it does not prove that the player still exists.
        co_return true;
    } catch (...) {
        logFailure(lcApi(), "deleting a player", std::current_exception());
        if (self) {
            notify(kDeleteFailed);
        }
        co_return false;
    }
}

// The same deletion for callers that need no answer.
QCoro::Task<> AdminPlayerOperations::confirmDeletePlayer(AdminPlayerProfileData player)
{
    (void)co_await deletePlayerWithConfirmation(std::move(player));
}

// ---------------------------------------------------------------------------------------------
// Navigation

void AdminPlayerOperations::openPlayerProfile(const AdminPlayerProfileData& player)
{
    // Passes a player and no filter, while the three rosters below pass a filter and no player.
    // None of the four takes a busy flag, so they work while a save is running.
    m_host->showPlayersSection(player, AdminRosterFilter::none, true);
}

void AdminPlayerOperations::openPendingPaymentsRoster()
{
    m_host->showPlayersSection(std::nullopt, AdminRosterFilter::pendingPayments, false);
}

void AdminPlayerOperations::openMedicalCertificateIssuesRoster()
{
    m_host->showPlayersSection(std::nullopt, AdminRosterFilter::certificateIssues, false);
}

void AdminPlayerOperations::openIncompleteProfilesRoster()
{
    m_host->showPlayersSection(std::nullopt, AdminRosterFilter::incompleteProfiles, false);
}
