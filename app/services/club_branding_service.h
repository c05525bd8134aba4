#pragma once

#include "services/api/api_service.h"
#include "services/net/http_client.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>

// The branding the desktop frame shows: club name, contact, season, update-manifest address and logo.
class ClubBranding {
public:
    static inline const QString& kDefaultClubName = ClubBrandingResponse::kDefaultClubName;
    static inline const QString& kDefaultSeason = ClubBrandingResponse::kDefaultSeason;

    QString clubName = kDefaultClubName;
    QString contactEmail;
    QString activeSeason = kDefaultSeason;
    QString updateManifestUrl;
    QByteArray logoBytes; // the logo image; empty when there is none
    QString logoUrl;      // the address the logo was downloaded from

    bool hasLogo() const { return !logoBytes.isEmpty(); }

    friend bool operator==(const ClubBranding&, const ClubBranding&) = default;
};

// Loads and saves the club branding. The last branding the backend confirmed is kept in the
// preferences store (keys "club_branding_..."), so the frame shows it at once and when the backend
// cannot be reached. The logo is downloaded only when its address changed.
class ClubBrandingService {
public:
    // Preference keys.
    static inline const QString kNameKey = QStringLiteral("club_branding_name");
    static inline const QString kContactEmailKey = QStringLiteral("club_branding_contact_email");
    static inline const QString kActiveSeasonKey = QStringLiteral("club_branding_active_season");
    static inline const QString kUpdateManifestKey = QStringLiteral("club_branding_update_manifest");
    static inline const QString kLogoUrlKey = QStringLiteral("club_branding_logo_url");
    static inline const QString kLogoBase64Key = QStringLiteral("club_branding_logo_base64");

    // Limits of the logo download. Tests shorten them; the application keeps the defaults.
    struct LogoLimits {
        int timeoutMs = 15000;
        qint64 maxBytes = 5 * 1024 * 1024;
    };
    static LogoLimits& logoLimits();

    explicit ClubBrandingService(HttpClient logoClient = HttpClient())
        : m_api(HttpClient())
        , m_logoClient(logoClient)
    {}

    // The backend's branding (the manifest address also from the hidden update row), kept on the
    // machine; on any backend failure the kept copy (or the defaults). Only a preferences store that
    // cannot be read fails.
    QCoro::Task<ClubBranding> load();
    // Saves on the backend (branding and hidden update row), then keeps and returns the branding now
    // in force. Backend failures propagate and leave the kept copy unchanged. Empty `logoBytes`: no
    // new logo; the logo at the answer's address is downloaded.
    QCoro::Task<ClubBranding> save(QString activeSeason, QString clubName, QString contactEmail,
                                   QByteArray logoBytes, QString updateManifestUrl);

    // Refreshes the application's icon from the club logo; nothing to do on the desktop.
    static void updateAppFavicon() {}

    // The kept copy (defaults for missing values). Throws SettingsError when the store cannot be read.
    static ClubBranding loadCachedBranding();
    // Writes the kept copy. Throws SettingsError when the store cannot be written.
    static void persistCachedBranding(const ClubBranding& branding);
    // The logo at `address`: http or https only, no key header, capped in size. Any failure gives
    // no bytes.
    static QCoro::Task<QByteArray> downloadLogoBytes(HttpClient client, QString address);

private:
    ApiService m_api;
    HttpClient m_logoClient;
};

namespace detail {
// Strict standard Base64 (padding included); text that does not decode gives nothing.
QByteArray decodeBase64Strict(const QString& text);
// An address that a picture may be fetched from: absolute http or https with a host.
bool isWebAddress(const QUrl& url);
} // namespace detail
