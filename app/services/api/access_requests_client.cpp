/*
 * Reads the access requests and posts decisions on them over HTTP, and words the failures for the
 * screen. Both calls build a request, await the answer and pass it through ensureAccessAnswered
 * before anything else uses it. A refused answer becomes an ApiException carrying
 * httpErrorMessage, and errorMessage later turns that exception back into the text shown.
 */
#include "services/api/access_requests_client.h"

#include "services/net/api_request.h"
#include "services/net/app_error.h"
#include "services/net/http_client.h"

namespace access_api {

namespace {

const QString kAccessRequestsPath = QStringLiteral("/access-requests");

// The trimmed body as text; an empty text when it does not decode.
QString readableAccessBody(const HttpResponse& response)
{
    // A body that cannot be decoded must not hide the HTTP status, so the decoding error is
    // dropped and the message is built from the status alone.
    try {
        return api::bodyText(response);
    } catch (const AppError&) {
        return {};
    }
}

// Other success codes such as 201 or 204 throw as well.
void ensureAccessAnswered(const HttpResponse& response)
{
    if (response.status != 200) {
        throw ApiException(httpErrorMessage(response.status, readableAccessBody(response)));
    }
}

} // namespace

QString httpErrorMessage(int status, const QString& trimmedBody)
{
    const QString code = QString::number(status);
    const std::optional<Json> body =
        trimmedBody.isEmpty() ? std::nullopt : json::tryParse(trimmedBody.toStdString());
    if (body && body->is_object()) {
        // This is the WordPress REST code for an unknown route. Such an answer also has a
        // "message", so this test has to come before the general one.
        if (status == 404 && json::text(*body, {"code"}) == QStringLiteral("rest_no_route")) {
            return QStringLiteral("Lecture indisponible : endpoint non expose.");
        }
        if (const Json* message = json::find(*body, "message")) {
            // Status 403 with the message "Refus" gives "Erreur API (403) : Refus".
            return QStringLiteral("Erreur API (") + code + QStringLiteral(") : ") + json::textForm(*message);
        }
    }
    return QStringLiteral("Erreur API (") + code + QStringLiteral(").");
}

QString errorMessage(std::exception_ptr failure)
{
    const QString text = failure ? errorText(failure) : QString();
    const QString prefix = QStringLiteral("Exception: ");
    // "Exception: Erreur API (500)." is shown as "Erreur API (500).", while a null failure or a
    // text without the prefix gets the general sentence.
    return text.startsWith(prefix) ? text.mid(prefix.size()) : QStringLiteral("Erreur de chargement.");
}

QCoro::Task<QList<AccessRequestEntry>> loadAccessRequests()
{
    HttpRequest request;
    request.url = api::address(kAccessRequestsPath);
    request.headers = api::wpHeaders();
    request.timeoutMs = api::timeouts().requestMs;
    const HttpResponse response = co_await HttpClient().send(std::move(request));
    ensureAccessAnswered(response);
    const std::optional<Json> body = api::bodyJson(response);
    co_return body ? AccessRequestEntry::listFromJson(*body) : QList<AccessRequestEntry>{};
}

// The parameters are taken by value so that the coroutine owns them while it is suspended.
QCoro::Task<> sendDecision(QString requestId, QString decision, Decider decidedBy)
{
    // An empty id would leave an empty segment in the path. The throw happens inside the
    // coroutine, so it reaches whoever awaits the task.
    if (requestId.isEmpty()) {
        throw MissingIdentifierError(QStringLiteral("access request"));
    }
    HttpRequest request;
    request.method = "POST";
    request.url = api::address(kAccessRequestsPath + u'/' + api::segment(requestId) + QStringLiteral("/decision"));
    request.headers = api::wpHeaders();
    request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    request.timeoutMs = api::timeouts().requestMs;
    Json body = Json::object();
    body["decision"] = json::str(decision);
    body["decided_by_uid"] = json::str(decidedBy.uid);
    body["decided_by_name"] = json::str(decidedBy.name);
    body["decided_by_email"] = json::str(decidedBy.email);
    request.body = json::dump(body);
    const HttpResponse response = co_await HttpClient().send(std::move(request));
    ensureAccessAnswered(response);
}

} // namespace access_api
