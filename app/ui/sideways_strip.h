#pragma once

#include <QScrollArea>

// A row of widgets of one fixed height that scrolls sideways without a bar: the touchpad's sideways
// swipe and the mouse wheel, turned either way, move it. The page behind shows through.
//
//   auto* row = new QWidget;                      // its layout holds the cards
//   column->addWidget(new SidewaysStrip(row, 64));
class SidewaysStrip : public QScrollArea {
    Q_OBJECT
public:
    SidewaysStrip(QWidget* content, int height, QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};
