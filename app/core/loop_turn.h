#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <coroutine>

// co_await nextLoopTurn(): resumes the coroutine on a later turn of the event loop of the thread
// it runs on, after the events already waiting (input, repaints) have been handled. A screen that
// has much to build does it in steps with one of these between them, so that the window keeps
// answering and painting meanwhile. Whatever the coroutine uses may be gone when it resumes: hold
// widgets through QPointer and look at them again after each turn.
struct LoopTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> resume) const
    {
        QTimer::singleShot(0, QCoreApplication::instance(), [resume] { resume.resume(); });
    }
    void await_resume() const noexcept {}
};

// The same turn, giving whether `object` is still there afterwards:
//   if (!co_await nextLoopTurn(self)) { co_return; }
struct LoopTurnWhileAlive : LoopTurn {
    QPointer<const QObject> object;
    bool await_resume() const noexcept { return !object.isNull(); }
};

inline LoopTurn nextLoopTurn()
{
    return {};
}

inline LoopTurnWhileAlive nextLoopTurn(const QObject* object)
{
    return {{}, QPointer<const QObject>(object)};
}
