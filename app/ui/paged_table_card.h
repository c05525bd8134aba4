#pragma once

#include "core/paging.h"
#include "ui/card_frame.h"

#include <QList>
#include <QString>

class Pager;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// One column of a table card: its title in the header strip, and either a share of the width
// (`stretch`) or a fixed width in pixels.
struct TableColumn {
    QString title;
    int stretch = 1;
    int fixedWidth = 0; // > 0: fixed width, the stretch is ignored
    Qt::Alignment alignment = Qt::AlignLeft;
};

// A white card holding a table that shows one page of a longer list: a header strip with the
// column titles, the rows of the page separated by thin lines (or a text when the list is empty),
// and a footer with "Affichage de a-b sur n <noun>" on the left and the page buttons on the right.
// Rows are widgets made by the caller; layOutCells() gives them the columns' widths.
class PagedTableCard : public CardFrame {
    Q_OBJECT
public:
    explicit PagedTableCard(QList<TableColumn> columns, QWidget* parent = nullptr);

    const QList<TableColumn>& columns() const { return m_columns; }

    // Puts one widget per column into `row` with the columns' widths and alignments (cells beyond
    // the columns are ignored; a missing cell leaves its column empty).
    static QHBoxLayout* layOutCells(QWidget* row, const QList<TableColumn>& columns,
                                    const QList<QWidget*>& cells);

    // Replaces the rows (the card takes them) and shows the footer for `window`.
    void setRows(const QList<QWidget*>& rows, const PageWindow& window, const QString& noun);
    // Shows only `text` below the header, without footer.
    void showEmpty(const QString& text);

    const QList<QWidget*>& rows() const { return m_rows; }
    bool isShowingEmpty() const;
    QLabel* emptyLabel() const { return m_empty; }
    QLabel* footerLabel() const { return m_footerLabel; }
    Pager* pager() const { return m_pager; }

Q_SIGNALS:
    // The pager asked for a page (0-based).
    void pageSelected(int page);

private:
    void clearRows();

    QList<TableColumn> m_columns;
    QVBoxLayout* m_rowsLayout;
    QList<QWidget*> m_rows;
    QLabel* m_empty;
    QWidget* m_footer;
    QLabel* m_footerLabel;
    Pager* m_pager;
};
