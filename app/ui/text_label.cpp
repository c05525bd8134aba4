#include "ui/text_label.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

TextLabel::TextLabel(QWidget* parent)
    : QLabel(parent)
{
}

TextLabel::TextLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
}

bool TextLabel::drawsItsLine() const
{
    constexpr Qt::TextInteractionFlags kControlled =
        Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;
    const bool plain = textFormat() == Qt::PlainText
        || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
    // A label with a text shows no picture (setting one clears the text, and the other way round).
    return plain && !wordWrap() && isEnabled() && indent() <= 0 && frameWidth() == 0
        && (textInteractionFlags() & kControlled) == 0 && buddy() == nullptr
        && (alignment() & Qt::AlignJustify) == 0 && TextLine::suits(text());
}

void TextLabel::paintEvent(QPaintEvent* event)
{
    if (!drawsItsLine()) {
        QLabel::paintEvent(event);
        return;
    }
    // As QLabel paints a line of plain text: its frame, then the text in the contents less the
    // margin, in the foreground colour of the label's present state.
    QPainter painter(this);
    drawFrame(&painter);
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    QStyleOption option;
    option.initFrom(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
    m_line.setText(text(), font(), this);
    m_line.draw(&painter, box, static_cast<int>(QStyle::visualAlignment(Qt::LeftToRight, alignment())));
}
