// The Scorenco match-data endpoints, the desktop update manifest and the club logo picture.
//
// Store collections (objects keyed by Scorenco team identifier, each value a whole document served
// as it is):
//   "scorenco_next_matches", "scorenco_previous_matches", "scorenco_rankings"
// A string value of the exact form "{{day:+N HH:MM}}" inside a document is served as the local date
// N days from today at that time ("2026-03-14T15:00:00"), so the demo always has coming fixtures.
//   "update_manifest": the JSON document served at /updates/manifest.json (404 when missing); a
//   stand-in installer file is served under /updates/installers/.
//   "club_logo_png_base64": the bytes served at /media/club-logo.png (a generated crest otherwise).
// Other clubs' crests are generated at /media/logos/<name>.png.

#include "club_sim.h"
#include "upload_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <regex>

namespace clubsim {
namespace {

std::string renderDate(int dayOffset, int hour, int minute)
{
    std::time_t now = std::time(nullptr);
    std::tm day{};
    localtime_r(&now, &day);
    day.tm_mday += dayOffset;
    day.tm_hour = hour;
    day.tm_min = minute;
    day.tm_sec = 0;
    day.tm_isdst = -1;
    std::mktime(&day); // normalises the carried day, month and year
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:00", day.tm_year + 1900, day.tm_mon + 1,
                  day.tm_mday, hour, minute);
    return buffer;
}

Json renderDates(const Json& value)
{
    static const std::regex pattern(R"(^\{\{day:([+-]?\d+) (\d\d):(\d\d)\}\}$)");
    if (value.is_string()) {
        std::smatch match;
        const std::string& text = value.get_ref<const std::string&>();
        if (std::regex_match(text, match, pattern)) {
            return renderDate(std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3]));
        }
        return value;
    }
    if (value.is_array() || value.is_object()) {
        Json out = value;
        for (auto it = out.begin(); it != out.end(); ++it) {
            *it = renderDates(*it);
        }
        return out;
    }
    return value;
}

// ---- A small PNG writer (stored deflate blocks), for the generated club crest ----

uint32_t crc32(const std::string& bytes, size_t from)
{
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) {
        c = table[(c ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

void putU32(std::string& out, uint32_t value)
{
    out.push_back(static_cast<char>((value >> 24) & 0xFF));
    out.push_back(static_cast<char>((value >> 16) & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

void putChunk(std::string& png, const char* type, const std::string& data)
{
    putU32(png, static_cast<uint32_t>(data.size()));
    const size_t start = png.size();
    png.append(type, 4);
    png.append(data);
    putU32(png, crc32(png, start));
}

std::string zlibStored(const std::string& raw)
{
    std::string out("\x78\x01", 2);
    size_t pos = 0;
    do {
        const size_t length = std::min<size_t>(raw.size() - pos, 65535);
        const bool last = pos + length == raw.size();
        out.push_back(static_cast<char>(last ? 1 : 0));
        out.push_back(static_cast<char>(length & 0xFF));
        out.push_back(static_cast<char>((length >> 8) & 0xFF));
        out.push_back(static_cast<char>(~length & 0xFF));
        out.push_back(static_cast<char>((~length >> 8) & 0xFF));
        out.append(raw, pos, length);
        pos += length;
    } while (pos < raw.size());
    uint32_t a = 1;
    uint32_t b = 0;
    for (const char c : raw) {
        a = (a + static_cast<uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    putU32(out, (b << 16) | a);
    return out;
}

struct Rgb {
    uint8_t r, g, b;
};

// A 64 x 64 crest: a disc of `colour` with a white band, on a transparent background.
std::string crestPng(Rgb colour)
{
    const int size = 64;
    std::string raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back('\0'); // no filter
        for (int x = 0; x < size; ++x) {
            const double dx = x - 31.5;
            const double dy = y - 31.5;
            const bool inDisc = std::sqrt(dx * dx + dy * dy) <= 30.0;
            const bool band = y >= 27 && y <= 36;
            const Rgb pixel = !inDisc ? Rgb{0, 0, 0} : band ? Rgb{0xFF, 0xFF, 0xFF} : colour;
            const uint8_t rgba[4] = {pixel.r, pixel.g, pixel.b, static_cast<uint8_t>(inDisc ? 0xFF : 0)};
            raw.append(reinterpret_cast<const char*>(rgba), 4);
        }
    }
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putU32(header, size);
    putU32(header, size);
    header.append("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter, no interlace
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", zlibStored(raw));
    putChunk(out, "IEND", std::string());
    return out;
}

// Another club's crest, its colour taken from its file name.
std::string opponentCrest(const std::string& name)
{
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    return crestPng(Rgb{static_cast<uint8_t>(40 + hash % 160), static_cast<uint8_t>(40 + (hash >> 8) % 160),
                        static_cast<uint8_t>(40 + (hash >> 16) % 160)});
}

// The value of `name` in the store, or null (without adding the key).
const Json& stored(Server& server, const std::string& name)
{
    static const Json none;
    const Json& store = server.store();
    const auto it = store.find(name);
    return it != store.end() ? *it : none;
}

void registerScorencoRoutes(Server& server)
{
    auto document = [&server](const std::string& collectionName) {
        return [&server, collectionName](const Request& req) {
            const std::string& key = server.scorencoKey();
            if (!key.empty() && req.header("SCORENCO-API-KEY") != key) {
                return Response::json(Json{{"detail", "Invalid API key."}}, 401);
            }
            const Json& documents = stored(server, collectionName);
            const std::string& teamId = req.params.at("id");
            if (!documents.is_object() || !documents.contains(teamId)) {
                return Response::json(Json{{"detail", "Not found."}}, 404);
            }
            return Response::json(renderDates(documents.at(teamId)));
        };
    };
    server.route("GET", "/team/next-matchs/:id", document("scorenco_next_matches"));
    server.route("GET", "/team/previous-matchs/:id", document("scorenco_previous_matches"));
    server.route("GET", "/team/ranking/:id", document("scorenco_rankings"));

    server.route("GET", "/updates/manifest.json", [&server](const Request&) {
        const Json& manifest = stored(server, "update_manifest");
        if (manifest.is_null()) {
            return Response::text("Not found", 404);
        }
        return Response::json(manifest);
    });

    // The demo manifest names an installer beside it: a stand-in file, so the download link opens.
    server.route("GET", "/updates/installers/:file", [](const Request&) {
        Response response = Response::text("ZELK demo installer\n", 200, "application/octet-stream");
        response.headers.emplace_back("Content-Disposition", "attachment");
        return response;
    });

    server.route("GET", "/media/club-logo.png", [&server](const Request&) {
        const Json& bytes = stored(server, "club_logo_png_base64");
        if (bytes.is_string()) {
            return Response::bytes(base64Decode(bytes.get<std::string>()), "image/png");
        }
        static const std::string crest = crestPng(Rgb{0xAA, 0x17, 0x2C});
        return Response::bytes(crest, "image/png");
    });

    server.route("GET", "/media/logos/:file", [](const Request& req) {
        return Response::bytes(opponentCrest(req.params.at("file")), "image/png");
    });
}

const bool registered = addRegistrar(&registerScorencoRoutes);

} // namespace
} // namespace clubsim
