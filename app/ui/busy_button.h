#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

class QLabel;
class ProgressRing;

// A filled button with an icon and a label that, while its request runs, shows a small progress
// ring in place of the icon and another label ("Envoi...").
//
//   auto* send = new BusyButton(QStringLiteral("send"), QStringLiteral("Envoyer"));
//   send->setBusy(true, QStringLiteral("Envoi..."));
class BusyButton : public QPushButton {
    Q_OBJECT
public:
    BusyButton(const QString& iconName, const QString& label, QWidget* parent = nullptr);

    // Background colour of the enabled button (the club red by default); the content is white.
    void setFillColor(const QColor& color);
    // Diameter of the ring shown while busy.
    void setRingDiameter(int diameter);
    void setBusy(bool busy, const QString& busyLabel = QString());
    bool isBusy() const { return m_busy; }
    // The label shown now.
    QString labelText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QString m_iconName;
    QString m_label;
    QColor m_fill;
    bool m_busy = false;
    QLabel* m_icon;
    ProgressRing* m_ring;
    QLabel* m_text;
};
