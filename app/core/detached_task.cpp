#include "core/detached_task.h"

#include "core/log.h"

#include <exception>
#include <typeinfo>

namespace {
void logDetachedFailure(std::exception_ptr failure)
{
    const char* kind = "unknown";
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const std::exception& error) {
        kind = typeid(error).name();
    } catch (...) {
    }
    qCWarning(lcUi) << "A background task ended with a failure of kind" << kind;
}
} // namespace

QCoro::Task<> detachTask(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        logDetachedFailure(std::current_exception());
    }
}
