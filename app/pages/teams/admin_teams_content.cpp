/*
 * Shows the teams administration screen and keeps it in step with the last loaded data, the
 * selected category and the page index. reload() starts a load and runLoad() stores its result;
 * view() derives from these three what the header and the table show. The constructor makes the
 * header at once and buildInSteps() adds the table and the cards on later turns, so m_tablePlaced
 * and m_built tell which parts may be touched. A coroutine that waits holds a QPointer to the
 * screen and tests it before using the screen again. m_generation and m_tableFills tell a load
 * that its result or its prepared lines are out of date. A successful change ends in reload(), and
 * m_busy blocks further changes while a deletion runs.
 */
#include "pages/teams/admin_teams_content.h"

#include "core/detached_task.h"
#include "core/loop_turn.h"

#include "pages/teams/admin_team_dialogs.h"
#include "ui/bottom_sheet.h"
#include "ui/buttons.h"
#include "ui/card_frame.h"
#include "ui/chip_row.h"
#include "ui/confirm_dialog.h"
#include "ui/elided_label.h"
#include "ui/icons.h"
#include "ui/labels.h"
#include "ui/metric_tile.h"
#include "ui/paged_table_card.h"
#include "ui/pill.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

using detail::TeamRow;
using detail::TeamsData;
using detail::TeamsView;

namespace {

// From this width on the two summary cards sit side by side.
constexpr int kWideWidth = 1100;
// The table takes the width it is given, its names and coaches cut with an ellipsis, so that its
// actions and its pages stay in sight in the desktop's content area; only narrower than this does
// it keep this width and scroll sideways.
constexpr int kTableMinimumWidth = 600;
// Lines of the table made on one turn when a load arrives.
constexpr qsizetype kLinesPerTurn = 2;

// The label is made without a parent; it gets one from the layout that the caller adds it to.
ElidedLabel* makeElided(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color)
{
    auto* label = new ElidedLabel(text);
    labels::style(label, pixelSize, weight, color);
    return label;
}

// A table cell that takes the whole width of its column, and the row of its widgets.
std::pair<QWidget*, QHBoxLayout*> makeWideCell(int spacing)
{
    auto* cell = new QWidget;
    // Expanding lets the cell grow with its column, which gives the elided labels inside it the
    // room to show more of their text.
    cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    return {cell, line};
}

// The name cell: the badge, the name and the line under it.
QWidget* makeNameCell(const TeamRow& row)
{
    const auto [cell, line] = makeWideCell(14);
    auto* badge = new Pill(detail::badgeLabel(row.name), detail::badgeForeground(row.name),
                           detail::badgeBackground(row.name), cell);
    badge->setObjectName(QStringLiteral("teamBadge"));
    badge->setFontPixelSize(15);
    badge->setBold(true);
    badge->setSquare(40);
    badge->setCornerRadius(10);
    line->addWidget(badge);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    ElidedLabel* name = makeElided(row.name, 15, QFont::Bold, theme::textDark);
    name->setObjectName(QStringLiteral("teamName"));
    ElidedLabel* subtitle = makeElided(row.subtitle, 12, QFont::Normal, theme::textMuted);
    subtitle->setObjectName(QStringLiteral("teamSubtitle"));
    texts->addWidget(name);
    texts->addWidget(subtitle);
    // The stretch gives the texts the width that the badge leaves, so a long name is cut while the
    // badge keeps its square.
    line->addLayout(texts, 1);
    return cell;
}

// Built like the name cell: the icon keeps its size and the stretch gives the label the rest of
// the width.
QWidget* makeCoachCell(const TeamRow& row)
{
    const auto [cell, line] = makeWideCell(8);
    line->addWidget(labels::icon(QStringLiteral("person"), theme::textMuted, 18, cell));
    ElidedLabel* coach = makeElided(row.coachLabel, 13, QFont::Medium, theme::textDark);
    coach->setObjectName(QStringLiteral("teamCoach"));
    line->addWidget(coach, 1);
    return cell;
}

QWidget* makeCardTitle(const QString& text)
{
    return labels::text(text, 17, QFont::Bold, theme::textDark);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Building

AdminTeamsContent::AdminTeamsContent(bool standalone, bool withBackButton, QWidget* parent)
    : QWidget(parent)
    , m_standalone(standalone)
{
    // The header's widgets must all exist before the reload() at the end, because that call
    // already writes to them through showHeader().
    setObjectName(QStringLiteral("adminTeamsContent"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("teamsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The page itself does not scroll sideways; below its minimum width the table does so inside
    // its own card.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("teamsColumn"));
    // A dynamic property that style sheet rules can select on, to style the page form and the
    // embedded form differently.
    column->setProperty("standalone", standalone);
    // A plain QWidget does not reliably paint a style sheet background without this attribute.
    column->setAttribute(Qt::WA_StyledBackground);
    scroll->viewport()->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(column);
    // Room on the right for the vertical scroll bar.
    layout->setContentsMargins(0, 0, 10, 8);
    layout->setSpacing(20);

    // 1. The back button of the page form.
    if (standalone && withBackButton) {
        m_backButton = buttons::make(QStringLiteral("Retour"), QStringLiteral("arrow_back"), buttons::Kind::Text);
        connect(m_backButton, &QPushButton::clicked, this, &AdminTeamsContent::backRequested);
        layout->addWidget(m_backButton, 0, Qt::AlignLeft);
    }

    // 2. The header.
    auto* header = new QHBoxLayout;
    header->setSpacing(16);
    auto* headerTexts = new QVBoxLayout;
    headerTexts->setSpacing(6);
    auto* crumbs = new QHBoxLayout;
    crumbs->setSpacing(4);
    crumbs->addWidget(labels::text(QStringLiteral("Equipes"), 13, QFont::DemiBold, theme::textMuted));
    crumbs->addWidget(labels::icon(QStringLiteral("chevron_right"), theme::textMuted, 16));
    // Left empty here: the text depends on the selected category and is set by showHeader(), as
    // are the description and the counter below.
    m_breadcrumb = labels::text(QString(), 13, QFont::Bold, theme::clubRed);
    m_breadcrumb->setObjectName(QStringLiteral("teamsBreadcrumb"));
    crumbs->addWidget(m_breadcrumb);
    crumbs->addStretch(1);
    headerTexts->addLayout(crumbs);
    headerTexts->addWidget(labels::text(QStringLiteral("Gestion des equipes"), 30, QFont::ExtraBold, theme::textDark));
    m_description = labels::text(QString(), 14, QFont::Normal, theme::textMuted);
    m_description->setObjectName(QStringLiteral("teamsDescription"));
    m_description->setWordWrap(true);
    headerTexts->addWidget(m_description);
    header->addLayout(headerTexts, 1);
    m_counter = new Pill(QString(), theme::clubRed, theme::accentTint);
    m_counter->setObjectName(QStringLiteral("teamsCounter"));
    m_counter->setFontPixelSize(12);
    m_counter->setBold(true);
    m_counter->setPadding(14, 8);
    header->addWidget(m_counter, 0, Qt::AlignBottom);
    m_addButton = buttons::make(QStringLiteral("Ajouter"), QStringLiteral("add"), buttons::Kind::Primary);
    connect(m_addButton, &QPushButton::clicked, this, [this] {
        // The test guards the dereference, as there is no data before the first successful load.
        // The coroutine takes its TeamsData by value, so a reload that replaces m_lastData while
        // the dialog is open does not disturb it.
        if (m_lastData) {
            detachTask(openPlusSheet(*m_lastData));
        }
    });
    header->addWidget(m_addButton, 0, Qt::AlignBottom);
    layout->addLayout(header);

    // 3. The category chips.
    m_chips = new ChipRow;
    connect(m_chips, &ChipRow::chipClicked, this, &AdminTeamsContent::selectCategory);
    layout->addWidget(m_chips);

    // 4. The buttons.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_categoryButton = buttons::make(QStringLiteral("Categorie"), QStringLiteral("settings"), buttons::Kind::Secondary);
    connect(m_categoryButton, &QPushButton::clicked, this, [this] {
        if (m_lastData) {
            detachTask(openCategorySettingsSheet(*m_lastData));
        }
    });
    m_refreshButton = buttons::make(QStringLiteral("Actualiser"), QStringLiteral("refresh"), buttons::Kind::Secondary);
    connect(m_refreshButton, &QPushButton::clicked, this, &AdminTeamsContent::reload);
    buttons->addWidget(m_categoryButton);
    buttons->addWidget(m_refreshButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // This stretch must stay the last item of the column: buildInSteps() inserts the table and the
    // cards just before it by counting from the end.
    layout->addStretch(1);
    scroll->setWidget(column);
    // The load starts before the table exists, to save time. That works because rebuild() stops
    // after the header while m_tablePlaced is false, and runLoad() holds its result back until
    // m_built is true.
    reload();
    detachTask(buildInSteps(layout));
}

// The table and the summary cards come on later turns of the event loop, so that the window keeps
// answering while the screen is put together: each part is made and styled on one turn, still out
// of sight, then placed (laid out and painted) on the next.
QCoro::Task<> AdminTeamsContent::buildInSteps(QVBoxLayout* layout)
{
    // The screen can be deleted between two turns, so each step starts by checking that it is
    // still there. The layout and its column belong to the screen and need no check of their own.
    QPointer<AdminTeamsContent> self(this);
    QWidget* column = layout->parentWidget();
    if (!co_await nextLoopTurn(self)) {
        co_return;
    }
    self->buildTable(column);
    if (!co_await nextLoopTurn(self)) {
        co_return;
    }
    // No data can have been stored yet, because runLoad() waits for m_built, so this fills the
    // table with placeholder rows.
    self->rebuildTable(self->view());
    if (!co_await nextLoopTurn(self)) {
        co_return;
    }
    // count() - 1 is the index of the closing stretch. With the header, the chips, the buttons and
    // the stretch there are 4 items: the table goes in at 3, the count becomes 5 and the error
    // card goes in at 4, which leaves the stretch last.
    layout->insertWidget(layout->count() - 1, self->m_table);
    layout->insertWidget(layout->count() - 1, self->m_errorCard);
    // From here on rebuild() refreshes the table too; before this it stops after the header.
    self->m_tablePlaced = true;
    self->showTableOrError();
    if (!co_await nextLoopTurn(self)) {
        co_return;
    }
    self->buildSummary(column);
    // Called directly, since rebuildSummary() does nothing while m_built is false.
    self->showSummary();
    // Styled with their lines, before they are placed.
    self->m_groundsCard->ensurePolished();
    self->m_rosterCard->ensurePolished();
    if (!co_await nextLoopTurn(self)) {
        co_return;
    }
    // The direction is chosen from the present width, because resizeEvent() ignores resizes that
    // come before this layout exists. At 1100 the cards sit side by side, at 1099 they are
    // stacked.
    self->m_bottomGrid =
        new QBoxLayout(self->width() >= kWideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    self->m_bottomGrid->setSpacing(20);
    layout->insertLayout(layout->count() - 1, self->m_bottomGrid);
    // The stretch factors share the free space two to one in favour of the grounds card.
    self->m_bottomGrid->addWidget(self->m_groundsCard, 2);
    self->m_bottomGrid->addWidget(self->m_rosterCard, 1);
    // Set last: it lets a waiting runLoad() go on, and lets rebuildSummary() touch the cards and
    // announce its changes.
    self->m_built = true;
    Q_EMIT self->rebuilt();
}

// Makes the table and the error card as children of the column without adding them to its layout;
// buildInSteps() does that on a later turn. showTableOrError() then decides which of the two is
// seen.
void AdminTeamsContent::buildTable(QWidget* column)
{
    // 5. The table, or the error card.
    m_table = new PagedTableCard({{QStringLiteral("Nom de l equipe"), 25},
                                  {QStringLiteral("Categorie"), 15},
                                  {QStringLiteral("Entraineur"), 18},
                                  {QStringLiteral("Actions"), 22, Qt::AlignRight}},
                                 column);
    m_table->setMinimumTableWidth(kTableMinimumWidth);
    connect(m_table, &PagedTableCard::pageRequested, this, &AdminTeamsContent::showPage);
    auto* errorCard = new CardFrame(column);
    errorCard->setObjectName(QStringLiteral("teamsErrorCard"));
    auto* errorColumn = new QHBoxLayout(errorCard);
    errorColumn->setContentsMargins(24, 28, 24, 28);
    errorColumn->setSpacing(12);
    errorColumn->addWidget(labels::icon(QStringLiteral("error_outline"), theme::clubRed, 22));
    errorColumn->addWidget(labels::text(QStringLiteral("Erreur de chargement des equipes."), 14, QFont::DemiBold,
                                    theme::textDark),
                           1);
    m_errorCard = errorCard;
    // Applying the style now moves that cost out of the turn on which the widgets are placed.
    m_table->ensurePolished();
    m_errorCard->ensurePolished();
}

// Makes both cards with no figures in them. showSummary() fills them and must run after this,
// since it writes through the pointers set here.
void AdminTeamsContent::buildSummary(QWidget* column)
{
    // 6. The summary cards.
    auto* grounds = new CardFrame(column);
    grounds->setObjectName(QStringLiteral("groundsCard"));
    auto* groundsColumn = new QVBoxLayout(grounds);
    groundsColumn->setContentsMargins(24, 22, 24, 22);
    groundsColumn->setSpacing(16);
    auto* groundsTitle = new QHBoxLayout;
    groundsTitle->setSpacing(10);
    groundsTitle->addWidget(makeCardTitle(QStringLiteral("Occupation des Terrains")));
    auto* live = new Pill(QStringLiteral("LIVE"), theme::onPrimary, theme::clubRed);
    live->setFontPixelSize(10);
    live->setBold(true);
    live->setPadding(8, 3);
    groundsTitle->addWidget(live, 0, Qt::AlignVCenter);
    groundsTitle->addStretch(1);
    groundsColumn->addLayout(groundsTitle);
    // An inner layout for the ground lines alone, so that rebuildGrounds() can clear and refill it
    // without touching the title or the stretch below.
    m_groundLines = new QVBoxLayout;
    m_groundLines->setSpacing(10);
    groundsColumn->addLayout(m_groundLines);
    groundsColumn->addStretch(1);
    m_groundsCard = grounds;

    auto* roster = new CardFrame(column);
    roster->setObjectName(QStringLiteral("totalRosterCard"));
    auto* rosterColumn = new QVBoxLayout(roster);
    rosterColumn->setContentsMargins(24, 22, 24, 22);
    rosterColumn->setSpacing(14);
    rosterColumn->addWidget(makeCardTitle(QStringLiteral("Effectif Total")));
    m_players = new MetricTile(QStringLiteral("Licencies Actifs"), MetricTile::Size::Large);
    m_players->setCaptionUppercase(true);
    m_players->setValueColor(theme::clubDarkRed);
    rosterColumn->addWidget(m_players);
    rosterColumn->addWidget(labels::divider(theme::cardBorder));
    auto* minis = new QHBoxLayout;
    minis->setSpacing(24);
    m_teams = new MetricTile(QStringLiteral("Equipes"), MetricTile::Size::Small);
    m_coaches = new MetricTile(QStringLiteral("Educateurs"), MetricTile::Size::Small);
    minis->addWidget(m_teams);
    minis->addWidget(m_coaches);
    minis->addStretch(1);
    rosterColumn->addLayout(minis);
    rosterColumn->addStretch(1);

    m_rosterCard = roster;
}

// ---------------------------------------------------------------------------------------------
// Loading

void AdminTeamsContent::reload()
{
    // Raising the number makes older loads stale. If a load runs as 1 and the refresh button is
    // pressed, the new one runs as 2; when the first arrives, 1 no longer equals m_generation and
    // its result is dropped.
    const quint64 generation = ++m_generation;
    m_loading = true;
    // m_lastData is kept, so a refresh goes on showing the earlier teams until the new ones
    // arrive.
    rebuild();
    detachTask(runLoad(generation));
}

// Fetches the data, waits until the screen is built, stores the result and shows it over several
// turns. After each wait it checks that the screen still exists and, before changing anything
// more, that its own generation is still the newest.
QCoro::Task<> AdminTeamsContent::runLoad(quint64 generation)
{
    QPointer<AdminTeamsContent> self(this);
    // The copy lives in the coroutine, so the request does not depend on a member of a screen that
    // may be deleted meanwhile.
    ApiService api = m_api;
    std::optional<TeamsData> data;
    try {
        data = co_await detail::loadTeamsData(api);
    } catch (...) {
        // The error goes no further than this. The optional stays empty, and the code below takes
        // that as a failed load, so the loading state is still ended in the normal way.
        detail::logTeamsFailure("the load", std::current_exception());
    }
    // A load is counted once the whole screen can show it.
    while (self && !self->m_built) {
        co_await nextLoopTurn();
    }
    // The screen may be gone, and only the newest load counts.
    if (!self || generation != self->m_generation) {
        co_return;
    }
    if (data) {
        self->m_lastData = std::move(*data);
        self->m_loadFailed = false;
    } else {
        // Earlier data stays in place, so a failed refresh keeps the table in sight; the error
        // card is for a failure with nothing to show.
        self->m_loadFailed = true;
    }
    // The table's lines are made and styled out of sight, a few on each turn (a line costs about a
    // millisecond), and placed together on the next; the summary cards come on the turn after; the
    // load counts once all show it.
    const TeamsView shown = self->showHeader();
    // Taken before the lines are made. placeTableLines() raises the counter at each fill, so a
    // different value later means that the table was filled in between.
    const quint64 fills = self->m_tableFills;
    TableLines lines;
    const qsizetype lineCount = shown.page.end - shown.page.begin;
    // Five rows are made as 2, 2 and 1, with first at 0, 2 and 4. The lower bound of 1 gives an
    // empty page one pass too, which yields no lines and lets the placing step show the fitting
    // text.
    for (qsizetype first = 0; first < std::max<qsizetype>(lineCount, 1); first += kLinesPerTurn) {
        if (first > 0 && !co_await nextLoopTurn(self)) {
            co_return; // the lines went with the screen
        }
        lines.append(self->makeTableLines(shown, first, kLinesPerTurn));
    }
    if (!co_await nextLoopTurn(self)) {
        co_return; // likewise
    }
    // A fill in between comes from a chip, a page change or setBusy(). The prepared lines then
    // have the wrong rows or the wrong enabled state, and since they will not be placed they have
    // to be deleted here.
    if (generation != self->m_generation || fills != self->m_tableFills) {
        // A newer load, or the table already shown again for a choice made meanwhile.
        qDeleteAll(lines.rows.lines);
        // When only the fill count moved, the table already shows this load, as m_lastData was
        // stored before the lines were made. The load therefore goes on to the summary and is
        // counted.
        if (generation != self->m_generation) {
            co_return;
        }
    } else {
        self->showTableOrError();
        self->placeTableLines(std::move(lines), shown);
    }
    co_await nextLoopTurn();
    if (!self || generation != self->m_generation) {
        co_return;
    }
    // Reached by the newest load only. A stale one returns earlier and leaves the flag set for the
    // load that replaced it.
    self->m_loading = false;
    // Raised before rebuildSummary(), which emits rebuilt(), so a listener finds the load already
    // counted.
    ++self->m_completedLoads;
    self->rebuildSummary();
}

// ---------------------------------------------------------------------------------------------
// Showing the state

TeamsView AdminTeamsContent::view() const
{
    // Worked out afresh at each call and not stored. Without data it gets a null pointer, and the
    // selected category and the page index go in uncorrected; showHeader() writes the corrections
    // back.
    return detail::viewTeams(m_lastData ? &*m_lastData : nullptr, m_selectedCategory, m_pageIndex);
}

// Shows the present state again without a request. The header comes first because it corrects the
// category and the page, and the table is then filled from the same view, so the two agree.
void AdminTeamsContent::rebuild(bool withSummary)
{
    const TeamsView shown = showHeader();
    // The parts still to come show the state once they are placed.
    if (!m_tablePlaced) {
        return;
    }
    showTableOrError();
    rebuildTable(shown);
    if (withSummary) {
        rebuildSummary();
    }
}

// Updates the header and returns the view it used. The caller should fill the table from that
// view, since it matches the corrected category and page.
TeamsView AdminTeamsContent::showHeader()
{
    const TeamsView shown = view();
    // The two corrections: a category that is gone shows every team from page 1; a page beyond the
    // last shows the last.
    m_selectedCategory = shown.selectedCategory;
    m_pageIndex = shown.page.pageIndex;

    const bool all = m_selectedCategory == detail::kAllCategories;
    m_breadcrumb->setText(all ? QStringLiteral("Toutes les equipes") : m_selectedCategory);
    m_description->setText(all ? QStringLiteral("Toutes les equipes creees dans la base sont disponibles ici.")
                               : QStringLiteral("Vue de la categorie ") + m_selectedCategory + QLatin1Char('.'));
    // The total covers all pages of the selection. French takes the plural from 2 on: "0 EQUIPE",
    // "1 EQUIPE", "2 EQUIPES".
    const int count = shown.page.total;
    m_counter->setText(QString::number(count) + (count >= 2 ? QStringLiteral(" EQUIPES") : QStringLiteral(" EQUIPE")));
    m_addButton->setEnabled(m_lastData.has_value() && !m_busy);
    m_chips->setChips(shown.categories, m_selectedCategory);
    // The settings act on one category, so the button is hidden while every team is shown, and
    // also until there is data to look the category up in.
    m_categoryButton->setVisible(!all && m_lastData.has_value());
    m_categoryButton->setEnabled(!m_busy);
    return shown;
}

// Shows exactly one of the two cards. It needs the widgets from buildTable(), so callers run it
// once the table is placed.
void AdminTeamsContent::showTableOrError()
{
    const bool failedWithoutData = !m_lastData && m_loadFailed;
    m_errorCard->setVisible(failedWithoutData);
    m_table->setVisible(!failedWithoutData);
}

void AdminTeamsContent::rebuildSummary()
{
    // Until the build is finished the cards may not exist; buildInSteps() fills them itself and
    // emits the first rebuilt().
    if (!m_built) {
        return;
    }
    showSummary();
    Q_EMIT rebuilt();
}

void AdminTeamsContent::showSummary()
{
    rebuildGrounds();
    // Without data the tiles show 0.
    m_players->setValue(m_lastData ? m_lastData->playerCount : 0);
    m_teams->setValue(m_lastData ? m_lastData->teamCount : 0);
    m_coaches->setValue(m_lastData ? m_lastData->coachCount : 0);
}

// Makes and places the lines on one turn, for a choice made by the user; runLoad() spreads the
// same two steps over several turns.
void AdminTeamsContent::rebuildTable(const TeamsView& shown)
{
    placeTableLines(makeTableLines(shown), shown);
}

// Adds a later batch at the end of each list. Batches must be appended in row order, because a
// button's position in its list is its row on the page.
void AdminTeamsContent::TableLines::append(TableLines&& more)
{
    rows.lines.append(std::move(more.rows.lines));
    rows.cells.append(std::move(more.rows.cells));
    manageButtons.append(std::move(more.manageButtons));
    deleteButtons.append(std::move(more.deleteButtons));
}

// Makes the lines for part of the shown page without placing them. `first` counts from the start
// of the page, and a range past its end is cut: with 5 rows, first 4 and count 2 give one line.
AdminTeamsContent::TableLines AdminTeamsContent::makeTableLines(const TeamsView& shown, qsizetype first,
                                                                qsizetype count)
{
    TableLines made;
    // With nothing to list the result is empty, and placeTableLines() chooses between the
    // placeholder rows and the empty text.
    if (m_lastData && !shown.visibleRows.isEmpty()) {
        QList<QList<QWidget*>> lines;
        for (const TeamRow& row : shown.pageRows().mid(first, count)) {
            auto* category = new Pill(row.category.isEmpty() ? QStringLiteral("Sans categorie") : row.category,
                                      theme::textDark, theme::fieldFill);
            category->setObjectName(QStringLiteral("teamCategory"));
            category->setPadding(12, 5);

            auto* actions = new QWidget;
            auto* actionRow = new QHBoxLayout(actions);
            actionRow->setContentsMargins(0, 0, 0, 0);
            actionRow->setSpacing(8);
            QPushButton* manage = buttons::make(QStringLiteral("Gerer"), QStringLiteral("edit"), buttons::Kind::Small);
            // The enabled state is fixed when the line is made, which is why setBusy() has the
            // lines made again.
            manage->setEnabled(!m_busy);
            auto* remove = new QPushButton;
            remove->setObjectName(QStringLiteral("deleteTeamButton"));
            remove->setToolTip(QStringLiteral("Supprimer"));
            remove->setCursor(Qt::PointingHandCursor);
            // Inside a QDialog an auto-default button can be pressed by the Enter key, which must
            // not start a deletion.
            remove->setAutoDefault(false);
            QIcon bin = icons::icon(QStringLiteral("delete"), theme::clubRed, 20);
            // Gives the disabled state its own faint picture, so the bin does not stay red while
            // it cannot be pressed.
            bin.addPixmap(icons::pixmap(QStringLiteral("delete"), theme::textFaint, 20, 2.0), QIcon::Disabled);
            remove->setIcon(bin);
            remove->setIconSize(QSize(20, 20));
            remove->setFixedSize(34, 34);
            remove->setEnabled(!m_busy);
            actionRow->addWidget(manage);
            actionRow->addWidget(remove);
            // The row is captured by value, so the button keeps its own team whatever happens to
            // the list it came from. The categories are read at the click, to offer those of the
            // latest load.
            connect(manage, &QPushButton::clicked, this, [this, row] {
                if (m_lastData && !m_busy) {
                    detachTask(openEditSheet(row, m_lastData->categories));
                }
            });
            connect(remove, &QPushButton::clicked, this, [this, row] {
                if (!m_busy) {
                    detachTask(deleteTeam(row));
                }
            });
            made.manageButtons.append(manage);
            made.deleteButtons.append(remove);
            lines.append({makeNameCell(row), category, makeCoachCell(row), actions});
        }
        made.rows = m_table->prepareRows(lines);
    }
    return made;
}

// Every fill of the table passes through here. It takes over the prepared lines and shows them, or
// else the placeholder rows or the empty text.
void AdminTeamsContent::placeTableLines(TableLines lines, const TeamsView& shown)
{
    // Tells a runLoad() that is still preparing lines that its own are out of date.
    ++m_tableFills;
    // Replaced together with the rows. In the cases without lines both lists become empty, so
    // manageButton() and deleteButton() return null and not a pointer to a button of the earlier
    // fill.
    m_manageButtons = std::move(lines.manageButtons);
    m_deleteButtons = std::move(lines.deleteButtons);
    if (!m_lastData) {
        // After a failed first load the table is hidden behind the error card, so its rows are
        // left as they are.
        if (!m_loadFailed) {
            m_table->showPlaceholderRows(detail::kTeamsPageSize);
        }
    } else if (shown.visibleRows.isEmpty()) {
        m_table->showEmptyText(QStringLiteral("Aucune equipe a afficher."));
    } else {
        m_table->setPreparedRows(std::move(lines.rows));
    }
    m_table->setFooter(shown.page, QStringLiteral("equipes"));
}

void AdminTeamsContent::rebuildGrounds()
{
    // The old lines go first; otherwise each refresh would add the grounds once more below them.
    labels::clearLayout(m_groundLines);
    const QList<detail::GroundStatusEntry> grounds =
        m_lastData ? m_lastData->groundStatuses : QList<detail::GroundStatusEntry>();
    if (grounds.isEmpty()) {
        QLabel* none = labels::text(QStringLiteral("Aucune occupation enregistree pour le moment."), 14, QFont::Normal,
                                theme::textMuted);
        none->setObjectName(QStringLiteral("groundsEmptyText"));
        m_groundLines->addWidget(none);
        return;
    }
    for (const detail::GroundStatusEntry& ground : grounds) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("groundLine"));
        line->setAttribute(Qt::WA_StyledBackground);
        auto* row = new QHBoxLayout(line);
        // No left margin, so that the coloured bar touches the edge of the line.
        row->setContentsMargins(0, 10, 14, 10);
        row->setSpacing(14);
        auto* bar = new QWidget(line);
        bar->setFixedWidth(4);
        bar->setMinimumHeight(38);
        bar->setAttribute(Qt::WA_StyledBackground);
        bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(ground.color.name()));
        row->addWidget(bar);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        ElidedLabel* name = makeElided(ground.name, 14, QFont::Bold, theme::textDark);
        name->setObjectName(QStringLiteral("groundName"));
        QLabel* status = labels::text(ground.label, 13, QFont::DemiBold, ground.color);
        status->setObjectName(QStringLiteral("groundStatus"));
        status->setWordWrap(true);
        // Room for two lines of text and 2 pixels more: a line spacing of 17 gives 36. A longer
        // status is cut off there, so one ground cannot stretch the card.
        status->setMaximumHeight(status->fontMetrics().lineSpacing() * 2 + 2);
        texts->addWidget(name);
        texts->addWidget(status);
        row->addLayout(texts, 1);
        row->addWidget(labels::icon(ground.icon, ground.color, 22, line));
        m_groundLines->addWidget(line);
    }
}

void AdminTeamsContent::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const auto direction = event->size().width() >= kWideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // The layout is made in the last build step, so earlier resizes find a null pointer;
    // buildInSteps() then picks the direction from the width of that moment.
    if (m_bottomGrid != nullptr && m_bottomGrid->direction() != direction) {
        m_bottomGrid->setDirection(direction);
    }
}

QPushButton* AdminTeamsContent::manageButton(int row) const
{
    // `row` counts from the top of the page in sight, not through all teams. Out of range, or
    // while no team is listed, the result is null.
    return row >= 0 && row < m_manageButtons.size() ? m_manageButtons.at(row) : nullptr;
}

QPushButton* AdminTeamsContent::deleteButton(int row) const
{
    return row >= 0 && row < m_deleteButtons.size() ? m_deleteButtons.at(row) : nullptr;
}

void AdminTeamsContent::selectCategory(const QString& category)
{
    m_selectedCategory = category;
    // A page of the former selection may not exist in the new one, so the list starts again at its
    // first page. No request is sent: the filter works on the data already loaded.
    m_pageIndex = 0;
    rebuild();
}

void AdminTeamsContent::clearFilters()
{
    // With every team already shown nothing happens, and the current page is kept.
    if (m_selectedCategory != detail::kAllCategories) {
        selectCategory(detail::kAllCategories);
    }
}

void AdminTeamsContent::showPage(int index)
{
    // A page beyond the last needs no check here, as showHeader() brings it back during the
    // rebuild.
    m_pageIndex = index;
    rebuild();
}

void AdminTeamsContent::setBusy(bool busy)
{
    m_busy = busy;
    // Makes the table's lines again with their buttons enabled or disabled, and updates the
    // buttons of the header and the category.
    rebuild();
}

// ---------------------------------------------------------------------------------------------
// Dialogs

QCoro::Task<> AdminTeamsContent::openPlusSheet(TeamsData data)
{
    QPointer<AdminTeamsContent> self(this);
    // The screen can be deleted while the dialog is open, and closing it without a choice gives no
    // value; both end the task.
    const auto choice = co_await detail::showAdminDialogFor<detail::AddChoiceDialog::Choice>(
        this, new detail::AddChoiceDialog, 520);
    if (!self || !choice) {
        co_return;
    }
    if (*choice == detail::AddChoiceDialog::Choice::Team) {
        co_await self->openCreateTeamSheet(data.categories);
    } else {
        co_await self->openCreateCategorySheet();
    }
}

QCoro::Task<> AdminTeamsContent::openCreateTeamSheet(QStringList categories)
{
    const detail::TeamFormValues values = detail::createTeamFormValues(categories);
    // A team form needs at least one category to choose from, so a message takes the place of the
    // dialog.
    if (values.categoryOptions.isEmpty()) {
        SnackBarHost::show(QStringLiteral("Ajoute d abord une categorie."));
        co_return;
    }
    QPointer<AdminTeamsContent> self(this);
    // The form sends the request itself. What remains here is to fetch the list again, so that the
    // new team appears with the values the server holds.
    const auto saved = co_await detail::showAdminDialogFor<bool>(
        this, new detail::TeamFormDialog(detail::TeamFormDialog::Mode::Create, m_api, values), 560);
    if (self && saved) {
        self->reload();
    }
}

QCoro::Task<> AdminTeamsContent::openEditSheet(TeamRow row, QStringList categories)
{
    // The row and the categories are parameters by value and live in the coroutine, so they
    // outlast the click that started it and the data they came from.
    QPointer<AdminTeamsContent> self(this);
    auto* dialog = new detail::TeamFormDialog(detail::TeamFormDialog::Mode::Edit, m_api,
                                              detail::editTeamFormValues(row, categories), row.id);
    const auto saved = co_await detail::showAdminDialogFor<bool>(this, dialog, 560);
    if (self && saved) {
        self->reload();
    }
}

QCoro::Task<> AdminTeamsContent::deleteTeam(TeamRow row)
{
    QPointer<AdminTeamsContent> self(this);
    const bool confirmed =
        co_await ConfirmDialog::ask(this, QStringLiteral("Supprimer cette equipe ?"),
                                    QStringLiteral("Cette action supprimera definitivement ") + row.name +
                                        QLatin1Char('.'));
    // m_busy is tested again because another deletion may have started while the question was
    // open.
    if (!self || !confirmed || self->m_busy) {
        co_return;
    }
    // Blocks other changes until the request has ended; the two outcomes below share the
    // setBusy(false) that lifts this.
    self->setBusy(true);
    ApiService api = self->m_api;
    bool deleted = false;
    try {
        // A failure throws past the next line, so `deleted` stays false and the notice is shown
        // below.
        co_await api.deleteCustomTeam(row.id);
        deleted = true;
    } catch (...) {
    }
    // Tested before anything else after the request: if the screen is gone, neither a reload nor a
    // notice follows.
    if (!self) {
        co_return;
    }
    self->setBusy(false);
    if (deleted) {
        self->reload();
    } else {
        SnackBarHost::show(detail::kApiErrorNotice);
    }
}

QCoro::Task<> AdminTeamsContent::openCreateCategorySheet()
{
    QPointer<AdminTeamsContent> self(this);
    const auto saved = co_await detail::showAdminDialogFor<bool>(this, new detail::CategoryFormDialog(m_api), 520);
    if (self && saved) {
        self->reload();
    }
}

QCoro::Task<> AdminTeamsContent::openCategorySettingsSheet(TeamsData data)
{
    // Copied before the sheet opens, so the name and the identifier still belong together if the
    // selection changes while it is open.
    const QString category = m_selectedCategory;
    if (category == detail::kAllCategories) {
        co_return;
    }
    // A category without an identifier gives an empty string, with which the sheet offers no
    // rename or delete.
    const QString id = data.categoryId(category).value_or(QString());
    QPointer<AdminTeamsContent> self(this);
    BottomSheet::Options options;
    options.dragHandle = true;
    const std::optional<std::any> answer =
        co_await BottomSheet::show(this, new detail::CategorySettingsSheet(category, id), options);
    // The pointer form of any_cast gives null for an answer of another type where the reference
    // form would throw, so a dismissed sheet and an unexpected answer end the same way.
    const auto* choice = answer ? std::any_cast<detail::CategorySettingsSheet::Choice>(&*answer) : nullptr;
    if (!self || choice == nullptr) {
        co_return;
    }
    if (*choice == detail::CategorySettingsSheet::Choice::Rename) {
        co_await self->openRenameCategorySheet(id, category);
    } else {
        co_await self->deleteCategory(id);
    }
}

QCoro::Task<> AdminTeamsContent::openRenameCategorySheet(QString categoryId, QString name)
{
    QPointer<AdminTeamsContent> self(this);
    BottomSheet::Options options;
    options.dragHandle = true;
    const std::optional<std::any> answer =
        co_await BottomSheet::show(this, new detail::RenameCategorySheet(m_api, categoryId, name), options);
    if (!self || !answer) {
        co_return;
    }
    // The selection holds the old name, which no longer exists after the rename. Going back to
    // every team avoids filtering on it, and it is set before reload() because that call redraws
    // at once.
    self->m_selectedCategory = detail::kAllCategories;
    self->m_pageIndex = 0;
    self->reload();
}

QCoro::Task<> AdminTeamsContent::deleteCategory(QString categoryId)
{
    // Tested here because another deletion may have begun while the settings sheet was open.
    if (m_busy) {
        co_return;
    }
    QPointer<AdminTeamsContent> self(this);
    setBusy(true);
    ApiService api = m_api;
    bool deleted = false;
    try {
        co_await api.deleteCustomCategory(categoryId);
        deleted = true;
    } catch (...) {
    }
    if (!self) {
        co_return;
    }
    self->setBusy(false);
    if (deleted) {
        // The selection is dropped only after a success; a failed deletion leaves the user on the
        // category and its page.
        self->m_selectedCategory = detail::kAllCategories;
        self->m_pageIndex = 0;
        self->reload();
    } else {
        SnackBarHost::show(detail::kApiErrorNotice);
    }
}
