#pragma once

#include "services/api/json_read.h"

#include <QObject>
#include <optional>

// The process-wide holder of the data of the latest tapped local notification, for the live match
// page: nothing at start, then the latest non-empty payload (a JSON object) until the process
// ends. Listeners connect to valueChanged().
class PendingLiveNotification : public QObject {
    Q_OBJECT
public:
    static PendingLiveNotification& instance();

    // Nothing, or a JSON object with at least one entry.
    const std::optional<Json>& value() const { return m_value; }
    // Replaces the value and tells the listeners (every time, also for an equal value).
    void setValue(std::optional<Json> value);

Q_SIGNALS:
    void valueChanged();

private:
    PendingLiveNotification() = default;
    std::optional<Json> m_value;
};

// The holder above.
PendingLiveNotification& pendingLiveNotification();

// Queues the data of a tapped notification: a JSON object with at least one entry becomes the
// held value (a copy of its own); an empty object, or anything that is not an object, changes
// nothing.
void queuePendingLiveNotification(const Json& data);
