#include "core/heap_release.h"

#include "core/off_thread.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace heap_release {
namespace {
// A release costs a walk over the heap's free chunks (about a millisecond for the heap of a large
// club): one per burst of reads is enough.
constexpr int kDelayMs = 1000;
bool g_scheduled = false;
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
    if (g_scheduled || application == nullptr) {
        return;
    }
    g_scheduled = true;
    QTimer::singleShot(kDelayMs, application, [] {
        g_scheduled = false;
        workPool().start([] { releaseFreedMemoryNow(); });
    });
#endif
}
} // namespace heap_release
