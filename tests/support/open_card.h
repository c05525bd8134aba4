#pragma once

#include "ui/overlay_dialog.h"

#include <QTest>
#include <QWidget>

// The first card of type Card shown in an overlay that is still open over `window`, waiting for it
// to appear; null when none appears in time.
template <typename Card>
Card* openCard(QWidget& window)
{
    Card* found = nullptr;
    (void)QTest::qWaitFor([&] {
        for (Card* card : window.findChildren<Card*>()) {
            if (card->isVisible() && OverlayDialog::of(card) != nullptr && !OverlayDialog::of(card)->isFinished()) {
                found = card;
                return true;
            }
        }
        return false;
    });
    return found;
}
