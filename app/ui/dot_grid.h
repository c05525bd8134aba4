#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// A page background of small dots on a plain colour (the coach's full pages): a dot of `radius`
// centred every `step` px from `offset`, in both directions, while it lies inside `area`.
//
//   dotGrid::paint(painter, rect(), {theme::pageBackground, theme::coachDots, 34, 0, 1.1});
namespace dotGrid {

struct Style {
    QColor page;
    QColor dot;
    int step = 28;
    qreal offset = 0;
    qreal radius = 1;
};

void paint(QPainter& painter, const QRect& area, const Style& style);

} // namespace dotGrid
