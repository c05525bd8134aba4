#pragma once

#include "ui/surface_card.h"

#include <QList>
#include <QString>

class QHBoxLayout;
class QLabel;
class QStackedLayout;
class QVBoxLayout;
class Pager;
class ProgressRing;

// One column of a table card: its heading, its share of the width and the alignment of its cells.
struct TableColumn {
    QString title;
    int stretch = 1;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// A card holding one page of a table: a heading row, the rows of the page separated by thin
// lines (or a progress ring while loading, or an empty state), and a footer with a text on the left
// and the pager on the right. The owner pages the data, builds the row widgets and lays their
// cells out with layOutCells() so that they line up with the headings.
class PagedTableCard : public SurfaceCard {
    Q_OBJECT
public:
    explicit PagedTableCard(QList<TableColumn> columns, QWidget* parent = nullptr);

    // Puts `cells` (one per column) into `row` with the columns' widths and alignments.
    void layOutCells(QHBoxLayout* row, const QList<QWidget*>& cells) const;

    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    // Shown in the body when there is no row and nothing loads. The card takes it.
    void setEmptyState(QWidget* widget);
    // The rows of the page, top to bottom. The card takes them and deletes the previous ones.
    void setRows(const QList<QWidget*>& rows);
    const QList<QWidget*>& rows() const { return m_rows; }
    void setFooterText(const QString& text);
    QString footerText() const;

    Pager* pager() const { return m_pager; }
    const QList<QLabel*>& headerLabels() const { return m_headers; }
    QWidget* emptyState() const { return m_empty; }
    ProgressRing* progressRing() const { return m_ring; }

private:
    void refreshBody();

    QList<TableColumn> m_columns;
    QList<QLabel*> m_headers;
    QVBoxLayout* m_rowsLayout = nullptr;
    QWidget* m_rowsBox = nullptr;
    QWidget* m_loadingBox = nullptr;
    ProgressRing* m_ring = nullptr;
    QWidget* m_empty = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QList<QWidget*> m_rows;
    QLabel* m_footer = nullptr;
    Pager* m_pager = nullptr;
    bool m_loading = false;
};
