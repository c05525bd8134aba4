/*
 * Builds requests to the club backend, sends them through HttpClient and turns the answers into
 * text, JSON or exceptions. Both senders follow one path: address, key headers and time-out are
 * worked out from the current settings, then the finished request goes to the client. An answer
 * with a failed status comes back as an ordinary response, so ensureOk has to run before a body is
 * read as a result. The state consulted here lives elsewhere or in one static: the EnvFile values,
 * the response cache and the time-outs.
 */
#include "services/net/api_request.h"

#include "services/net/app_error.h"
#include "services/net/env_file.h"
#include "services/net/response_cache.h"

#include <QFile>
#include <QFileInfo>

namespace api {

// One shared instance, returned by mutable reference: an assignment through it reaches the
// requests resolved afterwards, not those already sent.
Timeouts& timeouts()
{
    static Timeouts values;
    return values;
}

// Maps the negative markers to the current settings and passes other values through: with the
// defaults -1 gives 10000, while 5000 stays 5000. Zero also passes, and the client then starts no
// deadline.
int resolveTimeout(int timeoutMs)
{
    switch (timeoutMs) {
    case kDefaultTimeoutMs:
        return timeouts().requestMs;
    case kPasswordTimeoutMs:
        return timeouts().passwordMs;
    case kUploadTimeoutMs:
        return timeouts().uploadMs;
    default:
        return timeoutMs;
    }
}

QString wpBaseUrl()
{
    return EnvFile::get(QStringLiteral("WP_BASE_URL"));
}

QString clubApiKey()
{
    // The fallback covers an absent key only; with no settings loaded, getOr still throws
    // SettingsError.
    return EnvFile::getOr(QStringLiteral("CLUB_API_KEY"), QString());
}

HttpHeaders wpHeaders()
{
    HttpHeaders headers{{"Accept", "application/json"}};
    const QString key = clubApiKey();
    if (!key.isEmpty()) {
        headers.append(qMakePair(QByteArray("X-API-KEY"), key.toUtf8()));
    }
    return headers;
}

namespace {

// Whether the path that the HTTP layer sends keeps `encoded` as it is, between two segments and
// as the last one. Before sending, the path's dot segments are removed, and the URL layer first
// decodes "%2E" to a dot, so no encoding keeps "." or ".." (this Qt's normaliser also empties a
// segment of a dot and one more character, ". " or ".x"): such a segment would drop the
// identifier from the address or climb out of the resource.
bool keptAsSegment(const QByteArray& encoded)
{
    // Both positions are probed because a dot segment folds differently inside a path and at its
    // end. For "..", the first probe "/s/../s" normalises to "/s", so the comparison fails and the
    // identifier is refused.
    for (const QByteArray& text : {"http://h/s/" + encoded + "/s", "http://h/s/" + encoded}) {
        const QUrl probe = QUrl::fromEncoded(text, QUrl::StrictMode);
        if (!probe.isValid() ||
            probe.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyEncoded) != probe.path(QUrl::FullyEncoded)) {
            return false;
        }
    }
    return true;
}

} // namespace

QString segment(const QString& identifier)
{
    // Percent-encoding leaves letters, digits, "-", ".", "_" and "~" alone, so "a/b" becomes
    // "a%2Fb" but ".." comes out unchanged. That is why the check below is needed.
    const QByteArray encoded = QUrl::toPercentEncoding(identifier);
    // No record has such an identifier: refuse it before anything is sent.
    if (!keptAsSegment(encoded)) {
        throw InvalidIdentifierError(identifier);
    }
    return QString::fromLatin1(encoded);
}

QString encodeQuery(const QueryItems& query)
{
    QStringList parts;
    for (const auto& [key, value] : query) {
        // Key and value are escaped separately, so the "=" and "&" added here are the only bare
        // ones: ("a b", "1+1") gives "a%20b=1%2B1". Order and repeated keys are kept.
        parts.append(QString::fromLatin1(QUrl::toPercentEncoding(key)) + u'=' +
                     QString::fromLatin1(QUrl::toPercentEncoding(value)));
    }
    return parts.join(u'&');
}

QUrl joinAddress(const QString& base, const QString& path, const QueryItems& query)
{
    QString text = base + path;
    if (!query.isEmpty()) {
        text += u'?' + encodeQuery(query);
    }
    // The text is already percent-encoded, so it is parsed as such; treating it as plain text
    // could encode the "%" signs again. Strict mode rejects malformed text instead of repairing
    // it.
    QUrl url = QUrl::fromEncoded(text.toUtf8(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        // The query is left out of the message, so its values do not travel with the error.
        throw NetworkError(QStringLiteral("Invalid address: ") + base + path);
    }
    return url;
}

QUrl address(const QString& path, const QueryItems& query)
{
    return joinAddress(wpBaseUrl() + QStringLiteral("/wp-json/club/v1"), path, query);
}

// The parameters are taken by value because the coroutine can outlive the caller's arguments. A
// missing setting or an invalid address throws inside the coroutine and reaches the caller when
// the task is awaited.
QCoro::Task<HttpResponse> send(QByteArray method, QString path, std::optional<Json> body, QueryItems query,
                               int timeoutMs)
{
    HttpRequest request;
    request.method = method;
    request.url = address(path, query);
    request.headers = wpHeaders();
    request.timeoutMs = resolveTimeout(timeoutMs);
    if (body) {
        request.headers.append(
            qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
        request.body = json::dump(*body);
    }
    co_return co_await HttpClient().send(std::move(request));
}

UploadFile readUploadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw AppError(QStringLiteral("Cannot open file, path = '%1' (%2)").arg(path, file.errorString()));
    }
    UploadFile upload;
    upload.bytes = file.readAll();
    // Backslashes become slashes first, so a Windows path such as "C:\pics\a.png" also yields
    // "a.png".
    QString normalized = path;
    normalized.replace(u'\\', u'/');
    upload.fileName = normalized.section(u'/', -1);
    return upload;
}

QCoro::Task<HttpResponse> sendMultipart(QByteArray method, QString path,
                                        QList<QPair<QByteArray, QString>> fields,
                                        std::optional<UploadFile> image, int timeoutMs)
{
    HttpRequest request;
    request.method = method;
    request.url = address(path);
    request.headers = wpHeaders();
    request.timeoutMs = resolveTimeout(timeoutMs);
    // With this mode the client restarts the time-out when the headers arrive and again as body
    // bytes come in, so it limits pauses rather than the whole download.
    request.deadline = HttpRequest::Deadline::Headers;
    std::optional<MultipartFile> file;
    if (image) {
        file = MultipartFile{"image", image->fileName, "application/octet-stream", image->bytes};
    }
    co_return co_await HttpClient().sendMultipart(std::move(request), std::move(fields), std::move(file));
}

QString failureMessage(int status, const QString& trimmedBody, FailureShape shape)
{
    const QString code = QStringLiteral("HTTP ") + QString::number(status);
    switch (shape) {
    case FailureShape::CodeOnly:
        return code;
    case FailureShape::CodeAndBody:
        return code + QStringLiteral(": ") + trimmedBody;
    case FailureShape::CodeThenBody:
        return trimmedBody.isEmpty() ? code : code + QStringLiteral(": ") + trimmedBody;
    case FailureShape::CodeDashBody:
        return trimmedBody.isEmpty() ? code : code + QStringLiteral(" - ") + trimmedBody;
    }
    // Reached only by a value outside the enumerators.
    return code;
}

void ensureOk(const HttpResponse& response, FailureShape shape)
{
    // Only 200 passes; 201 and 204 throw as well.
    if (response.status == 200) {
        return;
    }
    QString body;
    if (shape != FailureShape::CodeOnly) {
        try {
            body = decodeBody(response).trimmed();
        } catch (const FormatError&) {
            // Latin-1 maps each byte to a character and cannot fail, so an undecodable error page
            // still ends in an ApiException carrying the status, not in a FormatError.
            body = QString::fromLatin1(response.body).trimmed();
        }
    }
    throw ApiException(failureMessage(response.status, body, shape));
}

QString bodyText(const HttpResponse& response)
{
    return decodeBody(response).trimmed();
}

QByteArray bodyUtf8(const HttpResponse& response)
{
    return bodyIsUtf8(response) ? response.body.trimmed() : bodyText(response).toUtf8();
}

std::optional<Json> bodyJson(const HttpResponse& response)
{
    const QString text = bodyText(response);
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return json::parse(text);
}

void invalidate(const QStringList& prefixes)
{
    ResponseCache::instance().invalidatePrefixes(prefixes);
}

// Only exchanges that throw are handled here. An answered request, even with status 500, returns
// normally and drops nothing, which leaves invalidation after success to the caller. Errors of
// other types, such as SettingsError, pass through without touching the cache.
QCoro::Task<HttpResponse> awaitWrite(QCoro::Task<HttpResponse> exchange, QStringList prefixes)
{
    try {
        co_return co_await std::move(exchange);
    } catch (const TimeoutError&) {
        invalidate(prefixes);
        throw;
    } catch (const NetworkError&) {
        invalidate(prefixes);
        throw;
    }
}

QString keyPart(const QString& identifier)
{
    QString out = identifier;
    // "%" must be escaped first: "a|b%" becomes "a%7Cb%25". In the reverse order "|" and a literal
    // "%7C" would both end as "%257C" and share a key.
    out.replace(u'%', QStringLiteral("%25"));
    out.replace(u'|', QStringLiteral("%7C"));
    return out;
}

} // namespace api
