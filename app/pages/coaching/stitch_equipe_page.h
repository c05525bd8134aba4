#pragma once

#include "services/api/event_entry.h"
#include "ui/placeholder_screen.h"

// The composition board of one match (4-3-3), pushed by the convocation page with an event rebuilt
// from its match header.
class StitchEquipePage : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit StitchEquipePage(EventEntry event, QWidget* parent = nullptr);

    const EventEntry& event() const { return m_event; }

private:
    EventEntry m_event;
};
