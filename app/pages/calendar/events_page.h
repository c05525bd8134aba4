#pragma once

#include "ui/placeholder_screen.h"

// PLACEHOLDER of the full-screen trainings and matches page ("ENTRAINEMENTS / MATCHS"), until the
// page itself replaces this class with the same name and files. No inputs; gives back no result.
class EventsPage : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit EventsPage(QWidget* parent = nullptr);
};
