// Club branding of the club REST API, with the logo upload (multipart part "image").

#include "club_sim.h"
#include "upload_files.h"

namespace clubsim {
namespace {

const char* const kFields[] = {"club_name", "contact_email", "active_season", "update_manifest_url"};

Json& branding(Json& store)
{
    Json& value = store["club_branding"];
    if (!value.is_object()) {
        value = Json{{"club_name", "ZELK"},
                     {"contact_email", ""},
                     {"active_season", "2025 - 2026"},
                     {"update_manifest_url", ""},
                     {"logo_url", ""}};
    }
    return value;
}

Json answer(const Request& req, const Json& kept)
{
    Json out = kept;
    out["logo_url"] = publicUrl(req, textOf(kept.value("logo_url", Json())));
    return Json{{"success", true}, {"branding", out}};
}

void registerBrandingRoutes(Server& server)
{
    server.route("GET", kClubApi + "/club-branding", [&server](const Request& req) {
        return Response::json(answer(req, branding(server.store())));
    });

    // JSON {"club_name", "contact_email", "active_season", "update_manifest_url"}, or the same
    // fields as a multipart form with the logo as the file part "image".
    server.route("POST", kClubApi + "/club-branding", [&server](const Request& req) {
        // A copy: the store's keys may move while the upload is kept.
        Json next = branding(server.store());
        if (!req.parts.empty()) {
            for (const char* key : kFields) {
                if (const FormPart* part = req.part(key); part != nullptr && !part->isFile) {
                    next[key] = part->content;
                }
            }
            if (const FormPart* image = req.part("image"); image != nullptr && image->isFile) {
                if (image->content.empty()) {
                    return Response::error(400, "empty_logo", "The logo file is empty.");
                }
                // A new name for every upload, so a cached old logo is never shown in its place.
                const long long version = server.nextId("club_branding_logos");
                collection(server.store(), "club_branding_logos").push_back(Json{{"id", version}});
                next["logo_url"] =
                    keepUpload(server.store(), "club-branding", "logo-" + std::to_string(version) + ".png",
                               image->content, "image/png");
            }
        } else {
            const Json body = req.json();
            if (!body.is_object()) {
                return Response::error(400, "invalid_body", "JSON object expected.");
            }
            for (const char* key : kFields) {
                if (body.contains(key)) {
                    next[key] = textOf(body[key]);
                }
            }
        }
        if (textOf(next.value("club_name", Json())).empty()) {
            return Response::error(400, "invalid_club_name", "club_name is required.");
        }
        branding(server.store()) = next;
        return Response::json(answer(req, next));
    });
}

const bool registered = addRegistrar(&registerBrandingRoutes);

} // namespace
} // namespace clubsim
