#pragma once

#include <QMargins>

class QHBoxLayout;
class QScrollArea;
class QWidget;

// A row of filter pills that scrolls sideways when it is wider than its room: no frame, no vertical
// bar, nothing painted behind it. The page adds its pills to `row` (spacing 8) and fixes the
// strip's height to one pill's.
//
//   const PillStrip strip = makePillStrip(page, QMargins(16, 0, 16, 0));
//   strip.row->addWidget(new FilterPill(icon, label));
//   strip.scroll->setFixedHeight(pillHeight + 4);
//   column->addWidget(strip.scroll);
struct PillStrip {
    QScrollArea* scroll = nullptr;
    QHBoxLayout* row = nullptr;
};

PillStrip makePillStrip(QWidget* parent, const QMargins& rowMargins = QMargins());
