#include "ui/chip_row.h"

#include "ui/flow_layout.h"
#include "ui/theme.h"

#include <QPushButton>

namespace {

QString chipStyle(bool selected)
{
    const QColor fill = selected ? theme::clubRed : theme::cardBackground;
    const QColor text = selected ? theme::onPrimary : theme::textDark;
    const QColor border = selected ? theme::clubRed : theme::cardBorder;
    const QColor hover = selected ? theme::clubRed : theme::accentTint;
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 17px; "
                          "padding: 0 16px; font-size: 13px; font-weight: 600; }"
                          "QPushButton:hover { background: %4; }")
        .arg(fill.name(), text.name(), border.name(), hover.name());
}

} // namespace

ChipRow::ChipRow(QWidget* parent)
    : QWidget(parent)
{
    new FlowLayout(this, 8, 8);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ChipRow::setChips(const QStringList& labels, const QString& selected)
{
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
    m_selected = m_labels.contains(label) ? label : QString();
    restyle();
}

QPushButton* ChipRow::chip(const QString& label) const
{
    const auto index = m_labels.indexOf(label);
    return index >= 0 ? m_chips.at(index) : nullptr;
}

int ChipRow::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

void ChipRow::restyle()
{
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const bool selected = m_labels.at(i) == m_selected;
        QPushButton* button = m_chips.at(i);
        if (button->property("selected").isValid() && button->property("selected").toBool() == selected) {
            continue;
        }
        button->setProperty("selected", selected);
        button->setStyleSheet(chipStyle(selected));
    }
}
