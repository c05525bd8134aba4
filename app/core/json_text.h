#pragma once

// Reading JSON text that comes from outside (the club API, the match-data service, the sign-in
// service, files kept on this machine), the same way in the module and in the host's plug-ins,
// which share this header: a bound on nesting, checked before any value is built, and numbers
// too large for a double kept as text.

#include <algorithm>
#include <bitset>
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace json_text {

// Documents nested deeper than this are refused as not readable: far above any real answer, and
// low enough that copying, comparing and writing out a value never runs out of stack.
inline constexpr int kMaxDepth = 256;

// What reading a text gives: the value, or the reason there is none.
struct Parsed {
    std::optional<nlohmann::ordered_json> value;
    std::string error; // without a value: the JSON reader's message, or the nesting bound's
};

namespace detail {

// The text checked before it is read: too deep, or the text to read in its place (numbers too
// large for a double turned into strings); nothing when the text can be read as it is.
struct Prepared {
    bool tooDeep = false;
    std::optional<std::string> rewritten;
};


inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether `token` follows the JSON number grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
inline bool isJsonNumber(std::string_view token)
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
inline bool overflowsDouble(std::string_view token)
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
inline Prepared prepare(std::string_view text)
{
    Prepared out;
    std::optional<std::string>& rewritten = out.rewritten;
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
                out.tooDeep = true;
                return out;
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
    return out;
}


} // namespace detail

// Parses JSON text. Text nested deeper than kMaxDepth gives no value before anything is built. A
// number too large for a double (1e400, or 400 digits) reads as a string holding it as written:
// the value then reads as one of the wrong kind (its text as sent, a count of 0) instead of making
// the whole document fail.
inline Parsed parse(std::string_view utf8)
{
    Parsed out;
    const detail::Prepared prepared = detail::prepare(utf8);
    if (prepared.tooDeep) {
        out.error = "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return out;
    }
    const std::string_view text = prepared.rewritten ? std::string_view(*prepared.rewritten) : utf8;
    try {
        out.value = nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::ordered_json::exception& e) {
        out.error = e.what();
    }
    return out;
}

} // namespace json_text
