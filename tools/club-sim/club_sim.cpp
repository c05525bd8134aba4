/*
 * Runs an HTTP server on httplib that answers a REST API from a JSON store held in memory, and can
 * be told to delay, alter or break its answers. Route files put a function in the registrar list
 * during static initialization, and the server's constructor calls them to fill its route table.
 * Every httplib request then goes through one method that parses and logs it, picks a matching
 * fault and route, runs the route's handler and shapes the reply. The store has its own
 * reader/writer lock, while a second mutex guards routes, faults, log and counters; code that
 * needs both takes the store's lock first. Seeding replaces the store, and start() and stop()
 * bracket the listening thread.
 */
#include "club_sim.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <httplib.h>
#ifndef _WIN32
#include <netinet/in.h>
#include <netinet/tcp.h>
#endif
#include <sstream>
#include <stdexcept>
#include <utility>

namespace clubsim {

namespace {

// Queue length for the second listen() call in start(); the system may cap it at its own limit.
constexpr int kListenBacklog = 128;

// The list is a local static because addRegistrar() runs while other files' globals are being
// initialized. A global vector here might not be constructed yet at that moment.
std::vector<void (*)(Server&)>& registrars()
{
    static std::vector<void (*)(Server&)> list;
    return list;
}

// Skips the first character, taken to be the leading slash, and keeps empty segments: "/a/b" gives
// "a", "b", while "/a/" gives "a", "". The loop runs one step past the end so that the last
// segment is pushed too.
std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> out;
    std::string current;
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            out.push_back(current);
            current.clear();
        } else {
            current.push_back(path[i]);
        }
    }
    return out;
}

// The size test has to come first, since std::equal reads as many characters from b as a holds.
// The casts keep bytes above 127 from reaching tolower() as negative values, which is undefined.
bool iequals(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Matches raw (still encoded) path segments against a pattern; fills the decoded named segments.
bool matchPattern(const std::string& pattern, const std::string& rawPath,
                  std::map<std::string, std::string>* params)
{
    // Splitting comes before decoding, so an encoded slash stays inside its segment: "/teams/:id"
    // against "/teams/a%2Fb" gives id "a/b". Literal segments are compared undecoded and with
    // case.
    const auto want = splitPath(pattern);
    const auto got = splitPath(rawPath);
    // Collected apart from params, so a pattern that fails half-way leaves the caller's map as it
    // was.
    std::map<std::string, std::string> found;
    size_t i = 0;
    for (; i < want.size(); ++i) {
        if (want[i] == "*") {
            if (params != nullptr) {
                *params = found;
            }
            return true;
        }
        if (i >= got.size()) {
            return false;
        }
        if (!want[i].empty() && want[i][0] == ':') {
            found[want[i].substr(1)] = percentDecode(got[i], false);
        } else if (want[i] != got[i]) {
            return false;
        }
    }
    // Without a star the path may not be longer than the pattern, so a trailing slash makes a
    // different path.
    if (i != got.size()) {
        return false;
    }
    if (params != nullptr) {
        *params = found;
    }
    return true;
}

// Walks from delimiter to delimiter and returns the parts in body order. A missing boundary gives
// no parts; a part that is cut off ends the walk, and the parts before it are kept.
std::vector<FormPart> parseMultipart(const std::string& contentType, const std::string& body)
{
    std::vector<FormPart> parts;
    const auto b = contentType.find("boundary=");
    if (b == std::string::npos) {
        return parts;
    }
    std::string boundary = contentType.substr(b + 9);
    if (const auto semi = boundary.find(';'); semi != std::string::npos) {
        boundary = boundary.substr(0, semi);
    }
    // The boundary may be quoted in the header, but the quotes are not part of the delimiter in
    // the body.
    if (boundary.size() >= 2 && boundary.front() == '"') {
        boundary = boundary.substr(1, boundary.size() - 2);
    }
    const std::string delimiter = "--" + boundary;
    size_t pos = body.find(delimiter);
    while (pos != std::string::npos) {
        pos += delimiter.size();
        // Two dashes right after the delimiter mark the end of the form.
        if (body.compare(pos, 2, "--") == 0) {
            break;
        }
        if (body.compare(pos, 2, "\r\n") == 0) {
            pos += 2;
        }
        const size_t headerEnd = body.find("\r\n\r\n", pos);
        if (headerEnd == std::string::npos) {
            break;
        }
        // The line break before a delimiter belongs to the delimiter, so it is searched for
        // together with it and stays out of the content. Binary content may hold line breaks of
        // its own.
        const size_t next = body.find("\r\n" + delimiter, headerEnd + 4);
        if (next == std::string::npos) {
            break;
        }
        FormPart part;
        std::istringstream headers(body.substr(pos, headerEnd - pos));
        std::string line;
        while (std::getline(headers, line)) {
            // getline() splits at the line feed only, which leaves the carriage return at the end.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            const auto colon = line.find(':');
            if (colon == std::string::npos) {
                continue;
            }
            const std::string name = line.substr(0, colon);
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            if (iequals(name, "Content-Disposition")) {
                // Searching with the leading "; " keeps "name" from being found inside "filename",
                // whichever of the two comes first.
                auto field = [&value](const std::string& key) -> std::optional<std::string> {
                    const std::string needle = key + "=\"";
                    size_t at = value.find("; " + needle);
                    if (at == std::string::npos) {
                        return std::nullopt;
                    }
                    at += 2 + needle.size();
                    const size_t end = value.find('"', at);
                    return value.substr(at, end - at);
                };
                part.name = field("name").value_or("");
                // The presence of a filename makes a part a file, not its content type; route
                // handlers tell uploads from plain fields by this flag.
                if (auto fileName = field("filename")) {
                    part.fileName = *fileName;
                    part.isFile = true;
                }
            } else if (iequals(name, "Content-Type")) {
                part.contentType = value;
            }
        }
        // The 4 is the blank line after the headers. With headerEnd at 50 and next at 60, the
        // content is the 6 bytes from 54 to 59.
        part.content = body.substr(headerEnd + 4, next - headerEnd - 4);
        parts.push_back(std::move(part));
        // Steps over the line break only, so the search finds the same delimiter again, now as the
        // start of the following part.
        pos = body.find(delimiter, next + 2);
    }
    return parts;
}

} // namespace

// Returns true so that a file can register its routes by initializing a global constant. The list
// is read once per Server, in its constructor, so later additions reach only servers built
// afterwards.
bool addRegistrar(void (*registrar)(Server&))
{
    registrars().push_back(registrar);
    return true;
}

// Decodes "%41" to "A" and leaves an incomplete or non-hex escape as it stands, so "100%" comes
// back unchanged. The plus rule is for query strings: "a+b" becomes "a b" there but stays "a+b" in
// a path.
std::string percentDecode(const std::string& text, bool plusIsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The time is UTC. gmtime_r() fills the local struct instead of a shared one, so requests on
// several threads do not overwrite each other's result.
std::string nowText()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
    return buffer;
}

// Creates the array when the key is missing, and replaces a value of another type, which is then
// lost. The reference points into the store, so fetch it again after adding other keys.
Json& collection(Json& store, const std::string& name)
{
    Json& items = store[name];
    if (!items.is_array()) {
        items = Json::array();
    }
    return items;
}

// The read-only form cannot insert, so a missing or non-array entry yields a shared empty array.
// It is static because the function returns a reference.
const Json& collection(const Json& store, const std::string& name)
{
    static const Json kNone = Json::array();
    const auto it = store.find(name);
    return it != store.end() && it->is_array() ? *it : kNone;
}

// Strings come back without quotes, null as empty text and the rest as JSON text. The number 7 and
// the string "7" thus compare equal, which findById() and the team filter rely on.
std::string textOf(const Json& value)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_null()) {
        return "";
    }
    return value.dump();
}

std::string lowerAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The early return is needed because substr() throws when given npos as its start. For "  ab "
// first is 2 and the last kept index 3, so the length is 2.
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The first match wins, and entries that are not objects are skipped. The pointer leads into the
// array, so it must not be used after items are added or removed.
Json* findById(Json& items, const std::string& id)
{
    for (auto& item : items) {
        if (item.is_object() && item.contains("id") && textOf(item["id"]) == id) {
            return &item;
        }
    }
    return nullptr;
}

// Names are compared without case and the first match wins. A missing header and an empty one look
// the same to the caller.
std::string Request::header(const std::string& name) const
{
    for (const auto& [key, value] : headers) {
        if (iequals(key, name)) {
            return value;
        }
    }
    return "";
}

// Unlike header(), this tells a missing key (nullopt) from an empty one: both "?key" and "?key="
// give empty text. Of repeated keys the first wins.
std::optional<std::string> Request::queryValue(const std::string& key) const
{
    for (const auto& [k, v] : query) {
        if (k == key) {
            return v;
        }
    }
    return std::nullopt;
}

// An empty body and malformed JSON both give null instead of throwing, so callers have to check
// the type, as with is_object(), before reading fields.
Json Request::json() const
{
    if (body.empty()) {
        return nullptr;
    }
    try {
        return Json::parse(body);
    } catch (const Json::parse_error&) {
        return nullptr;
    }
}

// The pointer leads into this request's parts and is valid only as long as they are.
const FormPart* Request::part(const std::string& name) const
{
    for (const auto& p : parts) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

namespace {
// Writes a JSON answer's document into its body (outside the store's lock).
void writeDocument(Response& response)
{
    // Clearing the document makes a second call do nothing. handle() depends on that: a fault's
    // body put in between is not overwritten.
    if (response.document) {
        response.body = response.document->dump();
        response.document.reset();
    }
}

// Puts the address the request came to in place of every origin marker of a JSON answer. The
// marker holds no character that JSON escapes, so it reads the same inside a text that holds JSON.
void expandOrigin(Response& response, const Request& req, const std::string& fallbackOrigin)
{
    // Goes by the answer's own content type, so images and other files pass through byte for byte.
    if (response.contentType.rfind("application/json", 0) != 0 ||
        response.body.find(kOriginMarker) == std::string::npos) {
        return;
    }
    // Using the Host header gives links that work for a client which reached the server by another
    // name or address than the loopback one.
    const std::string host = req.header("Host");
    const std::string origin = host.empty() ? fallbackOrigin : "http://" + host;
    std::string out;
    out.reserve(response.body.size());
    size_t from = 0;
    for (size_t at = response.body.find(kOriginMarker); at != std::string::npos;
         at = response.body.find(kOriginMarker, from)) {
        out.append(response.body, from, at - from);
        out.append(origin);
        from = at + kOriginMarker.size();
    }
    out.append(response.body, from, std::string::npos);
    response.body = std::move(out);
}
} // namespace

// Keeps the value as a tree; handle() turns it into text only after the locks are released, so a
// large answer does not hold up other requests.
Response Response::json(Json value, int status)
{
    Response r;
    r.status = status;
    r.document = std::move(value);
    return r;
}

Response Response::text(std::string body, int status, std::string contentType)
{
    Response r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

Response Response::bytes(std::string body, std::string contentType)
{
    Response r;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

// Follows the WordPress REST error shape, with the status both on the HTTP line and in the body:
// 400 gives "data": {"status": 400} beside code and message.
Response Response::error(int status, const std::string& code, const std::string& message)
{
    Json body = Json::object();
    body["code"] = code;
    body["message"] = message;
    body["data"] = Json{{"status", status}};
    return json(body, status);
}

// Writes the text item by item, so the kept items are not first copied into a second JSON tree. An
// empty keep function lets all items through, and no match gives an empty array.
Response listAnswer(const std::string& key, const Json& items, const std::function<bool(const Json&)>& keep)
{
    std::string body(1, '{');
    // Dumping the key as JSON adds its quotes and escapes.
    body += Json(key).dump();
    body += ":[";
    bool first = true;
    for (const auto& item : items) {
        if (!keep || keep(item)) {
            body += first ? "" : ",";
            body += item.dump();
            first = false;
        }
    }
    body += "]}";
    return Response::text(std::move(body), 200, "application/json; charset=UTF-8");
}

// Without team_id in the query the whole list is returned. With "?team_id=7" an item matches
// whether it holds 7 or "7". The items must then be objects, since value() throws on other types.
Response teamListAnswer(const Request& req, const std::string& key, const Json& items)
{
    const auto team = req.queryValue("team_id");
    return listAnswer(key, items, [&team](const Json& item) {
        return !team || textOf(item.value("team_id", Json())) == *team;
    });
}

// One of handler and read is set, the other empty; which one it is decides how handle() locks the
// store.
struct Server::Route {
    std::string method;
    std::string pattern;
    Handler handler;
    ReadHandler read;
};

// A fault with its progress: passed counts matching requests let through against fault.after, used
// counts those hit against fault.times.
struct Server::FaultEntry {
    std::string method;
    std::string pattern;
    Fault fault;
    int used = 0;
    int passed = 0;
};

class Server::Impl {
public:
    explicit Impl(Server& owner)
        : self(owner)
    {}

    void handle(const httplib::Request& in, httplib::Response& out, const std::string& rawBody);

    Server& self;
    httplib::Server http;
    std::thread thread;
    std::vector<Route> routes;
    std::vector<FaultEntry> faults;
    std::vector<Request> log;
    // Atomic because request threads poll it without a lock while they wait in a delay or a stall.
    std::atomic<bool> stopping{false};
    // Last number given out per name by nextId(), so the number of a deleted item is not used
    // again.
    std::map<std::string, long long> counters;
    // The listening socket, as the socket options saw it.
    std::atomic<socket_t> listening{INVALID_SOCKET};
};

// Order matters here: the request is logged before any fault acts, so dropped and refused requests
// show in the log too. Delays run without locks, then the handler runs, and the other faults
// change its answer on the way out.
void Server::Impl::handle(const httplib::Request& in, httplib::Response& out, const std::string& rawBody)
{
    Request req;
    req.method = in.method;
    req.target = in.target;
    const auto q = req.target.find('?');
    req.rawPath = req.target.substr(0, q);
    req.rawQuery = q == std::string::npos ? "" : req.target.substr(q + 1);
    req.path = percentDecode(req.rawPath, false);
    if (!req.rawQuery.empty()) {
        std::istringstream items(req.rawQuery);
        std::string item;
        // Splits at "&" and "=" before decoding, so an encoded "%26" stays part of its value.
        // "a=1&b" gives a as "1" and b as empty text.
        while (std::getline(items, item, '&')) {
            const auto eq = item.find('=');
            req.query.emplace_back(percentDecode(item.substr(0, eq), true),
                                   eq == std::string::npos ? "" : percentDecode(item.substr(eq + 1), true));
        }
    }
    for (const auto& [key, value] : in.headers) {
        req.headers.emplace_back(key, value);
    }
    req.body = rawBody;
    if (req.header("Content-Type").rfind("multipart/form-data", 0) == 0) {
        req.parts = parseMultipart(req.header("Content-Type"), req.body);
    }
    req.receivedAt = std::chrono::steady_clock::now();

    std::optional<Fault> fault;
    Handler handler;
    ReadHandler read;
    {
        // Fault and handlers are copied out, so the lists may change once this lock is released,
        // even while the request is still waiting in a delay.
        std::lock_guard lock(self.m_mutex);
        log.push_back(req);
        // With after 1 and times 2, the first matching request passes, the second and third are
        // hit and the fourth passes again. A negative times has no limit. A request let through by
        // one entry can still be hit by a later one.
        for (auto& entry : faults) {
            if ((entry.method == "*" || entry.method == req.method) &&
                matchPattern(entry.pattern, req.rawPath, nullptr) &&
                (entry.fault.times < 0 || entry.used < entry.fault.times)) {
                if (entry.passed < entry.fault.after) {
                    ++entry.passed; // let this one through untouched
                    continue;
                }
                ++entry.used;
                fault = entry.fault;
                break;
            }
        }
        // The first match in order of registration wins, so a literal path must be registered
        // before a pattern with a named segment that would also accept it.
        for (const auto& r : routes) {
            if (r.method == req.method && matchPattern(r.pattern, req.rawPath, &req.params)) {
                handler = r.handler;
                read = r.read;
                break;
            }
        }
    }

    // Waits `ms` (a stop ends the wait within 5 ms), and not a step of 5 ms longer.
    auto sleepFor = [this](int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (auto left = until - std::chrono::steady_clock::now(); !stopping && left.count() > 0;
             left = until - std::chrono::steady_clock::now()) {
            std::this_thread::sleep_for(
                std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(5)));
        }
    };

    if (fault && fault->delayMs > 0) {
        sleepFor(fault->delayMs);
    }

    Response response;
    // A fault with a status answers in place of the handler, so the store stays untouched. A fault
    // with only a body lets the handler run, changes included, and replaces its text afterwards.
    if (fault && fault->status && !fault->body) {
        response = Response::text("", *fault->status, "application/json; charset=UTF-8");
    } else if (fault && fault->status) {
        response = Response::text(*fault->body, *fault->status, "application/json; charset=UTF-8");
    } else if (!handler && !read) {
        response =
            Response::error(404, "rest_no_route", "No route was found matching the URL and request method.");
    } else {
        // The key is asked for only under /wp-json/, and an empty key turns the check off. An
        // unknown route has already been answered with 404 by then.
        const bool isClubApi = req.path.rfind("/wp-json/", 0) == 0;
        if (isClubApi && !self.m_apiKey.empty() && req.header("X-API-KEY") != self.m_apiKey) {
            response = Response::error(401, "rest_forbidden", "Invalid API key.");
        } else {
            try {
                // Read handlers share the store's lock and may run at the same time. The others
                // hold it alone together with m_mutex, in the same order as reset() and
                // withStore(); the reverse order could deadlock.
                if (read) {
                    std::shared_lock storeLock(self.m_storeMutex);
                    response = read(req, std::as_const(self.m_store));
                } else {
                    std::unique_lock storeLock(self.m_storeMutex);
                    std::lock_guard lock(self.m_mutex);
                    response = handler(req);
                }
            } catch (const std::exception& e) {
                // Nothing is rolled back: what a handler changed before it threw stays in the
                // store.
                response = Response::error(500, "internal_error", e.what());
            }
        }
        writeDocument(response);
        if (fault && fault->body) {
            response.body = *fault->body;
        }
    }
    writeDocument(response); // the answers made outside the handlers (unknown route)
    expandOrigin(response, req, self.baseUrl());
    // Set after the origin markers are expanded, so a false content type does not decide whether
    // that happens.
    if (fault && fault->contentType) {
        response.contentType = *fault->contentType;
    }
    if (fault) {
        response.headers.insert(response.headers.end(), fault->headers.begin(), fault->headers.end());
    }

    out.status = response.status;
    if (fault && fault->dropConnection && !fault->status) {
        // The connection is lost part-way through the body: the client must see a transport
        // failure, whatever the handler answered (an error status would otherwise race the drop).
        out.status = 200;
    }
    for (const auto& [key, value] : response.headers) {
        out.set_header(key, value);
    }

    if (fault && (fault->dropConnection || fault->stallMs > 0)) {
        const bool drop = fault->dropConnection;
        const int stallMs = fault->stallMs;
        // httplib calls the provider after this method has returned, so the text needs an owner
        // that outlives the local response.
        auto body = std::make_shared<std::string>(response.body);
        // For a drop, the length promises 16 bytes more than the body, so even an empty answer has
        // something left to miss.
        out.set_content_provider(body->size() + (drop ? 16 : 0), response.contentType,
                                 [this, body, drop, stallMs, sleepFor,
                                  sent = size_t(0)](size_t, size_t, httplib::DataSink& sink) mutable {
                                     if (drop) {
                                         return false; // the connection closes without the promised body
                                     }
                                     if (sent == 0) {
                                         // Sends half the body, at most 64 bytes, before the
                                         // stall: 1000 bytes go out as 64 and 936, 10 bytes as 5
                                         // and 5. A stop during the wait breaks the answer off.
                                         const size_t first = std::min<size_t>(body->size() / 2, 64);
                                         sink.write(body->data(), first);
                                         sent = first;
                                         sleepFor(stallMs);
                                         return !stopping.load();
                                     }
                                     sink.write(body->data() + sent, body->size() - sent);
                                     sent = body->size();
                                     return true;
                                 });
        return;
    }
    out.set_content(response.body, response.contentType);
}

// The registrars call route() or readRoute(), which write into m_impl, so it must exist first.
// Routes are matched per request in Impl::handle(), so they can also be added later without
// telling httplib.
Server::Server()
    : m_impl(std::make_unique<Impl>(*this))
{
    for (auto registrar : registrars()) {
        registrar(*this);
    }
    auto handler = [this](const httplib::Request& in, httplib::Response& out) {
        m_impl->handle(in, out, in.body);
    };
    auto reading = [this](const httplib::Request& in, httplib::Response& out,
                          const httplib::ContentReader& reader) {
        std::string body;
        if (in.is_multipart_form_data()) {
            // httplib hands a multipart body over part by part only: the form is written again
            // with its own boundary, parts and order as received, so the log and the handlers
            // read it like any other body.
            const std::string contentType = in.get_header_value("Content-Type");
            const size_t at = contentType.find("boundary=");
            std::string boundary = at == std::string::npos ? std::string() : contentType.substr(at + 9);
            boundary = boundary.substr(0, boundary.find(';'));
            if (boundary.size() >= 2 && boundary.front() == '"') {
                boundary = boundary.substr(1, boundary.size() - 2);
            }
            bool first = true;
            // The first callback runs once per part and writes its delimiter and headers. The
            // second may run several times for one part, as its data arrives.
            reader(
                [&](const httplib::MultipartFormData& part) {
                    // Each delimiter but the first needs the line break before it, because
                    // parseMultipart() looks for the two together to find where a part ends.
                    body += (first ? "--" : "\r\n--") + boundary + "\r\n";
                    body += "Content-Disposition: form-data; name=\"" + part.name + "\"";
                    if (!part.filename.empty()) {
                        body += "; filename=\"" + part.filename + "\"";
                    }
                    body += "\r\n";
                    if (!part.content_type.empty()) {
                        body += "Content-Type: " + part.content_type + "\r\n";
                    }
                    body += "\r\n";
                    first = false;
                    return true;
                },
                [&body](const char* data, size_t length) {
                    body.append(data, length);
                    return true;
                });
            body += (first ? "--" : "\r\n--") + boundary + "--\r\n";
        } else {
            reader([&body](const char* data, size_t length) {
                body.append(data, length);
                return true;
            });
        }
        m_impl->handle(in, out, body);
    };
    auto& http = m_impl->http;
    // The patterns accept any path, so unknown routes also reach Impl::handle() and get its JSON
    // 404 and its faults.
    http.Get(".*", handler);
    http.Delete(".*", handler);
    http.Options(".*", handler);
    http.Post(".*", reading);
    http.Put(".*", reading);
    http.Patch(".*", reading);
    // One request per connection: a stop never waits for an idle keep-alive connection.
    http.set_keep_alive_max_count(1);
    // Nor for a connection that never carried a request (a client opens spare ones when it has
    // many requests queued): such a connection is only accepted once its request comes, so no
    // worker sits waiting on it for the read time-out, neither while the server runs nor when
    // it stops.
    http.set_socket_options([impl = m_impl.get()](socket_t sock) {
        // Kept for start(), which needs the raw socket to enlarge the connection queue.
        impl->listening = sock;
        // Setting a callback of our own replaces httplib's, so its defaults have to be applied
        // here.
        httplib::default_socket_options(sock);
#ifdef TCP_DEFER_ACCEPT
        const int seconds = 30;
        setsockopt(sock, IPPROTO_TCP, TCP_DEFER_ACCEPT, &seconds, sizeof(seconds));
#endif
    });
    // 64 MiB, or 67108864 bytes; httplib refuses larger bodies itself, so they reach neither the
    // log nor a handler.
    http.set_payload_max_length(64 * 1024 * 1024);
}

// The thread must be joined before the members go: destroying a joinable std::thread ends the
// program.
Server::~Server()
{
    stop();
}

// Port 0 lets the system choose a free port, and the return value tells which. A failed bind
// throws before the thread exists, so there is nothing to join.
int Server::start(int port, const std::string& host)
{
    auto& http = m_impl->http;
    m_impl->stopping = false;
    if (port == 0) {
        m_port = http.bind_to_any_port(host);
    } else {
        m_port = http.bind_to_port(host, port) ? port : -1;
    }
    if (m_port <= 0) {
        throw std::runtime_error("club-sim: cannot listen on " + host + ":" + std::to_string(port));
    }
    // The library listens with a queue of five connections: a client opening more at once (eight
    // reads of a screen's load) would see the others dropped and retried a second later.
    if (const socket_t sock = m_impl->listening; sock != INVALID_SOCKET) {
        ::listen(sock, kListenBacklog);
    }
    // listen_after_bind() blocks until the server stops, hence the thread. Waiting for
    // is_running() makes sure that a stop() right after start() finds a running server to stop.
    m_impl->thread = std::thread([&http] { http.listen_after_bind(); });
    while (!http.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return m_port;
}

// The flag goes up first so that delayed and stalled requests end early and join() need not wait
// them out. A second call does nothing. It must not be called from a handler, which would wait for
// itself.
void Server::stop()
{
    m_impl->stopping = true;
    if (m_impl->thread.joinable()) {
        m_impl->http.stop();
        m_impl->thread.join();
    }
}

// Names the loopback address whatever host start() was given, and needs the port that start()
// sets.
std::string Server::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

// Routes, faults and keys stay; only the data, the counters and the log start afresh. A seed that
// is not an object gives an empty store.
void Server::reset(const Json& seed)
{
    std::unique_lock storeLock(m_storeMutex);
    std::lock_guard lock(m_mutex);
    m_store = seed.is_object() ? seed : Json::object();
    m_impl->counters.clear();
    m_impl->log.clear();
}

void Server::loadSeedFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("club-sim: cannot read " + path);
    }
    // Parsing finishes before reset() begins, so a malformed file throws and leaves the old store
    // in place.
    reset(Json::parse(in));
}

void Server::setApiKey(std::string key)
{
    std::lock_guard lock(m_mutex);
    m_apiKey = std::move(key);
}

void Server::setScorencoKey(std::string key)
{
    std::lock_guard lock(m_mutex);
    m_scorencoKey = std::move(key);
}

// For handlers that may change the store: they run one at a time, with both locks held.
void Server::route(const std::string& method, const std::string& pattern, Handler handler)
{
    std::lock_guard lock(m_mutex);
    m_impl->routes.push_back(Route{method, pattern, std::move(handler), nullptr});
}

// For GET answers that only read. Several may run at once, also the same handler, so it must not
// change data shared between calls.
void Server::readRoute(const std::string& pattern, ReadHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_impl->routes.push_back(Route{"GET", pattern, nullptr, std::move(handler)});
}

void Server::setFault(const std::string& method, const std::string& pattern, Fault fault)
{
    std::lock_guard lock(m_mutex);
    // The newest fault goes to the front and is tried first; once it is used up, an older one for
    // the same path acts again.
    m_impl->faults.insert(m_impl->faults.begin(), FaultEntry{method, pattern, std::move(fault), 0, 0});
}

void Server::clearFaults()
{
    std::lock_guard lock(m_mutex);
    m_impl->faults.clear();
}

std::vector<Request> Server::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_impl->log;
}

// The prefix is compared with the decoded path without the query, and not by segments: "/a" also
// finds "/ab".
std::vector<Request> Server::requests(const std::string& method, const std::string& pathPrefix) const
{
    std::lock_guard lock(m_mutex);
    std::vector<Request> out;
    for (const auto& r : m_impl->log) {
        if ((method == "*" || r.method == method) && r.path.rfind(pathPrefix, 0) == 0) {
            out.push_back(r);
        }
    }
    return out;
}

size_t Server::countRequests(const std::string& method, const std::string& pathPrefix) const
{
    return requests(method, pathPrefix).size();
}

void Server::clearLog()
{
    std::lock_guard lock(m_mutex);
    m_impl->log.clear();
}

// Takes the same locks as a changing handler, so fn sees no half-made change. It must not call
// withStore() or reset(), which would wait for the store lock already held here.
void Server::withStore(const std::function<void(Json&)>& fn)
{
    std::unique_lock storeLock(m_storeMutex);
    std::lock_guard lock(m_mutex);
    fn(m_store);
}

// Goes one above the larger of the counter and the highest id stored: counter 3 with ids 5 and "7"
// gives 8. The number is only reserved, so storing the item is up to the caller.
long long Server::nextId(const std::string& name)
{
    // Handlers call this while their own thread already holds m_mutex from handle(), so the mutex
    // has to allow the same thread to lock it again.
    std::lock_guard lock(m_mutex);
    long long highest = m_impl->counters[name];
    // The contains() test keeps the lookup from adding an empty entry to the store under a name
    // that is not there.
    const Json& items = m_store.contains(name) ? m_store[name] : Json::array();
    for (const auto& item : items) {
        if (item.is_object() && item.contains("id")) {
            // Ids that are not numbers, or too large for one, make stoll() throw; they are passed
            // over since they cannot clash with a counted id.
            try {
                highest = std::max(highest, std::stoll(textOf(item["id"])));
            } catch (...) {
            }
        }
    }
    m_impl->counters[name] = highest + 1;
    return highest + 1;
}

} // namespace clubsim
