/*
 * Turns messages on a named channel into awaitable JSON calls and delivers a plug-in's events to a
 * handler. invoke sends the call, suspends until the reply callback resolves a shared pending
 * object, then returns the result or throws PluginError.
 */
#include "core/channels/method_channel.h"

#include "core/shared_pending.h"

MethodChannel::MethodChannel(BinaryMessenger* messenger, QString name)
    : m_messenger(messenger)
    , m_name(std::move(name))
{}

QCoro::Task<MethodChannel::Json> MethodChannel::invoke(std::string method, Json args) const
{
    if (m_messenger == nullptr) {
        throw PluginError("channel-error", "No plug-in messenger for " + m_name.toStdString());
    }
    // Shared with the reply callback, so a reply that comes after the coroutine is gone still
    // finds a live object.
    auto pending = std::make_shared<SharedPending>();
    m_messenger->send(m_name, channel_codec::call(method, args), [pending](const QByteArray& reply) {
        // Only the first reply counts; a repeated one is dropped.
        if (!pending->isFinished()) {
            pending->resolve(reply);
        }
    });
    const QByteArray reply = std::any_cast<QByteArray>(co_await pending->wait(pending));
    const Json message = channel_codec::decode(reply);
    // An empty reply decodes to null and malformed JSON to a discarded value, so both end here.
    if (!message.is_object()) {
        throw PluginError("channel-error", "No answer on channel");
    }
    if (message.contains("error")) {
        const Json& error = message["error"];
        throw PluginError(error.value("code", std::string("unknown")), error.value("message", std::string()));
    }
    co_return message.value("result", Json());
}

void MethodChannel::listen(BinaryMessenger* messenger, const QString& eventChannel,
                           std::function<void(const std::string& event, const Json& data)> handler)
{
    if (messenger == nullptr) {
        return;
    }
    if (!handler) {
        messenger->setMessageHandler(eventChannel, nullptr);
        return;
    }
    messenger->setMessageHandler(
        eventChannel, [handler](const QByteArray& message, BinaryMessenger::Reply reply) {
            const Json decoded = channel_codec::decode(message);
            if (decoded.is_object() && decoded.contains("event")) {
                handler(decoded.value("event", std::string()), decoded.value("data", Json()));
            }
            // Answered even when the message was not an event, so the sender is not left waiting.
            if (reply) {
                reply({});
            }
        });
}
