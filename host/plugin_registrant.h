#pragma once

#include "engine/plugin_registrar.h"

#include <QString>

// What the plug-ins need of the host at registration.
struct HostPluginSettings {
    // The settings file the Firebase plug-ins read their options from.
    QString settingsFile;
};

// Registers the native plug-ins, in this order: file selector, Firebase authentication,
// Firebase core, URL launcher. Each asks `registry` for the registrar of its own registration
// name and listens on its channel.
void registerHostPlugins(PluginRegistry& registry, const HostPluginSettings& settings);
