/*
 * Lets a coroutine run unattended: detachTask awaits it, catches whatever it throws and logs only
 * the failure's kind.
 */
#include "core/detached_task.h"

#include "core/log.h"

#include <typeinfo>

namespace {
void logDetachedFailure(std::exception_ptr failure)
{
    qCWarning(lcUi) << "A background task ended with a failure of kind" << failureKind(std::move(failure));
}
} // namespace

const char* failureKind(std::exception_ptr failure)
{
    // Rethrowing reveals the type behind the pointer, which must not be null.
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const std::exception& error) {
        return typeid(error).name();
    } catch (...) {
        return "unknown";
    }
}

QCoro::Task<> detachTask(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        logDetachedFailure(std::current_exception());
    }
}
