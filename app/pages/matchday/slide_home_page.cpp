#include "pages/matchday/slide_home_page.h"

SlideHomePage::SlideHomePage(QStringList slideOrder, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("SlideHomePage"), QStringLiteral("Slides home"), Form::Page, parent)
    , m_slideOrder(std::move(slideOrder))
{
    setDetails({QStringLiteral("slideOrder: ") + m_slideOrder.join(QStringLiteral(", "))});
}

void SlideHomePage::closeWithOrder(QStringList order)
{
    m_slideOrder = std::move(order);
    closePage(QStringList(m_slideOrder));
}
