#pragma once

#include "ui/placeholder_screen.h"

#include <QString>

// PLACEHOLDER of the user accounts screen, until the screen itself replaces this class with the
// same name, files and inputs. Inputs: `embedded` (inside the desktop frame's users section, or a
// page of its own) and `searchQuery` (put into its search field; handed again at every rebuild of
// its opener).
class UsersPage : public PlaceholderScreen {
    Q_OBJECT
public:
    UsersPage(bool embedded, QString searchQuery, QWidget* parent = nullptr);

    // The opener hands its values again at each rebuild.
    void setInputs(bool embedded, QString searchQuery);

    bool embedded() const { return m_embedded; }
    const QString& searchQuery() const { return m_searchQuery; }

private:
    void showDetails();

    bool m_embedded;
    QString m_searchQuery;
};
