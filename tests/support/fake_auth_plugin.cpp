/*
 * Answers authentication calls from an in-memory list of accounts. handle() decodes and counts a
 * call, then chooses the answer by method; sign-ins end in answerSignIn(), at once or through
 * release(), and sign-outs in finishSignOut(), at once or from a timer. The signed-in user is kept
 * only as m_uid and looked up in the accounts when needed. A change of user is sent on the event
 * channel before the call gets its answer. The messenger is borrowed and must outlive this object,
 * whose destructor still uses it.
 */
#include "support/fake_auth_plugin.h"

#include "services/auth_service.h"

#include <QTimer>
#include <utility>

namespace {
const QString kChannel = QString::fromLatin1(FirebaseAuth::kChannel);
const QString kEventChannel = QString::fromLatin1(FirebaseAuth::kEventChannel);
} // namespace

FakeAuthPlugin::FakeAuthPlugin(BinaryMessenger* messenger)
    : m_messenger(messenger)
{
    m_messenger->setMessageHandler(kChannel, [this](const QByteArray& message, BinaryMessenger::Reply reply) {
        handle(message, std::move(reply));
    });
}

FakeAuthPlugin::~FakeAuthPlugin()
{
    // Removed first, as the handler captures this object and no new call may come in while the
    // waiting sign-outs are answered.
    m_messenger->setMessageHandler(kChannel, nullptr);
    // Nobody waits for ever on a sign-out that the store never finished.
    for (const auto& reply : std::exchange(m_pendingSignOuts, {})) {
        (*reply)(channel_codec::failure("keychain-error", "La session enregistree n a pas pu etre effacee."));
    }
}

void FakeAuthPlugin::addAccount(const std::string& email, const std::string& password, const std::string& uid,
                                std::optional<std::string> displayName)
{
    m_accounts.push_back(Account{email, password, uid, std::move(displayName)});
}

// The account must have been added before: for an unknown uid signedIn() finds nothing, and the
// event carries a null user.
void FakeAuthPlugin::restoreSession(const std::string& uid)
{
    m_uid = uid;
    sendState();
}

std::optional<FakeAuthPlugin::Account> FakeAuthPlugin::signedIn() const
{
    if (!m_uid) {
        return std::nullopt;
    }
    for (const Account& account : m_accounts) {
        if (account.uid == *m_uid) {
            return account;
        }
    }
    return std::nullopt;
}

int FakeAuthPlugin::calls(const std::string& method) const
{
    const auto it = m_calls.find(method);
    return it == m_calls.end() ? 0 : it->second;
}

FakeAuthPlugin::Json FakeAuthPlugin::userJson() const
{
    const auto account = signedIn();
    if (!account) {
        return nullptr;
    }
    // An account without a name sends null, while an empty name stays an empty text.
    return Json{{"uid", account->uid},
                {"email", account->email},
                {"displayName", account->displayName ? Json(*account->displayName) : Json(nullptr)}};
}

void FakeAuthPlugin::sendState()
{
    m_messenger->send(kEventChannel, channel_codec::event("authStateChanged", userJson()));
}

void FakeAuthPlugin::handle(const QByteArray& message, BinaryMessenger::Reply reply)
{
    const Json call = channel_codec::decode(message);
    const std::string method = call.is_object() ? call.value("method", std::string()) : std::string();
    const Json args = call.is_object() && call.contains("args") ? call["args"] : Json::object();
    // Counted before the answer is chosen, so held, failed and unknown calls count too.
    ++m_calls[method];

    if (method == "currentUser") {
        reply(channel_codec::success(userJson()));
    } else if (method == "signInWithEmailAndPassword" || method == "createUserWithEmailAndPassword") {
        if (m_hold) {
            // The reply waits here until release(); holdSignIns(false) lets later calls through
            // but does not answer those already queued.
            m_held.push_back(Held{method, args, std::move(reply)});
            return;
        }
        answerSignIn(method, args, reply);
    } else if (method == "updateDisplayName") {
        for (Account& account : m_accounts) {
            if (m_uid && account.uid == *m_uid) {
                // A missing name is stored as an empty text, not as no name. It is stored before
                // the event, so that userJson() already shows it.
                account.displayName = args.value("displayName", std::string());
                m_messenger->send(kEventChannel, channel_codec::event("userChanged", userJson()));
                reply(channel_codec::success(userJson()));
                return;
            }
        }
        reply(channel_codec::failure("no-current-user", "Aucun utilisateur connecte."));
    } else if (method == "signOut") {
        if (m_failSignOut) {
            reply(
                channel_codec::failure("keychain-error", "La session enregistree n a pas pu etre effacee."));
            return;
        }
        if (m_signOutDelayMs > 0) {
            // Shared by the waiting list and the timer, which gives the reply an identity that
            // erase can find it by.
            auto pending = std::make_shared<BinaryMessenger::Reply>(std::move(reply));
            m_pendingSignOuts.push_back(pending);
            // m_timers is the context, so a timer still running when the plug-in is destroyed does
            // not fire on a dead object.
            QTimer::singleShot(m_signOutDelayMs, &m_timers, [this, pending] {
                // Off the list before it is answered, so the destructor cannot answer it a second
                // time.
                std::erase(m_pendingSignOuts, pending);
                finishSignOut(*pending);
            });
            return;
        }
        finishSignOut(reply);
    } else {
        reply(channel_codec::failure("not-implemented", "Operation inconnue."));
    }
}

void FakeAuthPlugin::finishSignOut(const BinaryMessenger::Reply& reply)
{
    // Signing out with nobody signed in succeeds without an event. With two delayed sign-outs, the
    // first sends the event and both get an answer.
    const bool hadUser = m_uid.has_value();
    m_uid.reset();
    if (hadUser) {
        sendState();
    }
    reply(channel_codec::success(nullptr));
}

void FakeAuthPlugin::answerSignIn(const std::string& method, const Json& args,
                                  const BinaryMessenger::Reply& reply)
{
    if (m_nextFailure) {
        // Copied and cleared before replying, because the reply may start another sign-in at once,
        // which must not meet the same failure.
        const auto [code, text] = *m_nextFailure;
        m_nextFailure.reset();
        reply(channel_codec::failure(code, text));
        return;
    }
    if (m_withoutUser) {
        reply(channel_codec::success(Json{{"user", nullptr}, {"isNewUser", false}}));
        return;
    }
    const std::string email = args.value("email", std::string());
    const std::string password = args.value("password", std::string());
    const bool create = method == "createUserWithEmailAndPassword";
    const Account* found = nullptr;
    // The search goes on to the end, so among accounts added with the same email the last one
    // counts.
    for (const Account& account : m_accounts) {
        if (account.email == email) {
            found = &account;
        }
    }
    if (create) {
        if (found != nullptr) {
            reply(channel_codec::failure("email-already-in-use",
                                         "Cet email est deja utilise par un autre compte."));
            return;
        }
        // The uid follows the size of the list: with two accounts already there, the new one is
        // "uid-3".
        m_accounts.push_back(
            Account{email, password, "uid-" + std::to_string(m_accounts.size() + 1), std::nullopt});
        found = &m_accounts.back();
    } else if (found == nullptr) {
        reply(channel_codec::failure("user-not-found", "Aucun compte ne correspond a cet email."));
        return;
    } else if (found->password != password) {
        reply(channel_codec::failure("wrong-password", "Mot de passe incorrect."));
        return;
    }
    // An empty m_uid differs from any uid, so a first sign-in counts as a change; signing the same
    // user in again sends no event.
    const bool changed = m_uid != found->uid;
    m_uid = found->uid;
    if (changed) {
        sendState(); // as the real plug-in: the event first, then the answer
    }
    reply(channel_codec::success(Json{{"user", userJson()}, {"isNewUser", create}}));
}

void FakeAuthPlugin::release()
{
    m_hold = false;
    // The calls are moved out first, so a reply that leads to a new held call does not alter the
    // list being walked.
    auto held = std::move(m_held);
    m_held.clear();
    for (const Held& call : held) {
        answerSignIn(call.method, call.args, call.reply);
    }
}
