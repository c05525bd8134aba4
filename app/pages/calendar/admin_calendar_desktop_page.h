#pragma once

#include "pages/calendar/admin_calendar_create_event_dialog.h"
#include "services/api/api_service.h"
#include "services/api/custom_team_entry.h"
#include "services/calendar_event.h"
#include "services/scorenco_service.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace detail {
class CalendarToolbar;
class MonthCalendarCard;
class MiniCalendarCard;
class DayAgendaCard;

// ---- Choices of the calendar, pure functions of its entries ----

// The month shown after a load: the current month when it has entries or when there are none at
// all, else the month of the earliest entry. `sorted` is in start order.
QDate resolveInitialMonth(const QList<calendar::CalendarEvent>& sorted, QDate today);
// The day selected in `month`: `current` when it lies in that month, else today when it does, else
// the day of the first entry of `sorted` in that month, else the month's first day.
QDate bestDayForMonth(QDate month, const QList<calendar::CalendarEvent>& sorted, QDate current, QDate today);
// Whether an entry passes the kind and category filters (no kinds: every kind; no or blank
// category: every category).
bool passesFilters(const calendar::CalendarEvent& event, const calendar::EventKindSet& kinds,
                   const std::optional<QString>& category);
// The club events that stand for one event created for several teams at once: none for a
// match-data entry, the entry alone for a match or a meeting, else every entry of `all` with a
// source, the same kind and category and the same stored fields (team aside), in `all` order.
QList<calendar::CalendarEvent> linkedEditableEvents(const calendar::CalendarEvent& event,
                                                    const QList<calendar::CalendarEvent>& all);
// The dialog's draft of a stored event (its linked copies give the teams).
AdminCalendarEventDraft draftFromEvent(const calendar::CalendarEvent& event, const QList<calendar::CalendarEvent>& all);

// One create of a batch: a team and a date.
struct CreateTarget {
    QString teamId;
    QString date;
    friend bool operator==(const CreateTarget&, const CreateTarget&) = default;
};
// The creates of a draft: per team, in order, and per date (the picked days of a training, else
// the draft's date).
QList<CreateTarget> createTargets(const AdminCalendarEventDraft& draft);
} // namespace detail

// The events section of the administration desktop: the month grid, the mini calendar of the next
// month and the agenda of the selected day over the club's events and the match-data fixtures of
// its linked teams, with filters and the create, edit and delete flows.
// Input: the club's teams (an empty list makes the page read them itself); another list than the
// one it holds makes it load again.
class AdminCalendarDesktopPage : public QWidget {
    Q_OBJECT
public:
    // Width from which the calendar and the side column stand side by side.
    static constexpr int kWideWidth = 1180;

    explicit AdminCalendarDesktopPage(QList<CustomTeamEntry> teams, QWidget* parent = nullptr);
    ~AdminCalendarDesktopPage() override;

    // The frame hands its current teams at each rebuild.
    void setTeams(QList<CustomTeamEntry> teams);

    const QList<CustomTeamEntry>& teams() const { return m_teams; }
    // How many times another list than the one held arrived (each makes the calendar reload).
    int reloadCount() const { return m_reloads; }

    // ---- State ----
    bool isLoading() const { return m_loading; }
    const std::optional<QString>& errorText() const { return m_error; }
    const QList<calendar::CalendarEvent>& events() const { return m_events; }
    QDate visibleMonth() const { return m_visibleMonth; }
    QDate selectedDay() const { return m_selectedDay; }
    const calendar::EventKindSet& filterKinds() const { return m_filterKinds; }
    const std::optional<QString>& filterCategory() const { return m_filterCategory; }
    bool hasActiveFilters() const;
    bool isWideLayout() const { return m_wide; }
    // A batch of creates that stopped part-way: what is left to create (empty when none).
    QList<detail::CreateTarget> pendingCreates() const { return m_pending ? m_pending->targets : QList<detail::CreateTarget>{}; }
    // Whether writes are under way (the create button and the agenda menus are off meanwhile).
    bool isWriting() const { return m_writing; }

    QList<calendar::CalendarEvent> eventsForMonth() const;
    QList<calendar::CalendarEvent> eventsForDay() const;
    QStringList availableFilterCategories() const;

    // ---- Views ----
    detail::CalendarToolbar* toolbar() const { return m_toolbar; }
    detail::MonthCalendarCard* monthGrid() const { return m_grid; }
    detail::MiniCalendarCard* miniCalendar() const { return m_mini; }
    detail::DayAgendaCard* agenda() const { return m_agenda; }
    QLabel* errorLabel() const { return m_errorLabel; }
    QWidget* retryBar() const { return m_retryBar; }
    QPushButton* retryButton() const { return m_retryButton; }

    // ---- Operations ----
    QCoro::Task<> load();
    // Shows loaded entries (in start order) as a load does when it ends: month and day chosen anew.
    void showLoadedEvents(QList<calendar::CalendarEvent> sorted);
    void changeMonth(int step);
    void goToToday();
    void selectDay(QDate day);
    void selectMiniDay(QDate day);
    QCoro::Task<> openFilterDialog();
    // Takes every filter off (the month and the day shown stay).
    void clearFilters();
    QCoro::Task<> openCreateEventDialog();
    QCoro::Task<> openEditEventDialog(calendar::CalendarEvent event);
    QCoro::Task<> confirmDeleteEvent(calendar::CalendarEvent event);
    // Sends the creates left by a batch that stopped part-way.
    QCoro::Task<> retryPendingCreates();
    void dropPendingCreates();

Q_SIGNALS:
    // A load ended (shown or failed).
    void loadFinished();
    // A create, edit or delete flow ended (whatever its outcome).
    void writeFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct PendingBatch {
        AdminCalendarEventDraft draft;
        QList<detail::CreateTarget> targets;
    };

    QCoro::Task<> polishWhileLoading();
    // Puts the month, the agenda and the toolbar into the page's stack, once.
    void joinPage();
    // Puts them into the page and arranges them, once.
    void attachShown();
    void buildViews();
    void arrange(bool wide);
    void render();
    // The toolbar, the month of `month` (the visible month's entries), the mini month and the retry
    // bar, then unless `withAgenda` is false, the selected day's agenda (fillAgenda).
    void fillViews(const QList<calendar::CalendarEvent>& month, bool withAgenda = true);
    // The agenda of the selected day among `month` (the visible month's entries).
    void fillAgenda(const QList<calendar::CalendarEvent>& month);
    void takeLoadedEvents(QList<calendar::CalendarEvent> sorted);
    void setWriting(bool writing);
    void startLoad();
    void startFlow(QCoro::Task<> task);
    QCoro::Task<QList<CustomTeamEntry>> teamsForDialogs();
    QCoro::Task<> sendCreates(PendingBatch batch);
    static QCoro::Task<QList<calendar::CalendarEvent>> loadScorencoEvents(ScorencoService scorenco,
                                                                        QList<CustomTeamEntry> teams);
    void reportFailure(std::exception_ptr error);
    QCoro::Task<> endWrite(std::exception_ptr failure, QString notice);

    QList<CustomTeamEntry> m_teams;
    int m_reloads = 0;
    ApiService m_api;
    ScorencoService m_scorenco;
    quint64 m_generation = 0;

    bool m_loading = true;
    std::optional<QString> m_error;
    QList<calendar::CalendarEvent> m_events;
    calendar::EventKindSet m_filterKinds;
    std::optional<QString> m_filterCategory;
    QDate m_visibleMonth;
    QDate m_selectedDay;
    bool m_writing = false;
    std::optional<PendingBatch> m_pending;
    bool m_wide = true;
    bool m_arranged = false;

    QStackedWidget* m_states = nullptr;
    QWidget* m_loadingView = nullptr;
    QLabel* m_errorLabel = nullptr;
    QWidget* m_shown = nullptr;
    QVBoxLayout* m_shownLayout = nullptr;
    QWidget* m_arrangement = nullptr; // the wide or the narrow arrangement of the views
    QScrollArea* m_narrowView = nullptr;
    detail::CalendarToolbar* m_toolbar = nullptr;
    QWidget* m_retryBar = nullptr;
    QLabel* m_retryText = nullptr;
    QPushButton* m_retryButton = nullptr;
    detail::MonthCalendarCard* m_grid = nullptr;
    detail::MiniCalendarCard* m_mini = nullptr;
    detail::DayAgendaCard* m_agenda = nullptr;
};
