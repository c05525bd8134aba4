#pragma once

#include "services/api/json_read.h"

#include <QList>
#include <QString>

// The short form of an access request that the desktop frame and the administration home count
// and announce. The access requests screen reads the requests itself into a fuller record.
class AccessRequestEntry {
public:
    QString id;
    QString firebaseUid;
    QString name;
    QString email;
    QString role;
    QString status;
    QString date;

    static AccessRequestEntry fromJson(const Json& object);
    // A list body, or the first list among an object's "requests", "access_requests" and "items";
    // items that are not objects are dropped; any other shape gives no requests.
    static QList<AccessRequestEntry> listFromJson(const Json& body);
};
