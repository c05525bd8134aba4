#pragma once

#include "services/api/json_read.h"

#include <QList>
#include <QString>

// One support message of a member, with the administrators' reply once given.
class SupportMessageEntry {
public:
    QString id;
    QString firebaseUid;
    QString displayName;
    QString email;
    QString title;
    QString body;
    QString status;
    QString adminReply;
    QString createdAt;
    QString repliedAt;
    QString repliedByName;

    static SupportMessageEntry fromJson(const Json& object);
    // The messages of a list body, or of an object's "items" list, else of its "messages" list;
    // items that are not objects are dropped; any other shape gives no messages.
    static QList<SupportMessageEntry> listFromJson(const Json& body);
};
