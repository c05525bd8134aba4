/*
 * Keeps one signed-in session in the platform's secret store through QtKeychain, packed as a
 * FlatBuffer. load(), save() and remove() put their work in one queue, and a single operation runs
 * at a time. Each starts a keychain job through runJob(), which reports a status when the job ends
 * or its time runs out. The operation then calls its own callback and finally finishCurrent(),
 * which starts the next one or emits idle().
 */
#include "firebase_auth_store.h"

#include "firebase_auth_session_generated.h"

#include <QPointer>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

// decode() accepts exactly this number, so after a change entries written earlier are reported as
// Corrupt by load().
constexpr std::uint16_t kLayoutVersion = 1;

// Separates a missing entry from a refused access and from a store that cannot be used. Error
// codes not named here fall under Unavailable.
FirebaseAuthStore::Status statusOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return FirebaseAuthStore::Status::Ok;
    case QKeychain::EntryNotFound:
        return FirebaseAuthStore::Status::NotFound;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::CouldNotDeleteEntry:
        return FirebaseAuthStore::Status::Failed;
    default:
        // No backend, or one that cannot be reached (no session bus, no Secret Service on it):
        // QtKeychain reports the latter as OtherError.
        return FirebaseAuthStore::Status::Unavailable;
    }
}

// A null pointer means that the field was not written; a present but empty string stays a value.
std::optional<std::string> optionalString(const flatbuffers::String* value)
{
    if (value == nullptr) {
        return std::nullopt;
    }
    return value->str();
}

} // namespace

FirebaseAuthStore::FirebaseAuthStore(QString service, QString key, int timeoutMs, QObject* parent)
    : QObject(parent)
    , m_service(std::move(service))
    , m_key(std::move(key))
    , m_timeoutMs(timeoutMs)
{}

// The strings are created before the table is begun, because FlatBuffers does not allow building a
// string while a table is open.
QByteArray FirebaseAuthStore::encode(const FirebaseStoredSession& session)
{
    flatbuffers::FlatBufferBuilder builder(256);
    const auto uid = builder.CreateString(session.uid);
    const auto email =
        session.email ? builder.CreateString(*session.email) : flatbuffers::Offset<flatbuffers::String>();
    const auto name = session.displayName ? builder.CreateString(*session.displayName)
                                          : flatbuffers::Offset<flatbuffers::String>();
    const auto token = builder.CreateString(session.refreshToken);
    zelk::firebase_auth::StoredSessionBuilder table(builder);
    table.add_version(kLayoutVersion);
    table.add_uid(uid);
    // A missing value is left out rather than written as "", so decode() can tell the two apart.
    if (session.email) {
        table.add_email(email);
    }
    if (session.displayName) {
        table.add_display_name(name);
    }
    table.add_refresh_token(token);
    table.add_expires_at_ms(session.expiresAtMs);
    builder.Finish(table.Finish(), zelk::firebase_auth::StoredSessionIdentifier());
    // The constructor copies the bytes, which is needed because the builder frees its buffer on
    // return.
    return QByteArray(reinterpret_cast<const char*>(builder.GetBufferPointer()),
                      static_cast<qsizetype>(builder.GetSize()));
}

std::optional<FirebaseStoredSession> FirebaseAuthStore::decode(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    flatbuffers::Verifier verifier(data, static_cast<size_t>(bytes.size()));
    // The size test comes first: the identifier sits in bytes 4 to 7 and is read without a bounds
    // check. The verifier must pass before any field is read.
    if (bytes.size() < 8 || !zelk::firebase_auth::StoredSessionBufferHasIdentifier(data) ||
        !zelk::firebase_auth::VerifyStoredSessionBuffer(verifier)) {
        return std::nullopt;
    }
    const auto* stored = zelk::firebase_auth::GetStoredSession(data);
    // Beyond a well-formed buffer, the uid and refresh token must be present and non-empty; email
    // and name may be missing.
    if (stored->version() != kLayoutVersion || stored->uid() == nullptr ||
        stored->refresh_token() == nullptr || stored->uid()->size() == 0 ||
        stored->refresh_token()->size() == 0) {
        return std::nullopt;
    }
    FirebaseStoredSession session;
    session.uid = stored->uid()->str();
    session.email = optionalString(stored->email());
    session.displayName = optionalString(stored->display_name());
    session.refreshToken = stored->refresh_token()->str();
    session.expiresAtMs = stored->expires_at_ms();
    return session;
}

// When nothing is running, the operation starts at once, inside this call. Otherwise it waits for
// the finishCurrent() of the one under way.
void FirebaseAuthStore::enqueue(std::function<void()> start)
{
    m_queue.push_back(std::move(start));
    if (!m_busy) {
        finishCurrent();
    }
}

// Starts the next waiting operation, or reports that none is left.
void FirebaseAuthStore::finishCurrent()
{
    m_busy = false;
    if (m_queue.empty()) {
        emit idle();
        return;
    }
    // The entry leaves the queue and m_busy is set before start() runs, so anything queued from
    // inside it waits its turn.
    auto start = std::move(m_queue.front());
    m_queue.pop_front();
    m_busy = true;
    start();
}

namespace {

// Runs `job` and calls `finished` once: when the job ends, or with Unavailable when the secret
// store does not answer within `timeoutMs`. The job is not parented: a secret-store call under
// way must not lose its object, so it deletes itself when done.
void runJob(FirebaseAuthStore* store, QKeychain::Job* job, int timeoutMs,
            std::function<void(FirebaseAuthStore::Status, QKeychain::Job*)> finished)
{
    // Shared by both handlers below: whichever comes first sets it, and the later one does
    // nothing.
    auto answered = std::make_shared<bool>(false);
    auto timer = new QTimer(store);
    timer->setSingleShot(true);
    // With the store as context, neither handler runs once the store is gone, so `finished` is
    // then not called.
    QObject::connect(job, &QKeychain::Job::finished, store,
                     [answered, timer, finished](QKeychain::Job* done) {
                         if (*answered) {
                             return;
                         }
                         *answered = true;
                         timer->deleteLater();
                         finished(statusOf(done->error()), done);
                     });
    QObject::connect(timer, &QTimer::timeout, store, [answered, timer, finished] {
        if (*answered) {
            return;
        }
        *answered = true;
        timer->deleteLater();
        // There is no job to pass on here, so callers may use the pointer only when the status is
        // Ok. The timeout ends the wait, not the job.
        finished(FirebaseAuthStore::Status::Unavailable, nullptr);
    });
    timer->start(timeoutMs);
    job->setAutoDelete(true);
    // Makes QtKeychain report an error instead of falling back to unencrypted storage when no
    // secret store is available.
    job->setInsecureFallback(false);
    job->start();
}

} // namespace

void FirebaseAuthStore::load(LoadDone done)
{
    enqueue([this, done = std::move(done)] {
        auto* job = new QKeychain::ReadPasswordJob(m_service);
        job->setKey(m_key);
        runJob(this, job, m_timeoutMs, [this, done](Status status, QKeychain::Job* finished) {
            std::optional<FirebaseStoredSession> session;
            if (status == Status::Ok) {
                const auto* read = static_cast<QKeychain::ReadPasswordJob*>(finished);
                // The data has to be taken inside this callback, since the job deletes itself
                // afterwards.
                session = decode(read->binaryData());
                if (!session) {
                    status = Status::Corrupt;
                }
            }
            if (done) {
                done(status, std::move(session));
            }
            // Comes after `done`, so an operation requested from that callback is queued behind
            // those already waiting. Leaving it out on any path would stall the queue.
            finishCurrent();
        });
    });
}

void FirebaseAuthStore::save(FirebaseStoredSession session, Done done)
{
    // The closure owns the session while it waits, so later changes on the caller's side do not
    // reach what is written.
    enqueue([this, session = std::move(session), done = std::move(done)] {
        auto* job = new QKeychain::WritePasswordJob(m_service);
        job->setKey(m_key);
        job->setBinaryData(encode(session));
        runJob(this, job, m_timeoutMs, [this, done](Status status, QKeychain::Job*) {
            if (done) {
                done(status);
            }
            finishCurrent();
        });
    });
}

// Waits its turn like the others, so a save requested earlier is handled before the entry is
// deleted.
void FirebaseAuthStore::remove(Done done)
{
    enqueue([this, done = std::move(done)] {
        auto* job = new QKeychain::DeletePasswordJob(m_service);
        job->setKey(m_key);
        runJob(this, job, m_timeoutMs, [this, done](Status status, QKeychain::Job*) {
            if (done) {
                done(status);
            }
            finishCurrent();
        });
    });
}
