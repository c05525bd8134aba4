// Support messages of the club REST API: members' messages with the administrators' replies.

#include "club_sim.h"

namespace clubsim {
namespace {

// Lists support messages, stores administrators' replies, and closes or purges all the messages of
// one member. A reply addresses a single message by its id, while close and purge select by
// "firebase_uid". The status field links the routes: a reply sets "answered", close sets "closed",
// and the list can be filtered on it.
void registerSupportRoutes(Server& server)
{
    // GET /support-messages?status=all|open|answered|closed
    server.readRoute(kClubApi + "/support-messages", [](const Request& req, const Json& store) {
        const std::string status = req.queryValue("status").value_or("all");
        // A missing, empty or "all" status lets every message through; any other text must equal
        // the stored status exactly, so an unknown one gives an empty list.
        return listAnswer("messages", collection(store, "support_messages"), [&status](const Json& message) {
            return status.empty() || status == "all" || textOf(message.value("status", Json())) == status;
        });
    });

    server.route("POST", kClubApi + "/support-messages/close", [&server](const Request& req) {
        const std::string uid = textOf(req.json().value("firebase_uid", Json()));
        // An empty uid would otherwise match the messages whose own uid is empty.
        if (uid.empty()) {
            return Response::error(400, "missing_uid", "firebase_uid is required.");
        }
        int closed = 0;
        for (auto& message : collection(server.store(), "support_messages")) {
            if (textOf(message.value("firebase_uid", Json())) == uid) {
                message["status"] = "closed";
                // Counts matches, not changes: with three messages of which one was already
                // closed, the answer says 3. A member without messages gets 0 and still a success.
                ++closed;
            }
        }
        return Response::json(Json{{"success", true}, {"closed", closed}});
    });

    server.route("POST", kClubApi + "/support-messages/:id/reply", [&server](const Request& req) {
        Json* message = findById(collection(server.store(), "support_messages"), req.params.at("id"));
        if (message == nullptr) {
            return Response::error(404, "not_found", "Unknown message.");
        }
        const Json body = req.json();
        const std::string reply = textOf(body.value("reply", Json()));
        // Refused before the first assignment, so the message keeps its earlier reply and status.
        // An accepted reply overwrites the one before it and turns a closed message back to
        // "answered".
        if (reply.empty()) {
            return Response::error(400, "missing_reply", "reply is required.");
        }
        (*message)["admin_reply"] = reply;
        (*message)["replied_at"] = nowText();
        (*message)["replied_by_uid"] = textOf(body.value("replied_by_uid", Json()));
        (*message)["replied_by_name"] = textOf(body.value("replied_by_name", Json()));
        (*message)["replied_by_email"] = textOf(body.value("replied_by_email", Json()));
        (*message)["status"] = "answered";
        return Response::json(Json{{"success", true}, {"message", *message}});
    });

    // DELETE /support-messages/purge?firebase_uid=...
    server.route("DELETE", kClubApi + "/support-messages/purge", [&server](const Request& req) {
        const std::string uid = req.queryValue("firebase_uid").value_or("");
        if (uid.empty()) {
            return Response::error(400, "missing_uid", "firebase_uid is required.");
        }
        Json& messages = collection(server.store(), "support_messages");
        // The messages to keep are moved into a new array, in their order, which then replaces the
        // old one whole. This avoids erasing during the loop, and the moved-from elements are
        // never read again. Five messages, two of them the member's, leave three and answer 2.
        Json kept = Json::array();
        int deleted = 0;
        for (auto& message : messages) {
            if (textOf(message.value("firebase_uid", Json())) == uid) {
                ++deleted;
            } else {
                kept.push_back(std::move(message));
            }
        }
        messages = std::move(kept);
        return Response::json(Json{{"success", true}, {"deleted", deleted}});
    });
}

const bool registered = addRegistrar(&registerSupportRoutes);

} // namespace
} // namespace clubsim
