#pragma once

#include <QColor>
#include <QWidget>

// A card of the administration screens: a rounded surface (white by default) with a thin border, a
// soft shadow and, optionally, an accent bar along its left edge. It is a plain container: give it
// a layout and children as usual.
//
//   auto* card = new SurfaceCard(this);            // white, radius 24
//   card->setAccentColor(theme::clubRed);          // 4-pixel bar along the left edge
//   auto* column = new QVBoxLayout(card);
class SurfaceCard : public QWidget {
    Q_OBJECT
public:
    explicit SurfaceCard(QWidget* parent = nullptr);

    void setRadius(int radius);
    int radius() const { return m_radius; }
    void setFillColor(const QColor& color);
    QColor fillColor() const { return m_fill; }
    // An invalid colour draws no border.
    void setBorderColor(const QColor& color);
    // An invalid colour (the default) draws no accent bar.
    void setAccentColor(const QColor& color);
    QColor accentColor() const { return m_accent; }
    void setShadowEnabled(bool enabled);

    static constexpr int kAccentWidth = 4;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_radius = 24;
    QColor m_fill;
    QColor m_border;
    QColor m_accent;
};
