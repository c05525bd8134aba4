#pragma once

#include "services/net/http_client.h"
#include "services/api/json_read.h"
#include "core/off_thread.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>
#include <type_traits>
#include <utility>

using QueryItems = QList<QPair<QString, QString>>;

// Building, sending and reading requests of the club REST API. Every function reads the settings
// file when it is called; none keeps state, so a request may outlive whoever started it.
namespace api {

// How a failed status reads (always "HTTP " and the code first).
enum class FailureShape {
    CodeOnly,     // "HTTP 500"
    CodeAndBody,  // "HTTP 500: body" (also "HTTP 500: " when the body is empty)
    CodeThenBody, // "HTTP 500: body", or "HTTP 500" when the body is empty
    CodeDashBody, // "HTTP 500 - body", or "HTTP 500" when the body is empty
};

// Time-outs of the club API. Tests shorten them; the application keeps the defaults.
struct Timeouts {
    int requestMs = 10000;  // JSON and bodiless requests: the whole exchange
    int passwordMs = 15000; // the password change: the whole exchange
    int uploadMs = 20000;   // multipart uploads: up to the response headers, then per pause in the body
};
Timeouts& timeouts();

// Markers for "the default time-out of this kind of request", resolved when the request is sent.
inline constexpr int kDefaultTimeoutMs = -1;
inline constexpr int kPasswordTimeoutMs = -2;
inline constexpr int kUploadTimeoutMs = -3;
int resolveTimeout(int timeoutMs);

QString wpBaseUrl();  // WP_BASE_URL; throws SettingsError when missing
QString clubApiKey(); // CLUB_API_KEY, "" when missing
// "Accept: application/json", then "X-API-KEY" when the key is not empty (sent untrimmed).
HttpHeaders wpHeaders();

// Percent-encodes an identifier as one path segment: "/", "?", "#" and "%" cannot change the
// address. An identifier that the path normaliser of the HTTP layer would change ("." and "..",
// also encoded, and with this Qt any dot followed by one character, ". " included) throws
// InvalidIdentifierError.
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
QCoro::Task<HttpResponse> sendMultipart(QByteArray method, QString path,
                                        QList<QPair<QByteArray, QString>> fields,
                                        std::optional<UploadFile> image, int timeoutMs = kUploadTimeoutMs);

// Throws ApiException unless the status is 200.
void ensureOk(const HttpResponse& response, FailureShape shape);
QString failureMessage(int status, const QString& trimmedBody, FailureShape shape);
// The decoded, trimmed body.
QString bodyText(const HttpResponse& response);
// The trimmed body as UTF-8 bytes, for the readers that take JSON text: a UTF-8 body as it came
// (those readers validate the bytes themselves), any other charset decoded first.
QByteArray bodyUtf8(const HttpResponse& response);
// The decoded body as JSON; nothing when the trimmed body is empty; throws FormatError otherwise.
std::optional<Json> bodyJson(const HttpResponse& response);

// Bodies from this size on are read on the thread pool, so a large list never holds the UI up and
// several large lists are read side by side.
inline constexpr qsizetype kOffThreadBodyBytes = HttpClient::kOffThreadBodyBytes;
// Reads a response into a result with `read` (a function of the response alone, owning nothing
// else): on the calling thread for a small body, on the thread pool for a large one. The result,
// or what `read` threw, reaches the caller on its own thread either way.
template <typename Read, typename Result = std::invoke_result_t<Read&, const HttpResponse&>>
QCoro::Task<Result> readResponse(HttpResponse response, Read read)
{
    if (response.body.size() < kOffThreadBodyBytes) {
        co_return read(response);
    }
    // Named, then moved: g++ 12 destroys twice a closure or aggregate built inside a co_await
    // expression as an argument of a coroutine.
    auto work = [response = std::move(response), read = std::move(read)]() { return read(response); };
    co_return co_await runOffThread(std::move(work));
}

// Drops cached reads (and reads in flight) whose key starts with one of `prefixes`.
void invalidate(const QStringList& prefixes);
// Awaits the exchange of a write that drops `prefixes` when it succeeds. When its answer never
// comes (time-out, connection lost), the backend may have stored it all the same: the prefixes are
// dropped before the failure goes on, so the next read shows what the backend holds.
QCoro::Task<HttpResponse> awaitWrite(QCoro::Task<HttpResponse> exchange, QStringList prefixes);

// One identifier inside a cache key: "|" and "%" are escaped, so the "|" that separates the parts
// of a key cannot come from an identifier and two different pairs never build one key.
QString keyPart(const QString& identifier);

} // namespace api
