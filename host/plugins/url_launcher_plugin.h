#pragma once

#include "engine/plugin_registrar.h"

#include <QUrl>
#include <functional>

inline constexpr const char* kUrlLauncherRegistrationName = "UrlLauncherWindows";

// Opens addresses with the system's handler, on "zelk/url_launcher":
//   canLaunch {url} -> bool     whether the address parses, is absolute and has a scheme
//   launch {url}    -> bool     whether the system opened it; an address that canLaunch
//                               refuses fails with "invalid-url"
void registerUrlLauncherPlugin(const PluginRegistrar& registrar);

// What opens an address (QDesktopServices::openUrl); tests replace it. Empty: the default.
void setUrlOpenerForTests(std::function<bool(const QUrl&)> opener);
