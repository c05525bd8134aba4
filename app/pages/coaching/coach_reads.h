#pragma once

#include "services/api/json_read.h"

#include <QCoroTask>
#include <QString>
#include <exception>
#include <optional>

namespace coach {

// Logs a failed read of the coach space by its kind only (its text may quote a response body).
void logFailedRead(const char* what, std::exception_ptr failure);

// Waits for `task` and gives its result, or nothing when it fails. `what` names the read in the log.
template <typename T>
QCoro::Task<std::optional<T>> settle(QCoro::Task<T> task, const char* what)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        logFailedRead(what, std::current_exception());
        co_return std::nullopt;
    }
}

// The previous and next match documents of one match-data team, on their way.
struct PendingBundle {
    QString id;
    QCoro::Task<std::optional<Json>> previous;
    QCoro::Task<std::optional<Json>> next;
};

} // namespace coach
