/*
 * Lays two widgets out in one QBoxLayout whose direction is switched when the width crosses the
 * breakpoint. resizeEvent compares the new width with breakpoint() and calls arrange on a
 * crossing; heightForWidth applies the same test to a width that is only being considered, so both
 * must keep using the same rule.
 */
#include "ui/adaptive_columns.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <algorithm>

namespace {

// The width a layout keeps for `widget` at the least: its minimum width when one is set, else its
// minimum size hint.
int leastWidth(const QWidget* widget)
{
    if (widget->minimumWidth() > 0) {
        return widget->minimumWidth();
    }
    return std::max(0, widget->minimumSizeHint().width());
}

} // namespace

AdaptiveColumns::AdaptiveColumns(QWidget* main, QWidget* side, int sideWidth, int spacing, int breakpoint,
                                 QWidget* parent)
    : QWidget(parent)
    , m_main(main)
    , m_side(side)
    , m_sideWidth(sideWidth)
    , m_breakpoint(breakpoint)
    , m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(spacing);
    m_layout->addWidget(main, 1);
    m_layout->addWidget(side, 0);
    // Starts stacked, matching the initial m_sideBySide; the first resize event corrects it if
    // there is room.
    arrange(false);
}

int AdaptiveColumns::breakpoint() const
{
    if (m_breakpoint != kFitMain) {
        return m_breakpoint;
    }
    // Computed at each call because the main widget's minimum can change. A minimum of 400, a
    // spacing of 24 and a side column of 300 give 724.
    return leastWidth(m_main) + m_layout->spacing() + m_sideWidth;
}

QSize AdaptiveColumns::minimumSizeHint() const
{
    // While side by side, the layout's own minimum is the sum of both columns; reporting that
    // would stop a parent from ever narrowing this widget enough to stack it.
    const int stacked = std::max(leastWidth(m_main), leastWidth(m_side));
    return {stacked, QWidget::minimumSizeHint().height()};
}

bool AdaptiveColumns::hasHeightForWidth() const
{
    return true;
}

int AdaptiveColumns::heightForWidth(int width) const
{
    const int spacing = m_layout->spacing();
    auto heightOf = [](QWidget* w, int wd) {
        return w->hasHeightForWidth() ? w->heightForWidth(wd) : w->sizeHint().height();
    };
    if (width >= breakpoint()) {
        // What the main widget gets beside the side column: 1000 wide with a side of 300 and a
        // spacing of 24 leaves 676. The taller column sets the height.
        const int mainWidth = std::max(0, width - m_sideWidth - spacing);
        return std::max(heightOf(m_main, mainWidth), heightOf(m_side, m_sideWidth));
    }
    return heightOf(m_main, width) + spacing + heightOf(m_side, width);
}

bool AdaptiveColumns::event(QEvent* event)
{
    // A column changed its size: the height for a width given to the layout above is stale.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
    }
    return QWidget::event(event);
}

void AdaptiveColumns::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= breakpoint();
    // arrange requests a new layout pass, so it runs only when the arrangement really changes.
    if (wide != m_sideBySide) {
        arrange(wide);
    }
}

void AdaptiveColumns::arrange(bool sideBySide)
{
    m_sideBySide = sideBySide;
    if (sideBySide) {
        m_layout->setDirection(QBoxLayout::LeftToRight);
        // Each column keeps its own height at the top of the row instead of being stretched to the
        // taller one.
        m_layout->setAlignment(m_side, Qt::AlignTop);
        m_layout->setAlignment(m_main, Qt::AlignTop);
        m_side->setFixedWidth(m_sideWidth);
    } else {
        m_layout->setDirection(QBoxLayout::TopToBottom);
        m_layout->setAlignment(m_side, Qt::Alignment());
        m_layout->setAlignment(m_main, Qt::Alignment());
        // Undoes setFixedWidth, which had set both the minimum and the maximum.
        m_side->setMinimumWidth(0);
        m_side->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    updateGeometry();
}
