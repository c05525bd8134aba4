#pragma once

// What the readers of large list bodies share: one text per distinct value of a list, and (where
// simdjson is available) reading the JSON text straight into records, without a document tree,
// under the same rules as json_read.h.

#include "core/in_slices.h"
#include "services/api/json_read.h"

#include <QList>
#include <QSet>
#include <QString>
#include <initializer_list>

namespace json {

// The values that many records of one list have in common (a team, a category, a date): one text
// each per list, shared by every record that has it, rather than one copy per record.
class SharedTexts {
public:
    void share(QString& text)
    {
        if (const auto it = m_texts.constFind(text); it != m_texts.cend()) {
            text = *it;
        } else {
            m_texts.insert(text);
        }
    }
    void share(std::initializer_list<QString*> texts)
    {
        for (QString* text : texts) {
            share(*text);
        }
    }

private:
    QSet<QString> m_texts;
};

} // namespace json

#ifdef ZELK_HAVE_SIMDJSON
#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <simdjson.h>
#include <string_view>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace json::simd {

// One parsed JSON text. Texts up to 256 KB share one parser per thread (so one document at a time
// per thread); a larger one gets a parser of its own, freed with the document, rather than one that
// would hold buffers of about twelve bytes per byte of that text for the rest of the session (the
// price: some milliseconds of fresh pages per large read). A text with 64 free bytes after it in
// its block (as the HTTP client leaves each body) is read where it lies; another is copied first.
// Nothing deeper than json::kMaxDepth is read: what this reader takes, the tree reader takes too.
class Document {
public:
    explicit Document(const QByteArray& utf8);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // False when the text is not read (not JSON, a number beyond 64 bits, a byte-order mark, too
    // deep): the tree reader then decides, and reports text that is not JSON with its own error.
    bool ok() const { return m_ok; }
    // The items of the list under `key` of the root object (the last such key, as the tree reader
    // keeps it); none when the root is not an object or that value is not a list.
    std::vector<simdjson::dom::element> listUnder(std::string_view key) const;

private:
    std::optional<simdjson::dom::parser> m_ownParser;
    simdjson::dom::element m_root;
    bool m_ok = false;
};

// The values of an object's `keys`, in the order of `keys` (the last one of a key written twice, as
// the tree reader keeps it); nothing when `item` is not an object.
template <size_t N>
std::optional<std::array<std::optional<simdjson::dom::element>, N>>
valuesOf(simdjson::dom::element item, const std::array<std::string_view, N>& keys)
{
    simdjson::dom::object object;
    if (item.get_object().get(object) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    std::array<std::optional<simdjson::dom::element>, N> values;
    for (const auto field : object) {
        if (const auto it = std::find(keys.begin(), keys.end(), field.key); it != keys.end()) {
            values[static_cast<size_t>(it - keys.begin())] = field.value;
        }
    }
    return values;
}

// json::textForm of a value; nothing for null (as json::text gives its fallback there).
std::optional<QString> textForm(simdjson::dom::element value);

// The values that repeat from record to record in one slice of a list (a team, a city, a season):
// each distinct string made into a text once and given again to every record that has it, rather
// than made per record and shared afterwards. Borrows the document's strings: lives no longer
// than the document.
class RepeatedTexts {
public:
    // textForm(value), the same text again for a string or a whole number already seen.
    std::optional<QString> textForm(simdjson::dom::element value);

private:
    std::unordered_map<std::string_view, QString> m_texts;
    std::unordered_map<int64_t, QString> m_integers;
};

// json::number of a value.
double number(simdjson::dom::element value);

} // namespace json::simd
#endif
