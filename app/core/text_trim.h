#pragma once

#include <QString>

namespace text_trim {

// The text without the blanks at its ends. A text that has none, the common case, is given back
// shared rather than copied (QString::trimmed() on a named text always scans and may copy).
inline QString trimmedShared(const QString& text)
{
    if (text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace())) {
        return text;
    }
    return text.trimmed();
}

} // namespace text_trim
