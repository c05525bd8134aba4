#include "core/off_thread.h"

namespace {
struct WorkPool : QThreadPool {
    WorkPool() { setObjectName(QStringLiteral("work")); }
};
Q_GLOBAL_STATIC(WorkPool, g_workPool)
} // namespace

QThreadPool& workPool()
{
    return *g_workPool;
}
