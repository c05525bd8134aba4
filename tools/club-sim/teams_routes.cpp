// Custom teams and categories of the club REST API.

#include "club_sim.h"

namespace clubsim {
namespace {

// The backend keeps the flag as 1 or 0, as WordPress stores it.
int storedFlag(const Json& value)
{
    // Types are tried from strict to loose: true gives 1, a number goes by whether it is zero, and
    // everything else goes by its text. Only the exact texts "1" and "true" count as set, so "yes"
    // is stored as 0.
    if (value.is_boolean()) {
        return value.get<bool>() ? 1 : 0;
    }
    if (value.is_number()) {
        // Reading the number as a double keeps fractions from being cut to zero: 0.5 gives 1, as
        // do 2 and -1.
        return value.get<double>() != 0 ? 1 : 0;
    }
    const std::string text = textOf(value);
    return text == "1" || text == "true" ? 1 : 0;
}

// Applies the keys present in `body`; a name, when present, must not be blank.
bool applyTeam(Json& team, const Json& body)
{
    // This check runs before the first write, so a false return leaves the team untouched. A
    // missing name is fine here, because updates may send just the keys they change.
    if (body.contains("name")) {
        if (trimmed(textOf(body["name"])).empty()) {
            return false;
        }
        // The text goes in as it was sent, outer spaces included; trimming serves only the blank
        // test.
        team["name"] = textOf(body["name"]);
    }
    if (body.contains("category")) {
        team["category"] = textOf(body["category"]);
    }
    if (body.contains("is_scorenco")) {
        team["is_scorenco"] = storedFlag(body["is_scorenco"]);
    }
    if (body.contains("scorenco_team_id")) {
        team["scorenco_team_id"] = textOf(body["scorenco_team_id"]);
    }
    // The stamp moves on every accepted body, even one that holds none of the keys above.
    team["updated_at"] = nowText();
    return true;
}

// Gives the first category whose name matches exactly, so case matters, while skipping the one
// whose id is exceptId. A rename passes its own id there, so a category never conflicts with
// itself. The pointer leads into the array and must not be used after entries are added or
// removed.
Json* findCategoryByName(Json& categories, const std::string& name, const std::string& exceptId)
{
    for (auto& category : categories) {
        if (textOf(category.value("name", Json())) == name &&
            textOf(category.value("id", Json())) != exceptId) {
            return &category;
        }
    }
    return nullptr;
}

// Ids are compared as text because the route parameter arrives as a string. The result tells the
// caller whether to answer with success or 404.
bool eraseById(Json& items, const std::string& id)
{
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (textOf(it->value("id", Json())) == id) {
            // Erasing invalidates the iterator, so the function returns at once instead of
            // continuing the loop.
            items.erase(it);
            return true;
        }
    }
    return false;
}

// The writing handlers capture the server by reference, so it must outlive the routes registered
// here. The list routes get a const store instead and cannot change it.
void registerTeamRoutes(Server& server)
{
    server.readRoute(kClubApi + "/custom-teams", [](const Request&, const Json& store) {
        return listAnswer("teams", collection(store, "custom_teams"));
    });

    server.route("POST", kClubApi + "/custom-teams", [&server](const Request& req) {
        const Json body = req.json();
        // Creation has to insist on the key itself, since applyTeam accepts a body without a name.
        if (!body.is_object() || !body.contains("name")) {
            return Response::error(400, "missing_name", "A team name is required.");
        }
        // Defaults go in first so that a new team has all its fields whatever the body holds:
        // {"name": "U11"} alone still yields an empty category and is_scorenco 0.
        Json team = Json::object();
        team["id"] = server.nextId("custom_teams");
        team["name"] = "";
        team["category"] = "";
        team["is_scorenco"] = 0;
        team["scorenco_team_id"] = "";
        team["created_at"] = nowText();
        // The team is not in the store yet, so a refused name leaves no half-made entry behind.
        if (!applyTeam(team, body)) {
            return Response::error(400, "missing_name", "A team name is required.");
        }
        collection(server.store(), "custom_teams").push_back(team);
        return Response::json(Json{{"success", true}, {"team", team}});
    });

    server.route("PUT", kClubApi + "/custom-teams/:id", [&server](const Request& req) {
        Json* team = findById(collection(server.store(), "custom_teams"), req.params.at("id"));
        if (team == nullptr) {
            return Response::error(404, "not_found", "Unknown team.");
        }
        const Json body = req.json();
        if (!body.is_object()) {
            return Response::error(400, "invalid_body", "JSON object expected.");
        }
        // Changes are made on a copy and written back only once applyTeam accepts them, so the
        // stored team survives a refusal whatever order applyTeam works in.
        Json updated = *team;
        if (!applyTeam(updated, body)) {
            return Response::error(400, "missing_name", "A team name is required.");
        }
        *team = updated;
        return Response::json(Json{{"success", true}, {"team", *team}});
    });

    server.route("DELETE", kClubApi + "/custom-teams/:id", [&server](const Request& req) {
        if (!eraseById(collection(server.store(), "custom_teams"), req.params.at("id"))) {
            return Response::error(404, "not_found", "Unknown team.");
        }
        return Response::json(Json{{"success", true}});
    });

    server.readRoute(kClubApi + "/custom-categories", [](const Request&, const Json& store) {
        return listAnswer("categories", collection(store, "custom_categories"));
    });

    server.route("POST", kClubApi + "/custom-categories", [&server](const Request& req) {
        const Json body = req.json();
        // Calling value() on JSON that is not an object throws, so such a body is turned into an
        // empty name and gets the same 400 as a blank one.
        const std::string name = body.is_object() ? trimmed(textOf(body.value("name", Json()))) : "";
        if (name.empty()) {
            return Response::error(400, "missing_name", "A category name is required.");
        }
        Json& categories = collection(server.store(), "custom_categories");
        // The name is already trimmed at this point, so " U11 " conflicts with a stored "U11".
        if (findCategoryByName(categories, name, "") != nullptr) {
            return Response::error(409, "category_exists", "This category already exists.");
        }
        Json category = Json::object();
        category["id"] = server.nextId("custom_categories");
        category["name"] = name;
        categories.push_back(category);
        return Response::json(Json{{"success", true}, {"category", category}});
    });

    // A rename also renames the category of the teams that carry it.
    server.route("PUT", kClubApi + "/custom-categories/:id", [&server](const Request& req) {
        Json& categories = collection(server.store(), "custom_categories");
        const std::string id = req.params.at("id");
        Json* category = findById(categories, id);
        if (category == nullptr) {
            return Response::error(404, "not_found", "Unknown category.");
        }
        const Json body = req.json();
        const std::string name = body.is_object() ? trimmed(textOf(body.value("name", Json()))) : "";
        if (name.empty()) {
            return Response::error(400, "missing_name", "A category name is required.");
        }
        // Passing the category's own id lets a client send the current name again without getting
        // a 409.
        if (findCategoryByName(categories, name, id) != nullptr) {
            return Response::error(409, "category_exists", "This category already exists.");
        }
        // Teams refer to a category by its name, not its id, so the old name must be saved before
        // it is overwritten; otherwise the loop below could not find them.
        const std::string previous = textOf(category->value("name", Json()));
        (*category)["name"] = name;
        for (auto& team : collection(server.store(), "custom_teams")) {
            // With a rename from "U11" to "U12", a team in "U11" gets the new name and a fresh
            // stamp, while a team in "U13" keeps both fields.
            if (textOf(team.value("category", Json())) == previous) {
                team["category"] = name;
                team["updated_at"] = nowText();
            }
        }
        return Response::json(Json{{"success", true}, {"category", *category}});
    });

    // Only the category entry is removed; teams that carry its name keep that text.
    server.route("DELETE", kClubApi + "/custom-categories/:id", [&server](const Request& req) {
        if (!eraseById(collection(server.store(), "custom_categories"), req.params.at("id"))) {
            return Response::error(404, "not_found", "Unknown category.");
        }
        return Response::json(Json{{"success", true}});
    });
}

// Initializing this constant at program start hands the function to addRegistrar, so no other code
// here calls it by name.
const bool registered = addRegistrar(&registerTeamRoutes);

} // namespace
} // namespace clubsim
