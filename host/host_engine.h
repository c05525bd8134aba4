#pragma once

#include "engine/engine_messenger.h"
#include "engine/plugin_registrar.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

// The engine as the host runs it: the message road shared with the module, and the plug-ins
// registered on it. The plug-ins go before the messenger when the engine shuts down.
class HostEngine : public PluginRegistry {
public:
    explicit HostEngine(QWidget* window);
    ~HostEngine() override;

    PluginRegistrar registrarForPlugin(const QString& name) override;

    EngineMessenger* messenger() { return &m_messenger; }
    // Runs `work` once the module's first frame is drawn, through the module's own scheduler
    // (setFrameScheduler); at once without one.
    void afterFirstFrame(std::function<void()> work);
    void setFrameScheduler(PluginRegistrar::FrameScheduler scheduler) { m_frameScheduler = std::move(scheduler); }
    // Registration names in the order the plug-ins asked for their registrar.
    const QStringList& registeredPlugins() const { return m_registered; }

private:
    EngineMessenger m_messenger;
    std::unique_ptr<QObject> m_plugins;
    QPointer<QWidget> m_window;
    PluginRegistrar::FrameScheduler m_frameScheduler;
    QStringList m_registered;
};
