#include "firebase_auth_http.h"

#include <QPointer>
#include <QSocketNotifier>
#include <curl/curl.h>
#include <mutex>

namespace {

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t appendBody(char* data, size_t size, size_t count, void* userData)
{
    auto* body = static_cast<std::string*>(userData);
    const size_t length = size * count;
    if (body->size() + length > FirebaseAuthHttp::kMaxResponseBytes) {
        return 0; // aborts the transfer: an answer this large is not an auth answer
    }
    body->append(data, length);
    return length;
}

} // namespace

struct FirebaseAuthHttp::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string requestBody;
    std::string responseBody;
    Callback done;

    ~Transfer()
    {
        if (headers != nullptr) {
            curl_slist_free_all(headers);
        }
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
    }
};

// One watched socket: a read and a write notifier, enabled as libcurl asks.
struct FirebaseAuthHttp::Watch {
    std::unique_ptr<QSocketNotifier> read;
    std::unique_ptr<QSocketNotifier> write;

    ~Watch()
    {
        // A notifier may be the sender of the signal being handled: hand it to the event loop.
        for (auto* notifier : {read.release(), write.release()}) {
            if (notifier != nullptr) {
                notifier->setEnabled(false);
                notifier->deleteLater();
            }
        }
    }
};

struct FirebaseAuthHttpCallbacks {
    static int socket(CURL*, curl_socket_t fd, int what, void* self, void*)
    {
        static_cast<FirebaseAuthHttp*>(self)->watchSocket(static_cast<qintptr>(fd), what);
        return 0;
    }

    static int timer(CURLM*, long timeoutMs, void* self)
    {
        auto* http = static_cast<FirebaseAuthHttp*>(self);
        if (http->m_closing) {
            return 0;
        }
        if (timeoutMs < 0) {
            http->m_timer.stop();
        } else {
            // libcurl must not be re-entered from this callback: the timer fires from the loop.
            http->m_timer.start(static_cast<int>(std::min<long>(timeoutMs, 24L * 3600 * 1000)));
        }
        return 0;
    }
};

FirebaseAuthHttp::FirebaseAuthHttp(QObject* parent)
    : QObject(parent)
{
    initCurlOnce();
    m_multi = curl_multi_init();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &FirebaseAuthHttp::onTimeout);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &FirebaseAuthHttpCallbacks::socket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &FirebaseAuthHttpCallbacks::timer);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
}

FirebaseAuthHttp::~FirebaseAuthHttp()
{
    m_closing = true;
    m_timer.stop();
    for (auto& [easy, transfer] : m_transfers) {
        curl_multi_remove_handle(m_multi, static_cast<CURL*>(easy));
    }
    m_transfers.clear();
    curl_multi_cleanup(m_multi);
    m_watches.clear();
}

void FirebaseAuthHttp::post(const std::string& url, const std::string& contentType, const std::string& body,
                            int timeoutMs, Callback done)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl_easy_init();
    transfer->requestBody = body;
    transfer->done = std::move(done);
    CURL* easy = transfer->easy;
    if (easy == nullptr) {
        QTimer::singleShot(0, this, [callback = std::move(transfer->done)] { callback(Result{}); });
        return;
    }
    transfer->headers = curl_slist_append(transfer->headers, ("Content-Type: " + contentType).c_str());
    transfer->headers = curl_slist_append(transfer->headers, "Accept: application/json");
    // No "Expect: 100-continue" round trip for small bodies.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->requestBody.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(transfer->requestBody.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""); // every encoding libcurl decodes (gzip, deflate)
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(timeoutMs, 1)));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(timeoutMs, 1)));
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "ZELK");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->responseBody);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

    m_transfers.emplace(easy, std::move(transfer));
    if (curl_multi_add_handle(static_cast<CURLM*>(m_multi), easy) != CURLM_OK) {
        auto node = m_transfers.extract(easy);
        QTimer::singleShot(0, this, [callback = std::move(node.mapped()->done)] { callback(Result{}); });
    }
}

void FirebaseAuthHttp::watchSocket(qintptr fd, int what)
{
    if (m_closing) {
        return;
    }
    if (what == CURL_POLL_REMOVE) {
        m_watches.erase(fd);
        return;
    }
    auto& watch = m_watches[fd];
    if (!watch) {
        watch = std::make_unique<Watch>();
    }
    const bool wantRead = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
    const bool wantWrite = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    if (wantRead && !watch->read) {
        watch->read = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(watch->read.get(), &QSocketNotifier::activated, this,
                [this, fd] { onSocketActivity(fd, CURL_CSELECT_IN); });
    }
    if (wantWrite && !watch->write) {
        watch->write = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
        connect(watch->write.get(), &QSocketNotifier::activated, this,
                [this, fd] { onSocketActivity(fd, CURL_CSELECT_OUT); });
    }
    if (watch->read) {
        watch->read->setEnabled(wantRead);
    }
    if (watch->write) {
        watch->write->setEnabled(wantWrite);
    }
}

void FirebaseAuthHttp::onSocketActivity(qintptr fd, int flags)
{
    int running = 0;
    curl_multi_socket_action(static_cast<CURLM*>(m_multi), static_cast<curl_socket_t>(fd), flags, &running);
    collectFinished();
}

void FirebaseAuthHttp::onTimeout()
{
    int running = 0;
    curl_multi_socket_action(static_cast<CURLM*>(m_multi), CURL_SOCKET_TIMEOUT, 0, &running);
    collectFinished();
}

void FirebaseAuthHttp::collectFinished()
{
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(m_multi), &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        curl_multi_remove_handle(static_cast<CURLM*>(m_multi), easy);
        auto node = m_transfers.extract(easy);
        if (node.empty()) {
            continue;
        }
        Transfer& transfer = *node.mapped();
        Result result;
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            result.transportOk = true;
            result.status = status;
            result.body = std::move(transfer.responseBody);
        }
        // Answer from the loop, never from inside libcurl's processing, and only while alive.
        QTimer::singleShot(0, this,
                           [callback = std::move(transfer.done), result = std::move(result)]() mutable {
                               callback(std::move(result));
                           });
    }
}
