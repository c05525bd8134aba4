/*
 * Hosts the teams screen in a padded page and turns its back request into a pop of the navigator
 * found at that moment, doing nothing when there is none or it cannot pop.
 */
#include "pages/teams/teams_admin_page.h"

#include "pages/teams/admin_teams_content.h"
#include "ui/navigator.h"

#include <QVBoxLayout>

TeamsAdminPage::TeamsAdminPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("teamsAdminPage"));
    // A QWidget subclass paints a style sheet's background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    m_content = new AdminTeamsContent(true, true, this);
    layout->addWidget(m_content);
    connect(m_content, &AdminTeamsContent::backRequested, this, [this] {
        Navigator* navigator = Navigator::of(this);
        if (navigator != nullptr && navigator->canPop()) {
            navigator->pop();
        }
    });
}
