#include "pages/members/access_requests_page.h"

AccessRequestsPage::AccessRequestsPage(bool embedded, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("AccessRequestsPage"), QStringLiteral("Demandes"),
                        embedded ? Form::Embedded : Form::Page, parent)
    , m_embedded(embedded)
{
    setDetails({QStringLiteral("embedded: ") + placeholderFlag(embedded)});
}
