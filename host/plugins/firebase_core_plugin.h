#pragma once

#include "core/channels/channel_codec.h"
#include "engine/plugin_registrar.h"

#include <QString>
#include <optional>
#include <string>

inline constexpr const char* kFirebaseCoreRegistrationName = "FirebaseCorePluginCApi";

// The options of a Firebase app.
struct FirebaseOptions {
    std::string apiKey;
    std::string projectId;
    std::string authDomain;
    std::string storageBucket;

    // From the settings file's FIREBASE_API_KEY and FIREBASE_PROJECT_ID; the domain and bucket
    // follow from the project. Nothing (with `error` set) when either key is missing or empty.
    static std::optional<FirebaseOptions> fromSettings(const QHash<QString, QString>& values,
                                                       std::string* error);
};

// The Firebase core plug-in, on "zelk/firebase_core":
//   initializeApp {} -> {"name": "[DEFAULT]", "options": {"projectId", "authDomain",
//                        "storageBucket"}}
// builds the default app from the settings file (read at each call). Failures: "settings-missing"
// (the file cannot be read), "invalid-options" (a key is missing or empty). The API key is never
// sent back.
void registerFirebaseCorePlugin(const PluginRegistrar& registrar, const QString& settingsFile);

// The default app once initializeApp succeeded (for the host's other plug-ins).
std::optional<FirebaseOptions> firebaseDefaultApp();
void resetFirebaseAppsForTests();
