#include "ui/paged_table_card.h"

#include "ui/pager.h"
#include "ui/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kTableSidePadding = 24;

QFrame* tableSeparator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, theme::cardBorder);
    line->setPalette(p);
    return line;
}

void setTableTextColor(QLabel* label, const QColor& color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

} // namespace

PagedTableCard::PagedTableCard(QList<TableColumn> columns, QWidget* parent)
    : CardFrame(parent)
    , m_columns(std::move(columns))
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 1, 2, 4); // room for the card's shadow
    root->setSpacing(0);

    // Header strip.
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("tableHeader"));
    header->setAutoFillBackground(false);
    QList<QWidget*> titles;
    for (const TableColumn& column : m_columns) {
        auto* title = new QLabel(column.title, header);
        QFont f = title->font();
        f.setPixelSize(11);
        f.setWeight(QFont::Bold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
        title->setFont(f);
        setTableTextColor(title, theme::mutedText);
        titles.append(title);
    }
    QHBoxLayout* headerRow = layOutCells(header, m_columns, titles);
    headerRow->setContentsMargins(kTableSidePadding, 16, kTableSidePadding, 14);
    root->addWidget(header);
    root->addWidget(tableSeparator(this));

    auto* rowsHost = new QWidget(this);
    m_rowsLayout = new QVBoxLayout(rowsHost);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    root->addWidget(rowsHost);

    m_empty = new QLabel(this);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(kTableSidePadding, 36, kTableSidePadding, 36);
    setTableTextColor(m_empty, theme::mutedText);
    m_empty->hide();
    root->addWidget(m_empty);

    m_footer = new QWidget(this);
    auto* footerColumn = new QVBoxLayout(m_footer);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(0);
    footerColumn->addWidget(tableSeparator(m_footer));
    auto* footerRow = new QHBoxLayout;
    footerRow->setContentsMargins(kTableSidePadding, 14, kTableSidePadding, 16);
    m_footerLabel = new QLabel(m_footer);
    setTableTextColor(m_footerLabel, theme::mutedText);
    m_pager = new Pager(m_footer);
    footerRow->addWidget(m_footerLabel, 1);
    footerRow->addWidget(m_pager, 0, Qt::AlignRight | Qt::AlignVCenter);
    footerColumn->addLayout(footerRow);
    root->addWidget(m_footer);
    root->addStretch(1);

    connect(m_pager, &Pager::pageSelected, this, &PagedTableCard::pageSelected);
}

QHBoxLayout* PagedTableCard::layOutCells(QWidget* row, const QList<TableColumn>& columns,
                                         const QList<QWidget*>& cells)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(kTableSidePadding, 0, kTableSidePadding, 0);
    layout->setSpacing(12);
    for (int i = 0; i < columns.size(); ++i) {
        const TableColumn& column = columns.at(i);
        QWidget* cell = i < cells.size() ? cells.at(i) : nullptr;
        if (cell == nullptr) {
            cell = new QWidget(row);
        }
        cell->setParent(row);
        if (column.fixedWidth > 0) {
            cell->setFixedWidth(column.fixedWidth);
            layout->addWidget(cell, 0);
        } else {
            cell->setMinimumWidth(0);
            QSizePolicy policy = cell->sizePolicy();
            policy.setHorizontalPolicy(QSizePolicy::Ignored);
            policy.setHorizontalStretch(column.stretch);
            cell->setSizePolicy(policy);
            layout->addWidget(cell, column.stretch);
        }
        if (auto* label = qobject_cast<QLabel*>(cell)) {
            label->setAlignment(column.alignment | Qt::AlignVCenter);
        }
    }
    return layout;
}

void PagedTableCard::clearRows()
{
    for (QWidget* row : std::as_const(m_rows)) {
        m_rowsLayout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_rows.clear();
}

void PagedTableCard::setRows(const QList<QWidget*>& rows, const PageWindow& window, const QString& noun)
{
    clearRows();
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            m_rowsLayout->addWidget(tableSeparator(this));
        }
        m_rowsLayout->addWidget(rows.at(i));
        rows.at(i)->show();
        m_rows.append(rows.at(i));
    }
    m_empty->hide();
    m_footerLabel->setText(pageRangeText(window, noun));
    m_pager->setWindow(window);
    m_footer->show();
}

void PagedTableCard::showEmpty(const QString& text)
{
    clearRows();
    m_empty->setText(text);
    m_empty->show();
    m_footer->hide();
}

bool PagedTableCard::isShowingEmpty() const
{
    return !m_empty->isHidden();
}
