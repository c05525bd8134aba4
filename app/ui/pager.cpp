#include "ui/pager.h"

#include "ui/theme.h"

#include <QHBoxLayout>
#include <QPushButton>

Pager::Pager(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pager"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(6);
    m_previous = makeButton(QStringLiteral("Precedent"));
    m_next = makeButton(QStringLiteral("Suivant"));
    m_row->addWidget(m_previous);
    m_row->addWidget(m_next);
    connect(m_previous, &QPushButton::clicked, this, [this] {
        if (m_currentPage > 0) {
            Q_EMIT pageRequested(m_currentPage - 1);
        }
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (m_currentPage + 1 < m_pageCount) {
            Q_EMIT pageRequested(m_currentPage + 1);
        }
    });
    setPages(0, 0);
}

QPushButton* Pager::makeButton(const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QStringLiteral("pagerButton"));
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(32);
    return button;
}

void Pager::setPages(int pageCount, int currentPage)
{
    m_pageCount = std::max(0, pageCount);
    m_currentPage = clampPage(currentPage, m_pageCount);
    for (QPushButton* button : std::as_const(m_pages)) {
        m_row->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    m_pages.clear();
    for (int page = 0; page < m_pageCount; ++page) {
        QPushButton* button = makeButton(QString::number(page + 1));
        button->setProperty("selected", page == m_currentPage);
        button->setMinimumWidth(32);
        connect(button, &QPushButton::clicked, this, [this, page] { Q_EMIT pageRequested(page); });
        m_row->insertWidget(m_row->count() - 1, button);
        m_pages.append(button);
    }
    m_previous->setEnabled(m_currentPage > 0);
    m_next->setEnabled(m_currentPage + 1 < m_pageCount);
    setVisible(m_pageCount > 0);
    const QString base = QStringLiteral(
        "#pagerButton { border: 1px solid %1; border-radius: 10px; background: white; color: %2; padding: 0 12px;"
        " font-weight: 700; }"
        "#pagerButton:hover { background: %3; }"
        "#pagerButton:disabled { color: %4; background: white; }"
        "#pagerButton[selected=\"true\"] { background: %5; border-color: %5; color: white; }");
    setStyleSheet(base.arg(theme::hairline.name(), theme::pageText.name(), theme::softFill.name(),
                           theme::faintText.name(), theme::clubRed.name()));
}

int Pager::pageCountFor(int count, int pageSize)
{
    if (count <= 0 || pageSize <= 0) {
        return 0;
    }
    return (count - 1) / pageSize + 1;
}

int Pager::clampPage(int page, int pageCount)
{
    if (pageCount <= 0) {
        return 0;
    }
    return std::clamp(page, 0, pageCount - 1);
}

QString Pager::rangeText(int page, int pageSize, int rowsOnPage, int total, const QString& noun)
{
    const int first = page * pageSize + 1;
    const int last = page * pageSize + rowsOnPage;
    return QStringLiteral("Affichage de %1-%2 sur %3 %4").arg(first).arg(last).arg(total).arg(noun);
}
