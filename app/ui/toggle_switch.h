#pragma once

#include <QAbstractButton>

// An on/off switch: a rounded track (club red when on, grey when off) with a round thumb. It is a
// checkable button: read isChecked(), listen to toggled(bool); Space and a click flip it.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
