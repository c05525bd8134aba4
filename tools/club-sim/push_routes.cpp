// Push sending of the club REST API. The backend sends to the devices of the members of a role;
// here a member of the role who was ever seen online counts as one device reached, one who never
// was as one failure. Every send is kept in "push_log".

#include "club_sim.h"

#include <algorithm>

namespace clubsim {
namespace {

bool hasRole(const Json& user, const std::string& role)
{
    if (role.empty() || role == "all") {
        return true;
    }
    const Json roles = user.value("roles", Json::array());
    if (roles.is_array() &&
        std::any_of(roles.begin(), roles.end(), [&role](const Json& r) { return textOf(r) == role; })) {
        return true;
    }
    return textOf(user.value("role", Json())) == role;
}

void registerPushRoutes(Server& server)
{
    // {"role", "title", "body", "data"?} -> {"success", "sent", "failed", "message"}
    server.route("POST", kClubApi + "/push-send", [&server](const Request& req) {
        const Json body = req.json();
        if (!body.is_object()) {
            return Response::error(400, "invalid_body", "JSON object expected.");
        }
        const std::string role = textOf(body.value("role", Json()));
        const std::string title = textOf(body.value("title", Json()));
        const std::string text = textOf(body.value("body", Json()));
        if (title.empty() || text.empty()) {
            return Response::error(400, "invalid_push", "title and body are required.");
        }
        int sent = 0;
        int failed = 0;
        for (const auto& user : collection(server.store(), "users")) {
            if (!user.is_object() || textOf(user.value("account_status", Json())) == "banned" ||
                !hasRole(user, role)) {
                continue;
            }
            if (textOf(user.value("last_seen_at", Json())).empty()) {
                ++failed;
            } else {
                ++sent;
            }
        }
        Json entry = Json::object();
        entry["id"] = server.nextId("push_log");
        entry["role"] = role;
        entry["title"] = title;
        entry["body"] = text;
        if (body.contains("data")) {
            entry["data"] = body["data"];
        }
        entry["sent"] = sent;
        entry["failed"] = failed;
        entry["sent_at"] = nowText();
        collection(server.store(), "push_log").push_back(entry);
        return Response::json(
            Json{{"success", true},
                 {"sent", sent},
                 {"failed", failed},
                 {"message", "Notification envoyee a " + std::to_string(sent) + " appareil(s)."}});
    });
}

const bool registered = addRegistrar(&registerPushRoutes);

} // namespace
} // namespace clubsim
