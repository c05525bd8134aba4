#include "services/net/http_client.h"

#include "core/off_thread.h"
#include "core/resident_pages.h"
#include "services/net/app_error.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroSignal>
#include <QFuture>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPromise>
#include <QSemaphore>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

QByteArray HttpResponse::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

namespace {

// Room kept free after each body: the JSON readers read past the end of a text in wide blocks, and
// with this much room after it they read a large list where it lies instead of copying it first.
constexpr qsizetype kRoomAfterBody = 64;

// The network managers live on a thread of their own, with every reply: the bytes of an answer
// (copied out of the network layer's buffers, hundreds of kilobytes for a club's lists), its
// progress and the joining of its body never hold the interface up. A caller, on any thread with
// an event loop, gets the outcome of its exchange on its own thread.
class NetworkThread : public QThread {
public:
    NetworkThread()
    {
        setObjectName(QStringLiteral("zelk-network"));
        start();
        m_ready.acquire();
    }
    ~NetworkThread() override
    {
        quit();
        wait();
    }

    // The first manager, made when the thread starts.
    QNetworkAccessManager* first() const { return m_first; }
    // On the network thread only: the second manager, made on first use.
    QNetworkAccessManager* overflow()
    {
        if (m_overflow == nullptr) {
            m_overflow = newManager();
        }
        return m_overflow;
    }

protected:
    void run() override
    {
        m_first = newManager();
        m_ready.release();
        exec();
        delete m_overflow; // with the replies still open
        delete m_first;
    }

private:
    static QNetworkAccessManager* newManager()
    {
        auto* manager = new QNetworkAccessManager;
        manager->setAutoDeleteReplies(false);
        return manager;
    }

    QSemaphore m_ready;
    QNetworkAccessManager* m_first = nullptr;
    QNetworkAccessManager* m_overflow = nullptr;
};

std::mutex g_networkThreadMutex;
NetworkThread* g_networkThread = nullptr;
// Exchanges whose caller waits for the outcome.
std::atomic<int> g_inFlight = 0;

// The network thread, started on first use; it stops as the application object goes.
NetworkThread& networkThread()
{
    const std::lock_guard lock(g_networkThreadMutex);
    if (g_networkThread == nullptr) {
        g_networkThread = new NetworkThread;
        qAddPostRoutine([] {
            NetworkThread* thread = nullptr;
            {
                const std::lock_guard stopping(g_networkThreadMutex);
                thread = std::exchange(g_networkThread, nullptr);
            }
            delete thread;
        });
    }
    return *g_networkThread;
}

// A network access manager opens at most six connections to one host, and a seventh request waits
// until one of them is free: a whole round trip later. The dashboard starts more reads than that
// at once, so a second manager, with six connections of its own, takes the requests that would
// wait. A program with six requests or fewer in flight only ever uses the first one. The count takes
// every request in flight, whatever its host: nearly all of them go to the club's site.
constexpr int kConnectionsPerManager = 6;

int runningReplies(const QNetworkAccessManager* manager)
{
    const auto replies = manager->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    return static_cast<int>(std::count_if(replies.cbegin(), replies.cend(),
                                          [](const QNetworkReply* reply) { return reply->isRunning(); }));
}

// On the network thread: the manager for a new request, the first one while it has a connection
// to spare.
QNetworkAccessManager* managerForNextRequest()
{
    auto& thread = static_cast<NetworkThread&>(*QThread::currentThread());
    QNetworkAccessManager* first = thread.first();
    const int busy = runningReplies(first);
    if (busy < kConnectionsPerManager) {
        return first;
    }
    QNetworkAccessManager* overflow = thread.overflow();
    return runningReplies(overflow) <= busy ? overflow : first;
}

} // namespace

QNetworkAccessManager* HttpClient::sharedManager()
{
    return networkThread().first();
}

int HttpClient::requestsInFlight()
{
    return g_inFlight.load();
}

namespace {

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const
    {
        if (reply != nullptr) {
            reply->disconnect();
            if (reply->isRunning()) {
                reply->abort();
            }
            reply->deleteLater();
        }
    }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

QNetworkRequest buildRequest(const HttpRequest& request)
{
    QNetworkRequest out(request.url);
    for (const auto& [name, value] : request.headers) {
        out.setRawHeader(name, value);
    }
    out.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     request.sameOriginRedirectsOnly ? QNetworkRequest::SameOriginRedirectPolicy
                                                     : QNetworkRequest::NoLessSafeRedirectPolicy);
    out.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    out.setTransferTimeout(0);
    return out;
}

// The parts of a body as they arrived, `size` bytes in all, in one block with kRoomAfterBody free
// after it.
QByteArray joinParts(const QList<QByteArray>& parts, qsizetype size)
{
    QByteArray body;
    body.reserve(size + kRoomAfterBody);
    makeResident(body.data(), static_cast<std::size_t>(size));
    for (const QByteArray& part : parts) {
        body.append(part);
    }
    return body;
}

// The body of a finished reply from its parts: joined on the thread pool when it is large, so that
// neither the copy nor the fresh pages of a list of thousands of records hold the interface up.
QCoro::Task<QByteArray> joinBody(QList<QByteArray> parts)
{
    qsizetype size = 0;
    for (const QByteArray& part : parts) {
        size += part.size();
    }
    if (size < HttpClient::kOffThreadBodyBytes) {
        co_return joinParts(parts, size);
    }
    auto work = [parts = std::move(parts), size] { return joinParts(parts, size); };
    co_return co_await runOffThread(std::move(work));
}

// Whether a finished reply of `status` holds fewer than the bytes its Content-Length announces
// (`received`: the bytes it gave). Answers without a body (to HEAD, 1xx, 204, 304) and compressed
// ones (whose length counts the bytes before decompression) are not measured.
bool isCutShort(const QNetworkReply& reply, int status, qint64 received)
{
    if (reply.operation() == QNetworkAccessManager::HeadOperation || status < 200 || status == 204 ||
        status == 304) {
        return false;
    }
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity") {
        return false;
    }
    bool known = false;
    const qint64 announced = reply.rawHeader("Content-Length").trimmed().toLongLong(&known);
    return known && received < announced;
}

// Watches one reply until it finishes, enforcing the request's own deadline and body cap.
QCoro::Task<HttpResponse> await(ReplyPtr reply, HttpRequest request)
{
    auto timedOut = std::make_shared<bool>(false);
    auto tooLarge = std::make_shared<bool>(false);
    QTimer deadline;
    deadline.setSingleShot(true);
    QNetworkReply* raw = reply.get();
    QObject::connect(&deadline, &QTimer::timeout, raw, [raw, timedOut] {
        *timedOut = true;
        raw->abort();
    });
    if (request.deadline == HttpRequest::Deadline::Headers && request.timeoutMs > 0) {
        // Once the headers are in, the body is read without an overall limit, but an answer that
        // stops coming does not hold the request for ever: the limit then counts from the last
        // bytes received.
        const int limitMs = request.timeoutMs;
        auto headersIn = std::make_shared<bool>(false);
        QObject::connect(raw, &QNetworkReply::metaDataChanged, &deadline, [raw, &deadline, headersIn, limitMs] {
            if (raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
                *headersIn = true;
                deadline.start(limitMs);
            }
        });
        QObject::connect(raw, &QNetworkReply::downloadProgress, &deadline, [&deadline, headersIn, limitMs] {
            if (*headersIn) {
                deadline.start(limitMs);
            }
        });
    }
    if (request.maxBodyBytes >= 0) {
        const qint64 cap = request.maxBodyBytes;
        QObject::connect(raw, &QNetworkReply::downloadProgress, raw,
                         [raw, cap, tooLarge](qint64 received, qint64 total) {
                             if (received > cap || total > cap) {
                                 *tooLarge = true;
                                 raw->abort();
                             }
                         });
    }
    if (request.timeoutMs > 0) {
        deadline.start(request.timeoutMs);
    }
    // The body is taken as it arrives, a part at each notice: each part is the block the network
    // layer received (handed over without a copy), and the whole is joined once at the end.
    auto parts = std::make_shared<QList<QByteArray>>();
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, parts] { parts->append(raw->readAll()); });

    if (!raw->isFinished()) {
        co_await qCoro(raw, &QNetworkReply::finished);
    }
    deadline.stop();

    if (*timedOut) {
        throw TimeoutError(request.timeoutMs);
    }
    if (*tooLarge) {
        throw NetworkError(QStringLiteral("Response larger than %1 bytes").arg(request.maxBodyBytes));
    }

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() ||
        (raw->error() != QNetworkReply::NoError && raw->error() < QNetworkReply::ContentAccessDenied)) {
        // No HTTP answer at all, or a transport failure part-way through the body.
        throw NetworkError(raw->errorString());
    }

    HttpResponse response;
    response.status = status.toInt();
    parts->append(raw->readAll());
    QObject::disconnect(raw, &QNetworkReply::readyRead, nullptr, nullptr);
    response.body = co_await joinBody(std::move(*parts));
    // The network layer can end a reply whose connection was lost part-way through the body as if
    // it were whole: a body shorter than the length its headers announce is a transport failure.
    if (isCutShort(*raw, response.status, response.body.size())) {
        throw NetworkError(QStringLiteral("Connection closed before the whole answer arrived"));
    }
    response.contentType = raw->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    if (response.contentType.isEmpty()) {
        response.contentType = raw->rawHeader("Content-Type");
    }
    const auto pairs = raw->rawHeaderPairs();
    response.headers = HttpHeaders(pairs.begin(), pairs.end());
    response.url = raw->url();
    co_return response;
}

} // namespace

namespace {

// What the network thread hands back: the response, or what the exchange threw.
using ExchangeOutcome = detail::OffThreadOutcome<HttpResponse>;

// What a caller and the network thread share about one exchange.
struct ExchangeState {
    // Both on the network thread only.
    QPointer<QNetworkReply> reply;
    bool dropped = false; // the caller stopped waiting before the request went out
};

// Makes the reply of an exchange with the given manager, on the network thread.
using MakeReply = std::function<QNetworkReply*(QNetworkAccessManager*)>;

// On the network thread: sends the request and hands its outcome to `promise`.
QCoro::Task<> exchangeOnNetworkThread(MakeReply makeReply, HttpRequest request, std::shared_ptr<ExchangeState> state,
                                      std::shared_ptr<QPromise<ExchangeOutcome>> promise)
{
    ExchangeOutcome outcome;
    try {
        if (state->dropped) {
            throw NetworkError(QStringLiteral("Operation canceled"));
        }
        ReplyPtr reply(makeReply(managerForNextRequest()));
        state->reply = reply.get();
        outcome.value = std::make_shared<HttpResponse>(co_await await(std::move(reply), std::move(request)));
    } catch (...) {
        outcome.error = std::current_exception();
    }
    promise->addResult(std::move(outcome));
    promise->finish();
}

// Counts an exchange in flight while its caller waits; a caller that stops waiting (its task
// destroyed) has the request aborted, as when the reply belonged to the caller's thread.
class Waiting {
public:
    explicit Waiting(std::shared_ptr<ExchangeState> state)
        : m_state(std::move(state))
    {
        ++g_inFlight;
    }
    ~Waiting()
    {
        --g_inFlight;
        if (m_answered) {
            return;
        }
        const std::lock_guard lock(g_networkThreadMutex);
        if (g_networkThread != nullptr) {
            QMetaObject::invokeMethod(
                g_networkThread->first(),
                [state = m_state] {
                    state->dropped = true;
                    if (state->reply && state->reply->isRunning()) {
                        state->reply->abort();
                    }
                },
                Qt::QueuedConnection);
        }
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

    void answered() { m_answered = true; }

private:
    std::shared_ptr<ExchangeState> m_state;
    bool m_answered = false;
};

// Runs one exchange on the network thread and resumes the caller on its own thread with the
// outcome.
QCoro::Task<HttpResponse> runExchange(HttpRequest request, MakeReply makeReply)
{
    auto promise = std::make_shared<QPromise<ExchangeOutcome>>();
    QFuture<ExchangeOutcome> future = promise->future();
    promise->start();
    auto state = std::make_shared<ExchangeState>();
    Waiting waiting(state);
    auto start = [makeReply = std::move(makeReply), request = std::move(request), state, promise]() mutable {
        exchangeOnNetworkThread(std::move(makeReply), std::move(request), state, promise);
    };
    QMetaObject::invokeMethod(networkThread().first(), std::move(start), Qt::QueuedConnection);
    ExchangeOutcome outcome = co_await future;
    waiting.answered();
    co_return outcome.take();
}

} // namespace

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) const
{
    const QNetworkRequest networkRequest = buildRequest(request);
    const QByteArray method = request.method;
    const QByteArray body = request.body;
    MakeReply makeReply = [networkRequest, method, body](QNetworkAccessManager* manager) {
        return body.isEmpty() && (method == "GET" || method == "DELETE")
                   ? manager->sendCustomRequest(networkRequest, method)
                   : manager->sendCustomRequest(networkRequest, method, body);
    };
    co_return co_await runExchange(std::move(request), std::move(makeReply));
}

QCoro::Task<HttpResponse> HttpClient::sendMultipart(HttpRequest request,
                                                    QList<QPair<QByteArray, QString>> fields,
                                                    std::optional<MultipartFile> file) const
{
    const QNetworkRequest networkRequest = buildRequest(request);
    const QByteArray method = request.method;
    // The form is made on the network thread, where its reply reads it.
    MakeReply makeReply = [networkRequest, method, fields = std::move(fields),
                           file = std::move(file)](QNetworkAccessManager* manager) {
        auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto& [name, value] : fields) {
            QHttpPart part;
            part.setRawHeader("Content-Disposition", "form-data; name=\"" + name + "\"");
            part.setBody(value.toUtf8());
            multiPart->append(part);
        }
        if (file) {
            QByteArray fileName = file->fileName.toUtf8();
            fileName.replace('"', "%22");
            fileName.replace('\r', "").replace('\n', "");
            QHttpPart part;
            part.setRawHeader("Content-Disposition",
                              "form-data; name=\"" + file->fieldName + "\"; filename=\"" + fileName + "\"");
            part.setRawHeader("Content-Type", file->contentType);
            part.setRawHeader("Content-Length", QByteArray::number(file->bytes.size()));
            part.setBody(file->bytes);
            multiPart->append(part);
        }
        QNetworkReply* reply = manager->sendCustomRequest(networkRequest, method, multiPart);
        multiPart->setParent(reply);
        return reply;
    };
    co_return co_await runExchange(std::move(request), std::move(makeReply));
}

namespace {
enum class BodyCharset { Utf8, Latin1, Ascii, Other };

struct ResolvedCharset {
    BodyCharset kind = BodyCharset::Latin1;
    QStringConverter::Encoding encoding = QStringConverter::Latin1;
};

ResolvedCharset resolveCharset(const QByteArray& contentType)
{
    const QByteArray type = contentType.trimmed().toLower();
    QByteArray mime = type;
    QByteArray charset;
    if (const qsizetype semi = type.indexOf(';'); semi >= 0) {
        mime = type.left(semi).trimmed();
        for (const QByteArray& param : type.mid(semi + 1).split(';')) {
            const qsizetype eq = param.indexOf('=');
            if (eq > 0 && param.left(eq).trimmed() == "charset") {
                charset = param.mid(eq + 1).trimmed();
                if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"')) {
                    charset = charset.mid(1, charset.size() - 2);
                }
            }
        }
    }
    if (charset.isEmpty()) {
        return mime == "application/json" ? ResolvedCharset{BodyCharset::Utf8, QStringConverter::Utf8}
                                          : ResolvedCharset{};
    }
    if (charset == "us-ascii" || charset == "ascii") {
        return {BodyCharset::Ascii, QStringConverter::Latin1};
    }
    const auto encoding = QStringConverter::encodingForName(charset.constData());
    if (!encoding || *encoding == QStringConverter::System || *encoding == QStringConverter::Latin1) {
        return {};
    }
    return {*encoding == QStringConverter::Utf8 ? BodyCharset::Utf8 : BodyCharset::Other, *encoding};
}
} // namespace

bool bodyIsUtf8(const HttpResponse& response)
{
    return resolveCharset(response.contentType).kind == BodyCharset::Utf8;
}

QString decodeBody(const HttpResponse& response)
{
    const ResolvedCharset charset = resolveCharset(response.contentType);
    switch (charset.kind) {
    case BodyCharset::Latin1:
        return QString::fromLatin1(response.body);
    case BodyCharset::Ascii:
        for (const char c : response.body) {
            if (static_cast<unsigned char>(c) > 0x7f) {
                throw FormatError(
                    QStringLiteral("Invalid value in input: %1").arg(static_cast<unsigned char>(c)));
            }
        }
        return QString::fromLatin1(response.body);
    case BodyCharset::Utf8:
    case BodyCharset::Other:
        break;
    }
    // Without ConvertInitialBom a leading byte-order mark is dropped.
    QStringDecoder decoder(charset.encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(response.body);
    if (decoder.hasError()) {
        throw FormatError(QStringLiteral("Invalid byte sequence in the response body"));
    }
    return text;
}
