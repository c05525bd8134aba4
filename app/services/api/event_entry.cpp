/*
 * Turns the club API's event JSON into records. EventsResponse::fromJson passes the object items
 * of the list to EventEntry::fromJson, which fills each field from the first of its candidate keys
 * that is present and not null.
 */
#include "services/api/event_entry.h"

EventEntry EventEntry::fromJson(const Json& object)
{
    EventEntry e;
    e.id = json::text(object, {"id"});
    e.teamId = json::text(object, {"team_id"});
    // Key order is priority: with "type" set to "" and "event_type" set to "match" the result is
    // "", because an empty text still counts as present.
    e.type = json::text(object, {"type", "event_type"});
    e.trainingLocation = json::text(object, {"training_location", "location", "lieu"});
    e.date = json::text(object, {"training_date", "event_date", "match_date", "date"});
    e.trainingTime = json::text(object, {"training_time", "time", "heure"});
    e.matchOpponent = json::text(object, {"match_opponent", "opponent", "title", "name"});
    e.matchLocation = json::text(object, {"match_location", "location", "lieu"});
    e.matchTime = json::text(object, {"match_time", "time", "heure"});
    e.matchOpponentLogoUrl = json::text(object, {"match_opponent_logo_url", "logo_url"});
    e.convocationLocation = json::text(object, {"convocation_location"});
    e.convocationTime = json::text(object, {"convocation_time"});
    e.competitionTitle = json::text(object, {"competition_title", "title", "name"});
    return e;
}

EventsResponse EventsResponse::fromJson(const Json& body)
{
    EventsResponse response;
    response.events = json::records<EventEntry>(json::find(body, "events"), &EventEntry::fromJson);
    return response;
}
