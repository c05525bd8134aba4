#pragma once

#include "core/json_text.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

using Json = nlohmann::ordered_json;

// The lenient reading rules shared by every record of the club API and of the match-data service.
namespace json {

// Text form of a value: a string as it is (untrimmed), an integer as its digits, a fractional number
// in its shortest round-trip form keeping ".0" when whole, true/false as words, null as "", and an
// object or list as its compact JSON text.
QString textForm(const Json& value);
// Shortest round-trip decimal form of a double, keeping ".0" on whole values (2.0 -> "2.0").
QString formatDouble(double value);

// The value under `key` when `object` is an object holding it and it is not null.
const Json* find(const Json& object, std::string_view key);
// Text of `key`: nothing when the key is absent or null.
std::optional<QString> text(const Json& object, std::string_view key);
// Text of the first of `keys` that is present and not null (even when empty), else `fallback`.
QString text(const Json& object, std::initializer_list<std::string_view> keys, const QString& fallback = {});
inline QString text(const Json& object, std::string_view key, const QString& fallback)
{
    return text(object, {key}, fallback);
}

// Flag: JSON true, or a value whose text form is "1". The string "true" is false.
bool flag(const Json& value);
bool flag(const Json& object, std::string_view key);
// Flag that also accepts the string "true" (case-insensitive, trimmed).
bool looseFlag(const Json& value);

// Count: the text form read as a decimal integer; anything else (3.5, 3.0, "x") gives 0.
qint64 count(const Json& value);
qint64 count(const Json& object, std::string_view key);

// Number: the text form read as a decimal number; anything else gives 0.
double number(const Json& value);
// The number written in a text form (blanks around allowed); anything else, or an infinite one, 0.
double numberInText(const QString& text);
double number(const Json& object, std::string_view key);

// The list of a read: `body` itself when it is a list, else the first of an object's `keys` whose
// value is a list; nothing otherwise.
const Json* listIn(const Json& body, std::initializer_list<std::string_view> keys);

// The JSON objects among the items of a list; anything that is not a list gives nothing.
template <typename Record, typename Parse>
QList<Record> records(const Json* list, Parse parse)
{
    QList<Record> out;
    if (list == nullptr || !list->is_array()) {
        return out;
    }
    out.reserve(static_cast<qsizetype>(list->size()));
    for (const auto& item : *list) {
        if (item.is_object()) {
            out.push_back(parse(item));
        }
    }
    return out;
}

// Documents nested deeper than this are refused as not readable (the bound the host's sign-in
// client applies too).
inline constexpr int kMaxDepth = json_text::kMaxDepth;

// Parses JSON text; text that is not JSON, or that nests deeper than kMaxDepth, throws FormatError.
// A number too large for a double (1e400, or 400 digits) reads as a string holding it as written:
// the value then reads as one of the wrong kind (its text as sent, a count of 0) instead of making
// the whole document fail.
Json parse(const QString& text);
Json parse(const QByteArray& utf8);
Json parse(std::string_view utf8);
// The same reading, with nothing in place of the FormatError.
std::optional<Json> tryParse(std::string_view utf8);

// A JSON string from a QString.
inline Json str(const QString& value)
{
    return Json(value.toStdString());
}
Json strings(const QStringList& values);
// The compact UTF-8 text of a value, with its object keys in insertion order.
QByteArray dump(const Json& value);

} // namespace json
