/*
 * Puts an opacity effect on a widget and animates it from 0 to 1.
 */
#include "ui/fade_in.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QWidget>

void fadeIn(QWidget* widget, int durationMs)
{
    auto* effect = new QGraphicsOpacityEffect(widget);
    // Set before the effect is attached, so no opaque frame shows first.
    effect->setOpacity(0.0);
    widget->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", widget);
    animation->setDuration(durationMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // Clearing the effect deletes it; the animation deletes itself when it stops.
    QObject::connect(animation, &QPropertyAnimation::finished, widget, [widget] { widget->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
