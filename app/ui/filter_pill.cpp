/*
 * Paints a pill button as a blend of two looks, weighted by m_progress from 0 to 1. setSelected()
 * changes the flag at once and starts an animation, whose values go into m_progress and ask for a
 * repaint. paintEvent() reads the progress and not the flag, so it can draw each stage between the
 * looks.
 */
#include "ui/filter_pill.h"

#include "ui/icons.h"
#include "ui/theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr int kPillHeight = 38;
constexpr int kPillPaddingX = 14;
constexpr int kPillIcon = 16;
constexpr int kPillGap = 6;
constexpr int kPillShadow = 4; // room below the pill for its shadow

// Linear mix of each channel, alpha included: t = 0 gives a, t = 1 gives b, and alphas 36 and 0 at
// t = 0.5 give 18.
QColor mixPillColors(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}
} // namespace

FilterPill::FilterPill(const QString& iconName, const QString& label, QWidget* parent)
    : QAbstractButton(parent)
    , m_iconName(iconName)
    , m_animation(new QVariantAnimation(this))
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // Focus comes by the Tab key and not by a click, so pressing the pill with the mouse does not
    // bring up the focus ring.
    setFocusPolicy(Qt::TabFocus);
    QFont f = font();
    f.setPixelSize(13);
    f.setWeight(QFont::Bold);
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation->setDuration(180);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        update();
    });
}

void FilterPill::setSelected(bool selected)
{
    if (selected == m_selected) {
        return;
    }
    m_selected = selected;
    const qreal target = selected ? 1.0 : 0.0;
    // A hidden pill jumps to its final look, so it does not appear halfway through a change.
    // Stopping first keeps a running animation from overwriting the value.
    if (!isVisible()) {
        m_animation->stop();
        m_progress = target;
        update();
        return;
    }
    m_animation->stop();
    // Starting from the present progress avoids a jump when the choice is reversed midway:
    // deselected at 0.6, it fades from 0.6 to 0.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    m_animation->start();
}

QSize FilterPill::sizeHint() const
{
    const QFontMetrics metrics(font());
    // 28 of padding, 16 of icon and 6 of gap make 50 pixels plus the label; the height is 38 + 4 =
    // 42.
    return {kPillPaddingX * 2 + kPillIcon + kPillGap + metrics.horizontalAdvance(text()),
            kPillHeight + kPillShadow};
}

void FilterPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The half-pixel inset centres the 1 px outline on whole pixels. The pill ends at 37.5, above
    // the strip kept for the shadow.
    const QRectF pill(0.5, 0.5, width() - 1.0, kPillHeight - 1.0);
    const qreal radius = pill.height() / 2;
    const qreal t = m_progress;

    if (t > 0) {
        // Soft red shadow under the selected pill.
        painter.setPen(Qt::NoPen);
        // Three fainter and lower layers: at t = 1 the alphas are 0.10, 0.05 and 0.033, and the
        // bottoms drop by 1.3, 2.6 and 3.9, which stays within kPillShadow.
        for (int i = 1; i <= 3; ++i) {
            QColor shade = theme::clubRed;
            shade.setAlphaF(0.10 * t / i);
            painter.setBrush(shade);
            painter.drawRoundedRect(pill.adjusted(-i * 0.5, i * 1.0, i * 0.5, i * 1.3), radius, radius);
        }
    }
    // Unselected fill, fading out as the gradient fades in.
    QColor faint(255, 255, 255, 36);
    painter.setPen(QPen(QColor(255, 255, 255, qRound(46 * (1 - t))), 1.0));
    painter.setBrush(mixPillColors(faint, QColor(255, 255, 255, 0), t));
    painter.drawRoundedRect(pill, radius, radius);
    if (t > 0) {
        QLinearGradient gradient(pill.topLeft(), pill.bottomRight());
        QColor from = theme::clubRed;
        QColor to = theme::clubRedDeep;
        // The easing curve does not overshoot, so t stays in the 0 to 1 that setAlphaF() takes.
        from.setAlphaF(t);
        to.setAlphaF(t);
        gradient.setColorAt(0, from);
        gradient.setColorAt(1, to);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawRoundedRect(pill, radius, radius);
    }
    const QColor ink = mixPillColors(QColor(0xD5, 0xD8, 0xDE), QColor(Qt::white), t);
    painter.setPen(ink);
    painter.setFont(icons::font(kPillIcon));
    const QRectF iconBox(kPillPaddingX, (kPillHeight - kPillIcon) / 2.0, kPillIcon, kPillIcon);
    painter.drawText(iconBox, Qt::AlignCenter, m_iconName);
    painter.setFont(font());
    // The label starts at 14 + 16 + 6 = 36. The box runs past the widget's right edge, which does
    // no harm to left-aligned text.
    painter.drawText(QRectF(iconBox.right() + kPillGap, 0, width(), kPillHeight),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
    if (hasFocus()) {
        painter.setPen(QPen(QColor(255, 255, 255, 160), 1.5));
        painter.setBrush(Qt::NoBrush);
        // The radius shrinks with the inset, so the ring stays parallel to the pill's edge.
        painter.drawRoundedRect(pill.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
}
