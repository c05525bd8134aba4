// Access requests of new members and the administrators' decisions.

#include "club_sim.h"

namespace clubsim {
namespace {

// Serves the list of access requests and records the decision on each. The read route returns the
// stored collection as it stands, while the POST route edits the matching entry in place, so the
// next read shows the decision. A request moves once, from pending to approved or rejected, and a
// later attempt gets 409.
void registerAccessRoutes(Server& server)
{
    // Every request, whatever its status, in the order kept.
    server.readRoute(kClubApi + "/access-requests", [](const Request&, const Json& store) {
        return listAnswer("requests", collection(store, "access_requests"));
    });

    // {"decision": "approved"|"rejected", "decided_by_uid", "decided_by_name", "decided_by_email"}
    server.route("POST", kClubApi + "/access-requests/:id/decision", [&server](const Request& req) {
        Json* request = findById(collection(server.store(), "access_requests"), req.params.at("id"));
        if (request == nullptr) {
            return Response::error(404, "not_found", "Demande introuvable.");
        }
        const Json body = req.json();
        if (!body.is_object()) {
            return Response::error(400, "invalid_body", "JSON object expected.");
        }
        const std::string decision = textOf(body.value("decision", Json()));
        if (decision != "approved" && decision != "rejected") {
            return Response::error(400, "invalid_decision", "decision must be approved or rejected.");
        }
        // A request without a status counts as pending, so an entry stored without one can still
        // be decided.
        const std::string current = textOf(request->value("status", Json()));
        if (!current.empty() && current != "pending") {
            return Response::error(409, "already_decided", "Cette demande a deja ete traitee.");
        }
        (*request)["status"] = decision;
        (*request)["decided_at"] = nowText();
        (*request)["decided_by_uid"] = textOf(body.value("decided_by_uid", Json()));
        (*request)["decided_by_name"] = textOf(body.value("decided_by_name", Json()));
        (*request)["decided_by_email"] = textOf(body.value("decided_by_email", Json()));
        return Response::json(Json{{"success", true}, {"request", *request}});
    });
}

// Initialising this constant hands the function to addRegistrar; nothing here reads the value
// afterwards.
const bool registered = addRegistrar(&registerAccessRoutes);

} // namespace
} // namespace clubsim
