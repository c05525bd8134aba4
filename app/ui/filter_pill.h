#pragma once

#include <QAbstractButton>
#include <QString>

class QVariantAnimation;

// A selectable pill with an icon (a ligature of the icon font, 16 pixels) and a bold label, for
// filter rows over a dark background. Selected: filled with a diagonal club-red gradient, white
// icon and text, a soft red shadow; not selected: a faint translucent light grey with light grey
// text. The change between the two looks takes 180 ms. The pill does not select itself when
// pressed: its owner decides (clicked() tells it) and calls setSelected().
class FilterPill : public QAbstractButton {
    Q_OBJECT
public:
    FilterPill(const QString& iconName, const QString& label, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QString iconName() const { return m_iconName; }
    QString label() const { return text(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_iconName;
    bool m_selected = false;
    qreal m_progress = 0.0; // 0: unselected look, 1: selected look
    QVariantAnimation* m_animation;
};
