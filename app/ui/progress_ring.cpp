/*
 * Draws a round arc whose length and angle are computed from one number, the phase. A looping
 * animation writes the phase from 0 to 1 and asks for a repaint; painting only reads it. The
 * animation starts on show and stops on hide, so a hidden ring causes no repaints.
 */
#include "ui/progress_ring.h"

#include "ui/theme.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace {
constexpr int kCycleMs = 1333 * 2;
} // namespace

ProgressRing::ProgressRing(QWidget* parent)
    : QWidget(parent)
    , m_color(theme::primary)
    , m_animation(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(m_diameter, m_diameter);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kCycleMs);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_phase = value.toReal();
        update();
    });
}

void ProgressRing::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void ProgressRing::setStrokeWidth(qreal width)
{
    m_strokeWidth = width;
    update();
}

void ProgressRing::setDiameter(int diameter)
{
    m_diameter = std::max(8, diameter);
    setFixedSize(m_diameter, m_diameter);
    updateGeometry();
}

QSize ProgressRing::sizeHint() const
{
    return QSize(m_diameter, m_diameter);
}

void ProgressRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_strokeWidth, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // Half the pen's width falls outside the path, so the box shrinks by that half plus 0.5: a
    // width of 4 insets 2.5 on each side.
    const qreal inset = m_strokeWidth / 2.0 + 0.5;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);

    // The arc grows to 270 degrees during the first half of the cycle and shrinks back during the
    // second, while the whole ring turns.
    const qreal t = m_phase;
    const qreal ease = (1.0 - std::cos(M_PI * std::fmod(t * 2.0, 1.0))) / 2.0;
    const qreal sweep = 10.0 + 260.0 * (t < 0.5 ? ease : 1.0 - ease);
    // Angles count counterclockwise from three o'clock, so 90 is the top and falling values turn
    // clockwise. Halfway the two formulas meet, with a sweep of 270 and a start of -270. After
    // that the start gains an extra 260 * ease, as much as the sweep loses, so the front end keeps
    // a steady pace.
    const qreal start = -(t * 720.0 + (t < 0.5 ? 0.0 : 260.0 * ease)) + 90.0;
    painter.drawArc(box, static_cast<int>(start * 16.0), static_cast<int>(-sweep * 16.0));
}

void ProgressRing::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_animation->start();
}

void ProgressRing::hideEvent(QHideEvent* event)
{
    m_animation->stop();
    QWidget::hideEvent(event);
}
