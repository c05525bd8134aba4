#pragma once

#include "core/channels/binary_messenger.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

// Native open dialogs of the host's file selector plug-in, on the channel "zelk/file_selector".
//
//   const auto file = co_await FileSelector().pickFile({{"Images", {"png", "jpg"}}});
//   if (file) use(file->bytes);
class FileSelector {
public:
    static constexpr const char* kChannel = "zelk/file_selector";

    // A group of accepted files shown in the dialog's type list ("Images" with png, jpg, ...).
    struct TypeGroup {
        QString label;
        QStringList extensions; // without the dot
    };

    // A chosen file: its path and its content (empty when it could not be read).
    struct PickedFile {
        QString path;
        QByteArray bytes;
    };

    // Talks to the plug-in behind `messenger`; by default the engine's messenger at the time of the
    // call.
    explicit FileSelector(BinaryMessenger* messenger = nullptr)
        : m_messenger(messenger)
    {
    }

    // The path of the file the user chose, or nothing when the dialog was cancelled. Fails with
    // PluginError when nobody answers on the channel.
    QCoro::Task<std::optional<QString>> openFile(QList<TypeGroup> acceptedTypeGroups = {}) const;
    // openFile, then the chosen file's content (read whole; empty when it cannot be read).
    QCoro::Task<std::optional<PickedFile>> pickFile(QList<TypeGroup> acceptedTypeGroups = {}) const;

    // The image types offered by the logo and picture pickers.
    static QList<TypeGroup> imageTypes();

private:
    BinaryMessenger* m_messenger;
};
