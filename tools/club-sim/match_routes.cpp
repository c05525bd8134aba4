// Match statistics, match flags and coach tactics of the club REST API.

#include "club_sim.h"

namespace clubsim {
namespace {

// Keeps match statistics, match flags and coach tactics in store collections whose records are
// found by match and team together. Each POST checks its body first, then looks the pair up with
// findPair, adds a record if there is none, and fills in the fields. Saved statistics are read
// back as rankings, computed anew for each request from the stored goal events and the teams'
// categories. Identifiers are compared as text through field, which gives an empty string for a
// value that is not an object.
std::string field(const Json& object, const char* key)
{
    return object.is_object() ? textOf(object.value(key, Json())) : "";
}

// Both keys must match, so a record saved without a team is found only by an empty team. The
// pointer leads into the array itself: the caller can edit the record through it, but must not use
// it after the array has grown or shrunk.
Json* findPair(Json& items, const std::string& match, const std::string& team)
{
    for (auto& item : items) {
        if (field(item, "match_id") == match && field(item, "team_id") == team) {
            return &item;
        }
    }
    return nullptr;
}

// Looks the category up in the team list, since the ranking takes it from there and not from the
// match record. A team that is not listed gets an empty category.
std::string teamCategory(Json& store, const std::string& teamId)
{
    for (const auto& team : collection(store, "custom_teams")) {
        if (field(team, "id") == teamId) {
            return field(team, "category");
        }
    }
    return "";
}

// Rankings of the saved goals: one row per name and team, most goals (or passes) first.
Json rankings(Json& store, const std::optional<std::string>& teamFilter,
              const std::optional<std::string>& categoryFilter)
{
    // Also serves as the origin of a match: there only the team fields are filled, and add copies
    // them into a new row.
    struct Row {
        std::string name, teamId, teamLabel, teamCategory;
        long long total = 0;
    };
    std::vector<Row> scorers;
    std::vector<Row> passers;
    // Name and team identifier form the key, so a player who scored for two teams has two rows.
    // The label and category stay those of the first match that made the row.
    const auto add = [](std::vector<Row>& rows, const std::string& name, const Row& origin) {
        for (auto& row : rows) {
            if (row.name == name && row.teamId == origin.teamId) {
                ++row.total;
                return;
            }
        }
        Row row = origin;
        row.name = name;
        row.total = 1;
        rows.push_back(row);
    };
    for (const auto& match : collection(store, "match_stats")) {
        Row origin;
        origin.teamId = field(match, "team_id");
        origin.teamLabel = field(match, "team_label");
        origin.teamCategory = teamCategory(store, origin.teamId);
        // Without a filter every team passes; a filter that is present but empty keeps only
        // records without a team.
        if (teamFilter && origin.teamId != *teamFilter) {
            continue;
        }
        // Case and outer spaces do not count: " u15 " selects a team of category "U15". A team
        // without a known category is dropped by any filter that is not blank.
        if (categoryFilter &&
            lowerAscii(trimmed(origin.teamCategory)) != lowerAscii(trimmed(*categoryFilter))) {
            continue;
        }
        const Json events = match.value("events", Json::array());
        for (const auto& event : events) {
            if (field(event, "type") != "goal") {
                continue;
            }
            // Scorer and passer are credited separately, so a goal with no named scorer still
            // counts for its passer.
            if (const std::string scorer = trimmed(field(event, "player_name")); !scorer.empty()) {
                add(scorers, scorer, origin);
            }
            if (const std::string passer = trimmed(field(event, "assister_name")); !passer.empty()) {
                add(passers, passer, origin);
            }
        }
    }
    const auto toJson = [](std::vector<Row>& rows) {
        // Highest total first, then by name: totals B 3, A 3, C 5 come out as C, A, B. The stable
        // sort leaves namesakes of different teams with equal totals in the order they were first
        // met.
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            return a.total != b.total ? a.total > b.total : a.name < b.name;
        });
        Json list = Json::array();
        for (const auto& row : rows) {
            list.push_back(Json{{"name", row.name},
                                {"total", row.total},
                                {"team_id", row.teamId},
                                {"team_label", row.teamLabel},
                                {"team_category", row.teamCategory}});
        }
        return list;
    };
    return Json{{"scorers", toJson(scorers)}, {"passers", toJson(passers)}};
}

// The handlers hold the server by reference, so it must outlive the routes registered here.
void registerMatchRoutes(Server& server)
{
    server.route("GET", kClubApi + "/match-stats", [&server](const Request& req) {
        return Response::json(
            rankings(server.store(), req.queryValue("team_id"), req.queryValue("category")));
    });

    // One record per match and team: a second save of the same match replaces the first.
    server.route("POST", kClubApi + "/match-stats", [&server](const Request& req) {
        const Json body = req.json();
        if (!body.is_object() || field(body, "match_id").empty()) {
            return Response::error(400, "missing_match", "match_id is required.");
        }
        // A missing list is accepted and saved as empty; only one of the wrong type is refused,
        // before anything is written.
        if (body.contains("events") && !body["events"].is_array()) {
            return Response::error(400, "invalid_events", "events must be a list.");
        }
        // Entries that are not objects are dropped without an error, so "saved" can be lower than
        // the number sent: one object and one number give 1.
        Json events = Json::array();
        for (const auto& event : body.value("events", Json::array())) {
            if (event.is_object()) {
                events.push_back(event);
            }
        }
        Json& items = collection(server.store(), "match_stats");
        Json* record = findPair(items, field(body, "match_id"), field(body, "team_id"));
        // The pointer is taken after the push, as growth may move the array's elements. The
        // assignments below overwrite every field but the id, so a label or event list left out of
        // the body does not survive from the earlier save.
        if (record == nullptr) {
            items.push_back(Json{{"id", server.nextId("match_stats")}});
            record = &items.back();
        }
        (*record)["match_id"] = field(body, "match_id");
        (*record)["team_id"] = field(body, "team_id");
        (*record)["team_label"] = field(body, "team_label");
        (*record)["match_date"] = field(body, "match_date");
        (*record)["events"] = events;
        (*record)["updated_at"] = nowText();
        return Response::json(Json{{"success", true}, {"saved", events.size()}});
    });

    server.readRoute(kClubApi + "/match-flags", [](const Request&, const Json& store) {
        return listAnswer("flags", collection(store, "match_flags"));
    });

    server.route("POST", kClubApi + "/match-flags", [&server](const Request& req) {
        const Json body = req.json();
        if (!body.is_object() || field(body, "match_id").empty()) {
            return Response::error(400, "missing_match", "match_id is required.");
        }
        const Json& value = body.value("postponed", Json());
        // True, or a value whose text is "1" or "true", sets the flag. Anything else clears it, a
        // missing "postponed" included; the record then stays, with 0.
        const bool postponed = value == true || textOf(value) == "1" || textOf(value) == "true";
        Json& flags = collection(server.store(), "match_flags");
        Json* flag = findPair(flags, field(body, "match_id"), field(body, "team_id"));
        if (flag == nullptr) {
            flags.push_back(Json{{"match_id", field(body, "match_id")}, {"team_id", field(body, "team_id")}});
            flag = &flags.back();
        }
        (*flag)["postponed"] = postponed ? 1 : 0;
        (*flag)["updated_at"] = nowText();
        return Response::json(Json{{"success", true}, {"flag", *flag}});
    });

    server.route("GET", kClubApi + "/coach-tactics", [&server](const Request& req) {
        const std::string match = req.queryValue("match_id").value_or("");
        const std::string team = req.queryValue("team_id").value_or("");
        if (const Json* board = findPair(collection(server.store(), "coach_tactics"), match, team)) {
            return Response::json(*board);
        }
        // An unknown pair gets an empty default board instead of a 404. It is built for this
        // answer and not added to the boards.
        return Response::json(
            Json{{"match_id", match}, {"team_id", team}, {"formation", "4-3-3"}, {"slots", Json::array()}});
    });

    server.route("POST", kClubApi + "/coach-tactics", [&server](const Request& req) {
        const Json body = req.json();
        if (!body.is_object() || field(body, "match_id").empty()) {
            return Response::error(400, "missing_match", "match_id is required.");
        }
        if (body.contains("slots") && !body["slots"].is_array()) {
            return Response::error(400, "invalid_slots", "slots must be a list.");
        }
        Json slots = Json::array();
        for (const auto& slot : body.value("slots", Json::array())) {
            if (slot.is_object()) {
                slots.push_back(slot);
            }
        }
        Json& boards = collection(server.store(), "coach_tactics");
        // One board per match and team: a new save replaces formation and slots whole, and an
        // empty formation falls back to the same 4-3-3 as the GET route.
        Json* board = findPair(boards, field(body, "match_id"), field(body, "team_id"));
        if (board == nullptr) {
            boards.push_back(
                Json{{"match_id", field(body, "match_id")}, {"team_id", field(body, "team_id")}});
            board = &boards.back();
        }
        (*board)["formation"] = field(body, "formation").empty() ? "4-3-3" : field(body, "formation");
        (*board)["slots"] = slots;
        (*board)["updated_at"] = nowText();
        return Response::json(Json{{"success", true}});
    });
}

// The initialiser makes the call during static initialisation, which is why main does not have to
// name these routes. The variable itself holds nothing that is read here.
const bool registered = addRegistrar(&registerMatchRoutes);

} // namespace
} // namespace clubsim
