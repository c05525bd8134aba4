#pragma once

#include <QColor>
#include <QWidget>

// A round badge with a person's initials; the letters are 0.38 of the diameter high.
class InitialsAvatar : public QWidget {
    Q_OBJECT
public:
    InitialsAvatar(const QString& initials, int diameter, QWidget* parent = nullptr);

    const QString& initials() const { return m_initials; }
    int diameter() const { return width(); }
    void setColors(const QColor& text, const QColor& fill);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_initials;
    QColor m_text;
    QColor m_fill;
};
