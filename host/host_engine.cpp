/*
 * Hands each plug-in a registrar on the shared messenger, and passes work meant for after the
 * first frame to the scheduler.
 */
#include "host_engine.h"

HostEngine::HostEngine(QWidget* window)
    : m_plugins(std::make_unique<QObject>())
    , m_window(window)
{}

HostEngine::~HostEngine()
{
    // Plug-ins first: they hold the messenger.
    m_plugins.reset();
}

void HostEngine::afterFirstFrame(std::function<void()> work)
{
    if (m_frameScheduler) {
        m_frameScheduler(std::move(work));
    } else if (work) {
        work();
    }
}

PluginRegistrar HostEngine::registrarForPlugin(const QString& name)
{
    m_registered.append(name);
    // The callback looks up the scheduler when called, so one set after registration still counts.
    return PluginRegistrar(name, &m_messenger, m_window.data(), m_plugins.get(),
                           [this](std::function<void()> work) { afterFirstFrame(std::move(work)); });
}
