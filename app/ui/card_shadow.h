#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QPixmap>
#include <QPointF>
#include <QSize>

class QWidget;

// How a soft shadow under a rounded surface looks.
struct ShadowLook {
    QColor color;          // with its alpha
    QPointF offset;        // of the shadow from the surface
    qreal blurRadius = 0;  // as QGraphicsDropShadowEffect counts it
    qreal cornerRadius = 0; // of the surface's outline (half the side for a disc)
    // The surface paints every pixel inside its outline opaquely, so the part of its shadow under it
    // never shows and is not drawn (the largest part of a card's shadow).
    bool opaqueSurface = false;

    friend bool operator==(const ShadowLook&, const ShadowLook&) = default;
};

// A soft shadow under a rounded widget, painted in nine slices (corners, stretched edges and centre,
// less what an opaque surface covers) from the blurred shadow of a small surface of the same
// look, made once and shared by every widget of that look whatever its size (a widget too small
// for slices has a whole image made once for its size); the widget itself is painted straight
// onto the window, as without a shadow. A drop-shadow effect would instead draw the widget into
// an image of its own and blur it at every repaint, which holds the interface up for tens of
// milliseconds on a page of cards.
//
//   CardShadow::attach(card, {theme::withAlpha(theme::navy, 0x14), {0, 6}, 24, 16, true});
class CardShadow : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit CardShadow(const ShadowLook& look, QObject* parent = nullptr);

    // Gives `widget` a shadow of `look` (it owns the effect); returns it.
    static CardShadow* attach(QWidget* widget, const ShadowLook& look);

    const ShadowLook& look() const { return m_look; }
    void setLook(const ShadowLook& look);
    QRectF boundingRectFor(const QRectF& rect) const override;

    // The whole shadow of a surface of `size`, drawn at shadowOrigin(look) from the surface's top
    // left, for a screen of device pixel ratio `ratio` (put together from the slices the widgets
    // paint); from the shared cache when made before.
    static QPixmap shadowImage(QSize size, const ShadowLook& look, qreal ratio = 1.0);
    static QPointF shadowOrigin(const ShadowLook& look);
    // Blurs ahead the small shadows that surfaces of `look` are drawn from (one for each parity of
    // their two sides), so that the first paint of such a surface finds them made.
    static void prepare(const ShadowLook& look, qreal ratio = 1.0);

protected:
    void draw(QPainter* painter) override;

private:
    ShadowLook m_look;
};
