/*
 * Reads loosely typed JSON by one set of rules. Lookups go through find(), which treats null as
 * absent, and flags and counts are then judged on the text form of the value, so 1 and "1" mean
 * the same. Reading accessors answer wrong kinds of value with a default instead of throwing;
 * parse() is where unreadable text raises FormatError, and tryParse() turns that into an empty
 * result.
 */
#include "services/api/json_read.h"

#include "core/json_text.h"
#include "services/net/app_error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace json {

QString formatDouble(double value)
{
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    if (value == 0) {
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    }

    // Shortest digits that read back as the same double, with their decimal exponent.
    char buffer[64];
    // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters, so
    // the buffer suffices and the error code needs no check.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string sci(buffer, result.ptr);
    const bool negative = sci.front() == '-';
    if (negative) {
        sci.erase(0, 1);
    }
    const auto ePos = sci.find('e');
    const int exponent = std::stoi(sci.substr(ePos + 1));
    std::string digits;
    for (char c : sci.substr(0, ePos)) {
        if (c != '.') {
            digits.push_back(c);
        }
    }
    const int k = static_cast<int>(digits.size());
    // 12.5 is written 1.25e+01: digits "125", exponent 1, so n is 2 and the point goes after the
    // second digit.
    const int n = exponent + 1; // position of the decimal point relative to the digits

    std::string out;
    // Four layouts follow: 1500 (digits "15", n 4) gives "1500.0"; 12.5 gives "12.5"; 0.00125 (n
    // -2) gives "0.00125"; 1e21 (n 22) and 1e-7 (n -6) fall outside the plain range and give
    // "1e+21" and "1e-7".
    if (k <= n && n <= 21) {
        out = digits + std::string(static_cast<size_t>(n - k), '0') + ".0";
    } else if (0 < n && n <= 21) {
        out = digits.substr(0, static_cast<size_t>(n)) + "." + digits.substr(static_cast<size_t>(n));
    } else if (-6 < n && n <= 0) {
        out = "0." + std::string(static_cast<size_t>(-n), '0') + digits;
    } else {
        const int e = n - 1;
        out = digits.substr(0, 1);
        if (k > 1) {
            out += "." + digits.substr(1);
        }
        out += e < 0 ? "e-" : "e+";
        out += std::to_string(std::abs(e));
    }
    if (negative) {
        out.insert(out.begin(), '-');
    }
    return QString::fromStdString(out);
}

QString textForm(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return QString::fromStdString(value.get_ref<const std::string&>());
    case Json::value_t::number_integer:
        return QString::number(value.get<qint64>());
    // Kept apart from the signed case because values above 9223372036854775807 do not fit qint64.
    case Json::value_t::number_unsigned:
        return QString::number(value.get<quint64>());
    case Json::value_t::number_float:
        return formatDouble(value.get<double>());
    case Json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::null:
    case Json::value_t::discarded:
        return {};
    default:
        return QString::fromStdString(value.dump());
    }
}

// The pointer leads into `object` itself: it is valid only while that object lives and is not
// changed.
const Json* find(const Json& object, std::string_view key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

const Json* listIn(const Json& body, std::initializer_list<std::string_view> keys)
{
    if (body.is_array()) {
        return &body;
    }
    for (std::string_view key : keys) {
        const Json* candidate = find(body, key);
        // A key holding something other than a list does not end the search; the next key is
        // tried.
        if (candidate != nullptr && candidate->is_array()) {
            return candidate;
        }
    }
    return nullptr;
}

std::optional<QString> text(const Json& object, std::string_view key)
{
    if (const Json* value = find(object, key)) {
        return textForm(*value);
    }
    return std::nullopt;
}

QString text(const Json& object, std::initializer_list<std::string_view> keys, const QString& fallback)
{
    for (const auto key : keys) {
        if (const Json* value = find(object, key)) {
            return textForm(*value);
        }
    }
    return fallback;
}

bool flag(const Json& value)
{
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    // The number 1 and the string "1" are true, but 1.0 is not: its text form is "1.0".
    return textForm(value) == QLatin1String("1");
}

bool flag(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    return value != nullptr && flag(*value);
}

bool looseFlag(const Json& value)
{
    if (flag(value)) {
        return true;
    }
    return value.is_string() &&
           textForm(value).trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

qint64 count(const Json& value)
{
    bool ok = false;
    // An integer beyond the range of qint64 fails the conversion as well and gives 0.
    const qint64 parsed = textForm(value).toLongLong(&ok);
    return ok ? parsed : 0;
}

qint64 count(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    return value != nullptr ? count(*value) : 0;
}

double number(const Json& value)
{
    // Real numbers skip the text step. A boolean goes through it and gives 0, since "true" is no
    // number.
    return value.is_number() ? value.get<double>() : numberInText(textForm(value));
}

double numberInText(const QString& text)
{
    bool ok = false;
    const double parsed = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(parsed) ? parsed : 0.0;
}

double number(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    return value != nullptr ? number(*value) : 0.0;
}

// The other overloads end here, so the depth limit and the error type are the same for each kind
// of input.
Json parse(std::string_view utf8)
{
    json_text::Parsed parsed = json_text::parse(utf8);
    if (!parsed.value) {
        throw FormatError(QString::fromStdString(parsed.error));
    }
    return std::move(*parsed.value);
}

Json parse(const QByteArray& utf8)
{
    return parse(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

Json parse(const QString& text)
{
    return parse(text.toUtf8());
}

std::optional<Json> tryParse(std::string_view utf8)
{
    try {
        // Only FormatError becomes an empty result; other exceptions, such as a failed allocation,
        // pass on to the caller.
        return parse(utf8);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

Json strings(const QStringList& values)
{
    Json list = Json::array();
    for (const auto& value : values) {
        list.push_back(value.toStdString());
    }
    return list;
}

QByteArray dump(const Json& value)
{
    // With the `replace` handler, bytes that are not valid UTF-8 come out as the replacement
    // character; the default handler would throw. Non-ASCII text is written as it is, not escaped.
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace json
