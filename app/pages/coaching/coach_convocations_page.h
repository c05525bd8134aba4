#pragma once

#include "services/api/event_entry.h"
#include "ui/placeholder_screen.h"

// PLACEHOLDER of the convocation page of one match, pushed by the coach dashboard with the match's
// event, until the page itself replaces this class with the same name and files. It shows the
// match it was given and closes with "Retour".
class CoachConvocationsPage : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit CoachConvocationsPage(EventEntry event, QWidget* parent = nullptr);

    const EventEntry& event() const { return m_event; }

private:
    EventEntry m_event;
};
