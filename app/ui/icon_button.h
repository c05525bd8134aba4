#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>

class QToolButton;

// A round button showing one icon of the icon font (named by its ligature, see icons.h), with a
// light circle behind it while the mouse is over it. A disabled button draws its icon pale grey.
class IconButton : public QAbstractButton {
    Q_OBJECT
public:
    IconButton(const QString& iconName, const QColor& color, const QString& toolTip,
               QWidget* parent = nullptr);

    void setIconName(const QString& name);
    QString iconName() const { return m_iconName; }
    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    // Pixel size of the glyph (default 20) and diameter of the button (default 36).
    void setGlyphSize(int size);
    void setDiameter(int diameter);
    // The circle shown under the mouse (default: the icon colour at 10 %).
    void setHoverColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_iconName;
    QColor m_color;
    QColor m_hover;
    int m_glyphSize = 20;
    int m_diameter = 36;
    bool m_hovered = false;
    bool m_keyboardFocus = false; // focus reached with the keyboard shows a ring
};

// A round, flat button showing one icon of the icon font, with a tooltip and a tinted disc under
// the pointer: the buttons of cards and top bars.
//
//   auto* hide = makeRoundIconButton(QStringLiteral("visibility_off"), QStringLiteral("Masquer"), grey, card);
QToolButton* makeRoundIconButton(const QString& iconName, const QString& toolTip, const QColor& color,
                                 QWidget* parent = nullptr, int diameter = 38, int iconSize = 22,
                                 const QColor& hoverColor = QColor());
