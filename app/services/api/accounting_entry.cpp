#include "services/api/accounting_entry.h"

#include "core/date_read.h"

#include <algorithm>

// ---- AccountingTransactionEntry ----

AccountingTransactionEntry AccountingTransactionEntry::fromMap(const Json& object)
{
    AccountingTransactionEntry entry;
    entry.id = json::text(object, "id", QString());
    entry.dateIso = json::text(object, "date_iso", QString());
    entry.description = json::text(object, "description", QString());
    entry.amount = json::number(object, "amount");
    const QString type = json::text(object, "type", QString()).trimmed().toLower();
    entry.type = type == QLatin1String("income") ? QStringLiteral("income") : QStringLiteral("expense");
    entry.category = json::text(object, "category", QString());
    entry.createdAtIso = json::text(object, "created_at_iso", QString());
    return entry;
}

Json AccountingTransactionEntry::toJson() const
{
    Json out = Json::object();
    out["id"] = json::str(id);
    out["date_iso"] = json::str(dateIso);
    out["description"] = json::str(description);
    out["amount"] = amount;
    out["type"] = json::str(type);
    out["category"] = json::str(category);
    out["created_at_iso"] = json::str(createdAtIso);
    return out;
}

QDateTime AccountingTransactionEntry::date() const
{
    if (const auto parsed = dates::readDateTime(dateIso, dates::kStrictIso)) {
        return *parsed;
    }
    return dates::toLocal(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
}

QList<AccountingTransactionEntry> AccountingTransactionEntry::listFromJson(const Json& body)
{
    auto entries = json::records<AccountingTransactionEntry>(json::find(body, "transactions"),
                                                             &AccountingTransactionEntry::fromMap);
    // Dates are parsed once, then the list is ordered newest first on the instants.
    QList<std::pair<qint64, AccountingTransactionEntry>> dated;
    dated.reserve(entries.size());
    for (auto& entry : entries) {
        const qint64 when = entry.date().toMSecsSinceEpoch();
        dated.append({when, std::move(entry)});
    }
    std::stable_sort(dated.begin(), dated.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<AccountingTransactionEntry> out;
    out.reserve(dated.size());
    for (auto& [when, entry] : dated) {
        out.append(std::move(entry));
    }
    return out;
}

// ---- AccountingSettingsResponse ----

AccountingSettingsResponse AccountingSettingsResponse::fromMap(const Json& object)
{
    AccountingSettingsResponse settings;
    settings.openingBalance = json::number(object, "opening_balance");
    settings.updatedAt = json::text(object, "updated_at", QString());
    return settings;
}

Json AccountingSettingsResponse::toJson() const
{
    Json out = Json::object();
    out["opening_balance"] = openingBalance; // a double: 100 is written 100.0
    out["updated_at"] = json::str(updatedAt);
    return out;
}

AccountingSettingsResponse AccountingSettingsResponse::fromSlides(const QList<HomeSlideEntry>& slides)
{
    for (const auto& slide : slides) {
        if (slide.teamLabel != kTeamLabel && slide.sponsorLabel != kTag) {
            continue;
        }
        const auto decoded = detail::tryParseJson(slide.sponsorImageUrl);
        if (decoded && decoded->is_object()) {
            return fromMap(*decoded);
        }
    }
    return {};
}

HomeSlideEntry AccountingSettingsResponse::toHomeSlideEntry() const
{
    return HomeSlideEntry(kTeamLabel, false, kDisplayOrder, kTag, QString::fromUtf8(json::dump(toJson())),
                          false);
}

namespace detail {
int& accountingTimeoutMs()
{
    static int timeoutMs = 10000;
    return timeoutMs;
}
} // namespace detail
