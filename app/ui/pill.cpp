/*
 * Paints a short text in a rounded, coloured box and sizes itself to fit it. The setters store
 * their values, then ask for a new layout, a repaint or both. The size hints and paintEvent both
 * work from the font metrics and paddings, so they must change together. Painting also records
 * whether the text was cut, which event reads to decide on a tooltip.
 */
#include "ui/pill.h"

#include "ui/icons.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace {
constexpr int kDot = 6;
constexpr int kDotGap = 6;
} // namespace

Pill::Pill(const QString& text, const QColor& foreground, const QColor& background, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_foreground(foreground)
    , m_background(background)
{
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::DemiBold);
    setFont(f);
    // Sideways the hint is the upper limit: a tight layout may shrink the pill to minimumSizeHint,
    // where the text is cut, but does not stretch it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void Pill::setText(const QString& text)
{
    if (text == m_text) {
        return;
    }
    m_text = text;
    // The hint follows the text; the repaint is asked for separately because a new text of the
    // same width causes no resize.
    updateGeometry();
    update();
}

void Pill::setColors(const QColor& foreground, const QColor& background)
{
    m_foreground = foreground;
    m_background = background;
    update();
}

void Pill::setCornerRadius(int radius)
{
    m_radius = radius;
    update();
}

void Pill::setPadding(int horizontal, int vertical)
{
    m_hPadding = horizontal;
    m_vPadding = vertical;
    updateGeometry();
}

void Pill::setFontPixelSize(int pixelSize)
{
    QFont f = font();
    f.setPixelSize(pixelSize);
    setFont(f);
    updateGeometry();
}

void Pill::setBold(bool bold)
{
    QFont f = font();
    f.setWeight(bold ? QFont::Bold : QFont::DemiBold);
    setFont(f);
    updateGeometry();
}

void Pill::setDot(bool dot)
{
    m_dot = dot;
    updateGeometry();
    update();
}

void Pill::setSquare(int side)
{
    m_square = side;
    if (side > 0) {
        setFixedSize(side, side);
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        updateGeometry();
    }
}

void Pill::setIcon(const QString& name)
{
    m_icon = name;
    updateGeometry();
    update();
}

namespace {
// The room an icon takes before the text: its side and a small gap.
int iconRoom(const QString& icon, const QFontMetrics& metrics)
{
    // Must match the side and gap that paintEvent uses for the icon, or the text would be cut at
    // the hinted size.
    return icon.isEmpty() ? 0 : metrics.height() + 4;
}
} // namespace

QSize Pill::sizeHint() const
{
    if (m_square > 0) {
        return {m_square, m_square};
    }
    const QFontMetrics metrics(font());
    const int dot = m_dot ? kDot + kDotGap : 0;
    // With a text 30 wide, a dot, no icon and the default padding: 30 + 12 + 20 + 1 = 63. The
    // extra pixel is slack against eliding.
    return {metrics.horizontalAdvance(m_text) + iconRoom(m_icon, metrics) + dot + 2 * m_hPadding + 1,
            metrics.height() + 2 * m_vPadding};
}

QSize Pill::minimumSizeHint() const
{
    if (m_square > 0) {
        return {m_square, m_square};
    }
    const QFontMetrics metrics(font());
    // Capped at the full hint, so a text narrower than "M..." does not get a minimum above its
    // natural width.
    return {std::min(sizeHint().width(), 2 * m_hPadding + iconRoom(m_icon, metrics) +
                                             metrics.horizontalAdvance(QStringLiteral("M..."))),
            sizeHint().height()};
}

void Pill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    // A negative radius gives round ends: a box 24 high gets 12.
    const qreal radius = m_radius < 0 ? box.height() / 2.0 : m_radius;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawRoundedRect(box, radius, radius);
    painter.setPen(m_foreground);
    painter.setFont(font());
    const int padding = m_square > 0 ? 2 : m_hPadding;
    QRect textBox = rect().adjusted(padding, 0, -padding, 0);
    if (m_dot) {
        painter.setBrush(m_foreground);
        painter.drawEllipse(QRectF(textBox.left(), box.center().y() - kDot / 2.0, kDot, kDot));
        textBox.setLeft(textBox.left() + kDot + kDotGap);
    }
    if (!m_icon.isEmpty() && m_square == 0) {
        const int side = fontMetrics().height();
        const int gap = 4;
        const int textWidth = std::min(fontMetrics().horizontalAdvance(m_text), textBox.width() - side - gap);
        // Icon and text are centred as one group: with 80 of room, a side of 15, a gap of 4 and a
        // text of 41, 20 is free and the group starts 10 in.
        const int left = textBox.left() + std::max(0, (textBox.width() - side - gap - textWidth) / 2);
        painter.drawPixmap(QRect(left, (height() - side) / 2, side, side),
                           icons::pixmap(m_icon, m_foreground, side, devicePixelRatioF()));
        textBox.setLeft(left + side + gap);
        textBox.setWidth(textWidth + 1);
    }
    const QString shown = fontMetrics().elidedText(m_text, Qt::ElideRight, textBox.width());
    m_cut = shown != m_text;
    painter.drawText(textBox, Qt::AlignCenter | Qt::TextSingleLine, shown);
}

bool Pill::event(QEvent* event)
{
    // A tooltip set by the caller is left to QWidget::event. Otherwise the whole text is shown if
    // it was cut, or the event is ignored so that Qt offers it to the parent widget.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (m_cut) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), m_text, this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}
