#include "ui/network_image.h"

#include "core/log.h"
#include "services/net/http_client.h"

#include <QUrl>
#include <exception>

namespace network_image {

namespace {
void logNotLoaded(const QString& reason)
{
    qCInfo(lcUi) << "Picture not loaded:" << reason;
}
} // namespace

Limits& limits()
{
    static Limits current;
    return current;
}

bool isFetchable(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QCoro::Task<QImage> load(QString address)
{
    if (!isFetchable(address)) {
        co_return QImage();
    }
    HttpRequest request;
    request.url = QUrl(address.trimmed());
    request.timeoutMs = limits().timeoutMs;
    request.maxBodyBytes = limits().maxBytes;
    try {
        const HttpResponse response = co_await HttpClient().send(std::move(request));
        if (response.status != 200) {
            logNotLoaded(QStringLiteral("status ") + QString::number(response.status));
            co_return QImage();
        }
        co_return QImage::fromData(response.body);
    } catch (const std::exception& error) {
        logNotLoaded(QString::fromUtf8(error.what()));
    }
    co_return QImage();
}

} // namespace network_image
