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

PluginRegistrar HostEngine::registrarForPlugin(const QString& name)
{
    m_registered.append(name);
    return PluginRegistrar(name, &m_messenger, m_window.data(), m_plugins.get());
}
