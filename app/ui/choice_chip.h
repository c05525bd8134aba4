#pragma once

#include <QAbstractButton>
#include <QColor>

// A selectable chip on a white surface (a category, a tag): selected, its label and border take
// the accent colour and its fill a light tint of it; otherwise a dark label on white with a light
// grey border. Like FilterPill it does not change by itself: the owner reacts to clicked() and
// calls setSelected().
class ChoiceChip : public QAbstractButton {
    Q_OBJECT
public:
    explicit ChoiceChip(const QString& label, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setAccent(const QColor& accent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected = false;
    QColor m_accent;
};
