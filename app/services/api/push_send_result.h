#pragma once

#include "services/api/json_read.h"

#include <QString>

// What the backend reports after sending a push notification.
class PushSendResult {
public:
    int sent = 0;
    int failed = 0;
    QString message;

    // A JSON object gives its counts ("sent", "failed": whole numbers, else 0) and "message";
    // anything else the default (0, 0, "").
    static PushSendResult fromJson(const Json& body);
};
