/*
 * Holds one payload for the whole process and signals its listeners whenever it is replaced.
 */
#include "services/notification_queue.h"

PendingLiveNotification& PendingLiveNotification::instance()
{
    static PendingLiveNotification holder;
    return holder;
}

void PendingLiveNotification::setValue(std::optional<Json> value)
{
    m_value = std::move(value);
    Q_EMIT valueChanged();
}

PendingLiveNotification& pendingLiveNotification()
{
    return PendingLiveNotification::instance();
}

void queuePendingLiveNotification(const Json& data)
{
    // setValue takes whatever it is given, so empty objects are filtered out here.
    if (!data.is_object() || data.empty()) {
        return;
    }
    pendingLiveNotification().setValue(Json(data));
}
