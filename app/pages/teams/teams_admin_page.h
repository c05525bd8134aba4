#pragma once

#include "ui/placeholder_screen.h"

// PLACEHOLDER of the full-page teams administration, until the page itself replaces this class
// with the same name and files. No inputs.
class TeamsAdminPage : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit TeamsAdminPage(QWidget* parent = nullptr);
};
