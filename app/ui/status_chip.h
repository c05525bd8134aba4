#pragma once

#include <QColor>
#include <QLabel>

// A small rounded chip with a short, bold, upper-case status text in its own colours.
class StatusChip : public QLabel {
    Q_OBJECT
public:
    StatusChip(const QString& text, const QColor& textColor, const QColor& fillColor, QWidget* parent = nullptr);

    void setLook(const QString& text, const QColor& textColor, const QColor& fillColor);
    QColor textColor() const { return m_text; }
    QColor fillColor() const { return m_fill; }

private:
    QColor m_text;
    QColor m_fill;
};
