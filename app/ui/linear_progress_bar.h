#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A thin indeterminate progress bar: a segment that runs along a pale track while shown. It takes
// the whole width it is given; its height is its thickness (4 pixels by default).
class LinearProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit LinearProgressBar(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    void setThickness(int pixels);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor m_color;
    qreal m_phase = 0.0; // 0..1 over one run
    QVariantAnimation* m_animation;
};
