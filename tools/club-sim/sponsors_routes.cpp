// Sponsors of the club REST API, with their images (multipart part "image").

#include "club_sim.h"
#include "upload_files.h"

namespace clubsim {
namespace {

// The backend writes the main flag as "1" or "0".
std::string mainText(bool isMain)
{
    return isMain ? "1" : "0";
}

// Works on a copy: the image address made for this request goes into the answer, while the stored
// sponsor keeps the one keepImage returned.
Json publicSponsor(const Request& req, const Json& sponsor)
{
    Json out = sponsor;
    out["image_url"] = publicUrl(req, textOf(sponsor.value("image_url", Json())));
    return out;
}

// Puts a fresh number in each file name, so a replacement does not reuse the name of the image
// before it: sponsor 4, number 9 and "logo.png" give "sponsor-4-9-logo.png". Returns what the
// sponsor must store as its image_url.
std::string keepImage(Server& server, long long id, const FormPart& image)
{
    const long long version = server.nextId("sponsor_images");
    collection(server.store(), "sponsor_images").push_back(Json{{"id", version}});
    const std::string name =
        "sponsor-" + std::to_string(id) + "-" + std::to_string(version) + "-" + image.fileName;
    return keepUpload(server.store(), "sponsors", name, image.content, "application/octet-stream");
}

// Used only to build an image name, so text without a leading number, or one out of range, gives 0
// instead of an error. Trailing characters are ignored: "12ab" gives 12.
long long numericId(const std::string& id)
{
    try {
        return std::stoll(id);
    } catch (...) {
        return 0;
    }
}

void registerSponsorRoutes(Server& server)
{
    server.readRoute(kClubApi + "/sponsors", [](const Request& req, const Json& store) {
        Json list = Json::array();
        for (const auto& sponsor : collection(store, "sponsors")) {
            list.push_back(publicSponsor(req, sponsor));
        }
        return Response::json(Json{{"sponsors", list}});
    });

    // Multipart: "name", "is_main" ("1" or "0"), file part "image". Answers the sponsor itself.
    server.route("POST", kClubApi + "/sponsors", [&server](const Request& req) {
        const FormPart* name = req.part("name");
        const FormPart* image = req.part("image");
        if (name == nullptr || name->content.empty()) {
            return Response::error(400, "missing_name", "name is required.");
        }
        // A part sent as a plain field does not count as an image; it must be a file with content.
        // Both checks come before the first nextId, so a refused request leaves no trace in the
        // store.
        if (image == nullptr || !image->isFile || image->content.empty()) {
            return Response::error(400, "missing_image", "An image is required.");
        }
        const FormPart* isMain = req.part("is_main");
        Json sponsor = Json::object();
        const long long id = server.nextId("sponsors");
        sponsor["id"] = id;
        sponsor["name"] = name->content;
        sponsor["image_url"] = keepImage(server, id, *image);
        // Only the exact text "1" makes a main sponsor; a missing part or any other text is saved
        // as "0".
        sponsor["is_main"] = mainText(isMain != nullptr && isMain->content == "1");
        collection(server.store(), "sponsors").push_back(sponsor);
        return Response::json(publicSponsor(req, sponsor));
    });

    // Multipart with a new image, or JSON {"name", "is_main": boolean}. Answers the sponsor.
    server.route("PUT", kClubApi + "/sponsors/:id", [&server](const Request& req) {
        const std::string id = req.params.at("id");
        // Changes are made on this copy and written back at the end. A request refused halfway,
        // say with a new name but an empty image, therefore leaves the stored sponsor as it was.
        Json copy;
        if (Json* found = findById(collection(server.store(), "sponsors"), id)) {
            copy = *found;
        } else {
            return Response::error(404, "not_found", "Unknown sponsor.");
        }
        // The presence of parts chooses the format. In both formats a field left out keeps its
        // value, and an empty name is ignored rather than refused.
        if (!req.parts.empty()) {
            if (const FormPart* name = req.part("name"); name != nullptr && !name->content.empty()) {
                copy["name"] = name->content;
            }
            if (const FormPart* isMain = req.part("is_main")) {
                copy["is_main"] = mainText(isMain->content == "1");
            }
            // The image is optional here, unlike in POST, but a file that is sent must not be
            // empty.
            if (const FormPart* image = req.part("image"); image != nullptr && image->isFile) {
                if (image->content.empty()) {
                    return Response::error(400, "missing_image", "The image is empty.");
                }
                copy["image_url"] = keepImage(server, numericId(id), *image);
            }
        } else {
            const Json body = req.json();
            if (!body.is_object()) {
                return Response::error(400, "invalid_body", "JSON object expected.");
            }
            if (body.contains("name") && !textOf(body["name"]).empty()) {
                copy["name"] = textOf(body["name"]);
            }
            if (body.contains("is_main")) {
                // JSON may carry the flag as a boolean or as "1"; either way it is stored as text,
                // like the multipart one.
                copy["is_main"] = mainText(body["is_main"] == true || textOf(body["is_main"]) == "1");
            }
        }
        // Found again: keeping an image may have moved the store's keys.
        *findById(collection(server.store(), "sponsors"), id) = copy;
        return Response::json(publicSponsor(req, copy));
    });

    server.route("DELETE", kClubApi + "/sponsors/:id", [&server](const Request& req) {
        Json& sponsors = collection(server.store(), "sponsors");
        // Removes the sponsor's entry only; the rows that keepImage added to "sponsor_images"
        // stay.
        for (auto it = sponsors.begin(); it != sponsors.end(); ++it) {
            if (textOf(it->value("id", Json())) == req.params.at("id")) {
                sponsors.erase(it);
                return Response::json(Json{{"success", true}});
            }
        }
        return Response::error(404, "not_found", "Unknown sponsor.");
    });
}

const bool registered = addRegistrar(&registerSponsorRoutes);

} // namespace
} // namespace clubsim
