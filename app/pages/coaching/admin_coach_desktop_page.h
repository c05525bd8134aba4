#pragma once

#include "ui/placeholder_screen.h"

class QPushButton;

// PLACEHOLDER of the coach dashboard shown by the desktop frame's coach section, until the
// dashboard itself replaces this class with the same name, files and signals.
// Signals, emitted without waiting for anything: openEventsRequested (its events shortcuts) and
// openRosterRequested ("Voir effectif").
class AdminCoachDesktopPage : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit AdminCoachDesktopPage(QWidget* parent = nullptr);

    QPushButton* eventsButton() const { return m_events; }
    QPushButton* rosterButton() const { return m_roster; }

Q_SIGNALS:
    void openEventsRequested();
    void openRosterRequested();

private:
    QPushButton* m_events;
    QPushButton* m_roster;
};
