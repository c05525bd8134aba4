/*
 * Answers authentication calls arriving on a message channel and holds the one signed-in session,
 * in memory and in the secret store. Calls wait in a queue until the stored session has been
 * restored, then dispatch() passes each to its handler. Handlers work through asynchronous REST
 * calls whose callbacks update the session, save it, send an event and only then reply. Since
 * sign-ins and sign-outs can overlap with those calls, callbacks that depend on an existing
 * session compare the m_generation they captured with the current one before changing anything.
 */
#include "firebase_auth_plugin.h"

#include "engine/plugin_registrar.h"

#include <QDateTime>
#include <QPointer>

namespace {

using Json = FirebaseAuthPlugin::Json;

// An ID token this close to its end is refreshed before use.
constexpr std::int64_t kRefreshMarginMs = 5 * 60 * 1000;

// A missing key, a value of another type and arguments that are not an object all give an empty
// string, so handlers cannot tell them from an empty value. The contains() test must come first:
// reading an absent key of a const Json is undefined.
std::string stringArg(const Json& args, const char* key)
{
    if (args.is_object() && args.contains(key) && args[key].is_string()) {
        return args[key].get<std::string>();
    }
    return {};
}

void answer(const BinaryMessenger::Reply& reply, const QByteArray& message)
{
    if (reply) {
        reply(message);
    }
}

void fail(const BinaryMessenger::Reply& reply, const FirebaseAuthError& error)
{
    answer(reply, channel_codec::failure(error.code, error.message));
}

// The ID token is left out on purpose of the stored form: only the refresh token is kept, and
// restore() obtains a new ID token from it.
FirebaseStoredSession storedFrom(const FirebaseAccount& account, const FirebaseTokens& tokens)
{
    return FirebaseStoredSession{account.uid, account.email, account.displayName, tokens.refreshToken,
                                 tokens.expiresAtMs};
}

} // namespace

// Members are initialized in the order the header declares them, so the HTTP client, configuration
// and clock exist before m_rest receives them. The clock is passed as a lambda that calls nowMs()
// each time, which lets setNowProvider() take effect later.
FirebaseAuthPlugin::FirebaseAuthPlugin(BinaryMessenger* messenger, FirebaseAuthConfig config, QObject* parent,
                                       Restore restore)
    : QObject(parent)
    , m_messenger(messenger)
    , m_config(std::move(config))
    , m_nowMs([] { return QDateTime::currentMSecsSinceEpoch(); })
    , m_rest(m_http, m_config, [this] { return nowMs(); })
    , m_store(m_config.keychainService, storeKey(m_config), m_config.storeTimeoutMs)
{
    connect(&m_store, &FirebaseAuthStore::idle, this, &FirebaseAuthPlugin::storeIdle);
    if (m_messenger != nullptr) {
        m_messenger->setMessageHandler(QString::fromLatin1(kChannel),
                                       [this](const QByteArray& message, BinaryMessenger::Reply reply) {
                                           onMessage(message, std::move(reply));
                                       });
    }
    if (restore == Restore::AtOnce) {
        startRestore();
    }
}

void FirebaseAuthPlugin::startRestore()
{
    // A second restore would run finishRestore() again and could replace a session signed in since
    // the first one.
    if (m_restoreStarted) {
        return;
    }
    m_restoreStarted = true;
    restore();
}

// The handler captures this, so it is removed before anything else. Calls still queued for the
// restore are then answered with an error, so their senders are not left waiting.
FirebaseAuthPlugin::~FirebaseAuthPlugin()
{
    if (m_messenger != nullptr) {
        m_messenger->setMessageHandler(QString::fromLatin1(kChannel), nullptr);
    }
    for (const auto& call : m_waiting) {
        fail(call.reply, FirebaseAuthRest::makeError("internal-error"));
    }
}

// Project "demo" gives "firebase_auth/demo", or "firebase_auth/demo/emulator" with the emulator;
// an empty project id gives "firebase_auth/default". Changing this format would orphan the entries
// already stored, and users would appear signed out.
QString FirebaseAuthPlugin::storeKey(const FirebaseAuthConfig& config)
{
    const QString project =
        config.projectId.empty() ? QStringLiteral("default") : QString::fromStdString(config.projectId);
    return QStringLiteral("firebase_auth/") + project +
           (config.usesEmulator() ? QStringLiteral("/emulator") : QString());
}

void FirebaseAuthPlugin::setNowProvider(std::function<std::int64_t()> nowMs)
{
    m_nowMs = std::move(nowMs);
}

std::int64_t FirebaseAuthPlugin::nowMs() const
{
    return m_nowMs();
}

void FirebaseAuthPlugin::onMessage(const QByteArray& message, BinaryMessenger::Reply reply)
{
    const Json decoded = channel_codec::decode(message);
    // A malformed message is refused at once, even during the restore. Missing args become an
    // empty object; an explicit null is kept and later read as empty strings by stringArg().
    if (!decoded.is_object() || !decoded.contains("method") || !decoded["method"].is_string()) {
        fail(reply, FirebaseAuthRest::makeError("invalid-argument"));
        return;
    }
    Call call{decoded["method"].get<std::string>(), decoded.value("args", Json::object()), std::move(reply)};
    if (!m_ready) {
        // Nothing is answered before the stored session has been restored.
        m_waiting.push_back(std::move(call));
        return;
    }
    dispatch(std::move(call));
}

void FirebaseAuthPlugin::dispatch(Call call)
{
    if (call.method == "signInWithEmailAndPassword") {
        signIn(std::move(call), false);
    } else if (call.method == "createUserWithEmailAndPassword") {
        signIn(std::move(call), true);
    } else if (call.method == "updateDisplayName") {
        updateDisplayName(std::move(call));
    } else if (call.method == "signOut") {
        signOut(std::move(call));
    } else if (call.method == "currentUser") {
        answer(call.reply, channel_codec::success(userJson()));
    } else {
        fail(call.reply, FirebaseAuthRest::makeError("not-implemented"));
    }
}

// ---- start: restore the stored session ----

void FirebaseAuthPlugin::restore()
{
    // Load, refresh, then look up the profile; every path ends in exactly one finishRestore(). No
    // generation check is needed, because calls are held back until m_ready is set and nothing
    // else can change the session meanwhile.
    m_store.load([this](FirebaseAuthStore::Status status, std::optional<FirebaseStoredSession> stored) {
        if (status == FirebaseAuthStore::Status::Corrupt) {
            m_store.remove();
        }
        if (status != FirebaseAuthStore::Status::Ok || !stored) {
            finishRestore(std::nullopt);
            return;
        }
        const FirebaseAccount storedAccount{stored->uid, stored->email, stored->displayName};
        const std::string refreshToken = stored->refreshToken;
        m_rest.refresh(refreshToken,
                       [this, storedAccount, refreshToken](FirebaseOutcome<FirebaseSignInResult> refreshed) {
                           if (!refreshed.ok()) {
                               if (FirebaseAuthRest::endsSession(refreshed.error->code)) {
                                   m_store.remove();
                                   finishRestore(std::nullopt);
                               } else {
                                   // Offline or the service failed: the user stays signed in with what was
                                   // kept; the token is refreshed when it is next needed.
                                   finishRestore(Session{storedAccount, FirebaseTokens{{}, refreshToken, 0}});
                               }
                               return;
                           }
                           // A token that belongs to another account than the stored one is not
                           // trusted for either: the entry is removed and the run starts signed
                           // out.
                           if (refreshed.value.account.uid != storedAccount.uid) {
                               m_store.remove();
                               finishRestore(std::nullopt);
                               return;
                           }
                           const FirebaseTokens tokens = refreshed.value.tokens;
                           m_rest.lookup(tokens.idToken, [this, storedAccount,
                                                          tokens](FirebaseOutcome<FirebaseAccount> found) {
                               if (!found.ok()) {
                                   if (FirebaseAuthRest::endsSession(found.error->code)) {
                                       m_store.remove();
                                       finishRestore(std::nullopt);
                                   } else {
                                       // Only the profile could not be read, so the stored names
                                       // are used with the new tokens. The new tokens matter, as
                                       // the old refresh token may have been replaced.
                                       finishRestore(Session{storedAccount, tokens});
                                   }
                                   return;
                               }
                               if (found.value.uid != storedAccount.uid) {
                                   m_store.remove();
                                   finishRestore(std::nullopt);
                                   return;
                               }
                               finishRestore(Session{found.value, tokens});
                           });
                       });
    });
}

void FirebaseAuthPlugin::finishRestore(std::optional<Session> session)
{
    m_session = std::move(session);
    // Nothing is removed here when there is no session: the paths that reject an entry have
    // already removed it, and one that merely could not be read is left for the next start.
    if (m_session) {
        persist(); // the names may have changed and the refresh token may have rotated
    }
    // Set before the event and the queued calls, so a call that arrives during either is
    // dispatched directly and not added to a queue that is no longer read. Listeners get the first
    // state before any queued call is answered.
    m_ready = true;
    sendEvent("authStateChanged", userJson());
    emit ready();
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto& call : waiting) {
        dispatch(std::move(call));
    }
}

// ---- calls ----

void FirebaseAuthPlugin::signIn(Call call, bool create)
{
    const std::string email = stringArg(call.args, "email");
    const std::string password = stringArg(call.args, "password");
    auto done = [this, create, reply = std::move(call.reply)](FirebaseOutcome<FirebaseSignInResult> outcome) {
        if (!outcome.ok()) {
            fail(reply, *outcome.error);
            return;
        }
        // The sign-in answer does not always carry the whole profile (the display name): read
        // the account, as the official clients do, before reporting the user.
        const FirebaseSignInResult signedIn = outcome.value;
        m_rest.lookup(
            signedIn.tokens.idToken, [this, create, reply, signedIn](FirebaseOutcome<FirebaseAccount> found) {
                FirebaseAccount account = signedIn.account;
                // The lookup only enriches the result: if it fails or names another uid, the
                // sign-in still succeeds with the account from the sign-in answer.
                if (found.ok() && found.value.uid == account.uid) {
                    account = found.value;
                }
                // Must precede the reply, which reads the user from m_session. The event is
                // therefore sent before the reply.
                setSession(Session{account, signedIn.tokens});
                answer(reply, channel_codec::success(Json{{"user", userJson()}, {"isNewUser", create}}));
            });
    };
    if (create) {
        m_rest.signUp(email, password, std::move(done));
    } else {
        m_rest.signInWithPassword(email, password, std::move(done));
    }
}

// Calls next exactly once, with no value when the session's ID token can be used or with the error
// otherwise. It may do so before returning, when there is no session or the token is still good,
// so callers must be ready for both.
void FirebaseAuthPlugin::withFreshIdToken(std::function<void(std::optional<FirebaseAuthError>)> next)
{
    if (!m_session) {
        next(FirebaseAuthRest::makeError("no-current-user"));
        return;
    }
    // The margin is 300,000 ms: a token with 300,001 ms left is used as it is, one with exactly
    // 300,000 ms left is refreshed.
    if (!m_session->tokens.idToken.empty() && m_session->tokens.expiresAtMs - nowMs() > kRefreshMarginMs) {
        next(std::nullopt);
        return;
    }
    const quint64 generation = m_generation;
    const std::string uid = m_session->account.uid;
    m_rest.refresh(m_session->tokens.refreshToken, [this, generation, uid, next = std::move(next)](
                                                       FirebaseOutcome<FirebaseSignInResult> refreshed) {
        // The user signed out or signed in again during the refresh; these tokens belong to the
        // earlier session and must not overwrite the present one.
        if (generation != m_generation || !m_session) {
            next(FirebaseAuthRest::makeError("no-current-user"));
            return;
        }
        if (!refreshed.ok() || refreshed.value.account.uid != uid) {
            const FirebaseAuthError error =
                refreshed.ok() ? FirebaseAuthRest::makeError("user-token-expired") : *refreshed.error;
            // Only errors that end the session sign the user out. After others, such as a lost
            // connection, the session stays and the next call tries the refresh again.
            if (FirebaseAuthRest::endsSession(error.code)) {
                dropSessionAfterRefusal();
            }
            next(error);
            return;
        }
        // Compared before the assignment below overwrites the old token. Without rotation nothing
        // is written: the ID token is not stored, and restore() refreshes whatever expiry was
        // saved.
        const bool rotated = refreshed.value.tokens.refreshToken != m_session->tokens.refreshToken;
        m_session->tokens = refreshed.value.tokens;
        if (rotated) {
            persist();
        }
        next(std::nullopt);
    });
}

void FirebaseAuthPlugin::updateDisplayName(Call call)
{
    const std::string name = stringArg(call.args, "displayName");
    if (!m_session) {
        fail(call.reply, FirebaseAuthRest::makeError("no-current-user"));
        return;
    }
    // Captured before the token step, so that a change of session during either of the two
    // requests is noticed.
    const quint64 generation = m_generation;
    withFreshIdToken(
        [this, name, generation, reply = std::move(call.reply)](std::optional<FirebaseAuthError> error) {
            if (error) {
                fail(reply, *error);
                return;
            }
            if (generation != m_generation || !m_session) {
                fail(reply, FirebaseAuthRest::makeError("no-current-user"));
                return;
            }
            m_rest.updateDisplayName(
                m_session->tokens.idToken, name,
                [this, generation, reply](FirebaseOutcome<FirebaseSignInResult> updated) {
                    const bool current = generation == m_generation && m_session.has_value();
                    if (!updated.ok()) {
                        // A refusal for an earlier session must not sign out the user who is
                        // present now.
                        if (current && FirebaseAuthRest::endsSession(updated.error->code)) {
                            dropSessionAfterRefusal();
                        }
                        fail(reply, *updated.error);
                        return;
                    }
                    if (!current || updated.value.account.uid != m_session->account.uid) {
                        // Signed out or another user meanwhile: the answer concerns that account only.
                        answer(reply, channel_codec::success(userJson(updated.value.account)));
                        return;
                    }
                    m_session->account.displayName = updated.value.account.displayName;
                    // An answer without an email leaves the known one in place, whereas the
                    // display name is always taken from the answer.
                    if (updated.value.account.email) {
                        m_session->account.email = updated.value.account.email;
                    }
                    // Tokens are replaced only as a pair: accepting an ID token without a refresh
                    // token would leave the session unable to renew itself.
                    if (!updated.value.tokens.idToken.empty() && !updated.value.tokens.refreshToken.empty()) {
                        m_session->tokens = updated.value.tokens;
                    }
                    persist();
                    sendEvent("userChanged", userJson());
                    answer(reply, channel_codec::success(userJson()));
                });
        });
}

void FirebaseAuthPlugin::signOut(Call call)
{
    // Answers that arrive for the session being closed change nothing any more.
    const quint64 generation = ++m_generation;
    // The session stays in memory until the store has removed its entry, so a failed removal
    // leaves the user signed in both here and at the next start.
    m_store.remove([this, generation, reply = std::move(call.reply)](FirebaseAuthStore::Status status) {
        if (status == FirebaseAuthStore::Status::Failed) {
            // The entry is still there: a "successful" sign-out would come back at the next start.
            fail(reply, FirebaseAuthRest::makeError("keychain-error"));
            return;
        }
        // A different generation means another sign-in or sign-out came in during the removal;
        // that newer state is left alone.
        if (generation == m_generation) {
            const bool hadUser = m_session.has_value();
            m_session.reset();
            // Calls begun during the removal captured the first bump. From generation 4, sign-out
            // sets 5, a name change started meanwhile captures 5, and this sets 6, so its late
            // answer is ignored.
            ++m_generation;
            if (hadUser) {
                sendEvent("authStateChanged", nullptr);
            }
        }
        answer(reply, channel_codec::success(nullptr));
    });
}

// ---- state ----

void FirebaseAuthPlugin::setSession(std::optional<Session> session)
{
    // Read before the session is replaced, since the uids decide the event: none to A, A to B and
    // A to none send authStateChanged, A to A sends userChanged, none to none sends nothing.
    const std::optional<std::string> before =
        m_session ? std::optional(m_session->account.uid) : std::nullopt;
    m_session = std::move(session);
    ++m_generation;
    persist();
    const std::optional<std::string> after = m_session ? std::optional(m_session->account.uid) : std::nullopt;
    if (before != after) {
        sendEvent("authStateChanged", userJson());
    } else if (m_session) {
        sendEvent("userChanged", userJson());
    }
}

// Going through setSession() also removes the stored entry, reports the sign-out and bumps the
// generation, so other requests of the refused session change nothing when they return.
void FirebaseAuthPlugin::dropSessionAfterRefusal()
{
    setSession(std::nullopt);
}

// Brings the store in line with m_session, so it must run after the session is changed. No
// callback is passed: a failed save does not alter the answer to the call that caused it.
void FirebaseAuthPlugin::persist()
{
    if (m_session) {
        m_store.save(storedFrom(m_session->account, m_session->tokens));
    } else {
        m_store.remove();
    }
}

void FirebaseAuthPlugin::sendEvent(const char* name, const Json& data)
{
    if (m_messenger != nullptr) {
        m_messenger->send(QString::fromLatin1(kEventChannel), channel_codec::event(name, data));
    }
}

// Both optional fields are always present, as null when unknown, so receivers need not test for
// missing keys.
Json FirebaseAuthPlugin::userJson(const FirebaseAccount& account)
{
    Json user = Json::object();
    user["uid"] = account.uid;
    user["email"] = account.email ? Json(*account.email) : Json(nullptr);
    user["displayName"] = account.displayName ? Json(*account.displayName) : Json(nullptr);
    return user;
}

Json FirebaseAuthPlugin::userJson() const
{
    return m_session ? userJson(m_session->account) : Json(nullptr);
}

FirebaseAuthPlugin* registerFirebaseAuthPlugin(const PluginRegistrar& registrar, const QString& settingsFile)
{
    // Nothing is restored yet: calls that arrive before the first frame wait in m_waiting.
    auto* plugin = new FirebaseAuthPlugin(registrar.messenger(), FirebaseAuthConfig::fromSettingsFile(settingsFile),
                                          registrar.owner(), FirebaseAuthPlugin::Restore::OnRequest);
    // The registrar's owner may destroy the plug-in before the first frame is shown; the QPointer
    // then turns null and the restore is skipped.
    registrar.afterFirstFrame([plugin = QPointer<FirebaseAuthPlugin>(plugin)]() {
        if (plugin) {
            plugin->startRestore();
        }
    });
    return plugin;
}
