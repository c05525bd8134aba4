#pragma once

#include "ui/placeholder_screen.h"

// PLACEHOLDER of the access requests screen, until the screen itself replaces this class with the
// same name, files and inputs. Input: `embedded` (inside the desktop frame's access section, or a
// page of its own titled "Demandes").
class AccessRequestsPage : public PlaceholderScreen {
    Q_OBJECT
public:
    explicit AccessRequestsPage(bool embedded, QWidget* parent = nullptr);

    bool embedded() const { return m_embedded; }

private:
    bool m_embedded;
};
