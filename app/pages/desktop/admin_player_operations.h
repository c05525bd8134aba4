#pragma once

#include "pages/players/admin_create_player_dialog.h"
#include "pages/players/admin_player_profile_data.h"
#include "services/api/api_service.h"
#include "services/api/custom_team_entry.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The roster filters of the players section (at most one is on).
enum class AdminRosterFilter { none, certificateIssues, pendingPayments, incompleteProfiles };

// What the player operations need of the desktop frame: its player index and selection, its teams
// and season, its statistics and its players section.
class AdminPlayerOperationsHost {
public:
    virtual ~AdminPlayerOperationsHost() = default;

    // The widget over which the dialogs open.
    virtual QWidget* operationsWidget() = 0;
    // The frame's player index (deduplicated, sorted).
    virtual QList<AdminPlayerProfileData> indexedPlayers() const = 0;
    // Puts `player` in place of the index entry with the same identifier and redraws.
    virtual void replaceIndexedPlayer(const AdminPlayerProfileData& player) = 0;
    // Reads the players again into the index; swallows its own failures.
    virtual QCoro::Task<> reloadPlayerIndex() = 0;
    virtual QList<CustomTeamEntry> customTeams() const = 0;
    virtual QString activeSeason() const = 0;
    // Replaces the statistics by a fresh load.
    virtual void reloadStats() = 0;
    virtual std::optional<AdminPlayerProfileData> selectedPlayer() const = 0;
    virtual void setSelectedPlayer(std::optional<AdminPlayerProfileData> player) = 0;
    // Shows the players section in one redraw: the profile of `player` (none: the roster) with the
    // given filter; with `clearSearch` the search text is cleared, then the field loses the focus.
    virtual void showPlayersSection(std::optional<AdminPlayerProfileData> player, AdminRosterFilter filter,
                                    bool clearSearch) = 0;
};

namespace detail {

// Both normalised names equal those of a player of the list (the player with the trimmed
// identifier `excludePlayerId` left out when it is not empty). A name with nothing left after
// normalisation is never a duplicate.
bool isDuplicatePlayerDraft(const AdminPlayerDraft& draft, const QList<AdminPlayerProfileData>& players,
                            const QString& excludePlayerId = QString());
// The season stamped on a draft's payment: "" without amount or method; the player's own season
// when the payment is unchanged; else the active season.
QString resolvePaymentSeasonForDraft(const std::optional<AdminPlayerProfileData>& player,
                                     const AdminPlayerDraft& draft, const QString& activeSeason);
// The players of `players` with a recorded payment (amount and method).
QList<AdminPlayerProfileData> playersToRenew(const QList<AdminPlayerProfileData>& players);

} // namespace detail

// Every change the desktop makes to players: create, edit, licence, payment and certificate
// updates, renewal of all payments, deletion, and the small navigation operations. The player
// screens receive these as callbacks. Each write re-reads the frame's players, reloads the
// statistics and reports in a notice.
//
// A second call of an operation that is still running (the same operation on the same player)
// sends nothing and yields at once: one press, one request.
class AdminPlayerOperations : public QObject {
    Q_OBJECT
public:
    enum class Operation { create, edit, license, payment, certificate, renewAll, remove };

    // `host` must outlive this object (the frame owns it).
    AdminPlayerOperations(AdminPlayerOperationsHost* host, ApiService api = ApiService(),
                          QObject* parent = nullptr);

    QCoro::Task<> openCreatePlayerDialog();
    // Saves a new player from a checked form: nothing once created, or the refusal that keeps the
    // form open (the duplicate message, or an empty text after a failure it reported itself).
    QCoro::Task<std::optional<QString>> createPlayer(AdminPlayerDraft draft);
    QCoro::Task<std::optional<AdminPlayerProfileData>> updatePlayerFromProfile(AdminPlayerProfileData player,
                                                                               AdminPlayerDraft draft);
    QCoro::Task<std::optional<AdminPlayerProfileData>> updatePlayerLicense(AdminPlayerProfileData player,
                                                                           QString licenseNumber);
    QCoro::Task<std::optional<AdminPlayerProfileData>> updatePlayerPayment(AdminPlayerProfileData player,
                                                                           QString amount, QString method);
    QCoro::Task<std::optional<AdminPlayerProfileData>>
    updateMedicalCertificateDate(AdminPlayerProfileData player, QString certificateDate);
    QCoro::Task<> renewAllPlayersPayments();
    QCoro::Task<bool> deletePlayerWithConfirmation(AdminPlayerProfileData player);
    QCoro::Task<> confirmDeletePlayer(AdminPlayerProfileData player);

    void openPlayerProfile(const AdminPlayerProfileData& player);
    void openPendingPaymentsRoster();
    void openMedicalCertificateIssuesRoster();
    void openIncompleteProfilesRoster();

    // Whether `operation` runs now (for `playerId`, for the operations on one player).
    bool isBusy(Operation operation, const QString& playerId = QString()) const;

Q_SIGNALS:
    // An operation started or ended: buttons may read isBusy again.
    void busyChanged();

private:
    // Marks an operation as running for its lifetime; false when it already was.
    class BusyScope {
    public:
        BusyScope(QPointer<AdminPlayerOperations> owner, QString key);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
        bool acquired() const { return m_acquired; }

    private:
        QPointer<AdminPlayerOperations> m_owner;
        QString m_key;
        bool m_acquired = false;
    };

    static QString busyKey(Operation operation, const QString& playerId);
    // The shared road of the licence, payment and certificate updates.
    // `change` is applied to the fields of the player's latest record, once the player's previous
    // writes are done.
    QCoro::Task<std::optional<AdminPlayerProfileData>>
    updateField(Operation operation, AdminPlayerProfileData player,
                std::function<void(ApiService::PlayerFields&)> change, QString notice, bool patchSeason);
    // The player as the frame's index holds it now (`player` itself when the index lacks it).
    AdminPlayerProfileData latestRecord(const AdminPlayerProfileData& player) const;

    AdminPlayerOperationsHost* m_host;
    ApiService m_api;
    QSet<QString> m_busy;
};
