// Sign-in endpoints, shaped like the Firebase Auth emulator: the Identity Toolkit accounts
// methods and the secure-token refresh under paths that start with the real host names
// ("/identitytoolkit.googleapis.com/v1/accounts:signUp?key=..."), so a client pointed at this
// server through FIREBASE_AUTH_EMULATOR_HOST signs in without any other service.
//
// Store: "auth_accounts" [{localId, email, password, displayName, disabled, validSince, ...}] and
// "auth_refresh_tokens" [{token, localId, issuedAtMs}]. Administration routes as the emulator
// has them (Authorization "Bearer owner"): projects/:project/accounts:update (disableUser,
// validSince, displayName), projects/:project/accounts:delete, and DELETE
// /emulator/v1/projects/:project/accounts to remove every account.

#include "club_sim.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <random>
#include <variant>

namespace clubsim {
namespace {

// Simulates e-mail and password sign-in over accounts and refresh tokens held in the store.
// Signing up or in yields an ID token, which carries its claims and is not stored, and a refresh
// token, which is kept in the store. Later calls turn the ID token back into an account through
// accountOfIdToken, and the token route trades a refresh token for a fresh ID token. An account's
// validSince, in seconds, links them: raising it makes tokens issued earlier unusable. Client
// routes go through an API key check, while the administrative update and delete ask for the owner
// header.
const std::string kIdentity = "/identitytoolkit.googleapis.com/v1";
const std::string kSecureToken = "/securetoken.googleapis.com/v1";
const std::string kProject = "demo-zelk";
constexpr long long kTokenLifetimeSeconds = 3600;

// Wall-clock milliseconds since the Unix epoch. Token claims and validSince use seconds, so
// callers divide by 1000 for those; mixing the units would break the expiry and revocation
// comparisons.
long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string randomText(size_t length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Seeded once, on the first call; the static generator then keeps its state, so later calls
    // continue the sequence instead of restarting it.
    static std::mt19937_64 generator{std::random_device{}()};
    // The bounds are inclusive and sizeof counts the terminating NUL: 62 characters make 63 bytes,
    // so 61 is the index of the last one, '9'.
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 2);
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        out.push_back(alphabet[pick(generator)]);
    }
    return out;
}

std::string base64Url(const std::string& bytes)
{
    static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    size_t i = 0;
    // Three bytes become four characters of 6 bits each: "Man" gives TWFu. Writing the test as i +
    // 2 < size avoids the unsigned wrap that size - 2 would cause on input shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The unsigned char casts keep bytes from 0x80 up from sign-extending into the higher bits
        // of n.
        const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += {table[(n >> 18) & 63], table[(n >> 12) & 63], table[(n >> 6) & 63], table[n & 63]};
    }
    // One byte left over gives two characters, without = padding: 'A' is 65, so n is 0x410000 and
    // both 6-bit groups are 16, giving QQ. Two bytes left over give three characters: "Hi" becomes
    // SGk.
    if (i + 1 == bytes.size()) {
        const unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        out += {table[(n >> 18) & 63], table[(n >> 12) & 63]};
    } else if (i + 2 == bytes.size()) {
        const unsigned n =
            (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += {table[(n >> 18) & 63], table[(n >> 12) & 63], table[(n >> 6) & 63]};
    }
    return out;
}

// Accepts both the URL-safe and the plain alphabet, stops at the first =, and returns nullopt if
// it meets another character before that. Bits that do not fill a byte at the end are dropped: QQ
// holds 12 bits, of which 8 make 'A' and 4 are left over.
std::optional<std::string> fromBase64Url(const std::string& text)
{
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z') {
            value = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            value = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            value = c - '0' + 52;
        } else if (c == '-' || c == '+') {
            value = 62;
        } else if (c == '_' || c == '/') {
            value = 63;
        } else if (c == '=') {
            break;
        } else {
            return std::nullopt;
        }
        // Older bits may shift out of the unsigned buffer, because only the lowest ones are still
        // unread. After QQ the buffer is 16 * 64 + 16 = 1040 with 12 bits, and 1040 >> 4 is 65.
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

// An error answer as the Identity Toolkit gives it.
Response authError(const std::string& message, int status = 400)
{
    Json error = Json::object();
    error["code"] = status;
    error["message"] = message;
    error["errors"] = Json::array({Json{{"message", message}, {"reason", "invalid"}, {"domain", "global"}}});
    return Response::json(Json{{"error", error}}, status);
}

// Checks presence only: a non-empty key parameter or X-Goog-Api-Key header is enough, and the
// value is compared with nothing.
bool hasApiKey(const Request& req)
{
    const auto key = req.queryValue("key");
    return (key && !key->empty()) || !req.header("X-Goog-Api-Key").empty();
}

bool isOwner(const Request& req)
{
    return req.header("Authorization") == "Bearer owner";
}

// Asks for exactly one @ with text on both sides and no whitespace: a@b passes, while @b, a@ and
// a@b@c fail.
bool validEmail(const std::string& email)
{
    const auto at = email.find('@');
    return at != std::string::npos && at > 0 && at + 1 < email.size() &&
           email.find('@', at + 1) == std::string::npos &&
           std::none_of(email.begin(), email.end(), [](unsigned char c) { return std::isspace(c); });
}

// The refusal of an e-mail and password pair that cannot name an account, if any.
std::optional<Response> credentialsError(const std::string& email, const std::string& password)
{
    // The order decides the answer when several things are wrong: with both fields empty the
    // client gets MISSING_EMAIL.
    if (email.empty()) {
        return authError("MISSING_EMAIL");
    }
    if (!validEmail(email)) {
        return authError("INVALID_EMAIL");
    }
    if (password.empty()) {
        return authError("MISSING_PASSWORD");
    }
    return std::nullopt;
}

// Returns the first account whose field equals value exactly, so e-mails must be lowered before
// the call. The pointer leads into the stored array and stays usable only until accounts are added
// or removed.
Json* findAccount(Json& store, const std::string& key, const std::string& value)
{
    for (auto& account : collection(store, "auth_accounts")) {
        if (account.is_object() && textOf(account.value(key, Json())) == value) {
            return &account;
        }
    }
    return nullptr;
}

// Reads a number stored as such or as text, as validSince is. Text that does not start with a
// number, or is too large for long long, makes std::stoll throw and yields 0: as an exp that means
// expired, as a validSince no cutoff.
long long numberOf(const Json& value)
{
    try {
        return value.is_number() ? value.get<long long>() : std::stoll(textOf(value));
    } catch (...) {
        return 0;
    }
}

// Takes a boolean true or the text "true" as disabled; a missing flag or another value leaves the
// account enabled.
bool isDisabled(const Json& account)
{
    const Json& flag = account.value("disabled", Json(false));
    return flag == true || textOf(flag) == "true";
}

Json providerInfo(const Json& account)
{
    Json info = {{"providerId", "password"},
                 {"email", account.value("email", "")},
                 {"federatedId", account.value("email", "")},
                 {"rawId", account.value("email", "")}};
    if (account.contains("displayName") && account["displayName"].is_string()) {
        info["displayName"] = account["displayName"];
    }
    return Json::array({info});
}

// Builds header.payload. with an empty third segment. The final dot is required, since
// accountOfIdToken looks for two dots, and it finds the account again by the user_id claim. With
// iat 1700000000 the token expires at 1700003600.
std::string makeIdToken(const Json& account)
{
    const long long now = nowMs() / 1000;
    Json payload = Json::object();
    if (account.contains("displayName") && account["displayName"].is_string()) {
        payload["name"] = account["displayName"];
    }
    payload["email"] = account.value("email", "");
    payload["email_verified"] = false;
    payload["auth_time"] = now;
    payload["user_id"] = account.value("localId", "");
    payload["firebase"] = {{"identities", {{"email", Json::array({account.value("email", "")})}}},
                           {"sign_in_provider", "password"}};
    payload["iat"] = now;
    payload["exp"] = now + kTokenLifetimeSeconds;
    payload["aud"] = kProject;
    payload["iss"] = "https://securetoken.google.com/" + kProject;
    payload["sub"] = account.value("localId", "");
    return base64Url(R"({"alg":"none","typ":"JWT"})") + "." + base64Url(payload.dump()) + ".";
}

// Each call appends an entry and leaves the account's earlier ones, so several sessions can be
// refreshed side by side. The time is kept in milliseconds, unlike validSince.
std::string makeRefreshToken(Json& store, const std::string& localId)
{
    const std::string token = randomText(64);
    collection(store, "auth_refresh_tokens")
        .push_back(Json{{"token", token}, {"localId", localId}, {"issuedAtMs", nowMs()}});
    return token;
}

// The tokens part of a sign-in answer.
void addTokens(Json& body, Json& store, const Json& account)
{
    body["idToken"] = makeIdToken(account);
    body["refreshToken"] = makeRefreshToken(store, account.value("localId", ""));
    body["expiresIn"] = std::to_string(kTokenLifetimeSeconds);
}

// The account an ID token stands for, or the error answer.
std::variant<Json*, Response> accountOfIdToken(Json& store, const std::string& idToken)
{
    if (idToken.empty()) {
        return authError("MISSING_ID_TOKEN");
    }
    const auto first = idToken.find('.');
    // Without a first dot the search starts at npos and fails too; adding 1 to npos would wrap to
    // 0 and search from the beginning.
    const auto second = idToken.find('.', first == std::string::npos ? first : first + 1);
    if (first == std::string::npos || second == std::string::npos) {
        return authError("INVALID_ID_TOKEN");
    }
    // For "ab.cde." the dots are at 2 and 6, so the length is 6 - 2 - 1 = 3 and the segment is
    // cde.
    const auto decoded = fromBase64Url(idToken.substr(first + 1, second - first - 1));
    // Parsing with exceptions off turns malformed JSON into a discarded value, which fails the
    // is_object test below just as undecodable text does.
    const Json payload = decoded ? Json::parse(*decoded, nullptr, false) : Json();
    if (!payload.is_object() || !payload.contains("user_id")) {
        return authError("INVALID_ID_TOKEN");
    }
    Json* account = findAccount(store, "localId", textOf(payload["user_id"]));
    if (account == nullptr) {
        return authError("USER_NOT_FOUND");
    }
    // Tested before expiry, so a disabled account answers USER_DISABLED even when its token has
    // also run out.
    if (isDisabled(*account)) {
        return authError("USER_DISABLED");
    }
    const long long now = nowMs() / 1000;
    // A token ends at the very second of exp, whereas an iat equal to validSince still passes. A
    // new account needs that, as its validSince and its first token can fall in the same second.
    if (numberOf(payload.value("exp", Json(0))) <= now ||
        numberOf(payload.value("iat", Json(0))) < numberOf(account->value("validSince", Json(0)))) {
        return authError("TOKEN_EXPIRED");
    }
    return account;
}

// Only builds the object; signUp adds it to the store. validSince is in seconds, createdAt and
// lastLoginAt in milliseconds, each written as text.
Json newAccount(const std::string& email, const std::string& password)
{
    const std::string now = std::to_string(nowMs());
    Json account = Json::object();
    account["localId"] = randomText(28);
    account["email"] = email;
    account["password"] = password;
    account["disabled"] = false;
    account["validSince"] = std::to_string(nowMs() / 1000);
    account["createdAt"] = now;
    account["lastLoginAt"] = now;
    return account;
}

// Copies field by field instead of returning the stored object, which holds the password. The
// disabled key appears only when it is true.
Json userInfo(const Json& account)
{
    Json user = Json::object();
    user["localId"] = account.value("localId", "");
    user["email"] = account.value("email", "");
    if (account.contains("displayName") && account["displayName"].is_string()) {
        user["displayName"] = account["displayName"];
    }
    user["emailVerified"] = false;
    user["passwordHash"] = "UkVEQUNURUQ="; // never the password
    user["providerUserInfo"] = providerInfo(account);
    user["validSince"] = textOf(account.value("validSince", Json("0")));
    if (isDisabled(account)) {
        user["disabled"] = true;
    }
    user["createdAt"] = textOf(account.value("createdAt", Json("")));
    user["lastLoginAt"] = textOf(account.value("lastLoginAt", Json("")));
    return user;
}

// Form fields ("a=1&b=2") or a JSON object, as the secure-token endpoint accepts both.
Json formOrJson(const Request& req)
{
    // rfind with position 0 is a starts-with test, so a suffix such as "; charset=UTF-8" still
    // counts as a form. Other types are read as JSON, and a non-object becomes an empty object so
    // the caller can use value().
    if (req.header("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0) {
        const Json body = req.json();
        return body.is_object() ? body : Json::object();
    }
    Json fields = Json::object();
    size_t start = 0;
    // For "a=1&b=2", start goes 0, 4, 8 and the loop ends once it passes the size, 7. std::min
    // turns npos into the end of the body, so the last field needs no trailing &.
    while (start <= req.body.size()) {
        const size_t end = std::min(req.body.find('&', start), req.body.size());
        const std::string item = req.body.substr(start, end - start);
        const auto eq = item.find('=');
        if (!item.empty()) {
            // Splitting comes before decoding, so an escaped & or = stays inside its field. Only
            // the first = separates; a field without one gets an empty value, and a repeated name
            // keeps its last value.
            fields[percentDecode(item.substr(0, eq), true)] =
                eq == std::string::npos ? "" : percentDecode(item.substr(eq + 1), true);
        }
        start = end + 1;
    }
    return fields;
}

// Drops the account together with its refresh tokens. An unknown localId raises no error, so
// callers make sure first that the account exists.
void removeAccount(Json& store, const std::string& localId)
{
    Json& accounts = collection(store, "auth_accounts");
    for (auto it = accounts.begin(); it != accounts.end(); ++it) {
        if (textOf(it->value("localId", Json())) == localId) {
            accounts.erase(it);
            // erase has invalidated the iterator, so the loop must stop here.
            break;
        }
    }
    Json& tokens = collection(store, "auth_refresh_tokens");
    Json kept = Json::array();
    for (auto& token : tokens) {
        if (textOf(token.value("localId", Json())) != localId) {
            kept.push_back(token);
        }
    }
    tokens = kept;
}

void registerAuthRoutes(Server& server)
{
    // Wraps a handler so that a request without an API key gets 403 before the handler runs or the
    // store is touched.
    auto keyed = [](Handler handler) {
        return [handler = std::move(handler)](const Request& req) {
            if (!hasApiKey(req)) {
                return authError("The request is missing a valid API key.", 403);
            }
            return handler(req);
        };
    };

    server.route("POST", kIdentity + "/accounts:signUp", keyed([&server](const Request& req) {
                     const Json body = req.json();
                     if (!body.is_object()) {
                         return authError("INVALID_ARGUMENT");
                     }
                     // Lowering here and at sign-in makes e-mails that differ only in ASCII case
                     // name the same account, since findAccount compares exactly.
                     const std::string email = lowerAscii(textOf(body.value("email", Json())));
                     const std::string password = textOf(body.value("password", Json()));
                     if (auto refusal = credentialsError(email, password)) {
                         return *refusal;
                     }
                     if (password.size() < 6) {
                         return authError("WEAK_PASSWORD : Password should be at least 6 characters");
                     }
                     Json& store = server.store();
                     // Looked up before the account is built, which keeps sign-up from adding a
                     // second account for an e-mail; sign-in takes the first match.
                     if (findAccount(store, "email", email) != nullptr) {
                         return authError("EMAIL_EXISTS");
                     }
                     Json account = newAccount(email, password);
                     if (body.contains("displayName") && body["displayName"].is_string()) {
                         account["displayName"] = body["displayName"];
                     }
                     collection(store, "auth_accounts").push_back(account);
                     Json answer = {{"kind", "identitytoolkit#SignupNewUserResponse"},
                                    {"localId", account["localId"]},
                                    {"email", email}};
                     if (account.contains("displayName")) {
                         answer["displayName"] = account["displayName"];
                     }
                     addTokens(answer, store, account);
                     return Response::json(answer);
                 }));

    server.route("POST", kIdentity + "/accounts:signInWithPassword", keyed([&server](const Request& req) {
                     const Json body = req.json();
                     // value() throws on anything but an object, so another kind of body is
                     // treated like an object without the field.
                     const std::string email =
                         lowerAscii(textOf(body.is_object() ? body.value("email", Json()) : Json()));
                     const std::string password =
                         textOf(body.is_object() ? body.value("password", Json()) : Json());
                     if (auto refusal = credentialsError(email, password)) {
                         return *refusal;
                     }
                     Json& store = server.store();
                     Json* account = findAccount(store, "email", email);
                     if (account == nullptr) {
                         return authError("EMAIL_NOT_FOUND");
                     }
                     // Comes before the disabled test, so this route answers USER_DISABLED only
                     // when the password was right.
                     if (textOf(account->value("password", Json())) != password) {
                         return authError("INVALID_PASSWORD");
                     }
                     if (isDisabled(*account)) {
                         return authError("USER_DISABLED");
                     }
                     (*account)["lastLoginAt"] = std::to_string(nowMs());
                     Json answer = {{"kind", "identitytoolkit#VerifyPasswordResponse"},
                                    {"registered", true},
                                    {"localId", (*account)["localId"]},
                                    {"email", email}};
                     if (account->contains("displayName")) {
                         answer["displayName"] = (*account)["displayName"];
                     }
                     // The account pointer is still good here: addTokens appends to the refresh
                     // token array, not to the accounts.
                     addTokens(answer, store, *account);
                     return Response::json(answer);
                 }));

    server.route("POST", kIdentity + "/accounts:lookup", keyed([&server](const Request& req) {
                     const Json body = req.json();
                     auto found = accountOfIdToken(
                         server.store(), textOf(body.is_object() ? body.value("idToken", Json()) : Json()));
                     if (auto* error = std::get_if<Response>(&found)) {
                         return *error;
                     }
                     const Json& account = *std::get<Json*>(found);
                     return Response::json(Json{{"kind", "identitytoolkit#GetAccountInfoResponse"},
                                                {"users", Json::array({userInfo(account)})}});
                 }));

    server.route("POST", kIdentity + "/accounts:update", keyed([&server](const Request& req) {
                     const Json body = req.json();
                     if (!body.is_object()) {
                         return authError("INVALID_ARGUMENT");
                     }
                     Json& store = server.store();
                     auto found = accountOfIdToken(store, textOf(body.value("idToken", Json())));
                     if (auto* error = std::get_if<Response>(&found)) {
                         return *error;
                     }
                     Json& account = *std::get<Json*>(found);
                     bool newTokens = false;
                     if (body.contains("password")) {
                         const std::string password = textOf(body["password"]);
                         // This is the last refusal and precedes the first write, so a password
                         // that is too short leaves the display name untouched too.
                         if (password.size() < 6) {
                             return authError("WEAK_PASSWORD : Password should be at least 6 characters");
                         }
                         account["password"] = password;
                         newTokens = true;
                     }
                     if (body.contains("displayName") && body["displayName"].is_string()) {
                         account["displayName"] = body["displayName"];
                     }
                     // Runs after the new name is set, so a request that both sets and deletes the
                     // display name ends without one.
                     if (body.contains("deleteAttribute") && body["deleteAttribute"].is_array()) {
                         for (const auto& attribute : body["deleteAttribute"]) {
                             if (textOf(attribute) == "DISPLAY_NAME") {
                                 account.erase("displayName");
                             }
                         }
                     }
                     Json answer = {{"kind", "identitytoolkit#SetAccountInfoResponse"},
                                    {"localId", account["localId"]},
                                    {"emailVerified", false},
                                    {"providerUserInfo", providerInfo(account)},
                                    {"email", account.value("email", "")}};
                     if (account.contains("displayName")) {
                         answer["displayName"] = account["displayName"];
                     }
                     answer["passwordHash"] = "UkVEQUNURUQ=";
                     // Tokens are issued only for a password change that asks for them; changing
                     // the name alone returns none.
                     if (newTokens && body.value("returnSecureToken", false) == true) {
                         addTokens(answer, store, account);
                     }
                     return Response::json(answer);
                 }));

    server.route("POST", kIdentity + "/accounts:delete", keyed([&server](const Request& req) {
                     const Json body = req.json();
                     Json& store = server.store();
                     auto found = accountOfIdToken(
                         store, textOf(body.is_object() ? body.value("idToken", Json()) : Json()));
                     if (auto* error = std::get_if<Response>(&found)) {
                         return *error;
                     }
                     removeAccount(store, textOf(std::get<Json*>(found)->value("localId", Json())));
                     return Response::json(Json{{"kind", "identitytoolkit#DeleteAccountResponse"}});
                 }));

    server.route("POST", kSecureToken + "/token", keyed([&server](const Request& req) {
                     const Json fields = formOrJson(req);
                     if (textOf(fields.value("grant_type", Json())) != "refresh_token") {
                         return authError("INVALID_GRANT_TYPE");
                     }
                     const std::string token = textOf(fields.value("refresh_token", Json()));
                     if (token.empty()) {
                         return authError("MISSING_REFRESH_TOKEN");
                     }
                     Json& store = server.store();
                     const Json* issued = nullptr;
                     for (const auto& entry : collection(store, "auth_refresh_tokens")) {
                         if (textOf(entry.value("token", Json())) == token) {
                             issued = &entry;
                             break;
                         }
                     }
                     if (issued == nullptr) {
                         return authError("INVALID_REFRESH_TOKEN");
                     }
                     Json* account = findAccount(store, "localId", textOf(issued->value("localId", Json())));
                     if (account == nullptr) {
                         return authError("USER_NOT_FOUND");
                     }
                     if (isDisabled(*account)) {
                         return authError("USER_DISABLED");
                     }
                     // issuedAtMs is in milliseconds, so validSince is scaled first: a cutoff of
                     // 1700000000 becomes 1700000000000, and a token issued at 1700000000400
                     // passes.
                     if (numberOf(issued->value("issuedAtMs", Json(0))) <
                         numberOf(account->value("validSince", Json(0))) * 1000) {
                         return authError("TOKEN_EXPIRED"); // revoked since it was issued
                     }
                     const std::string idToken = makeIdToken(*account);
                     // The same refresh token goes back to the client and no new entry is stored,
                     // so it can be used again for the next refresh. access_token and id_token
                     // carry the same string.
                     return Response::json(Json{{"access_token", idToken},
                                                {"expires_in", std::to_string(kTokenLifetimeSeconds)},
                                                {"id_token", idToken},
                                                {"project_id", "12345"},
                                                {"refresh_token", token},
                                                {"token_type", "Bearer"},
                                                {"user_id", (*account)["localId"]}});
                 }));

    // Administration, as the emulator offers it to the Admin SDK.
    server.route("POST", kIdentity + "/projects/:project/accounts:update", [&server](const Request& req) {
        if (!isOwner(req)) {
            return authError("INSUFFICIENT_PERMISSION", 403);
        }
        const Json body = req.json();
        Json* account = body.is_object()
                            ? findAccount(server.store(), "localId", textOf(body.value("localId", Json())))
                            : nullptr;
        if (account == nullptr) {
            return authError("USER_NOT_FOUND");
        }
        if (body.contains("disableUser")) {
            (*account)["disabled"] = body["disableUser"] == true;
        }
        // Moving validSince forward revokes sessions: with "1700000500", tokens issued at
        // 1700000400 are refused by accountOfIdToken and by the token route.
        if (body.contains("validSince")) {
            (*account)["validSince"] = textOf(body["validSince"]);
        }
        if (body.contains("displayName") && body["displayName"].is_string()) {
            (*account)["displayName"] = body["displayName"];
        }
        return Response::json(Json{{"kind", "identitytoolkit#SetAccountInfoResponse"},
                                   {"localId", (*account)["localId"]},
                                   {"email", account->value("email", "")}});
    });

    server.route("POST", kIdentity + "/projects/:project/accounts:delete", [&server](const Request& req) {
        if (!isOwner(req)) {
            return authError("INSUFFICIENT_PERMISSION", 403);
        }
        const Json body = req.json();
        const std::string localId = body.is_object() ? textOf(body.value("localId", Json())) : "";
        // removeAccount does not tell whether it found anything, so this lookup supplies the error
        // answer.
        if (findAccount(server.store(), "localId", localId) == nullptr) {
            return authError("USER_NOT_FOUND");
        }
        removeAccount(server.store(), localId);
        return Response::json(Json{{"kind", "identitytoolkit#DeleteAccountResponse"}});
    });

    server.route("DELETE", "/emulator/v1/projects/:project/accounts", [&server](const Request&) {
        // Both arrays are emptied together, so no refresh token outlives its account. ID tokens
        // already handed out are not stored; they then answer USER_NOT_FOUND.
        server.store()["auth_accounts"] = Json::array();
        server.store()["auth_refresh_tokens"] = Json::array();
        return Response::json(Json::object());
    });
}

// Set during static initialisation, for the side effect of the call. The order of such
// initialisers across translation units is unspecified, so these routes should not rely on another
// file's being registered first.
const bool registered = addRegistrar(&registerAuthRoutes);

} // namespace
} // namespace clubsim
