/*
 * Writes a failed read's name and failure kind to the UI log at info level.
 */
#include "pages/coaching/coach_reads.h"

#include "core/detached_task.h"
#include "core/log.h"

namespace coach {

void logFailedRead(const char* what, std::exception_ptr failure)
{
    qCInfo(lcUi) << "coach space:" << what << "failed:" << failureKind(failure);
}

} // namespace coach
