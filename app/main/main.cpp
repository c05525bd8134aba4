#include "main/main.h"

#include "app_version.h"
#include "engine/engine.h"
#include "core/channels/method_channel.h"
#include "core/log.h"
#include "main/local_notifications.h"
#include "main/my_app.h"
#include "services/net/app_error.h"
#include "services/auth_service.h"
#include "services/net/env_file.h"
#include "services/notification_queue.h"

#include <QApplication>

namespace {
const char* const kFirebaseCoreChannel = "zelk/firebase_core";

LocalNotificationSettings notificationSettings()
{
    LocalNotificationSettings settings;
    settings.appName = QStringLiteral("ZELK");
    settings.appUserModelId = QStringLiteral("FR.ZELK.App");
    settings.guid = QStringLiteral("6f1c2a4e-3b7d-4f0a-9c55-2e8d41b7a913");
    return settings;
}

// The default Firebase app: the core plug-in builds it from the settings file.
QCoro::Task<void> initializeFirebase()
{
    MethodChannel core(Engine::messenger(), QString::fromLatin1(kFirebaseCoreChannel));
    try {
        co_await core.invoke("initializeApp");
    } catch (const PluginError& error) {
        throw SettingsError(QStringLiteral("Firebase cannot start (%1): %2 (settings file %3)")
                                .arg(QString::fromStdString(error.code()),
                                     QString::fromStdString(error.message()), Engine::settingsFile()));
    }
    AuthService::attach(Engine::messenger());
}

QCoro::Task<void> startLocalNotifications()
{
    try {
        co_await LocalNotifications::instance().initialize(notificationSettings(),
                                                           &detail::handleLocalNotificationPayload);
    } catch (...) {
        logFailure(lcNotify(), "local notifications start", std::current_exception());
    }
}
} // namespace

namespace app {
QCoro::Task<void> main(QStringList arguments)
{
    Q_UNUSED(arguments);

    // 1. The toolkit: the host made the application object; give it our identity.
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::setOrganizationName(QStringLiteral("FootballClubValbruneOrsimont"));
        QCoreApplication::setApplicationName(QStringLiteral("ZELK"));
        QCoreApplication::setApplicationVersion(QStringLiteral(ZELK_VERSION_STRING));
    }

    // 2. The status bar style: a desktop window has none.

    // 3. The settings file.
    EnvFile::load(Engine::settingsFile());

    // 4. Firebase.
    co_await initializeFirebase();

    // 5. The root screen.
    Engine::runApp(new MyApp);

    // 6. Local notifications; without them the application still runs. Nothing of theirs is shown
    // before a sign-in, and asking the desktop for its notification area takes a while: they start
    // once the splash is on screen.
    Engine::afterFirstFrame([]() { startLocalNotifications(); });
}
} // namespace app

namespace detail {
void handleLocalNotificationPayload(const std::optional<QString>& payload)
{
    if (!payload.has_value() || payload->trimmed().isEmpty()) {
        return;
    }
    const QByteArray utf8 = payload->toUtf8();
    const Json decoded = Json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
    if (decoded.is_discarded() || !decoded.is_object()) {
        return;
    }
    queueNotificationData(decoded);
}

void queueNotificationData(const Json& data)
{
    if (data.is_object() && !data.empty()) {
        queuePendingLiveNotification(data);
    }
}
} // namespace detail
