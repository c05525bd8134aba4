#include "pages/teams/admin_teams_content.h"

AdminTeamsContent::AdminTeamsContent(bool standalone, std::function<void()> onBack, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("AdminTeamsContent"), QStringLiteral("Equipes"), Form::Embedded,
                        parent)
    , m_standalone(standalone)
    , m_onBack(std::move(onBack))
{
    setDetails({QStringLiteral("standalone: ") + placeholderFlag(standalone),
                QStringLiteral("onBack: ") + placeholderFlag(static_cast<bool>(m_onBack))});
}
