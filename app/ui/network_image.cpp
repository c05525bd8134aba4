/*
 * Loads remote pictures through two process-wide tables: decoded images by address, and exchanges
 * still running. A load looks in the cache, then joins a running exchange or starts one;
 * fetchPicture decodes on the worker pool, caches a good picture and resolves the shared outcome.
 * The tables have no lock, so their callers must stay on one thread.
 */
#include "ui/network_image.h"

#include "core/log.h"
#include "core/off_thread.h"
#include "core/shared_pending.h"
#include "services/net/app_error.h"
#include "services/net/http_client.h"
#include "ui/assets.h"

#include <QCache>
#include <QCoroFuture>
#include <QHash>
#include <QUrl>
#include <QtConcurrent>
#include <memory>

namespace {

QCache<QString, QImage>& pictureCache()
{
    static QCache<QString, QImage> images;
    return images;
}

QHash<QString, std::shared_ptr<SharedPending>>& picturesInFlight()
{
    static QHash<QString, std::shared_ptr<SharedPending>> loads;
    return loads;
}

int pictureCost(const QImage& image)
{
    // Counted in kilobytes like the cache limit: 200 by 100 pixels of 4 bytes is 80000 bytes, cost
    // 78. The minimum of one keeps tiny pictures from being free.
    return std::max(1, static_cast<int>(image.sizeInBytes() / 1024));
}

// Logged outside the coroutines: the logging macros do not belong in a coroutine frame.
void logPictureFailure(const QString& address, const QString& why)
{
    qCInfo(lcUi) << "picture not loaded from" << QUrl(address).host() << why;
}

// Runs the one exchange of `address` and hands the picture (null on any failure) to every waiter.
QCoro::Task<> fetchPicture(QString address, std::shared_ptr<SharedPending> pending)
{
    QImage picture;
    try {
        HttpRequest request;
        request.url = QUrl(address);
        request.timeoutMs = network_image::limits().timeoutMs;
        request.maxBodyBytes = network_image::limits().maxBytes;
        request.sameOriginRedirectsOnly = false; // no key travels with it; never from https to http
        const HttpResponse response = co_await HttpClient().send(std::move(request));
        if (response.status == 200 && !response.body.isEmpty()) {
            picture = co_await QtConcurrent::run(&workPool(), &assets::decodeData, response.body);
        } else {
            logPictureFailure(address, QStringLiteral("status %1").arg(response.status));
        }
    } catch (const std::exception& error) {
        logPictureFailure(address, errorText(error));
    }
    if (!picture.isNull()) {
        // The limit is read again at each insert, so a changed one applies from here. QCache owns
        // the copy and deletes it at once if it costs more than the whole limit; the waiters still
        // get theirs.
        pictureCache().setMaxCost(network_image::limits().cacheKilobytes);
        pictureCache().insert(address, new QImage(picture), pictureCost(picture));
    }
    // Removed before resolving, so a later load does not join a finished exchange. The comparison
    // spares an entry that belongs to another one.
    if (picturesInFlight().value(address) == pending) {
        picturesInFlight().remove(address);
    }
    pending->resolve(picture);
}

} // namespace

namespace network_image {

Limits& limits()
{
    static Limits values;
    return values;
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
    // Trimmed before any lookup, so that both tables and cached() use the same key.
    address = address.trimmed();
    if (!isFetchable(address)) {
        co_return QImage();
    }
    if (const QImage* hit = pictureCache().object(address)) {
        co_return *hit;
    }
    std::shared_ptr<SharedPending> pending = picturesInFlight().value(address);
    if (!pending) {
        pending = std::make_shared<SharedPending>();
        // Entered before the fetch starts, because the fetch itself removes the entry.
        picturesInFlight().insert(address, pending);
        fetchPicture(address, pending);
    }
    const std::any outcome = co_await pending->wait(pending);
    const QImage* picture = std::any_cast<QImage>(&outcome);
    co_return picture != nullptr ? *picture : QImage();
}

QImage cached(const QString& address)
{
    const QImage* hit = pictureCache().object(address.trimmed());
    return hit != nullptr ? *hit : QImage();
}

void clearCache()
{
    pictureCache().clear();
}

} // namespace network_image
