/*
 * Turns the ledger's JSON into entries sorted newest first, and moves the opening balance between
 * its own JSON form and a hidden home slide. Two readers produce the ledger, one from a parsed
 * tree and one straight from the text. Both collect DatedTransactions, which pair entries with
 * their instants, and both finish in newestFirst, so a change to a field rule has to be made in
 * fromMap and readEntry alike.
 */
#include "services/api/accounting_entry.h"

#include "services/api/list_text_read.h"
#include "core/date_read.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

// ---- AccountingTransactionEntry ----

namespace {

// "income" for that word written in any case with blanks around, "expense" for anything else.
QString transactionType(const QString& written)
{
    // A missing type arrives here as an empty text and so becomes an expense.
    return written.trimmed().toLower() == QLatin1String("income") ? QStringLiteral("income")
                                                                   : QStringLiteral("expense");
}

// Entries of a list (or of a slice of one) with the instants of their dates.
struct DatedTransactions {
    QList<AccountingTransactionEntry> entries;
    // Position i here belongs to position i of `entries`. newestFirst counts and indexes by this
    // vector, so additions go through append, which grows both.
    std::vector<qint64> instants; // of `date()`, one per entry

    void reserve(qsizetype size)
    {
        in_slices::reserveResident(entries, size);
        instants.reserve(static_cast<size_t>(size));
    }
    // Each distinct date text of the list is read once, and its entries share one text of it.
    void append(AccountingTransactionEntry entry)
    {
        if (const auto it = m_known.constFind(entry.dateIso); it != m_known.cend()) {
            // QString shares its buffer between copies, so taking the stored key lets go of the
            // entry's own copy of the same text.
            entry.dateIso = it.key();
            instants.push_back(*it);
        } else {
            const qint64 when = entry.date().toMSecsSinceEpoch();
            m_known.insert(entry.dateIso, when);
            instants.push_back(when);
        }
        entries.push_back(std::move(entry));
    }

private:
    // Each part has its own table, so equal dates in two different parts are still separate texts
    // until newestFirst joins them.
    QHash<QString, qint64> m_known;
};

// The entries of the parts newest first, those of one instant in list order; the texts that many
// entries have in common (dates, category, time of recording) are one shared text each.
// `out`: a list to fill, made beforehand (a long one beside the reading); grown as needed.
QList<AccountingTransactionEntry> newestFirst(std::vector<DatedTransactions> parts,
                                              QList<AccountingTransactionEntry> out = {})
{
    // Sorting these 16-byte records avoids moving whole entries, with their several strings, at
    // every step of the sort.
    struct Place {
        qint64 when;
        quint32 part;
        quint32 index;
    };
    std::vector<Place> order;
    size_t count = 0;
    for (const DatedTransactions& part : parts) {
        count += part.instants.size();
    }
    order.reserve(count);
    for (size_t part = 0; part < parts.size(); ++part) {
        for (size_t index = 0; index < parts[part].instants.size(); ++index) {
            // Places are added part by part and in index order. The stable sort keeps that order
            // for ties, so the parts must come in the order of the original list.
            order.push_back({parts[part].instants[index], quint32(part), quint32(index)});
        }
    }
    // Instants 5, 9, 5 come out as positions 1, 0, 2. The comparison must stay strict, since >=
    // would not be a valid ordering for the sort.
    std::stable_sort(order.begin(), order.end(), [](const Place& a, const Place& b) { return a.when > b.when; });
    out.resize(static_cast<qsizetype>(order.size()));
    // Taken after the resize, because resizing may move the storage. `out` must not change size
    // while the loop writes through this pointer.
    AccountingTransactionEntry* next = out.data();
    json::SharedTexts shared;
    for (const Place& place : order) {
        AccountingTransactionEntry& entry = parts[place.part].entries[place.index];
        // Done before the move, while the texts are still in the source entry. It also joins equal
        // texts that come from different parts.
        shared.share({&entry.dateIso, &entry.category, &entry.createdAtIso});
        *next++ = std::move(entry);
    }
    return out;
}

} // namespace

AccountingTransactionEntry AccountingTransactionEntry::fromMap(const Json& object)
{
    AccountingTransactionEntry entry;
    entry.id = json::text(object, "id", QString());
    entry.dateIso = json::text(object, "date_iso", QString());
    entry.description = json::text(object, "description", QString());
    entry.amount = json::number(object, "amount");
    entry.type = transactionType(json::text(object, "type", QString()));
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
    // In zones behind UTC the local day of this fallback is 31 December 1969, so compare instants
    // rather than calendar days to recognise it.
    return dates::toLocal(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
}

QList<AccountingTransactionEntry> AccountingTransactionEntry::listFromJson(const Json& body)
{
    const Json* list = json::find(body, "transactions");
    if (list == nullptr || !list->is_array()) {
        return {};
    }
    std::vector<DatedTransactions> parts(1);
    // The list size is an upper bound, as items that are not objects are skipped below.
    parts[0].reserve(static_cast<qsizetype>(list->size()));
    for (const auto& item : *list) {
        if (item.is_object()) {
            parts[0].append(fromMap(item));
        }
    }
    return newestFirst(std::move(parts));
}

#ifdef ZELK_HAVE_SIMDJSON
namespace {
namespace transaction_text {

// The order must match kKeys, because the values read are indexed by these names. A name added
// here but not there still compiles and leaves an empty key at the end of the array.
enum Key : int { Id, DateIso, Description, Amount, Type, Category, CreatedAtIso, KeyCount };

constexpr std::array<std::string_view, KeyCount> kKeys{"id",   "date_iso", "description",   "amount",
                                                       "type", "category", "created_at_iso"};

// The record of one item under the rules of fromMap; nothing for an item that is not an object.
// The values that many entries have in common come from `repeated`.
std::optional<AccountingTransactionEntry> readEntry(simdjson::dom::element item,
                                                    json::simd::RepeatedTexts& repeated)
{
    const auto read = json::simd::valuesOf(item, kKeys);
    if (!read) {
        return std::nullopt;
    }
    const auto& values = *read;
    const auto text = [&values](Key key) {
        const auto& value = values[key];
        return value ? json::simd::textForm(*value).value_or(QString()) : QString();
    };
    // Used for fields whose values recur from entry to entry. The id and description go through
    // `text` instead, as they tend to differ each time.
    const auto common = [&values, &repeated](Key key) {
        const auto& value = values[key];
        return value ? repeated.textForm(*value).value_or(QString()) : QString();
    };
    AccountingTransactionEntry entry;
    entry.id = text(Id);
    entry.dateIso = common(DateIso);
    entry.description = text(Description);
    // An absent amount counts as 0.0 and the entry is kept.
    entry.amount = values[Amount] ? json::simd::number(*values[Amount]) : 0.0;
    entry.type = transactionType(common(Type));
    entry.category = common(Category);
    entry.createdAtIso = common(CreatedAtIso);
    return entry;
}

// Reads one run of items, `last` excluded. The entries and the table of repeated texts are local
// to the call, so slices do not depend on one another.
DatedTransactions readSlice(const simdjson::dom::element* first, const simdjson::dom::element* last)
{
    DatedTransactions dated;
    dated.reserve(last - first);
    json::simd::RepeatedTexts repeated;
    for (; first != last; ++first) {
        if (auto entry = readEntry(*first, repeated)) {
            dated.append(std::move(*entry));
        }
    }
    return dated;
}

} // namespace transaction_text
} // namespace

std::optional<QList<AccountingTransactionEntry>> AccountingTransactionEntry::listFromJsonText(const QByteArray& utf8)
{
    // The elements handed to readSlice point into this document, so it has to stay alive until all
    // slices are read.
    const json::simd::Document document(utf8);
    if (!document.ok()) {
        // Nothing means that the text was not taken, which differs from an empty list, a valid
        // answer holding no transactions.
        return std::nullopt;
    }
    auto [parts, out] = in_slices::eachSliceWithListBeside<AccountingTransactionEntry>(
        document.listUnder("transactions"), transaction_text::readSlice);
    // `out` is the list prepared beside the reading; newestFirst sets its final size, so its
    // length here does not matter. Structured bindings are not moved implicitly, hence both
    // std::move calls.
    return newestFirst(std::move(parts), std::move(out));
}
#else
// Without simdjson no text is ever taken, so callers must always be ready to use listFromJson.
std::optional<QList<AccountingTransactionEntry>> AccountingTransactionEntry::listFromJsonText(const QByteArray&)
{
    return std::nullopt;
}
#endif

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
        // Either mark is enough, so a row that has kept only its label or only its tag is still
        // found.
        if (slide.teamLabel != kTeamLabel && slide.sponsorLabel != kTag) {
            continue;
        }
        const auto decoded = detail::tryParseJson(slide.sponsorImageUrl);
        // A marked row whose payload is broken or not an object does not end the search: with one
        // such row followed by a good one, the second supplies the settings.
        if (decoded && decoded->is_object()) {
            return fromMap(*decoded);
        }
    }
    return {};
}

HomeSlideEntry AccountingSettingsResponse::toHomeSlideEntry() const
{
    // The settings travel as JSON text in the slide's image field, where fromSlides looks for
    // them, and the row carries both marks that it accepts.
    return HomeSlideEntry(kTeamLabel, false, kDisplayOrder, kTag, QString::fromUtf8(json::dump(toJson())),
                          false);
}

namespace detail {
int& accountingTimeoutMs()
{
    // One value serves the whole process. The reference returned lets a caller assign to it, as in
    // accountingTimeoutMs() = 50, and the change lasts until it is set back.
    static int timeoutMs = 10000;
    return timeoutMs;
}
} // namespace detail
