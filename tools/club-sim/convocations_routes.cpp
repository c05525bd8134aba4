// Convocations and attendance answers of the club REST API. A convocation belongs to one match
// (an event identifier) and one team; drafts are served only to those who ask for them.

#include "club_sim.h"

namespace clubsim {
namespace {

// Keeps the convocations and attendance collections, where a POST adds a record only if none
// exists for its match and team. Identifiers are compared as text, so a stored 12 and a queried
// "12" meet, and a missing key reads as empty text. Handlers check the request, look the record up
// through findRecord, then answer 404 on a GET, or append an empty record and edit it in place on
// a POST. Even the GETs use route(), which holds the store alone, because the collection() they
// call creates a missing list.
bool sameText(const Json& item, const char* key, const std::string& value)
{
    return textOf(item.value(key, Json())) == value;
}

// The record of `match` and, when given, `team`.
Json* findRecord(Json& items, const std::string& match, const std::optional<std::string>& team)
{
    for (auto& item : items) {
        // Items that are not objects are passed over first, since value() throws on them. Without
        // a team the first record of the match is taken, whatever its team. An empty team still
        // filters: it matches only records whose team_id is missing, null or empty.
        if (item.is_object() && sameText(item, "match_id", match) &&
            (!team || sameText(item, "team_id", *team))) {
            return &item;
        }
    }
    return nullptr;
}

// Accepts the boolean true, the number 1 and the text "1"; anything else, null and a missing key
// included, counts as a draft.
bool isPublished(const Json& value)
{
    return value == true || value == 1 || textOf(value) == "1";
}

// Copies only the identifier and the name of each player, both as text, so other keys sent along
// are dropped. Entries that are not objects are skipped, and a value that is not a list gives an
// empty one.
Json playerList(const Json& players)
{
    Json list = Json::array();
    if (!players.is_array()) {
        return list;
    }
    for (const auto& player : players) {
        if (player.is_object()) {
            list.push_back(Json{{"player_id", textOf(player.value("player_id", Json()))},
                                {"player_name", textOf(player.value("player_name", Json()))}});
        }
    }
    return list;
}

void registerConvocationRoutes(Server& server)
{
    server.route("GET", kClubApi + "/convocation", [&server](const Request& req) {
        const auto match = req.queryValue("match_id");
        if (!match || match->empty()) {
            return Response::error(400, "missing_match", "match_id is required.");
        }
        const Json* convocation =
            findRecord(collection(server.store(), "convocations"), *match, req.queryValue("team_id"));
        const bool drafts = req.queryValue("include_draft").value_or("") == "1";
        // A draft gets the same 404 as a missing convocation unless include_draft is "1". The null
        // test must come first, as the second half reads through the pointer.
        if (convocation == nullptr || (!drafts && !isPublished(convocation->value("is_published", Json())))) {
            return Response::error(404, "no_convocation", "No convocation for this match.");
        }
        return Response::json(*convocation);
    });

    // Missing place, date or time keep what the convocation already holds; the players are
    // replaced as a whole.
    server.route("POST", kClubApi + "/convocation", [&server](const Request& req) {
        const Json body = req.json();
        if (!body.is_object()) {
            return Response::error(400, "invalid_body", "JSON object expected.");
        }
        const std::string match = textOf(body.value("match_id", Json()));
        if (match.empty()) {
            return Response::error(400, "missing_match", "match_id is required.");
        }
        // A body without team_id gives empty text here, never "no team", so a POST cannot land on
        // another team's record of the same match.
        const std::string team = textOf(body.value("team_id", Json()));
        Json& convocations = collection(server.store(), "convocations");
        Json* convocation = findRecord(convocations, match, team);
        if (convocation == nullptr) {
            convocations.push_back(Json{{"match_id", match},
                                        {"team_id", team},
                                        {"convocation_location", ""},
                                        {"convocation_date", ""},
                                        {"convocation_time", ""},
                                        {"is_published", 0},
                                        {"players", Json::array()}});
            // The pointer is taken only after push_back, which may move the items of the list;
            // from here on nothing is added to it.
            convocation = &convocations.back();
        }
        // Presence of the key decides, not its value: a key that is left out keeps the stored
        // text, while an explicit null or "" clears it.
        for (const char* key : {"convocation_location", "convocation_date", "convocation_time"}) {
            if (body.contains(key)) {
                (*convocation)[key] = textOf(body[key]);
            }
        }
        // Stored as 1 or 0 whatever form was sent. A new record starts at 0, so it stays a draft
        // until a request publishes it.
        if (body.contains("is_published")) {
            (*convocation)["is_published"] = isPublished(body["is_published"]) ? 1 : 0;
        }
        if (body.contains("players")) {
            (*convocation)["players"] = playerList(body["players"]);
        }
        (*convocation)["updated_at"] = nowText();
        return Response::json(Json{{"success", true}, {"convocation", *convocation}});
    });

    server.route("GET", kClubApi + "/attendance", [&server](const Request& req) {
        const auto match = req.queryValue("match_id");
        if (!match || match->empty()) {
            return Response::error(400, "missing_match", "match_id is required.");
        }
        const Json* record =
            findRecord(collection(server.store(), "attendance"), *match, req.queryValue("team_id"));
        if (record == nullptr) {
            return Response::error(404, "no_attendance", "No answers for this match.");
        }
        // Both lists pass through playerList, so a record that lacks one of them still answers an
        // empty array rather than null.
        return Response::json(Json{{"match_id", record->value("match_id", Json())},
                                   {"team_id", record->value("team_id", Json())},
                                   {"present", playerList(record->value("present", Json()))},
                                   {"absent", playerList(record->value("absent", Json()))}});
    });

    // A member's answer (sent by the members' app): {"match_id", "team_id", "player_id",
    // "player_name", "status": "present" | "absent"}.
    server.route("POST", kClubApi + "/attendance", [&server](const Request& req) {
        const Json body = req.json();
        // value() throws on anything but an object, so another kind of body yields empty texts,
        // which the check below turns into a 400.
        const std::string match = body.is_object() ? textOf(body.value("match_id", Json())) : "";
        const std::string player = body.is_object() ? textOf(body.value("player_id", Json())) : "";
        const std::string status = body.is_object() ? textOf(body.value("status", Json())) : "";
        if (match.empty() || player.empty() || (status != "present" && status != "absent")) {
            return Response::error(400, "invalid_answer", "match_id, player_id and a status are required.");
        }
        const std::string team = textOf(body.value("team_id", Json()));
        Json& records = collection(server.store(), "attendance");
        Json* record = findRecord(records, match, team);
        if (record == nullptr) {
            records.push_back(Json{{"match_id", match},
                                   {"team_id", team},
                                   {"present", Json::array()},
                                   {"absent", Json::array()}});
            record = &records.back();
        }
        // The player is taken out of both lists before being added to one, so a repeated or
        // changed answer never counts twice. If player 7 is in "present" and now answers "absent",
        // the loop empties 7 from "present" and the push below adds it to "absent". The loop also
        // leaves both keys as arrays, even when the record lacked one, which that push relies on.
        for (const char* list : {"present", "absent"}) {
            Json kept = Json::array();
            for (const auto& item : (*record)[list]) {
                if (!sameText(item, "player_id", player)) {
                    kept.push_back(item);
                }
            }
            (*record)[list] = std::move(kept);
        }
        (*record)[status].push_back(
            Json{{"player_id", player}, {"player_name", textOf(body.value("player_name", Json()))}});
        return Response::json(Json{{"success", true}});
    });
}

// The registering function is local to this file, so this initialiser is what makes its routes
// reachable.
const bool registered = addRegistrar(&registerConvocationRoutes);

} // namespace
} // namespace clubsim
