#pragma once

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

// Images and other files shipped inside the module's resources under the names the screens use
// ("assets/images/logo.png", ...). A name resolves only inside those resources: an absolute path,
// a scheme, a backslash or a ".." segment resolves to nothing.
namespace assets {
// The resource path of `name` (":/assets/images/logo.png"), or an empty text.
QString path(const QString& name);
// The decoded image, or a null image when the name does not resolve or does not decode. A decoded
// image stays in the cache.
QImage image(const QString& name);
QPixmap pixmap(const QString& name);
// Decodes the picture at a resource path, uncached, read as the format its name ends with and,
// when that fails, as whatever format its contents show.
QImage decode(const QString& resource);
// Decodes a picture from elsewhere (a club's logo, a member's photo) as whatever format its bytes
// show, upright as its own orientation says (a phone's photo), a null image when they show none (at
// once when there are none). A PNG or a JPEG, which they mostly are, is read by its own reader
// straight away: left to guess, the reader first loads and asks every image plug-in (several
// milliseconds the first time, on the thread that decodes, and their libraries stay in memory).
QImage decodeData(const QByteArray& bytes);

// A logo as a screen shows it: `bytes` decoded (decodeData), or the application's own logo when
// they are empty or unreadable, scaled to fit `box` at screen ratio `ratio`. Scaling a full-size
// picture down takes milliseconds and a session shows the same logo again and again: the last one
// made for each box size is kept (on the interface's thread only).
struct FittedLogo {
    QImage image;           // at the screen's ratio; null when there is no picture at all
    bool fromBytes = false; // `bytes` decoded, rather than the application's logo
};
FittedLogo fittedLogo(const QByteArray& bytes, QSize box, qreal ratio);
// Makes the logos fittedLogo gives for `bytes` in each of `boxes` on the thread pool (the picture
// decoded once for all of them) and keeps them as it does, so that a screen showing one later does
// not decode and scale it on the interface's thread. Boxes already made for `bytes` are left as they
// are. Called on the interface's thread.
QCoro::Task<void> prepareFittedLogos(QByteArray bytes, QList<QSize> boxes, qreal ratio);
// Whether fittedLogo has the logo for `bytes` in `box` at `ratio` made already.
bool hasFittedLogo(const QByteArray& bytes, QSize box, qreal ratio);

// Decodes `name` off the UI thread into the process-wide image cache, which image() and pixmap()
// read first. True when the image is in the cache afterwards.
QCoro::Task<bool> precache(QString name);
bool isCached(const QString& name);
// Drops the decoded `name` from the cache; the next image() of it decodes it again.
void release(const QString& name);
void clearCache();

// The four pictures of the splash and the sign-in page.
inline constexpr const char* kCrest = "assets/images/rougeetbleu.png";
inline constexpr const char* kLogo = "assets/images/logo.png";
inline constexpr const char* kBackground = "assets/images/fond.jpeg";
inline constexpr const char* kCoachBackground = "assets/images/fond-coach.png";

// Drops the decoded pictures the splash and the sign-in page show in full (the crest, the logo and
// the two backgrounds, about 12 MB). The screens after the sign-in show the logo scaled down
// (fittedLogo), each made once: the splash prepares the ones they show.
void releaseSignInPictures();
} // namespace assets
