// Users, presence and passwords of the club REST API.

#include "club_sim.h"

namespace clubsim {
namespace {

// The is_object test comes first because value() throws on other JSON types. The returned pointer
// leads into the array, so it is good only until users are added or removed.
Json* findByUid(Json& users, const std::string& uid)
{
    for (auto& user : users) {
        if (user.is_object() && textOf(user.value("firebase_uid", Json())) == uid) {
            return &user;
        }
    }
    return nullptr;
}

// Every new account starts as an active visitor. The role is held twice, as text in role and as a
// list in roles, and both must say the same; the PUT route rewrites them together.
Json newUser(long long id, const std::string& uid, const std::string& email, const std::string& name)
{
    Json user = Json::object();
    user["id"] = id;
    user["firebase_uid"] = uid;
    user["email"] = email;
    user["display_name"] = name;
    user["role"] = "visitor";
    user["roles"] = Json::array({"visitor"});
    user["account_status"] = "active";
    user["coach_scope"] = "";
    user["coach_team_ids"] = Json::array();
    user["coach_categories"] = Json::array();
    user["player_categories"] = Json::array();
    user["parent_child_ids"] = Json::array();
    user["last_seen_at"] = "";
    user["created_at"] = nowText();
    return user;
}

void registerUserRoutes(Server& server)
{
    server.readRoute(kClubApi + "/users", [](const Request&, const Json& store) {
        return listAnswer("users", collection(store, "users"));
    });

    server.route("POST", kClubApi + "/users/presence", [&server](const Request& req) {
        const Json body = req.json();
        const std::string uid = textOf(body.value("firebase_uid", Json()));
        Json* user = findByUid(collection(server.store(), "users"), uid);
        // An empty uid is refused whatever the search found, so a stored user without a uid can
        // never be marked as seen by it.
        if (uid.empty() || user == nullptr) {
            return Response::error(404, "not_found", "Unknown user.");
        }
        (*user)["last_seen_at"] = nowText();
        return Response::json(Json{{"success", true}, {"last_seen_at", (*user)["last_seen_at"]}});
    });

    // Creates or updates, with firebase_uid as the key: the first call for a uid adds a user,
    // later calls refresh that one, and the created flag tells the client which happened.
    server.route("POST", kClubApi + "/users", [&server](const Request& req) {
        const Json body = req.json();
        if (!body.is_object()) {
            return Response::error(400, "invalid_body", "JSON object expected.");
        }
        const std::string uid = textOf(body.value("firebase_uid", Json()));
        if (uid.empty()) {
            return Response::error(400, "missing_uid", "firebase_uid is required.");
        }
        Json& users = collection(server.store(), "users");
        Json* user = findByUid(users, uid);
        const std::string email = textOf(body.value("email", Json()));
        const std::string name = textOf(body.value("display_name", Json()));
        if (user == nullptr) {
            // Only uid, email and name are taken from the body, so a role sent along has no
            // effect. The answer reads users.back() because the earlier lookup gave no pointer to
            // use.
            users.push_back(newUser(server.nextId("users"), uid, email, name));
            return Response::json(Json{{"success", true}, {"created", true}, {"user", users.back()}});
        }
        // An empty or blank-by-omission email must not wipe the stored one, so only real text
        // overwrites it.
        if (!email.empty()) {
            (*user)["email"] = email;
        }
        const bool force = body.value("force_display_name_update", false) == true;
        // A display name that is already set stays unless the client forces the change: with
        // "Coach A" stored, sending "Coach B" changes nothing without the flag and replaces it
        // with the flag. An empty name is ignored even when forced.
        if (!name.empty() && (force || textOf(user->value("display_name", Json())).empty())) {
            (*user)["display_name"] = name;
        }
        return Response::json(Json{{"success", true}, {"created", false}, {"user", *user}});
    });

    server.route("PUT", kClubApi + "/users/:id", [&server](const Request& req) {
        Json* user = findById(collection(server.store(), "users"), req.params.at("id"));
        if (user == nullptr) {
            return Response::error(404, "not_found", "Unknown user.");
        }
        const Json body = req.json();
        if (!body.is_object()) {
            return Response::error(400, "invalid_body", "JSON object expected.");
        }
        // Works as an allow list: keys not named below, such as id, email or firebase_uid, are
        // skipped without an error, and the answer still reports success.
        for (const auto& [key, value] : body.items()) {
            if (key == "role") {
                // A single value is wrapped so that both forms take the same path: "coach" becomes
                // ["coach"] with role "coach", while ["coach", "parent"] gives role
                // "coach,parent". An empty array leaves role empty.
                Json roles = value.is_array() ? value : Json::array({value});
                (*user)["roles"] = roles;
                std::string joined;
                for (const auto& r : roles) {
                    // The comma goes in front of each item except while the text is still empty,
                    // so none trails at the end.
                    joined += (joined.empty() ? "" : ",") + textOf(r);
                }
                (*user)["role"] = joined;
            } else if (key == "coach_scope" || key == "coach_team_ids" || key == "coach_categories" ||
                       key == "player_categories" || key == "parent_child_ids" || key == "account_status" ||
                       key == "display_name") {
                (*user)[key] = value;
            }
        }
        return Response::json(Json{{"success", true}, {"user", *user}});
    });

    server.route("POST", kClubApi + "/users/:id/password", [&server](const Request& req) {
        Json* user = findById(collection(server.store(), "users"), req.params.at("id"));
        if (user == nullptr) {
            return Response::error(404, "not_found", "Unknown user.");
        }
        const std::string password = textOf(req.json().value("password", Json()));
        // size() counts bytes rather than characters, so accented letters in UTF-8 count more than
        // once towards the six.
        if (password.size() < 6) {
            return Response::text("invalid password", 400);
        }
        Json& changes = collection(server.store(), "password_changes");
        // Just the user id and the time are recorded; the password itself is not written to the
        // store.
        changes.push_back(Json{{"user_id", req.params.at("id")}, {"at", nowText()}});
        return Response::json(Json{{"success", true}});
    });

    server.route("DELETE", kClubApi + "/users/:id", [&server](const Request& req) {
        Json& users = collection(server.store(), "users");
        // The loop is written out because erase needs an iterator, and because the uid has to be
        // read from the entry before it goes.
        for (auto it = users.begin(); it != users.end(); ++it) {
            if (textOf((*it).value("id", Json())) == req.params.at("id")) {
                // This is a copy on purpose: after the erase the user's data is gone, yet the
                // player loop still compares against it.
                const std::string uid = textOf(it->value("firebase_uid", Json()));
                users.erase(it);
                // Players linked to the account lose the link.
                for (auto& player : collection(server.store(), "players")) {
                    // Without the test for an empty uid, deleting a user who has none would also
                    // match players whose link is blank and reset their linked_user_id.
                    if (!uid.empty() && textOf(player.value("linked_firebase_uid", Json())) == uid) {
                        player["linked_firebase_uid"] = "";
                        player["linked_user_id"] = "";
                    }
                }
                // Returning here ends the search with the first match, and also avoids advancing
                // an iterator that the erase made invalid.
                return Response::json(Json{{"success", true}});
            }
        }
        return Response::error(404, "not_found", "Unknown user.");
    });
}

// Being in an unnamed namespace, this constant can share its name with those in the other route
// files without a clash at link time.
const bool registered = addRegistrar(&registerUserRoutes);

} // namespace
} // namespace clubsim
