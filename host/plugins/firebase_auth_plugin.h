#pragma once

#include "core/channels/binary_messenger.h"
#include "core/channels/channel_codec.h"
#include "firebase_auth_http.h"
#include "firebase_auth_rest.h"
#include "firebase_auth_store.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PluginRegistrar;

// The host's Firebase authentication plug-in. It answers JSON method calls on the channel
// "zelk/firebase_auth" and reports the signed-in user on "zelk/firebase_auth/events":
//
//   signInWithEmailAndPassword {email, password}      -> {"user": User, "isNewUser": false}
//   createUserWithEmailAndPassword {email, password}  -> {"user": User, "isNewUser": true}
//   updateDisplayName {displayName}                   -> User
//   signOut {}                                        -> null
//   currentUser {}                                    -> User or null
//   User: {"uid": "...", "email": "..." or null, "displayName": "..." or null}
//   errors: {"code": "wrong-password", "message": "Mot de passe incorrect."}
//
//   event authStateChanged (User or null): the first state once the stored session has been
//   restored, then every sign-in of another user and every sign-out;
//   event userChanged (User): the signed-in user's profile changed.
//
// At start the plug-in restores the session kept in the secret store and refreshes it before it
// answers anything or reports its first state, so a signed-in user stays signed in across runs. A
// refresh the service refuses (expired, revoked, disabled, deleted) means signed out and the
// stored entry is removed. Passwords, tokens and the API key are never logged or shown.
class FirebaseAuthPlugin : public QObject {
    Q_OBJECT
public:
    using Json = channel_codec::Json;

    static constexpr const char* kChannel = "zelk/firebase_auth";
    static constexpr const char* kEventChannel = "zelk/firebase_auth/events";

    // When the stored session is restored: from the constructor, or when startRestore() is called
    // (the program puts it off until its window shows its first frame: the secret store's library
    // and its bus connection take a while to come up).
    enum class Restore { AtOnce, OnRequest };

    // `messenger` must outlive the plug-in.
    FirebaseAuthPlugin(BinaryMessenger* messenger, FirebaseAuthConfig config, QObject* parent = nullptr,
                       Restore restore = Restore::AtOnce);
    ~FirebaseAuthPlugin() override;

    // The secret-store entry name for a configuration (one per project, emulator apart).
    static QString storeKey(const FirebaseAuthConfig& config);

    // Starts restoring the stored session; once only (later calls do nothing).
    void startRestore();
    bool isReady() const { return m_ready; }
    // True while no secret-store operation is running or waiting.
    bool isStoreIdle() const { return m_store.isIdle(); }
    // Replaces the clock (milliseconds since the Unix epoch) used for token expiry.
    void setNowProvider(std::function<std::int64_t()> nowMs);

signals:
    void ready();
    void storeIdle();

private:
    struct Session {
        FirebaseAccount account;
        FirebaseTokens tokens;
    };
    struct Call {
        std::string method;
        Json args;
        BinaryMessenger::Reply reply;
    };

    void onMessage(const QByteArray& message, BinaryMessenger::Reply reply);
    void dispatch(Call call);
    void restore();
    void finishRestore(std::optional<Session> session);

    void signIn(Call call, bool create);
    void updateDisplayName(Call call);
    void signOut(Call call);
    void withFreshIdToken(std::function<void(std::optional<FirebaseAuthError>)> next);

    // Installs `session` (or none), keeps it in the secret store and reports the change.
    void setSession(std::optional<Session> session);
    void persist();
    void dropSessionAfterRefusal();
    void sendEvent(const char* name, const Json& data);
    Json userJson() const;
    static Json userJson(const FirebaseAccount& account);
    std::int64_t nowMs() const;

    BinaryMessenger* m_messenger;
    FirebaseAuthConfig m_config;
    std::function<std::int64_t()> m_nowMs;
    FirebaseAuthHttp m_http;
    FirebaseAuthRest m_rest;
    FirebaseAuthStore m_store;
    std::optional<Session> m_session;
    // Bumped by every sign-in and sign-out: an answer that arrives for an older session changes
    // nothing.
    quint64 m_generation = 0;
    bool m_ready = false;
    bool m_restoreStarted = false;
    std::vector<Call> m_waiting;
};

// The name the host registers the plug-in under.
inline constexpr const char* kFirebaseAuthRegistrationName = "FirebaseAuthPluginCApi";

// Registers the plug-in with the engine: its options come from the settings file at
// `settingsFile` (FIREBASE_API_KEY, FIREBASE_PROJECT_ID, FIREBASE_AUTH_EMULATOR_HOST, the
// process environment's FIREBASE_AUTH_EMULATOR_HOST first); the registrar's owner owns it.
FirebaseAuthPlugin* registerFirebaseAuthPlugin(const PluginRegistrar& registrar, const QString& settingsFile);
