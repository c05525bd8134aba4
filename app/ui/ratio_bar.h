#pragma once

#include <QColor>
#include <QWidget>

// A horizontal share bar: a track with fully rounded ends, filled from the left to `ratio`
// (0 to 1) of its width. Its height is its thickness.
class RatioBar : public QWidget {
    Q_OBJECT
public:
    RatioBar(qreal ratio, const QColor& fill, const QColor& track, int thickness, QWidget* parent = nullptr);

    void setRatio(qreal ratio);
    qreal ratio() const { return m_ratio; }
    QColor fillColor() const { return m_fill; }
    int thickness() const { return height(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_ratio = 0.0;
    QColor m_fill;
    QColor m_track;
};
