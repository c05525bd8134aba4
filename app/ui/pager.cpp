#include "ui/pager.h"

#include "ui/icons.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

namespace {

constexpr int kButtonSide = 34;

QToolButton* makeArrow(const QString& icon, const QString& toolTip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setProperty("variant", "pagerArrow");
    QIcon both = icons::icon(icon, theme::textDark, 20);
    // The disabled arrow is drawn in the faint colour.
    both.addPixmap(icons::pixmap(icon, theme::textFaint, 20, 1.0), QIcon::Disabled);
    both.addPixmap(icons::pixmap(icon, theme::textFaint, 20, 2.0), QIcon::Disabled);
    button->setIcon(both);
    button->setIconSize(QSize(20, 20));
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(kButtonSide, kButtonSide);
    return button;
}

} // namespace

Pager::Pager(QWidget* parent)
    : QWidget(parent)
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(6);
    m_previous = makeArrow(QStringLiteral("chevron_left"), QStringLiteral("Page precedente"), this);
    m_next = makeArrow(QStringLiteral("chevron_right"), QStringLiteral("Page suivante"), this);
    m_row->addWidget(m_previous);
    m_row->addWidget(m_next);
    connect(m_previous, &QToolButton::clicked, this, [this] {
        if (m_current > 0) {
            Q_EMIT pageRequested(m_current - 1);
        }
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (m_current + 1 < pageCount()) {
            Q_EMIT pageRequested(m_current + 1);
        }
    });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setPages(1, 0);
}

void Pager::setPages(int count, int current)
{
    count = std::max(1, count);
    while (m_pages.size() > count) {
        delete m_pages.takeLast();
    }
    while (m_pages.size() < count) {
        const int index = static_cast<int>(m_pages.size());
        auto* button = new QPushButton(QString::number(index + 1), this);
        button->setObjectName(QStringLiteral("pageButton"));
        button->setProperty("current", false);
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(false);
        button->setFixedSize(kButtonSide, kButtonSide);
        connect(button, &QPushButton::clicked, this, [this, index] { Q_EMIT pageRequested(index); });
        // Between the previous arrow and the next one.
        m_row->insertWidget(m_row->count() - 1, button);
        m_pages.append(button);
    }
    m_current = std::clamp(current, 0, count - 1);
    for (int i = 0; i < count; ++i) {
        theme::setStyleProperty(m_pages.at(i), "current", i == m_current);
    }
    m_previous->setEnabled(m_current > 0);
    m_next->setEnabled(m_current + 1 < count);
}

QPushButton* Pager::pageButton(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index) : nullptr;
}
