// Players of the club REST API.

#include "club_sim.h"

namespace clubsim {
namespace {

// Serves the list of players and lets them be created, changed and deleted. This table decides
// which fields a request may set: apply copies those keys from the body and ignores the rest. "id"
// is not among them, so a body can neither choose nor change an identifier. A new field has to be
// added here before POST or PUT will keep it.
const char* const kPlayerKeys[] = {
    "team_id",
    "first_name",
    "last_name",
    "gender",
    "category",
    "birth_date",
    "image_url",
    "linked_firebase_uid",
    "linked_user_id",
    "address",
    "postal_code",
    "city",
    "phone",
    "email",
    "license_number",
    "payment_amount",
    "payment_method",
    "payment_season",
    "medical_certificate_url",
    "medical_certificate_date",
    "medical_certificate_name",
};

void apply(Json& player, const Json& body)
{
    for (const char* key : kPlayerKeys) {
        // The test has to come first, because reading a missing key of a const object is
        // undefined. It also makes PUT a partial update: an absent key leaves the stored value
        // alone, while an explicit null replaces it.
        if (body.contains(key)) {
            player[key] = body[key];
        }
    }
}

void registerPlayerRoutes(Server& server)
{
    server.readRoute(kClubApi + "/players", [](const Request& req, const Json& store) {
        return teamListAnswer(req, "players", collection(store, "players"));
    });

    server.route("POST", kClubApi + "/players", [&server](const Request& req) {
        const Json body = req.json();
        // Checked before an identifier is drawn, so a refused player uses up no number.
        if (!body.is_object() || textOf(body.value("first_name", Json())).empty() ||
            textOf(body.value("last_name", Json())).empty()) {
            return Response::error(400, "invalid_player", "first_name and last_name are required.");
        }
        Json player = Json::object();
        player["id"] = server.nextId("players");
        apply(player, body);
        collection(server.store(), "players").push_back(player);
        return Response::json(Json{{"success", true}, {"player", player}});
    });

    server.route("PUT", kClubApi + "/players/:id", [&server](const Request& req) {
        // The player is looked up before the body is read, so an unknown id answers 404 even when
        // the body is invalid too. The pointer leads into the store, and apply edits the player in
        // place.
        Json* player = findById(collection(server.store(), "players"), req.params.at("id"));
        if (player == nullptr) {
            return Response::error(404, "not_found", "Unknown player.");
        }
        const Json body = req.json();
        if (!body.is_object()) {
            return Response::error(400, "invalid_body", "JSON object expected.");
        }
        apply(*player, body);
        return Response::json(Json{{"success", true}, {"player", *player}});
    });

    server.route("DELETE", kClubApi + "/players/:id", [&server](const Request& req) {
        Json& players = collection(server.store(), "players");
        for (auto it = players.begin(); it != players.end(); ++it) {
            // The path gives the id as text, so the stored one is compared as text. Erasing
            // invalidates the iterator, hence the return straight after it.
            if (textOf(it->value("id", Json())) == req.params.at("id")) {
                players.erase(it);
                return Response::json(Json{{"success", true}});
            }
        }
        return Response::error(404, "not_found", "Unknown player.");
    });
}

const bool registered = addRegistrar(&registerPlayerRoutes);

} // namespace
} // namespace clubsim
