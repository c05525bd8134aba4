/*
 * Loads a coach's squad once and shows it as key figures, a paged table and a list of scorers. The
 * constructor starts load(), which begins four reads, lets buildContent() make the empty widgets
 * meanwhile, narrows the answers to the coach's players and events, then adds attendance and match
 * statistics. The computed rows, scorers and figures are stored in members before fillContent()
 * turns them into widgets. Later page changes read those members again through fillTable(), with
 * no new request. Since the page can be destroyed during a wait, its coroutines hold a QPointer
 * and test it before touching members again.
 */
#include "pages/coaching/admin_coach_roster_desktop_page.h"

#include "core/detached_task.h"
#include "core/loop_turn.h"
#include "core/log.h"
#include "core/off_thread.h"
#include "pages/coaching/coach_dashboard_data.h"
#include "pages/coaching/coach_reads.h"
#include "services/auth_service.h"
#include "ui/card_frame.h"
#include "ui/clickable_box.h"
#include "ui/coach_palette.h"
#include "ui/elided_label.h"
#include "ui/flow_layout.h"
#include "ui/icon_tile.h"
#include "ui/icons.h"
#include "ui/initials_avatar.h"
#include "ui/labels.h"
#include "ui/paged_table_card.h"
#include "ui/pager.h"
#include "ui/pill.h"
#include "ui/progress_ring.h"
#include "ui/ratio_bar.h"
#include "ui/snack_bar_host.h"
#include "ui/transparent_scroll_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Corner radius of the cards made by rosterCard(): the four figures, the scorers and the report.
constexpr int kRadius = 22;
// Attendance reads sent together: their answers are read on this thread, and a batch of them at
// once must stay well within a frame.
constexpr qsizetype kAttendanceBatch = 24;
// The table's lines made and styled on one turn of the loop while the screen is built.
constexpr int kLinesPerTurn = 3;

// Returned without a parent: the layout that receives the card gives it one, and with it an owner.
CardFrame* rosterCard()
{
    auto* card = new CardFrame;
    card->setCornerRadius(kRadius);
    card->setColors(theme::cardBackground, theme::softBorder);
    return card;
}

// The colour argument tints the subtitle alone; the icon tile keeps the club's red on pale rose
// whatever the figure.
QWidget* miniStatCard(const QString& label, const QString& value, const QString& subtitle, const QColor& colour,
                      const QString& icon)
{
    auto* card = rosterCard();
    card->setObjectName(QStringLiteral("coachMiniStatCard"));
    // One fixed width for the four cards lets the flow layout wrap them in even columns instead of
    // stretching them.
    card->setFixedWidth(280);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->addWidget(labels::text(label, 12, QFont::Bold, theme::captionText), 1, Qt::AlignTop);
    top->addWidget(new IconTile(icon, theme::clubRed, theme::paleRose, 40, 22));
    column->addLayout(top);
    auto* valueLabel = labels::text(value, 30, QFont::ExtraBold, theme::textDark);
    valueLabel->setObjectName(QStringLiteral("miniStatValue"));
    column->addWidget(valueLabel);
    auto* subtitleLabel = labels::text(subtitle, 12, QFont::DemiBold, colour);
    subtitleLabel->setObjectName(QStringLiteral("miniStatSubtitle"));
    column->addWidget(subtitleLabel);
    return card;
}

// Used for the two plain counts of a line, matches played and assists, under headings that are
// centred too.
QLabel* centredNumber(int value)
{
    auto* label = labels::text(QString::number(value), 14, QFont::DemiBold, theme::textDark);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Fills the first column: picture or initials, then name over birth date. Both texts are elided
// labels, so a narrow table shortens them and the line keeps its height.
QWidget* playerCell(const AdminPlayerProfileData& player)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* avatar = new InitialsAvatar(40);
    avatar->setDiscColor(theme::paleRose);
    avatar->setTextColor(theme::clubRed);
    // Initials are passed when there is no picture address; with one, they are left blank and the
    // picture stands alone.
    avatar->setPerson(player.imageUrl().isEmpty() ? player.initials() : QString(), player.imageUrl());
    row->addWidget(avatar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new ElidedLabel(player.displayName());
    name->setObjectName(QStringLiteral("rosterPlayerName"));
    labels::style(name, 14, QFont::Bold, theme::textDark);
    texts->addWidget(name);
    auto* birth = new ElidedLabel(player.birthDateLabel());
    labels::style(birth, 12, QFont::Medium, theme::textMuted);
    texts->addWidget(birth);
    // The stretch gives the texts the width left after the 40 px avatar and the 12 px gap.
    row->addLayout(texts, 1);
    return box;
}

// The availability chip of a line.
Pill* statusChip(const coach_roster::AvailabilityState& state)
{
    // Bold, font size and padding all weigh on the size hint that statusColumnWidth() measures, so
    // a change of look here also moves the column's width.
    auto* chip = new Pill(state.label, state.foreground, state.background);
    chip->setObjectName(QStringLiteral("rosterStatus"));
    chip->setBold(true);
    chip->setFontPixelSize(10);
    chip->setPadding(8, 4);
    return chip;
}

// The width of the widest availability chip: the status column never cuts one.
int statusColumnWidth()
{
    int widest = 0;
    for (const auto* state : {&coach_roster::AvailabilityState::available(), &coach_roster::AvailabilityState::toVerify()}) {
        // The chip is made just to be measured and has no parent, so the unique_ptr frees it at
        // the end of each pass.
        const std::unique_ptr<Pill> chip(statusChip(*state));
        widest = std::max(widest, chip->sizeHint().width());
    }
    return widest;
}

// Shows the rate twice, as a bar and as a percentage, in the accent of the row's availability. A
// row without a rate gets a muted "--" instead, so that missing data is not read as 0 %.
QWidget* presenceCell(const coach_roster::RosterRow& row)
{
    // Tested before the optional is dereferenced for the bar and the percentage below.
    if (!row.presenceRate) {
        auto* none = labels::text(QStringLiteral("--"), 14, QFont::DemiBold, theme::textMuted);
        none->setObjectName(QStringLiteral("rosterPresence"));
        return none;
    }
    auto* box = new QWidget;
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    // The bar gives way before the percentage does in a narrow column.
    auto* bar = new RatioBar(*row.presenceRate, row.availability->accent, theme::ratioTrack, 6);
    bar->setMinimumWidth(24);
    bar->setMaximumWidth(56);
    // Widens the horizontal policy alone; the vertical one stays as the bar set it for itself.
    bar->setSizePolicy(QSizePolicy::Expanding, bar->sizePolicy().verticalPolicy());
    line->addWidget(bar, 1, Qt::AlignVCenter);
    auto* text = labels::text(coach_roster::percentText(*row.presenceRate), 13, QFont::Bold, row.availability->accent);
    text->setObjectName(QStringLiteral("rosterPresence"));
    line->addWidget(text);
    // The bar stops at 56 px; this stretch takes the rest of the column, which keeps the
    // percentage next to the bar.
    line->addStretch(1);
    return box;
}

// The scope goes through every player and event of the club: on the pool.
QCoro::Task<coach_roster::RosterScope> resolveScopeOffThread(QString uid, UsersResponse users, PlayersResponse players,
                                                             CustomTeamsResponse teams, EventsResponse events)
{
    // The lists are moved into the closure, so the pool thread works on data the closure owns and
    // touches neither the page nor its members. This is also why the parameters are taken by
    // value.
    auto work = [uid = std::move(uid), users = std::move(users.users), players = std::move(players.players),
                 teams = std::move(teams.teams), events = std::move(events.events)] {
        return coach_roster::resolveScope(coach::coachRecord(users, uid), players, teams, events);
    };
    // The caller resumes with the finished scope; it must then check that its page still exists,
    // since the wait may have outlasted it.
    co_return co_await runOffThread(std::move(work));
}

} // namespace

// Stacks three views, ring, error text and scrolled content, and starts the load. The content
// column stays empty here: buildContent() fills it later, so that creating the page costs little.
AdminCoachRosterDesktopPage::AdminCoachRosterDesktopPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AdminCoachRosterDesktopPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);

    auto* loading = new QWidget;
    auto* loadingColumn = new QVBoxLayout(loading);
    auto* ring = new ProgressRing;
    ring->setColor(theme::clubRed);
    loadingColumn->addWidget(ring, 0, Qt::AlignCenter);
    // Must be the first view added: showState() selects the ring by index 0, while the two others
    // are selected by pointer.
    m_stack->addWidget(loading);

    // Blank until showState() copies m_error into it.
    m_errorText = labels::text(QString(), 15, QFont::DemiBold, theme::textDark);
    m_errorText->setObjectName(QStringLiteral("coachRosterError"));
    m_errorText->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_errorText);

    m_scroll = makeTransparentScrollArea(this);
    m_stack->addWidget(m_scroll);
    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 4, 24);
    m_column->setSpacing(24);
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false); // setWidget turned it on: the page's grey shows through
    // m_isLoading starts as true, so this selects the ring before load() has done anything.
    showState();
    // A constructor cannot wait for a coroutine, so the task is detached; loadFinished tells when
    // it has ended.
    detachTask(load());
}

// Runs the three builders in the order of the screen, since each appends to the bottom of
// m_column. Giving a turn back after each part keeps the ring moving. The widgets hold no data
// yet: fillContent() needs them to exist, so load() waits for this first.
QCoro::Task<> AdminCoachRosterDesktopPage::buildContent()
{
    QPointer<AdminCoachRosterDesktopPage> self(this);
    using Part = void (AdminCoachRosterDesktopPage::*)(QVBoxLayout*);
    // Adding a part to the screen means adding its builder here, at the place where it must appear
    // from top to bottom.
    const Part parts[] = {&AdminCoachRosterDesktopPage::buildHeader, &AdminCoachRosterDesktopPage::buildTable,
                          &AdminCoachRosterDesktopPage::buildBottom};
    for (const Part part : parts) {
        (self->*part)(self->m_column);
        // A false answer means the page is gone; self must not be dereferenced after it.
        if (!co_await nextLoopTurn(self)) {
            co_return;
        }
    }
    // Takes the spare height when the window is taller than the content, so the parts stay packed
    // at the top.
    self->m_column->addStretch(1);
}

// Creates the title line, the empty holder of the key figures and the heading above the table. The
// title and the figures get their content from fillContent() and fillFigures(), once the category
// and the statistics are known.
void AdminCoachRosterDesktopPage::buildHeader(QVBoxLayout* column)
{
    // Header.
    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    m_title = labels::text(QString(), 26, QFont::ExtraBold, theme::textDark);
    m_title->setObjectName(QStringLiteral("coachRosterTitle"));
    titles->addWidget(m_title);
    titles->addWidget(labels::text(QStringLiteral("Gestion des performances et suivi de l effectif actuel."), 14,
                                   QFont::Medium, theme::textMuted));
    header->addLayout(titles, 1);
    m_add = new QPushButton(QStringLiteral("Ajouter un joueur"));
    m_add->setObjectName(QStringLiteral("coachRosterAddPlayer"));
    m_add->setProperty("variant", "primary");
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setIcon(icons::icon(QStringLiteral("person_add"), theme::onPrimary, 18));
    m_add->setMinimumHeight(44);
    // Signal joined to signal: the page does not open anything itself, its owner decides what
    // adding a player means.
    connect(m_add, &QPushButton::clicked, this, &AdminCoachRosterDesktopPage::addPlayerRequested);
    header->addWidget(m_add, 0, Qt::AlignVCenter);
    column->addLayout(header);

    // Key figures, wrapping when narrow.
    m_figures = new QWidget;
    // Not kept in a member: fillFigures() finds it again through m_figures->layout().
    new FlowLayout(m_figures, 20, 20);
    column->addWidget(m_figures);

    // The table.
    auto* tableTitle = new QHBoxLayout;
    tableTitle->addWidget(labels::text(QStringLiteral("Liste des Joueurs"), 18, QFont::ExtraBold, theme::textDark));
    tableTitle->addStretch(1);
    m_filter = new QToolButton;
    m_filter->setObjectName(QStringLiteral("coachRosterFilter"));
    m_filter->setAutoRaise(true);
    m_filter->setIcon(icons::icon(QStringLiteral("filter_list"), theme::textMuted, 20));
    m_download = new QToolButton;
    m_download->setObjectName(QStringLiteral("coachRosterDownload"));
    m_download->setAutoRaise(true);
    m_download->setIcon(icons::icon(QStringLiteral("download"), theme::textMuted, 20));
    tableTitle->addWidget(m_filter);
    tableTitle->addWidget(m_download);
    column->addLayout(tableTitle);
}

// Creates the table with its headings and pager but no lines. The order of the columns is a
// contract with makeRowLine(), which hands over its eight cells in the same order.
void AdminCoachRosterDesktopPage::buildTable(QVBoxLayout* column)
{
    // The status column gets the measured width of its widest chip as a minimum, besides its share
    // of the width.
    m_table = new PagedTableCard({{QStringLiteral("JOUEUR"), 30},
                                  {QStringLiteral("POSITION"), 18},
                                  {QStringLiteral("MATCHS\nJOUES"), 10, Qt::AlignCenter},
                                  {QStringLiteral("BUTS"), 8, Qt::AlignCenter},
                                  {QStringLiteral("PASSES\nD"), 10, Qt::AlignCenter},
                                  {QStringLiteral("PRESENCE\nTOTALE"), 15},
                                  {QStringLiteral("STATUS"), 12, Qt::AlignLeft, 0, statusColumnWidth()},
                                  {QStringLiteral("ACTIONS"), 7, Qt::AlignRight}},
                                 column->parentWidget()); // made where it stays: no second styling when placed
    m_table->setObjectName(QStringLiteral("coachRosterTable"));
    // The table takes the content area's width, its names cut with an ellipsis, so that its actions
    // and its pager stay in sight; only narrower than this does it scroll sideways.
    m_table->setMinimumTableWidth(640);
    m_table->pager()->setArrowTexts(QStringLiteral("Precedent"), QStringLiteral("Suivant"));
    m_table->pager()->setPageNumbersShown(false);
    m_table->pager()->setSpacing(10);
    // The table counts pages from 0 and goToPage() from 1: a request for index 2 becomes page 3.
    connect(m_table, &PagedTableCard::pageRequested, this, [this](int index) { goToPage(index + 1); });
    column->addWidget(m_table);
}

// Puts two cards side by side with equal stretch, so they share the width evenly. The report card
// is complete here; the scorers card receives its lines from fillScorers().
void AdminCoachRosterDesktopPage::buildBottom(QVBoxLayout* column)
{
    // Top scorers and report, side by side.
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(20);
    auto* scorersCard = rosterCard();
    scorersCard->setObjectName(QStringLiteral("coachTopScorersCard"));
    auto* scorersColumn = new QVBoxLayout(scorersCard);
    scorersColumn->setContentsMargins(24, 22, 24, 22);
    scorersColumn->setSpacing(16);
    scorersColumn->addWidget(labels::text(QStringLiteral("Meilleurs Buteurs"), 18, QFont::ExtraBold, theme::textDark));
    // A layout of its own inside the card, so that fillScorers() can clear the lines without
    // removing the card's title or its bottom stretch.
    m_scorers = new QVBoxLayout;
    m_scorers->setSpacing(16);
    scorersColumn->addLayout(m_scorers);
    scorersColumn->addStretch(1);
    bottom->addWidget(scorersCard, 1);

    auto* reportCard = rosterCard();
    reportCard->setObjectName(QStringLiteral("coachReportCard"));
    auto* reportColumn = new QVBoxLayout(reportCard);
    reportColumn->setContentsMargins(24, 22, 24, 22);
    reportColumn->setSpacing(12);
    // Together with the stretch after the button, this centres the report's content vertically
    // beside a taller scorers card.
    reportColumn->addStretch(1);
    reportColumn->addWidget(labels::icon(QStringLiteral("insights"), theme::clubRed, 40), 0, Qt::AlignHCenter);
    auto* reportTitle = labels::text(QStringLiteral("Analyses detaillees"), 18, QFont::ExtraBold, theme::textDark);
    reportColumn->addWidget(reportTitle, 0, Qt::AlignHCenter);
    auto* reportText = labels::text(QStringLiteral("Generez un rapport complet de performance pour cette categorie."),
                                    13, QFont::Medium, theme::textMuted);
    reportText->setAlignment(Qt::AlignCenter);
    reportText->setWordWrap(true);
    reportColumn->addWidget(reportText);
    m_report = new QPushButton(QStringLiteral("Generer Rapport PDF"));
    m_report->setObjectName(QStringLiteral("coachRosterReport"));
    m_report->setCursor(Qt::PointingHandCursor);
    m_report->setMinimumSize(220, 50);
    // The click shows a notice and starts nothing else, so the lambda captures nothing.
    connect(m_report, &QPushButton::clicked, this,
            [] { SnackBarHost::show(QStringLiteral("Le rapport PDF sera disponible prochainement.")); });
    reportColumn->addWidget(m_report, 0, Qt::AlignHCenter);
    reportColumn->addStretch(1);
    bottom->addWidget(reportCard, 1);
    column->addLayout(bottom);
}

// Maps the two state members to one of the three views. Loading wins over an error, and an error
// over the content, so callers set m_isLoading and m_error first and call this afterwards.
void AdminCoachRosterDesktopPage::showState()
{
    if (m_isLoading) {
        m_stack->setCurrentIndex(0);
        return;
    }
    if (m_error) {
        m_errorText->setText(*m_error);
        m_stack->setCurrentWidget(m_errorText);
        return;
    }
    m_stack->setCurrentWidget(m_scroll);
}

// Turns the stored results into widgets, spread over several turns so that no single one is long.
// It runs while m_isLoading is still true: the stack keeps showing the ring and a half-filled
// screen stays out of sight. Members are reached through self after the first wait, because the
// page may have gone.
QCoro::Task<> AdminCoachRosterDesktopPage::fillContent()
{
    QPointer<AdminCoachRosterDesktopPage> self(this);
    // A category label "U13" gives "Categorie U13 - Elite".
    m_title->setText(QStringLiteral("Categorie ") + m_categoryLabel + QStringLiteral(" - Elite"));
    fillFigures();
    if (!co_await nextLoopTurn(self)) {
        co_return;
    }
    // The lines of the first page are made and styled a few a turn (inside the hidden table), then
    // laid out in the table on the turn after. Left to Qt, each new line is styled on the turn
    // after it is made, all of them on the same one (about a millisecond each).
    const paging::Slice slice = paging::slice(static_cast<int>(m_rows.size()), kPageSize, m_page - 1);
    const auto pageRows = m_rows.mid(slice.begin, slice.end - slice.begin); // the rows may change meanwhile
    QList<QWidget*> lines;
    for (qsizetype i = 0; i < pageRows.size(); ++i) {
        // Ten rows give turns of 3, 3, 3 and 1 lines: the waits come before indexes 3, 6 and 9.
        // Index 0 is left out because a turn has just passed.
        if (i > 0 && i % kLinesPerTurn == 0 && !co_await nextLoopTurn(self)) {
            co_return;
        }
        QWidget* line = self->makeRowLine(pageRows[i]);
        // Forces the style onto the line and its children now, within this turn's small batch.
        line->ensurePolished();
        lines.append(line);
    }
    if (!co_await nextLoopTurn(self)) {
        co_return;
    }
    // Handed over in one call once the whole page is ready, so the table is laid out one time
    // rather than once a batch.
    self->showRowLines(lines);
    if (!co_await nextLoopTurn(self)) {
        co_return;
    }
    self->fillScorers();
    // One more turn before load() reveals the screen, so the scorers' layout is not left for the
    // moment it appears. Nothing here uses the page afterwards; load() makes the check.
    co_await nextLoopTurn();
}

// Rebuilds the four cards from m_stats.
void AdminCoachRosterDesktopPage::fillFigures()
{
    // Cleared first, or a second call would append four more cards to the old ones.
    labels::clearLayout(m_figures->layout());
    const coach_roster::RosterStats& s = m_stats;
    m_figures->layout()->addWidget(miniStatCard(QStringLiteral("TOTAL JOUEURS"), QString::number(s.totalPlayers),
                                                coach_roster::weekSubtitle(s.totalPlayers), theme::coachWeekGreen,
                                                QStringLiteral("groups")));
    // Without an average the value reads "--%" and the subtitle says there is no data, in place of
    // the 95 % target.
    m_figures->layout()->addWidget(miniStatCard(
        QStringLiteral("MOY. PRESENCE"), s.avgPresence ? coach_roster::percentText(*s.avgPresence) : QStringLiteral("--%"),
        s.avgPresence ? QStringLiteral("Objectif: 95%") : QStringLiteral("Aucune donnee"), theme::coachSubtitleBrown,
        QStringLiteral("insert_chart")));
    m_figures->layout()->addWidget(miniStatCard(QStringLiteral("BUTS TOTAUX"), QString::number(s.totalGoals),
                                                QStringLiteral("Saison reguliere"), theme::coachSubtitleBrown,
                                                QStringLiteral("flag")));
    // The right-hand number is at least 1: a roster of 20 reads "available / 20", an empty one
    // "available / 1".
    m_figures->layout()->addWidget(miniStatCard(
        QStringLiteral("DISPONIBILITE"),
        QString::number(s.available) + QStringLiteral(" / ") + QString::number(std::max(1, s.totalPlayers)),
        QString::number(s.toVerify) + QStringLiteral(" a verifier"), theme::coachVerifyRed,
        QStringLiteral("check_circle")));
}

// Rounds up: 23 rows give (23 + 9) / 10 = 3 pages and 20 rows give 29 / 10 = 2. No rows would give
// 0, raised to 1 so that page 1 is valid even in an empty table.
int AdminCoachRosterDesktopPage::pageCount() const
{
    return std::max(1, static_cast<int>((m_rows.size() + kPageSize - 1) / kPageSize));
}

// Changes the table alone; the figures and scorers describe the whole roster and do not depend on
// the page.
void AdminCoachRosterDesktopPage::goToPage(int page)
{
    // Also drops a request for the page already shown, which would remake its lines for nothing.
    if (page < 1 || page > pageCount() || page == m_page) {
        return;
    }
    m_page = page;
    fillTable();
}

// Makes the current page's lines in one go, unlike fillContent(), which spreads the first page
// over several turns.
void AdminCoachRosterDesktopPage::fillTable()
{
    // m_page counts from 1 and the slice from 0, hence the subtraction.
    const paging::Slice slice = paging::slice(static_cast<int>(m_rows.size()), kPageSize, m_page - 1);
    QList<QWidget*> lines;
    for (int i = slice.begin; i < slice.end; ++i) {
        lines.append(makeRowLine(m_rows[i]));
    }
    showRowLines(lines);
}

// The row's availability must point to a state: it is dereferenced here for the chip, and in
// presenceCell() for the accent when there is a rate.
QWidget* AdminCoachRosterDesktopPage::makeRowLine(const coach_roster::RosterRow& row)
{
    auto* line = new ClickableBox(m_table->rowParent());
    line->setObjectName(QStringLiteral("coachRosterRow"));
    line->setCursor(Qt::PointingHandCursor);
    // Same height whether the position takes one line or two, so the lines of a page stay regular.
    line->setFixedHeight(72);
    auto* cells = new QHBoxLayout(line);
    cells->setContentsMargins(24, 0, 24, 0);
    auto* goals = new Pill(QString::number(row.goals), theme::clubRed, theme::paleRose);
    goals->setBold(true);
    Pill* status = statusChip(*row.availability);
    auto* position = new ElidedLabel(row.position);
    position->setMaximumLines(2);
    labels::style(position, 13, QFont::Medium, theme::textMuted);
    // Eight cells for the eight headings of buildTable(), in the same order; a cell added or moved
    // here needs the same change there.
    m_table->layOutCells(cells, {playerCell(row.player), position, centredNumber(row.matchesPlayed), goals,
                                 centredNumber(row.assists), presenceCell(row), status,
                                 labels::icon(QStringLiteral("more_vert"), theme::textFaint, 20)});
    // Copied into the click handler, since the row reference is not valid for as long as the line
    // can be clicked: fillContent() passes rows from a local list.
    const AdminPlayerProfileData player = row.player;
    connect(line, &ClickableBox::clicked, this, [this, player] { Q_EMIT openPlayerRequested(player); });
    return line;
}

// Last step of both fillTable() and fillContent(). The lines must be those of the current m_page,
// because the footer is worked out again from m_page and not from the list received.
void AdminCoachRosterDesktopPage::showRowLines(const QList<QWidget*>& lines)
{
    const paging::Slice slice = paging::slice(static_cast<int>(m_rows.size()), kPageSize, m_page - 1);
    // With no player in the category a sentence takes the place of the lines; the footer below is
    // set in both cases.
    if (slice.total == 0) {
        m_table->showEmptyText(QStringLiteral("Aucun joueur dans cette categorie."));
    } else {
        m_table->setRowLines(lines);
    }
    m_table->setFooter(slice, QStringLiteral("joueurs"));
}

// Draws one tile per scorer: rank, name and goals over a bar measured against the first of the
// list.
void AdminCoachRosterDesktopPage::fillScorers()
{
    labels::clearLayout(m_scorers);
    // Returns before first() is called below, which needs a list that is not empty.
    if (m_topScorers.isEmpty()) {
        auto* none = labels::text(QStringLiteral("Aucun buteur disponible pour cette categorie."), 13, QFont::Medium,
                                  theme::textMuted);
        none->setObjectName(QStringLiteral("coachNoScorer"));
        m_scorers->addWidget(none);
        return;
    }
    // The first entry sets the full length, so the list must come with its highest score first:
    // with 12 and 9 goals the bars are filled to 1.0 and 0.75.
    const int maxGoals = m_topScorers.first().goals;
    for (int i = 0; i < m_topScorers.size(); ++i) {
        const coach_roster::TopScorerRow& scorer = m_topScorers[i];
        auto* tile = new QWidget;
        tile->setObjectName(QStringLiteral("coachTopScorer"));
        auto* column = new QVBoxLayout(tile);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        line->addWidget(labels::text(QString::number(i + 1), 16, QFont::ExtraBold, theme::clubRed));
        auto* name = new ElidedLabel(scorer.name);
        labels::style(name, 14, QFont::Bold, theme::textDark);
        line->addWidget(name, 1);
        line->addWidget(labels::text(QString::number(scorer.goals), 14, QFont::ExtraBold, theme::textDark));
        column->addLayout(line);
        // The cast avoids an integer division, which would turn 9 / 12 into 0; a leader without
        // goals gives an empty bar rather than a division by zero.
        auto* bar = new RatioBar(maxGoals < 1 ? 0.0 : static_cast<double>(scorer.goals) / maxGoals, theme::clubRed,
                                 theme::ratioTrack, 6);
        bar->setObjectName(QStringLiteral("coachTopScorerBar"));
        column->addWidget(bar);
        m_scorers->addWidget(tile);
    }
}

// Tries the teams in order, then the category without a team, and settles for an empty answer. The
// first read that succeeds is returned as it is; answers are not merged. Static, with parameters
// by value, so it can go on after the page is destroyed.
QCoro::Task<MatchStatsResponse> AdminCoachRosterDesktopPage::safeGetMatchStats(ApiService api, QString category,
                                                                               QStringList teamIds)
{
    for (const QString& teamId : teamIds) {
        try {
            // Awaited inside the try, so a failed read is caught here and the loop moves on to the
            // next team.
            co_return co_await api.getMatchStats(teamId, category);
        } catch (...) {
            coach::logFailedRead("the statistics of a team", std::current_exception());
        }
    }
    try {
        co_return co_await api.getMatchStats(std::nullopt, category);
    } catch (...) {
        coach::logFailedRead("the statistics of the category", std::current_exception());
    }
    // Statistics are optional for the roster: a failure of these reads is logged and does not turn
    // the load into an error.
    co_return MatchStatsResponse{};
}

// Drives the page from ring to result. Expected failures do not leave this coroutine: they are
// logged, leave the result empty and end in the error text. The page may vanish at each wait, so
// self is tested before members are used again.
QCoro::Task<> AdminCoachRosterDesktopPage::load()
{
    QPointer<AdminCoachRosterDesktopPage> self(this);
    const std::optional<AuthUser> user = FirebaseAuth::instance().currentUser();
    // Without a signed-in user there is no uid to find the coach by, so no request is sent; the
    // signal still tells listeners that the load has ended.
    if (!user) {
        m_isLoading = false;
        m_error = QStringLiteral("Utilisateur non connecte.");
        showState();
        Q_EMIT loadFinished();
        co_return;
    }
    m_isLoading = true;
    m_error.reset();
    showState();

    // The ring shows first; the reads start on the next turn and the screen is built while they
    // travel.
    if (!co_await nextLoopTurn(self)) {
        co_return;
    }
    // A copy held by the coroutine, so the later reads do not go through a member of a page that
    // may be gone.
    ApiService api = m_api;
    // The four reads start together and are awaited further down, so they overlap with each other
    // and with the building of the screen. Each one yields an optional, empty when there is no
    // answer.
    auto usersTask = coach::settle(api.getUsers(), "users");
    auto playersTask = coach::settle(api.getPlayers(), "players");
    auto teamsTask = coach::settle(api.getCustomTeams(), "teams");
    auto eventsTask = coach::settle(api.getEvents(), "events");
    co_await self->buildContent();
    // buildContent() also returns early when the page is destroyed, so its return alone does not
    // prove that the page exists.
    if (!self) {
        co_return;
    }
    std::optional<coach_roster::RosterResult> result;
    try {
        // Awaited one after the other, but already under way: the total wait is about that of the
        // slowest read, not the sum.
        std::optional<UsersResponse> users = co_await std::move(usersTask);
        std::optional<PlayersResponse> players = co_await std::move(playersTask);
        std::optional<CustomTeamsResponse> teams = co_await std::move(teamsTask);
        std::optional<EventsResponse> events = co_await std::move(eventsTask);
        if (!self) {
            co_return;
        }
        // All four lists are needed to work out the scope. If one is missing, the result stays
        // empty and the error text is shown.
        if (users && players && teams && events) {
            const coach_roster::RosterScope scope =
                co_await resolveScopeOffThread(user->uid, std::move(*users), std::move(*players),
                                               std::move(*teams), std::move(*events));
            if (!self) {
                co_return;
            }
            coach_roster::AttendanceIndex attendance;
            // With 50 events the batches cover indexes 0 to 23, 24 to 47 and 48 to 49; the min()
            // above the last batch stops it at the end of the list.
            for (qsizetype from = 0; from < scope.events.size(); from += kAttendanceBatch) {
                const qsizetype to = std::min(scope.events.size(), from + kAttendanceBatch);
                std::vector<QCoro::Task<std::optional<AttendanceResponse>>> reads;
                reads.reserve(static_cast<size_t>(to - from));
                for (qsizetype i = from; i < to; ++i) {
                    const EventEntry& event = scope.events[i];
                    reads.push_back(coach::settle(api.getAttendance(event.id, event.teamId), "attendance"));
                }
                // A second loop, so that the whole batch has been sent before the first answer is
                // awaited. Answers match events by position: reads[i - from] belongs to
                // scope.events[i].
                for (qsizetype i = from; i < to; ++i) {
                    // An event whose attendance could not be read is left out of the index, and
                    // the load goes on without it.
                    if (std::optional<AttendanceResponse> answer = co_await std::move(reads[static_cast<size_t>(i - from)])) {
                        attendance.insert(coach_roster::attendanceKey(scope.events[i]), std::move(*answer));
                    }
                }
                // Lets the loop draw and handle input between two batches, and stops sending reads
                // once the page is gone.
                if (!co_await nextLoopTurn(self)) {
                    co_return;
                }
            }
            const MatchStatsResponse stats = co_await safeGetMatchStats(api, scope.category, scope.teamIds);
            if (!self) {
                co_return;
            }
            // Reached only with the four lists present; this is the one place where the result
            // gets a value.
            result = coach_roster::buildRoster(scope.players, scope.events, attendance, stats, scope.category);
        }
    } catch (...) {
        coach::logFailedRead("the roster load", std::current_exception());
    }
    if (!self) {
        co_return;
    }
    if (result) {
        // The members are set before fillContent(), which reads the label, rows, scorers and
        // figures from them.
        self->m_categoryLabel = result->categoryLabel;
        self->m_rows = std::move(result->rows);
        self->m_topScorers = std::move(result->topScorers);
        self->m_stats = result->stats;
        // Filled behind the ring, a part per turn; the screen shows once it is whole.
        co_await self->fillContent();
        if (!self) {
            co_return;
        }
    } else {
        self->m_error = QStringLiteral("Erreur de chargement de l effectif coach.");
    }
    // Cleared only now, after the filling, because showState() keeps the ring as long as it is
    // true. The signal comes last, so a listener finds the final state in place.
    self->m_isLoading = false;
    self->showState();
    Q_EMIT self->loadFinished();
}
