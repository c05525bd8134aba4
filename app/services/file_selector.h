#pragma once

#include "core/channels/binary_messenger.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Asks the user for a file with the system's open dialog, through the host's file selector plug-in
// on the channel "zelk/file_selector" (the dialog never blocks the event loop).
//
//   const auto logo = co_await FileSelector().pickFileWithBytes({FileSelector::imageTypes()});
class FileSelector {
public:
    static constexpr const char* kChannel = "zelk/file_selector";

    // A group of file types offered by the dialog ("Images": png, jpg, ...).
    struct TypeGroup {
        QString label;
        QStringList extensions; // without the dot
    };
    // A chosen file: its path and its bytes (empty when they could not be read).
    struct PickedFile {
        QString path;
        QByteArray bytes;
    };

    // The image types the application reads.
    static TypeGroup imageTypes();
    // Bytes read with a chosen file at most: a larger file comes back without its bytes.
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

    // Talks to the plug-in behind `messenger`; by default the engine's messenger at the time of the
    // call.
    explicit FileSelector(BinaryMessenger* messenger = nullptr)
        : m_messenger(messenger)
    {
    }

    // The path of the chosen file, or nothing when the user cancelled. Fails with PluginError when
    // nobody answers on the channel.
    QCoro::Task<std::optional<QString>> openFile(QList<TypeGroup> acceptedTypeGroups = {}) const;
    // openFile, with the file's bytes.
    QCoro::Task<std::optional<PickedFile>> pickFileWithBytes(QList<TypeGroup> acceptedTypeGroups = {}) const;

private:
    BinaryMessenger* m_messenger;
};
