#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <optional>

class QNetworkAccessManager;

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    enum class Deadline {
        WholeExchange, // the limit covers everything up to the last byte of the body
        Headers,       // the limit covers sending and the response headers; the body is then read
                       // without an overall limit, but a pause in it longer than the limit ends it
    };

    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    int timeoutMs = 10000;
    Deadline deadline = Deadline::WholeExchange;
    // A body larger than this fails the exchange (-1: no cap).
    qint64 maxBodyBytes = -1;
    // Redirects are followed only to the same origin, so key headers never reach another host.
    bool sameOriginRedirectsOnly = true;
};

struct MultipartFile {
    QByteArray fieldName = "image";
    QString fileName;
    QByteArray contentType = "application/octet-stream";
    QByteArray bytes;
};

struct HttpResponse {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    HttpHeaders headers;
    QUrl url;

    QByteArray header(const QByteArray& name) const;
};

// The HTTP client of the application. Every exchange goes through a process-wide network access
// manager (a second one takes the requests beyond the first one's six connections), so a shared
// request outlives the screen that started it. The managers and their replies live on a thread of
// their own; the caller, on any thread with an event loop, gets the outcome on its own thread.
// Holds no state of its own: a request may outlive the object that sent it.
class HttpClient {
public:
    // Bodies from this size on are put together (and read by the API's readers) on the thread pool.
    static constexpr qsizetype kOffThreadBodyBytes = 64 * 1024;

    HttpClient() = default;

    // Sends a request. Resolves with any HTTP status; fails with NetworkError when no response
    // arrived and TimeoutError when the deadline passed (the late answer is dropped).
    QCoro::Task<HttpResponse> send(HttpRequest request) const;
    // Sends a multipart form: one text field per entry of `fields`, in order, then the file part.
    QCoro::Task<HttpResponse> sendMultipart(HttpRequest request, QList<QPair<QByteArray, QString>> fields,
                                            std::optional<MultipartFile> file) const;

    // The first manager, which carries every request while it has fewer than six in flight. It
    // lives on the network thread: connect to its signals, call nothing of it from another thread.
    static QNetworkAccessManager* sharedManager();
    // How many requests are on their way, over every manager.
    static int requestsInFlight();
};

// The body of a response as text: UTF-8 for application/json without a charset, the declared
// charset when known, Latin-1 otherwise. Bytes that do not decode throw FormatError.
QString decodeBody(const HttpResponse& response);
// Whether decodeBody reads the body as UTF-8 (readers may then parse the bytes as they are).
bool bodyIsUtf8(const HttpResponse& response);
