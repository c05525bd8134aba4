#include "pages/members/users_page.h"

UsersPage::UsersPage(bool embedded, QString searchQuery, QWidget* parent)
    : PlaceholderScreen(QStringLiteral("UsersPage"), QStringLiteral("Utilisateurs"),
                        embedded ? Form::Embedded : Form::Page, parent)
    , m_embedded(embedded)
    , m_searchQuery(std::move(searchQuery))
{
    showDetails();
}

void UsersPage::setInputs(bool embedded, QString searchQuery)
{
    noteRebuild();
    m_embedded = embedded;
    m_searchQuery = std::move(searchQuery);
    showDetails();
}

void UsersPage::showDetails()
{
    setDetails({QStringLiteral("embedded: ") + placeholderFlag(m_embedded),
                QStringLiteral("searchQuery: ") + m_searchQuery});
}
