#include "pages/coaching/stitch_equipe_page.h"

StitchEquipePage::StitchEquipePage(EventEntry event, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("StitchEquipePage"), QStringLiteral("Composition"), Form::Page, parent)
    , m_event(std::move(event))
{
    setDetails({QStringLiteral("Match : ") + m_event.id, QStringLiteral("Adversaire : ") + m_event.matchOpponent});
}
