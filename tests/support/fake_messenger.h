#pragma once

#include "core/channels/binary_messenger.h"

#include <QHash>
#include <QString>

// An in-process messenger for tests: it delivers every message at once, on the calling thread, as
// the engine does on the UI thread. A message to a channel nobody listens on gets an empty answer.
class FakeMessenger : public BinaryMessenger {
public:
    void send(const QString& channel, const QByteArray& message, Reply reply = nullptr) override;
    void setMessageHandler(const QString& channel, MessageHandler handler) override;

private:
    QHash<QString, MessageHandler> m_handlers;
};
