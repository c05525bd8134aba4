#pragma once

#include "ui/placeholder_screen.h"

// PLACEHOLDER of the manual push sender ("Push"), until the page itself replaces this class with
// the same name and files. No inputs; gives back no result.
class PushSenderPage : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit PushSenderPage(QWidget* parent = nullptr);
};
