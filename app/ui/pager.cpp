#include "ui/pager.h"

#include "ui/icon_button.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

constexpr int kPagerButtonSize = 36;

QString pageButtonStyle(bool selected)
{
    if (selected) {
        return QStringLiteral(
                   "QPushButton { background: %1; color: #FFFFFF; border: none; border-radius: 10px; "
                   "font-size: 13px; font-weight: 700; }")
            .arg(theme::clubDarkRed.name());
    }
    return QStringLiteral("QPushButton { background: #FFFFFF; color: %1; border: 1px solid %2; "
                          "border-radius: 10px; font-size: 13px; font-weight: 600; }"
                          "QPushButton:hover { background: %3; }")
        .arg(theme::cardText.name(), theme::cardBorder.name(), theme::lightFill.name());
}

} // namespace

Pager::Pager(QWidget* parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
    , m_previous(new IconButton(QStringLiteral("chevron_left"), theme::cardText, QString(), this))
    , m_next(new IconButton(QStringLiteral("chevron_right"), theme::cardText, QString(), this))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(10);
    m_row->addWidget(m_previous);
    m_row->addWidget(m_next);
    connect(m_previous, &QAbstractButton::clicked, this, [this] {
        if (m_window.hasPrevious()) {
            Q_EMIT pageSelected(m_window.page - 1);
        }
    });
    connect(m_next, &QAbstractButton::clicked, this, [this] {
        if (m_window.hasNext()) {
            Q_EMIT pageSelected(m_window.page + 1);
        }
    });
    setWindow(PageWindow{});
}

void Pager::setWindow(const PageWindow& window)
{
    m_window = window;
    while (m_pageButtons.size() > window.pageCount) {
        delete m_pageButtons.takeLast();
    }
    while (m_pageButtons.size() < window.pageCount) {
        const int index = static_cast<int>(m_pageButtons.size());
        auto* button = new QPushButton(QString::number(index + 1), this);
        button->setFixedSize(kPagerButtonSize, kPagerButtonSize);
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, index] { Q_EMIT pageSelected(index); });
        m_row->insertWidget(index + 1, button);
        m_pageButtons.append(button);
    }
    for (int i = 0; i < m_pageButtons.size(); ++i) {
        QPushButton* button = m_pageButtons.at(i);
        const bool selected = i == window.page;
        if (button->property("selected").toBool() != selected || button->styleSheet().isEmpty()) {
            button->setProperty("selected", selected);
            button->setStyleSheet(pageButtonStyle(selected));
        }
    }
    m_previous->setEnabled(window.hasPrevious());
    m_next->setEnabled(window.hasNext());
}
