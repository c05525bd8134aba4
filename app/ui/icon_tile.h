#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A rounded square tile of a tint colour with an icon of the icon font in its middle: the picture
// of a figure card or of a quick action.
//
//   auto* tile = new IconTile(QStringLiteral("emoji_events"), theme::clubRed, theme::paleRose, 44, 24);
class IconTile : public QWidget {
    Q_OBJECT
public:
    IconTile(const QString& icon, const QColor& color, const QColor& tint, int side, int iconSize,
             QWidget* parent = nullptr);

    QString icon() const { return m_icon; }
    // Corner radius (a quarter of the side by default).
    void setCornerRadius(qreal radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    QColor m_color;
    QColor m_tint;
    int m_iconSize;
    qreal m_radius;
};
