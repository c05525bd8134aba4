#include "core/heap_release.h"

#include "core/off_thread.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace heap_release {
namespace {
// A release costs a walk over the heap's free chunks (about a millisecond for the heap of a large
// club): one per burst of reads is enough.
constexpr int kDelayMs = 1000;

// The one timer of the releases, kept for the application's life. A release started from a
// one-shot timer of its own (QTimer::singleShot) was followed at once by that timer's deletion on
// the main thread, whose free then waited for the release's walk of the heap: the interface stood
// still for the whole release (up to 18 ms after a large read, on a busy machine). A kept timer
// leaves the main thread nothing of its own to free once the release has started.
QTimer* releaseTimer(QCoreApplication* application)
{
    static QPointer<QTimer> timer;
    if (timer == nullptr) {
        timer = new QTimer(application);
        timer->setSingleShot(true);
        timer->setInterval(kDelayMs);
        QObject::connect(timer, &QTimer::timeout, timer, [] { workPool().start([] { releaseFreedMemoryNow(); }); });
    }
    return timer;
}
} // namespace

void releaseFreedMemoryNow()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void releaseFreedMemorySoon()
{
#if defined(__GLIBC__)
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        return;
    }
    QTimer* timer = releaseTimer(application);
    if (!timer->isActive()) {
        timer->start();
    }
#endif
}
} // namespace heap_release
