// Home slides of the club REST API: team slides and hidden settings rows in one list.

#include "club_sim.h"
#include "upload_files.h"

#include <algorithm>

namespace clubsim {
namespace {

long long displayOrder(const Json& row)
{
    if (!row.is_object() || !row.contains("display_order")) {
        return 0;
    }
    try {
        return std::stoll(textOf(row["display_order"]));
    } catch (...) {
        return 0;
    }
}

void registerHomeSlidesRoutes(Server& server)
{
    // The site answers the rows in display order (rows of equal order as they are kept).
    server.readRoute(kClubApi + "/home-slides", [](const Request& req, const Json& store) {
        Json rows = collection(store, "home_slides");
        std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
            return displayOrder(a) < displayOrder(b);
        });
        for (auto& row : rows) {
            // Seeded sponsor images are media of this backend: their address names its host.
            if (row.is_object() && row.contains("sponsor_image_url") &&
                row["sponsor_image_url"].is_string()) {
                row["sponsor_image_url"] = publicUrl(req, row["sponsor_image_url"].get<std::string>());
            }
        }
        return Response::json(Json{{"slides", rows}});
    });

    // {"slides": [rows]}: each row replaces the kept row with the same team label, or is added at the
    // end; rows the list does not hold stay as they are.
    server.route("POST", kClubApi + "/home-slides", [&server](const Request& req) {
        const Json body = req.json();
        if (!body.is_object() || !body.contains("slides") || !body["slides"].is_array()) {
            return Response::error(400, "invalid_slides", "slides must be a list.");
        }
        for (const auto& row : body["slides"]) {
            if (!row.is_object() || textOf(row.value("team_label", Json())).empty()) {
                return Response::error(400, "invalid_slide", "Every slide needs a team_label.");
            }
        }
        Json& rows = collection(server.store(), "home_slides");
        for (const auto& row : body["slides"]) {
            const std::string label = textOf(row["team_label"]);
            bool replaced = false;
            for (auto& kept : rows) {
                if (kept.is_object() && textOf(kept.value("team_label", Json())) == label) {
                    kept = row;
                    replaced = true;
                    break;
                }
            }
            if (!replaced) {
                rows.push_back(row);
            }
        }
        return Response::json(Json{{"success", true}, {"slides", rows}});
    });
}

const bool registered = addRegistrar(&registerHomeSlidesRoutes);

} // namespace
} // namespace clubsim
