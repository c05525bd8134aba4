#pragma once

#include "services/api/json_read.h"

#include <QList>
#include <QString>

// One player named by a convocation or by an attendance answer. Screens also build these to send a
// convocation.
class AttendanceEntry {
public:
    QString playerId;
    QString playerName;

    static AttendanceEntry fromJson(const Json& object);
};

// The players of a match who answered present and those who answered absent.
class AttendanceResponse {
public:
    QList<AttendanceEntry> present;
    QList<AttendanceEntry> absent;

    // Reads {"present": [...], "absent": [...]}; another shape gives two empty lists.
    static AttendanceResponse fromJson(const Json& body);
};

// The convocation of one match and team. The empty value has no players, three empty texts and is
// not published.
class ConvocationDetails {
public:
    QList<AttendanceEntry> players;
    QString convocationLocation;
    QString convocationDate;
    QString convocationTime;
    bool isPublished = false;

    // Another shape than an object gives the empty value.
    static ConvocationDetails fromJson(const Json& body);
};

namespace detail {
// The attendance list of one JSON value: only objects count, and an object whose identifier and
// name are both empty is dropped (blanks count as text). Anything but a list gives nothing.
QList<AttendanceEntry> parseAttendanceList(const Json* value);
} // namespace detail
