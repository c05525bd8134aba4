#pragma once

#include <QString>

// The letter-case rules of names and labels, one implementation each.
namespace text_case {

// The whole text in lower case, then its first character in upper case (a surrogate pair counts
// as one character): "mARIE-LOUISE" gives "Marie-louise"; the empty text stays empty.
QString capitalizeFirst(const QString& text);

// The whole text in lower case, then the first character of every word in upper case when it is
// a letter a to z or one of U+00E0 to U+00FF; words start the text and follow a blank or a hyphen
// ("jean-éric d'arc" gives "Jean-Éric D'arc"). A surrogate pair counts as one character.
QString capitalizeNameWords(const QString& text);

} // namespace text_case
