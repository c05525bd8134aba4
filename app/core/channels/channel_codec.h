#pragma once

#include <QByteArray>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

// JSON method calls over a BinaryMessenger channel.
//   call:  {"method": "signIn", "args": {...}}
//   reply: {"result": ...}  or  {"error": {"code": "wrong-password", "message": "..."}}
//   event: {"event": "authStateChanged", "data": {...}}   (sent by a plug-in on its event channel)
// Header-only: used by the module and by the host's plug-ins alike.

// A call that the plug-in answered with an error, or that nobody answered.
class PluginError : public std::exception {
public:
    PluginError(std::string code, std::string message)
        : m_code(std::move(code))
        , m_message(std::move(message))
        , m_what(m_code + ": " + m_message)
    {}
    const char* what() const noexcept override { return m_what.c_str(); }
    const std::string& code() const { return m_code; }
    const std::string& message() const { return m_message; }

private:
    std::string m_code;
    std::string m_message;
    std::string m_what;
};

namespace channel_codec {
using Json = nlohmann::ordered_json;

inline QByteArray encode(const Json& value)
{
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

inline Json decode(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        return nullptr;
    }
    return Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
}

inline QByteArray call(const std::string& method, const Json& args)
{
    return encode(Json{{"method", method}, {"args", args}});
}

inline QByteArray success(const Json& result)
{
    return encode(Json{{"result", result}});
}

inline QByteArray failure(const std::string& code, const std::string& message)
{
    return encode(Json{{"error", Json{{"code", code}, {"message", message}}}});
}

inline QByteArray event(const std::string& name, const Json& data)
{
    return encode(Json{{"event", name}, {"data", data}});
}
} // namespace channel_codec
