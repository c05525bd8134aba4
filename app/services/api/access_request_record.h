#pragma once

#include "services/api/json_read.h"

#include <QList>
#include <QString>

// The access requests screen's own records of a sign-up request, fuller than the short form that
// the desktop frame counts (services/api/access_request_entry.h): they keep the requester's
// message, the decision's author and the children a parent named.
namespace access_api {

// A child named in a parent's request.
class AccessRequestChild {
public:
    QString playerId;
    QString playerName;
    QString birthDate;

    static AccessRequestChild fromJson(const Json& object);
};

class AccessRequestEntry {
public:
    QString id;
    QString firebaseUid;
    QString name;
    QString email;
    QString role;
    QString status = QStringLiteral("pending");
    QString message;
    QString createdAt;
    QString decidedAt;
    QString decidedByUid;
    QString decidedByName;
    QString decidedByEmail;
    QList<AccessRequestChild> children;

    // Texts as sent (never trimmed); the first key present and not null wins.
    static AccessRequestEntry fromJson(const Json& object);
    // A list of objects, or the text of one; anything else gives no children.
    static QList<AccessRequestChild> parseChildren(const Json* value);
    // The requests of a read: the body itself when it is a list, else the first list among an
    // object's "requests", "access_requests" and "items"; items that are not objects are skipped.
    static QList<AccessRequestEntry> listFromJson(const Json& body);

    // Who decided: the trimmed name, else e-mail, else uid, else "-".
    QString decidedByNameOrEmail() const;
};

} // namespace access_api
