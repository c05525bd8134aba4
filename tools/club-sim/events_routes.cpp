// Events of the club REST API, with the opponent logos they upload.

#include "club_sim.h"
#include "upload_files.h"

#include <cctype>
#include <optional>

namespace clubsim {
namespace {

// Stores events as flat objects of text fields, and their logos as separate base64 entries that a
// second route serves back as bytes. A JSON body goes through applyJson and a multipart form
// through applyForm, both limited to kEventKeys; only a form can change the logo. The logo must be
// kept before any reference into the store is taken, because adding a collection can move the
// others. Deleting an event also drops the convocations and attendance whose match_id is its
// identifier.
const std::string kLogoPath = "/wp-content/uploads/club-events/";

// The fields a request may set directly. newEvent, applyJson and applyForm all loop over this
// list, so a key added here is created, accepted and answered at once, while others in a body,
// such as "id" or "created_at", are ignored.
const char* const kEventKeys[] = {
    "team_id",           "type",           "training_location", "training_date",        "training_time",
    "match_opponent",    "match_location", "match_time",        "convocation_location", "convocation_time",
    "competition_title",
};

// A file name that stays one plain path segment.
std::string logoFileName(const std::string& name)
{
    std::string out;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // A dot is kept except at the start, and each other byte outside letters, digits, "-" and
        // "_" becomes "_": "my logo.png" gives "my_logo.png" and "../a.png" gives "_._a.png". With
        // no slash left, the name fits the single ":name" segment of the logo route. The cast
        // above matters because isalnum is undefined for negative values.
        out.push_back(std::isalnum(u) || c == '-' || c == '_' || (c == '.' && !out.empty()) ? c : '_');
    }
    return out.empty() ? std::string("logo") : out;
}

std::string contentTypeOf(const std::string& fileName)
{
    const std::string lower = lowerAscii(fileName);
    const auto endsWith = [&lower](const std::string& tail) {
        // The size test comes first: for a name shorter than the ending, the subtraction would
        // wrap round and compare would throw.
        return lower.size() >= tail.size() &&
               lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (endsWith(".png")) {
        return "image/png";
    }
    if (endsWith(".jpg") || endsWith(".jpeg")) {
        return "image/jpeg";
    }
    if (endsWith(".gif")) {
        return "image/gif";
    }
    if (endsWith(".webp")) {
        return "image/webp";
    }
    if (endsWith(".svg")) {
        return "image/svg+xml";
    }
    return "application/octet-stream";
}

// Keeps the uploaded file and gives its public address.
std::string storeLogo(Server& server, const std::string& eventId, const FormPart& image)
{
    // The event identifier is part of the name, so two events may upload files of the same name
    // without replacing each other's.
    const std::string name = "event-" + eventId + "-" + logoFileName(image.fileName);
    Json& logos = collection(server.store(), "event_logos");
    for (auto it = logos.begin(); it != logos.end(); ++it) {
        if (textOf(it->value("name", Json())) == name) {
            // Sending the same file name again for an event replaces the earlier picture. Erasing
            // invalidates the iterator, hence the break right after it.
            logos.erase(it);
            break;
        }
    }
    // The bytes are kept as base64 because the store is JSON, whose strings must be valid UTF-8 to
    // be written out.
    logos.push_back(Json{{"name", name},
                         {"content_type", contentTypeOf(image.fileName)},
                         {"data", base64Encode(image.content)}});
    return server.baseUrl() + kLogoPath + name;
}

// Gives every field an empty text, so an event created from a few fields still answers with all
// its keys.
Json newEvent(long long id)
{
    Json event = Json::object();
    event["id"] = id;
    for (const char* key : kEventKeys) {
        event[key] = "";
    }
    event["match_opponent_logo_url"] = "";
    event["created_at"] = nowText();
    event["updated_at"] = event["created_at"];
    return event;
}

void applyJson(Json& event, const Json& body)
{
    for (const char* key : kEventKeys) {
        // Absent keys keep their value, which makes a PUT a partial update; a null is stored as
        // empty text.
        if (body.contains(key)) {
            event[key] = textOf(body[key]);
        }
    }
    event["updated_at"] = nowText();
}

// Keeps the form's logo, when it carries one, and gives its address.
std::optional<std::string> keepFormLogo(Server& server, const std::string& eventId, const Request& req)
{
    if (const FormPart* image = req.part("image"); image != nullptr && image->isFile) {
        return storeLogo(server, eventId, *image);
    }
    return std::nullopt;
}

// Applies a multipart form: the text fields, the logo removal, then the new logo (kept already:
// keeping it may add a collection to the store, which moves every other one, so no reference into
// the store may be held across it).
void applyForm(Json& event, const Request& req, const std::optional<std::string>& logoUrl)
{
    for (const char* key : kEventKeys) {
        if (const FormPart* part = req.part(key); part != nullptr && !part->isFile) {
            event[key] = part->content;
        }
    }
    // The removal runs before the new address is set, so a form carrying both ends up with the new
    // logo.
    if (const FormPart* remove = req.part("remove_match_opponent_logo");
        remove != nullptr && remove->content == "1") {
        event["match_opponent_logo_url"] = "";
    }
    if (logoUrl) {
        event["match_opponent_logo_url"] = *logoUrl;
    }
    event["updated_at"] = nowText();
}

bool isMultipart(const Request& req)
{
    // Only the start is compared, since the header goes on with the boundary, as in
    // "multipart/form-data; boundary=x".
    return req.header("Content-Type").rfind("multipart/form-data", 0) == 0;
}

// Removes what belongs to a deleted event: its convocations and attendance answers.
void dropMatchData(Json& store, const std::string& eventId)
{
    for (const char* name : {"convocations", "attendance"}) {
        // Looked up afresh on each turn: creating a missing "attendance" may move "convocations",
        // so a reference from the previous turn must not be reused.
        Json& items = collection(store, name);
        Json kept = Json::array();
        for (auto& item : items) {
            if (textOf(item.value("match_id", Json())) != eventId) {
                kept.push_back(std::move(item));
            }
        }
        items = std::move(kept);
    }
}

void registerEventRoutes(Server& server)
{
    server.readRoute(kClubApi + "/events", [](const Request& req, const Json& store) {
        return teamListAnswer(req, "events", collection(store, "events"));
    });

    server.route("POST", kClubApi + "/events", [&server](const Request& req) {
        // The event is a local value until it is pushed at the end, so a rejected body adds
        // nothing to the list, and keeping the logo cannot move it.
        Json event = newEvent(server.nextId("events"));
        if (isMultipart(req)) {
            if (req.parts.empty()) {
                return Response::error(400, "invalid_body", "Form fields expected.");
            }
            applyForm(event, req, keepFormLogo(server, textOf(event["id"]), req));
        } else {
            const Json body = req.json();
            if (!body.is_object()) {
                return Response::error(400, "invalid_body", "JSON object expected.");
            }
            applyJson(event, body);
        }
        collection(server.store(), "events").push_back(event);
        return Response::json(Json{{"success", true}, {"event", event}});
    });

    server.route("PUT", kClubApi + "/events/:id", [&server](const Request& req) {
        Json* event = findById(collection(server.store(), "events"), req.params.at("id"));
        if (event == nullptr) {
            return Response::error(404, "not_found", "Unknown event.");
        }
        const Json body = req.json();
        if (!body.is_object()) {
            return Response::error(400, "invalid_body", "JSON object expected.");
        }
        // The pointer found above is still good here, as nothing has been added to the store
        // since.
        applyJson(*event, body);
        return Response::json(Json{{"success", true}, {"event", *event}});
    });

    // Updates that carry a logo (or its removal) come as a multipart POST.
    server.route("POST", kClubApi + "/events/:id", [&server](const Request& req) {
        const std::string id = req.params.at("id");
        // Checked before the logo is kept, so that a request for an unknown event leaves no
        // picture behind.
        if (findById(collection(server.store(), "events"), id) == nullptr) {
            return Response::error(404, "not_found", "Unknown event.");
        }
        if (!isMultipart(req) || req.parts.empty()) {
            return Response::error(400, "invalid_body", "Form fields expected.");
        }
        const std::optional<std::string> logoUrl = keepFormLogo(server, id, req);
        Json* event = findById(collection(server.store(), "events"), id); // found after the logo is kept
        // The second lookup needs no null check: the handler holds the store alone, and keeping a
        // logo touches no event.
        applyForm(*event, req, logoUrl);
        return Response::json(Json{{"success", true}, {"event", *event}});
    });

    server.route("DELETE", kClubApi + "/events/:id", [&server](const Request& req) {
        Json& events = collection(server.store(), "events");
        const std::string id = req.params.at("id");
        for (auto it = events.begin(); it != events.end(); ++it) {
            if (textOf(it->value("id", Json())) == id) {
                // Erasing ends the use of the iterator, and dropMatchData may add collections and
                // so move this list; the handler returns without touching either again.
                events.erase(it);
                dropMatchData(server.store(), id);
                return Response::json(Json{{"success", true}});
            }
        }
        return Response::error(404, "not_found", "Unknown event.");
    });

    // Matches the decoded name against the stored one and answers with the type worked out at
    // upload time.
    server.readRoute(kLogoPath + ":name", [](const Request& req, const Json& store) {
        for (const auto& logo : collection(store, "event_logos")) {
            if (textOf(logo.value("name", Json())) == req.params.at("name")) {
                return Response::bytes(base64Decode(textOf(logo.value("data", Json()))),
                                       textOf(logo.value("content_type", Json())));
            }
        }
        return Response::error(404, "not_found", "Unknown file.");
    });
}

const bool registered = addRegistrar(&registerEventRoutes);

} // namespace
} // namespace clubsim
