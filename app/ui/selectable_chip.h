#pragma once

#include <QAbstractButton>
#include <QColor>

// A chip that is selected or not: a rounded box 36 pixels high with a semi-bold label. Selected,
// its label and border take the accent colour (the club red unless told otherwise) and its fill a
// light tint of it, with a check mark before the label when the chip shows one; otherwise a dark
// label on white with a light grey border. It does not change by itself: the owner reacts to
// clicked() and calls setSelected().
class SelectableChip : public QAbstractButton {
    Q_OBJECT
public:
    SelectableChip(const QString& label, bool checkMark, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setAccent(const QColor& accent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_checkMark;
    bool m_selected = false;
    QColor m_accent;
};
