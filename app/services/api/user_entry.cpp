/*
 * Reads member accounts, whose list fields may arrive as JSON lists, as comma-separated text or,
 * except for roles, as text that itself holds a JSON list. parseRoles and parseStringList sort out
 * these forms and share two helpers, one for text and one for lists. Both helpers drop empty
 * entries, so an empty result means that nothing usable was sent.
 */
#include "services/api/user_entry.h"

namespace {
// " coach, ,admin" gives "coach" and "admin": the blank piece is dropped after trimming.
QStringList splitAtCommas(const QString& text)
{
    QStringList out;
    for (const auto& piece : text.split(u',')) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty()) {
            out.append(trimmed);
        }
    }
    return out;
}

// With `trim` off, an entry of blanks only is kept as it stands; with it on, the same entry
// becomes empty and is dropped.
QStringList listTexts(const Json& list, bool trim)
{
    QStringList out;
    for (const auto& item : list) {
        const QString text = trim ? json::textForm(item).trimmed() : json::textForm(item);
        if (!text.isEmpty()) {
            out.append(text);
        }
    }
    return out;
}
} // namespace

QStringList UserEntry::parseRoles(const Json* value)
{
    if (value == nullptr) {
        return {};
    }
    if (value->is_array()) {
        return listTexts(*value, false);
    }
    return splitAtCommas(json::textForm(*value));
}

QStringList UserEntry::parseStringList(const Json* value)
{
    if (value == nullptr) {
        return {};
    }
    if (value->is_array()) {
        return listTexts(*value, true);
    }
    const QString text = json::textForm(*value);
    if (text.isEmpty()) {
        return {};
    }
    if (value->is_string()) {
        // Text that is not JSON reads as a comma-separated text.
        const std::optional<Json> decoded = json::tryParse(value->get_ref<const std::string&>());
        // The text ["4", " 7 "] gives "4" and "7". The text 12 is valid JSON but not a list, so it
        // goes on to the comma split and gives "12".
        if (decoded && decoded->is_array()) {
            return listTexts(*decoded, true);
        }
    }
    return splitAtCommas(text);
}

UserEntry UserEntry::fromJson(const Json& object)
{
    UserEntry user;
    user.id = json::text(object, {"id"});
    user.firebaseUid = json::text(object, {"firebase_uid", "firebaseUid"});
    user.email = json::text(object, {"email"});
    user.displayName = json::text(object, {"display_name", "displayName"});
    user.role = json::text(object, {"role"});
    user.roles = parseRoles(json::find(object, "roles"));
    // An account without usable roles takes them from the single role text: "coach,admin" gives
    // two roles, while `role` itself keeps the text as read.
    if (user.roles.isEmpty() && !user.role.isEmpty()) {
        user.roles = splitAtCommas(user.role);
    }
    user.accountStatus = json::text(object, {"account_status"}, QStringLiteral("active"));
    user.coachScope = json::text(object, {"coach_scope"});
    user.coachTeamIds = parseStringList(json::find(object, "coach_team_ids"));
    user.coachCategories = parseStringList(json::find(object, "coach_categories"));
    user.playerCategories = parseStringList(json::find(object, "player_categories"));
    user.parentChildIds = parseStringList(json::find(object, "parent_child_ids"));
    user.lastSeenAt = json::text(object, {"last_seen_at"});
    return user;
}

const UserEntry& UserEntry::empty()
{
    // One instance for the whole program, so the returned reference does not dangle. Its status is
    // the default "active", so isBanned() is false for it.
    static const UserEntry user;
    return user;
}

UsersResponse UsersResponse::fromJson(const Json& body)
{
    UsersResponse response;
    if (!body.is_object()) {
        return response;
    }
    const auto it = body.find("users");
    if (it == body.end() || !it->is_array()) {
        return response;
    }
    response.users = json::records<UserEntry>(&*it, &UserEntry::fromJson);
    return response;
}
