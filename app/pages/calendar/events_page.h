#pragma once

#include "services/api/api_service.h"
#include "services/events_page_data.h"
#include "services/live_match_launch.h"
#include "services/scorenco_service.h"
#include "ui/full_screen_page.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QDate>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <array>
#include <optional>

class ChipRow;
class EventFormSheet;
class MatchOptionsSheet;
class QLabel;
class QPushButton;
class QVBoxLayout;

// One day of the page's month grid: the day number, the badges of its kinds of events (training,
// club match, meal), up to two opponent logos and "+N" for the others. The shown day is filled red.
class EventsDayCell : public QAbstractButton {
    Q_OBJECT
public:
    EventsDayCell(QDate day, bool shown, QStringList badges, QStringList logos, QWidget* parent = nullptr);

    QDate day() const { return m_day; }
    bool isShownDay() const { return m_shown; }
    // Icon names of the badges, in order.
    const QStringList& badges() const { return m_badges; }
    // The logos drawn (at most two).
    QStringList shownLogos() const { return m_logos.mid(0, 2); }
    // "+3" when the day has five logos; empty when it has at most two.
    QString overflowText() const;
    // Whether the picture of `logo` has arrived and is drawn in place of the ball.
    bool showsPicture(const QString& logo) const { return m_pictures.contains(logo); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
    QSize sizeHint() const override { return {64, 64}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> loadLogo(QString address);

    QDate m_day;
    bool m_shown;
    QStringList m_badges;
    QStringList m_logos;
    QHash<QString, QImage> m_pictures;
};

// One event of the day list: leading logo or icon, title, subtitle and its buttons.
class EventsDayRow : public QWidget {
    Q_OBJECT
public:
    EventsDayRow(const EventEntry& event, QWidget* leading, const QString& title, const QString& subtitle,
                 bool tappable, QWidget* parent = nullptr);

    const EventEntry& event() const { return m_event; }
    QString title() const;
    QString subtitle() const;
    bool isTappable() const { return m_tappable; }
    // Null when the row has no such button.
    QAbstractButton* editButton() const { return m_edit; }
    QAbstractButton* deleteButton() const { return m_delete; }
    QAbstractButton* optionsButton() const { return m_options; }

Q_SIGNALS:
    void tapped();
    void editRequested();
    void deleteRequested();
    void optionsRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    EventEntry m_event;
    bool m_tappable;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QAbstractButton* m_edit = nullptr;
    QAbstractButton* m_delete = nullptr;
    QAbstractButton* m_options = nullptr;
};

// The full-screen trainings and matches page: for one category of teams, a month of the club's
// events and of the fixtures of the category's teams at the match-data service, the day list of the
// shown day, the sheets that create, edit and delete events, the postponement switch of a fixture
// and the launch of the live match page.
class EventsPage : public FullScreenPage {
    Q_OBJECT
public:
    explicit EventsPage(QWidget* parent = nullptr);

    // ---- State (read by tests) ----
    bool isLoading() const { return m_loading; }
    bool hasFailed() const { return m_failed; }
    const std::optional<events_page::EventsCalendarData>& calendarData() const { return m_data; }
    const events_page::CategoryTeams& categoryTeams() const { return m_teams; }
    std::optional<QString> selectedCategory() const { return m_selectedCategory; }
    QString currentTeamId() const { return m_scorencoTeamId; }
    QDate visibleMonth() const { return m_visibleMonth; }
    QDate shownDay() const;
    const QHash<QString, bool>& matchFlags() const { return m_matchFlags; }

    // ---- Controls (null until the data has loaded) ----
    ChipRow* categoryChips() const { return m_chips; }
    QPushButton* multiDateButton() const { return m_multiDate; }
    QPushButton* singleDateButton() const { return m_singleDate; }
    QAbstractButton* previousMonthButton() const { return m_previousMonth; }
    QAbstractButton* nextMonthButton() const { return m_nextMonth; }
    QLabel* monthCaption() const { return m_monthCaption; }
    QLabel* dayHeading() const { return m_dayHeading; }
    QLabel* emptyDayLabel() const { return m_emptyDay; }
    QLabel* errorLabel() const { return m_error; }
    // The 42 cells of the grid; null for a cell outside the month.
    EventsDayCell* dayCell(int index) const { return m_cells.at(static_cast<size_t>(index)); }
    QList<EventsDayRow*> dayRows() const { return m_rows; }

    // ---- Actions ----
    void selectCategory(const QString& category);
    void changeMonth(int delta);
    void selectDay(QDate day);
    void reload();
    QCoro::Task<> openCreateBottomSheet(std::optional<QString> initialDate = std::nullopt, bool singleMode = false);
    QCoro::Task<> openEditDialog(EventEntry event);
    QCoro::Task<> confirmDelete(EventEntry event);
    QCoro::Task<> openScorencoMatchOptions(EventEntry event);
    QCoro::Task<> openLiveMatch(EventEntry event, QString logo);
    // The launch record of `event` (the fixture is searched again at the service).
    QCoro::Task<LiveMatchLaunchData> buildLiveLaunchData(EventEntry event, QString logo);
    // The logo the day list shows for a fixture event.
    QString scorencoLogoFor(const EventEntry& event) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> runLoad(bool withTeams);
    QCoro::Task<> submitCreate(QPointer<EventFormSheet> sheet);
    QCoro::Task<> submitEdit(QPointer<EventFormSheet> sheet, EventEntry event);
    QCoro::Task<> sendFlag(QPointer<MatchOptionsSheet> sheet, events_page::ScorencoMatchMeta meta, bool postponed);
    void rebuild();
    QWidget* buildCalendarCard(const QMap<QDate, QList<EventEntry>>& days, QDate shown);
    EventsDayRow* buildRow(const EventEntry& event);

    ApiService m_api;
    ScorencoService m_scorenco;
    QString m_scorencoTeamId;
    events_page::CategoryTeams m_teams;
    std::optional<QString> m_selectedCategory;
    QDate m_visibleMonth;
    std::optional<QDate> m_selectedDay;
    QHash<QString, bool> m_matchFlags;

    std::optional<events_page::EventsCalendarData> m_data;
    bool m_loading = false;
    bool m_failed = false;
    int m_generation = 0;

    ChipRow* m_chips = nullptr;
    QPushButton* m_multiDate = nullptr;
    QPushButton* m_singleDate = nullptr;
    QAbstractButton* m_previousMonth = nullptr;
    QAbstractButton* m_nextMonth = nullptr;
    QLabel* m_monthCaption = nullptr;
    QLabel* m_dayHeading = nullptr;
    QLabel* m_emptyDay = nullptr;
    QLabel* m_error = nullptr;
    std::array<EventsDayCell*, 42> m_cells{};
    QList<EventsDayRow*> m_rows;
};
