#pragma once

#include "core/channels/binary_messenger.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <memory>

// The engine's message road: one handler per channel, every message delivered from the UI
// thread's event loop (never inside the sender's call), replies handed back on the UI thread
// whichever thread a plug-in answers from. Header-only so that the host, which owns the one
// instance, and the application module, which reaches it through BinaryMessenger, agree on it
// without linking to each other.
//
// A reply is given at most once; a handler that drops its reply without answering is taken as
// "no answer" (the sender gets an empty reply), so a waiting caller is never left hanging.
class EngineMessenger final : public BinaryMessenger {
public:
    EngineMessenger()
        : m_context(std::make_unique<QObject>())
    {}
    ~EngineMessenger() override = default;
    EngineMessenger(const EngineMessenger&) = delete;
    EngineMessenger& operator=(const EngineMessenger&) = delete;

    void send(const QString& channel, const QByteArray& message, Reply reply = nullptr) override
    {
        QMetaObject::invokeMethod(
            m_context.get(), [this, channel, message, reply]() { deliver(channel, message, reply); },
            Qt::QueuedConnection);
    }

    void setMessageHandler(const QString& channel, MessageHandler handler) override
    {
        if (handler) {
            m_handlers.insert(channel, std::move(handler));
        } else {
            m_handlers.remove(channel);
        }
    }

    bool hasHandler(const QString& channel) const { return m_handlers.contains(channel); }
    QStringList channels() const { return m_handlers.keys(); }

private:
    // Shared by every copy of one reply function: answers once, and answers "nothing" when the
    // last copy goes away unanswered.
    struct ReplyState {
        QPointer<QObject> context;
        Reply reply;
        std::atomic_bool answered{false};

        void answer(const QByteArray& bytes)
        {
            if (answered.exchange(true) || !reply) {
                return;
            }
            Reply target = reply;
            if (context && QThread::currentThread() == context->thread()) {
                target(bytes);
            } else if (context) {
                QMetaObject::invokeMethod(
                    context.data(), [target, bytes]() { target(bytes); }, Qt::QueuedConnection);
            }
        }

        ~ReplyState()
        {
            if (!answered.exchange(true) && reply && context) {
                // Answered from the event loop: the handler may be half-way through its teardown.
                Reply target = reply;
                QMetaObject::invokeMethod(
                    context.data(), [target]() { target(QByteArray()); }, Qt::QueuedConnection);
            }
        }
    };

    void deliver(const QString& channel, const QByteArray& message, const Reply& reply)
    {
        const auto it = m_handlers.constFind(channel);
        if (it == m_handlers.cend()) {
            if (reply) {
                reply(QByteArray());
            }
            return;
        }
        // A copy: the handler may replace or remove itself while it runs.
        const MessageHandler handler = *it;
        auto state = std::make_shared<ReplyState>();
        state->context = m_context.get();
        state->reply = reply;
        handler(message, [state](const QByteArray& bytes) { state->answer(bytes); });
    }

    std::unique_ptr<QObject> m_context;
    QHash<QString, MessageHandler> m_handlers;
};
