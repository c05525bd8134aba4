/*
 * Shows a one-line text elided afresh at each paint to the contents width, so there is no cached
 * state to refresh on a resize.
 */
#include "ui/eliding_label.h"

#include <QPainter>
#include <QStyle>

ElidingLabel::ElidingLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    // Layouts disregard the hint's width under this policy; with the zero minimum width, a long
    // text cannot push its neighbours.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setWordWrap(false);
}

QSize ElidingLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

QString ElidingLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void ElidingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    // An alignment without a vertical flag falls back to the vertical centre.
    painter.drawText(contentsRect(),
                     (vertical ? vertical : Qt::AlignVCenter) | horizontal | Qt::TextSingleLine, shownText());
}
