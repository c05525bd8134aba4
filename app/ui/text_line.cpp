#include "ui/text_line.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLine>
#include <QTextOption>

bool TextLine::suits(const QString& text)
{
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace()) {
        return false;
    }
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator || c == QChar::SoftHyphen || c == QChar::Nbsp) {
            return false;
        }
        const QChar::Direction direction = c.direction();
        if (direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirRLE
            || direction == QChar::DirRLO || direction == QChar::DirRLI || direction == QChar::DirAN) {
            return false;
        }
    }
    return true;
}

void TextLine::setText(const QString& text, const QFont& font, const QPaintDevice* device)
{
    const int dpi = device != nullptr ? device->logicalDpiY() : 0;
    if (text == m_text && font == m_font && dpi == m_dpi) {
        return;
    }
    m_text = text;
    m_font = font;
    m_dpi = dpi;
    // As drawText lays a line out: left aligned (the alignment is applied when drawing), written
    // left to right, on a line too long to ever wrap.
    m_layout.setText(text);
    m_layout.setFont(device != nullptr ? QFont(font, device) : font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    m_layout.beginLayout();
    QTextLine line = m_layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    m_layout.endLayout();
    // The line's own height, not rounded up to whole pixels as QTextLine::height() is.
    m_height = line.ascent() + line.descent();
    m_width = line.naturalTextWidth();
    m_advance = line.horizontalAdvance();
}

void TextLine::draw(QPainter* painter, const QRect& rect, int alignment) const
{
    if (m_text.isEmpty() || painter->pen().style() == Qt::NoPen) {
        return;
    }
    qreal top = 0;
    if (alignment & Qt::AlignBottom) {
        top = rect.height() - m_height;
    } else if (alignment & Qt::AlignVCenter) {
        top = (rect.height() - m_height) / 2;
    }
    // Where something `extent` wide starts in the rectangle, as aligned.
    const auto leftOf = [&](qreal extent) -> qreal {
        if (alignment & Qt::AlignRight) {
            return rect.width() - extent;
        }
        return (alignment & Qt::AlignHCenter) ? (rect.width() - extent) / 2 : 0;
    };
    // The line is placed by its advance; the box of its ink decides whether it is clipped.
    const qreal left = leftOf(m_advance);
    const QRectF bounds(rect.x() + leftOf(m_width), rect.y() + top, m_width, m_height);
    const bool clip = !QRectF(rect).contains(bounds);
    if (clip) {
        painter->save();
        painter->setClipRect(rect, Qt::IntersectClip);
    }
    m_layout.lineAt(0).draw(painter, QPointF(rect.x() + left, rect.y() + top));
    if (clip) {
        painter->restore();
    }
}
