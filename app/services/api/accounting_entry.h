#pragma once

#include "services/api/home_slide_entry.h"
#include "services/api/json_read.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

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

    // The objects of {"transactions": [...]}, newest date first (those of one instant in list order);
    // other shapes give none. Equal dates, categories and times of recording are one shared text.
    static QList<AccountingTransactionEntry> listFromJson(const Json& body);
    // The same list read straight from the JSON text of such a body, without a document tree;
    // nothing when this reader does not take the text (not JSON, a number beyond 64 bits, a
    // byte-order mark): the tree reader then decides, errors included.
    static std::optional<QList<AccountingTransactionEntry>> listFromJsonText(const QByteArray& utf8);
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
