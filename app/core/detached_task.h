#pragma once

#include <QCoroTask>
#include <exception>

// Runs `task` without anyone waiting for it (a click handler starting a dialog flow, say). A
// failure that the task lets out ends it quietly: it is logged under "zelk.ui" by its kind only,
// since a failure's text may quote a response body.
QCoro::Task<> detachTask(QCoro::Task<> task);

// The kind of a failure (its type name), for logs that must not quote the failure's text.
const char* failureKind(std::exception_ptr failure);
