#include "plugin_registrant.h"

#include "plugins/file_selector_plugin.h"
#include "plugins/firebase_auth_plugin.h"
#include "plugins/firebase_core_plugin.h"
#include "plugins/url_launcher_plugin.h"

void registerHostPlugins(PluginRegistry& registry, const HostPluginSettings& settings)
{
    registerFileSelectorPlugin(
        registry.registrarForPlugin(QString::fromLatin1(kFileSelectorRegistrationName)));
    // Firebase authentication: our own Identity Toolkit client, with the session kept in the
    // system's secret store; its API key and project come from the settings file.
    registerFirebaseAuthPlugin(
        registry.registrarForPlugin(QString::fromLatin1(kFirebaseAuthRegistrationName)),
        settings.settingsFile);
    registerFirebaseCorePlugin(
        registry.registrarForPlugin(QString::fromLatin1(kFirebaseCoreRegistrationName)),
        settings.settingsFile);
    registerUrlLauncherPlugin(registry.registrarForPlugin(QString::fromLatin1(kUrlLauncherRegistrationName)));
}
