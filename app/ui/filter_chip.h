#pragma once

#include "ui/selectable_chip.h"

// A chip that is ticked or not (a kind of entry, a role): ticked, a check mark shows before its label.
class FilterChip : public SelectableChip {
    Q_OBJECT
public:
    explicit FilterChip(const QString& label, QWidget* parent = nullptr)
        : SelectableChip(label, true, parent)
    {
    }

    void setTicked(bool ticked) { setSelected(ticked); }
    bool isTicked() const { return isSelected(); }
};
