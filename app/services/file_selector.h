#pragma once

#include "core/channels/binary_messenger.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Native open dialogs of the host's file selector plug-in, on the channel "zelk/file_selector".
// The dialog never blocks the event loop; the call completes when it closes.
//
//   const auto path = co_await FileSelector().openFile({FileSelector::imageTypes()});
//   if (path) { ... }   // nothing when the user cancelled
class FileSelector {
public:
    static constexpr const char* kChannel = "zelk/file_selector";

    // A named group of file name extensions the dialog offers ("Images": png, jpg, ...).
    struct TypeGroup {
        QString label;
        QStringList extensions;
    };

    // Pictures the application can read.
    static TypeGroup imageTypes();

    // Talks to the plug-in behind `messenger`; by default the engine's messenger at the time of the
    // call.
    explicit FileSelector(BinaryMessenger* messenger = nullptr)
        : m_messenger(messenger)
    {
    }

    // The path of the file the user chose, or nothing when the dialog was cancelled. Fails with
    // PluginError when nobody answers on the channel or the plug-in refuses the call.
    QCoro::Task<std::optional<QString>> openFile(QList<TypeGroup> acceptedTypes = {},
                                                 QString initialDirectory = {}) const;

private:
    BinaryMessenger* m_messenger;
};
