#pragma once

#include "pages/players/admin_player_profile_data.h"
#include "ui/placeholder_screen.h"

#include <functional>

class QPushButton;

// PLACEHOLDER of the coach roster shown by the desktop frame's coachRoster section, until the
// roster itself replaces this class with the same name, files and inputs.
// Inputs: `onOpenPlayer` (a row was chosen) and `onAddPlayer` ("Ajouter un joueur"), called without
// waiting.
class AdminCoachRosterDesktopPage : public PlaceholderScreen {
    Q_OBJECT
public:
    AdminCoachRosterDesktopPage(std::function<void(AdminPlayerProfileData player)> onOpenPlayer,
                                std::function<void()> onAddPlayer, QWidget* parent = nullptr);

    const std::function<void(AdminPlayerProfileData)>& onOpenPlayer() const { return m_onOpenPlayer; }
    const std::function<void()>& onAddPlayer() const { return m_onAddPlayer; }
    QPushButton* addButton() const { return m_add; }

private:
    std::function<void(AdminPlayerProfileData)> m_onOpenPlayer;
    std::function<void()> m_onAddPlayer;
    QPushButton* m_add;
};
