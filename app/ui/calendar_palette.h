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

namespace theme {
// The administration calendar: the selected day's background in the month grid, the mini
// calendar's day numbers (dark in the month, light grey outside it) and the filter button's
// background while a filter is active.
inline const QColor calendarSelectedDay{0xFF, 0xFB, 0xFB};
inline const QColor calendarDayText{0x19, 0x1C, 0x1D};
inline const QColor calendarOtherMonthDay{0xCF, 0xD3, 0xD7};
inline const QColor calendarFilterActive{0xFB, 0xEF, 0xF2};
} // namespace theme
