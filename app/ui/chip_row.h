#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPushButton;

// A row of choice chips that wraps onto further lines when narrow (category filters, role
// filters, status filters). One chip may be shown as selected (filled in the club red); a click
// only reports the chip, the owner decides what is selected:
//
//   auto* chips = new ChipRow;
//   chips->setChips({"Toutes", "U11", "U13"}, "Toutes");
//   connect(chips, &ChipRow::chipClicked, this, [this](const QString& label) {
//       m_selected = label;
//       chips->setSelected(label);
//   });
class ChipRow : public QWidget {
    Q_OBJECT
public:
    explicit ChipRow(QWidget* parent = nullptr);

    // Replaces the chips (kept as they are when the labels did not change) and selects `selected`
    // (none when no chip has that label).
    void setChips(const QStringList& labels, const QString& selected);
    void setSelected(const QString& label);
    QStringList labels() const { return m_labels; }
    QString selected() const { return m_selected; }
    // The chip showing `label`, or null.
    QPushButton* chip(const QString& label) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void chipClicked(const QString& label);

private:
    void restyle();

    QStringList m_labels;
    QString m_selected;
    QList<QPushButton*> m_chips;
};
