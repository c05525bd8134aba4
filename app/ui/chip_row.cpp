/*
 * Builds one push button for each label and lets a flow layout wrap them. m_labels and m_chips run
 * in parallel, the button at an index showing the label at that index, and both lookup and
 * restyling rely on it. A click emits the label and leaves the selection alone; setSelected
 * changes it and emits nothing.
 */
#include "ui/chip_row.h"

#include "ui/flow_layout.h"
#include "ui/theme.h"

#include <QPushButton>

ChipRow::ChipRow(QWidget* parent)
    : QWidget(parent)
{
    new FlowLayout(this, 8, 8);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ChipRow::setChips(const QStringList& labels, const QString& selected)
{
    // Unchanged labels keep their buttons, and with them focus and hover; only the selection is
    // applied again.
    if (labels != m_labels) {
        qDeleteAll(m_chips);
        m_chips.clear();
        m_labels = labels;
        for (const QString& label : labels) {
            auto* button = new QPushButton(label, this);
            button->setObjectName(QStringLiteral("chip"));
            button->setCursor(Qt::PointingHandCursor);
            button->setFixedHeight(34);
            button->setAutoDefault(false);
            // The label is captured by value, since the loop's reference does not outlive this
            // call.
            connect(button, &QPushButton::clicked, this, [this, label] { Q_EMIT chipClicked(label); });
            layout()->addWidget(button);
            m_chips.append(button);
        }
        m_selected.clear();
    }
    setSelected(selected);
    updateGeometry();
}

void ChipRow::setSelected(const QString& label)
{
    // An unknown label clears the selection instead of keeping the previous one.
    m_selected = m_labels.contains(label) ? label : QString();
    restyle();
}

QPushButton* ChipRow::chip(const QString& label) const
{
    const auto index = m_labels.indexOf(label);
    // With duplicate labels this finds the first one, whereas restyle marks each chip that bears
    // the selected label.
    return index >= 0 ? m_chips.at(index) : nullptr;
}

int ChipRow::heightForWidth(int width) const
{
    // The height depends on how many lines the chips wrap onto at this width, which only the
    // layout knows.
    return layout()->heightForWidth(width);
}

void ChipRow::restyle()
{
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const bool selected = m_labels.at(i) == m_selected;
        QPushButton* button = m_chips.at(i);
        theme::setStyleProperty(button, "selected", selected);
    }
}
