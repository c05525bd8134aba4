#pragma once

#include "ui/placeholder_screen.h"

#include <functional>

// PLACEHOLDER of the teams administration screen, until the screen itself replaces this class with
// the same name, files and inputs. Inputs: `standalone` (a page of its own, or inline in the
// desktop frame's teams section) and `onBack`, the page form's back action (absent inline).
class AdminTeamsContent : public PlaceholderScreen {
    Q_OBJECT
public:
    AdminTeamsContent(bool standalone, std::function<void()> onBack, QWidget* parent = nullptr);

    bool standalone() const { return m_standalone; }
    const std::function<void()>& onBack() const { return m_onBack; }

private:
    bool m_standalone;
    std::function<void()> m_onBack;
};
