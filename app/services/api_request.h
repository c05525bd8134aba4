#pragma once

#include "services/http_client.h"
#include "services/json_read.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

using QueryItems = QList<QPair<QString, QString>>;

// Building, sending and reading requests of the club REST API. Every function reads the settings
// file when it is called; none keeps state, so a request may outlive whoever started it.
namespace api {

// How a failed status reads (always "HTTP " and the code first).
enum class FailureShape {
    CodeOnly,       // "HTTP 500"
    CodeAndBody,    // "HTTP 500: body" (also "HTTP 500: " when the body is empty)
    CodeThenBody,   // "HTTP 500: body", or "HTTP 500" when the body is empty
    CodeDashBody,   // "HTTP 500 - body", or "HTTP 500" when the body is empty
};

inline constexpr int kDefaultTimeoutMs = 10000;
inline constexpr int kPasswordTimeoutMs = 15000;
inline constexpr int kUploadTimeoutMs = 20000;

QString wpBaseUrl();  // WP_BASE_URL; throws SettingsError when missing
QString clubApiKey(); // CLUB_API_KEY, "" when missing
// "Accept: application/json", then "X-API-KEY" when the key is not empty (sent untrimmed).
HttpHeaders wpHeaders();

// Percent-encodes an identifier as one path segment: "/", "?", "#", "%" and dots cannot change the
// address.
QString segment(const QString& identifier);
// Form-encodes query items; every reserved character of a value is escaped ("+" becomes %2B).
QString encodeQuery(const QueryItems& query);
// Base address, "/wp-json/club/v1", then `path`, joined as they are (no slash added or removed).
QUrl address(const QString& path, const QueryItems& query = {});
// Same rules for an address whose base is given.
QUrl joinAddress(const QString& base, const QString& path, const QueryItems& query = {});

// Sends a request without a body (`body` empty) or with a JSON body.
QCoro::Task<HttpResponse> send(QByteArray method, QString path, std::optional<Json> body = std::nullopt,
                               QueryItems query = {}, int timeoutMs = kDefaultTimeoutMs);

struct UploadFile {
    QString fileName;
    QByteArray bytes;
};
// Reads a local file for an upload part; throws AppError when it cannot be read (before any
// request is sent). The part's name is the last segment of the path.
UploadFile readUploadFile(const QString& path);
// Sends a multipart form with the key headers only; the deadline covers the headers.
QCoro::Task<HttpResponse> sendMultipart(QByteArray method, QString path, QList<QPair<QByteArray, QString>> fields,
                                        std::optional<UploadFile> image, int timeoutMs = kUploadTimeoutMs);

// Throws ApiException unless the status is 200.
void ensureOk(const HttpResponse& response, FailureShape shape);
QString failureMessage(int status, const QString& trimmedBody, FailureShape shape);
// The decoded, trimmed body.
QString bodyText(const HttpResponse& response);
// The decoded body as JSON; nothing when the trimmed body is empty; throws FormatError otherwise.
std::optional<Json> bodyJson(const HttpResponse& response);

// Drops cached reads (and reads in flight) whose key starts with one of `prefixes`.
void invalidate(const QStringList& prefixes);

} // namespace api
