#pragma once

#include <QAbstractButton>
#include <QColor>

// A checkbox or radio button drawn in the application's look whatever the style and the style
// sheets around it: a rounded square with a white check, or a ring with a dot, in the accent colour
// when checked and grey otherwise. Checkable: a click toggles it (a radio does not untick itself).
class CheckIndicator : public QAbstractButton {
    Q_OBJECT
public:
    enum class Shape { Box, Radio };

    explicit CheckIndicator(Shape shape, QWidget* parent = nullptr);

    Shape shape() const { return m_shape; }
    void setAccent(const QColor& accent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

private:
    Shape m_shape;
    QColor m_accent;
};
