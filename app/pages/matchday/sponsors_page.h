#pragma once

#include "ui/placeholder_screen.h"

// PLACEHOLDER of the sponsors page ("Sponsors"), until the page itself replaces this class with
// the same name and files. No inputs; gives back no result.
class SponsorsPage : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit SponsorsPage(QWidget* parent = nullptr);
};
