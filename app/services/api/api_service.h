#pragma once

#include "core/write_turns.h"
#include "services/api/access_request_entry.h"
#include "services/api/accounting_entry.h"
#include "services/api/club_branding_response.h"
#include "services/api/convocation_entry.h"
#include "services/api/custom_team_entry.h"
#include "services/api/event_entry.h"
#include "services/api/home_slide_entry.h"
#include "services/net/http_client.h"
#include "services/api/match_stats_entry.h"
#include "services/api/player_entry.h"
#include "services/api/push_send_result.h"
#include "services/api/sponsor_entry.h"
#include "services/api/support_message_entry.h"
#include "services/api/user_entry.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

// The client of the club REST API (base address + "/wp-json/club/v1"). Each screen state owns one;
// the response cache and the reads in flight are process-wide (ResponseCache). Operations never
// touch the instance after their first wait, so a screen may close while its request runs.
class ApiService {
public:
    explicit ApiService(HttpClient client = HttpClient())
        : m_client(client)
    {}

    // ---- Users, presence, passwords ----
    QCoro::Task<UsersResponse> getUsers();
    QCoro::Task<void> touchUserPresence(QString firebaseUid);
    QCoro::Task<void> upsertUser(QString firebaseUid, QString email, QString displayName);
    QCoro::Task<void> updateUserRole(QString id, QStringList roles, QString coachScope,
                                     QStringList coachTeamIds, QStringList coachCategories,
                                     QStringList playerCategories, QStringList parentChildIds);
    QCoro::Task<void> updateUserStatus(QString accountStatus, QString id);
    QCoro::Task<void> updateUserPassword(QString id, QString password);
    QCoro::Task<void> updateUserProfile(QString displayName, QString id);
    QCoro::Task<void> deleteUser(QString id);

    // ---- Players ----
    // Writes to one player take its turn here (keyed by the player's identifier), whichever screen
    // makes them, and build their request once they hold it: each starts from the record as the
    // previous write left it.
    static WriteTurns& playerWriteTurns();
    // Saves of one match's convocation or composition board take their turn here, so a save sent
    // as a page closes can never overtake the one still running.
    static WriteTurns& coachWriteTurns();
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

    // ---- Events ----
    // The 11 texts an event write sends, every one even when empty. createEvent always sends the
    // convocation place and time empty, whatever these two hold.
    struct EventFields {
        QString teamId;
        QString type;
        QString trainingLocation;
        QString trainingDate; // the event's date, whatever its type
        QString trainingTime;
        QString matchOpponent;
        QString matchLocation;
        QString matchTime;
        QString convocationLocation; // update only
        QString convocationTime;     // update only
        QString competitionTitle;
    };
    QCoro::Task<EventsResponse> getEvents(std::optional<QString> teamId = std::nullopt);
    // With a non-empty logo path: a multipart upload (the file is read before anything is sent).
    QCoro::Task<void> createEvent(EventFields event, QString matchOpponentLogoPath = {});
    QCoro::Task<void> updateEvent(QString id, EventFields event, QString matchOpponentLogoPath = {},
                                  bool removeMatchOpponentLogo = false);
    QCoro::Task<void> deleteEvent(QString id);

    // ---- Teams and categories ----
    QCoro::Task<CustomTeamsResponse> getCustomTeams();
    QCoro::Task<void> createCustomTeam(QString name, QString category, QString scorencoTeamId,
                                       bool isScorenco);
    QCoro::Task<void> updateCustomTeam(QString id, QString name, QString category, QString scorencoTeamId,
                                       bool isScorenco);
    QCoro::Task<void> deleteCustomTeam(QString id);
    QCoro::Task<CustomCategoriesResponse> getCustomCategories();
    QCoro::Task<void> createCustomCategory(QString name);
    QCoro::Task<void> updateCustomCategory(QString id, QString name);
    QCoro::Task<void> deleteCustomCategory(QString id);

    // ---- Convocations and attendance ----
    QCoro::Task<QList<AttendanceEntry>> getConvocation(QString matchId, QString teamId);
    // 404 or an empty answer gives the empty details (cached); a failed exchange fails.
    QCoro::Task<ConvocationDetails> getConvocationDetails(QString matchId, QString teamId,
                                                          bool includeDraft = false);
    // An empty place, date or time is left out of the request.
    QCoro::Task<void> setConvocation(QString matchId, QString teamId, QString convocationLocation,
                                     QString convocationTime, QList<AttendanceEntry> players,
                                     std::optional<QString> convocationDate = std::nullopt,
                                     bool isPublished = true);
    // 404 gives the empty answer.
    QCoro::Task<AttendanceResponse> getAttendance(QString matchId, QString teamId);

    // ---- Match statistics, match flags, coach tactics ----
    QCoro::Task<MatchStatsResponse> getMatchStats(std::optional<QString> teamId = std::nullopt,
                                                  std::optional<QString> category = std::nullopt);
    // `events`: the goal objects, sent as a JSON array as they are.
    QCoro::Task<void> saveMatchStats(QString matchId, QString teamId, QString teamLabel, QString matchDate,
                                     QList<Json> events);
    QCoro::Task<QList<MatchFlag>> getMatchFlags();
    // Gives the flag it was asked to set, whatever the backend answered.
    QCoro::Task<MatchFlag> setMatchFlag(QString matchId, QString teamId, bool postponed);
    QCoro::Task<CoachTacticsBoard> getCoachTactics(QString matchId, QString teamId);
    // Always sends the formation "4-3-3".
    QCoro::Task<void> saveCoachTactics(QString matchId, QString teamId, QList<CoachTacticsSlot> boardSlots);

    // ---- Support and access requests ----
    QCoro::Task<QList<SupportMessageEntry>> getSupportMessages(QString status = QStringLiteral("all"));
    // Blank identifiers send nothing and succeed.
    QCoro::Task<void> replySupportMessage(QString id, QString reply, QString repliedByUid,
                                          QString repliedByName, QString repliedByEmail);
    QCoro::Task<void> closeSupportConversation(QString firebaseUid);
    QCoro::Task<void> deleteSupportMessages(QString firebaseUid);
    QCoro::Task<QList<AccessRequestEntry>> getAccessRequests();

    // ---- Home slides and hidden settings rows ----
    QCoro::Task<HomeSlidesResponse> getHomeSlides();
    QCoro::Task<void> saveHomeSlides(QList<HomeSlideEntry> slides);
    QCoro::Task<DesktopAppUpdateSettings> getDesktopAppUpdateSettings();
    QCoro::Task<void> saveDesktopAppUpdateSettings(QString manifestUrl);
    QCoro::Task<HomeResultSwitchSettings> getHomeResultSwitchSettings();
    QCoro::Task<void> saveHomeResultSwitchSettings(HomeResultSwitchSettings settings);
    QCoro::Task<void> saveHomeLiveResult(HomeLiveResultEntry entry);

    // ---- Club branding, sponsors, push ----
    QCoro::Task<ClubBrandingResponse> getClubBranding();
    // Empty `logoBytes` sends JSON; otherwise a multipart form with the PNG as "club-branding.png".
    QCoro::Task<ClubBrandingResponse> saveClubBranding(QString activeSeason, QString clubName,
                                                       QString contactEmail, QByteArray logoBytes,
                                                       QString updateManifestUrl);
    QCoro::Task<SponsorsResponse> getSponsors();
    QCoro::Task<SponsorEntry> createSponsor(QString imagePath, bool isMain, QString name);
    // An empty `imagePath` sends JSON without an image.
    QCoro::Task<SponsorEntry> updateSponsor(QString id, bool isMain, QString name,
                                            QString imagePath = QString());
    QCoro::Task<void> deleteSponsor(QString id);
    // `data` is sent only when it is a non-empty JSON object.
    QCoro::Task<PushSendResult> sendPushNotification(QString body, QString role, QString title,
                                                     Json data = Json::object());

    // ---- Accounting ----
    QCoro::Task<QList<AccountingTransactionEntry>> getAccountingTransactions();
    QCoro::Task<AccountingTransactionEntry> createAccountingTransaction(double amount, QString category,
                                                                        QString dateIso, QString description,
                                                                        QString type);
    QCoro::Task<AccountingTransactionEntry> updateAccountingTransaction(double amount, QString category,
                                                                        QString createdAtIso, QString dateIso,
                                                                        QString description, QString id,
                                                                        QString type);
    QCoro::Task<void> deleteAccountingTransaction(QString id);
    // Falls back to the hidden accounting row when the settings resource fails.
    QCoro::Task<AccountingSettingsResponse> getAccountingSettings();
    QCoro::Task<AccountingSettingsResponse> saveAccountingSettings(double openingBalance);

    const HttpClient& client() const { return m_client; }

private:
    HttpClient m_client;
};
