/*
 * Configures a scroll area, new or existing, to show what lies behind it, and creates content
 * widgets already parented to its viewport.
 */
#include "ui/transparent_scroll_area.h"

#include "ui/theme.h"

#include <QScrollArea>

QScrollArea* makeTransparentScrollArea(QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    makeScrollAreaTransparent(scroll);
    return scroll;
}

QWidget* makeScrollContent(QScrollArea* scroll)
{
    return new QWidget(scroll->viewport());
}

void makeScrollAreaTransparent(QScrollArea* scroll)
{
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which matters because no sideways bar is offered.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    theme::setStyleProperty(scroll, "variant", QStringLiteral("transparent"));
    scroll->viewport()->setAutoFillBackground(false);
}
