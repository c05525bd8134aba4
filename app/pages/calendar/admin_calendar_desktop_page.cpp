/*
 * Shows club events and match-data fixtures as a month grid, a mini calendar and a day agenda, and
 * lets staff filter, create, edit and delete the club ones. A load reads both sources, merges them
 * into one start-ordered list and fills the views behind a loading ring; render() redraws from
 * that stored list. User actions run as coroutines that re-check a QPointer after waiting, since
 * the page may be destroyed meanwhile. m_writing keeps a second write flow from starting,
 * m_generation makes an overtaken load end without effect, and m_pending keeps creates that were
 * not sent.
 */
#include "pages/calendar/admin_calendar_desktop_page.h"

#include "core/calendar_dates.h"
#include "core/clock.h"
#include "core/detached_task.h"
#include "core/log.h"
#include "core/loop_turn.h"
#include "core/off_thread.h"
#include "pages/calendar/calendar_filter_dialog.h"
#include "pages/calendar/calendar_views.h"
#include "services/match_data.h"
#include "services/net/app_error.h"
#include "ui/buttons.h"
#include "ui/confirm_dialog.h"
#include "ui/labels.h"
#include "ui/progress_ring.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"
#include "ui/transparent_scroll_area.h"

#include <QBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <algorithm>
#include <map>
#include <vector>

using calendar::CalendarEvent;
using calendar::EventKind;

namespace detail {

namespace {

// The year counts as well as the month, so March 2024 and March 2025 are different months here.
bool inMonth(QDate day, QDate month)
{
    return day.year() == month.year() && day.month() == month.month();
}

// The stored fields that make club events copies of one event, each trimmed (the team aside).
std::array<QString, 8> linkKey(const EventEntry& event)
{
    // Convocation place and time are left out, so copies that differ only in these still count as
    // linked. Trimming keeps stray blanks in stored values from splitting a group.
    return {event.type.trimmed(),          event.date.trimmed(),          event.trainingTime.trimmed(),
            event.matchTime.trimmed(),     event.trainingLocation.trimmed(), event.matchLocation.trimmed(),
            event.matchOpponent.trimmed(), event.competitionTitle.trimmed()};
}

} // namespace

// Expects `sorted` in ascending start order, because the fallback takes its first entry as the
// earliest. With today in March and events only in January and May, the result is 1 January; with
// one event in March it is 1 March. An empty list gives the current month.
QDate resolveInitialMonth(const QList<CalendarEvent>& sorted, QDate today)
{
    const QDate current = calendar::monthStart(today);
    if (sorted.isEmpty()) {
        return current;
    }
    const bool currentHasEvents = std::any_of(sorted.begin(), sorted.end(), [&](const CalendarEvent& event) {
        return inMonth(calendar::dayOnly(event.start), current);
    });
    return currentHasEvents ? current : calendar::monthStart(calendar::dayOnly(sorted.first().start));
}

// Tries four choices in order: the day already selected, today, the first event's day, the first
// of the month. Going from 31 January to February while today is in March gives 8 February if that
// is the month's earliest event, and 1 February if the month has none.
QDate bestDayForMonth(QDate month, const QList<CalendarEvent>& sorted, QDate current, QDate today)
{
    // The validity test lets a caller pass a null date when no day is selected yet.
    if (current.isValid() && inMonth(current, month)) {
        return current;
    }
    if (inMonth(today, month)) {
        return today;
    }
    // The first hit is the month's earliest event only because the list is in start order.
    for (const auto& event : sorted) {
        const QDate day = calendar::dayOnly(event.start);
        if (inMonth(day, month)) {
            return day;
        }
    }
    return calendar::monthStart(month);
}

// Both filters must pass, and an unset one lets everything through: an empty kind set means all
// kinds, and a missing or blank category means all categories. Categories are compared trimmed but
// with regard to case.
bool passesFilters(const CalendarEvent& event, const calendar::EventKindSet& kinds,
                   const std::optional<QString>& category)
{
    if (!kinds.empty() && !kinds.contains(event.kind)) {
        return false;
    }
    if (!category || category->trimmed().isEmpty()) {
        return true;
    }
    return category->trimmed() == event.category.trimmed();
}

// Finds the stored copies that an edit or delete must treat together, such as one training entered
// for three teams. Kind, category and the eight linkKey fields must all agree. The event itself is
// found through `all`, so the result can be empty if the list no longer holds a matching entry.
QList<CalendarEvent> linkedEditableEvents(const CalendarEvent& event, const QList<CalendarEvent>& all)
{
    // Without a stored club entry behind it, as for an entry without `source`, there is nothing to
    // edit or delete.
    if (!event.source) {
        return {};
    }
    // Matches and meetings stand alone, even when another entry has the same fields.
    if (event.kind == EventKind::match || event.kind == EventKind::reunion) {
        return {event};
    }
    const auto key = linkKey(*event.source);
    const QString category = event.category.trimmed();
    QList<CalendarEvent> linked;
    for (const auto& other : all) {
        if (other.source && other.kind == event.kind && other.category.trimmed() == category &&
            linkKey(*other.source) == key) {
            linked.append(other);
        }
    }
    return linked;
}

// Requires event.source to be set, since it is dereferenced at once; openEditEventDialog checks
// this before calling. The draft gathers the teams of all linked copies, while the other values
// come from the event itself.
AdminCalendarEventDraft draftFromEvent(const CalendarEvent& event, const QList<CalendarEvent>& all)
{
    const EventEntry& source = *event.source;
    AdminCalendarEventDraft draft;
    for (const auto& copy : linkedEditableEvents(event, all)) {
        const QString teamId = copy.source->teamId.trimmed();
        if (!teamId.isEmpty() && !draft.teamIds.contains(teamId)) {
            draft.teamIds.append(teamId);
        }
    }
    // Reached when no linked copy has a usable team id; the event's own value is then taken as
    // stored, even if blank, so that the list has one entry.
    if (draft.teamIds.isEmpty()) {
        draft.teamIds.append(source.teamId);
    }
    // A stored event with a blank type is opened as a training.
    draft.type = source.type.trimmed().isEmpty() ? QStringLiteral("training") : source.type.trimmed();
    draft.trainingLocation = source.trainingLocation;
    draft.date = source.date;
    draft.trainingTime = source.trainingTime;
    draft.matchOpponent = source.matchOpponent;
    draft.matchLocation = source.matchLocation;
    draft.matchTime = source.matchTime;
    // One stored field carries both the title and the audience roles, so it is read twice: once
    // for the text to show and once for the roles.
    draft.competitionTitle = calendar::visibleEventTitle(source.competitionTitle);
    draft.audienceRoles = calendar::decodeAudienceRoles(source.competitionTitle);
    draft.matchOpponentLogoUrl = source.matchOpponentLogoUrl.trimmed();
    return draft;
}

// Builds every pair of team and date, team by team. Teams A and B with three training days give
// six targets: A on each of its three days, then B on the same three. No team means no target.
QList<CreateTarget> createTargets(const AdminCalendarEventDraft& draft)
{
    const bool training = draft.type == QLatin1String("training");
    // Picked days count only for a training; other types, and a training without picked days, use
    // the single draft date.
    const QStringList dates = training && !draft.trainingDates.isEmpty() ? draft.trainingDates : QStringList{draft.date};
    QList<CreateTarget> targets;
    for (const QString& teamId : draft.teamIds) {
        for (const QString& date : dates) {
            targets.append({teamId, date});
        }
    }
    return targets;
}

} // namespace detail

namespace {

// Reads the day through Clock, the one source of the current date in this code, so month choice
// and selection agree on what today is.
QDate today()
{
    return Clock::now().date();
}

// The text a notice or the page shows of a failure: without its first "Exception: ".
QString failureText(std::exception_ptr error)
{
    QString text = errorText(error);
    const int at = text.indexOf(QLatin1String("Exception: "));
    if (at >= 0) {
        // 11 is the length of "Exception: ". Only the first occurrence goes, wherever it stands,
        // and the text before it stays: "Exception: Exception: x" becomes "Exception: x".
        text.remove(at, 11);
    }
    return text;
}

// Runs a flow nobody waits for; a failure it did not handle itself is logged.
QCoro::Task<> runUnobserved(QCoro::Task<> task)
{
    try {
        // The task is a by-value parameter, so it lives in this coroutine's frame until it has
        // finished, even though the caller drops the task it gets back.
        co_await std::move(task);
    } catch (...) {
        logFailure(lcUi(), "a calendar flow", std::current_exception());
    }
}

// Copies what is common to every request made from a draft. The team is left for the caller to
// set, as it differs per target, and so are the convocation values, which a draft does not have.
ApiService::EventFields fieldsOf(const AdminCalendarEventDraft& draft)
{
    ApiService::EventFields fields;
    fields.type = draft.type;
    fields.trainingLocation = draft.trainingLocation;
    fields.trainingDate = draft.date;
    fields.trainingTime = draft.trainingTime;
    fields.matchOpponent = draft.matchOpponent;
    fields.matchLocation = draft.matchLocation;
    fields.matchTime = draft.matchTime;
    fields.competitionTitle = draft.competitionTitle;
    return fields;
}

// The club entries, then the match-data ones, by id in order of first appearance (a later entry
// with a known id takes the earlier one's place), sorted by start.
QList<CalendarEvent> mergeSorted(QList<CalendarEvent> club, QList<CalendarEvent> scorenco)
{
    QList<CalendarEvent> ordered;
    QHash<QString, qsizetype> indexById;
    // The club list goes first, so on a shared id the match-data entry replaces the club one but
    // keeps its position until the sort. The lists are the function's own copies, so their entries
    // can be moved out.
    for (QList<CalendarEvent>* list : {&club, &scorenco}) {
        for (CalendarEvent& entry : *list) {
            const auto found = indexById.constFind(entry.id);
            if (found != indexById.constEnd()) {
                ordered[*found] = std::move(entry);
            } else {
                // The size before the append is the index the new entry is about to get.
                indexById.insert(entry.id, ordered.size());
                ordered.append(std::move(entry));
            }
        }
    }
    // A stable sort keeps entries with the same start in their merge order, so they do not swap
    // places between loads of the same data.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const CalendarEvent& a, const CalendarEvent& b) { return a.start < b.start; });
    return ordered;
}

// The match-data entries of one linked team; any failure gives none.
QCoro::Task<QList<CalendarEvent>> loadOneScorencoTeam(ScorencoService scorenco, QString scorencoId, QString teamName,
                                                     QString category)
{
    QList<CalendarEvent> entries;
    try {
        // Both requests are started before either is awaited, so they run side by side.
        auto previousTask = scorenco.getTeamPreviousMatches(scorencoId);
        auto nextTask = scorenco.getTeamNextMatches(scorencoId);
        std::optional<Json> previous;
        std::exception_ptr failure;
        try {
            previous = co_await std::move(previousTask);
        } catch (...) {
            failure = std::current_exception();
        }
        const Json next = co_await std::move(nextTask); // awaited even when the first failed
        // The first failure is held back until the second request has ended, then thrown into the
        // outer handler, which logs it.
        if (failure) {
            std::rethrow_exception(failure);
        }
        QList<Json> matches = matchdata::extractScorencoMatches(*previous);
        matches.append(matchdata::extractScorencoMatches(next));
        for (const Json& match : std::as_const(matches)) {
            // Match data that cannot be turned into an entry is skipped without failing the rest
            // of the team.
            if (auto entry = CalendarEvent::fromScorenco(match, category, scorencoId, teamName)) {
                entries.append(std::move(*entry));
            }
        }
    } catch (...) {
        logFailure(lcMatchData(), "the matches of a linked team", std::current_exception());
        // A team gives all of its matches or none. The failure ends here, so the other teams and
        // the club events still load.
        entries.clear();
    }
    co_return entries;
}

} // namespace

// ---- Page ----

AdminCalendarDesktopPage::AdminCalendarDesktopPage(QList<CustomTeamEntry> teams, QWidget* parent)
    : QWidget(parent)
    , m_teams(std::move(teams))
{
    setObjectName(QStringLiteral("AdminCalendarDesktopPage"));
    // Month and day need values before the first render; the load replaces them once the events
    // are known.
    m_visibleMonth = calendar::monthStart(today());
    m_selectedDay = today();
    buildViews();
    render();
    startLoad();
    // Comes after startLoad(), because the preparation goes on only while m_loading is set.
    detachTask(polishWhileLoading());
}

QCoro::Task<> AdminCalendarDesktopPage::polishWhileLoading()
{
    // The month, the agenda and the toolbar wait behind the loading ring: they join the page, are
    // arranged and take their style and sizes on turns of their own while the events are read, not
    // together with the page's first showing (a page shown polishes and sizes every page of its
    // stack, the hidden ones too).
    QPointer<AdminCalendarDesktopPage> self(this);
    co_await nextLoopTurn();
    // If the load has already ended, it has put the views in place itself, or there is an error to
    // show instead, so nothing is left to prepare.
    if (!self || !self->m_loading) {
        co_return;
    }
    self->joinPage();
    self->m_shown->ensurePolished();
    co_await nextLoopTurn();
    // The page is tested again because it can be destroyed, or the load can end, during the turn
    // just waited for.
    if (self && self->m_loading) {
        self->attachShown();
    }
}

AdminCalendarDesktopPage::~AdminCalendarDesktopPage()
{
    // Until it joins the stack, m_shown has no parent that would delete it. Once joined, it
    // belongs to the stack and goes with the page's other children.
    if (m_shown->parent() == nullptr) {
        delete m_shown; // never joined the page
    }
}

// Can be called repeatedly: the parent test keeps m_shown from being added twice by
// polishWhileLoading() and attachShown().
void AdminCalendarDesktopPage::joinPage()
{
    if (m_shown->parent() == nullptr) {
        m_states->addWidget(m_shown);
    }
}

void AdminCalendarDesktopPage::attachShown()
{
    // Only the first call arranges the views; later width changes are handled by resizeEvent().
    if (m_arranged) {
        return;
    }
    // Into the styled page first, then arranged: arranged outside it, the views would take their
    // style twice.
    joinPage();
    arrange(width() >= kWideWidth);
}

void AdminCalendarDesktopPage::setTeams(QList<CustomTeamEntry> teams)
{
    // Compares the shared data, not the contents, so it is cheap: handing back the same list does
    // nothing, while a separately built list with equal teams does start a load.
    if (teams.isSharedWith(m_teams)) {
        return;
    }
    ++m_reloads;
    m_teams = std::move(teams);
    startLoad();
}

void AdminCalendarDesktopPage::buildViews()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_states = new QStackedWidget(this);
    outer->addWidget(m_states);

    m_loadingView = new QWidget(m_states);
    auto* loadingLayout = new QVBoxLayout(m_loadingView);
    auto* ring = new ProgressRing(m_loadingView);
    ring->setColor(theme::clubRed);
    loadingLayout->addWidget(ring, 0, Qt::AlignCenter);
    m_states->addWidget(m_loadingView);

    m_errorLabel = labels::text(QString(), 15, QFont::Medium, theme::textDark, m_states);
    m_errorLabel->setObjectName(QStringLiteral("calendarError"));
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setWordWrap(true);
    m_states->addWidget(m_errorLabel);

    // Kept out of the page until the turns after its making (polishWhileLoading) or the first
    // showing of events (attachShown) put it in.
    m_shown = new QWidget;
    m_shownLayout = new QVBoxLayout(m_shown);
    m_shownLayout->setContentsMargins(0, 0, 0, 0);
    m_shownLayout->setSpacing(0);

    m_toolbar = new detail::CalendarToolbar(m_shown);
    m_grid = new detail::MonthCalendarCard(m_shown);
    m_mini = new detail::MiniCalendarCard(m_shown);
    m_agenda = new detail::DayAgendaCard(m_shown);

    m_retryBar = new QWidget(m_shown);
    m_retryBar->setObjectName(QStringLiteral("calendarRetryBar"));
    // The tint set in the palette below is painted only when the widget fills its own background.
    m_retryBar->setAutoFillBackground(true);
    QPalette retryPalette = m_retryBar->palette();
    retryPalette.setColor(QPalette::Window, theme::accentTint);
    m_retryBar->setPalette(retryPalette);
    auto* retryRow = new QHBoxLayout(m_retryBar);
    retryRow->setContentsMargins(14, 8, 10, 8);
    m_retryText = labels::text(QString(), 14, QFont::DemiBold, theme::clubRed, m_retryBar);
    m_retryText->setWordWrap(true);
    m_retryButton = buttons::make(QStringLiteral("Reessayer"), QStringLiteral("refresh"), buttons::Kind::Primary, m_retryBar);
    auto* dropButton = buttons::make(QStringLiteral("Abandonner"), QString(), buttons::Kind::Secondary, m_retryBar);
    retryRow->addWidget(m_retryText, 1);
    retryRow->addWidget(dropButton);
    retryRow->addWidget(m_retryButton);
    // Hidden until fillViews() finds creates left over from an interrupted batch.
    m_retryBar->hide();

    connect(m_toolbar, &detail::CalendarToolbar::previousRequested, this, [this] { changeMonth(-1); });
    connect(m_toolbar, &detail::CalendarToolbar::nextRequested, this, [this] { changeMonth(1); });
    connect(m_toolbar, &detail::CalendarToolbar::todayRequested, this, &AdminCalendarDesktopPage::goToToday);
    // The dialogs and writes are coroutines, so they go through startFlow(), which logs a failure
    // they let out.
    connect(m_toolbar, &detail::CalendarToolbar::filterRequested, this, [this] { startFlow(openFilterDialog()); });
    connect(m_toolbar, &detail::CalendarToolbar::createRequested, this, [this] { startFlow(openCreateEventDialog()); });
    connect(m_grid, &detail::MonthCalendarCard::daySelected, this, &AdminCalendarDesktopPage::selectDay);
    connect(m_mini, &detail::MiniCalendarCard::previousRequested, this, [this] { changeMonth(-1); });
    connect(m_mini, &detail::MiniCalendarCard::nextRequested, this, [this] { changeMonth(1); });
    connect(m_mini, &detail::MiniCalendarCard::daySelected, this, &AdminCalendarDesktopPage::selectMiniDay);
    connect(m_agenda, &detail::DayAgendaCard::editRequested, this,
            [this](const CalendarEvent& event) { startFlow(openEditEventDialog(event)); });
    connect(m_agenda, &detail::DayAgendaCard::deleteRequested, this,
            [this](const CalendarEvent& event) { startFlow(confirmDeleteEvent(event)); });
    connect(m_retryButton, &QPushButton::clicked, this, [this] { startFlow(retryPendingCreates()); });
    connect(dropButton, &QPushButton::clicked, this, &AdminCalendarDesktopPage::dropPendingCreates);
}

void AdminCalendarDesktopPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Before the first arrangement a resize is ignored; attachShown() reads the width when the
    // views are first put in.
    if (m_arranged) {
        arrange(width() >= kWideWidth);
    }
}

// Builds a fresh container for the wide or narrow form and moves the same toolbar, cards and retry
// bar into it, so their contents and connections survive the switch. A call that asks for the form
// already in place does nothing.
void AdminCalendarDesktopPage::arrange(bool wide)
{
    if (m_arranged && wide == m_wide) {
        return;
    }
    m_arranged = true;
    m_wide = wide;
    // The views move into the new arrangement before the old one is dropped.
    QWidget* old = m_arrangement;
    m_arrangement = new QWidget(m_shown);
    // The scroll area belongs to the narrow container, which is about to be dropped, so the
    // pointer is cleared and set again only in the narrow branch.
    m_narrowView = nullptr;
    if (wide) {
        auto* columns = new QHBoxLayout(m_arrangement);
        columns->setContentsMargins(0, 0, 0, 0);
        columns->setSpacing(28);
        auto* left = new QVBoxLayout;
        left->setSpacing(16);
        left->addWidget(m_toolbar);
        left->addWidget(m_retryBar);
        left->addWidget(m_grid, 1);
        auto* side = new QWidget(m_arrangement);
        side->setFixedWidth(424);
        auto* right = new QVBoxLayout(side);
        right->setContentsMargins(0, 0, 0, 0);
        right->setSpacing(28);
        right->addWidget(m_mini);
        right->addWidget(m_agenda, 1);
        columns->addLayout(left, 1);
        columns->addWidget(side);
        // The narrow form fixes these heights, which sets minimum and maximum alike. Both must be
        // reset here, or the cards would stay 980 and 620 high after widening the window.
        m_grid->setMinimumHeight(240);
        m_grid->setMaximumHeight(QWIDGETSIZE_MAX);
        m_agenda->setMinimumHeight(0);
        m_agenda->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        auto* rows = new QVBoxLayout(m_arrangement);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(16);
        rows->addWidget(m_toolbar);
        rows->addWidget(m_retryBar);
        // The page's grey shows between the cards, as in the wide arrangement.
        m_narrowView = makeTransparentScrollArea(m_arrangement);
        auto* body = new QWidget(m_narrowView);
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(24);
        // Inside a scroll area the column has no height to share out, so the two stretching cards
        // get fixed ones.
        m_grid->setFixedHeight(980);
        m_agenda->setFixedHeight(620);
        column->addWidget(m_grid);
        column->addWidget(m_mini);
        column->addWidget(m_agenda);
        m_narrowView->setWidget(body);
        body->setAutoFillBackground(false); // setWidget() turned it on
        rows->addWidget(m_narrowView, 1);
    }
    m_shownLayout->addWidget(m_arrangement);
    if (old != nullptr) {
        m_shownLayout->removeWidget(old);
        old->hide();
        // Deleted later, since this can run inside a resize event. By now the cards have moved to
        // the new container, so they are not deleted with the old one.
        old->deleteLater();
    }
}

bool AdminCalendarDesktopPage::hasActiveFilters() const
{
    // Uses the same rule as passesFilters(): a blank category is no filter, so the toolbar does
    // not show one as active.
    return !m_filterKinds.empty() || (m_filterCategory && !m_filterCategory->trimmed().isEmpty());
}

QList<CalendarEvent> AdminCalendarDesktopPage::eventsForMonth() const
{
    QList<CalendarEvent> month;
    for (const auto& event : m_events) {
        const QDate day = calendar::dayOnly(event.start);
        if (day.year() == m_visibleMonth.year() && day.month() == m_visibleMonth.month() &&
            detail::passesFilters(event, m_filterKinds, m_filterCategory)) {
            month.append(event);
        }
    }
    return month; // m_events is in start order
}

// Picks from the filtered visible month, so the filters apply, and a selected day outside that
// month gives an empty list.
QList<CalendarEvent> AdminCalendarDesktopPage::eventsForDay() const
{
    QList<CalendarEvent> day;
    for (const auto& event : eventsForMonth()) {
        if (calendar::dayOnly(event.start) == m_selectedDay) {
            day.append(event);
        }
    }
    return day;
}

// Collects from all loaded events, whatever the month and filters, so an active filter does not
// shrink the choice. "U15" and "u15" stay separate entries, because repeats are found with regard
// to case; only the order ignores it.
QStringList AdminCalendarDesktopPage::availableFilterCategories() const
{
    QStringList categories;
    QSet<QString> seen;
    for (const auto& event : m_events) {
        const QString category = event.category.trimmed();
        if (!category.isEmpty() && !seen.contains(category)) {
            seen.insert(category);
            categories.append(category);
        }
    }
    std::sort(categories.begin(), categories.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return categories;
}

// Shows one of three states, tested in order: loading hides an earlier error, and an error hides
// the events. While a load runs, a call only keeps the ring up, so handlers may change the state
// and call this at any time.
void AdminCalendarDesktopPage::render()
{
    if (m_loading) {
        m_states->setCurrentWidget(m_loadingView);
        return;
    }
    if (m_error) {
        m_errorLabel->setText(*m_error);
        m_states->setCurrentWidget(m_errorLabel);
        return;
    }
    // The views must have joined the page and been arranged before they are filled and shown.
    attachShown();
    fillViews(eventsForMonth());
    m_states->setCurrentWidget(m_shown);
}

// Expects `month` to be the result of eventsForMonth(). load() passes false for `withAgenda` to
// fill the agenda on a later turn; render() leaves the default.
void AdminCalendarDesktopPage::fillViews(const QList<CalendarEvent>& month, bool withAgenda)
{
    m_toolbar->setMonth(m_visibleMonth);
    m_toolbar->setFilterActive(hasActiveFilters());
    m_toolbar->setCreateEnabled(!m_writing);
    m_grid->setData(m_visibleMonth, m_selectedDay, month);
    // The mini calendar runs one month ahead: with March in the grid it shows April.
    m_mini->setMonth(calendar::addMonthsToStart(m_visibleMonth, 1));
    if (withAgenda) {
        fillAgenda(month);
    }
    const auto pending = pendingCreates();
    // The bar follows what is left to create, so it appears and goes with each redraw.
    m_retryBar->setVisible(!pending.isEmpty());
    m_retryButton->setEnabled(!m_writing);
    if (!pending.isEmpty()) {
        m_retryText->setText(pending.size() == 1
                                 ? QStringLiteral("Creation interrompue : 1 evenement reste a creer.")
                                 : QStringLiteral("Creation interrompue : %1 evenements restent a creer.")
                                       .arg(pending.size()));
    }
}

void AdminCalendarDesktopPage::fillAgenda(const QList<CalendarEvent>& month)
{
    QList<CalendarEvent> day;
    for (const auto& event : month) {
        if (calendar::dayOnly(event.start) == m_selectedDay) {
            day.append(event);
        }
    }
    m_agenda->setData(m_selectedDay, day);
    // Set again after the data, so that entries filled in during a write follow the current
    // m_writing too.
    m_agenda->setActionsEnabled(!m_writing);
}

// ---- Month and day ----

void AdminCalendarDesktopPage::changeMonth(int step)
{
    m_visibleMonth = calendar::addMonthsToStart(m_visibleMonth, step);
    // Uses the unfiltered events, so the day chosen can be one whose events the active filters
    // hide.
    m_selectedDay = detail::bestDayForMonth(m_visibleMonth, m_events, m_selectedDay, today());
    render();
}

void AdminCalendarDesktopPage::goToToday()
{
    m_visibleMonth = calendar::monthStart(today());
    // Passing today as the current day makes it the first choice, which drops any other selection
    // in the month.
    m_selectedDay = detail::bestDayForMonth(m_visibleMonth, m_events, today(), today());
    render();
}

void AdminCalendarDesktopPage::selectDay(QDate day)
{
    m_selectedDay = day;
    render();
}

void AdminCalendarDesktopPage::selectMiniDay(QDate day)
{
    // The day picked lies in a month other than the grid's, so the grid moves to it, and the mini
    // calendar then shows the month after.
    m_visibleMonth = calendar::monthStart(day);
    m_selectedDay = day;
    render();
}

// ---- Load ----

void AdminCalendarDesktopPage::startLoad()
{
    startFlow(load());
}

void AdminCalendarDesktopPage::startFlow(QCoro::Task<> task)
{
    runUnobserved(std::move(task));
}

// Reads teams, club events and match data, then fills the views in steps. A failure of the team or
// event requests becomes the page's error text, whereas match-data failures are absorbed per team.
// Events from an earlier load stay stored until new ones arrive.
QCoro::Task<> AdminCalendarDesktopPage::load()
{
    QPointer<AdminCalendarDesktopPage> self(this);
    // Takes a number of its own. When setTeams() starts load 5 while load 4 still waits, load 4
    // later finds 5 in m_generation and stops.
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_error.reset();
    render();
    // Local copies live in the coroutine frame, so the requests can go on even if the page is
    // destroyed while they are awaited.
    ApiService api = m_api;
    ScorencoService scorenco = m_scorenco;
    QList<CustomTeamEntry> teams = m_teams;
    QList<CalendarEvent> sorted;
    std::exception_ptr failure;
    try {
        // Teams fetched here serve this load only and are not kept in m_teams.
        if (teams.isEmpty()) {
            teams = (co_await api.getCustomTeams()).teams;
        }
        QHash<QString, QString> nameById;
        QHash<QString, QString> categoryById;
        for (const auto& team : std::as_const(teams)) {
            const QString id = team.id.trimmed();
            if (!id.isEmpty()) {
                nameById.insert(id, team.name.trimmed());
                categoryById.insert(id, team.category.trimmed());
            }
        }
        // Events may name a team by its match-data id, so those ids are added to the same maps.
        // The second pass comes last, so where such an id equals another team's own id, the linked
        // team wins.
        for (const auto& team : std::as_const(teams)) {
            const QString id = team.scorencoTeamId.trimmed();
            if (!id.isEmpty()) {
                nameById.insert(id, team.name.trimmed());
                categoryById.insert(id, team.category.trimmed());
            }
        }
        const EventsResponse response = co_await api.getEvents();
        QList<CalendarEvent> matches = co_await loadScorencoEvents(scorenco, teams);
        // Thousands of events: they are read and put in order on the pool.
        auto work = [events = response.events, categoryById = std::move(categoryById),
                     nameById = std::move(nameById), matches = std::move(matches)]() mutable {
            QList<CalendarEvent> club;
            for (const EventEntry& event : events) {
                if (auto entry = CalendarEvent::fromEvent(event, categoryById, nameById)) {
                    club.append(std::move(*entry));
                }
            }
            return mergeSorted(std::move(club), std::move(matches));
        };
        sorted = co_await runOffThread(std::move(work));
    } catch (...) {
        failure = std::current_exception();
    }
    // The page is tested first, because m_generation cannot be read once it is gone. An overtaken
    // load also leaves out loadFinished.
    if (!self || generation != m_generation) {
        co_return; // gone, or a newer load runs
    }
    if (failure) {
        m_loading = false;
        m_error = failureText(failure);
        render();
    } else {
        // m_loading stays true through the steps below, so a render() in between keeps the ring
        // instead of showing half-filled views.
        takeLoadedEvents(std::move(sorted));
        // Filled behind the loading ring and shown at the end, each part on a turn of its own so
        // that each stretch fits within a frame: the month, then the day's agenda, then the
        // agenda's entries styled (made under a styled page, they would otherwise be styled
        // with the page's first paint), then the whole laid out and shown.
        const QList<CalendarEvent> month = eventsForMonth();
        attachShown();
        fillViews(month, false);
        m_shown->ensurePolished();
        // Each turn given back lets a newer load start or the page be destroyed. Both are checked
        // again before `month`, taken from this load's events, is used further.
        if (!co_await nextLoopTurn(self) || generation != m_generation) {
            co_return;
        }
        fillAgenda(month);
        if (!co_await nextLoopTurn(self) || generation != m_generation) {
            co_return;
        }
        for (detail::AgendaEventCard* card : m_agenda->cards()) {
            card->ensurePolished();
        }
        if (!co_await nextLoopTurn(self) || generation != m_generation) {
            co_return;
        }
        m_loading = false;
        m_error.reset();
        // Switches directly instead of calling render(), which would fill all the views a second
        // time in one go.
        m_states->setCurrentWidget(m_shown);
    }
    // Sent after success and failure alike, so a receiver must look at the page's state to tell
    // them apart.
    Q_EMIT loadFinished();
}

// Takes events that are already sorted and shows them at once, without requests or waiting for
// further turns.
void AdminCalendarDesktopPage::showLoadedEvents(QList<CalendarEvent> sorted)
{
    ++m_generation; // a load still running ends without effect
    takeLoadedEvents(std::move(sorted));
    m_loading = false;
    m_error.reset();
    render();
}

void AdminCalendarDesktopPage::takeLoadedEvents(QList<CalendarEvent> sorted)
{
    // Each load chooses the month afresh, so the month shown before is not kept; the selected day
    // stays only if it lies in the chosen month. The list is moved last, because both choices
    // still read it.
    m_visibleMonth = detail::resolveInitialMonth(sorted, today());
    m_selectedDay = detail::bestDayForMonth(m_visibleMonth, sorted, m_selectedDay, today());
    m_events = std::move(sorted);
}

QCoro::Task<QList<CalendarEvent>> AdminCalendarDesktopPage::loadScorencoEvents(ScorencoService scorenco,
                                                                             QList<CustomTeamEntry> teams)
{
    QStringList ids;
    for (const auto& team : std::as_const(teams)) {
        const QString id = team.scorencoTeamId.trimmed();
        // Several teams may share one match-data id; its matches are then requested once.
        if (!id.isEmpty() && !ids.contains(id)) {
            ids.append(id);
        }
    }
    // Every team at once: the tasks start as they are made.
    std::vector<QCoro::Task<QList<CalendarEvent>>> tasks;
    tasks.reserve(static_cast<size_t>(ids.size()));
    for (const QString& id : std::as_const(ids)) {
        QString name = QStringLiteral("ZELK");
        QString category;
        for (const auto& team : std::as_const(teams)) {
            // The first team in list order that carries the id, as its own or as its match-data
            // id, lends the matches its name and category.
            if (team.id.trimmed() == id || team.scorencoTeamId.trimmed() == id) {
                name = team.name.trimmed();
                category = team.category.trimmed();
                break;
            }
        }
        tasks.push_back(loadOneScorencoTeam(scorenco, id, name, category));
    }
    QList<CalendarEvent> entries;
    // Awaited in the order of the ids, so the result does not depend on which team answers first.
    // loadOneScorencoTeam() catches its own failures, so one team cannot break the loop.
    for (auto& task : tasks) {
        entries.append(co_await std::move(task));
    }
    co_return entries;
}

// ---- Flows ----

void AdminCalendarDesktopPage::setWriting(bool writing)
{
    m_writing = writing;
    m_toolbar->setCreateEnabled(!writing);
    m_agenda->setActionsEnabled(!writing);
    m_retryButton->setEnabled(!writing);
}

void AdminCalendarDesktopPage::reportFailure(std::exception_ptr error)
{
    const QString text = failureText(error).trimmed();
    // An error with no text of its own still gives the user a visible notice.
    SnackBarHost::show(text.isEmpty() ? QStringLiteral("Erreur API.") : text);
}

// Uses the teams the page was given, otherwise asks for them on each call. A failed request is
// thrown to the flow that opens the dialog.
QCoro::Task<QList<CustomTeamEntry>> AdminCalendarDesktopPage::teamsForDialogs()
{
    if (!m_teams.isEmpty()) {
        // A copy: a member handed to co_return is moved into the task's result.
        co_return QList<CustomTeamEntry>(m_teams);
    }
    ApiService api = m_api;
    co_return (co_await api.getCustomTeams()).teams;
}

void AdminCalendarDesktopPage::clearFilters()
{
    if (!hasActiveFilters()) {
        return;
    }
    m_filterKinds.clear();
    m_filterCategory.reset();
    render();
}

QCoro::Task<> AdminCalendarDesktopPage::openFilterDialog()
{
    QPointer<AdminCalendarDesktopPage> self(this);
    auto result = co_await CalendarFilterDialog::open(this, m_filterKinds, m_filterCategory, availableFilterCategories());
    // Closing the dialog without a choice leaves both filters as they were; a result replaces both
    // together.
    if (!self || !result) {
        co_return;
    }
    m_filterKinds = result->kinds;
    m_filterCategory = result->category;
    render();
}

QCoro::Task<> AdminCalendarDesktopPage::openCreateEventDialog()
{
    if (m_writing) {
        co_return;
    }
    QPointer<AdminCalendarDesktopPage> self(this);
    setWriting(true); // until the dialog closes: one press, one dialog
    try {
        QList<CustomTeamEntry> teams = co_await teamsForDialogs();
        if (!self) {
            co_return;
        }
        // Without a team there would be no target to create for, so the dialog is not opened.
        if (teams.isEmpty()) {
            SnackBarHost::show(QStringLiteral("Aucune equipe disponible."));
            setWriting(false);
            co_return;
        }
        auto* dialog = AdminCalendarCreateEventDialog::forCreate(teams, QDateTime(m_selectedDay, QTime(0, 0)));
        auto draft = co_await AdminCalendarCreateEventDialog::show(this, dialog);
        if (!self) {
            co_return;
        }
        // Cancelled: the controls are released, and writeFinished is not sent because no write
        // took place.
        if (!draft) {
            setWriting(false);
            co_return;
        }
        // Named first: a braced temporary inside the awaited call is destroyed twice by this
        // compiler's coroutine lowering.
        PendingBatch batch{*draft, detail::createTargets(*draft)};
        // sendCreates() deals with failed creates itself and releases the controls; the handler
        // below mainly serves the team request and the dialog.
        co_await sendCreates(std::move(batch));
    } catch (...) {
        if (!self) {
            co_return;
        }
        reportFailure(std::current_exception());
        setWriting(false);
    }
    if (self) {
        Q_EMIT writeFinished();
    }
}

QCoro::Task<> AdminCalendarDesktopPage::retryPendingCreates()
{
    if (m_writing || !m_pending) {
        co_return;
    }
    QPointer<AdminCalendarDesktopPage> self(this);
    setWriting(true);
    // A copy, so m_pending keeps the batch while the requests run; sendCreates() then clears it or
    // replaces it with what is still left.
    PendingBatch batch = *m_pending;
    co_await sendCreates(std::move(batch));
    if (self) {
        Q_EMIT writeFinished();
    }
}

void AdminCalendarDesktopPage::dropPendingCreates()
{
    // Only forgets the creates not yet sent; events the batch has already created stay.
    m_pending.reset();
    render();
}

// Sends the creates one after another; those already sent leave the batch, so that a batch that
// stops part-way keeps only what is left for a retry, and the page then shows what exists.
QCoro::Task<> AdminCalendarDesktopPage::sendCreates(PendingBatch batch)
{
    QPointer<AdminCalendarDesktopPage> self(this);
    ApiService api = m_api;
    const QString logoPath = batch.draft.matchOpponentLogoPath.value_or(QString());
    const bool training = batch.draft.type == QLatin1String("training");
    // The failure is kept and dealt with after the loop, because C++ allows no co_await inside a
    // catch block and the reload below needs one.
    std::exception_ptr failure;
    while (!batch.targets.isEmpty()) {
        const detail::CreateTarget target = batch.targets.first();
        ApiService::EventFields fields = fieldsOf(batch.draft);
        fields.teamId = target.teamId;
        // A training takes the day of its target, other types the draft's single date.
        fields.trainingDate = training ? target.date : batch.draft.date;
        try {
            co_await api.createEvent(fields, logoPath);
        } catch (...) {
            failure = std::current_exception();
            break;
        }
        if (!self) {
            co_return;
        }
        // Removed only after its request succeeded, so the target that failed stays first in line.
        // If the fourth of six creates fails, three remain: the fourth, fifth and sixth.
        batch.targets.removeFirst();
    }
    // Needed again after the loop, since the page may have gone during the request that failed,
    // which leaves by `break` before the check inside.
    if (!self) {
        co_return;
    }
    setWriting(false);
    if (failure) {
        // Stored before the reload, so that the redraw at its end shows the retry bar with the
        // right count.
        m_pending = std::move(batch);
        reportFailure(failure);
        co_await load(); // show what was created before the failure
        co_return;
    }
    m_pending.reset();
    SnackBarHost::show(QStringLiteral("Evenement cree."));
    co_await load();
}

// The event is taken by value: the dialog can stay open for long, and m_events may be replaced by
// a load meanwhile.
QCoro::Task<> AdminCalendarDesktopPage::openEditEventDialog(CalendarEvent event)
{
    if (!event.source || m_writing) {
        co_return;
    }
    QPointer<AdminCalendarDesktopPage> self(this);
    setWriting(true);
    std::exception_ptr failure;
    try {
        QList<CustomTeamEntry> teams = co_await teamsForDialogs();
        if (!self) {
            co_return;
        }
        // The scope is locked for everything but a meeting.
        auto* dialog = AdminCalendarCreateEventDialog::forEdit(teams, event.start, detail::draftFromEvent(event, m_events),
                                                               event.kind != EventKind::reunion);
        auto draft = co_await AdminCalendarCreateEventDialog::show(this, dialog);
        if (!self) {
            co_return;
        }
        // Looked up again after the dialog closes, so the copies come from the events loaded now.
        // A cancelled dialog, or copies that no longer exist, give an empty list, and the flow
        // ends without a request.
        const QList<CalendarEvent> targets = draft ? detail::linkedEditableEvents(event, m_events) : QList<CalendarEvent>{};
        if (targets.isEmpty()) {
            setWriting(false);
            co_return;
        }
        ApiService api = m_api;
        const QString logoPath = draft->matchOpponentLogoPath.value_or(QString());
        for (const auto& target : targets) {
            ApiService::EventFields fields = fieldsOf(*draft);
            // Each copy keeps its own team and convocation values. The draft has no convocation
            // fields, so they are carried over from the stored event to go out with the update.
            fields.teamId = target.source->teamId;
            fields.convocationLocation = target.source->convocationLocation;
            fields.convocationTime = target.source->convocationTime;
            fields.competitionTitle = draft->competitionTitle.trimmed();
            co_await api.updateEvent(target.source->id, fields, logoPath);
            if (!self) {
                co_return;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        co_await endWrite(failure, QStringLiteral("Evenement modifie."));
    }
}

QCoro::Task<> AdminCalendarDesktopPage::confirmDeleteEvent(CalendarEvent event)
{
    if (!event.source || m_writing) {
        co_return;
    }
    QPointer<AdminCalendarDesktopPage> self(this);
    // Fixed before the question is asked, so the events deleted are the ones the question counted,
    // even if a load runs while it is open.
    const QList<CalendarEvent> targets = detail::linkedEditableEvents(event, m_events);
    const QString text = targets.size() <= 1
                             ? QStringLiteral("Supprimer cet evenement definitivement ?")
                             : QStringLiteral("Supprimer cet evenement et ses %1 occurrences liees ?").arg(targets.size());
    setWriting(true);
    const bool confirmed = co_await ConfirmDialog::ask(this, QStringLiteral("Supprimer l evenement"), text);
    if (!self) {
        co_return;
    }
    // A page no longer on screen when the answer comes counts as a refusal, so nothing is deleted
    // from a view the user has left.
    if (!confirmed || !isVisible()) {
        setWriting(false);
        Q_EMIT writeFinished();
        co_return;
    }
    std::exception_ptr failure;
    try {
        ApiService api = m_api;
        for (const auto& target : targets) {
            // One request after another: the first failure ends the loop, and the copies after it
            // are not sent.
            co_await api.deleteEvent(target.source->id);
            if (!self) {
                co_return;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        co_await endWrite(failure, QStringLiteral("Evenement supprime."));
    }
}

// The end of an edit or a delete: the failure reported, or `notice` shown and the events loaded
// again; then the page may write again.
QCoro::Task<> AdminCalendarDesktopPage::endWrite(std::exception_ptr failure, QString notice)
{
    QPointer<AdminCalendarDesktopPage> self(this);
    // Released before the reload, because filling the views reads m_writing and would otherwise
    // leave the new agenda's actions disabled.
    setWriting(false);
    if (failure) {
        reportFailure(failure);
    } else {
        SnackBarHost::show(notice);
        co_await load();
        if (!self) {
            co_return;
        }
    }
    // Sent after the reload has ended, or straight after the notice when the write failed.
    Q_EMIT writeFinished();
}
