/*
 * Parses the custom team and category answers: each response finds its list in the body, under
 * "teams" or "categories", and json::records builds the entries with the matching fromJson. Unlike
 * attendance lists, nothing is filtered here afterwards, so entries with empty texts stay.
 */
#include "services/api/custom_team_entry.h"

CustomTeamEntry CustomTeamEntry::fromJson(const Json& object)
{
    CustomTeamEntry team;
    team.id = json::text(object, {"id"});
    team.name = json::text(object, {"name"});
    team.category = json::text(object, {"category"});
    // Read independently of the team identifier below; neither field is checked against the other.
    team.isScorenco = json::flag(object, "is_scorenco");
    team.scorencoTeamId = json::text(object, {"scorenco_team_id"});
    return team;
}

CustomTeamsResponse CustomTeamsResponse::fromJson(const Json& body)
{
    CustomTeamsResponse response;
    response.teams = json::records<CustomTeamEntry>(json::find(body, "teams"), &CustomTeamEntry::fromJson);
    return response;
}

CustomCategoryEntry CustomCategoryEntry::fromJson(const Json& object)
{
    CustomCategoryEntry category;
    category.id = json::text(object, {"id"});
    category.name = json::text(object, {"name"});
    return category;
}

CustomCategoriesResponse CustomCategoriesResponse::fromJson(const Json& body)
{
    CustomCategoriesResponse response;
    response.categories =
        json::records<CustomCategoryEntry>(json::find(body, "categories"), &CustomCategoryEntry::fromJson);
    return response;
}
