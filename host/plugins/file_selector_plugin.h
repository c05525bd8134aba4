#pragma once

#include "core/channels/channel_codec.h"
#include "engine/plugin_registrar.h"

#include <QStringList>

inline constexpr const char* kFileSelectorRegistrationName = "FileSelectorWindows";

// Native open dialogs, on "zelk/file_selector" (the dialog is window-modal and never blocks the
// event loop; the answer comes when it closes):
//   openFile {acceptedTypeGroups?, initialDirectory?, confirmButtonText?} -> path or null
//   openFiles {same}                                                       -> [paths] ([] when cancelled)
//   getDirectoryPath {initialDirectory?, confirmButtonText?}              -> path or null
// acceptedTypeGroups: [{"label": "Images", "extensions": ["png", "jpg"]}, ...]
void registerFileSelectorPlugin(const PluginRegistrar& registrar);

namespace detail {
// The dialog's name filters for `groups` ("Images (*.png *.jpg)"); empty: every file.
QStringList fileDialogFilters(const channel_codec::Json& groups);
} // namespace detail
