#pragma once

#include "ui/placeholder_screen.h"

#include <functional>

class QPushButton;

// PLACEHOLDER of the coach dashboard shown by the desktop frame's coach section, until the
// dashboard itself replaces this class with the same name, files and inputs.
// Inputs: two callbacks that it calls without waiting: `onOpenEvents` (its events shortcuts) and
// `onOpenRoster` ("Voir effectif").
class AdminCoachDesktopPage : public PlaceholderScreen {
    Q_OBJECT
public:
    AdminCoachDesktopPage(std::function<void()> onOpenEvents, std::function<void()> onOpenRoster,
                          QWidget* parent = nullptr);

    const std::function<void()>& onOpenEvents() const { return m_onOpenEvents; }
    const std::function<void()>& onOpenRoster() const { return m_onOpenRoster; }
    QPushButton* eventsButton() const { return m_events; }
    QPushButton* rosterButton() const { return m_roster; }

private:
    std::function<void()> m_onOpenEvents;
    std::function<void()> m_onOpenRoster;
    QPushButton* m_events;
    QPushButton* m_roster;
};
