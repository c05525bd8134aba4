/*
 * Runs HTTP POSTs on libcurl's multi socket interface, with Qt's timer and socket notifiers in
 * place of a polling loop. post() builds a Transfer and adds its handle to the multi set; libcurl
 * then asks, through two callbacks, for sockets to watch and for a timer. Their signals lead to
 * onSocketActivity() and onTimeout(), which hand control to libcurl and then let collectFinished()
 * take out completed transfers and queue their answers. A Transfer owns what its handle points at,
 * so a handle has to leave the multi set before its Transfer is destroyed.
 */
#include "firebase_auth_http.h"

#include <QLibrary>
#include <QPointer>
#include <QSocketNotifier>
#include <curl/curl.h>

namespace {

// libcurl, with the TLS, Kerberos, LDAP and other libraries it pulls in, is loaded at the first
// request instead of when the program starts: loading them all took a good part of the time
// before the first frame, and nothing is asked of the service before a sign-in or a refresh.
struct CurlApi {
    decltype(&::curl_global_init) globalInit = nullptr;
    decltype(&::curl_multi_init) multiInit = nullptr;
    // The two setopt functions are variadic, so the compiler converts no argument to the type an
    // option expects: callers must pass exactly a long (1L, not 1), a curl_off_t or a pointer.
    decltype(&::curl_multi_setopt) multiSetopt = nullptr;
    decltype(&::curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&::curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&::curl_multi_socket_action) multiSocketAction = nullptr;
    decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&::curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_setopt) easySetopt = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_slist_append) slistAppend = nullptr;
    decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
};

// QLibrary returns an untyped function pointer; the cast gives it the type that libcurl's header
// declares. A missing symbol stores null and returns false, which stops the && chain in curl().
template<typename Function>
bool resolve(QLibrary& library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

// Null when libcurl cannot be loaded (every request then fails as a transport failure).
const CurlApi* curl()
{
    // The initializer runs once, at the first call, and its outcome is kept: after a failed load,
    // later requests fail without trying again until the process restarts.
    static const CurlApi api = []() {
#ifdef Q_OS_WIN
        QLibrary library(QStringLiteral("libcurl"));
#else
        // The 4 is the library's ABI version: on Linux this looks for libcurl.so.4, the name
        // present even where no development files are installed.
        QLibrary library(QStringLiteral("curl"), 4);
#endif
        CurlApi loaded;
        if (!library.load()) {
            return CurlApi{};
        }
        // The library stays loaded for the life of the process (QLibrary unloads only when told).
        const bool complete = resolve(library, "curl_global_init", loaded.globalInit) &&
                              resolve(library, "curl_multi_init", loaded.multiInit) &&
                              resolve(library, "curl_multi_setopt", loaded.multiSetopt) &&
                              resolve(library, "curl_multi_add_handle", loaded.multiAddHandle) &&
                              resolve(library, "curl_multi_remove_handle", loaded.multiRemoveHandle) &&
                              resolve(library, "curl_multi_socket_action", loaded.multiSocketAction) &&
                              resolve(library, "curl_multi_info_read", loaded.multiInfoRead) &&
                              resolve(library, "curl_multi_cleanup", loaded.multiCleanup) &&
                              resolve(library, "curl_easy_init", loaded.easyInit) &&
                              resolve(library, "curl_easy_setopt", loaded.easySetopt) &&
                              resolve(library, "curl_easy_getinfo", loaded.easyGetinfo) &&
                              resolve(library, "curl_easy_cleanup", loaded.easyCleanup) &&
                              resolve(library, "curl_slist_append", loaded.slistAppend) &&
                              resolve(library, "curl_slist_free_all", loaded.slistFreeAll);
        // The global initialization must come before any other libcurl call, and it runs only when
        // every symbol was found. A partly filled table is never returned, so callers need to test
        // only the table pointer, not each function.
        if (!complete || loaded.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            return CurlApi{};
        }
        return loaded;
    }();
    return api.globalInit != nullptr ? &api : nullptr;
}

// libcurl's write callback, called once per received chunk, after decompression, so the cap counts
// decoded bytes. Returning a number other than the chunk's length makes libcurl end the transfer
// with an error, which collectFinished() reports as transportOk false.
size_t appendBody(char* data, size_t size, size_t count, void* userData)
{
    auto* body = static_cast<std::string*>(userData);
    const size_t length = size * count;
    // The limit itself is allowed: with 1,048,000 bytes held, a chunk of 576 reaches exactly
    // 1,048,576 and is kept, while a chunk of 577 aborts.
    if (body->size() + length > FirebaseAuthHttp::kMaxResponseBytes) {
        return 0; // aborts the transfer: an answer this large is not an auth answer
    }
    body->append(data, length);
    return length;
}

} // namespace

// One request from post() until its answer is queued. It lives on the heap because libcurl holds
// raw pointers to the bodies and the header list; moving the unique_ptr into or out of m_transfers
// leaves those addresses unchanged.
struct FirebaseAuthHttp::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string requestBody;
    std::string responseBody;
    Callback done;

    // curl() cannot be null inside these branches, since both pointers are only ever obtained
    // through it. A Transfer made when libcurl failed to load has neither and calls nothing.
    ~Transfer()
    {
        if (headers != nullptr) {
            curl()->slistFreeAll(headers);
        }
        if (easy != nullptr) {
            curl()->easyCleanup(easy);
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

// Static functions, because libcurl takes plain C function pointers; the object comes back through
// the user-data pointer set in ensureMulti().
struct FirebaseAuthHttpCallbacks {
    static int socket(CURL*, curl_socket_t fd, int what, void* self, void*)
    {
        static_cast<FirebaseAuthHttp*>(self)->watchSocket(static_cast<qintptr>(fd), what);
        return 0;
    }

    // libcurl keeps one timer per multi set: a negative value cancels it, zero means as soon as
    // possible, and a new value replaces the old one. The cap of 24 hours is 86,400,000 ms, which
    // fits the int that QTimer takes.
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
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &FirebaseAuthHttp::onTimeout);
}

// A failed multiInit() leaves m_multi null, so the next post() tries again. Once this returns
// true, m_multi stays set until the destructor, which is why the socket and timer handlers use it
// unchecked.
bool FirebaseAuthHttp::ensureMulti()
{
    if (m_multi != nullptr) {
        return true;
    }
    const CurlApi* api = curl();
    if (api == nullptr) {
        return false;
    }
    m_multi = api->multiInit();
    if (m_multi == nullptr) {
        return false;
    }
    api->multiSetopt(m_multi, CURLMOPT_SOCKETFUNCTION, &FirebaseAuthHttpCallbacks::socket);
    api->multiSetopt(m_multi, CURLMOPT_SOCKETDATA, this);
    api->multiSetopt(m_multi, CURLMOPT_TIMERFUNCTION, &FirebaseAuthHttpCallbacks::timer);
    api->multiSetopt(m_multi, CURLMOPT_TIMERDATA, this);
    return true;
}

FirebaseAuthHttp::~FirebaseAuthHttp()
{
    // Set first because removing handles and cleaning up the multi set can call the socket and
    // timer callbacks again; with the flag up they neither restart the timer nor touch m_watches.
    // The handles then leave the set, are freed with their Transfers, and the set itself goes
    // last.
    m_closing = true;
    m_timer.stop();
    if (m_multi != nullptr) {
        for (auto& [easy, transfer] : m_transfers) {
            curl()->multiRemoveHandle(m_multi, static_cast<CURL*>(easy));
        }
        m_transfers.clear();
        curl()->multiCleanup(m_multi);
    }
    m_watches.clear();
}

void FirebaseAuthHttp::post(const std::string& url, const std::string& contentType, const std::string& body,
                            int timeoutMs, Callback done)
{
    auto transfer = std::make_unique<Transfer>();
    const CurlApi* api = ensureMulti() ? curl() : nullptr;
    transfer->easy = api != nullptr ? api->easyInit() : nullptr;
    transfer->requestBody = body;
    transfer->done = std::move(done);
    CURL* easy = transfer->easy;
    // A failure to start is still answered from the event loop, so a caller never sees its
    // callback run inside post(). The default Result has transportOk false.
    if (easy == nullptr) {
        QTimer::singleShot(0, this, [callback = std::move(transfer->done)] { callback(Result{}); });
        return;
    }
    transfer->headers = api->slistAppend(transfer->headers, ("Content-Type: " + contentType).c_str());
    transfer->headers = api->slistAppend(transfer->headers, "Accept: application/json");
    // No "Expect: 100-continue" round trip for small bodies.
    transfer->headers = api->slistAppend(transfer->headers, "Expect:");

    api->easySetopt(easy, CURLOPT_URL, url.c_str());
    api->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    api->easySetopt(easy, CURLOPT_POST, 1L);
    // libcurl does not copy this buffer, so it must be the Transfer's own string and not the
    // caller's. The explicit size lets the body contain zero bytes.
    api->easySetopt(easy, CURLOPT_POSTFIELDS, transfer->requestBody.data());
    api->easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(transfer->requestBody.size()));
    api->easySetopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    api->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    api->easySetopt(easy, CURLOPT_ACCEPT_ENCODING, ""); // every encoding libcurl decodes (gzip, deflate)
    api->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Zero would mean no overall limit to libcurl, so values below 1 become 1 ms: both 0 and -5
    // give an almost immediate time-out.
    api->easySetopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(timeoutMs, 1)));
    api->easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(timeoutMs, 1)));
    // Loopback addresses are reached directly even when the environment configures a proxy.
    api->easySetopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    api->easySetopt(easy, CURLOPT_USERAGENT, "ZELK");
    api->easySetopt(easy, CURLOPT_WRITEFUNCTION, &appendBody);
    api->easySetopt(easy, CURLOPT_WRITEDATA, &transfer->responseBody);
    api->easySetopt(easy, CURLOPT_PRIVATE, transfer.get());

    // The map takes ownership before the handle joins the multi set, so a handle in the set always
    // has an owner. Adding it only arms the timer; the request itself starts from onTimeout().
    m_transfers.emplace(easy, std::move(transfer));
    if (api->multiAddHandle(static_cast<CURLM*>(m_multi), easy) != CURLM_OK) {
        auto node = m_transfers.extract(easy);
        QTimer::singleShot(0, this, [callback = std::move(node.mapped()->done)] { callback(Result{}); });
    }
}

// Called by libcurl whenever its interest in a socket changes. Notifiers are created when first
// needed and then switched on and off: a socket that goes from CURL_POLL_OUT to CURL_POLL_IN gets
// its write notifier disabled, since a writable socket would otherwise keep waking the loop.
void FirebaseAuthHttp::watchSocket(qintptr fd, int what)
{
    if (m_closing) {
        return;
    }
    // This can happen while one of these notifiers is delivering its signal, the case that Watch's
    // destructor allows for. Erasing the entry also gives a later socket with the same number
    // fresh notifiers.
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
    curl()->multiSocketAction(static_cast<CURLM*>(m_multi), static_cast<curl_socket_t>(fd), flags, &running);
    collectFinished();
}

// Handles both transfer time-outs and the start of newly added transfers, for which libcurl
// requests a timer.
void FirebaseAuthHttp::onTimeout()
{
    int running = 0;
    curl()->multiSocketAction(static_cast<CURLM*>(m_multi), CURL_SOCKET_TIMEOUT, 0, &running);
    collectFinished();
}

// Has to follow each multiSocketAction() call, as libcurl reports completion only through this
// message queue.
void FirebaseAuthHttp::collectFinished()
{
    int left = 0;
    while (CURLMsg* message = curl()->multiInfoRead(static_cast<CURLM*>(m_multi), &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        CURL* easy = message->easy_handle;
        // Copied out first: the message is no longer valid once its handle has been removed. The
        // handle itself stays usable for easyGetinfo() until node goes out of scope and frees it.
        const CURLcode code = message->data.result;
        curl()->multiRemoveHandle(static_cast<CURLM*>(m_multi), easy);
        auto node = m_transfers.extract(easy);
        if (node.empty()) {
            continue;
        }
        Transfer& transfer = *node.mapped();
        Result result;
        // CURLE_OK means an HTTP answer arrived, whatever its status: a 400 gives transportOk true
        // and status 400. On other codes a partly received body is dropped.
        if (code == CURLE_OK) {
            long status = 0;
            curl()->easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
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
