#include "pages/coaching/coach_convocations_page.h"

CoachConvocationsPage::CoachConvocationsPage(EventEntry event, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("CoachConvocationsPage"), QStringLiteral("Convocation"), Form::Page, parent)
    , m_event(std::move(event))
{
    setDetails({QStringLiteral("Match : ") + m_event.id, QStringLiteral("Equipe : ") + m_event.teamId,
                QStringLiteral("Adversaire : ") + m_event.matchOpponent,
                QStringLiteral("Date : ") + m_event.date + QLatin1Char(' ') + m_event.matchTime});
}
