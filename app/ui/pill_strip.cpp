/*
 * Builds a frameless scroll area around a horizontal row layout and hands back both, so the caller
 * can fill the row and size the strip.
 */
#include "ui/pill_strip.h"

#include "ui/theme.h"

#include <QHBoxLayout>
#include <QScrollArea>

PillStrip makePillStrip(QWidget* parent, const QMargins& rowMargins)
{
    PillStrip strip;
    strip.scroll = new QScrollArea(parent);
    strip.scroll->setFrameShape(QFrame::NoFrame);
    strip.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The host stretches to the viewport, and the row scrolls only once its minimum width exceeds
    // it.
    strip.scroll->setWidgetResizable(true);
    theme::setStyleProperty(strip.scroll, "variant", QStringLiteral("transparent"));
    strip.scroll->viewport()->setAutoFillBackground(false);
    auto* host = new QWidget;
    strip.row = new QHBoxLayout(host);
    strip.row->setContentsMargins(rowMargins);
    strip.row->setSpacing(8);
    strip.scroll->setWidget(host);
    host->setAutoFillBackground(false); // setWidget() turned it on
    return strip;
}
