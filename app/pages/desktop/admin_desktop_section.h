#pragma once

// The sections of the administration desktop, in their order. push, slides and sponsors are only
// reached through the full-page switch; every other one is shown inside the frame.
enum class AdminDesktopSection {
    dashboard,
    coach,
    coachRoster,
    accounting,
    users,
    players,
    teams,
    events,
    access,
    push,
    slides,
    sponsors,
    settings,
    support,
};
