/*
 * Fills the area with the page colour, then stamps borderless dots column by column, between a
 * save and a restore that hand the painter back as it came.
 */
#include "ui/dot_grid.h"

#include <QPainter>

namespace dotGrid {

void paint(QPainter& painter, const QRect& area, const Style& style)
{
    painter.save();
    painter.fillRect(area, style.page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.dot);
    // The offset is left out of the bound: a width of 100 and a step of 34 give centres at offset
    // + 0, 34 and 68. The step must be above zero, or the loop never ends.
    for (int i = 0; i * style.step < area.width(); ++i) {
        for (int j = 0; j * style.step < area.height(); ++j) {
            painter.drawEllipse(QPointF(area.left() + style.offset + i * style.step,
                                        area.top() + style.offset + j * style.step),
                                style.radius, style.radius);
        }
    }
    painter.restore();
}

} // namespace dotGrid
