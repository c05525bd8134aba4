/*
 * Gets text fonts ready before a screen needs them. Two functions list the fonts, from a style
 * sheet or from fixed sizes and weights; open() loads a font's measures, and warm() draws its
 * characters into a throwaway image to fill Qt's glyph cache. None calls another: the caller picks
 * the fonts and runs warm() for each position below positionsFor().
 */
#include "ui/font_warmup.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace font_warmup {

QList<QFont> styleSheetFonts(const QString& sheet, const QFont& base)
{
    // The lazy match stops at the first end mark, so rules between two comments are kept.
    static const QRegularExpression comment(QStringLiteral(R"(/\*.*?\*/)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression block(QStringLiteral(R"(\{([^}]*)\})"));
    // Only pixel sizes and numeric weights are found; a size in points or a weight written as a
    // word counts as left out.
    static const QRegularExpression size(QStringLiteral(R"(font-size\s*:\s*(\d+)px)"));
    static const QRegularExpression weight(QStringLiteral(R"(font-weight\s*:\s*(\d+))"));

    QString rules = sheet;
    // Must come before the search for blocks, or a rule inside a comment would add its font.
    rules.remove(comment);
    QList<QFont> fonts;
    QSet<QString> seen;
    for (auto blocks = block.globalMatch(rules); blocks.hasNext();) {
        const QString body = blocks.next().captured(1);
        const QRegularExpressionMatch sizeMatch = size.match(body);
        const QRegularExpressionMatch weightMatch = weight.match(body);
        // Without this, a rule that sets only colours or margins would add the base font.
        if (!sizeMatch.hasMatch() && !weightMatch.hasMatch()) {
            continue;
        }
        QFont font = base;
        if (sizeMatch.hasMatch()) {
            font.setPixelSize(sizeMatch.captured(1).toInt());
        }
        if (weightMatch.hasMatch()) {
            // QFont takes weights from 1 to 1000. A number too long for an int reads as 0 and
            // becomes 1.
            const int value = std::clamp(weightMatch.captured(1).toInt(), 1, 1000);
            font.setWeight(static_cast<QFont::Weight>(value));
        }
        // The key describes the whole font, so two rules of 13px at 700 give one entry.
        if (const QString key = font.key(); !seen.contains(key)) {
            seen.insert(key);
            fonts.append(font);
        }
    }
    return fonts;
}

QList<QFont> codeFonts(const QFont& base)
{
    static constexpr int kSizes[] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 28, 30, 34, 44};
    static constexpr QFont::Weight kWeights[] = {QFont::Normal, QFont::Medium, QFont::DemiBold,
                                                 QFont::Bold,   QFont::ExtraBold, QFont::Black};
    QList<QFont> fonts;
    // 6 weights by 19 sizes make 114 fonts, each a copy of the base with only these two changed.
    for (const QFont::Weight weight : kWeights) {
        for (const int size : kSizes) {
            QFont font = base;
            font.setPixelSize(size);
            font.setWeight(weight);
            fonts.append(font);
        }
    }
    return fonts;
}

void open(const QFont& font)
{
    const QFontMetricsF metrics(font);
    // The results are dropped: the calls are made for the loading they cause.
    metrics.lineSpacing();
    metrics.horizontalAdvance(QStringLiteral("Ab"));
}

int positionsFor(const QFont& font)
{
    constexpr int kOnePositionFromPx = 17;
    // 16 pixels gives 4 positions and 17 gives 1. A font sized in points has a pixel size of -1
    // and so gets all 4.
    return font.pixelSize() >= kOnePositionFromPx ? 1 : kPositions;
}

void warm(const QFont& font, int position)
{
    // Letters, figures, the French accents and the signs the screens write.
    static const QString characters = QStringLiteral(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
        "\u00e0\u00e2\u00e7\u00e9\u00e8\u00ea\u00eb\u00ee\u00ef\u00f4\u00f9\u00fb\u00fc\u00c9\u00c0"
        " .,;:!?'\u2019\"()[]-\u2013/%\u20ac+\u00ab\u00bb&@#*_\u00b7\u2026");
    const QFontMetricsF metrics(font);
    // Leaves 2 pixels on each side, so the shift of up to 0.75 keeps the text on the canvas.
    const QSizeF extent(metrics.horizontalAdvance(characters) + 4, metrics.height() + 4);
    // Drawn the way the window's backing store is: the raster engine on a 32-bit image keeps
    // the glyphs in the same cache.
    QImage canvas(extent.toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setFont(font);
    // Position 2 gives a shift of 0.5; values outside 0 to 3 go to the nearer end.
    const qreal offset = qreal(std::clamp(position, 0, kPositions - 1)) / kPositions;
    painter.drawText(QPointF(2 + offset, 2 + metrics.ascent()), characters);
}

} // namespace font_warmup
