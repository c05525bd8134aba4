#include "core/shared_pending.h"

#include <QCoroSignal>

void SharedPending::resolve(std::any value)
{
    m_value = std::move(value);
    m_finished = true;
    Q_EMIT finished();
}

void SharedPending::reject(std::exception_ptr error)
{
    m_error = std::move(error);
    m_finished = true;
    Q_EMIT finished();
}

QCoro::Task<std::any> SharedPending::wait(std::shared_ptr<SharedPending> self)
{
    if (!self->m_finished) {
        co_await qCoro(self.get(), &SharedPending::finished);
    }
    if (self->m_error) {
        std::rethrow_exception(self->m_error);
    }
    // A copy, made here: handed the member itself, the task's promise moves from a non-const
    // lvalue, and every later waiter would find the value gone.
    co_return std::any(self->m_value);
}
