#include "services/club_branding_service.h"

#include "core/log.h"
#include "core/off_thread.h"
#include "core/write_turns.h"
#include "services/net/app_error.h"
#include "services/api/club_branding_response.h"
#include "services/api/home_slide_entry.h"

#include <QSettings>

namespace {

QString trimmedOr(const QString& value, const QString& fallback)
{
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

void logUnusablePicture(int status)
{
    qCWarning(lcApi, "downloading a picture gave HTTP %d without a picture", status);
}

void ensureReadable(const QSettings& settings)
{
    if (settings.status() != QSettings::NoError) {
        throw SettingsError(QStringLiteral("The preferences store cannot be read: ") + settings.fileName());
    }
}

// ClubBrandingService::persistCachedBranding on the thread pool, one write after the other in the
// order they were asked: writing the preferences waits for the disk (tens of milliseconds on some
// machines), which would hold the interface up. What the write throws reaches the caller.
QCoro::Task<> persistInTurn(ClubBranding branding)
{
    static WriteTurns turns;
    auto write = [branding = std::move(branding)] {
        ClubBrandingService::persistCachedBranding(branding);
        return true;
    };
    co_await runOffThreadInTurn(turns, QStringLiteral("branding"), std::move(write));
}

} // namespace

namespace detail {

QByteArray decodeBase64Strict(const QString& text)
{
    const QByteArray encoded = text.toLatin1();
    const auto result = QByteArray::fromBase64Encoding(encoded, QByteArray::Base64Encoding |
                                                                    QByteArray::AbortOnBase64DecodingErrors);
    // Only the canonical form is accepted: padding present, no stray characters or trailing bits.
    if (!result || result.decoded.toBase64() != encoded) {
        return {};
    }
    return result.decoded;
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

} // namespace detail

ClubBrandingService::LogoLimits& ClubBrandingService::logoLimits()
{
    static LogoLimits limits;
    return limits;
}

ClubBranding ClubBrandingService::loadCachedBranding()
{
    QSettings settings;
    ensureReadable(settings);
    const auto read = [&settings](const QString& key) { return settings.value(key).toString().trimmed(); };
    ClubBranding kept;
    kept.clubName = trimmedOr(read(kNameKey), ClubBranding::kDefaultClubName);
    kept.contactEmail = read(kContactEmailKey);
    kept.activeSeason = trimmedOr(read(kActiveSeasonKey), ClubBranding::kDefaultSeason);
    kept.updateManifestUrl = read(kUpdateManifestKey);
    kept.logoUrl = read(kLogoUrlKey);
    if (const QString base64 = settings.value(kLogoBase64Key).toString(); !base64.isEmpty()) {
        kept.logoBytes = detail::decodeBase64Strict(base64);
    }
    return kept;
}

void ClubBrandingService::persistCachedBranding(const ClubBranding& branding)
{
    QSettings settings;
    settings.setValue(kNameKey, trimmedOr(branding.clubName, ClubBranding::kDefaultClubName));
    settings.setValue(kContactEmailKey, branding.contactEmail.trimmed());
    settings.setValue(kActiveSeasonKey, trimmedOr(branding.activeSeason, ClubBranding::kDefaultSeason));
    settings.setValue(kUpdateManifestKey, branding.updateManifestUrl.trimmed());
    settings.setValue(kLogoUrlKey, branding.logoUrl.trimmed());
    if (branding.hasLogo()) {
        settings.setValue(kLogoBase64Key, QString::fromLatin1(branding.logoBytes.toBase64()));
    } else {
        settings.remove(kLogoBase64Key);
    }
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        throw SettingsError(QStringLiteral("The preferences store cannot be written: ") +
                            settings.fileName());
    }
}

QCoro::Task<QByteArray> ClubBrandingService::downloadLogoBytes(HttpClient client, QString address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) {
        co_return QByteArray();
    }
    // The address comes from the backend: a picture is fetched from the web only, never from a
    // local file, and without the keys of the club's services.
    const QUrl url(trimmed);
    if (!detail::isWebAddress(url)) {
        co_return QByteArray();
    }
    HttpRequest request;
    request.url = url;
    request.timeoutMs = logoLimits().timeoutMs;
    request.maxBodyBytes = logoLimits().maxBytes;
    request.sameOriginRedirectsOnly = false; // no key travels with it; never from https to http
    try {
        const HttpResponse response = co_await client.send(std::move(request));
        if (response.status == 200 && !response.body.isEmpty()) {
            co_return response.body;
        }
        logUnusablePicture(response.status);
    } catch (...) {
        logFailure(lcApi(), "downloading a picture", std::current_exception());
    }
    co_return QByteArray();
}

QCoro::Task<ClubBranding> ClubBrandingService::load()
{
    const ClubBranding kept = loadCachedBranding();
    ApiService api = m_api;
    const HttpClient logoClient = m_logoClient;
    try {
        const ClubBrandingResponse remote = co_await api.getClubBranding();
        if (!remote.isRecord) {
            // A 200 answer without a branding record ("success": false, a list, nothing) says
            // nothing about the club: it must not replace the kept name and logo with defaults.
            throw FormatError(QStringLiteral("The club branding answer holds no branding record"));
        }
        const DesktopAppUpdateSettings updateRow = co_await api.getDesktopAppUpdateSettings();

        ClubBranding next;
        next.logoUrl = remote.logoUrl.trimmed();
        if (!next.logoUrl.isEmpty()) {
            if (kept.logoUrl == next.logoUrl && kept.hasLogo()) {
                next.logoBytes = kept.logoBytes;
            } else {
                next.logoBytes = co_await downloadLogoBytes(logoClient, next.logoUrl);
            }
        }
        next.clubName = trimmedOr(remote.clubName, ClubBranding::kDefaultClubName);
        next.contactEmail = remote.contactEmail.trimmed();
        next.activeSeason = trimmedOr(remote.activeSeason, ClubBranding::kDefaultSeason);
        for (const QString& candidate :
             {remote.updateManifestUrl, updateRow.manifestUrl, kept.updateManifestUrl}) {
            if (!candidate.trimmed().isEmpty()) {
                next.updateManifestUrl = candidate.trimmed();
                break;
            }
        }
        // The same branding as the kept one is not written again (each frame start loads it).
        if (next != kept) {
            co_await persistInTurn(next);
        }
        updateAppFavicon();
        co_return next;
    } catch (...) {
        // The backend (or the store) failed: the kept copy stands, without a message.
        logFailure(lcBranding(), "loading the club branding", std::current_exception());
    }
    updateAppFavicon();
    co_return kept;
}

QCoro::Task<ClubBranding> ClubBrandingService::save(QString activeSeason, QString clubName,
                                                    QString contactEmail, QByteArray logoBytes,
                                                    QString updateManifestUrl)
{
    ApiService api = m_api;
    const HttpClient logoClient = m_logoClient;
    const ClubBrandingResponse answer =
        co_await api.saveClubBranding(activeSeason, clubName, contactEmail, logoBytes, updateManifestUrl);
    co_await api.saveDesktopAppUpdateSettings(updateManifestUrl);

    ClubBranding saved;
    saved.logoUrl = answer.logoUrl.trimmed();
    saved.logoBytes = logoBytes;
    if (saved.logoBytes.isEmpty() && !saved.logoUrl.isEmpty()) {
        saved.logoBytes = co_await downloadLogoBytes(logoClient, saved.logoUrl);
    }
    saved.clubName = trimmedOr(answer.clubName, ClubBranding::kDefaultClubName);
    saved.contactEmail = answer.contactEmail.trimmed();
    saved.activeSeason = trimmedOr(answer.activeSeason, ClubBranding::kDefaultSeason);
    saved.updateManifestUrl = updateManifestUrl.trimmed();
    co_await persistInTurn(saved);
    updateAppFavicon();
    co_return saved;
}
