#pragma once

#include <QColor>
#include <QWidget>

// A switch drawn as a pill: on, its track is in the accent colour (the club red by default) with
// the knob on the right; off, a grey track with the knob on the left. A click does not flip it: it
// reports the opposite value through toggleRequested() and the owner stores it with setOn().
class ToggleSwitch : public QWidget {
    Q_OBJECT
public:
    explicit ToggleSwitch(bool on = false, QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    void setAccentColor(const QColor& color);

    QSize sizeHint() const override;

Q_SIGNALS:
    void toggleRequested(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_on;
    QColor m_accent;
};
