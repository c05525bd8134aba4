/*
 * Builds the fuller request records from JSON. listFromJson picks the list out of a body and runs
 * fromJson on its objects, and fromJson passes the "children" value on to parseChildren. The
 * records hold plain text, so blanks are dealt with only on display, as decidedByNameOrEmail does.
 */
#include "services/api/access_request_record.h"

namespace access_api {

AccessRequestChild AccessRequestChild::fromJson(const Json& object)
{
    AccessRequestChild child;
    child.playerId = json::text(object, {"player_id"});
    child.playerName = json::text(object, {"player_name"});
    child.birthDate = json::text(object, {"birth_date"});
    return child;
}

AccessRequestEntry AccessRequestEntry::fromJson(const Json& object)
{
    AccessRequestEntry entry;
    entry.id = json::text(object, {"id"});
    entry.firebaseUid = json::text(object, {"firebase_uid", "firebaseUid"});
    entry.name = json::text(object, {"display_name", "displayName", "name"});
    entry.email = json::text(object, {"email"});
    entry.role = json::text(object, {"role"});
    // A request sent without a status counts as pending, matching the member's default.
    entry.status = json::text(object, {"status"}, QStringLiteral("pending"));
    entry.message = json::text(object, {"message"});
    entry.createdAt = json::text(object, {"created_at", "createdAt"});
    entry.decidedAt = json::text(object, {"decided_at", "decidedAt"});
    entry.decidedByUid = json::text(object, {"decided_by_uid", "decidedByUid"});
    entry.decidedByName = json::text(object, {"decided_by_name", "decidedByName"});
    entry.decidedByEmail = json::text(object, {"decided_by_email", "decidedByEmail"});
    // A request without children gives a null pointer here, which parseChildren accepts.
    entry.children = parseChildren(json::find(object, "children"));
    return entry;
}

QList<AccessRequestChild> AccessRequestEntry::parseChildren(const Json* value)
{
    if (value == nullptr) {
        return {};
    }
    // The list may arrive encoded as JSON text inside a string, such as "[{"player_id":"7"}]", and
    // is then decoded once before its objects are read.
    if (value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        if (QString::fromStdString(text).trimmed().isEmpty()) {
            return {};
        }
        const std::optional<Json> decoded = json::tryParse(text);
        return decoded ? json::records<AccessRequestChild>(&*decoded, &AccessRequestChild::fromJson)
                       : QList<AccessRequestChild>{};
    }
    return json::records<AccessRequestChild>(value, &AccessRequestChild::fromJson);
}

QList<AccessRequestEntry> AccessRequestEntry::listFromJson(const Json& body)
{
    const Json* list = json::listIn(body, {"requests", "access_requests", "items"});
    return json::records<AccessRequestEntry>(list, &AccessRequestEntry::fromJson);
}

QString AccessRequestEntry::decidedByNameOrEmail() const
{
    // Each candidate is trimmed before the test, so a name made only of blanks falls through to
    // the e-mail and then to the uid.
    for (const QString* value : {&decidedByName, &decidedByEmail, &decidedByUid}) {
        const QString trimmed = value->trimmed();
        if (!trimmed.isEmpty()) {
            return trimmed;
        }
    }
    return QStringLiteral("-");
}

} // namespace access_api
