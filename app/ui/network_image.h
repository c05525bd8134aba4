#pragma once

#include <QCoroTask>
#include <QImage>
#include <QString>

// Pictures whose address comes from the backend (sponsor images, logos). They are fetched only
// over http or https, never read from a local file, sent without any key header of the club's
// services and capped in size; redirects may change host but never go from https to http.
// Simultaneous loads of one address share one request, and decoded pictures stay in a small
// process-wide cache.
//
//   const QImage picture = co_await network_image::load(sponsor.imageUrl);
//   if (picture.isNull()) { ... }   // not fetchable, failed, too large or not a picture
namespace network_image {
struct Limits {
    qint64 maxBytes = 5 * 1024 * 1024;
    int timeoutMs = 15000;
    // Decoded pictures kept, in kilobytes of image memory.
    int cacheKilobytes = 32 * 1024;
};
// The limits in force (tests may lower them).
Limits& limits();

// Whether `address` may be fetched: an absolute http or https address with a host.
bool isFetchable(const QString& address);

// The picture at `address`, or a null image when the address is not fetchable, the exchange fails
// (status other than 200, time-out, larger than the cap) or the bytes are not a picture.
QCoro::Task<QImage> load(QString address);
// The cached picture of `address`, or a null image.
QImage cached(const QString& address);
void clearCache();
} // namespace network_image
