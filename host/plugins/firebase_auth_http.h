#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QSocketNotifier;

// HTTP POSTs over libcurl's multi interface, driven by the Qt event loop of the thread that owns
// the object: no thread of its own, every callback runs on that thread. No redirects are followed
// (the API key and the tokens never reach another host), bodies are capped, gzip is accepted.
// Nothing here logs: request addresses carry the API key and bodies carry passwords and tokens.
class FirebaseAuthHttp : public QObject {
    Q_OBJECT
public:
    struct Result {
        bool transportOk = false; // false: no HTTP answer (refused, reset, time-out, cap)
        long status = 0;
        std::string body;
    };
    using Callback = std::function<void(Result result)>;

    explicit FirebaseAuthHttp(QObject* parent = nullptr);
    ~FirebaseAuthHttp() override;

    // Sends `body` to `url`. `done` runs once, later, from the event loop, unless this object is
    // destroyed first.
    void post(const std::string& url, const std::string& contentType, const std::string& body, int timeoutMs,
              Callback done);

    size_t pendingCount() const { return m_transfers.size(); }

    static constexpr size_t kMaxResponseBytes = 1024 * 1024;

private:
    // Loads libcurl and makes the transfer set on first use; false when libcurl is missing.
    bool ensureMulti();
    struct Transfer;
    struct Watch;
    friend struct FirebaseAuthHttpCallbacks;

    void watchSocket(qintptr fd, int what);
    void onSocketActivity(qintptr fd, int flags);
    void onTimeout();
    void collectFinished();

    void* m_multi = nullptr; // CURLM*
    QTimer m_timer;
    bool m_closing = false;
    std::map<void*, std::unique_ptr<Transfer>> m_transfers; // by CURL*
    std::map<qintptr, std::unique_ptr<Watch>> m_watches;
};
