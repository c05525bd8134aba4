#pragma once

#include "services/api/home_slide_entry.h"
#include "services/api/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>

// One income or expense of the club's ledger.
class AccountingTransactionEntry {
public:
    QString id;
    QString dateIso;
    QString description;
    double amount = 0.0;
    QString type = QStringLiteral("expense"); // "income" or "expense"
    QString category;
    QString createdAtIso;

    static AccountingTransactionEntry fromMap(const Json& object);
    // The seven keys in order, the amount as a JSON number.
    Json toJson() const;
    // `dateIso` in local time; the epoch when it does not parse, so such entries sort as the oldest.
    QDateTime date() const;

    // The objects of {"transactions": [...]}, newest date first; other shapes give none.
    static QList<AccountingTransactionEntry> listFromJson(const Json& body);
};

// The opening balance of the accounts. The settings resource keeps it; the hidden row
// "__accounting_settings" of the home-slides store keeps it too, for backends without that resource.
class AccountingSettingsResponse {
public:
    static inline const QString kTeamLabel = QStringLiteral("__accounting_settings");
    static inline const QString kTag = QStringLiteral("accounting_settings");
    static constexpr int kDisplayOrder = 9995;

    double openingBalance = 0.0;
    QString updatedAt;

    static AccountingSettingsResponse fromMap(const Json& object);
    // {"opening_balance": number with a fraction part (100.0), "updated_at": text}.
    Json toJson() const;
    // The first matching row (label or tag) whose payload is a JSON object; none gives (0.0, "").
    static AccountingSettingsResponse fromSlides(const QList<HomeSlideEntry>& slides);
    HomeSlideEntry toHomeSlideEntry() const;
};

namespace detail {
// Time-out of every accounting request (10 seconds); tests shorten it.
int& accountingTimeoutMs();
} // namespace detail
