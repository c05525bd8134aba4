#pragma once

#include "core/channels/binary_messenger.h"

// The messenger through which the module reaches the host's plug-ins. The engine installs it when
// the module is entered and removes it when the module leaves; services that are not given a
// messenger of their own use this one at the time of each call.
namespace app_messenger {
BinaryMessenger* get();
void set(BinaryMessenger* messenger);
} // namespace app_messenger
