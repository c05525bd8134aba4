/*
 * Builds the short access request records from JSON, giving the first key of each set priority and
 * using the older or looser spellings as fallbacks.
 */
#include "services/api/access_request_entry.h"

AccessRequestEntry AccessRequestEntry::fromJson(const Json& object)
{
    AccessRequestEntry entry;
    entry.id = json::text(object, {"id"});
    entry.firebaseUid = json::text(object, {"firebase_uid", "firebaseUid"});
    entry.name = json::text(object, {"display_name", "displayName", "name"});
    entry.email = json::text(object, {"email"});
    entry.role = json::text(object, {"role"});
    entry.status = json::text(object, {"status"});
    // A creation time wins over a plain "date", which is read only when neither creation key is
    // found.
    entry.date = json::text(object, {"created_at", "createdAt", "date"});
    return entry;
}

QList<AccessRequestEntry> AccessRequestEntry::listFromJson(const Json& body)
{
    const Json* list = json::listIn(body, {"requests", "access_requests", "items"});
    return json::records<AccessRequestEntry>(list, &AccessRequestEntry::fromJson);
}
