/*
 * Switches one box layout between a row and a column as the widget's width crosses the breakpoint.
 * resizeEvent feeds the new width to applyWidth, which acts only when the mode changes.
 */
#include "ui/responsive_row.h"

#include <QBoxLayout>
#include <QResizeEvent>

ResponsiveRow::ResponsiveRow(int breakpoint, int spacing, QWidget* parent)
    : QWidget(parent)
    , m_breakpoint(breakpoint)
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(spacing);
}

void ResponsiveRow::addWidget(QWidget* widget, int stretch)
{
    m_widgets.append(widget);
    // Kept even while stacked, when the layout gets 0, so that applyWidth can restore it.
    m_stretches.append(stretch);
    m_layout->addWidget(widget, m_sideBySide ? stretch : 0);
}

void ResponsiveRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidth(event->size().width());
}

void ResponsiveRow::applyWidth(int width)
{
    const bool sideBySide = sideBySideAt(width);
    // With a breakpoint of 900, going from 1000 to 900 changes nothing, and 899 stacks.
    if (sideBySide == m_sideBySide) {
        return;
    }
    m_sideBySide = sideBySide;
    m_layout->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    for (qsizetype i = 0; i < m_widgets.size(); ++i) {
        m_layout->setStretchFactor(m_widgets.at(i), sideBySide ? m_stretches.at(i) : 0);
    }
}
