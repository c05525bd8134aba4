#pragma once

#include "ui/card_shadow.h"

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
    QColor border() const { return m_border; }
    // Width of the outline (1 by default).
    void setBorderWidth(int width);
    int borderWidth() const { return m_borderWidth; }
    // A bar of `kAccentWidth` pixels along the rounded left edge; an invalid colour (the default)
    // draws none.
    void setAccentColor(const QColor& color);
    QColor accentColor() const { return m_accent; }
    // A soft shadow under the card, drawn from a blurred image shared by the cards of its size
    // (CardShadow).
    void setShadow(bool enabled);
    // The look of that shadow under a card with corners of `radius`.
    static ShadowLook shadowLook(int radius, bool opaqueSurface = true);

    static constexpr int kAccentWidth = 4;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Whether the fill covers the card opaquely (its shadow's middle then never shows).
    bool hasOpaqueFill() const { return m_background.isValid() && m_background.alpha() == 255; }

    int m_radius = 16;
    QColor m_background;
    QColor m_border;
    int m_borderWidth = 1;
    QColor m_accent;
};
