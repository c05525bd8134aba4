#pragma once

#include <QWidget>

// A box of other widgets that is clicked as a whole: `clicked` comes when the left button is
// released inside it. A receiver may delete the box.
class ClickableBox : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
