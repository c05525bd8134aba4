/*
 * Asks the host's plug-in about an address: both public methods go through call, which sends
 * {"url": ...} under the method's name and reduces the reply to a bool.
 */
#include "services/url_launcher.h"

#include "core/channels/app_messenger.h"
#include "core/channels/method_channel.h"

QCoro::Task<bool> UrlLauncher::canLaunch(QUrl url) const
{
    return call("canLaunch", std::move(url));
}

QCoro::Task<bool> UrlLauncher::launch(QUrl url) const
{
    return call("launch", std::move(url));
}

QCoro::Task<bool> UrlLauncher::call(std::string method, QUrl url) const
{
    BinaryMessenger* messenger = m_messenger != nullptr ? m_messenger : app_messenger::get();
    const MethodChannel channel(messenger, QString::fromLatin1(kChannel));
    // Percent-encoded, so a space in a path travels as %20.
    const channel_codec::Json args{{"url", url.toString(QUrl::FullyEncoded).toStdString()}};
    const channel_codec::Json result = co_await channel.invoke(std::move(method), args);
    // A reply that is not a boolean, null included, counts as false.
    co_return result.is_boolean() && result.get<bool>();
}
