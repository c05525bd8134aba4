#pragma once

#include "core/channels/binary_messenger.h"
#include "core/channels/channel_codec.h"

#include <optional>
#include <string>

// One JSON method call as a plug-in receives it: {"method": name, "args": {...}}.
struct PluginCall {
    using Json = channel_codec::Json;

    std::string method;
    Json args = Json::object();

    // Nothing when `message` is not a call.
    static std::optional<PluginCall> parse(const QByteArray& message)
    {
        const Json decoded = channel_codec::decode(message);
        if (!decoded.is_object() || !decoded.contains("method") || !decoded["method"].is_string()) {
            return std::nullopt;
        }
        PluginCall call;
        call.method = decoded["method"].get<std::string>();
        if (decoded.contains("args") && decoded["args"].is_object()) {
            call.args = decoded["args"];
        }
        return call;
    }

    // The text argument `key`, or `fallback` when it is absent or not a text.
    std::string text(const char* key, const std::string& fallback = std::string()) const
    {
        const auto it = args.find(key);
        return it != args.end() && it->is_string() ? it->get<std::string>() : fallback;
    }
};

// Answers a message that is not a call, or a method the plug-in does not know.
inline void replyNotACall(const BinaryMessenger::Reply& reply)
{
    if (reply) {
        reply(channel_codec::failure("invalid-call", "The message is not a method call."));
    }
}

inline void replyUnknownMethod(const BinaryMessenger::Reply& reply, const std::string& method)
{
    if (reply) {
        reply(channel_codec::failure("unimplemented", "Unknown method: " + method));
    }
}
