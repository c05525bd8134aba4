#pragma once

#include <QMetaMethod>
#include <QObject>

// Whether anything is connected to `signal` of `sender`. QObject::isSignalConnected is protected;
// a class that makes it public yields a pointer to QObject's own member, callable on any object.
template <typename Sender, typename... Args>
bool isListened(const Sender* sender, void (Sender::*signal)(Args...))
{
    struct Access : QObject {
        using QObject::isSignalConnected;
    };
    return (sender->*(&Access::isSignalConnected))(QMetaMethod::fromSignal(signal));
}
