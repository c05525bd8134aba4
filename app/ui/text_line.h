#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

class QPaintDevice;
class QPainter;
class QRect;

// One line of plain text shaped and laid out once, then drawn at every repaint exactly where
// QPainter::drawText(rect, flags, text) draws it (same pixels), without shaping it again: drawText
// lays the text out anew at each call, which was a large share of repainting a screen of labels.
// Only for texts that suits() accepts; others are drawn by drawText.
//
//   if (TextLine::suits(text)) {
//       m_line.setText(text, font(), this);   // kept while text and font stay
//       m_line.draw(&painter, box, Qt::AlignLeft | Qt::AlignVCenter);
//   }
class TextLine {
public:
    // A single line written left to right: no line break, tab or soft hyphen, no space at either
    // end, no character of a right-to-left script.
    static bool suits(const QString& text);

    // Lays `text` out in `font` for `device` unless that is what it holds already.
    void setText(const QString& text, const QFont& font, const QPaintDevice* device);
    const QString& text() const { return m_text; }

    // Draws the line in `rect` as drawText(rect, alignment, text) would, in the painter's pen,
    // clipped to `rect` when it does not fit.
    void draw(QPainter* painter, const QRect& rect, int alignment) const;

private:
    QString m_text;
    QFont m_font;
    int m_dpi = 0;
    QTextLayout m_layout;
    qreal m_height = 0;
    qreal m_width = 0;
    qreal m_advance = 0;
};
