#pragma once

class QWidget;

// Fades `widget` in from transparent over `durationMs` (the cross-fade of a control that replaces
// another, such as a search button and its field); the effect is removed once the fade ends.
void fadeIn(QWidget* widget, int durationMs);
