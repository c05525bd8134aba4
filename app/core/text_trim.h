#pragma once

#include <QString>

namespace text_trim {

// Whether the text starts or ends with a blank (what trimming would take off).
inline bool hasBlankAtAnEnd(const QString& text)
{
    return !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
}

// The text without the blanks at its ends. A text that has none, the common case, is given back
// shared rather than copied (QString::trimmed() on a named text always scans and may copy).
inline QString trimmedShared(const QString& text)
{
    return hasBlankAtAnEnd(text) ? text.trimmed() : text;
}

} // namespace text_trim
