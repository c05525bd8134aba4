#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QSystemTrayIcon;

// Settings of the local notifications on the desktop.
struct LocalNotificationSettings {
    QString appName;
    QString appUserModelId;
    // Activator of a tapped notification: any fixed GUID.
    QString guid;
    // No icon path: the program's own icon.
    QString iconPath;
};

// The process's local desktop notifications (shown through the system tray's notification
// area). A tapped notification hands its payload to the tap callback.
class LocalNotifications : public QObject {
    Q_OBJECT
public:
    using TapCallback = std::function<void(const std::optional<QString>& payload)>;

    static LocalNotifications& instance();

    // Starts the notifications; throws std::runtime_error when the desktop offers none.
    QCoro::Task<void> initialize(LocalNotificationSettings settings, TapCallback onTap);
    bool isInitialized() const { return m_initialized; }
    const LocalNotificationSettings& settings() const { return m_settings; }

    // Shows a notification; its payload comes back through the tap callback when it is clicked.
    void show(const QString& title, const QString& body,
              const std::optional<QString>& payload = std::nullopt);

    // A notification was clicked (the platform's report, or a test).
    void notificationTapped(const std::optional<QString>& payload);

    // Tests: forget the initialisation; `available` replaces the desktop's answer (nothing: ask).
    void resetForTests(std::optional<bool> available = std::nullopt);

private:
    LocalNotifications() = default;

    bool m_initialized = false;
    std::optional<bool> m_availableOverride;
    LocalNotificationSettings m_settings;
    TapCallback m_onTap;
    QPointer<QSystemTrayIcon> m_tray;
    std::optional<QString> m_lastPayload;
};
