/*
 * Keeps uploaded files as base64 text inside the JSON store and serves them back over HTTP. Saving
 * builds a path from folder and cleaned file name and uses it as the key of an entry with content
 * type and data. The GET route looks up the request path under that same key and decodes the data,
 * so both sides must agree on the path format. Turning a stored path into an absolute address
 * relies on the Host header of the current request.
 */
#include "upload_files.h"

#include <cctype>

namespace clubsim {
namespace {

// Route pattern, store keys and the prefix test in publicUrl all build on this value, so they
// change together.
const std::string kUploads = "/wp-content/uploads/";
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// A 48x48 image in the club's red, served for seeded media that were never uploaded.
const char kPlaceholderPng[] = "iVBORw0KGgoAAAANSUhEUgAAADAAAAAwCAIAAADYYG7QAAAAOklEQVR42u3OQQ0AAAgEoGthCZOb0"
                               "hbOBxsByFS/EiEhISEhISEhISEhISEhI"
                               "SEhISEhISEhISGhOwukwlV5nWSbdwAAAABJRU5ErkJggg==";

Json& uploads(Json& store)
{
    // Indexing creates a missing entry as null, which then becomes an empty object, so callers can
    // search and assign directly.
    Json& value = store["uploads"];
    if (!value.is_object()) {
        value = Json::object();
    }
    return value;
}

void registerUploadRoutes(Server& server)
{
    server.route("GET", kUploads + "*", [&server](const Request& req) {
        Json& files = uploads(server.store());
        if (const auto it = files.find(req.path); it != files.end()) {
            return Response::bytes(base64Decode(textOf(it->value("data", Json()))),
                                   textOf(it->value("content_type", Json())));
        }
        // The length test keeps size() - 4 from wrapping around on short paths. Stored files were
        // tried first, so a real upload wins over the placeholder.
        if (req.path.size() > 4 && req.path.compare(req.path.size() - 4, 4, ".png") == 0) {
            return Response::bytes(base64Decode(kPlaceholderPng), "image/png");
        }
        return Response::text("Not found", 404);
    });
}

const bool registered = addRegistrar(&registerUploadRoutes);

} // namespace

std::string safeFileName(const std::string& name)
{
    std::string out;
    // The unsigned type matters: std::isalnum is undefined for negative char values. Slashes and
    // spaces are dropped, so "a/b c.png" becomes "abc.png".
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
            out.push_back(static_cast<char>(c));
        }
    }
    if (out.empty() || out.find_first_not_of('.') == std::string::npos) {
        out = "file";
    }
    return out;
}

std::string keepUpload(Json& store, const std::string& folder, const std::string& fileName,
                       const std::string& bytes, const std::string& contentType)
{
    // Names that clean to the same text in one folder share a key, and the later upload replaces
    // the earlier.
    const std::string path = kUploads + folder + "/" + safeFileName(fileName);
    uploads(store)[path] = Json{{"content_type", contentType}, {"data", base64Encode(bytes)}};
    return path;
}

std::string publicUrl(const Request& req, const std::string& pathOrUrl)
{
    if (pathOrUrl.rfind(kUploads, 0) != 0) {
        return pathOrUrl;
    }
    const std::string host = req.header("Host");
    return host.empty() ? pathOrUrl : "http://" + host + pathOrUrl;
}

std::string base64Encode(const std::string& bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes remain, padded to four characters: "M" gives "TQ==" and "Ma" gives "TWE=".
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string base64Decode(const std::string& text)
{
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        const char* at = std::char_traits<char>::find(kAlphabet, 64, c);
        if (at == nullptr) {
            continue; // padding and line breaks
        }
        // Each character adds six bits, and a byte leaves once eight are waiting. For "TQ==" that
        // yields "M", and the four spare bits are dropped.
        buffer = (buffer << 6) | static_cast<unsigned>(at - kAlphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

} // namespace clubsim
