/*
 * Builds the paging bar and paints its rounded background. The bar stores no page number:
 * setPages() turns the index it is given into the text and the button states, and a click is only
 * passed on as a signal. The text therefore stays as it is until the owner reacts and calls
 * setPages() again.
 */
#include "pages/members/access_pagination.h"

#include "ui/buttons.h"
#include "ui/labels.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace detail::access {

AccessPagination::AccessPagination(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    m_previous = buttons::make(QStringLiteral("Precedent"), QStringLiteral("chevron_left"), buttons::Kind::Secondary, this);
    m_page = labels::text(QString(), 14, QFont::Bold, theme::textDark, this);
    m_next = buttons::make(QStringLiteral("Suivant"), QStringLiteral("chevron_right"), buttons::Kind::Secondary, this);
    m_next->setLayoutDirection(Qt::RightToLeft); // the chevron after the word
    row->addWidget(m_previous);
    row->addStretch(1);
    row->addWidget(m_page);
    row->addStretch(1);
    row->addWidget(m_next);
    connect(m_previous, &QPushButton::clicked, this, &AccessPagination::previousRequested);
    connect(m_next, &QPushButton::clicked, this, &AccessPagination::nextRequested);
}

void AccessPagination::setPages(int shownPage, int pageCount)
{
    m_page->setText(QStringLiteral("Page ") + QString::number(shownPage + 1) + QStringLiteral(" / ") +
                    QString::number(pageCount));
    // Both limits are tested on the zero-based index. With 3 pages, index 0 disables the first
    // button, index 2 fails 2 < 2 and disables the second, and a single page disables both.
    m_previous->setEnabled(shownPage >= 1);
    m_next->setEnabled(shownPage < pageCount - 1);
}

QString AccessPagination::pageText() const
{
    return m_page->text();
}

void AccessPagination::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::cardBackground);
    painter.drawRoundedRect(QRectF(rect()), 16, 16);
}

} // namespace detail::access
