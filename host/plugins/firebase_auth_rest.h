#pragma once

#include "firebase_auth_http.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// Settings of the Firebase authentication plug-in.
struct FirebaseAuthConfig {
    std::string apiKey;
    std::string projectId;
    // "host:port" of an Auth emulator: plain http to that host, paths prefixed with the real
    // host names. Empty: the real service over https.
    std::string emulatorHost;
    // Where the signed-in session is kept (service name of the secret store entry).
    QString keychainService = QStringLiteral("ZELK");
    int requestTimeoutMs = 20000;
    int storeTimeoutMs = 15000;

    // FIREBASE_API_KEY, FIREBASE_PROJECT_ID and FIREBASE_AUTH_EMULATOR_HOST of the settings
    // file; the process environment's FIREBASE_AUTH_EMULATOR_HOST wins over the file, as with the
    // official tools. A missing file gives an empty configuration (every call then fails with
    // "invalid-api-key").
    static FirebaseAuthConfig fromSettingsFile(const QString& path);
    static FirebaseAuthConfig fromSettings(const QHash<QString, QString>& values);

    bool usesEmulator() const { return !emulatorHost.empty(); }
    // The emulator host reduced to "host:port" (an "http://" prefix and a trailing "/" dropped);
    // empty when it is not a plain host and port.
    std::string cleanEmulatorHost() const;
};

// A failure as the sign-in page shows it: a client code ("wrong-password", ...) and a message.
struct FirebaseAuthError {
    std::string code;
    std::string message;
};

struct FirebaseAccount {
    std::string uid;
    std::optional<std::string> email;
    std::optional<std::string> displayName;
};

struct FirebaseTokens {
    std::string idToken;
    std::string refreshToken;
    std::int64_t expiresAtMs = 0; // when idToken runs out
};

template <class T>
struct FirebaseOutcome {
    std::optional<FirebaseAuthError> error;
    T value{};
    bool ok() const { return !error.has_value(); }
};

struct FirebaseSignInResult {
    FirebaseAccount account;
    FirebaseTokens tokens; // empty idToken when the answer carried none
};

// Our client of the Identity Toolkit and secure-token REST endpoints.
class FirebaseAuthRest {
public:
    using Json = nlohmann::ordered_json;
    template <class T>
    using Done = std::function<void(FirebaseOutcome<T>)>;

    FirebaseAuthRest(FirebaseAuthHttp& http, FirebaseAuthConfig config, std::function<std::int64_t()> nowMs);

    void signInWithPassword(const std::string& email, const std::string& password,
                            Done<FirebaseSignInResult> done);
    void signUp(const std::string& email, const std::string& password, Done<FirebaseSignInResult> done);
    // An empty name removes the display name.
    void updateDisplayName(const std::string& idToken, const std::string& displayName,
                           Done<FirebaseSignInResult> done);
    void lookup(const std::string& idToken, Done<FirebaseAccount> done);
    // Exchanges the refresh token for a fresh ID token (account holds the uid only).
    void refresh(const std::string& refreshToken, Done<FirebaseSignInResult> done);

    // The client error for one error answer (or a failed exchange) of the service.
    static FirebaseAuthError errorFor(const FirebaseAuthHttp::Result& result);
    // The readers of the service's answers. An exchange reads as its JSON object, or as the
    // client error: the answer's own for a failed status, "internal-error" for a 200 whose body is
    // no JSON object or nests deeper than the module's readers allow.
    static FirebaseOutcome<Json> readAnswer(const FirebaseAuthHttp::Result& result);
    // A sign-in, sign-up or profile update; `needTokens`: both tokens must be there.
    static FirebaseOutcome<FirebaseSignInResult> readSignIn(const FirebaseOutcome<Json>& outcome,
                                                            std::int64_t nowMs, bool needTokens);
    static FirebaseOutcome<FirebaseAccount> readLookup(const FirebaseOutcome<Json>& outcome);
    static FirebaseOutcome<FirebaseSignInResult> readRefresh(const FirebaseOutcome<Json>& outcome,
                                                             std::int64_t nowMs);
    static FirebaseAuthError makeError(const std::string& code);
    // Whether `code` means that the stored session is over (expired, revoked, disabled, deleted).
    static bool endsSession(const std::string& code);
    // When a token said to last `seconds` (the answer's text) runs out: 3600 s when the text is no
    // number, held between 0 and one day otherwise.
    static std::int64_t expiryFrom(const std::string& seconds, std::int64_t nowMs);

    std::string identityToolkitUrl(const std::string& method) const;
    std::string secureTokenUrl() const;

private:
    void call(const std::string& url, const std::string& contentType, const std::string& body,
              std::function<void(FirebaseOutcome<Json>)> done);
    std::optional<FirebaseAuthError> configError() const;

    FirebaseAuthHttp& m_http;
    FirebaseAuthConfig m_config;
    std::function<std::int64_t()> m_nowMs;
};
