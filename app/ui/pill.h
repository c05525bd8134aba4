#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A short text on a coloured, rounded background: category tags, counters ("3 EQUIPES"), state
// tags ("LIVE"), and square letter badges. Painted by itself; a text wider than the room it gets
// is cut with an ellipsis, and hovering the pill then shows the whole text.
//
//   auto* tag = new Pill(QStringLiteral("U13"), theme::textDark, theme::fieldFill);
//   auto* badge = new Pill(QStringLiteral("A"), fg, bg);
//   badge->setSquare(40);                       // a 40 x 40 tile, corners of radius 10
//   badge->setCornerRadius(10);
class Pill : public QWidget {
    Q_OBJECT
public:
    Pill(const QString& text, const QColor& foreground, const QColor& background, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QColor foreground() const { return m_foreground; }
    QColor background() const { return m_background; }
    void setColors(const QColor& foreground, const QColor& background);
    // -1 (the default): fully rounded ends.
    void setCornerRadius(int radius);
    void setPadding(int horizontal, int vertical);
    void setFontPixelSize(int pixelSize);
    void setBold(bool bold);
    // A dot in the text colour before the text (a status: green "Actif", red "Inactif").
    void setDot(bool dot);
    bool hasDot() const { return m_dot; }
    // A fixed square of `side` pixels with the text centred (0: back to the text's own size).
    void setSquare(int side);
    // An icon of the icon font before the text, in the text colour (empty: none).
    void setIcon(const QString& name);
    QString icon() const { return m_icon; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Whether the text was cut when last drawn.
    bool isElided() const { return m_cut; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_foreground;
    QColor m_background;
    int m_radius = -1;
    int m_hPadding = 10;
    int m_vPadding = 4;
    int m_square = 0;
    QString m_icon;
    bool m_dot = false;
    bool m_cut = false;
};
