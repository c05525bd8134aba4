/*
 * Drives the authentication plug-in against a chosen backend and keeps what comes out of it.
 * AuthBackend either owns a club server started in this process or points to an external emulator,
 * and its config() directs the plug-in there. PluginDriver::call() sends a request through the
 * messenger and waits for the answer, while the driver's handler collects events. The driver's raw
 * traffic and the lines of LogCapture can then be searched with containsAny() for texts that must
 * not appear.
 */
#pragma once

// Shared by the sign-in tests: a driver that calls the Firebase authentication plug-in and records
// what it sends, and the two auth backends the plug-in is tried against (the local club backend,
// and the official Auth emulator when FIREBASE_AUTH_EMULATOR_HOST names one).

#include "club_sim.h"
#include "core/channels/binary_messenger.h"
#include "core/channels/channel_codec.h"
#include "firebase_auth_plugin.h"
#include "support/fake_messenger.h"
#include "support/sim_fixture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUuid>
#include <memory>
#include <string>
#include <vector>

namespace fatest {

using Json = channel_codec::Json;

// The text of `object[key]`; "" when it is missing or not a text (a null display name).
inline std::string text(const Json& object, const char* key)
{
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) {
        return {};
    }
    return object[key].get<std::string>();
}

// Adds twelve random hexadecimal digits to the prefix, so that names do not collide on a backend
// that still holds data from earlier tests.
inline std::string unique(const char* prefix)
{
    return prefix + QUuid::createUuid().toString(QUuid::Id128).left(12).toLower().toStdString();
}

// Calls the plug-in's methods and keeps its events and every byte it sent back.
class PluginDriver {
public:
    struct Answer {
        bool ok = false;
        Json result;
        std::string code;
        std::string message;
    };

    explicit PluginDriver(FakeMessenger& messenger)
        : m_messenger(messenger)
    {
        // The messenger keeps one handler per channel, so a second driver on the same messenger
        // takes the events over from the first.
        messenger.setMessageHandler(QString::fromLatin1(FirebaseAuthPlugin::kEventChannel),
                                    [this](const QByteArray& message, BinaryMessenger::Reply reply) {
                                        // Kept as raw bytes before decoding, so a search of the
                                        // traffic also covers fields that the driver does not
                                        // read.
                                        traffic.push_back(message);
                                        const Json event = channel_codec::decode(message);
                                        events.emplace_back(event.value("event", std::string()),
                                                            event.value("data", Json()));
                                        reply({});
                                    });
    }
    ~PluginDriver()
    {
        m_messenger.setMessageHandler(QString::fromLatin1(FirebaseAuthPlugin::kEventChannel), nullptr);
    }

    Answer call(const std::string& method, const Json& args = Json::object(), int timeoutMs = 15000)
    {
        // Shared with the reply callback, which may run after call() has given up and returned; it
        // then still writes to live memory.
        auto answer = std::make_shared<std::optional<QByteArray>>();
        m_messenger.send(QString::fromLatin1(FirebaseAuthPlugin::kChannel), channel_codec::call(method, args),
                         [answer](const QByteArray& reply) { *answer = reply; });
        // Ends at once when the plug-in answered inside send(); otherwise the event loop has to
        // run for the answer to come.
        waitUntil([&] { return answer->has_value(); }, timeoutMs);
        Answer out;
        if (!answer->has_value()) {
            // A code of the driver's own, to tell silence from an error sent by the plug-in. An
            // answer that comes later is not added to the traffic.
            out.code = "test-timeout";
            return out;
        }
        traffic.push_back(**answer);
        const Json reply = channel_codec::decode(**answer);
        if (reply.is_object() && reply.contains("error")) {
            out.code = reply["error"].value("code", std::string());
            out.message = reply["error"].value("message", std::string());
            return out;
        }
        // The key is what counts, not its value: a null result, as after a sign-out, is still a
        // success. An answer with neither key leaves ok false and the code empty.
        out.ok = reply.is_object() && reply.contains("result");
        out.result = out.ok ? reply["result"] : Json();
        return out;
    }

    Answer signUp(const std::string& email, const std::string& password)
    {
        return call("createUserWithEmailAndPassword", Json{{"email", email}, {"password", password}});
    }
    Answer signIn(const std::string& email, const std::string& password)
    {
        return call("signInWithEmailAndPassword", Json{{"email", email}, {"password", password}});
    }

    // Events named `name`, in order.
    std::vector<Json> eventsNamed(const std::string& name) const
    {
        std::vector<Json> out;
        for (const auto& [event, data] : events) {
            if (event == name) {
                out.push_back(data);
            }
        }
        return out;
    }

    std::vector<std::pair<std::string, Json>> events;
    // Answers and events together, undecoded.
    std::vector<QByteArray> traffic;

private:
    FakeMessenger& m_messenger;
};

// The backend the plug-in talks to.
class AuthBackend {
public:
    static constexpr const char* kProject = "demo-zelk";

    static std::unique_ptr<AuthBackend> clubSim()
    {
        // The constructor is private, which std::make_unique cannot reach.
        auto backend = std::unique_ptr<AuthBackend>(new AuthBackend);
        backend->m_sim = std::make_unique<clubsim::Server>();
        backend->m_sim->start();
        backend->m_host = "127.0.0.1:" + std::to_string(backend->m_sim->port());
        return backend;
    }

    // Null when no emulator is running for the tests.
    static std::unique_ptr<AuthBackend> emulator()
    {
        const QByteArray host = qgetenv("FIREBASE_AUTH_EMULATOR_HOST");
        if (host.isEmpty()) {
            return nullptr;
        }
        auto backend = std::unique_ptr<AuthBackend>(new AuthBackend);
        backend->m_host = host.toStdString();
        return backend;
    }

    // "club-sim" or "emulator": test rows name the backend they need.
    static std::unique_ptr<AuthBackend> named(const QString& name)
    {
        // Names other than "emulator" give the club server. The emulator may be null, so the
        // caller has to check before using it.
        return name == QLatin1String("emulator") ? emulator() : clubSim();
    }

    ~AuthBackend()
    {
        // An emulator was started elsewhere and is left running.
        if (m_sim) {
            m_sim->stop();
        }
    }

    bool isEmulator() const { return !m_sim; }
    // Null for the emulator; the backend keeps ownership.
    clubsim::Server* sim() const { return m_sim.get(); }
    const std::string& host() const { return m_host; }

    FirebaseAuthConfig config(const QString& keychainService) const
    {
        // For one backend only the keychain service varies, so two configs with the same service
        // describe the same plug-in set-up.
        FirebaseAuthConfig config;
        config.apiKey = m_apiKey;
        config.projectId = kProject;
        config.emulatorHost = m_host;
        config.keychainService = keychainService;
        // One request and one store access can take 10 s together, less than the 15 s call() waits
        // by default, so the plug-in's own time-out error can arrive before "test-timeout".
        config.requestTimeoutMs = 5000;
        config.storeTimeoutMs = 5000;
        return config;
    }
    const std::string& apiKey() const { return m_apiKey; }

    // Administration calls, as the emulator takes them from the Admin SDK.
    bool disableUser(const std::string& uid)
    {
        return admin("accounts:update", Json{{"localId", uid}, {"disableUser", true}});
    }
    bool deleteUser(const std::string& uid) { return admin("accounts:delete", Json{{"localId", uid}}); }
    // Revokes every refresh token issued so far (the emulator does not check this on refresh).
    bool revokeTokens(const std::string& uid)
    {
        // Rounded up to a whole second: 1700000000250 ms gives 1700000001, while 1700000000000 ms
        // stays 1700000000. Rounding down would give 1700000000 in both cases and leave tokens
        // issued earlier in the current second valid.
        const qint64 seconds = (QDateTime::currentMSecsSinceEpoch() + 999) / 1000;
        return admin("accounts:update", Json{{"localId", uid}, {"validSince", std::to_string(seconds)}});
    }

private:
    AuthBackend() = default;

    bool admin(const std::string& method, const Json& body)
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(QString::fromStdString(
            "http://" + m_host + "/identitytoolkit.googleapis.com/v1/projects/" + kProject + "/" + method)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        // The token that Firebase emulators accept for administrator rights.
        request.setRawHeader("Authorization", "Bearer owner");
        QNetworkReply* reply = network.post(request, QByteArray::fromStdString(body.dump()));
        waitUntil([reply] { return reply->isFinished(); }, 10000);
        // A reply also finishes when the request fails, so the status is checked too; a time-out
        // gives false.
        const bool ok =
            reply->isFinished() && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
        reply->deleteLater();
        return ok;
    }

    std::unique_ptr<clubsim::Server> m_sim;
    std::string m_host;
    // Random for each backend, so a match in the traffic or the log comes from this key and not
    // from some fixed text.
    std::string m_apiKey = unique("test-api-key-");
};

// True when `text` holds any of `secrets` (empty secrets are ignored).
inline bool containsAny(const QByteArray& text, const std::vector<std::string>& secrets)
{
    for (const auto& secret : secrets) {
        // Every text contains the empty one, so a single empty secret would otherwise make the
        // answer true for any input.
        if (!secret.empty() && text.contains(QByteArray::fromStdString(secret))) {
            return true;
        }
    }
    return false;
}

// Every message Qt's logging received while installed.
class LogCapture {
public:
    // The previous handler is replaced, not called, so messages are only recorded meanwhile.
    // Nested captures must end in reverse order, since each puts back the handler it found.
    LogCapture() { m_previous = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    static QByteArrayList& lines()
    {
        // Qt takes a plain function as handler, so the lines live in a static list. It is shared
        // by all captures and outlasts them: a test that wants only its own lines clears it first.
        static QByteArrayList all;
        return all;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        lines().append(message.toUtf8());
    }
    QtMessageHandler m_previous = nullptr;
};

} // namespace fatest
