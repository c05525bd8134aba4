#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

// A round avatar showing initials ("MC"), optionally with a ring around it.
class InitialsAvatar : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor background;
        QColor textColor = Qt::white;
        QColor ring; // invalid: no ring
        qreal ringWidth = 2.0;
        int textPixelSize = 0; // 0: about 38 % of the diameter
    };

    InitialsAvatar(const QString& initials, int diameter, const Look& look, QWidget* parent = nullptr);

    void setInitials(const QString& initials);
    QString initials() const { return m_initials; }
    void setLook(const Look& look);
    const Look& look() const { return m_look; }

    // Paints an avatar into `box` (the ring, when there is one, inside the box's edge). Also used
    // by item delegates.
    static void paint(QPainter& painter, const QRectF& box, const QString& initials, const Look& look);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_initials;
    Look m_look;
};
