/*
 * Holds one shared messenger pointer, null until set; the object is borrowed and not deleted here.
 */
#include "core/channels/app_messenger.h"

namespace {
BinaryMessenger*& current()
{
    static BinaryMessenger* messenger = nullptr;
    return messenger;
}
} // namespace

BinaryMessenger* app_messenger::get()
{
    return current();
}

void app_messenger::set(BinaryMessenger* messenger)
{
    current() = messenger;
}
