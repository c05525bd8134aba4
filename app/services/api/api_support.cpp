/*
 * Sends the support inbox requests and the access request list, each as one exchange that
 * api::ensureOk checks before anything is read from it. The two reads then parse the body through
 * api::readResponse, while the three writes give nothing back. Each write trims its identifier
 * first and finishes without a request when nothing is left, so a caller can't tell that case from
 * a completed write.
 */
#include "services/net/api_request.h"
#include "services/api/api_service.h"

using api::FailureShape;

// Nothing here is cached and no write drops a cached read.

QCoro::Task<QList<SupportMessageEntry>> ApiService::getSupportMessages(QString status)
{
    // The status is sent even at its default, so a plain call asks for status=all.
    QueryItems query;
    query.append({QStringLiteral("status"), status});
    const HttpResponse response =
        co_await api::send("GET", QStringLiteral("/support-messages"), std::nullopt, std::move(query));
    api::ensureOk(response, FailureShape::CodeOnly);
    // An answer without a JSON body gives an empty list, the same result as an inbox with no
    // messages.
    co_return co_await api::readResponse(response, [](const HttpResponse& r) {
        const auto body = api::bodyJson(r);
        return body ? SupportMessageEntry::listFromJson(*body) : QList<SupportMessageEntry>{};
    });
}

QCoro::Task<void> ApiService::replySupportMessage(QString id, QString reply, QString repliedByUid,
                                                  QString repliedByName, QString repliedByEmail)
{
    const QString trimmed = id.trimmed();
    if (trimmed.isEmpty()) {
        co_return;
    }
    // Only the identifier is trimmed and checked; the reply and the sender's three texts are
    // passed on as given, even when empty.
    Json body = Json::object();
    body["reply"] = json::str(reply);
    body["replied_by_uid"] = json::str(repliedByUid);
    body["replied_by_name"] = json::str(repliedByName);
    body["replied_by_email"] = json::str(repliedByEmail);
    const HttpResponse response = co_await api::send(
        "POST", QStringLiteral("/support-messages/") + api::segment(trimmed) + QStringLiteral("/reply"),
        std::move(body));
    api::ensureOk(response, FailureShape::CodeOnly);
}

QCoro::Task<void> ApiService::closeSupportConversation(QString firebaseUid)
{
    const QString uid = firebaseUid.trimmed();
    if (uid.isEmpty()) {
        co_return;
    }
    // Closing works on a user's whole conversation, so the body names the user and no message
    // identifier is needed.
    Json body = Json::object();
    body["firebase_uid"] = json::str(uid);
    const HttpResponse response =
        co_await api::send("POST", QStringLiteral("/support-messages/close"), std::move(body));
    api::ensureOk(response, FailureShape::CodeOnly);
}

QCoro::Task<void> ApiService::deleteSupportMessages(QString firebaseUid)
{
    const QString uid = firebaseUid.trimmed();
    if (uid.isEmpty()) {
        co_return;
    }
    // The user travels in the query and the request has no body. The blank check above matters
    // most here: without it, the purge would go out naming no user.
    QueryItems query;
    query.append({QStringLiteral("firebase_uid"), uid});
    const HttpResponse response = co_await api::send("DELETE", QStringLiteral("/support-messages/purge"),
                                                     std::nullopt, std::move(query));
    api::ensureOk(response, FailureShape::CodeOnly);
}

QCoro::Task<QList<AccessRequestEntry>> ApiService::getAccessRequests()
{
    const HttpResponse response = co_await api::send("GET", QStringLiteral("/access-requests"));
    api::ensureOk(response, FailureShape::CodeOnly);
    co_return co_await api::readResponse(response, [](const HttpResponse& r) {
        const auto body = api::bodyJson(r);
        return body ? AccessRequestEntry::listFromJson(*body) : QList<AccessRequestEntry>{};
    });
}
