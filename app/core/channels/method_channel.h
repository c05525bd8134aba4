#pragma once

#include "core/channels/binary_messenger.h"
#include "core/channels/channel_codec.h"

#include <QCoroTask>
#include <QString>
#include <functional>

// The application side of one plug-in channel: awaitable JSON method calls, and the events that
// the plug-in sends on its event channel.
class MethodChannel {
public:
    using Json = channel_codec::Json;

    MethodChannel(BinaryMessenger* messenger, QString name);

    const QString& name() const { return m_name; }

    // Calls `method`; yields the plug-in's result or throws PluginError (also when nobody
    // listens on the channel).
    QCoro::Task<Json> invoke(std::string method, Json args = Json::object()) const;

    // Receives the events sent on `eventChannel` ({"event": name, "data": ...}).
    static void listen(BinaryMessenger* messenger, const QString& eventChannel,
                       std::function<void(const std::string& event, const Json& data)> handler);

private:
    BinaryMessenger* m_messenger;
    QString m_name;
};
