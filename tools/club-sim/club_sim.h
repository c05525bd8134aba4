#pragma once

// The local club backend: the club REST API, the match-data endpoints and the sign-in endpoints,
// served over loopback from an in-memory store. Used by the tests (as a library, one instance per
// test) and by the demo (as the club-sim program).

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

namespace clubsim {

using Json = nlohmann::ordered_json;

// Where the club REST API is served: its routes are kClubApi + "/players", ...
inline const std::string kClubApi = "/wp-json/club/v1";

// Stored texts may name the backend's own addresses without knowing its port: in every JSON answer,
// "{{origin}}" reads as the address the request came to ("http://" and its Host header), so that
// "{{origin}}/media/logos/a.png" names a picture of this backend, whatever port it listens on.
inline const std::string kOriginMarker = "{{origin}}";

// One part of a multipart form, in the order received.
struct FormPart {
    std::string name;
    std::string fileName; // empty for a text field
    std::string contentType;
    std::string content;
    bool isFile = false;
};

struct Request {
    std::string method;
    std::string target;  // as received: path and query, still percent-encoded
    std::string rawPath; // the path part of target, still percent-encoded
    std::string path;    // decoded path
    std::string rawQuery;
    std::vector<std::pair<std::string, std::string>> query; // decoded, in order
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;                          // raw bytes
    std::vector<FormPart> parts;               // multipart forms only
    std::map<std::string, std::string> params; // named path segments (":id"), decoded
    std::chrono::steady_clock::time_point receivedAt;

    std::string header(const std::string& name) const; // case-insensitive, "" when absent
    std::optional<std::string> queryValue(const std::string& key) const;
    // The body as JSON; null when it is empty or not JSON.
    Json json() const;
    const FormPart* part(const std::string& name) const;
};

struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=UTF-8";
    std::vector<std::pair<std::string, std::string>> headers;
    // A JSON answer's document, written into `body` once the store's lock is released, so that
    // answering a large list never holds every other request up.
    std::optional<Json> document;

    static Response json(Json value, int status = 200);
    static Response text(std::string body, int status, std::string contentType = "text/plain; charset=UTF-8");
    static Response bytes(std::string body, std::string contentType);
    static Response error(int status, const std::string& code, const std::string& message);
};

// A fault applied to the requests matching one route.
struct Fault {
    std::optional<int> status;       // answer this status instead of calling the handler
    std::optional<std::string> body; // with this body (default: the handler's, or "")
    std::optional<std::string> contentType;
    std::vector<std::pair<std::string, std::string>> headers; // added to the answer ("Location")
    int delayMs = 0;             // wait before the headers are sent
    int stallMs = 0;             // send the headers and the first bytes, then stall
    bool dropConnection = false; // close the connection part-way through a 200 answer (or `status`)
    int times = -1;              // how many requests it applies to (-1: all)
    int after = 0;               // how many matching requests pass untouched before it applies
};

using Handler = std::function<Response(const Request&)>;
// A read of the store, given read-only: reads run side by side, as a web server's workers answer
// them; a write or withStore waits until none runs.
using ReadHandler = std::function<Response(const Request&, const Json& store)>;

class Server {
public:
    Server();
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Starts on `host`:`port` (0 picks a free port) and returns the port. Throws on failure.
    int start(int port = 0, const std::string& host = "127.0.0.1");
    void stop();
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>": the value of WP_BASE_URL and SCORENCO_BASE_URL for this server.
    std::string baseUrl() const;

    // Replaces the whole store with `seed` (its top-level keys are the collections).
    void reset(const Json& seed);
    void loadSeedFile(const std::string& path);

    // The key the club API expects in "X-API-KEY"; requests without it get 401. Empty: no check.
    void setApiKey(std::string key);
    void setScorencoKey(std::string key);
    const std::string& apiKey() const { return m_apiKey; }
    const std::string& scorencoKey() const { return m_scorencoKey; }

    // Routes: kClubApi + "/players/:id". A segment ":name" matches one path segment and is
    // decoded into Request::params; a trailing "*" matches the rest. The store is held for the
    // handler alone while it runs.
    void route(const std::string& method, const std::string& pattern, Handler handler);
    // A GET route that only reads the store: it runs beside the other reads.
    void readRoute(const std::string& pattern, ReadHandler handler);

    // Faults for requests whose method and path match (pattern syntax as for routes; method "*"
    // matches every method).
    void setFault(const std::string& method, const std::string& pattern, Fault fault);
    void clearFaults();

    std::vector<Request> requests() const;
    // Requests whose method matches and whose decoded path starts with `pathPrefix`.
    std::vector<Request> requests(const std::string& method, const std::string& pathPrefix) const;
    size_t countRequests(const std::string& method, const std::string& pathPrefix) const;
    void clearLog();

    // The store: one JSON object whose keys are the collections. Only touch it from a handler of
    // route() or under withStore (a read route is given it read-only).
    Json& store() { return m_store; }
    void withStore(const std::function<void(Json&)>& fn);
    // A fresh identifier for collection `name` (numbers counting from the highest seen); from a
    // handler of route() only.
    long long nextId(const std::string& name);

private:
    struct Route;
    struct FaultEntry;
    class Impl;

    std::unique_ptr<Impl> m_impl;
    Json m_store = Json::object();
    std::string m_apiKey;
    std::string m_scorencoKey;
    int m_port = 0;
    // The store's lock: shared by the read routes, held alone by the other handlers, withStore and
    // reset. Taken before m_mutex, which guards everything else (routes, faults, log, counters).
    std::shared_mutex m_storeMutex;
    mutable std::recursive_mutex m_mutex;

    friend class Impl;
};

// Percent-decoding of one path segment or query component ("+" kept as is in paths).
std::string percentDecode(const std::string& text, bool plusIsSpace);

// The current UTC time as "YYYY-MM-DD HH:MM:SS", the backend's format.
std::string nowText();

// Every resource file registers its routes once, at load time:
//   static const bool registered = clubsim::addRegistrar(&registerPlayerRoutes);
// Server's constructor installs every registered resource.
bool addRegistrar(void (*registrar)(Server&));

// Helpers shared by the resource files.
// The collection `name` of the store as a JSON array (created empty when missing).
Json& collection(Json& store, const std::string& name);
// The collection `name` of a store being read; an empty list when it is missing.
const Json& collection(const Json& store, const std::string& name);
// {"<key>": [the items that `keep` accepts, or all]}, written straight into the answer's text
// rather than through a copy of the list.
Response listAnswer(const std::string& key, const Json& items,
                    const std::function<bool(const Json&)>& keep = nullptr);
// listAnswer of the items of the team that the request's "team_id" names; all of them without it.
Response teamListAnswer(const Request& req, const std::string& key, const Json& items);
// The item of `items` whose "id" has the text form `id`, or nullptr.
Json* findById(Json& items, const std::string& id);
// Text form of a JSON value the way the app reads it ("" for null).
std::string textOf(const Json& value);
// `text` with its ASCII letters in lower case.
std::string lowerAscii(std::string text);
// `text` without the blanks, tabs and line ends around it.
std::string trimmed(const std::string& text);

} // namespace clubsim
