/*
 * Answers canLaunch and launch with one shared test of the address, so both agree on what may be
 * opened. A launch that passes goes to the system's handler, or to the replacement opener that
 * tests install in a function-local static.
 */
#include "url_launcher_plugin.h"

#include "plugin_call.h"

#include <QDesktopServices>

namespace {
const char* const kChannel = "zelk/url_launcher";

std::function<bool(const QUrl&)>& opener()
{
    static std::function<bool(const QUrl&)> open;
    return open;
}

bool openUrl(const QUrl& url)
{
    // An empty function tests false, so setting an empty opener brings the system's handler back.
    return opener() ? opener()(url) : QDesktopServices::openUrl(url);
}
} // namespace

void setUrlOpenerForTests(std::function<bool(const QUrl&)> open)
{
    opener() = std::move(open);
}

void registerUrlLauncherPlugin(const PluginRegistrar& registrar)
{
    BinaryMessenger* messenger = registrar.messenger();
    if (messenger == nullptr) {
        return;
    }
    messenger->setMessageHandler(
        QString::fromLatin1(kChannel), [](const QByteArray& message, BinaryMessenger::Reply reply) {
            const std::optional<PluginCall> call = PluginCall::parse(message);
            if (!call) {
                replyNotACall(reply);
                return;
            }
            if (call->method != "canLaunch" && call->method != "launch") {
                replyUnknownMethod(reply, call->method);
                return;
            }
            // Only web addresses: "file:", "data:" and other schemes would open local files or
            // hand text to whatever program the system binds to them.
            const QUrl url(QString::fromStdString(call->text("url")), QUrl::StrictMode);
            const QString scheme = url.scheme().toLower();
            // A missing "url" argument arrives as empty text, which is not a valid QUrl. A bare
            // host name without a scheme parses as a relative path and is refused too.
            const bool usable = url.isValid() && !url.isRelative() && !url.host().isEmpty() &&
                                (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
            if (call->method == "canLaunch") {
                reply(channel_codec::success(usable));
                return;
            }
            // Checked again here because a caller may launch without asking canLaunch first.
            if (!usable) {
                reply(channel_codec::failure("invalid-url", "Not an http or https address."));
                return;
            }
            // A handler that could not open the address is still a success reply, carrying false.
            reply(channel_codec::success(openUrl(url)));
        });
}
