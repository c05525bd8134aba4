/*
 * Downloads the update manifest and turns it into an offer only when it names a newer version and
 * an installer address that may be opened. checkForUpdate screens the address and fetches the
 * body, then readManifest picks out the fields and lets resolveInstallerUrl and isNewerVersion
 * decide. An answer with nothing to offer ends as nullopt, while a refused address or a body that
 * cannot be parsed throws. The version provider and the time-out are process-wide statics, read
 * anew at each check.
 */
#include "services/app_update_service.h"

#include "app_version.h"
#include "services/net/api_request.h"
#include "services/net/app_error.h"

#include <QHostAddress>
#include <algorithm>

namespace {

// Returns a reference, so the setter and installedVersion work on the same object, which is built
// on first use.
std::function<QString()>& installedVersionProvider()
{
    static std::function<QString()> provider;
    return provider;
}

} // namespace

namespace detail {

QList<qint64> parseVersion(const QString& version)
{
    QList<qint64> numbers;
    for (const QString& part : version.trimmed().split(u'.')) {
        QString digits;
        for (const QChar c : part) {
            if (c >= u'0' && c <= u'9') {
                digits.append(c);
            }
        }
        bool ok = false;
        // An empty run of digits, or one too long for 64 bits, fails the conversion and counts as
        // 0, so the parts after it keep their position.
        const qint64 value = digits.toLongLong(&ok);
        numbers.append(ok ? value : 0);
    }
    return numbers;
}

// The first differing position decides, compared as numbers: "1.9.5" to "1.10" is newer because 10
// > 9, whatever follows. "1.2" and "1.2.0" are equal, so neither is newer than the other.
bool isNewerVersion(const QString& installed, const QString& latest)
{
    const QList<qint64> current = parseVersion(installed);
    const QList<qint64> published = parseVersion(latest);
    const qsizetype length = std::max(current.size(), published.size());
    for (qsizetype i = 0; i < length; ++i) {
        const qint64 a = i < current.size() ? current[i] : 0;
        const qint64 b = i < published.size() ? published[i] : 0;
        if (a != b) {
            return b > a;
        }
    }
    return false;
}

bool isSecureOrLoopback(const QUrl& url)
{
    // Relative addresses and local file paths have no host and stop here, whatever their scheme.
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) {
        return true;
    }
    if (scheme != QLatin1String("http")) {
        return false;
    }
    const QString host = url.host().toLower();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

QString resolveInstallerUrl(const QString& manifestUrl, const QString& installerText)
{
    if (installerText.isEmpty()) {
        return {};
    }
    QUrl installer(installerText);
    if (!installer.isValid()) {
        return {};
    }
    // A bare file name replaces the last path segment of the manifest's address:
    // "ZELK-Setup-1.3.0.exe" beside /updates/manifest.json becomes /updates/ZELK-Setup-1.3.0.exe
    // on the same host.
    if (installer.scheme().isEmpty()) {
        installer = QUrl(manifestUrl).resolved(installer);
    }
    // The address is opened in the browser: only over https (plain http to a loopback test server).
    if (!isSecureOrLoopback(installer)) {
        return {};
    }
    return QString::fromUtf8(installer.toEncoded());
}

QStringList extractNotes(const Json* notes)
{
    QStringList out;
    if (notes == nullptr) {
        return out;
    }
    if (notes->is_array()) {
        for (const auto& item : *notes) {
            const QString line = json::textForm(item).trimmed();
            if (!line.isEmpty()) {
                out.append(line);
            }
        }
    } else if (notes->is_string()) {
        for (const QString& line : json::textForm(*notes).split(u'\n')) {
            if (const QString trimmed = line.trimmed(); !trimmed.isEmpty()) {
                out.append(trimmed);
            }
        }
    }
    return out;
}

std::optional<AppUpdateInfo> readManifest(const QString& manifestUrl, const QString& currentVersion,
                                          const QString& body)
{
    const Json manifest = json::parse(body);
    if (!manifest.is_object()) {
        return std::nullopt;
    }
    AppUpdateInfo info;
    info.currentVersion = currentVersion;
    info.latestVersion = json::text(manifest, "version", QString()).trimmed();
    const QString installerText = json::text(manifest, {"installerUrl", "installer_url"}).trimmed();
    info.installerUrl = resolveInstallerUrl(manifestUrl, installerText);
    const Json* mandatory = json::find(manifest, "mandatory");
    // Only a JSON true counts; the text "true" or the number 1 leaves the update optional. The
    // type test must come first, as get<bool> throws on other types.
    info.mandatory = mandatory != nullptr && mandatory->is_boolean() && mandatory->get<bool>();
    info.notes = extractNotes(json::find(manifest, "notes"));

    // A refused installer address is already empty here, so it withholds the whole update.
    if (info.latestVersion.isEmpty() || info.installerUrl.isEmpty() ||
        !isNewerVersion(info.currentVersion, info.latestVersion)) {
        return std::nullopt;
    }
    return info;
}

} // namespace detail

QString AppUpdateService::installedVersion()
{
    if (const auto& provider = installedVersionProvider()) {
        return provider();
    }
    // The build number after "+" is not part of the version that is compared or shown.
    return QStringLiteral(ZELK_VERSION_STRING).section(u'+', 0, 0);
}

void AppUpdateService::setInstalledVersionProvider(std::function<QString()> provider)
{
    installedVersionProvider() = std::move(provider);
}

int& AppUpdateService::timeoutMs()
{
    static int value = 10000;
    return value;
}

QCoro::Task<std::optional<AppUpdateInfo>> AppUpdateService::checkForUpdate(QString manifestUrl)
{
    const QString address = manifestUrl.trimmed();
    if (address.isEmpty()) {
        co_return std::nullopt;
    }
    const QString current = installedVersion().trimmed();
    // An empty version would be read as 0 and make nearly any published one look newer.
    if (current.isEmpty()) {
        co_return std::nullopt;
    }

    // The manifest address comes from the backend and names the installer: like the installer, it
    // is fetched over https only (plain http to a loopback test server), never from a local file.
    const QUrl url(address);
    if (!detail::isSecureOrLoopback(url)) {
        throw NetworkError(QStringLiteral("Unsupported manifest address: ") + address);
    }
    HttpRequest request;
    request.url = url;
    request.timeoutMs = timeoutMs();
    request.maxBodyBytes = kMaxManifestBytes;
    // No key travels with this request: from https a redirect may go to another https host, never
    // to plain http; a loopback test server over http keeps its redirects on its own origin.
    request.sameOriginRedirectsOnly = url.scheme().toLower() != QLatin1String("https");
    // The copy lives in the coroutine, so the wait does not depend on this service object staying
    // alive.
    const HttpClient client = m_client;
    const HttpResponse response = co_await client.send(std::move(request));

    if (response.status != 200) {
        co_return std::nullopt;
    }
    const QString body = api::bodyText(response);
    if (body.isEmpty()) {
        co_return std::nullopt;
    }
    // A relative installer is resolved against the address that was asked for, even when a
    // redirect supplied the body.
    co_return detail::readManifest(address, current, body);
}
