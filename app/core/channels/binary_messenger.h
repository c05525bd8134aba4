#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The message road between the application module and the host's native plug-ins. Neither side
// holds the other's objects: each registers a handler on a named channel and sends serialised
// messages to the other side's channels. Header-only, so the host and the module agree on it
// without linking to each other.
class BinaryMessenger {
public:
    using Reply = std::function<void(const QByteArray& reply)>;
    using MessageHandler = std::function<void(const QByteArray& message, Reply reply)>;

    virtual ~BinaryMessenger() = default;

    // Delivers `message` to the handler registered on `channel`; `reply` receives its answer
    // (an empty answer when nobody listens on the channel). Always called on the UI thread.
    virtual void send(const QString& channel, const QByteArray& message, Reply reply = nullptr) = 0;
    // Registers (or, with an empty handler, removes) the handler of `channel`.
    virtual void setMessageHandler(const QString& channel, MessageHandler handler) = 0;
};
