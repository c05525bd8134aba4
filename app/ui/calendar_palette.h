#pragma once

#include "services/calendar_event.h"
#include "ui/theme.h"

// The colours of a kind of calendar entry (theme.h), in the order of the kinds.
inline const theme::EventPalette& calendarPalette(calendar::EventKind kind)
{
    switch (kind) {
    case calendar::EventKind::training:
        return theme::trainingPalette;
    case calendar::EventKind::match:
        return theme::matchPalette;
    case calendar::EventKind::repas:
        return theme::repasPalette;
    case calendar::EventKind::reunion:
        return theme::reunionPalette;
    case calendar::EventKind::medical:
        return theme::medicalPalette;
    }
    return theme::trainingPalette;
}
