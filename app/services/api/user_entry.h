#pragma once

#include "services/api/json_read.h"

#include <QList>
#include <QString>
#include <QStringList>

// A member account of the club backend.
class UserEntry {
public:
    QString id;
    QString firebaseUid;
    QString email;
    QString displayName;
    QString role;
    QStringList roles;
    QString accountStatus = QStringLiteral("active");
    QString coachScope;
    QStringList coachTeamIds;
    QStringList coachCategories;
    QStringList playerCategories;
    QStringList parentChildIds;
    QString lastSeenAt;

    static UserEntry fromJson(const Json& object);
    // The account that a lookup which finds nobody gives.
    static const UserEntry& empty();

    bool isBanned() const { return accountStatus.toLower() == QLatin1String("banned"); }

    // Role list of one JSON value: a list keeps its non-empty texts untrimmed; a text is split at
    // commas, trimmed, empties dropped.
    static QStringList parseRoles(const Json* value);
    // Text list of one JSON value: a list's texts trimmed; a text that decodes to a JSON list is
    // read as that list; any other text is split at commas.
    static QStringList parseStringList(const Json* value);
};

class UsersResponse {
public:
    QList<UserEntry> users;

    static UsersResponse fromJson(const Json& body);
};
