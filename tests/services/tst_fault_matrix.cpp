// Every operation of the services against every kind of broken or hostile answer the local
// backend can give: each ends with its result or the service failure that fits the answer (an
// error status is an HTTP error, a stall a time-out, a body that cannot be read a format error;
// never another exception, never a crash), and a failed read leaves nothing in the caches.

#include "core/clock.h"
#include "services/api/api_service.h"
#include "services/app_update_service.h"
#include "services/club_branding_service.h"
#include "services/net/api_request.h"
#include "services/net/app_error.h"
#include "services/net/response_cache.h"
#include "services/scorenco_service.h"
#include "support/await_task.h"
#include "support/sim_fixture.h"
#include "support/test_settings.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using clubsim::Json;

namespace {

using Operation = std::function<QCoro::Task<void>()>;

// T must be named at the call, as in discard<UsersResponse>(...), because it cannot be deduced
// from a lambda passed where a std::function is expected. The result is dropped on purpose: the
// matrix looks at how a call ends, not at what it read.
template <typename T>
Operation discard(std::function<QCoro::Task<T>()> call)
{
    // The captured call lives in this closure and not in the coroutine's frame, so the Operation
    // must outlive the task it returns. The test keeps its list of operations alive until every
    // task has been awaited. An exception thrown by the call passes through the co_await
    // unchanged.
    return [call]() -> QCoro::Task<void> { (void)co_await call(); };
}

// The name is more than a label: fittingOutcomes, readsLargeAnswers and isUpload compare it, so
// renaming an entry can change which answers it gets and which endings are accepted.
struct NamedOperation {
    const char* name;
    Operation run;
};

// How an operation ended.
enum class Outcome { result, httpError, timeout, formatError, networkError, otherFailure };

// The enumerators are listed without a default branch, and otherFailure leaves the switch to reach
// the last return, so every path returns a text that fits after "ended with".
const char* outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::result: return "a result";
    case Outcome::httpError: return "an HTTP error";
    case Outcome::timeout: return "a time-out";
    case Outcome::formatError: return "a format error";
    case Outcome::networkError: return "a network error";
    case Outcome::otherFailure: break;
    }
    return "another failure";
}

// Where the redirects of the answers point: other origins, which must never be reached.
struct Elsewhere {
    std::string http;  // a club backend of its own
    std::string https; // a listener that records every connection
};

// One row of the matrix. The fault is a function and not a value because the redirect answers need
// the ports of the two other servers, which are known only once the test has started them. The
// contents of fits also decide the deadline: a list of exactly one time-out gets the short one.
struct AnswerKind {
    const char* name;
    std::function<clubsim::Fault(const Elsewhere& elsewhere)> fault;
    // The outcomes that fit this answer.
    QList<Outcome> fits;
    // A large answer costs a lot to serve: it goes to the readers of each kind of reader only
    // (the tree, the streaming players reader, the match data, the manifest).
    bool readersOnly = false;
    // A long stall goes to the uploads only, whose deadline ends with the answer's headers.
    bool uploadsOnly = false;
};

// The deadlines of every service, in milliseconds.
void setDeadlines(int ms)
{
    // These accessors hand out state shared by the services, so a value set here stays in force
    // until it is set again. The test calls this once for each answer, and cleanup() puts the
    // usual values back. Only the time limits change: the other members of timing() and
    // logoLimits() keep what they had.
    api::timeouts() = api::Timeouts{ms, ms, ms};
    detail::accountingTimeoutMs() = ms;
    ScorencoService::timing().requestTimeoutMs = ms;
    AppUpdateService::timeoutMs() = ms;
    ClubBrandingService::logoLimits().timeoutMs = ms;
}

// The match is on the whole name, so "getPlayers team" does not qualify although it reads the same
// kind of list as "getPlayers".
bool readsLargeAnswers(const char* operation)
{
    const QByteArray name(operation);
    // The name is wrapped in a QByteArray so that == compares the characters; two plain char
    // pointers would compare addresses.
    return name == "getUsers" || name == "getPlayers" || name == "scorenco ranking" || name == "checkForUpdate";
}

// The suffixes start with a space, so "createEvent logo" is an upload and "createEvent" is not.
// createSponsor is named in full because it takes an image without saying so in its name. A new
// upload operation has to follow the suffix rule or be added here, or the stalled upload answer
// will pass it by.
bool isUpload(const char* operation)
{
    const QByteArray name(operation);
    return name.endsWith(" logo") || name.endsWith(" image") || name == "createSponsor";
}

// The outcomes that fit `kind` for `operation`: the kind's own, and those of the operations that
// turn a failure into a result as they are meant to.
QList<Outcome> fittingOutcomes(const char* operation, const AnswerKind& kind)
{
    // The work is done on a copy, so what is added for one operation does not leak into the next
    // one tried against the same answer.
    QList<Outcome> fits = kind.fits;
    const QByteArray name(operation);
    if (name == "club branding load") {
        // The list is replaced and not extended: even a time-out or an HTTP error has to end in a
        // result for this operation, and an exception counts as a failed case.
        fits = {Outcome::result}; // the branding kept on this machine answers for the backend
    } else if (name == "checkForUpdate" && !fits.contains(Outcome::result) &&
               (fits.contains(Outcome::httpError) || QByteArray(kind.name).contains("redirect"))) {
        // For "500 empty" the accepted endings become an HTTP error or a result, and for the two
        // redirects a network error or a result. Redirects are recognised by the word in their
        // name because their own list holds a network error, which a dropped connection shares
        // without being a status.
        fits.append(Outcome::result); // a status other than 200 is "no update"
    } else if (name == "checkForUpdate" && kind.readersOnly) {
        // This branch is reached by "5 MB", whose list already contains a result and so fails the
        // test above. The update check may then end with a result, a format error or a network
        // error.
        fits.append(Outcome::networkError); // a manifest far beyond any real one is refused
    }
    return fits;
}

// Turns a captured exception back into a thrown one, since its type can be told apart only by
// catching it.
Outcome outcomeOf(const std::exception_ptr& error)
{
    // A null pointer means that nothing was thrown. It has to be handled first, because
    // std::rethrow_exception requires a non-null pointer.
    if (!error) {
        return Outcome::result;
    }
    try {
        // The handlers are tried from top to bottom and the first match wins, so a type that
        // derives from another one caught here has to stay above it.
        std::rethrow_exception(error);
    } catch (const ApiException&) {
        return Outcome::httpError;
    } catch (const TimeoutError&) {
        return Outcome::timeout;
    } catch (const FormatError&) {
        return Outcome::formatError;
    } catch (const NetworkError&) {
        return Outcome::networkError;
    } catch (...) {
        // No answer lists this outcome among those that fit, so a standard exception or any other
        // type that escapes a service makes its case fail.
        return Outcome::otherFailure;
    }
}

std::string deepDocument()
{
    // The 20000 brackets are never closed, so the text is both very deep and cut short. A parser
    // that calls itself once for each level would use stack for all of them before it found the
    // missing end.
    return R"({"players":)" + std::string(20000, '[');
}

// The text is well-formed JSON, so the parser accepts it and the readers themselves meet the
// mismatch: an object, a string, a number, a boolean or null where a list is expected, a list
// where an object is, and a list whose elements are not records. The "transactions" value is a
// string that merely looks like a list.
std::string wrongTypesDocument()
{
    return R"({"users":{"a":1},"players":"x","events":7,"teams":true,"categories":null,"stats":"",)"
           R"("flags":{"x":[]},"slides":[1,"a",null],"sponsors":3.5,"transactions":"[]","branding":[],)"
           R"("settings":[],"version":["9"],"installerUrl":{},"notes":7,"board":"x","details":1})";
}

// Every list key the readers look for, each holding `record`, and the other values they read.
std::string documentOfRecords(const std::string& record, const std::string& number)
{
    // Both arguments are pasted in as JSON text, without quotes or escaping. That lets a caller
    // write numbers that no C++ double could carry through a serialiser: with number "1e400" the
    // document holds "version":1e400.
    std::string body = "{";
    for (const char* key : {"users", "players", "events", "teams", "categories", "players", "stats", "flags",
                            "messages", "requests", "slides", "sponsors", "transactions", "matches", "ranking"}) {
        // Each list ends with a comma, which is valid because the return below always appends
        // further members after the last one.
        body += std::string("\"") + key + "\":[" + record + "],";
    }
    return body + R"("branding":{"club_name":)" + number + R"(},"settings":{"opening_balance":)" + number +
           R"(},"version":)" + number + R"(,"installerUrl":)" + number + R"(,"sent":)" + number + "}";
}

// The largest double is about 1.8e308, so 1e400, -1e999 and the integer of 400 nines all overflow
// it. A parser may refuse such text or read it in some other way, which is why the matrix accepts
// both a result and a format error.
std::string outOfRangeDocument()
{
    // Numbers beyond a double.
    const std::string record =
        R"({"id":1e400,"first_name":"A","last_name":"B","name":-1e999,"amount":1e400,"count":)" +
        std::string(400, '9') + R"(,"team_id":1e400,"match_id":1e400,"created_at":1e400})";
    return documentOfRecords(record, "1e400");
}

// 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer holds, and
// -9223372036854775809 is one below the smallest signed one. 9007199254740993 is 2^53 + 1, the
// first whole number a double cannot represent exactly. Casting a double to an integer type that
// cannot hold it is undefined behaviour in C++, so a reader has to check the range before it
// converts.
std::string hugeFiniteDocument()
{
    // Numbers a double holds, beyond every integer type and at the edges of the range.
    const std::string record =
        R"({"id":1.7976931348623157e308,"first_name":"A","last_name":"B","name":-1.7976931348623157e308,)"
        R"("amount":1.7976931348623157e308,"count":18446744073709551616,"score":-9223372036854775809,)"
        R"("team_id":9007199254740993,"match_id":4.9e-324,"created_at":-1e308,"display_order":1e300,)"
        R"("is_main":1e308,"sent":1e19,"failed":-1e19,"club_score":1e308,"elapsed_seconds":-1e308,)"
        R"("opening_balance":1.7976931348623157e308,"minute":1e308,"rank":1e308,"points":-1e308})";
    return documentOfRecords(record, "1.7976931348623157e308");
}

// Builds the columns of the matrix. The strings and the large body are made once, when the test
// asks for the list, and then copied into the faults.
QList<AnswerKind> answerKinds()
{
    const auto status = [](int code, std::string body, std::string type) {
        // The capture is by value because the returned function outlives the parameters of the
        // call that made it. The other origins are ignored: an answer with a plain status does not
        // redirect.
        return [=](const Elsewhere&) {
            // Only these three members are set; the delays, the dropped connection and the headers
            // keep the defaults of Fault.
            return clubsim::Fault{.status = code, .body = body, .contentType = type};
        };
    };
    const std::string json = "application/json; charset=UTF-8";
    const QList<Outcome> http{Outcome::httpError};
    const QList<Outcome> unreadable{Outcome::result, Outcome::formatError}; // read leniently, or refused
    // The test compares a row's list with exactly this one to choose the short deadline. With a
    // second outcome added, the row would run under the ample deadline, and an answer that is 150
    // ms late would arrive in time and end in a result.
    const QList<Outcome> timeout{Outcome::timeout};
    const QList<Outcome> network{Outcome::networkError};
    // The two trailing flags are readersOnly and uploadsOnly, so the stalled upload passes false
    // before its true. The large body holds one name of 5 << 20, that is 5242880, characters. The
    // late answers wait 150 ms or more, well past the 40 ms deadline they are tried with.
    return {
        {"500 empty", status(500, "", json), http},
        {"500 html", status(500, "<html><body><h1>Erreur</h1></body></html>", "text/html"), http},
        {"401 html", status(401, "<html>login</html>", "text/html"), http},
        {"200 html", status(200, "<!DOCTYPE html><html>maintenance</html>", "text/html; charset=UTF-8"), unreadable},
        {"truncated JSON", status(200, R"({"players":[{"first_name":"A","last_na)", json), unreadable},
        {"wrong types", status(200, wrongTypesDocument(), json), unreadable},
        {"list", status(200, R"([1,{"id":2},"x"])", json), unreadable},
        {"out-of-range numbers", status(200, outOfRangeDocument(), json), unreadable},
        {"huge finite numbers", status(200, hugeFiniteDocument(), json), {Outcome::result}},
        {"invalid UTF-8", status(200, "{\"players\":[{\"first_name\":\"\xff\xfe\",\"last_name\":\"\xc3\"}]}", json),
         unreadable},
        {"deep nesting", status(200, deepDocument(), json), unreadable},
        {"5 MB",
         status(200, R"({"players":[{"first_name":")" + std::string(5 << 20, 'x') + R"(","last_name":"B"}]})", json),
         unreadable, true},
        {"delay before the headers", [](const Elsewhere&) { return clubsim::Fault{.delayMs = 150}; }, timeout},
        {"stall", [](const Elsewhere&) { return clubsim::Fault{.stallMs = 150}; }, timeout},
        {"upload answer stalls", [](const Elsewhere&) { return clubsim::Fault{.stallMs = 3000}; }, timeout, false,
         true},
        {"dropped connection", [](const Elsewhere&) { return clubsim::Fault{.dropConnection = true}; }, network},
        {"cross-origin redirect",
         [](const Elsewhere& elsewhere) {
             // The body is empty, so nothing but the Location header could lead to a result. The
             // operation has to end with a network error instead of following it.
             return clubsim::Fault{.status = 302, .body = "", .headers = {{"Location", elsewhere.http}}};
         },
         network},
        {"https redirect",
         [](const Elsewhere& elsewhere) {
             // The listener behind this address does not speak TLS, and it does not need to:
             // opening the connection is already enough to be counted.
             return clubsim::Fault{.status = 301, .body = "", .headers = {{"Location", elsewhere.https}}};
         },
         network},
    };
}

} // namespace

// Qt Test runs initTestCase() once, then the test slot, then cleanup(). The members carry what has
// to outlast a single slot.
class FaultMatrixTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Kept apart from the directory of the image, so the settings written during the test never
    // mix with the file to upload. QTemporaryDir deletes its directory when the test object is
    // destroyed.
    QTemporaryDir m_settingsDir;
    // Path of the file that the upload operations send. It is set in initTestCase(), and
    // operations() copies it, so it has to be filled before that list is built.
    QString m_image;
    // Counts the pairs of operation and answer that were really run; the pairs left out by
    // readersOnly and uploadsOnly are not included.
    int m_tried = 0;
    int m_passed = 0;

    // Builds the rows of the matrix. Every closure holds its own copies of the service and the
    // arguments, so the list stays usable after the locals here are gone; the fixture is needed
    // only for its address.
    QList<NamedOperation> operations(SimFixture& sim)
    {
        // Copied into each closure below. The closures are mutable because a captured copy would
        // otherwise be const inside them.
        ApiService api;
        const QString image = m_image;
        // The manifest address points at the local backend, so the update check meets the same
        // fault as the other operations.
        const QString manifest = sim.baseUrl() + QStringLiteral("/updates/manifest.json");
        const QString id = QStringLiteral("1");
        const QString text = QStringLiteral("x");
        ApiService::EventFields event{text, QStringLiteral("match"), text, QStringLiteral("2026-01-01"), text,
                                      text, text, text, text, text, text};
        // An entry whose name ends in "logo", "image" or "team" calls the same method as the plain
        // one with one more argument, so that both forms of the request are tried. Calls that
        // already return an empty task go in as they are; the others pass through discard.
        return {
            {"getUsers", discard<UsersResponse>([api]() mutable { return api.getUsers(); })},
            {"touchUserPresence", [api, id]() mutable { return api.touchUserPresence(id); }},
            {"upsertUser", [api, text]() mutable { return api.upsertUser(text, text, text); }},
            {"updateUserRole",
             [api, id]() mutable { return api.updateUserRole(id, {QStringLiteral("coach")}, {}, {}, {}, {}, {}); }},
            {"updateUserStatus", [api, id, text]() mutable { return api.updateUserStatus(text, id); }},
            {"updateUserPassword",
             [api, id]() mutable { return api.updateUserPassword(id, QStringLiteral("secret-1")); }},
            {"updateUserProfile", [api, id, text]() mutable { return api.updateUserProfile(text, id); }},
            {"deleteUser", [api, id]() mutable { return api.deleteUser(id); }},
            {"getPlayers", discard<PlayersResponse>([api]() mutable { return api.getPlayers(); })},
            {"getPlayers team",
             discard<PlayersResponse>([api, id]() mutable { return api.getPlayers(id); })},
            {"createPlayer",
             [api, text]() mutable { return api.createPlayer(text, text, text, text, text, text); }},
            {"updatePlayer",
             [api, id, text]() mutable { return api.updatePlayer(id, text, text, text, text, text); }},
            {"deletePlayer", [api, id]() mutable { return api.deletePlayer(id); }},
            {"getEvents", discard<EventsResponse>([api]() mutable { return api.getEvents(); })},
            {"createEvent", [api, event]() mutable { return api.createEvent(event); }},
            {"createEvent logo", [api, event, image]() mutable { return api.createEvent(event, image); }},
            {"updateEvent", [api, event, id]() mutable { return api.updateEvent(id, event); }},
            {"updateEvent logo", [api, event, id, image]() mutable { return api.updateEvent(id, event, image); }},
            {"deleteEvent", [api, id]() mutable { return api.deleteEvent(id); }},
            {"getCustomTeams", discard<CustomTeamsResponse>([api]() mutable { return api.getCustomTeams(); })},
            {"createCustomTeam", [api, text]() mutable { return api.createCustomTeam(text, text, text, false); }},
            {"updateCustomTeam",
             [api, id, text]() mutable { return api.updateCustomTeam(id, text, text, text, true); }},
            {"deleteCustomTeam", [api, id]() mutable { return api.deleteCustomTeam(id); }},
            {"getCustomCategories",
             discard<CustomCategoriesResponse>([api]() mutable { return api.getCustomCategories(); })},
            {"createCustomCategory", [api, text]() mutable { return api.createCustomCategory(text); }},
            {"updateCustomCategory", [api, id, text]() mutable { return api.updateCustomCategory(id, text); }},
            {"deleteCustomCategory", [api, id]() mutable { return api.deleteCustomCategory(id); }},
            {"getConvocation",
             discard<QList<AttendanceEntry>>([api, id]() mutable { return api.getConvocation(id, id); })},
            {"getConvocationDetails",
             discard<ConvocationDetails>([api, id]() mutable { return api.getConvocationDetails(id, id, true); })},
            {"setConvocation", [api, id, text]() mutable { return api.setConvocation(id, id, text, text, {}); }},
            {"getAttendance",
             discard<AttendanceResponse>([api, id]() mutable { return api.getAttendance(id, id); })},
            {"getMatchStats", discard<MatchStatsResponse>([api]() mutable { return api.getMatchStats(); })},
            {"saveMatchStats",
             [api, id, text]() mutable { return api.saveMatchStats(id, id, text, text, {Json{{"type", "goal"}}}); }},
            {"getMatchFlags", discard<QList<MatchFlag>>([api]() mutable { return api.getMatchFlags(); })},
            {"setMatchFlag", discard<MatchFlag>([api, id]() mutable { return api.setMatchFlag(id, id, true); })},
            {"getCoachTactics",
             discard<CoachTacticsBoard>([api, id]() mutable { return api.getCoachTactics(id, id); })},
            {"saveCoachTactics", [api, id]() mutable { return api.saveCoachTactics(id, id, {}); }},
            {"getSupportMessages",
             discard<QList<SupportMessageEntry>>([api]() mutable { return api.getSupportMessages(); })},
            {"replySupportMessage",
             [api, id, text]() mutable { return api.replySupportMessage(id, text, text, text, text); }},
            {"closeSupportConversation", [api, text]() mutable { return api.closeSupportConversation(text); }},
            {"deleteSupportMessages", [api, text]() mutable { return api.deleteSupportMessages(text); }},
            {"getAccessRequests",
             discard<QList<AccessRequestEntry>>([api]() mutable { return api.getAccessRequests(); })},
            {"getHomeSlides", discard<HomeSlidesResponse>([api]() mutable { return api.getHomeSlides(); })},
            {"saveHomeSlides", [api]() mutable { return api.saveHomeSlides({HomeSlideEntry()}); }},
            {"getDesktopAppUpdateSettings",
             discard<DesktopAppUpdateSettings>([api]() mutable { return api.getDesktopAppUpdateSettings(); })},
            {"saveDesktopAppUpdateSettings",
             [api, manifest]() mutable { return api.saveDesktopAppUpdateSettings(manifest); }},
            {"getHomeResultSwitchSettings",
             discard<HomeResultSwitchSettings>([api]() mutable { return api.getHomeResultSwitchSettings(); })},
            {"saveHomeResultSwitchSettings",
             [api]() mutable { return api.saveHomeResultSwitchSettings(HomeResultSwitchSettings()); }},
            {"saveHomeLiveResult", [api]() mutable { return api.saveHomeLiveResult(HomeLiveResultEntry()); }},
            {"getClubBranding", discard<ClubBrandingResponse>([api]() mutable { return api.getClubBranding(); })},
            {"saveClubBranding",
             discard<ClubBrandingResponse>([api, text]() mutable { return api.saveClubBranding(text, text, text, {}, text); })},
            {"saveClubBranding logo", discard<ClubBrandingResponse>([api, text]() mutable {
                 // These bytes take the place of the empty {} in the entry above, so that the call
                 // has a logo to send.
                 return api.saveClubBranding(text, text, text, QByteArray("png"), text);
             })},
            {"getSponsors", discard<SponsorsResponse>([api]() mutable { return api.getSponsors(); })},
            {"createSponsor",
             discard<SponsorEntry>([api, image, text]() mutable { return api.createSponsor(image, true, text); })},
            {"updateSponsor", discard<SponsorEntry>([api, id, text]() mutable { return api.updateSponsor(id, true, text); })},
            {"updateSponsor image",
             discard<SponsorEntry>([api, id, text, image]() mutable { return api.updateSponsor(id, true, text, image); })},
            {"deleteSponsor", [api, id]() mutable { return api.deleteSponsor(id); }},
            {"sendPushNotification",
             discard<PushSendResult>([api, text]() mutable { return api.sendPushNotification(text, text, text); })},
            {"getAccountingTransactions", discard<QList<AccountingTransactionEntry>>(
                                              [api]() mutable { return api.getAccountingTransactions(); })},
            {"createAccountingTransaction", discard<AccountingTransactionEntry>([api, text]() mutable {
                 return api.createAccountingTransaction(12.5, text, QStringLiteral("2026-01-01"), text, text);
             })},
            {"updateAccountingTransaction", discard<AccountingTransactionEntry>([api, id, text]() mutable {
                 return api.updateAccountingTransaction(12.5, text, text, QStringLiteral("2026-01-01"), text, id, text);
             })},
            {"deleteAccountingTransaction", [api, id]() mutable { return api.deleteAccountingTransaction(id); }},
            {"getAccountingSettings",
             discard<AccountingSettingsResponse>([api]() mutable { return api.getAccountingSettings(); })},
            {"saveAccountingSettings",
             discard<AccountingSettingsResponse>([api]() mutable { return api.saveAccountingSettings(100.0); })},
            {"scorenco next matches",
             discard<Json>([id] { return ScorencoService().getTeamNextMatches(id); })},
            {"scorenco previous matches",
             discard<Json>([id] { return ScorencoService().getTeamPreviousMatches(id); })},
            {"scorenco ranking", discard<Json>([id] { return ScorencoService().getTeamRanking(id); })},
            {"checkForUpdate", discard<std::optional<AppUpdateInfo>>(
                                   [manifest] { return AppUpdateService().checkForUpdate(manifest); })},
            {"club branding load", discard<ClubBranding>([] { return ClubBrandingService().load(); })},
        };
    }

private Q_SLOTS:
    // A failed QVERIFY returns from this slot at once, and Qt Test then skips the test slots, so
    // the matrix never runs without its settings or its image.
    void initTestCase()
    {
        // The settings are redirected first, before any service is used, so that the operations
        // work on the test's own directory.
        QVERIFY(useTestSettings(m_settingsDir));
        m_image = m_dir.filePath(QStringLiteral("logo.png"));
        QFile file(m_image);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The hexadecimal escape ends at the P, which is not a hexadecimal digit, so the file
        // begins with the byte 0x89 and the letters PNG, like a real PNG. The QFile closes when it
        // goes out of scope, which writes the bytes out before an upload opens the file.
        file.write("\x89PNG-bytes");
    }

    // Runs after a failed test slot too, so the 40 ms deadlines cannot linger in the shared state.
    void cleanup()
    {
        api::timeouts() = api::Timeouts{};
        ScorencoService::timing() = ScorencoService::Timing{};
        // This limit and the accounting one are single values without a default-constructed
        // structure to copy from, so the number is written out here.
        AppUpdateService::timeoutMs() = 10000;
        ClubBrandingService::logoLimits() = ClubBrandingService::LogoLimits{};
        detail::accountingTimeoutMs() = 10000;
    }

    // The outer loop installs one fault and the inner loop runs the operations against it. Misfits
    // are collected instead of stopping at the first, so one run shows the whole picture.
    void everyOperationAgainstEveryAnswer()
    {
        SimFixture sim;
        clubsim::Server elsewhere; // another origin, which must never be reached
        // Port 0 lets the system pick a free port. The server must be running before its port is
        // read for the redirect address below.
        elsewhere.start(0, "127.0.0.2");
        QTcpServer secureElsewhere; // another origin over https: any connection to it counts
        QVERIFY(secureElsewhere.listen(QHostAddress(QStringLiteral("127.0.0.2"))));
        int secureConnections = 0;
        // The signal comes with the TCP connection itself, so an attempt that gets no further than
        // the start of a TLS handshake is counted as well.
        connect(&secureElsewhere, &QTcpServer::newConnection, this, [&secureConnections] { ++secureConnections; });
        const Elsewhere redirects{"http://127.0.0.2:" + std::to_string(elsewhere.port()) + "/landing",
                                  "https://127.0.0.2:" + std::to_string(secureElsewhere.serverPort()) + "/landing"};
        // Short deadlines for the answers that come late, so that they fail in a fraction of a
        // second; deadlines that no answer on time misses, however slow the machine, for the others.
        constexpr int kDeadlineMs = 40;
        constexpr int kAmpleDeadlineMs = 10000;

        QStringList failures;
        const auto kinds = answerKinds();
        // The list stays in a local variable for the whole loop because the running coroutines
        // refer to the closures stored in it.
        const auto ops = operations(sim);
        for (const AnswerKind& kind : kinds) {
            // The previous fault is dropped first, so that exactly one is in force. The pattern
            // after it matches any method and any path, since the operations use many of both.
            sim->clearFaults();
            sim->setFault("*", "/*", kind.fault(redirects));
            // "stall" waits 150 ms against a limit of 40 ms and has to time out, whereas "500
            // empty" gets 10000 ms, so that a slow machine cannot turn its HTTP error into a
            // time-out.
            setDeadlines(kind.fits == QList<Outcome>{Outcome::timeout} ? kDeadlineMs : kAmpleDeadlineMs);
            for (const NamedOperation& op : ops) {
                // Skipped pairs are left before the counter is raised. "5 MB" therefore runs for
                // four operations and the stalled upload for five, and the total at the end counts
                // real attempts only.
                if ((kind.readersOnly && !readsLargeAnswers(op.name)) || (kind.uploadsOnly && !isUpload(op.name))) {
                    continue;
                }
                ++m_tried;
                // Both caches are emptied before each case. An entry left by an earlier one could
                // answer without asking the backend, and it would also make the check for
                // leftovers below blame the wrong operation.
                ResponseCache::instance().clear();
                ScorencoService::clearCache();
                const QString label = QStringLiteral("%1 / %2").arg(QLatin1String(op.name), QLatin1String(kind.name));
                std::exception_ptr error;
                try {
                    // The wait allows 20 s, twice the ample deadline, so a service has room to
                    // give up by its own limit before the wait does.
                    awaitTask(op.run(), 20000);
                } catch (...) {
                    // The pointer keeps the exception alive after the handler ends, which lets it
                    // be classified and described further down.
                    error = std::current_exception();
                }
                const Outcome outcome = outcomeOf(error);
                const bool fits = fittingOutcomes(op.name, kind).contains(outcome);
                if (!fits) {
                    failures << label + QStringLiteral(": ended with %1 (%2)")
                                            .arg(QLatin1String(outcomeName(outcome)),
                                                 error ? failureSummary(error) : QStringLiteral("no failure"));
                }
                // Entries are a fault only after a failure: a read that succeeded may well keep
                // its answer. Both caches are checked because the match data has one of its own.
                const bool poisoned = error && (ResponseCache::instance().entryCount() > 0 ||
                                                ScorencoService::cache().entryCount() > 0);
                if (poisoned) {
                    failures << label + QStringLiteral(": a failed read left a cached result");
                }
                // A case can break both rules and add two lines to the list, yet it is left out of
                // the passed count just once.
                if (fits && !poisoned) {
                    ++m_passed;
                }
            }
        }
        // Checked once for the whole matrix: the redirects were answered to every operation, so a
        // single one that followed them shows here. QCOMPARE needs both sides to have the same
        // type, hence size_t(0).
        QCOMPARE(elsewhere.requests().size(), size_t(0));
        QCOMPARE(secureConnections, 0);
        // Printed before the failures are reported, because QFAIL leaves the function and the
        // counts would be missing from a failed run.
        qInfo("fault matrix: %d operations, %d answers, %d cases tried, %d passed", int(ops.size()),
              int(kinds.size()), m_tried, m_passed);
        if (!failures.isEmpty()) {
            QFAIL(qPrintable(failures.join(u'\n')));
        }
        // Holds whenever the list of failures is empty, since a case either adds a line to it or
        // is counted as passed.
        QCOMPARE(m_passed, m_tried);
    }
};

// Creates the application object that the event loop needs and runs the slots. The moc output is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(FaultMatrixTest)
#include "tst_fault_matrix.moc"
