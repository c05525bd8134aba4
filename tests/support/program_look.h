#pragma once

#include "ui/theme.h"

// Gives the application the program's own look, exactly as the root screen does once its first
// frame is drawn (theme::applyToApplication): the style sheet and the selection colours on the
// whole application. Every window a test shows then looks as the user sees it, the dialogs over a
// window and the menus and drop-down lists (windows of their own) included. It stays for the rest
// of the test program.
inline void useProgramLook()
{
    theme::applyToApplication();
}
