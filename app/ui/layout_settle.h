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

// Lets the caller style the widgets under `root` in steps of its own. Qt asks every widget it
// makes to be styled on a later turn, and the first of those requests, the root's, styles the
// whole tree at once: a screen made in one turn and styled a part a turn was still styled in one
// go. Here those requests are dropped; a widget left unstyled is styled when it is first shown.
void dropPendingPolish(QWidget* root);
