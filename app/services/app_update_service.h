#pragma once

#include "services/net/http_client.h"
#include "services/api/json_read.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

// A newer version published in the update manifest.
class AppUpdateInfo {
public:
    QString currentVersion; // installed version, trimmed
    QString latestVersion;  // version named by the manifest, trimmed
    QString installerUrl;   // absolute address of the installer (https, or http on a loopback host)
    QStringList notes;      // release notes, one line each, none blank
    bool mandatory = false;
};

// The update check against the JSON manifest whose address the administrators set in the club
// settings:
//   {"version": "1.3.0", "installerUrl": "ZELK-Setup-1.3.0.exe", "mandatory": false,
//    "notes": ["..."]}
class AppUpdateService {
public:
    explicit AppUpdateService(HttpClient client = HttpClient())
        : m_client(client)
    {}

    // The newer version published at `manifestUrl`, or nothing (empty address, no installed version,
    // a status other than 200, an empty body, a body that is not an object, no version or installer,
    // a version that is not newer). An unreachable manifest, a time-out, a body that is not JSON or
    // larger than kMaxManifestBytes, or an address that is not http or https fails.
    QCoro::Task<std::optional<AppUpdateInfo>> checkForUpdate(QString manifestUrl);

    // The installed application's version: the project version without its build suffix
    // ("1.0.2+1" reads "1.0.2").
    static QString installedVersion();
    // Tests replace the installed version; an empty function restores the built-in one.
    static void setInstalledVersionProvider(std::function<QString()> provider);

    static int& timeoutMs(); // 10 seconds
    // A manifest is a few hundred bytes; a larger answer than this fails the check before it is
    // all held in memory.
    static constexpr qint64 kMaxManifestBytes = 1024 * 1024;

private:
    HttpClient m_client;
};

namespace detail {

// Each dot-separated part keeps only its digits 0-9 ("3rc1" is 31); a part without digits is 0.
QList<qint64> parseVersion(const QString& version);
// Position by position up to the longer list, a missing position counting as 0.
bool isNewerVersion(const QString& installed, const QString& latest);
// The installer text as a full address: an address without a scheme is resolved against the
// manifest's address. Empty or unparsable text gives the empty text, and so does an address that
// is not https (http is accepted for loopback hosts only).
QString resolveInstallerUrl(const QString& manifestUrl, const QString& installerText);
// Notes from a list (each element's text form trimmed, null counting as empty) or from one text
// split at line feeds; blank lines dropped; anything else gives no notes.
QStringList extractNotes(const Json* notes);
// The update a manifest's body (decoded, trimmed, not empty) announces over `currentVersion`, or
// nothing; a body that is not JSON throws FormatError.
std::optional<AppUpdateInfo> readManifest(const QString& manifestUrl, const QString& currentVersion,
                                          const QString& body);
// An address a client may fetch from or open: https, or http on a loopback host.
bool isSecureOrLoopback(const QUrl& url);

} // namespace detail
