#include "pages/calendar/events_page.h"

EventsPage::EventsPage(QWidget* parent)
    : PlaceholderScreen(QStringLiteral("EventsPage"), QStringLiteral("ENTRAINEMENTS / MATCHS"), Form::Page,
                        parent)
{}
