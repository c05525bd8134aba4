#pragma once

#include "ui/placeholder_screen.h"

#include <functional>

// PLACEHOLDER of the support conversations screen shown by the desktop frame's support section,
// until the screen itself replaces this class with the same name, files and inputs.
// Input: `onChanged`, called without waiting after a conversation was read, answered, resolved or
// purged.
class AdminSupportDesktopPage : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit AdminSupportDesktopPage(std::function<void()> onChanged, QWidget* parent = nullptr);

    const std::function<void()>& onChanged() const { return m_onChanged; }

private:
    std::function<void()> m_onChanged;
};
