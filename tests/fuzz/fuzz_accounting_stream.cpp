// The streaming ledger reader against the tree reader: whatever the streaming reader takes, the
// tree reader reads to the same transactions, field by field and in the same order.

#include "fuzz_input.h"
#include "services/api/accounting_entry.h"
#include "services/net/app_error.h"

#include <bit>
#include <cmath>
#include <cstdlib>

namespace {

constexpr QString AccountingTransactionEntry::*kTexts[] = {
    &AccountingTransactionEntry::id,       &AccountingTransactionEntry::dateIso,
    &AccountingTransactionEntry::description, &AccountingTransactionEntry::type,
    &AccountingTransactionEntry::category, &AccountingTransactionEntry::createdAtIso,
};
static_assert(sizeof(AccountingTransactionEntry) == 6 * sizeof(QString) + sizeof(double),
              "a field was added: compare it too");

bool sameAmount(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b) || (std::isnan(a) && std::isnan(b));
}

bool sameTransactions(const QList<AccountingTransactionEntry>& a, const QList<AccountingTransactionEntry>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!sameAmount(a[i].amount, b[i].amount)) {
            return false;
        }
        for (const auto field : kTexts) {
            if (a[i].*field != b[i].*field) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const auto stream = AccountingTransactionEntry::listFromJsonText(bytes);
    if (!stream) {
        return 0; // the tree reader decides alone, as the operation does
    }
    QList<AccountingTransactionEntry> tree;
    try {
        tree = AccountingTransactionEntry::listFromJson(json::parse(bytes));
    } catch (const FormatError&) {
        std::abort(); // the streaming reader took a text that the tree reader refuses
    }
    if (!sameTransactions(*stream, tree)) {
        std::abort(); // the two readers disagree
    }
    for (const AccountingTransactionEntry& entry : tree) {
        (void)entry.date();
        (void)entry.toJson();
    }
    return 0;
}
