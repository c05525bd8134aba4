#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

// A figure with its caption under it: the large head-count of a summary card or the small
// figures beside it (players, teams, coaches, amounts).
//
//   auto* players = new MetricTile(QStringLiteral("Licencies Actifs"), MetricTile::Size::Large);
//   players->setCaptionUppercase(true);          // shows LICENCIES ACTIFS
//   players->setValue(128);
class MetricTile : public QWidget {
    Q_OBJECT
public:
    enum class Size { Large, Small };

    MetricTile(const QString& caption, Size size, QWidget* parent = nullptr);

    void setValue(int value);
    void setValue(const QString& value);
    QString value() const;
    // The caption as given (captionLabel() shows it, in capitals when asked).
    QString caption() const { return m_caption; }
    void setCaptionUppercase(bool uppercase);
    void setValueColor(const QColor& color);

    QLabel* valueLabel() const { return m_value; }
    QLabel* captionLabel() const { return m_captionLabel; }

private:
    QString m_caption;
    QLabel* m_value = nullptr;
    QLabel* m_captionLabel = nullptr;
};
