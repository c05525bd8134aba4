/*
 * Mirrors the host's signed-in user in one process-wide object and runs sign-in, account creation,
 * renaming and sign-out over a method channel. News of the user comes from the first state query,
 * from events and from the results of operations; all of it ends in applyState or applyProfile,
 * which compare it with the mirror, so the same news arriving twice is signalled once. Operations
 * use the messenger bound when they start, so attach comes first. AuthService adds the steps
 * around them: the display name after a creation, and the role cache and notifier after a
 * sign-out.
 */
#include "services/auth_service.h"

#include "core/channels/method_channel.h"
#include "core/log.h"
#include "services/net/app_error.h"
#include "services/session_role_cache.h"

#include <QTimer>

namespace {

using Json = channel_codec::Json;

// A missing key, a JSON null and a value of another type all give a null string, so a malformed
// answer does not throw here.
QString textOrNull(const Json& object, const char* key)
{
    if (!object.contains(key) || !object[key].is_string()) {
        return QString();
    }
    return QString::fromStdString(object[key].get<std::string>());
}

QString uidOf(const std::optional<AuthUser>& user)
{
    return user ? user->uid : QString();
}

} // namespace

std::optional<AuthUser> AuthUser::fromJson(const Json& value)
{
    if (!value.is_object()) {
        return std::nullopt;
    }
    AuthUser user;
    user.uid = textOrNull(value, "uid");
    // An empty uid counts as no user. The comparisons by uidOf rely on this, since they read a
    // signed-out state as empty text.
    if (user.uid.isEmpty()) {
        return std::nullopt;
    }
    user.email = textOrNull(value, "email");
    user.displayName = textOrNull(value, "displayName");
    return user;
}

// ---- FirebaseAuth ----

FirebaseAuth& FirebaseAuth::instance()
{
    // Never destroyed: coroutines in flight may still reach it while the process ends.
    static FirebaseAuth* auth = new FirebaseAuth;
    return *auth;
}

void FirebaseAuth::attach(BinaryMessenger* messenger)
{
    // Binding the same messenger again keeps the binding number, so a state query still in flight
    // remains valid.
    if (messenger == m_messenger) {
        return;
    }
    if (m_messenger != nullptr) {
        MethodChannel::listen(m_messenger, QString::fromLatin1(kEventChannel), nullptr);
    }
    m_messenger = messenger;
    // Each rebinding, a detachment included, takes a new number, and late answers carrying an old
    // one are dropped. If the first messenger got 1 and the second 2, a reply to the first one's
    // query arrives with 1 and is ignored. The mirrored user itself is left as it was.
    const quint64 binding = ++m_binding;
    if (messenger == nullptr) {
        return;
    }
    MethodChannel::listen(messenger, QString::fromLatin1(kEventChannel),
                          [this, binding](const std::string& event, const Json& data) {
                              if (binding == m_binding) {
                                  onEvent(event, data);
                              }
                          });
    // Not awaited: a QCoro task starts at once and carries on alone. requestState therefore
    // handles its own failures, as no caller would receive them.
    requestState(binding);
}

void FirebaseAuth::resetForTest()
{
    // Detaching comes first, so that an answer still in flight cannot fill the mirror again after
    // it is cleared. No signal is sent.
    attach(nullptr);
    m_hasState = false;
    m_user.reset();
}

QCoro::Task<> FirebaseAuth::requestState(quint64 binding)
{
    // The plug-in answers once it has restored the stored session. An event that came first
    // already carried the state.
    const MethodChannel channel(m_messenger, QString::fromLatin1(kChannel));
    std::optional<AuthUser> user;
    try {
        const std::string method = "currentUser";
        user = AuthUser::fromJson(co_await channel.invoke(method));
    } catch (const std::exception&) {
        logFailure(lcAuth(), "reading the signed-in user", std::current_exception());
        user.reset(); // no plug-in: nobody can be signed in
    }
    // The failure path passes here too, so listeners still get a first state, with nobody signed
    // in, instead of waiting on. After a rebinding or an event during the wait, this answer is out
    // of date and is dropped.
    if (binding == m_binding && !m_hasState) {
        applyState(std::move(user));
    }
}

// In "authStateChanged", data without a valid user means signed out. In "userChanged" the same
// data is ignored, so a malformed profile cannot sign anyone out. Other event names have no
// effect.
void FirebaseAuth::onEvent(const std::string& event, const Json& data)
{
    if (event == "authStateChanged") {
        applyState(AuthUser::fromJson(data));
    } else if (event == "userChanged") {
        if (auto user = AuthUser::fromJson(data)) {
            applyProfile(*user);
        }
    }
}

void FirebaseAuth::applyState(std::optional<AuthUser> user)
{
    const bool first = !m_hasState;
    // Null and empty strings compare equal in Qt, so presence is compared as well as the uid. A
    // different email or display name alone is stored without this signal.
    const bool otherUser = uidOf(user) != uidOf(m_user) || user.has_value() != m_user.has_value();
    m_hasState = true;
    // Stored before the signal, so a slot that reads currentUser sees the new user. The comparison
    // above has to precede the move.
    m_user = std::move(user);
    // The first state is signalled even when nobody is signed in, because listeners connected
    // earlier are waiting for it.
    if (first || otherUser) {
        emit authStateChanged(m_user);
    }
}

void FirebaseAuth::applyProfile(const AuthUser& user)
{
    // A profile for another uid, or while nobody is mirrored, is really a change of user and goes
    // out as authStateChanged.
    if (!m_user || m_user->uid != user.uid) {
        applyState(user);
        return;
    }
    // updateDisplayName and the plug-in's event may both deliver the same profile; the second
    // finds no difference and stays silent.
    if (*m_user != user) {
        m_user = user;
        emit userChanged(m_user);
    }
}

// Without a state yet, the first applyState serves the listener. With one, a change before the
// timer fires reaches it twice, both times with the new user, so listeners must accept repeats.
QMetaObject::Connection FirebaseAuth::listen(QObject* context, Listener listener)
{
    // Shared, so the signal connection and the delayed first delivery call one listener object,
    // along with any state it captured.
    auto shared = std::make_shared<Listener>(std::move(listener));
    const auto connection = connect(this, &FirebaseAuth::authStateChanged, context,
                                    [shared](const std::optional<AuthUser>& user) { (*shared)(user); });
    if (m_hasState) {
        // Like a new subscription to a stream: the current state first, from the event loop. It
        // is read when delivered, so a change in between is not undone.
        QTimer::singleShot(0, context, [this, shared, connection] {
            if (connection) { // not cut in the meantime
                (*shared)(m_user);
            }
        });
    }
    return connection;
}

// A result that is not an object gives an empty credential and leaves the mirror alone; callers
// must test `user` before using it.
UserCredential FirebaseAuth::credentialFrom(const Json& result)
{
    UserCredential credential;
    if (result.is_object()) {
        credential.user = AuthUser::fromJson(result.contains("user") ? result["user"] : Json());
        credential.isNewUser = result.value("isNewUser", false);
    }
    if (credential.user) {
        // The plug-in reported the change on its event channel already; this keeps the mirror
        // right even when the event comes later.
        applyState(credential.user);
    }
    return credential;
}

// The instance lives as long as the process, so the operations may use it after a wait.
QCoro::Task<UserCredential> FirebaseAuth::signInWithEmailAndPassword(QString email, QString password)
{
    const MethodChannel channel(m_messenger, QString::fromLatin1(kChannel));
    // Arguments built before the wait: g++ 12 mishandles string literals inside co_await.
    const std::string method = "signInWithEmailAndPassword";
    const Json args = Json{{"email", email.toStdString()}, {"password", password.toStdString()}};
    const Json result = co_await channel.invoke(method, args);
    co_return credentialFrom(result);
}

// A created account also passes through credentialFrom, so its owner becomes the mirrored
// signed-in user.
QCoro::Task<UserCredential> FirebaseAuth::createUserWithEmailAndPassword(QString email, QString password)
{
    const MethodChannel channel(m_messenger, QString::fromLatin1(kChannel));
    const std::string method = "createUserWithEmailAndPassword";
    const Json args = Json{{"email", email.toStdString()}, {"password", password.toStdString()}};
    const Json result = co_await channel.invoke(method, args);
    co_return credentialFrom(result);
}

QCoro::Task<AuthUser> FirebaseAuth::updateDisplayName(QString displayName)
{
    const MethodChannel channel(m_messenger, QString::fromLatin1(kChannel));
    const std::string method = "updateDisplayName";
    const Json args = Json{{"displayName", displayName.toStdString()}};
    const Json result = co_await channel.invoke(method, args);
    auto user = AuthUser::fromJson(result);
    // An answer without a valid user is reported as an error and leaves the mirror unchanged.
    if (!user) {
        throw PluginError("internal-error", "Erreur du service d authentification.");
    }
    applyProfile(*user);
    co_return *user;
}

QCoro::Task<> FirebaseAuth::signOut()
{
    const MethodChannel channel(m_messenger, QString::fromLatin1(kChannel));
    const std::string method = "signOut";
    co_await channel.invoke(method);
    // Reached only when the plug-in succeeded; after a failure the mirror keeps its user. If the
    // event came first, this changes nothing and signals nothing.
    applyState(std::nullopt);
}

// ---- AuthService ----

AuthService::AuthService(FirebaseAuth* auth)
    : m_auth(auth)
{}

AuthNotifier* AuthService::notifier()
{
    static AuthNotifier* notifier = new AuthNotifier; // lives as long as the process
    return notifier;
}

namespace {
void finishSignOut()
{
    // Cleared before the signal, because directly connected slots run inside the emit and would
    // otherwise still read the old role flags.
    SessionRoleCache::clear();
    Q_EMIT AuthService::notifier()->signedOut();
}
} // namespace

std::optional<AuthUser> AuthService::currentUser() const
{
    return m_auth->currentUser();
}

QMetaObject::Connection AuthService::authStateChanges(QObject* context, Listener listener) const
{
    return m_auth->listen(context, std::move(listener));
}

// With one name blank, the joining space ends up at the edge and the outer trim removes it; with
// both blank the result is empty.
QString AuthService::displayNameFor(const QString& firstName, const QString& lastName)
{
    return (firstName.trimmed() + QLatin1Char(' ') + lastName.trimmed()).trimmed();
}

QCoro::Task<UserCredential> AuthService::signIn(QString email, QString password) const
{
    FirebaseAuth* auth = m_auth;
    co_return co_await auth->signInWithEmailAndPassword(std::move(email), std::move(password));
}

QCoro::Task<UserCredential> AuthService::signUp(QString email, QString firstName, QString lastName,
                                                QString password) const
{
    FirebaseAuth* auth = m_auth; // this wrapper may be gone after the first wait
    UserCredential credential =
        co_await auth->createUserWithEmailAndPassword(std::move(email), std::move(password));
    const QString displayName = displayNameFor(firstName, lastName);
    if (!displayName.isEmpty() && credential.user) {
        // A failure here propagates although the account already exists and its owner is signed
        // in. On success the returned credential still holds the user as read before the name was
        // set.
        co_await auth->updateDisplayName(displayName);
    }
    co_return credential;
}

QCoro::Task<> AuthService::signOut() const
{
    FirebaseAuth* auth = m_auth;
    co_await auth->signOut();
    finishSignOut();
}

QCoro::Task<> AuthService::signOutAnyway() const
{
    FirebaseAuth* auth = m_auth;
    try {
        co_await auth->signOut();
    } catch (const std::exception&) {
        logFailure(lcAuth(), "sign-out", std::current_exception());
    }
    // Placed after the try block so that both outcomes reach it. When the service failed, the
    // mirrored user stays until other news replaces it.
    finishSignOut();
}
