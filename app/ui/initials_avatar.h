#pragma once

#include "ui/theme.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

// A round picture of a person: the initials in white on a dark disc, replaced by the photo at an
// address once it has been fetched (through network_image: http or https only, capped in size; a
// failed fetch keeps the initials). Photos are kept by address for the life of the process, so a list rebuilt page after
// page fetches each photo once.
//
//   auto* avatar = new InitialsAvatar(48);
//   avatar->setPerson(player.initials(), player.imageUrl());
class QPainter;

class InitialsAvatar : public QWidget {
    Q_OBJECT
public:
    explicit InitialsAvatar(int diameter, QWidget* parent = nullptr);

    // Shows `initials`, then the photo at `imageUrl` when it is not empty and can be fetched.
    void setPerson(const QString& initials, const QString& imageUrl);
    void setDiscColor(const QColor& color);
    // The colour of the initials (white by default).
    void setTextColor(const QColor& color);

    QString initials() const { return m_initials; }
    QString imageUrl() const { return m_imageUrl; }
    bool hasPhoto() const { return !m_photo.isNull(); }

    // Paints initials in `text` (white by default) on a `disc` coloured disc filling `box`, inside a
    // ring of `ring` when it is valid (an administrator's avatar). Also for lists drawn by item
    // delegates.
    static void paintInitials(QPainter& painter, const QRectF& box, const QString& initials, const QColor& disc,
                              const QColor& ring = QColor(), const QColor& text = theme::onPrimary);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showPhoto(const QString& address, const QImage& photo);

    int m_diameter;
    QColor m_disc;
    QColor m_text = theme::onPrimary;
    QString m_initials;
    QString m_imageUrl;
    QImage m_photo;
};
