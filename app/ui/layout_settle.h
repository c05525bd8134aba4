#pragma once

class QWidget;

// Gives the widgets under `root` their final places now rather than over the next turns of the
// event loop. Qt shows a widget added to the layout of a shown widget on a later turn, and redoes
// nested layouts one level a turn (each level's new size asks the level above it again), so a
// screen whose content changed in one go was painted once before its layout settled and once
// after (two repaints of the whole screen, the first with the old places). Here the widgets added
// to a layout are shown at once, then the layouts that asked to be redone are, until none asks
// (those waiting elsewhere in the program are redone with them, a turn early).
void settleLayouts(QWidget* root);
