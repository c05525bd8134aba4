#pragma once

#include <QColor>
#include <QFrame>

// The white surface of the administration screens: a rounded card with a thin outline, painted by
// the frame itself (no graphics effect), so it stays cheap with many widgets inside.
//
//   auto* card = new CardFrame;                  // radius 16, white, outline theme::cardBorder
//   auto* column = new QVBoxLayout(card);        // the content, with margins of the caller's choice
class CardFrame : public QFrame {
    Q_OBJECT
public:
    explicit CardFrame(QWidget* parent = nullptr);

    void setCornerRadius(int radius);
    int cornerRadius() const { return m_radius; }
    void setColors(const QColor& background, const QColor& border);
    QColor background() const { return m_background; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_radius = 16;
    QColor m_background;
    QColor m_border;
};
