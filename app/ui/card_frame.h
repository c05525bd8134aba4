#pragma once

#include <QColor>
#include <QWidget>

// A card: a rounded surface (white unless told otherwise) with a thin border and a soft shadow,
// painted behind its child widgets. The shadow is drawn inside the widget's margins, so leave a
// few pixels of contents margin for it.
class CardFrame : public QWidget {
    Q_OBJECT
public:
    explicit CardFrame(QWidget* parent = nullptr);

    void setRadius(int radius);
    int radius() const { return m_radius; }
    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    // An invalid colour draws no border.
    void setBorderColor(const QColor& color);
    void setShadow(bool shadow);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_radius = 24;
    QColor m_color;
    QColor m_border;
    bool m_shadow = true;
};
