#pragma once

#include "core/channels/binary_messenger.h"
#include "core/channels/channel_codec.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

// The signed-in user as the authentication service reports it. `email` and `displayName` are
// null strings when the account has none.
class AuthUser {
public:
    QString uid;
    QString email;
    QString displayName;

    // {"uid", "email", "displayName"}; nothing for null or an object without a uid.
    static std::optional<AuthUser> fromJson(const channel_codec::Json& value);
    bool operator==(const AuthUser& other) const = default;
};

// What a sign-in or an account creation gives back.
class UserCredential {
public:
    std::optional<AuthUser> user;
    bool isNewUser = false;
};

// Failures of the authentication service: PluginError with the service's code ("wrong-password",
// "user-not-found", "network-request-failed", ...) and a message the sign-in page can show.
using AuthException = PluginError;

// The application side of the host's Firebase authentication plug-in, one per process: it talks
// to the plug-in over the engine's channels only, and mirrors the signed-in user so that
// `currentUser` answers at once.
class FirebaseAuth : public QObject {
    Q_OBJECT
public:
    using Listener = std::function<void(const std::optional<AuthUser>& user)>;

    static constexpr const char* kChannel = "zelk/firebase_auth";
    static constexpr const char* kEventChannel = "zelk/firebase_auth/events";

    static FirebaseAuth& instance();

    // Binds to the plug-in behind `messenger` (the engine hands it to the module at start) and
    // asks for the current state. Null detaches.
    void attach(BinaryMessenger* messenger);
    BinaryMessenger* messenger() const { return m_messenger; }

    // Whether the first state has arrived (before it, `currentUser` is empty but not final).
    bool hasState() const { return m_hasState; }
    const std::optional<AuthUser>& currentUser() const { return m_user; }

    // `listener` receives the current state (from the event loop, once it is known) and then
    // every change of signed-in user, until `context` is destroyed or the connection is cut.
    QMetaObject::Connection listen(QObject* context, Listener listener);

    QCoro::Task<UserCredential> signInWithEmailAndPassword(QString email, QString password);
    QCoro::Task<UserCredential> createUserWithEmailAndPassword(QString email, QString password);
    // The signed-in user after the change.
    QCoro::Task<AuthUser> updateDisplayName(QString displayName);
    QCoro::Task<> signOut();

    // Tests: forget the mirrored state and the binding.
    void resetForTest();

Q_SIGNALS:
    // A change of signed-in user (or the first state): the user, or nothing.
    void authStateChanged(const std::optional<AuthUser>& user);
    // The signed-in user's profile changed (display name).
    void userChanged(const std::optional<AuthUser>& user);

private:
    FirebaseAuth() = default;
    QCoro::Task<> requestState(quint64 binding);
    void onEvent(const std::string& event, const channel_codec::Json& data);
    void applyState(std::optional<AuthUser> user);
    void applyProfile(const AuthUser& user);
    UserCredential credentialFrom(const channel_codec::Json& result);

    BinaryMessenger* m_messenger = nullptr;
    quint64 m_binding = 0;
    bool m_hasState = false;
    std::optional<AuthUser> m_user;
};

// Tells the interface that a sign-out has completed: the role flags are cleared by then, and the
// shell answers by showing the route "/auth" alone.
class AuthNotifier : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void signedOut();
};

// The authentication wrapper that the shell uses: sign-in, account creation, sign-out and the
// authentication state.
class AuthService {
public:
    using Listener = FirebaseAuth::Listener;

    explicit AuthService(FirebaseAuth* auth = &FirebaseAuth::instance());

    // Binds the process-wide authentication to the plug-in behind `messenger`.
    static void attach(BinaryMessenger* messenger) { FirebaseAuth::instance().attach(messenger); }

    // The process-wide notifier of completed sign-outs.
    static AuthNotifier* notifier();

    FirebaseAuth* auth() const { return m_auth; }

    // The signed-in user, or nothing.
    std::optional<AuthUser> currentUser() const;
    // The stream of sign-in states: see FirebaseAuth::listen.
    QMetaObject::Connection authStateChanges(QObject* context, Listener listener) const;

    // Nothing is trimmed or checked here; the service's errors propagate unchanged.
    QCoro::Task<UserCredential> signIn(QString email, QString password) const;
    // Creates the account, then sets the display name "first last" (each trimmed, the whole
    // trimmed again) when it is not empty. Returns the credential of the creation.
    QCoro::Task<UserCredential> signUp(QString email, QString firstName, QString lastName,
                                       QString password) const;
    // Signs out (a failure propagates and nothing else happens), clears the role flags, then
    // signals `AuthNotifier::signedOut` (the shell shows the route "/auth" alone).
    QCoro::Task<> signOut() const;
    // The same, except that a failure of the service is swallowed: the role flags are cleared and
    // the sign-out signalled all the same (the desktop's profile menu never fails toward the user).
    QCoro::Task<> signOutAnyway() const;

    // The display name that `signUp` sets.
    static QString displayNameFor(const QString& firstName, const QString& lastName);

private:
    FirebaseAuth* m_auth;
};
