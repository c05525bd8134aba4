#include "ui/paged_table_card.h"

#include "ui/pager.h"
#include "ui/progress_ring.h"
#include "ui/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QFrame* makeTableDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("tableDivider"));
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("#tableDivider { background: %1; border: none; }").arg(theme::hairline.name()));
    return line;
}

} // namespace

PagedTableCard::PagedTableCard(QList<TableColumn> columns, QWidget* parent)
    : SurfaceCard(parent)
    , m_columns(std::move(columns))
{
    setObjectName(QStringLiteral("pagedTableCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* heading = new QWidget(this);
    auto* headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(24, 16, 24, 14);
    headingRow->setSpacing(16);
    QList<QWidget*> titles;
    for (const TableColumn& col : std::as_const(m_columns)) {
        auto* label = new QLabel(col.title, heading);
        label->setObjectName(QStringLiteral("tableHeading"));
        label->setTextFormat(Qt::PlainText);
        label->setStyleSheet(QStringLiteral("#tableHeading { color: %1; font-size: 11px; font-weight: 800;"
                                            " letter-spacing: 1px; }")
                                 .arg(theme::faintText.name()));
        m_headers.append(label);
        titles.append(label);
    }
    layOutCells(headingRow, titles);
    column->addWidget(heading);
    column->addWidget(makeTableDivider(this));

    auto* body = new QWidget(this);
    m_bodyLayout = new QVBoxLayout(body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);
    m_loadingBox = new QWidget(body);
    auto* loadingLayout = new QVBoxLayout(m_loadingBox);
    loadingLayout->setContentsMargins(0, 40, 0, 40);
    m_ring = new ProgressRing(m_loadingBox);
    m_ring->setColor(theme::clubRed);
    loadingLayout->addWidget(m_ring, 0, Qt::AlignCenter);
    m_bodyLayout->addWidget(m_loadingBox);
    m_rowsBox = new QWidget(body);
    m_rowsLayout = new QVBoxLayout(m_rowsBox);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_bodyLayout->addWidget(m_rowsBox);
    column->addWidget(body);
    column->addWidget(makeTableDivider(this));

    auto* footer = new QWidget(this);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(24, 14, 24, 16);
    m_footer = new QLabel(footer);
    m_footer->setObjectName(QStringLiteral("tableFooterText"));
    m_footer->setTextFormat(Qt::PlainText);
    m_footer->setStyleSheet(
        QStringLiteral("#tableFooterText { color: %1; font-size: 13px; }").arg(theme::mutedText.name()));
    footerRow->addWidget(m_footer, 1);
    m_pager = new Pager(footer);
    footerRow->addWidget(m_pager);
    column->addWidget(footer);
    refreshBody();
}

void PagedTableCard::layOutCells(QHBoxLayout* row, const QList<QWidget*>& cells) const
{
    for (qsizetype i = 0; i < cells.size() && i < m_columns.size(); ++i) {
        QWidget* cell = cells.at(i);
        // The columns share the width by their stretch alone, whatever their content.
        QSizePolicy policy = cell->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        cell->setSizePolicy(policy);
        if (auto* label = qobject_cast<QLabel*>(cell)) {
            label->setAlignment(m_columns.at(i).alignment | Qt::AlignVCenter);
        }
        row->addWidget(cell, m_columns.at(i).stretch);
    }
}

void PagedTableCard::setLoading(bool loading)
{
    m_loading = loading;
    refreshBody();
}

void PagedTableCard::setEmptyState(QWidget* widget)
{
    if (m_empty != nullptr) {
        m_empty->deleteLater();
    }
    m_empty = widget;
    if (widget != nullptr) {
        widget->setParent(m_rowsBox->parentWidget());
        m_bodyLayout->addWidget(widget);
    }
    refreshBody();
}

void PagedTableCard::setRows(const QList<QWidget*>& rows)
{
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_rows = rows;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            m_rowsLayout->addWidget(makeTableDivider(m_rowsBox));
        }
        rows.at(i)->setParent(m_rowsBox);
        m_rowsLayout->addWidget(rows.at(i));
    }
    refreshBody();
}

void PagedTableCard::setFooterText(const QString& text)
{
    m_footer->setText(text);
}

QString PagedTableCard::footerText() const
{
    return m_footer->text();
}

void PagedTableCard::refreshBody()
{
    m_loadingBox->setVisible(m_loading);
    m_rowsBox->setVisible(!m_loading && !m_rows.isEmpty());
    if (m_empty != nullptr) {
        m_empty->setVisible(!m_loading && m_rows.isEmpty());
    }
}
