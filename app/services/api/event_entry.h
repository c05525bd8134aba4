#pragma once

#include "services/api/json_read.h"

#include <QList>
#include <QString>

// A calendar event of the club: a training, a match, a meal ("repas") or a meeting ("reunion").
// Several keys feed two fields ("location" both places, "time" both times, "title" and "name" the
// opponent and the competition title). Values are never trimmed. Screens may also build events
// themselves from the 13 texts in this order.
class EventEntry {
public:
    QString id;
    QString teamId;
    QString type;
    QString trainingLocation;
    QString date;
    QString trainingTime;
    QString matchOpponent;
    QString matchLocation;
    QString matchTime;
    QString matchOpponentLogoUrl;
    QString convocationLocation;
    QString convocationTime;
    QString competitionTitle;

    static EventEntry fromJson(const Json& object);
};

class EventsResponse {
public:
    QList<EventEntry> events;

    // Reads {"events": [...]}: another shape gives the empty list; items that are not objects are
    // skipped.
    static EventsResponse fromJson(const Json& body);
};
