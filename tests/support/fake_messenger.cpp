/*
 * Keeps one handler per channel and runs it inside send(), so the handler has returned before
 * send() does.
 */
#include "support/fake_messenger.h"

void FakeMessenger::send(const QString& channel, const QByteArray& message, Reply reply)
{
    const auto it = m_handlers.constFind(channel);
    if (it == m_handlers.cend()) {
        if (reply) {
            reply({});
        }
        return;
    }
    const MessageHandler handler = *it; // the handler may replace itself
    // Handlers can call their reply unchecked, as a missing one becomes a function that does
    // nothing.
    handler(message, reply ? reply : Reply([](const QByteArray&) {}));
}

void FakeMessenger::setMessageHandler(const QString& channel, MessageHandler handler)
{
    if (handler) {
        m_handlers.insert(channel, std::move(handler));
    } else {
        m_handlers.remove(channel);
    }
}
