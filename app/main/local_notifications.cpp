/*
 * Shows desktop notifications through one tray icon and hands clicks on them to the application's
 * callback. show does nothing until initialize has stored the settings and the callback.
 */
#include "main/local_notifications.h"

#include "core/log.h"
#include "services/net/app_error.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <stdexcept>

LocalNotifications& LocalNotifications::instance()
{
    static LocalNotifications notifications;
    return notifications;
}

QCoro::Task<void> LocalNotifications::initialize(LocalNotificationSettings settings, TapCallback onTap)
{
    // The desktop is refused before a member changes, so a failed start leaves the earlier state.
    // The exception reaches the caller through the awaited task.
    const bool available = m_availableOverride.value_or(QSystemTrayIcon::isSystemTrayAvailable());
    if (!available) {
        throw std::runtime_error("No notification area on this desktop");
    }
    m_settings = std::move(settings);
    m_onTap = std::move(onTap);
    m_initialized = true;
    co_return;
}

void LocalNotifications::show(const QString& title, const QString& body,
                              const std::optional<QString>& payload)
{
    if (!m_initialized) {
        return;
    }
    // The tray's click signal carries no data, so a click delivers the payload of the latest show
    // call.
    m_lastPayload = payload;
    if (m_availableOverride.has_value()) {
        return; // tests: no real tray
    }
    // The icon is made at the first message and reused afterwards.
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(QApplication::windowIcon(), this);
        m_tray->setToolTip(m_settings.appName);
        connect(m_tray, &QSystemTrayIcon::messageClicked, this,
                [this]() { notificationTapped(m_lastPayload); });
        m_tray->show();
    }
    m_tray->showMessage(title, body, QApplication::windowIcon());
}

void LocalNotifications::notificationTapped(const std::optional<QString>& payload)
{
    if (!m_onTap) {
        return;
    }
    try {
        m_onTap(payload);
    } catch (...) {
        // A tap never takes the application down.
        logFailure(lcNotify(), "notification tap", std::current_exception());
    }
}

void LocalNotifications::resetForTests(std::optional<bool> available)
{
    // The QPointer turns null with the deletion, so a later show builds a fresh icon.
    delete m_tray.data();
    m_initialized = false;
    m_availableOverride = available;
    m_settings = {};
    m_onTap = nullptr;
    m_lastPayload.reset();
}
