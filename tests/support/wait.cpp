#include "support/wait.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>

namespace {

// One turn of the event loop; the short sleep keeps a polling wait from spinning a core. Like
// QTest::qWait, `withDeferredDeletes` also deletes what deleteLater() left for the event loop.
void turn(bool withDeferredDeletes)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (withDeferredDeletes) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QThread::msleep(1);
}

} // namespace

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        turn(false);
    }
    return true;
}

bool holdsFor(const std::function<bool()>& condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (condition()) {
        if (deadline.hasExpired()) {
            return true;
        }
        turn(true);
    }
    return false;
}

void processPendingEvents()
{
    // What the delivered events post in turn (a layout after a resize, a resize after a layout)
    // comes in the next pass.
    for (int pass = 0; pass < 5; ++pass) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool animationsStopped(const QObject* root)
{
    const auto animations = root->findChildren<QAbstractAnimation*>();
    return std::all_of(animations.cbegin(), animations.cend(),
                       [](const QAbstractAnimation* a) { return a->state() == QAbstractAnimation::Stopped; });
}
