#pragma once

#include "ui/selectable_chip.h"

// A chip of a choice among several (a category, a team): the chosen one shows in the accent colour.
class ChoiceChip : public SelectableChip {
    Q_OBJECT
public:
    explicit ChoiceChip(const QString& label, QWidget* parent = nullptr)
        : SelectableChip(label, false, parent)
    {
    }
};
