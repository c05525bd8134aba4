/*
 * Parses attendance answers and convocations from JSON. Both go through
 * detail::parseAttendanceList, so the same rule decides which players count in the present, absent
 * and convoked lists.
 */
#include "services/api/convocation_entry.h"

AttendanceEntry AttendanceEntry::fromJson(const Json& object)
{
    AttendanceEntry entry;
    entry.playerId = json::text(object, {"player_id"});
    entry.playerName = json::text(object, {"player_name"});
    return entry;
}

QList<AttendanceEntry> detail::parseAttendanceList(const Json* value)
{
    QList<AttendanceEntry> entries = json::records<AttendanceEntry>(value, &AttendanceEntry::fromJson);
    // Both texts must be empty for a drop: a player with identifier "12" and no name stays.
    entries.removeIf([](const AttendanceEntry& e) { return e.playerId.isEmpty() && e.playerName.isEmpty(); });
    return entries;
}

AttendanceResponse AttendanceResponse::fromJson(const Json& body)
{
    AttendanceResponse response;
    response.present = detail::parseAttendanceList(json::find(body, "present"));
    response.absent = detail::parseAttendanceList(json::find(body, "absent"));
    return response;
}

ConvocationDetails ConvocationDetails::fromJson(const Json& body)
{
    ConvocationDetails details;
    // Leaves before any field is read, so a list or a plain text gives the unpublished empty
    // value.
    if (!body.is_object()) {
        return details;
    }
    details.players = detail::parseAttendanceList(json::find(body, "players"));
    details.convocationLocation = json::text(body, {"convocation_location"});
    details.convocationDate = json::text(body, {"convocation_date"});
    details.convocationTime = json::text(body, {"convocation_time"});
    details.isPublished = json::flag(body, "is_published");
    return details;
}
