#include "services/net/api_request.h"
#include "services/api/api_service.h"
#include "services/net/app_error.h"
#include "core/clock.h"
#include "core/log.h"

#include <QDateTime>

using api::FailureShape;

// Nothing here is cached and no write drops a cached read.

namespace {

// Identifier of a new transaction: the current time in microseconds since the epoch. Two
// transactions made within the same clock tick still get different identifiers, since the backend
// stores a transaction under its identifier and a repeated one would overwrite the first.
QString newTransactionId()
{
    static qint64 last = 0;
    qint64 micros = Clock::now().toMSecsSinceEpoch() * 1000;
    if (micros <= last) {
        micros = last + 1;
    }
    last = micros;
    return QString::number(micros);
}

Json transactionBody(const QString& id, const QString& dateIso, const QString& description, double amount,
                     const QString& type, const QString& category, const QString& createdAtIso)
{
    Json body = Json::object();
    body["id"] = json::str(id);
    body["date_iso"] = json::str(dateIso);
    body["description"] = json::str(description.trimmed());
    body["amount"] = amount;
    body["type"] = json::str(type.trimmed().toLower());
    body["category"] = json::str(category.trimmed());
    body["created_at_iso"] = json::str(createdAtIso);
    return body;
}

QCoro::Task<AccountingTransactionEntry> postTransaction(Json body)
{
    const HttpResponse response = co_await api::send("POST", QStringLiteral("/accounting/transactions"), body,
                                                     QueryItems(), detail::accountingTimeoutMs());
    api::ensureOk(response, FailureShape::CodeAndBody);
    const auto answer = api::bodyJson(response);
    if (answer) {
        const Json* stored = json::find(*answer, "transaction");
        if (stored != nullptr && stored->is_object()) {
            co_return AccountingTransactionEntry::fromMap(*stored);
        }
    }
    co_return AccountingTransactionEntry::fromMap(body);
}

// The settings of a 200 answer: its "settings" object, else `fallback`. Invalid JSON throws.
AccountingSettingsResponse settingsAnswer(const HttpResponse& response, AccountingSettingsResponse fallback)
{
    const auto answer = api::bodyJson(response);
    if (answer) {
        const Json* settings = json::find(*answer, "settings");
        if (settings != nullptr && settings->is_object()) {
            return AccountingSettingsResponse::fromMap(*settings);
        }
    }
    return fallback;
}

} // namespace

QCoro::Task<QList<AccountingTransactionEntry>> ApiService::getAccountingTransactions()
{
    const HttpResponse response =
        co_await api::send("GET", QStringLiteral("/accounting/transactions"), std::nullopt, QueryItems(),
                           detail::accountingTimeoutMs());
    api::ensureOk(response, FailureShape::CodeAndBody);
    co_return co_await api::readResponse(response, [](const HttpResponse& r) {
        if (auto list = AccountingTransactionEntry::listFromJsonText(api::bodyUtf8(r))) {
            return std::move(*list);
        }
        const auto body = api::bodyJson(r);
        return body ? AccountingTransactionEntry::listFromJson(*body) : QList<AccountingTransactionEntry>{};
    });
}

QCoro::Task<AccountingTransactionEntry>
ApiService::createAccountingTransaction(double amount, QString category, QString dateIso, QString description,
                                        QString type)
{
    Json body = transactionBody(newTransactionId(), dateIso, description, amount, type, category,
                                detail::localIsoDateTime(Clock::now()));
    co_return co_await postTransaction(std::move(body));
}

QCoro::Task<AccountingTransactionEntry>
ApiService::updateAccountingTransaction(double amount, QString category, QString createdAtIso,
                                        QString dateIso, QString description, QString id, QString type)
{
    if (id.isEmpty()) {
        throw MissingIdentifierError(QStringLiteral("transaction id"));
    }
    Json body = transactionBody(id, dateIso, description, amount, type, category, createdAtIso);
    co_return co_await postTransaction(std::move(body));
}

QCoro::Task<void> ApiService::deleteAccountingTransaction(QString id)
{
    if (id.isEmpty()) {
        throw MissingIdentifierError(QStringLiteral("transaction id"));
    }
    const HttpResponse response =
        co_await api::send("DELETE", QStringLiteral("/accounting/transactions/") + api::segment(id),
                           std::nullopt, QueryItems(), detail::accountingTimeoutMs());
    api::ensureOk(response, FailureShape::CodeAndBody);
}

QCoro::Task<AccountingSettingsResponse> ApiService::getAccountingSettings()
{
    ApiService fallback(m_client); // the instance is not touched after the first wait
    std::optional<AccountingSettingsResponse> settings;
    try {
        const HttpResponse response =
            co_await api::send("GET", QStringLiteral("/accounting/settings"), std::nullopt, QueryItems(),
                               detail::accountingTimeoutMs());
        api::ensureOk(response, FailureShape::CodeAndBody);
        settings = settingsAnswer(response, AccountingSettingsResponse{});
    } catch (const std::exception&) {
        // Any failure of the settings resource: the hidden row answers instead.
        logFailure(lcApi(), "reading the accounting settings", std::current_exception(), QtDebugMsg);
    }
    if (settings) {
        co_return *settings;
    }
    const HomeSlidesResponse rows = co_await fallback.getHomeSlides();
    co_return AccountingSettingsResponse::fromSlides(rows.slides);
}

QCoro::Task<AccountingSettingsResponse> ApiService::saveAccountingSettings(double openingBalance)
{
    ApiService fallback(m_client); // the instance is not touched after the first wait
    std::optional<AccountingSettingsResponse> saved;
    try {
        Json body = Json::object();
        body["opening_balance"] = openingBalance;
        const HttpResponse response =
            co_await api::send("POST", QStringLiteral("/accounting/settings"), std::move(body), QueryItems(),
                               detail::accountingTimeoutMs());
        api::ensureOk(response, FailureShape::CodeAndBody);
        AccountingSettingsResponse sent;
        sent.openingBalance = openingBalance;
        saved = settingsAnswer(response, sent);
    } catch (const std::exception&) {
        // Any failure of the settings resource: the value goes to the hidden row instead. So does
        // a 200 whose body cannot be read (cut short, not UTF-8): that answer confirms nothing, but
        // the value is reported as saved only once the hidden row holds it (its failure reaches the
        // caller, and the change stays with the caller), so no change is ever lost or said to be
        // stored when it is not.
        logFailure(lcApi(), "saving the accounting settings", std::current_exception(), QtDebugMsg);
    }
    if (saved) {
        co_return *saved;
    }
    AccountingSettingsResponse settings;
    settings.openingBalance = openingBalance;
    settings.updatedAt = detail::localIsoDateTime(Clock::now());
    QList<HomeSlideEntry> rows;
    rows.append(settings.toHomeSlideEntry());
    co_await fallback.saveHomeSlides(std::move(rows));
    co_return settings;
}
