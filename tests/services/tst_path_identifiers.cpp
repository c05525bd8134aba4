// Identifiers in request paths, against the local club backend's request log: every operation
// that puts an identifier in its path sends it as one segment that the backend decodes to the
// identifier, or refuses it before any request when the URL layer would change it (". " would
// otherwise reach the backend as "/users//password", and a dot sent as "%2E" is decoded back).

#include "services/api/access_requests_client.h"
#include "services/api/api_service.h"
#include "services/net/app_error.h"
#include "services/scorenco_service.h"
#include "support/await_task.h"
#include "support/sim_fixture.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

// The method and the path are what the backend's log must show, not arguments of the call; only
// run decides what is really sent.
struct PathOperation {
    const char* name;
    const char* method;
    std::string path;  // the path the backend must receive, "{id}" standing for the identifier
    bool trims = false; // the operation sends the identifier trimmed (and skips a blank one)
    std::function<QCoro::Task<void>(QString id)> run;
};

// Gives the reads that return a value the same type as the other operations, passing the
// identifier on and dropping the result.
template <typename T>
std::function<QCoro::Task<void>(QString)> discard(std::function<QCoro::Task<T>(QString)> call)
{
    // The identifier is a parameter, so the coroutine's frame holds its own copy across
    // suspensions. The captured call stays in the closure, which must therefore outlive the task.
    return [call](QString id) -> QCoro::Task<void> { (void)co_await call(std::move(id)); };
}

// The test slot picks an entry by its position, and its data slot numbers the same list, so two
// calls have to give the same entries in the same order.
QList<PathOperation> pathOperations(const QString& image)
{
    // Prefix of the club backend's paths. The three match data patterns at the end of the list go
    // without it.
    const std::string path = clubsim::kClubApi;
    ApiService api;
    const QString x = QStringLiteral("x");
    const ApiService::EventFields event{x, QStringLiteral("match"), x, QStringLiteral("2026-01-01"), x, x, x, x, x, x, x};
    // Method and path are compared literally, so they follow what each operation sends: updating
    // an event is a PUT, but a POST once a logo goes with it, whereas a sponsor stays a PUT with
    // its image. Only deleteUser and replySupportMessage trim their identifier.
    return {
        {"updateUserRole", "PUT", path + "/users/{id}", false,
         [api](QString id) mutable { return api.updateUserRole(id, {QStringLiteral("coach")}, {}, {}, {}, {}, {}); }},
        {"updateUserStatus", "PUT", path + "/users/{id}", false,
         [api](QString id) mutable { return api.updateUserStatus(QStringLiteral("banned"), id); }},
        {"updateUserPassword", "POST", path + "/users/{id}/password", false,
         [api](QString id) mutable { return api.updateUserPassword(id, QStringLiteral("secret-1")); }},
        {"updateUserProfile", "PUT", path + "/users/{id}", false,
         [api, x](QString id) mutable { return api.updateUserProfile(x, id); }},
        {"deleteUser", "DELETE", path + "/users/{id}", true, [api](QString id) mutable { return api.deleteUser(id); }},
        {"updatePlayer", "PUT", path + "/players/{id}", false,
         [api, x](QString id) mutable { return api.updatePlayer(id, x, x, x, x, x); }},
        {"deletePlayer", "DELETE", path + "/players/{id}", false,
         [api](QString id) mutable { return api.deletePlayer(id); }},
        {"updateEvent", "PUT", path + "/events/{id}", false,
         [api, event](QString id) mutable { return api.updateEvent(id, event); }},
        {"updateEvent logo", "POST", path + "/events/{id}", false,
         [api, event, image](QString id) mutable { return api.updateEvent(id, event, image); }},
        {"deleteEvent", "DELETE", path + "/events/{id}", false, [api](QString id) mutable { return api.deleteEvent(id); }},
        {"updateCustomTeam", "PUT", path + "/custom-teams/{id}", false,
         [api, x](QString id) mutable { return api.updateCustomTeam(id, x, x, x, false); }},
        {"deleteCustomTeam", "DELETE", path + "/custom-teams/{id}", false,
         [api](QString id) mutable { return api.deleteCustomTeam(id); }},
        {"updateCustomCategory", "PUT", path + "/custom-categories/{id}", false,
         [api, x](QString id) mutable { return api.updateCustomCategory(id, x); }},
        {"deleteCustomCategory", "DELETE", path + "/custom-categories/{id}", false,
         [api](QString id) mutable { return api.deleteCustomCategory(id); }},
        {"replySupportMessage", "POST", path + "/support-messages/{id}/reply", true,
         [api, x](QString id) mutable { return api.replySupportMessage(id, x, x, x, x); }},
        {"access decision", "POST", path + "/access-requests/{id}/decision", false,
         [](QString id) { return access_api::sendDecision(id, QStringLiteral("approved"), {}); }},
        {"updateSponsor", "PUT", path + "/sponsors/{id}", false,
         discard<SponsorEntry>([api, x](QString id) mutable { return api.updateSponsor(id, true, x); })},
        {"updateSponsor image", "PUT", path + "/sponsors/{id}", false,
         discard<SponsorEntry>([api, x, image](QString id) mutable { return api.updateSponsor(id, true, x, image); })},
        {"deleteSponsor", "DELETE", path + "/sponsors/{id}", false,
         [api](QString id) mutable { return api.deleteSponsor(id); }},
        {"deleteAccountingTransaction", "DELETE", path + "/accounting/transactions/{id}", false,
         [api](QString id) mutable { return api.deleteAccountingTransaction(id); }},
        {"scorenco next matches", "GET", "/team/next-matchs/{id}", false,
         discard<Json>([](QString id) { return ScorencoService().getTeamNextMatches(id); })},
        {"scorenco previous matches", "GET", "/team/previous-matchs/{id}", false,
         discard<Json>([](QString id) { return ScorencoService().getTeamPreviousMatches(id); })},
        {"scorenco ranking", "GET", "/team/ranking/{id}", false,
         discard<Json>([](QString id) { return ScorencoService().getTeamRanking(id); })},
    };
}

// Identifiers that travel as they are, "/", "?", "#", "%" and dots inside them included.
const QStringList kTravelling{
    QStringLiteral("a/b"),   QStringLiteral("a?b=1"), QStringLiteral("a#b"),     QStringLiteral("a%2Fb"),
    QStringLiteral("%2e"),   QStringLiteral("%2E%2E"), QStringLiteral("../users/5"), QStringLiteral("..%2F"),
    QStringLiteral("..."),   QStringLiteral(".ab"),    QStringLiteral(" ."),      QStringLiteral(".. ."),
    QStringLiteral("a."),    QStringLiteral("\u3002"), QStringLiteral("\uff0e"),  QStringLiteral("17"),
    QStringLiteral("uid-5"), QStringLiteral(" 5 "),   QStringLiteral(" ")};
// Dot segments, whatever their encoding: no encoding keeps them, so they are refused.
const QStringList kRefused{QStringLiteral("."), QStringLiteral("..")};
// A dot and one more character, which the path normaliser of the URL layer empties between two
// segments (with this Qt): refused, or sent as they are, never changed.
const QStringList kFragile{QStringLiteral(". "), QStringLiteral(".x"), QStringLiteral(".\u00a0"),
                           QStringLiteral(".?"), QStringLiteral(".#"), QStringLiteral(".\u3000")};

// The identifier in `rawPath` at the place of "{id}" in `pattern`, decoded; nothing when the path
// does not have the pattern's shape.
std::optional<std::string> identifierIn(const std::string& rawPath, const std::string& pattern)
{
    // Every pattern must contain "{id}"; the 4 below is the length of that marker, so the two
    // parts are what surrounds it.
    const size_t at = pattern.find("{id}");
    const std::string before = pattern.substr(0, at);
    const std::string after = pattern.substr(at + 4);
    // The length is checked first because the fixed parts could otherwise overlap. With
    // "/users/{id}/password", "/users/password" starts and ends correctly by sharing one slash,
    // but it has 15 characters where the two parts need 16. The check also keeps the subtraction
    // for the suffix from going below zero.
    if (rawPath.size() < before.size() + after.size() || rawPath.compare(0, before.size(), before) != 0 ||
        rawPath.compare(rawPath.size() - after.size(), after.size(), after) != 0) {
        return std::nullopt;
    }
    // The segment may be empty: "/users//password" fits the pattern above and gives an empty
    // identifier, which then differs from the one that was sent.
    const std::string segment = rawPath.substr(before.size(), rawPath.size() - before.size() - after.size());
    // Looked for before decoding, while a separator and an encoded slash can still be told apart:
    // "a%2Fb" is one segment and passes, "a/b" is two and does not.
    if (segment.find('/') != std::string::npos) {
        return std::nullopt;
    }
    // Decoded exactly once. The identifier "a%2Fb" has to travel as "a%252Fb" to come back
    // unchanged; sent as it is, it would decode to "a/b" and be reported.
    return clubsim::percentDecode(segment, false);
}

} // namespace

class PathIdentifiersTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled in initTestCase(), which Qt Test runs before the data slot, so the path is known when
    // the rows are built.
    QString m_image;

private Q_SLOTS:
    void initTestCase()
    {
        m_image = m_dir.filePath(QStringLiteral("logo.png"));
        QFile file(m_image);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG-bytes");
    }

    // Makes one row for each operation, so a failure names the operation it belongs to. The row
    // carries an index because a column's type must be known to Qt's meta-type system, which holds
    // for int without further declaration.
    void identifiersKeepTheirSegment_data()
    {
        QTest::addColumn<int>("operation");
        const auto operations = pathOperations(m_image);
        for (int i = 0; i < operations.size(); ++i) {
            QTest::newRow(operations[i].name) << i;
        }
    }
    void identifiersKeepTheirSegment()
    {
        QFETCH(int, operation);
        // Copied out of the temporary list, so that the closures stay alive while their tasks run.
        const PathOperation op = pathOperations(m_image).at(operation);
        SimFixture sim;
        // An empty object is enough, since the test looks only at what was sent and not at what an
        // operation makes of the answer.
        sim->setFault("*", "/*", clubsim::Fault{.status = 200, .body = "{}"});
        QStringList failures;
        for (const QString& id : kTravelling + kFragile + kRefused) {
            // The log then holds the requests of this identifier alone, and an answer kept in the
            // cache cannot stand in for a request that has to be seen.
            sim->clearLog();
            ScorencoService::clearCache();
            // The checks below go by this value and not by the list the identifier came from. For
            // an operation that trims, " ." becomes ".", which must be refused although " ."
            // itself travels, and " 5 " has to arrive as "5".
            const QString sent = op.trims ? id.trimmed() : id;
            std::exception_ptr error;
            try {
                awaitTask(op.run(id));
            } catch (...) {
                error = std::current_exception();
            }
            const auto requests = sim->requests();
            const QString label = QStringLiteral("[%1]: ").arg(id);
            // Only a trimming operation gets here, with " ". It must end without an exception and
            // without a request; for the other operations the blank is an ordinary identifier that
            // has to arrive.
            if (sent.isEmpty()) { // a blank identifier that the operation skips in silence
                if (error || !requests.empty()) {
                    failures << label + QStringLiteral("not skipped");
                }
                continue;
            }
            // Only a refusal of the identifier matters here. Other exceptions are dropped, as the
            // empty answer may not satisfy a reader, and the request log still tells whether the
            // path was right.
            bool invalid = false;
            try {
                if (error) {
                    std::rethrow_exception(error);
                }
            } catch (const InvalidIdentifierError&) {
                invalid = true;
            } catch (...) {
            }
            // A refusal counts only when nothing was sent and the identifier is one that may be
            // refused. If "a/b" were refused, it would fall through and be reported below as "0
            // requests".
            if (invalid && requests.empty() && (kFragile.contains(sent) || kRefused.contains(sent))) {
                continue; // refused before sending
            }
            // A dot segment that comes this far was not refused in time, so it fails whatever the
            // log holds.
            if (kRefused.contains(sent)) {
                failures << label + QStringLiteral("not refused before sending");
                continue;
            }
            // Exactly one request is expected. The check also ensures that there is a first one to
            // look at below.
            if (requests.size() != 1) {
                failures << label + QStringLiteral("%1 requests").arg(requests.size());
                continue;
            }
            const clubsim::Request& request = requests.front();
            // The raw path is used because decoding it beforehand would hide whether a slash was
            // sent encoded.
            const auto received = identifierIn(request.rawPath, op.path);
            // The missing value is ruled out before it is read. A query means that a "?" in the
            // identifier was taken for a separator: "a?b=1" would leave "a" in the path.
            // toStdString() gives UTF-8, so characters such as U+3002 are compared byte by byte
            // with what was decoded.
            if (request.method != op.method || !received || *received != sent.toStdString() ||
                !request.rawQuery.empty()) {
                failures << label + QStringLiteral("received as ") +
                                QString::fromStdString(request.method + " " + request.target);
            }
        }
        // Reported after the loop, so that one row lists every identifier that its operation
        // mishandled.
        if (!failures.isEmpty()) {
            QFAIL(qPrintable(failures.join(u'\n')));
        }
    }
};

// The identifiers are sent over real local connections, so the application object created here is
// needed for the event loop that drives them.
QTEST_MAIN(PathIdentifiersTest)
#include "tst_path_identifiers.moc"
