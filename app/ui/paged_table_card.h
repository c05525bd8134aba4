#pragma once

#include "core/paging.h"

#include <QList>
#include <QString>
#include <QWidget>

class CardFrame;
class QBoxLayout;
class QColor;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class Pager;

// A white table card with a band of column captions, a body of lines, and a footer holding the
// range text ("Affichage de 1 a 5 sur 12 equipes") and the page buttons, which go under the text
// when the row is too narrow for both. The columns share the width in fixed proportions (a caption
// wider than its column takes two lines); below a minimum width the whole card scrolls
// horizontally. The body
// shows placeholder lines (or a progress ring) while loading, a sentence when there is nothing, or the lines of the
// current page, with a divider between lines.
//
//   auto* table = new PagedTableCard({{"Nom", 25}, {"Categorie", 15}, {"Actions", 22, Qt::AlignRight}});
//   table->setMinimumTableWidth(1100);
//   table->setRows({{nameCell, categoryPill, actionsCell}, ...});   // the card takes the cells
//   table->setFooter(paging::slice(rows.size(), 5, page), QStringLiteral("equipes"));
//   connect(table, &PagedTableCard::pageRequested, this, [this](int index) { ... });
class PagedTableCard : public QWidget {
    Q_OBJECT
public:
    struct Column {
        QString caption;
        int stretch = 1;
        Qt::Alignment alignment = Qt::AlignLeft;
        int fixedWidth = 0; // > 0: this width in pixels, the stretch is ignored
        int minimumWidth = 0; // the column is never narrower (a chip that must show whole)
    };
    enum class BodyState { Placeholder, Progress, Empty, Rows };

    explicit PagedTableCard(const QList<Column>& columns, QWidget* parent = nullptr);

    // Narrower than this, the card keeps this width and scrolls horizontally (0: never scrolls).
    void setMinimumTableWidth(int width);
    int minimumTableWidth() const { return m_minimumTableWidth; }
    void setRowHeight(int height) { m_rowHeight = height; }

    // `count` grey placeholder lines.
    void showPlaceholderRows(int count);
    // A turning progress ring in `color`, centred in place of the lines.
    void showProgress(const QColor& color);
    // One sentence in place of the lines.
    void showEmptyText(const QString& text);
    // One line per entry, one cell per column in column order; missing cells stay empty.
    void setRows(const QList<QList<QWidget*>>& rows);
    // The same in two steps, for a page that spreads its work over turns: prepareRows() makes the
    // lines and styles them out of sight, setPreparedRows() puts them in place of the body's. Lines
    // prepared and not placed are the owner's to delete.
    struct PreparedRows {
        QList<QWidget*> lines;
        QList<QList<QWidget*>> cells;
    };
    PreparedRows prepareRows(const QList<QList<QWidget*>>& rows);
    void setPreparedRows(PreparedRows rows);
    // Lines that the owner built (a line that reacts to clicks as a whole, say), each laying its
    // cells out with layOutCells(); the card takes them.
    void setRowLines(const QList<QWidget*>& lines);
    // The parent to build such lines under: the card then takes them where they are. A line built
    // elsewhere is moved in, and moving a widget under the style sheet styles it and every one of
    // its children again (the better part of a page's lines' cost).
    QWidget* rowParent() const;
    const QList<QWidget*>& rowLines() const { return m_lines; }
    // Puts `cells` (one per column) into `row` with the columns' shares and alignments.
    void layOutCells(QHBoxLayout* row, const QList<QWidget*>& cells) const;
    // A whole block (an icon and a few sentences, say) in place of the lines; the card takes it.
    void showEmptyState(QWidget* content);

    BodyState bodyState() const { return m_state; }
    int rowCount() const { return static_cast<int>(m_cells.size()); }
    QWidget* cell(int row, int column) const;
    QString emptyText() const;
    QStringList captions() const;

    // The range text for `slice` and the page buttons.
    void setFooter(const paging::Slice& slice, const QString& noun,
                   paging::RangeStyle style = paging::RangeStyle::Words);
    // The footer is shown unless hidden here (a table whose empty text stands alone).
    void setFooterVisible(bool visible);
    bool isFooterVisible() const;
    QLabel* footerLabel() const { return m_footerLabel; }
    // Whether the page buttons stand beside the range text (false: under it).
    bool isFooterOnOneRow() const;
    Pager* pager() const { return m_pager; }
    QScrollArea* scrollArea() const { return m_scroll; }

Q_SIGNALS:
    void pageRequested(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void arrangeFooter();
    void clearBody();
    QWidget* makeLine(const QList<QWidget*>& cells, bool header, QWidget* parent);
    // `line` at the end of the body, under a divider unless it is the first.
    void addBodyLine(QWidget* line);

    QList<Column> m_columns;
    // Per column, its own minimum width or the width of the longest word of its caption, the larger.
    QList<int> m_minimumWidths;
    int m_minimumTableWidth = 0;
    int m_rowHeight = 72;
    // Placeholder lines still to make: a new card makes them when it first shows, as most cards
    // get their lines or their sentence before that.
    int m_pendingPlaceholders = 0;
    QScrollArea* m_scroll = nullptr;
    CardFrame* m_card = nullptr;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_footer = nullptr;
    QWidget* m_footerDivider = nullptr;
    QBoxLayout* m_footerRow = nullptr;
    QLabel* m_footerLabel = nullptr;
    Pager* m_pager = nullptr;
    QLabel* m_empty = nullptr;
    QList<QList<QWidget*>> m_cells;
    QList<QWidget*> m_lines;
    BodyState m_state = BodyState::Placeholder;
};
