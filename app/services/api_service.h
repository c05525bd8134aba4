#pragma once

#include "services/http_client.h"
#include "services/player_entry.h"
#include "services/user_entry.h"

#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

// The client of the club REST API (base address + "/wp-json/club/v1"). Each screen state owns one;
// the response cache and the reads in flight are process-wide (ResponseCache). Operations never
// touch the instance after their first wait, so a screen may close while its request runs.
class ApiService {
public:
    explicit ApiService(HttpClient client = HttpClient())
        : m_client(client)
    {
    }

    // ---- Users, presence, passwords ----
    QCoro::Task<UsersResponse> getUsers();
    QCoro::Task<void> touchUserPresence(QString firebaseUid);
    QCoro::Task<void> upsertUser(QString firebaseUid, QString email, QString displayName);
    QCoro::Task<void> updateUserRole(QString id, QStringList roles, QString coachScope, QStringList coachTeamIds,
                                     QStringList coachCategories, QStringList playerCategories,
                                     QStringList parentChildIds);
    QCoro::Task<void> updateUserStatus(QString accountStatus, QString id);
    QCoro::Task<void> updateUserPassword(QString id, QString password);
    QCoro::Task<void> updateUserProfile(QString displayName, QString id);
    QCoro::Task<void> deleteUser(QString id);

    // ---- Players ----
    struct PlayerFields {
        std::optional<QString> address;
        std::optional<QString> postalCode;
        std::optional<QString> city;
        std::optional<QString> phone;
        std::optional<QString> email;
        std::optional<QString> linkedFirebaseUid; // update only
        std::optional<QString> linkedUserId;      // update only
        std::optional<QString> licenseNumber;
        std::optional<QString> paymentAmount;
        std::optional<QString> paymentMethod;
        std::optional<QString> paymentSeason;
        // The medical certificate's date; sent under "medical_certificate_name" and
        // "medical_certificate_date".
        std::optional<QString> medicalCertificateName;
    };
    QCoro::Task<PlayersResponse> getPlayers(std::optional<QString> teamId = std::nullopt);
    QCoro::Task<void> createPlayer(QString teamId, QString firstName, QString lastName, QString gender,
                                   QString category, QString birthDate, PlayerFields fields = {});
    QCoro::Task<void> updatePlayer(QString id, QString firstName, QString lastName, QString gender,
                                   QString category, QString birthDate, PlayerFields fields = {});
    QCoro::Task<void> deletePlayer(QString id);

    const HttpClient& client() const { return m_client; }

private:
    HttpClient m_client;
};
