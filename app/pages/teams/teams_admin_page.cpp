#include "pages/teams/teams_admin_page.h"

TeamsAdminPage::TeamsAdminPage(QWidget* parent)
    : PlaceholderScreen(QStringLiteral("TeamsAdminPage"), QStringLiteral("Equipes"), Form::Page, parent)
{}
