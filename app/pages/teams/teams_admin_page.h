#pragma once

#include <QWidget>

class AdminTeamsContent;

// The teams administration as a page of its own (from the administration home, the player
// profile's sidebar, or the desktop frame's full-page switch): the screen on the light grey page
// background with a "Retour" button that closes the page when there is a page to go back to.
class TeamsAdminPage : public QWidget {
    Q_OBJECT
public:
    explicit TeamsAdminPage(QWidget* parent = nullptr);

    AdminTeamsContent* content() const { return m_content; }

private:
    AdminTeamsContent* m_content = nullptr;
};
