#include "services/api/json_read.h"

#include "services/net/app_error.h"

#include <algorithm>
#include <bitset>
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
    const int n = exponent + 1; // position of the decimal point relative to the digits

    std::string out;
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

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether `token` follows the JSON number grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view token)
{
    size_t i = 0;
    const auto digits = [&] {
        const size_t start = i;
        while (i < token.size() && isDigit(token[i])) {
            ++i;
        }
        return i > start;
    };
    if (i < token.size() && token[i] == '-') {
        ++i;
    }
    if (i < token.size() && token[i] == '0') {
        ++i;
    } else if (!digits()) {
        return false;
    }
    if (i < token.size() && token[i] == '.') {
        ++i;
        if (!digits()) {
            return false;
        }
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
            ++i;
        }
        if (!digits()) {
            return false;
        }
    }
    return i == token.size();
}

// Whether a JSON number is too large for a double (numbers too small read as 0 and are fine).
bool overflowsDouble(std::string_view token)
{
    double value = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec != std::errc::result_out_of_range) {
        return false;
    }
    // Out of range one way or the other: the decimal order of the value tells which.
    size_t i = token.front() == '-' ? 1 : 0;
    long long order = 0;
    while (i < token.size() && token[i] == '0') {
        ++i;
    }
    while (i < token.size() && isDigit(token[i])) {
        ++order;
        ++i;
    }
    if (order == 0 && i < token.size() && token[i] == '.') {
        ++i;
        while (i < token.size() && token[i] == '0') {
            --order;
            ++i;
        }
    }
    const size_t e = token.find_first_of("eE");
    long long exponent = 0;
    if (e != std::string_view::npos) {
        size_t j = e + 1;
        const bool negative = j < token.size() && token[j] == '-';
        if (j < token.size() && (token[j] == '+' || token[j] == '-')) {
            ++j;
        }
        for (; j < token.size(); ++j) {
            exponent = std::min(exponent * 10 + (token[j] - '0'), 1000000000LL);
        }
        exponent = negative ? -exponent : exponent;
    }
    return order + exponent > 0;
}

// One pass over the text outside its strings: refuses nesting beyond kMaxDepth and gives the text
// with every number too large for a double turned into a string (nothing when there is none).
std::optional<std::string> prepare(std::string_view text)
{
    std::optional<std::string> rewritten;
    size_t copied = 0; // how much of `text` is in `rewritten` already
    int depth = 0;
    std::bitset<kMaxDepth + 1> inObject; // per level: an object (else a list)
    bool keyNext = false;                // a name must come next: a number there stays invalid
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ',') {
            keyNext = depth > 0 && inObject[static_cast<size_t>(depth)];
            ++i;
        } else if (c == '"') {
            keyNext = false;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') {
                    ++i;
                }
            }
            ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) {
                throw FormatError(QStringLiteral("JSON nested deeper than %1 levels").arg(kMaxDepth));
            }
            inObject[static_cast<size_t>(depth)] = c == '{';
            keyNext = c == '{';
            ++i;
        } else if (c == ']' || c == '}') {
            depth = std::max(depth - 1, 0);
            keyNext = false;
            ++i;
        } else if (c == '-' || isDigit(c)) {
            const size_t start = i;
            while (i < text.size() && (isDigit(text[i]) || text[i] == '-' || text[i] == '+' || text[i] == '.' ||
                                       text[i] == 'e' || text[i] == 'E')) {
                ++i;
            }
            const std::string_view token = text.substr(start, i - start);
            if (!keyNext && isJsonNumber(token) && overflowsDouble(token)) {
                if (!rewritten) {
                    rewritten.emplace();
                    rewritten->reserve(text.size() + 16);
                }
                rewritten->append(text.substr(copied, start - copied));
                rewritten->push_back('"');
                rewritten->append(token);
                rewritten->push_back('"');
                copied = i;
            }
        } else {
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                keyNext = false;
            }
            ++i;
        }
    }
    if (rewritten) {
        rewritten->append(text.substr(copied));
    }
    return rewritten;
}

} // namespace

Json parse(std::string_view utf8)
{
    const std::optional<std::string> prepared = prepare(utf8);
    const std::string_view text = prepared ? std::string_view(*prepared) : utf8;
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        throw FormatError(QString::fromUtf8(e.what()));
    }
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
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace json
