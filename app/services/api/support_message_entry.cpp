/*
 * Reads support messages from a bare list or from an object that wraps one: the list is located
 * first, then each object in it goes through fromJson, where a missing field becomes an empty
 * text.
 */
#include "services/api/support_message_entry.h"

SupportMessageEntry SupportMessageEntry::fromJson(const Json& object)
{
    SupportMessageEntry entry;
    entry.id = json::text(object, "id", QString());
    entry.firebaseUid = json::text(object, "firebase_uid", QString());
    entry.displayName = json::text(object, "display_name", QString());
    entry.email = json::text(object, "email", QString());
    entry.title = json::text(object, "title", QString());
    entry.body = json::text(object, "body", QString());
    entry.status = json::text(object, "status", QString());
    entry.adminReply = json::text(object, "admin_reply", QString());
    entry.createdAt = json::text(object, "created_at", QString());
    entry.repliedAt = json::text(object, "replied_at", QString());
    entry.repliedByName = json::text(object, "replied_by_name", QString());
    return entry;
}

QList<SupportMessageEntry> SupportMessageEntry::listFromJson(const Json& body)
{
    // The order of the keys matters: "messages" counts only when "items" gives no list. When
    // neither does, json::records turns the absent list into an empty result.
    const Json* list = json::listIn(body, {"items", "messages"});
    return json::records<SupportMessageEntry>(list, &SupportMessageEntry::fromJson);
}
