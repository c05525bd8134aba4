#pragma once

#include <QAbstractButton>
#include <QColor>

// A chip that is ticked or not (a kind of entry, a role): ticked, it shows a check mark before its
// label, both in the accent colour, on a light tint of it; otherwise a dark label on white with a
// light grey border. It does not tick itself: the owner reacts to clicked() and calls setTicked().
class FilterChip : public QAbstractButton {
    Q_OBJECT
public:
    explicit FilterChip(const QString& label, QWidget* parent = nullptr);

    void setTicked(bool ticked);
    bool isTicked() const { return m_ticked; }
    void setAccent(const QColor& accent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_ticked = false;
    QColor m_accent;
};
