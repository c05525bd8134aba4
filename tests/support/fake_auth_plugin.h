#pragma once

// A stand-in for the host's Firebase authentication plug-in, for screen tests: it answers on the
// same channels ("zelk/firebase_auth", events on "zelk/firebase_auth/events") with the same
// messages, from an in-memory list of accounts, and lets a test hold a sign-in, fail a sign-out
// or answer with an error of its choice.
//
//   FakeMessenger messenger;
//   FakeAuthPlugin plugin(&messenger);
//   plugin.addAccount("admin@club.fr", "secret1", "uid-admin", "Alice Martin");
//   AuthService::attach(&messenger);

#include "core/channels/binary_messenger.h"
#include "core/channels/channel_codec.h"
#include "support/fake_messenger.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FakeAuthPlugin {
public:
    using Json = channel_codec::Json;

    struct Account {
        std::string email;
        std::string password;
        std::string uid;
        std::optional<std::string> displayName;
    };

    explicit FakeAuthPlugin(BinaryMessenger* messenger);
    ~FakeAuthPlugin();

    void addAccount(const std::string& email, const std::string& password, const std::string& uid,
                    std::optional<std::string> displayName = std::nullopt);
    // Signs `uid` in as if a stored session had been restored (sends the state event).
    void restoreSession(const std::string& uid);

    // Sign-ins and account creations wait until release() while held.
    void holdSignIns(bool hold) { m_hold = hold; }
    // Answers the held calls (in order) and stops holding.
    void release();
    int heldCount() const { return static_cast<int>(m_held.size()); }

    // The next sign-in or account creation fails with this code and message (message may be empty).
    void failNextSignIn(std::string code, std::string message)
    {
        m_nextFailure = {{std::move(code), std::move(message)}};
    }
    // Sign-outs fail with "keychain-error" while set.
    void failSignOuts(bool fail) { m_failSignOut = fail; }
    // A slow secret store: a sign-out ends (session dropped, state event, answer) only `ms` after
    // it was asked, as the host's plug-in ends it once the store has forgotten the session. Sign-outs
    // still waiting when the plug-in goes away are answered with "keychain-error".
    void delaySignOuts(int ms) { m_signOutDelayMs = ms; }
    int pendingSignOuts() const { return static_cast<int>(m_pendingSignOuts.size()); }
    // Sign-ins succeed without a user in their answer (and without signing anybody in) while set.
    void answerWithoutUser(bool on) { m_withoutUser = on; }

    std::optional<Account> signedIn() const;
    // How many times `method` was called.
    int calls(const std::string& method) const;

private:
    struct Held {
        std::string method;
        Json args;
        BinaryMessenger::Reply reply;
    };

    void handle(const QByteArray& message, BinaryMessenger::Reply reply);
    void answerSignIn(const std::string& method, const Json& args, const BinaryMessenger::Reply& reply);
    void sendState();
    void finishSignOut(const BinaryMessenger::Reply& reply);
    Json userJson() const;

    BinaryMessenger* m_messenger;
    std::vector<Account> m_accounts;
    std::optional<std::string> m_uid;
    bool m_hold = false;
    bool m_failSignOut = false;
    bool m_withoutUser = false;
    int m_signOutDelayMs = 0;
    std::vector<std::shared_ptr<BinaryMessenger::Reply>> m_pendingSignOuts;
    QObject m_timers; // context of the delayed sign-outs
    std::optional<std::pair<std::string, std::string>> m_nextFailure;
    std::vector<Held> m_held;
    std::map<std::string, int> m_calls;
};
