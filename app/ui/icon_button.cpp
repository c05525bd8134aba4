/*
 * Provides two kinds of round icon button: a widget that paints itself, and a factory that dresses
 * a QToolButton with a style sheet. In IconButton the setters and the mouse and focus handlers
 * only record state, and paintEvent turns that state into a focus ring, a hover circle and the
 * glyph, in that order. A change shows at the next repaint, not at once.
 */
#include "ui/icon_button.h"

#include "ui/icons.h"
#include "ui/theme.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QToolButton>

IconButton::IconButton(const QString& iconName, const QColor& color, const QString& toolTip, QWidget* parent)
    : QAbstractButton(parent)
    , m_iconName(iconName)
    , m_color(color)
{
    setToolTip(toolTip);
    setAccessibleName(toolTip);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button but a click does not focus it, so a press leaves the keyboard where
    // it was, in a text field for instance.
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
}

void IconButton::setIconName(const QString& name)
{
    m_iconName = name;
    update();
}

void IconButton::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void IconButton::setGlyphSize(int size)
{
    m_glyphSize = size;
    update();
}

void IconButton::setDiameter(int diameter)
{
    m_diameter = diameter;
    // The fixed size still holds the old diameter, so it has to be set again from sizeHint().
    setFixedSize(sizeHint());
    update();
}

void IconButton::setHoverColor(const QColor& color)
{
    m_hover = color;
    update();
}

QSize IconButton::sizeHint() const
{
    return {m_diameter, m_diameter};
}

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (isEnabled() && m_keyboardFocus && hasFocus()) {
        QColor ring = m_color;
        ring.setAlphaF(0.6);
        painter.setPen(QPen(ring, 1.5));
        painter.setBrush(Qt::NoBrush);
        // One pixel in from the edge: the 1.5 pixel pen reaches 0.75 outwards and is not cut off
        // by the widget's border.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    if (isEnabled() && (m_hovered || isDown())) {
        QColor circle = m_hover;
        // With no hover colour set, the circle is the icon colour at 10 %, or 18 % while pressed;
        // a colour that was set serves for both states.
        if (!circle.isValid()) {
            circle = m_color;
            circle.setAlphaF(isDown() ? 0.18 : 0.10);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(circle);
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    painter.setPen(isEnabled() ? m_color : theme::textFaint);
    painter.setFont(icons::font(m_glyphSize));
    painter.drawText(rect(), Qt::AlignCenter, m_iconName);
}

void IconButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void IconButton::focusInEvent(QFocusEvent* event)
{
    // Focus regained when the window is activated again has another reason, so the ring stays off
    // then. The base handler schedules the repaint.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void IconButton::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

void IconButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

QToolButton* makeRoundIconButton(const QString& iconName, const QString& toolTip, const QColor& color,
                                 QWidget* parent, int diameter, int iconSize, const QColor& hoverColor)
{
    auto* button = new QToolButton(parent);
    button->setIcon(::icons::icon(iconName, color, iconSize));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setFixedSize(diameter, diameter);
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    const QColor hover = hoverColor.isValid() ? hoverColor : theme::accentTint;
    // A radius of half the diameter makes the disc round (38 gives 19px). The colour is written
    // with its alpha, so a translucent tint stays translucent.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: %1px; background: transparent; }"
                                         "QToolButton:hover { background: %2; }"
                                         "QToolButton:disabled { background: transparent; }")
                              .arg(diameter / 2)
                              .arg(hover.name(QColor::HexArgb)));
    return button;
}
