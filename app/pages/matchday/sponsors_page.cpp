#include "pages/matchday/sponsors_page.h"

SponsorsPage::SponsorsPage(QWidget* parent)
    : PlaceholderScreen(QStringLiteral("SponsorsPage"), QStringLiteral("Sponsors"), Form::Page, parent)
{}
