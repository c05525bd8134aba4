#pragma once

#include "services/api/json_read.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

namespace app {
// The module's start-up, each step awaited before the next:
//   1. the toolkit (application identity, version);
//   2. the system status bar (none on the desktop: nothing to set);
//   3. the settings file (Engine::settingsFile(); a missing or empty file throws SettingsError
//      naming it);
//   4. the default Firebase app (the host's Firebase core plug-in, options from the settings
//      file), then the authentication bound to the host's plug-in;
//   5. the local desktop notifications (a failure is left behind: the application runs without
//      them);
//   6. the root screen MyApp in the engine's root view.
// The arguments are the entry arguments; start-up does not read them.
QCoro::Task<void> main(QStringList arguments);

// The settings of the local notifications.
struct LocalNotificationSettings;
} // namespace app

namespace detail {
// The tap callback of the local notifications: blank or absent payloads are ignored; a payload
// that decodes to a JSON object is handed to queueNotificationData; anything else (a list, a
// text, a number, text that is not JSON) is dropped without a word.
void handleLocalNotificationPayload(const std::optional<QString>& payload);
// Queues `data` (a JSON object) for the live match page when it holds at least one entry.
void queueNotificationData(const Json& data);
} // namespace detail
