/*
 * Assembles a table from ordinary widgets and box layouts: caption line, body and footer all sit
 * in one framed card inside a sideways scroll area. Header, placeholder and data lines get their
 * columns from the same layOutCells(), which is what keeps them aligned without a grid. The
 * methods that fill the body first run clearBody() and then set m_state, so one kind of content
 * replaces another whole. Rows go through prepareRows() and setPreparedRows(), or arrive ready
 * built through setRowLines(). The footer is independent of the body: setFooter() feeds it, and
 * page clicks leave through pageRequested without changing the rows here.
 */
#include "ui/paged_table_card.h"

#include "ui/card_frame.h"
#include "ui/elided_label.h"
#include "ui/labels.h"
#include "ui/pager.h"
#include "ui/progress_ring.h"
#include "ui/theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QRegularExpression>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A scroll area that only scrolls sideways and is exactly as tall as its content (plus the scroll
// bar while one is needed), so it sits in a page that scrolls vertically.
class SidewaysScrollArea : public QScrollArea {
public:
    explicit SidewaysScrollArea(QWidget* parent)
        : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("sidewaysScroll"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // With a fixed vertical policy the page's layout gives the area exactly the height of
        // sizeHint(), so a change of that hint has to be announced with updateGeometry().
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        viewport()->setAutoFillBackground(false);
    }

    // Takes ownership of `content` and listens to it: its LayoutRequest events are the sign that
    // its height may have changed.
    void watch(QWidget* content)
    {
        setWidget(content);
        content->installEventFilter(this);
    }

    QSize sizeHint() const override
    {
        const QWidget* content = widget();
        if (content == nullptr) {
            return QScrollArea::sizeHint();
        }
        // minimumWidth() is the width set explicitly on the content. With 1100 set and 900
        // available the bar is needed and its height is added; with 0 set no room is ever reserved
        // for it.
        const bool sideways = width() < content->minimumWidth();
        const int bar = sideways ? horizontalScrollBar()->sizeHint().height() : 0;
        return {content->sizeHint().width(), content->sizeHint().height() + bar};
    }
    // A minimum width of 0 lets the page become narrower than the table, which is what makes
    // scrolling possible; the height may not shrink below the hint.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest) {
            updateGeometry();
        }
        return QScrollArea::eventFilter(watched, event);
    }
    // The height hint depends on the width, but only through the need for the scroll bar. The
    // parent layout is therefore asked again only when that need changes, not on each pixel of a
    // resize.
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        const bool sideways = widget() != nullptr && width() < widget()->minimumWidth();
        if (sideways != m_sideways) {
            m_sideways = sideways;
            updateGeometry();
        }
    }

private:
    // Whether the bar was needed at the last resize.
    bool m_sideways = false;
};

// A grey rounded bar standing in for a text while the lines load.
class SkeletonBar : public QWidget {
public:
    explicit SkeletonBar(int widthPercent, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_percent(widthPercent)
    {
        setFixedHeight(14);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::fieldFill);
        // The bar paints only part of its width: 70 percent of a 200 pixel widget gives 140
        // pixels. The radius of 7 is half the fixed height of 14, so the ends are fully round.
        painter.drawRoundedRect(QRectF(0, 0, width() * m_percent / 100.0, height()), 7, 7);
    }

private:
    int m_percent;
};

} // namespace

// Builds the parts that last as long as the card; later calls replace only what is in m_body and
// update the footer. m_minimumWidths has to be complete before the header line is made, because
// layOutCells() reads it.
PagedTableCard::PagedTableCard(const QList<Column>& columns, QWidget* parent)
    : QWidget(parent)
    , m_columns(columns)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new SidewaysScrollArea(this);
    m_scroll = scroll;
    outer->addWidget(scroll);

    m_card = new CardFrame;
    m_card->setObjectName(QStringLiteral("pagedTableCard"));
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QList<QWidget*> captions;
    m_minimumWidths.clear();
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    for (const Column& c : m_columns) {
        // A caption wider than its column goes on two lines, and is cut only past them.
        auto* caption = new ElidedLabel(c.caption);
        // Styled before it is measured: the metrics below use the caption's font.
        labels::style(caption, 12, QFont::Bold, theme::textMuted);
        caption->setMaximumLines(2);
        caption->setAlignment((c.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
        caption->setObjectName(QStringLiteral("columnCaption"));
        captions.append(caption);
        // A column is never narrower than the longest word of its caption, so that no word of a
        // caption is cut while the table has its minimum width.
        const QFontMetricsF metrics(caption->font());
        qreal longestWord = 0;
        for (const QString& word : c.caption.split(spaces, Qt::SkipEmptyParts)) {
            longestWord = std::max(longestWord, metrics.horizontalAdvance(word));
        }
        // Rounded up with 2 pixels to spare: a longest word of 61.3 pixels gives 64, which wins
        // over a column minimum of 0 but not over one of 80.
        m_minimumWidths.append(std::max(c.minimumWidth, static_cast<int>(std::ceil(longestWord)) + 2));
    }
    QWidget* header = makeLine(captions, true, m_card);
    column->addWidget(header);
    column->addWidget(labels::divider(theme::cardBorder, m_card));

    auto* body = new QWidget(m_card);
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    column->addWidget(body);

    m_footerDivider = labels::divider(theme::cardBorder, m_card);
    column->addWidget(m_footerDivider);
    auto* footer = new QWidget(m_card);
    m_footer = footer;
    m_footerRow = new QBoxLayout(QBoxLayout::LeftToRight, footer);
    m_footerRow->setContentsMargins(24, 14, 24, 14);
    m_footerRow->setSpacing(12);
    m_footerLabel = new ElidedLabel(QString(), footer);
    labels::style(m_footerLabel, 13, QFont::Normal, theme::textMuted);
    m_footerLabel->setObjectName(QStringLiteral("pageRangeText"));
    m_pager = new Pager(footer);
    m_footerRow->addWidget(m_footerLabel, 1);
    m_footerRow->addWidget(m_pager);
    // The footer's own resizes tell when the text and the buttons stop or start fitting side by
    // side.
    footer->installEventFilter(this);
    column->addWidget(footer);
    connect(m_pager, &Pager::pageRequested, this, &PagedTableCard::pageRequested);

    // The card was created without a parent; the scroll area becomes its owner here.
    scroll->watch(m_card);
    m_state = BodyState::Placeholder;
    m_pendingPlaceholders = 5;
    setFooter(paging::slice(0, 1, 0), QString());
}

// Negative widths count as 0. The minimum goes on the card itself, where the scroll area reads it
// to decide whether it must scroll.
void PagedTableCard::setMinimumTableWidth(int width)
{
    m_minimumTableWidth = std::max(0, width);
    m_card->setMinimumWidth(m_minimumTableWidth);
    m_scroll->updateGeometry();
}

QWidget* PagedTableCard::makeLine(const QList<QWidget*>& cells, bool header, QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(header ? QStringLiteral("tableHeader") : QStringLiteral("tableRow"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(24, 0, 24, 0);
    layOutCells(row, cells);
    // The row height is fixed when the line is made, so setRowHeight() affects only lines made
    // afterwards.
    line->setFixedHeight(header ? 44 : m_rowHeight);
    if (header) {
        // A plain widget does not paint its palette's window colour unless it is told to fill its
        // background.
        line->setAutoFillBackground(true);
        QPalette p = line->palette();
        p.setColor(QPalette::Window, theme::tableHeader);
        line->setPalette(p);
    }
    return line;
}

// Expects `row` to be set on its widget already, since that widget becomes the parent of the
// boxes. The loop follows the columns, not the cells: a missing or null cell still gets an empty
// box that holds its place, and cells beyond the last column are not laid out.
void PagedTableCard::layOutCells(QHBoxLayout* row, const QList<QWidget*>& cells) const
{
    row->setSpacing(16);
    QWidget* owner = row->parentWidget();
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        // Each cell sits in a box whose width comes from the column's share alone.
        auto* box = new QWidget(owner);
        box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* inner = new QHBoxLayout(box);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(0);
        QWidget* cell = i < cells.size() ? cells.at(i) : nullptr;
        if (cell != nullptr) {
            const Qt::Alignment horizontal = m_columns.at(i).alignment & Qt::AlignHorizontal_Mask;
            const bool expands = cell->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
            if (horizontal & Qt::AlignHCenter) {
                // Centred: a cell that wants the room centres its own content.
                if (!expands) {
                    inner->addStretch(1);
                }
                inner->addWidget(cell, expands ? 1 : 0, Qt::AlignVCenter);
                if (!expands) {
                    inner->addStretch(1);
                }
            } else if (horizontal & Qt::AlignRight) {
                inner->addStretch(1);
                inner->addWidget(cell, 0, Qt::AlignVCenter);
            } else {
                inner->addWidget(cell, 0, Qt::AlignVCenter);
                // A cell that wants the room (a name that may be cut) takes it.
                if (cell->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag) {
                    inner->setStretch(inner->count() - 1, 1);
                } else {
                    inner->addStretch(1);
                }
            }
        }
        // A fixed width overrides both the stretch and the caption's minimum, so a long caption
        // word does not widen such a column.
        if (m_columns.at(i).fixedWidth > 0) {
            box->setFixedWidth(m_columns.at(i).fixedWidth);
            box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            row->addWidget(box);
        } else {
            box->setMinimumWidth(m_minimumWidths.value(i));
            row->addWidget(box, m_columns.at(i).stretch);
        }
    }
}

// Makes the postponed placeholders once: showPlaceholderRows() resets the count through
// clearBody(), so hiding and showing the card again does not rebuild them.
void PagedTableCard::showEvent(QShowEvent* event)
{
    if (m_pendingPlaceholders > 0) {
        showPlaceholderRows(m_pendingPlaceholders);
    }
    QWidget::showEvent(event);
}

// Drops the pointers along with the widgets they refer to, so that cell(), rowLines() and
// emptyText() do not answer from the previous body. Resetting the pending count matters as well:
// otherwise the first show would replace rows set earlier with placeholders.
void PagedTableCard::clearBody()
{
    m_pendingPlaceholders = 0;
    labels::clearLayout(m_body);
    m_cells.clear();
    m_lines.clear();
    m_empty = nullptr;
}

void PagedTableCard::showPlaceholderRows(int count)
{
    clearBody();
    m_state = BodyState::Placeholder;
    static const int widths[] = {70, 55, 60, 40};
    for (int r = 0; r < count; ++r) {
        QList<QWidget*> bars;
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            // The pattern shifts by one for each line: the first starts 70, 55, 60, 40 and the
            // second 55, 60, 40, 70.
            auto* bar = new SkeletonBar(widths[(r + c) % 4]);
            // Expanding makes layOutCells() give the bar its whole box in a left-aligned or
            // centred column, and the percentage is then taken from that width.
            bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            bars.append(bar);
        }
        addBodyLine(makeLine(bars, false, rowParent()));
    }
}

void PagedTableCard::showProgress(const QColor& color)
{
    clearBody();
    m_state = BodyState::Progress;
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("tableProgress"));
    holder->setMinimumHeight(m_rowHeight * 2);
    auto* centre = new QVBoxLayout(holder);
    auto* ring = new ProgressRing(holder);
    ring->setColor(color);
    centre->addWidget(ring, 0, Qt::AlignCenter);
    m_body->addWidget(holder);
}

void PagedTableCard::showEmptyText(const QString& text)
{
    clearBody();
    m_state = BodyState::Empty;
    m_empty = labels::text(text, 14, QFont::Normal, theme::textMuted, nullptr);
    m_empty->setObjectName(QStringLiteral("tableEmptyText"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(m_rowHeight + 24);
    m_body->addWidget(m_empty);
}

void PagedTableCard::setRows(const QList<QList<QWidget*>>& rows)
{
    setPreparedRows(prepareRows(rows));
}

// Leaves the displayed body, m_state and m_cells alone. The new lines are children of the body but
// not in its layout, so they are deleted with the card if they are never placed.
PagedTableCard::PreparedRows PagedTableCard::prepareRows(const QList<QList<QWidget*>>& rows)
{
    PreparedRows prepared;
    for (const QList<QWidget*>& cells : rows) {
        // Made under the body, and hidden until placed: a widget added to a shown one stays hidden.
        QWidget* line = makeLine(cells, false, rowParent());
        // Polishing reaches the line's children too, so the cost of styling is paid here and not
        // when the rows are swapped in.
        line->ensurePolished();
        prepared.lines.append(line);
        prepared.cells.append(cells);
    }
    return prepared;
}

void PagedTableCard::setPreparedRows(PreparedRows rows)
{
    clearBody();
    m_state = BodyState::Rows;
    for (QWidget* line : std::as_const(rows.lines)) {
        addBodyLine(line);
        // Styled already: shown with the change rather than on the next turn, which holds
        // whatever the owner does next.
        line->show();
    }
    // Stored last, because clearBody() above empties m_cells.
    m_cells = std::move(rows.cells);
}

// Only the lines are known here, not their cells: rowCount() is 0 and cell() gives null after this
// call, while rowLines() gives the lines. After setRows() it is the other way round.
void PagedTableCard::setRowLines(const QList<QWidget*>& lines)
{
    clearBody();
    m_state = BodyState::Rows;
    for (QWidget* line : lines) {
        addBodyLine(line);
    }
    m_lines = lines;
}

QWidget* PagedTableCard::rowParent() const
{
    return m_body->parentWidget();
}

// Dividers take places in the layout too: three lines make five items, with line i at index 2 * i.
// A layout index is therefore not a row number.
void PagedTableCard::addBodyLine(QWidget* line)
{
    if (m_body->count() > 0) {
        m_body->addWidget(labels::divider(theme::rowDivider, rowParent()));
    }
    m_body->addWidget(line);
}

// Shares the Empty state with showEmptyText() but leaves m_empty null, so emptyText() is an empty
// string here.
void PagedTableCard::showEmptyState(QWidget* content)
{
    clearBody();
    m_state = BodyState::Empty;
    m_body->addWidget(content);
}

// Checks the column against that row's own length, as a row may have fewer cells than there are
// columns. The result can also be null where the owner passed a null cell.
QWidget* PagedTableCard::cell(int row, int column) const
{
    if (row < 0 || row >= m_cells.size() || column < 0 || column >= m_cells.at(row).size()) {
        return nullptr;
    }
    return m_cells.at(row).at(column);
}

QString PagedTableCard::emptyText() const
{
    return m_empty != nullptr ? m_empty->text() : QString();
}

QStringList PagedTableCard::captions() const
{
    QStringList out;
    for (const Column& c : m_columns) {
        out.append(c.caption);
    }
    return out;
}

void PagedTableCard::setFooter(const paging::Slice& slice, const QString& noun, paging::RangeStyle style)
{
    m_footerLabel->setText(paging::rangeText(slice, noun, style));
    m_pager->setPages(slice.pageCount, slice.pageIndex);
    // Comes after the text and the pages are set, since both change the size hints it compares.
    arrangeFooter();
}

bool PagedTableCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_footer && event->type() == QEvent::Resize) {
        arrangeFooter();
    }
    return QWidget::eventFilter(watched, event);
}

void PagedTableCard::arrangeFooter()
{
    // The range text and the page buttons on one row while both fit whole, else the buttons under
    // the text, at the right.
    const QMargins margins = m_footerRow->contentsMargins();
    const int room = m_footer->width() - margins.left() - margins.right();
    const int needed = m_footerLabel->sizeHint().width() + m_footerRow->spacing() + m_pager->sizeHint().width();
    const bool oneRow = needed <= room;
    // Nothing to do when the direction already matches, which is the case for most resizes. As an
    // example, a text of 180, a gap of 12 and buttons of 240 need 432: a footer 480 wide has just
    // that after its margins of 24 on each side, and one of 479 puts the buttons below.
    if (oneRow == (m_footerRow->direction() == QBoxLayout::LeftToRight)) {
        return;
    }
    m_footerRow->setDirection(oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // On one row the alignment is cleared, as the label's stretch already pushes the buttons to
    // the right; in a column they need it to stay there.
    m_footerRow->setAlignment(m_pager, oneRow ? Qt::Alignment() : Qt::AlignRight);
}

bool PagedTableCard::isFooterOnOneRow() const
{
    return m_footerRow->direction() == QBoxLayout::LeftToRight;
}

void PagedTableCard::setFooterVisible(bool visible)
{
    m_footer->setVisible(visible);
    m_footerDivider->setVisible(visible);
}

bool PagedTableCard::isFooterVisible() const
{
    // Asks for the footer's own hidden flag, because isVisible() would also be false while the
    // card or its window is not shown yet.
    return !m_footer->isHidden();
}
