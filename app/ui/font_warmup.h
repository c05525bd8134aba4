#pragma once

#include <QFont>
#include <QList>
#include <QString>

// Text fonts loaded ahead of the screens that use them. The first text drawn in a font has Qt
// find and open the font file (a fontconfig match), then render each of its characters: a few
// milliseconds per font, which the first screen of the frame would otherwise pay inside one
// frame for the twenty-odd sizes and weights it shows.
namespace font_warmup {

// The fonts the style sheet `sheet` gives texts: the size and weight of each of its rules, the
// half a rule leaves out taken from `base`. Each font once, in the order first met.
QList<QFont> styleSheetFonts(const QString& sheet, const QFont& base);

// The fonts texts are given in code: every pixel size from 11 to 24 and the larger ones the screens
// use, in each weight from normal to black, on `base`.
QList<QFont> codeFonts(const QFont& base);

// Opens `font` for the script of the interface's letters and for its measures (the fontconfig
// match and the font file: 0.2 to 0.5 ms each, paid by the first label of a size and weight when
// a screen is built) without rendering any glyph, which keeps it cheap in time and memory.
void open(const QFont& font);

// A glyph is rendered and kept for each quarter of a pixel it starts at, and texts fall at any
// fraction of a pixel: the positions a glyph is rendered at.
inline constexpr int kPositions = 4;

// The positions `font` is warmed at: every one for body text; the first only from 17 pixels up
// (headings and figures). A glyph's bitmap grows with the square of its size, so the large sizes'
// four positions held a third of the warm-up's memory (about 1.2 MB kept for the session),
// for texts of a few characters each, whose other positions render in a few hundredths of a
// millisecond a glyph when first drawn.
int positionsFor(const QFont& font);

// Loads `font` and renders the characters the interface writes with it once, starting at
// `position` quarters of a pixel (0 to kPositions - 1), so that a later layout and paint in that
// font find them ready. Each position renders every glyph again (1 to 3 ms for a font): they are
// spread over turns of the loop.
void warm(const QFont& font, int position = 0);

} // namespace font_warmup
