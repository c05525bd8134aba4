/*
 * Sends account operations to the Identity Toolkit and secure-token endpoints as POST requests and
 * hands each caller a typed result or a client error. An operation builds its URL and body and
 * passes both to call(), which checks the configuration, posts, and reads the answer through
 * readAnswer(). The JSON object or error from there goes to readSignIn(), readLookup() or
 * readRefresh(), and the outcome to the caller's callback. Errors travel unchanged along that
 * path, and a reader may also set one after filling part of the value, so callers must test ok()
 * first. Callbacks that stamp an expiry hold a plain `this`, so the client must still exist when
 * they run.
 */
#include "firebase_auth_rest.h"

#include "core/json_text.h"
#include "core/settings_text.h"

#include <QFile>
#include <algorithm>
#include <cctype>
#include <map>

namespace {

using Json = FirebaseAuthRest::Json;

const char* const kIdentityToolkitHost = "identitytoolkit.googleapis.com";
const char* const kSecureTokenHost = "securetoken.googleapis.com";

// Keeps the unreserved URL characters and writes each other byte as % and two hex digits: "+"
// (0x2B) becomes "%2B", and a two-byte UTF-8 letter becomes two such groups. A space becomes
// "%20", so the result fits both a query and a form body.
std::string percentEncode(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned char: a negative char would be out of range for isalnum() and would index
    // outside `hex` after the shift.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// Gives the text under `key`, or "" when it is absent, null or of another type, so callers test
// for emptiness alone. A number is printed as JSON, so a lifetime sent as 3600 and one sent as
// "3600" read the same.
std::string textOf(const Json& object, const char* key)
{
    if (!object.is_object() || !object.contains(key)) {
        return {};
    }
    // The contains() test above has to come first: operator[] on a const object requires the key
    // to exist.
    const Json& value = object[key];
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number()) {
        return value.dump();
    }
    return {};
}

// Unlike textOf(), a number does not count here: anything but a non-empty string means that no
// value was given.
std::optional<std::string> optionalText(const Json& object, const char* key)
{
    // The service sends "" for a name that was never set: that is no name.
    if (!object.is_object() || !object.contains(key) || !object[key].is_string() ||
        object[key].get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    return object[key].get<std::string>();
}

// Client codes and the texts the sign-in page shows for them.
const std::map<std::string, std::string>& clientMessages()
{
    // "internal-error" must keep its entry, because makeError() falls back on it with at(), which
    // throws when the key is missing. A client code used in serverCodes() needs a line here too,
    // or its message becomes the general one.
    static const std::map<std::string, std::string> messages = {
        {"user-not-found", "Aucun compte ne correspond a cet email."},
        {"wrong-password", "Mot de passe incorrect."},
        {"invalid-credential", "Email ou mot de passe incorrect."},
        {"email-already-in-use", "Cet email est deja utilise par un autre compte."},
        {"weak-password", "Mot de passe trop faible (6 caracteres min)."},
        {"invalid-email", "Adresse email invalide."},
        {"missing-password", "Mot de passe requis."},
        {"too-many-requests", "Trop de tentatives. Reessaie plus tard."},
        {"user-disabled", "Ce compte a ete desactive."},
        {"network-request-failed", "Erreur reseau. Verifie ta connexion internet puis reessaie."},
        {"user-token-expired", "Session expiree. Reconnecte-toi."},
        {"invalid-user-token", "Session invalide. Reconnecte-toi."},
        {"requires-recent-login", "Reconnecte-toi pour continuer."},
        {"invalid-api-key", "Cle API Firebase absente ou invalide."},
        {"operation-not-allowed", "La connexion par email et mot de passe n est pas activee."},
        {"quota-exceeded", "Quota du service d authentification depasse. Reessaie plus tard."},
        {"invalid-emulator-host", "Adresse de l emulateur d authentification invalide."},
        {"internal-error", "Erreur du service d authentification."},
        {"no-current-user", "Aucun utilisateur connecte."},
        {"keychain-error", "La session enregistree n a pas pu etre effacee."},
        {"invalid-argument", "Requete invalide."},
        {"not-implemented", "Operation inconnue."},
    };
    return messages;
}

// Error texts of the Identity Toolkit and secure-token endpoints, and their client codes.
const std::map<std::string, std::string>& serverCodes()
{
    // Keys are compared with the first word of the server's text, so a key holding a space or a
    // colon would never match. Several texts share one client code. Mapping a text to a code that
    // endsSession() accepts also makes that failure count as the end of the session.
    static const std::map<std::string, std::string> codes = {
        {"EMAIL_NOT_FOUND", "user-not-found"},
        {"USER_NOT_FOUND", "user-not-found"},
        {"INVALID_PASSWORD", "wrong-password"},
        {"INVALID_LOGIN_CREDENTIALS", "invalid-credential"},
        {"INVALID_IDP_RESPONSE", "invalid-credential"},
        {"EMAIL_EXISTS", "email-already-in-use"},
        {"WEAK_PASSWORD", "weak-password"},
        {"INVALID_EMAIL", "invalid-email"},
        {"MISSING_EMAIL", "invalid-email"},
        {"MISSING_PASSWORD", "missing-password"},
        {"TOO_MANY_ATTEMPTS_TRY_LATER", "too-many-requests"},
        {"USER_DISABLED", "user-disabled"},
        {"TOKEN_EXPIRED", "user-token-expired"},
        {"INVALID_REFRESH_TOKEN", "invalid-user-token"},
        {"MISSING_REFRESH_TOKEN", "invalid-user-token"},
        {"INVALID_ID_TOKEN", "invalid-user-token"},
        {"CREDENTIAL_TOO_OLD_LOGIN_AGAIN", "requires-recent-login"},
        {"OPERATION_NOT_ALLOWED", "operation-not-allowed"},
        {"PASSWORD_LOGIN_DISABLED", "operation-not-allowed"},
        {"QUOTA_EXCEEDED", "quota-exceeded"},
        {"INVALID_API_KEY", "invalid-api-key"},
        {"API_KEY_INVALID", "invalid-api-key"},
    };
    return codes;
}

std::string trimmed(std::string text)
{
    const auto notBlank = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notBlank));
    // base() of the reverse search points just past the last non-blank character, so the erase
    // starts at the trailing blanks. Text of blanks only is already empty here, and the erase then
    // does nothing.
    text.erase(std::find_if(text.rbegin(), text.rend(), notBlank).base(), text.end());
    return text;
}

} // namespace

FirebaseAuthConfig FirebaseAuthConfig::fromSettingsFile(const QString& path)
{
    // When the read gives nothing, an empty table takes the same path, so the emulator host from
    // the environment still applies.
    return fromSettings(settings_text::read(path).value_or(QHash<QString, QString>{}));
}

// Fills the key, the project and the emulator host only; the other fields keep their defaults.
// Absent settings become empty strings, which configError() and usesEmulator() test for.
FirebaseAuthConfig FirebaseAuthConfig::fromSettings(const QHash<QString, QString>& values)
{
    FirebaseAuthConfig config;
    config.apiKey = values.value(QStringLiteral("FIREBASE_API_KEY")).trimmed().toStdString();
    config.projectId = values.value(QStringLiteral("FIREBASE_PROJECT_ID")).trimmed().toStdString();
    // Trimmed before the choice below, so a variable holding only blanks counts as unset and the
    // file's value is used.
    const QString fromEnvironment = qEnvironmentVariable("FIREBASE_AUTH_EMULATOR_HOST").trimmed();
    config.emulatorHost =
        (fromEnvironment.isEmpty() ? values.value(QStringLiteral("FIREBASE_AUTH_EMULATOR_HOST"))
                                   : fromEnvironment)
            .trimmed()
            .toStdString();
    return config;
}

std::string FirebaseAuthConfig::cleanEmulatorHost() const
{
    std::string host = trimmed(emulatorHost);
    if (host.rfind("http://", 0) == 0) {
        host = host.substr(7);
    }
    // Has to run before the character check, which refuses any "/" that is left.
    while (!host.empty() && host.back() == '/') {
        host.pop_back();
    }
    if (host.empty()) {
        return {};
    }
    for (const unsigned char c : host) {
        // Brackets and colons are let through for IPv6 hosts such as "[::1]:9099".
        if (!(std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']')) {
            return {}; // a path, a user part or a query would change where the requests go
        }
    }
    return host;
}

// Keeps a reference to `http`, which must outlive this object. `nowMs` must hold a callable
// function: the sign-in, sign-up, update and refresh callbacks call it without a test.
FirebaseAuthRest::FirebaseAuthRest(FirebaseAuthHttp& http, FirebaseAuthConfig config,
                                   std::function<std::int64_t()> nowMs)
    : m_http(http)
    , m_config(std::move(config))
    , m_nowMs(std::move(nowMs))
{}

std::string FirebaseAuthRest::identityToolkitUrl(const std::string& method) const
{
    const std::string base = m_config.usesEmulator()
                                 ? "http://" + m_config.cleanEmulatorHost() + "/" + kIdentityToolkitHost
                                 : std::string("https://") + kIdentityToolkitHost;
    return base + "/v1/accounts:" + method + "?key=" + percentEncode(m_config.apiKey);
}

// Chooses the base as identityToolkitUrl() does, but the path is fixed, since the grant type in
// the body tells the endpoint what to do.
std::string FirebaseAuthRest::secureTokenUrl() const
{
    const std::string base = m_config.usesEmulator()
                                 ? "http://" + m_config.cleanEmulatorHost() + "/" + kSecureTokenHost
                                 : std::string("https://") + kSecureTokenHost;
    return base + "/v1/token?key=" + percentEncode(m_config.apiKey);
}

FirebaseAuthError FirebaseAuthRest::makeError(const std::string& code)
{
    const auto& messages = clientMessages();
    const auto it = messages.find(code);
    // A code without a message of its own is kept as it is and gets the general text, so code that
    // tests `code` still sees the exact value.
    return FirebaseAuthError{code, it != messages.end() ? it->second : messages.at("internal-error")};
}

// Network failures, rate limits and "internal-error" are not in this list, so a passing fault does
// not count as the end of a session. The "user-not-found" that readLookup() makes for an empty
// user list does count.
bool FirebaseAuthRest::endsSession(const std::string& code)
{
    return code == "user-token-expired" || code == "invalid-user-token" || code == "user-disabled" ||
           code == "user-not-found";
}

// Tries the sources from most to least specific: no transport, the server's own code, a mention of
// the API key, the HTTP status, then "internal-error".
FirebaseAuthError FirebaseAuthRest::errorFor(const FirebaseAuthHttp::Result& result)
{
    if (!result.transportOk) {
        return makeError("network-request-failed");
    }
    // A body that does not parse is no failure of its own here: the message stays empty and the
    // status decides.
    const std::optional<Json> body = json_text::parse(result.body).value;
    std::string serverMessage;
    if (body && body->is_object() && body->contains("error") && (*body)["error"].is_object()) {
        serverMessage = textOf((*body)["error"], "message");
    }
    // "WEAK_PASSWORD : Password should be at least 6 characters": the code is the first word.
    const auto end = serverMessage.find_first_of(" :");
    // Without a space or colon `end` is npos and substr() takes the whole text, so a bare
    // "TOKEN_EXPIRED" matches as well.
    const std::string serverCode = serverMessage.substr(0, end);
    const auto& codes = serverCodes();
    if (const auto it = codes.find(serverCode); it != codes.end()) {
        return makeError(it->second);
    }
    // Key errors can come as a sentence such as "API key not valid", whose first word "API" is in
    // no table, so the whole message is searched.
    if (serverMessage.find("API key") != std::string::npos) {
        return makeError("invalid-api-key");
    }
    // Reached only when the text gave no code: a 429 carrying "QUOTA_EXCEEDED" has already become
    // "quota-exceeded".
    if (result.status == 429) {
        return makeError("too-many-requests");
    }
    return makeError("internal-error");
}

// The emulator host is tested first, so it is the one reported when both settings are wrong. The
// API key is required with an emulator too.
std::optional<FirebaseAuthError> FirebaseAuthRest::configError() const
{
    if (m_config.usesEmulator() && m_config.cleanEmulatorHost().empty()) {
        return makeError("invalid-emulator-host");
    }
    if (m_config.apiKey.empty()) {
        return makeError("invalid-api-key");
    }
    return std::nullopt;
}

// Common path of all operations. `done` receives a JSON object or an error, and a configuration
// error is reported without any request being made.
void FirebaseAuthRest::call(const std::string& url, const std::string& contentType, const std::string& body,
                            std::function<void(FirebaseOutcome<Json>)> done)
{
    if (auto error = configError()) {
        // Answer later, like every other outcome.
        QTimer::singleShot(0, &m_http, [done = std::move(done), error = *error] {
            done(FirebaseOutcome<Json>{error, {}});
        });
        return;
    }
    // readAnswer() is static, so this callback needs only `done` and keeps no pointer to the
    // client.
    m_http.post(url, contentType, body, m_config.requestTimeoutMs,
                [done = std::move(done)](FirebaseAuthHttp::Result r) { done(readAnswer(r)); });
}

FirebaseOutcome<FirebaseAuthRest::Json> FirebaseAuthRest::readAnswer(const FirebaseAuthHttp::Result& result)
{
    // Only 200 counts as success; any other status goes through errorFor(), even another 2xx.
    if (!result.transportOk || result.status != 200) {
        return {errorFor(result), {}};
    }
    // Nested beyond the shared bound, not JSON or not an object: no answer this client can use.
    std::optional<Json> parsed = json_text::parse(result.body).value;
    if (!parsed || !parsed->is_object()) {
        return {makeError("internal-error"), {}};
    }
    // A successful outcome thus holds an object, and the readers only have to check its members.
    return {std::nullopt, std::move(*parsed)};
}

// With `nowMs` 1000000, "3600" gives 4600000, "-5" gives 1000000 and "999999" is cut to 86400 s,
// giving 87400000. Empty text keeps the default of 3600 s.
std::int64_t FirebaseAuthRest::expiryFrom(const std::string& seconds, std::int64_t nowMs)
{
    // The service answers 3600; whatever else it says is held within a day, so a hostile or
    // broken answer can neither overflow the sum nor keep a token "fresh" for ever.
    constexpr std::int64_t kDefaultSeconds = 3600;
    constexpr std::int64_t kMaxSeconds = 24 * 3600;
    std::int64_t value = kDefaultSeconds;
    try {
        if (!seconds.empty()) {
            // stoll() throws before the assignment, so the default survives a failure. It reads
            // leading digits and ignores what follows: "12abc" counts as 12.
            value = std::clamp<std::int64_t>(std::stoll(seconds), 0, kMaxSeconds);
        }
    } catch (...) {
        // Not a number, or beyond 64 bits: the usual lifetime.
    }
    return nowMs + value * 1000;
}

namespace {

// Where an answer keeps the account and its tokens: the Identity Toolkit and the secure-token
// endpoints name them differently, and only the first one sends the profile.
struct TokenKeys {
    const char* uid;
    const char* idToken;
    const char* refreshToken;
    const char* expiresIn;
    // When false, email and displayName stay unset, which then says nothing about whether the
    // account has them.
    bool withProfile;
};
constexpr TokenKeys kIdentityToolkitKeys{"localId", "idToken", "refreshToken", "expiresIn", true};
constexpr TokenKeys kSecureTokenKeys{"user_id", "id_token", "refresh_token", "expires_in", false};

// Shared reader of both endpoints. The uid is always required, the two tokens only with
// `needTokens`; if one is missing, the outcome becomes "internal-error" although the fields
// already read stay in the value.
FirebaseOutcome<FirebaseSignInResult> tokensFrom(const FirebaseOutcome<Json>& outcome, const TokenKeys& keys,
                                                 std::int64_t nowMs, bool needTokens)
{
    FirebaseOutcome<FirebaseSignInResult> out;
    if (!outcome.ok()) {
        out.error = outcome.error;
        return out;
    }
    const Json& body = outcome.value;
    out.value.account.uid = textOf(body, keys.uid);
    if (keys.withProfile) {
        out.value.account.email = optionalText(body, "email");
        out.value.account.displayName = optionalText(body, "displayName");
    }
    out.value.tokens.idToken = textOf(body, keys.idToken);
    out.value.tokens.refreshToken = textOf(body, keys.refreshToken);
    // An answer without a lifetime still gets an expiry of now plus 3600 s, even when it carries
    // no token. Test idToken for emptiness, not the expiry, to learn whether there is a new token.
    out.value.tokens.expiresAtMs = FirebaseAuthRest::expiryFrom(textOf(body, keys.expiresIn), nowMs);
    if (out.value.account.uid.empty() ||
        (needTokens && (out.value.tokens.idToken.empty() || out.value.tokens.refreshToken.empty()))) {
        out.error = FirebaseAuthRest::makeError("internal-error");
    }
    return out;
}

} // namespace

FirebaseOutcome<FirebaseSignInResult> FirebaseAuthRest::readSignIn(const FirebaseOutcome<Json>& outcome,
                                                                   std::int64_t nowMs, bool needTokens)
{
    return tokensFrom(outcome, kIdentityToolkitKeys, nowMs, needTokens);
}

// Reads the first entry of "users" only. A 200 without a usable entry is "user-not-found", which
// ends a session, while an entry without "localId" is "internal-error", which does not.
FirebaseOutcome<FirebaseAccount> FirebaseAuthRest::readLookup(const FirebaseOutcome<Json>& outcome)
{
    FirebaseOutcome<FirebaseAccount> out;
    if (!outcome.ok()) {
        out.error = outcome.error;
        return out;
    }
    // Looked at where it lies: the answer's values are never copied.
    const auto users = outcome.value.find("users");
    // The order matters: end() must not be dereferenced, and front() needs a non-empty array.
    if (users == outcome.value.end() || !users->is_array() || users->empty() || !users->front().is_object()) {
        out.error = makeError("user-not-found");
        return out;
    }
    const Json& user = users->front();
    out.value.uid = textOf(user, "localId");
    out.value.email = optionalText(user, "email");
    out.value.displayName = optionalText(user, "displayName");
    if (out.value.uid.empty()) {
        out.error = makeError("internal-error");
    }
    return out;
}

// Both tokens are required, so a success always brings a refresh token that can replace the stored
// one.
FirebaseOutcome<FirebaseSignInResult> FirebaseAuthRest::readRefresh(const FirebaseOutcome<Json>& outcome,
                                                                    std::int64_t nowMs)
{
    return tokensFrom(outcome, kSecureTokenKeys, nowMs, true);
}

// The expiry counts from the moment the answer is read, because m_nowMs() runs in the callback and
// not when the request is sent.
void FirebaseAuthRest::signInWithPassword(const std::string& email, const std::string& password,
                                          Done<FirebaseSignInResult> done)
{
    // returnSecureToken asks for the ID and refresh tokens that the reader insists on. The texts
    // must be valid UTF-8, or dump() throws before anything is sent.
    const Json body = {{"email", email}, {"password", password}, {"returnSecureToken", true}};
    call(identityToolkitUrl("signInWithPassword"), "application/json", body.dump(),
         [this, done = std::move(done)](FirebaseOutcome<Json> outcome) {
             done(readSignIn(outcome, m_nowMs(), true));
         });
}

// Same body and same reader as signInWithPassword(); only the endpoint method differs.
void FirebaseAuthRest::signUp(const std::string& email, const std::string& password,
                              Done<FirebaseSignInResult> done)
{
    const Json body = {{"email", email}, {"password", password}, {"returnSecureToken", true}};
    call(identityToolkitUrl("signUp"), "application/json", body.dump(),
         [this, done = std::move(done)](FirebaseOutcome<Json> outcome) {
             done(readSignIn(outcome, m_nowMs(), true));
         });
}

void FirebaseAuthRest::updateDisplayName(const std::string& idToken, const std::string& displayName,
                                         Done<FirebaseSignInResult> done)
{
    Json body = {{"idToken", idToken}};
    if (displayName.empty()) {
        // Removal goes through a list of attribute names, sent as ["DISPLAY_NAME"], in place of an
        // empty displayName.
        body["deleteAttribute"] = Json::array({"DISPLAY_NAME"});
    } else {
        body["displayName"] = displayName;
    }
    body["returnSecureToken"] = true;
    call(identityToolkitUrl("update"), "application/json", body.dump(),
         [this, done = std::move(done)](FirebaseOutcome<Json> outcome) {
             // Tokens are optional here: an update answered without them still succeeds, with
             // empty token fields.
             done(readSignIn(outcome, m_nowMs(), false));
         });
}

// Computes no expiry, so the callback needs neither the clock nor `this`.
void FirebaseAuthRest::lookup(const std::string& idToken, Done<FirebaseAccount> done)
{
    const Json body = {{"idToken", idToken}};
    call(identityToolkitUrl("lookup"), "application/json", body.dump(),
         [done = std::move(done)](FirebaseOutcome<Json> outcome) { done(readLookup(outcome)); });
}

void FirebaseAuthRest::refresh(const std::string& refreshToken, Done<FirebaseSignInResult> done)
{
    // The token must be encoded because this is a form body: a raw "+" would be read as a space
    // and a "&" would end the field.
    const std::string body = "grant_type=refresh_token&refresh_token=" + percentEncode(refreshToken);
    call(secureTokenUrl(), "application/x-www-form-urlencoded", body,
         [this, done = std::move(done)](FirebaseOutcome<Json> outcome) { done(readRefresh(outcome, m_nowMs())); });
}
