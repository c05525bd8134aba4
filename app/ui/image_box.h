#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

// A picture in a box: from the application's own images (an asset name), from the web (an address
// from the backend, loaded through network_image: http or https only), or given directly. It covers
// or fits the box, with rounded corners; while loading, and when there is no picture, the box
// shows its placeholder (a background colour with a centred icon).
//
//   auto* logo = new ImageBox;
//   logo->setFixedSize(56, 56);
//   logo->setCornerRadius(12);
//   logo->setNetworkSource(sponsor.imageUrl);
class ImageBox : public QWidget {
    Q_OBJECT
public:
    enum class Fit {
        Cover,   // fills the box, cropped around the centre
        Contain, // whole picture inside the box
    };

    explicit ImageBox(QWidget* parent = nullptr);

    void setFit(Fit fit);
    void setCornerRadius(int radius);
    // What stands in for a missing picture: `background` (transparent: none) and the icon `iconName`
    // of the icon font at `iconSize` in `iconColor` (an empty name: no icon).
    void setPlaceholder(const QColor& background, const QString& iconName, int iconSize, const QColor& iconColor);

    // A picture shipped with the application ("assets/images/..."); a name that does not resolve
    // inside the application's resources shows the placeholder.
    void setAssetSource(const QString& name);
    // A picture from the web; anything but an http or https address shows the placeholder.
    void setNetworkSource(const QString& address);
    void setImage(const QImage& image);
    void clear();

    const QImage& image() const { return m_image; }
    bool hasImage() const { return !m_image.isNull(); }
    bool isLoading() const { return m_loading; }
    // The asset name or address last given (empty for a direct picture).
    const QString& source() const { return m_source; }

Q_SIGNALS:
    // A source finished loading: with a picture or without (the placeholder shows).
    void loadFinished(bool loaded);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void startLoad(QString address);

    Fit m_fit = Fit::Cover;
    int m_radius = 0;
    QColor m_placeholderBackground = Qt::transparent;
    QString m_placeholderIcon;
    int m_placeholderIconSize = 20;
    QColor m_placeholderIconColor = Qt::gray;
    QString m_source;
    QImage m_image;
    bool m_loading = false;
    quint64 m_generation = 0;
};
