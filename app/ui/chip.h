#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A small rounded label: a role, a tag, a status. With a dot, the dot takes the text colour
// (a status pill: green dot "Actif", red dot "Inactif").
class Chip : public QWidget {
    Q_OBJECT
public:
    Chip(const QString& text, const QColor& textColor, const QColor& background, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    void setColors(const QColor& textColor, const QColor& background);
    QColor textColor() const { return m_textColor; }
    QColor background() const { return m_background; }
    void setDot(bool dot);
    bool hasDot() const { return m_dot; }
    // Pixel size of the text (default 11, bold).
    void setTextPixelSize(int size);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_textColor;
    QColor m_background;
    bool m_dot = false;
};
