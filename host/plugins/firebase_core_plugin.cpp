/*
 * Serves the call that builds the Firebase options from the settings file and keeps them as the
 * default app for the whole process. A message passes through parsing, the method check, the file
 * read and the option check, each with its own error reply, and the options are stored only after
 * the last one. Other code reads them through firebaseDefaultApp, which stays empty until then.
 */
#include "firebase_core_plugin.h"

#include "plugin_call.h"
#include "core/settings_text.h"

#include <QDir>

namespace {
const char* const kChannel = "zelk/firebase_core";

std::optional<FirebaseOptions>& defaultApp()
{
    // Created on first use and shared by the handler, the getter and the test reset, which change
    // it through the returned reference.
    static std::optional<FirebaseOptions> app;
    return app;
}
} // namespace

std::optional<FirebaseOptions> FirebaseOptions::fromSettings(const QHash<QString, QString>& values,
                                                             std::string* error)
{
    FirebaseOptions options;
    // An absent key yields an empty string and trimming empties a blank one, so both count as
    // missing below.
    options.apiKey = values.value(QStringLiteral("FIREBASE_API_KEY")).trimmed().toStdString();
    options.projectId = values.value(QStringLiteral("FIREBASE_PROJECT_ID")).trimmed().toStdString();
    std::string missing;
    if (options.apiKey.empty()) {
        missing = "FIREBASE_API_KEY";
    }
    if (options.projectId.empty()) {
        // With both keys empty the error reads "FIREBASE_API_KEY and FIREBASE_PROJECT_ID missing
        // or empty".
        missing += missing.empty() ? "FIREBASE_PROJECT_ID" : " and FIREBASE_PROJECT_ID";
    }
    if (!missing.empty()) {
        if (error != nullptr) {
            *error = missing + " missing or empty";
        }
        return std::nullopt;
    }
    // Project "demo" gives "demo.firebaseapp.com" and "demo.appspot.com".
    options.authDomain = options.projectId + ".firebaseapp.com";
    options.storageBucket = options.projectId + ".appspot.com";
    return options;
}

std::optional<FirebaseOptions> firebaseDefaultApp()
{
    return defaultApp();
}

void resetFirebaseAppsForTests()
{
    defaultApp().reset();
}

void registerFirebaseCorePlugin(const PluginRegistrar& registrar, const QString& settingsFile)
{
    BinaryMessenger* messenger = registrar.messenger();
    if (messenger == nullptr) {
        return;
    }
    // The handler outlives this call, so it holds its own copy of the path.
    messenger->setMessageHandler(QString::fromLatin1(kChannel), [settingsFile](const QByteArray& message,
                                                                               BinaryMessenger::Reply reply) {
        const std::optional<PluginCall> call = PluginCall::parse(message);
        if (!call) {
            replyNotACall(reply);
            return;
        }
        if (call->method != "initializeApp") {
            replyUnknownMethod(reply, call->method);
            return;
        }
        const auto values = settings_text::read(settingsFile);
        if (!values) {
            reply(channel_codec::failure("settings-missing",
                                         "Cannot read the settings file " +
                                             QDir::toNativeSeparators(settingsFile).toStdString()));
            return;
        }
        std::string error;
        const std::optional<FirebaseOptions> options = FirebaseOptions::fromSettings(*values, &error);
        if (!options) {
            reply(channel_codec::failure("invalid-options", error));
            return;
        }
        // Reached only with complete options: a failed call leaves an earlier app in place, a
        // later success replaces it.
        defaultApp() = options;
        reply(channel_codec::success(channel_codec::Json{
            {"name", "[DEFAULT]"},
            {"options",
             {{"projectId", options->projectId},
              {"authDomain", options->authDomain},
              {"storageBucket", options->storageBucket}}},
        }));
    });
}
