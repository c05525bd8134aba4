#include "core/off_thread.h"

#include <QCoreApplication>

namespace {
void waitForWork();

struct WorkPool : QThreadPool {
    WorkPool()
    {
        setObjectName(QStringLiteral("work"));
        // Work still running when the application object goes (a program that stops at start-up
        // while the splash's crest decodes, say) would run on into the teardown of the libraries'
        // own state after main() returns, the image readers' among them.
        qAddPostRoutine(&waitForWork);
    }
};
Q_GLOBAL_STATIC(WorkPool, g_workPool)

void waitForWork()
{
    if (g_workPool.exists()) {
        g_workPool->waitForDone();
    }
}
} // namespace

QThreadPool& workPool()
{
    return *g_workPool;
}
