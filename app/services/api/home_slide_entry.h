#pragma once

#include "services/api/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// One row of the home-slides store: a team slide of the club's home screen, or a hidden settings
// row (reserved label beginning with "__", never shown, its value as text in `sponsorImageUrl`).
class HomeSlideEntry {
public:
    QString teamLabel;
    bool isVisible = false;
    int displayOrder = 0;
    QString sponsorLabel;
    QString sponsorImageUrl;
    bool sponsorIsAsset = false;

    HomeSlideEntry() = default;
    HomeSlideEntry(QString teamLabel, bool isVisible, int displayOrder, QString sponsorLabel,
                   QString sponsorImageUrl, bool sponsorIsAsset);

    static HomeSlideEntry fromMap(const Json& object);
    // The written form: the six keys in order, the flags as booleans, the order as an integer.
    Json toJson() const;

    bool operator==(const HomeSlideEntry&) const = default;
};

class HomeSlidesResponse {
public:
    QList<HomeSlideEntry> slides;

    // {"slides": [...]}: every element must be an object (anything else throws FormatError); other
    // shapes give no rows.
    static HomeSlidesResponse fromJson(const Json& body);
};

// The address of the desktop update manifest, kept in the row "__desktop_update_settings".
class DesktopAppUpdateSettings {
public:
    static inline const QString kTeamLabel = QStringLiteral("__desktop_update_settings");
    static inline const QString kTag = QStringLiteral("desktop_update_settings");
    static constexpr int kDisplayOrder = 9999;

    QString manifestUrl;

    Json toJson() const;
    static DesktopAppUpdateSettings fromMap(const Json& object);
    // The first matching row (by label or tag) that yields a value: an object payload is read; a
    // payload that is JSON but no object is passed over; one that is not JSON is the address itself.
    static DesktopAppUpdateSettings fromSlides(const QList<HomeSlideEntry>& slides);
    HomeSlideEntry toHomeSlideEntry() const;
};

// The weekly moment (Monday 1 .. Sunday 7, hour, minute) at which the home display switches its
// result view, kept in the row "__home_result_switch_settings" as "weekday=5;hour=8;minute=0".
class HomeResultSwitchSettings {
public:
    static inline const QString kTeamLabel = QStringLiteral("__home_result_switch_settings");
    static inline const QString kTag = QStringLiteral("home_result_switch");
    static constexpr int kDisplayOrder = 9999;

    int weekday = 1;
    int hour = 23;
    int minute = 59;

    QString toStoredValue() const;
    static HomeResultSwitchSettings fromStoredValue(const QString& text);
    static HomeResultSwitchSettings fromSlides(const QList<HomeSlideEntry>& slides);
    static bool isSettingsEntry(const HomeSlideEntry& slide);
    HomeResultSwitchSettings copyWith(std::optional<int> weekday = std::nullopt,
                                      std::optional<int> hour = std::nullopt,
                                      std::optional<int> minute = std::nullopt) const;
    Json toJson() const;
    HomeSlideEntry toHomeSlideEntry() const;

    bool operator==(const HomeResultSwitchSettings&) const = default;
};

// The live score of one team's match, kept in the row "__live_result_" + team id.
class HomeLiveResultEntry {
public:
    static inline const QString kLabelPrefix = QStringLiteral("__live_result_");
    static inline const QString kTag = QStringLiteral("live_result");
    static constexpr int kDisplayOrder = 9998;

    QString teamLabel;
    QString teamId;
    QString matchId;
    QString clubName = QStringLiteral("ZELK");
    QString opponentName = QStringLiteral("Adversaire");
    int clubScore = 0;
    int opponentScore = 0;
    bool clubIsHome = false;
    QString matchDateIso;
    int elapsedSeconds = 0;
    bool clockRunning = false;
    QString clockSnapshotIso; // local date-time at which elapsedSeconds was taken
    QList<Json> events;       // JSON objects
    std::optional<QString> opponentLogo;
    Json raw = Json::object(); // the match object in the results-service shape

    static HomeLiveResultEntry fromMap(const Json& object);
    // The 15 keys in order; an absent opponent logo is written as "".
    Json toJson() const;
    QString storageTeamLabel() const { return kLabelPrefix + teamId; }
    HomeSlideEntry toHomeSlideEntry() const;
    // One entry per matching row (label prefix or tag) whose payload is a JSON object, in row order.
    static QList<HomeLiveResultEntry> fromSlides(const QList<HomeSlideEntry>& slides);
    // The seconds the match clock shows now (Clock::now()).
    int effectiveElapsedSeconds() const;
};

namespace detail {
// Local date-time in ISO 8601 without a zone, milliseconds included ("2026-01-05T10:20:30.123").
QString localIsoDateTime(const QDateTime& time);
// Reads JSON text; nothing when it is not JSON.
std::optional<Json> tryParseJson(const QString& text);
} // namespace detail
