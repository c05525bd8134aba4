#pragma once

#include "services/api/access_request_record.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <exception>

// The two calls of the access requests screen to the club API: reading every request and sending
// one decision. Same base address and key as ApiService; nothing is cached and nothing retried.
// Only status 200 is success; any other status fails with an ApiException whose message is
// httpErrorMessage() of the answer.
namespace access_api {

// Who takes a decision (the signed-in account; empty texts when nobody is signed in).
struct Decider {
    QString uid;
    QString name;
    QString email;
};

// GET /access-requests: every request, whatever its status, in the order received. An empty body
// or a body of another shape gives no request; a body that is not JSON fails.
QCoro::Task<QList<AccessRequestEntry>> loadAccessRequests();

// POST /access-requests/<id>/decision with {"decision", "decided_by_uid", "decided_by_name",
// "decided_by_email"}; `decision` is "approved" or "rejected". An empty id fails before sending.
QCoro::Task<> sendDecision(QString requestId, QString decision, Decider decidedBy);

// The message of an answer whose status is not 200.
QString httpErrorMessage(int status, const QString& trimmedBody);

// The text shown for a failure: the message of an ApiException, "Erreur de chargement." for every
// other failure (time-out, network, unreadable body, missing setting).
QString errorMessage(std::exception_ptr failure);

} // namespace access_api
