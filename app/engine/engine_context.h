#pragma once

#include "core/channels/binary_messenger.h"

#include <QString>
#include <functional>
#include <string>
#include <vector>

class QWidget;

// What the host hands the application module's entry, and the entry's name. Header-only: the host
// loads the module at run time and shares no code with it beyond this and the channel layer.
//
//   extern "C" QWidget* zelk_app_entry(EngineContext* context);
//
// The entry receives the context (kept by the host for the life of the view), starts the module
// and gives back its root view, or null (with `failure` set) when it cannot. The host embeds the
// view in its window and owns it from then on.
struct EngineContext {
    // Bumped whenever this layout changes; the module refuses a context of another layout.
    static constexpr int kLayoutVersion = 2;

    int layoutVersion = kLayoutVersion;
    // The road to the host's native plug-ins (file selector, Firebase authentication, Firebase
    // core, URL launcher). Lives as long as the view.
    BinaryMessenger* messenger = nullptr;
    // The program's command-line arguments after the program name, UTF-8, in order.
    std::vector<std::string> entryArguments;
    // The folder "data" beside the program (the module, its assets, the settings file).
    QString dataDirectory;
    // The settings file the module reads (ZELK_ENV_FILE, else ".env" in the data folder).
    QString settingsFile;

    // Set by the module when it gives no view: the message the host shows before exiting with 1.
    QString failure;
    // Called by the module when its start-up fails after it gave its view: the host shows the
    // message and ends the program with exit code 1.
    std::function<void(const QString& message)> fatal;
    // Set by the module at entry: runs the callback once the module's root screen has drawn its
    // first frame (the host puts off its plug-ins' slow start-up work until then).
    std::function<void(std::function<void()> callback)> afterFirstFrame;
};

using AppEntryFunction = QWidget* (*)(EngineContext* context);
inline constexpr const char* kAppEntrySymbol = "zelk_app_entry";
