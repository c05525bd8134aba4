#pragma once

#include "ui/surface_card.h"

#include <QColor>
#include <QString>

class QLabel;
class QToolButton;

// A figure of a dashboard-like screen: an icon in a tinted square, a title and a large value, on a
// card with an optional accent bar along its left edge and an optional action icon in its top
// right corner (which emits actionTriggered()).
//
//   auto* tile = new MetricTile({.icon = "payments", .iconColor = theme::success,
//                                .iconTileColor = tinted, .title = "Recettes (Mois)"});
//   tile->setValue(QStringLiteral("1.234,50 €"));
class MetricTile : public SurfaceCard {
    Q_OBJECT
public:
    struct Look {
        QString icon; // ligature of the icon font
        QColor iconColor;
        QColor iconTileColor;
        QString title;
        QColor accentColor;  // invalid: no accent bar
        QString actionIcon;  // empty: no action
        QString actionToolTip;
    };

    explicit MetricTile(const Look& look, QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString title() const;
    QString value() const;
    // Null when the tile has no action.
    QToolButton* actionButton() const { return m_action; }

Q_SIGNALS:
    void actionTriggered();

private:
    QLabel* m_title = nullptr;
    QLabel* m_value = nullptr;
    QToolButton* m_action = nullptr;
};
