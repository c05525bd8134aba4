/*
 * Puts names and labels in one letter case, lowering the whole text before raising chosen
 * characters, so the capitals of the input have no influence on the result.
 */
#include "core/text_case.h"

namespace text_case {

namespace {

// 2 when `text` starts with a surrogate pair, else 1 (0 for the empty text).
qsizetype leadingCharLength(const QString& text, qsizetype at = 0)
{
    if (at + 1 < text.size() && text.at(at).isHighSurrogate() && text.at(at + 1).isLowSurrogate()) {
        return 2;
    }
    return at < text.size() ? 1 : 0;
}

} // namespace

QString capitalizeFirst(const QString& text)
{
    if (text.isEmpty()) {
        return text;
    }
    const QString lower = text.toLower();
    // Measured on the lowered text, since lowering can change the number of code units.
    const qsizetype head = leadingCharLength(lower);
    return lower.left(head).toUpper() + lower.mid(head);
}

QString capitalizeNameWords(const QString& text)
{
    const QString lower = text.toLower();
    QString out;
    out.reserve(lower.size());
    bool startOfWord = true;
    for (qsizetype i = 0; i < lower.size();) {
        const qsizetype length = leadingCharLength(lower, i);
        const char32_t code =
            length == 2 ? QChar::surrogateToUcs4(lower.at(i), lower.at(i + 1)) : lower.at(i).unicode();
        const QString character = lower.mid(i, length);
        // Any first character uses up the word start, raised or not: in "4a rue" the "a" stays
        // small because "4" came first, and only the blank opens the next word.
        if (startOfWord && ((code >= U'a' && code <= U'z') || (code >= 0xE0 && code <= 0xFF))) {
            out += character.toUpper();
            startOfWord = false;
        } else {
            out += character;
            startOfWord = code == U' ' || code == U'-';
        }
        i += length;
    }
    return out;
}

} // namespace text_case
