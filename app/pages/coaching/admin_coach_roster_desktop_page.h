#pragma once

#include "pages/players/admin_player_profile_data.h"
#include "ui/placeholder_screen.h"

class QPushButton;

// PLACEHOLDER of the coach roster shown by the desktop frame's coachRoster section, until the
// roster itself replaces this class with the same name, files and signals.
// Signals, emitted without waiting for anything: openPlayerRequested (a row was chosen) and
// addPlayerRequested ("Ajouter un joueur").
class AdminCoachRosterDesktopPage : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit AdminCoachRosterDesktopPage(QWidget* parent = nullptr);

    QPushButton* addButton() const { return m_add; }

Q_SIGNALS:
    void openPlayerRequested(const AdminPlayerProfileData& player);
    void addPlayerRequested();

private:
    QPushButton* m_add;
};
