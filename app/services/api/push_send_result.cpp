/*
 * Reads the outcome of a push send, leaving the defaults in place when the body is not an object.
 */
#include "services/api/push_send_result.h"

#include <limits>

namespace {
int wholeCount(const Json& object, std::string_view key)
{
    const qint64 value = json::count(object, key);
    // Checked before narrowing: a count of 3000000000 gives 0 here, where the cast would give
    // -1294967296.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return 0;
    }
    return static_cast<int>(value);
}
} // namespace

PushSendResult PushSendResult::fromJson(const Json& body)
{
    PushSendResult result;
    if (!body.is_object()) {
        return result;
    }
    result.sent = wholeCount(body, "sent");
    result.failed = wholeCount(body, "failed");
    result.message = json::text(body, "message", QString());
    return result;
}
