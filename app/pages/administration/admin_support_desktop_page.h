#pragma once

#include "ui/placeholder_screen.h"

// PLACEHOLDER of the support conversations screen shown by the desktop frame's support section,
// until the screen itself replaces this class with the same name, files and signals.
// Signal: changed, after a conversation was read, answered, resolved or purged (the frame then
// refreshes its statistics).
class AdminSupportDesktopPage : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit AdminSupportDesktopPage(QWidget* parent = nullptr);

Q_SIGNALS:
    void changed();
};
