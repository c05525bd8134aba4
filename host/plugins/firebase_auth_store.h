#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

// The signed-in user as the plug-in keeps it between two runs.
struct FirebaseStoredSession {
    std::string uid;
    std::optional<std::string> email;
    std::optional<std::string> displayName;
    std::string refreshToken;
    std::int64_t expiresAtMs = 0;
};

// One entry of the operating system's secret store (QtKeychain: Credential Manager on Windows,
// Secret Service on Linux), holding the session serialised with our FlatBuffers schema. There is
// no fallback: where no secret store answers, nothing is kept. Operations run one at a time, in
// the order asked, so a removal never overtakes an earlier write.
class FirebaseAuthStore : public QObject {
    Q_OBJECT
public:
    enum class Status {
        Ok,
        NotFound,    // no entry
        Corrupt,     // an entry that is not a session of ours
        Unavailable, // no secret store can be reached (or it did not answer in time)
        Failed,      // the secret store is there and refused (access denied, entry kept)
    };
    using LoadDone = std::function<void(Status status, std::optional<FirebaseStoredSession> session)>;
    using Done = std::function<void(Status status)>;

    FirebaseAuthStore(QString service, QString key, int timeoutMs, QObject* parent = nullptr);

    void load(LoadDone done);
    void save(FirebaseStoredSession session, Done done = {});
    void remove(Done done = {});

    // True while no operation is running or waiting.
    bool isIdle() const { return !m_busy && m_queue.empty(); }

    static QByteArray encode(const FirebaseStoredSession& session);
    static std::optional<FirebaseStoredSession> decode(const QByteArray& bytes);

signals:
    void idle();

private:
    void enqueue(std::function<void()> start);
    void finishCurrent();

    QString m_service;
    QString m_key;
    int m_timeoutMs;
    bool m_busy = false;
    std::deque<std::function<void()>> m_queue;
};
