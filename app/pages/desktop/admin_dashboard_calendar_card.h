#pragma once

#include "services/api/api_service.h"
#include "services/api/event_entry.h"

#include <QAbstractButton>
#include <QColor>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

// One meeting as the dashboard's calendar card shows it.
struct DashboardCalendarEventSummary {
    QDateTime date; // with its time when the stored text has one
    int day = 0;    // day of the month
    QString title;
    QString subtitle;
    QString icon; // ligature of the icon font
    QColor color;

    friend bool operator==(const DashboardCalendarEventSummary&,
                           const DashboardCalendarEventSummary&) = default;
};

namespace detail {

// "Janvier" ... "Decembre".
QString dashboardMonthName(int month);
// An event's date: ISO 8601 (a zoned one gives its universal day), else three whole numbers
// separated by "/", "-" or "." (year first when the first is four characters long, else day
// first), out-of-range values rolling over as a calendar does (31/02 is early March).
std::optional<QDateTime> tryParseDashboardEventDate(const QString& text);
// The time then the place, each trimmed and left out when empty, joined by " - ".
QString buildDashboardCalendarSubtitle(const QString& place, const QString& time);
DashboardCalendarEventSummary buildDashboardCalendarEvent(const QDateTime& date, const EventEntry& event);
// The meetings ("reunion") of now's month, earliest first.
QList<DashboardCalendarEventSummary> dashboardCalendarEventsOf(const QList<EventEntry>& events,
                                                               const QDateTime& now);
// Blank cells before day 1: 0 for a Monday ... 6 for a Sunday.
int calendarLeadingBlanks(const QDate& firstOfMonth);
// The heading above the shown day's meetings.
QString dashboardCalendarHeading(int eventCount, int day, int month);

} // namespace detail

// Reads every event (cached) and keeps this month's meetings; any failure gives no meeting.
QCoro::Task<QList<DashboardCalendarEventSummary>> loadDashboardCalendarEvents(ApiService api);

// The dashboard card with the current month: the meeting days highlighted, a day chosen by a
// click, that day's meetings listed under the grid. Every other click opens the calendar.
class AdminDashboardCalendarCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxRows = 3;

    explicit AdminDashboardCalendarCard(QWidget* parent = nullptr);

    // New meetings (earliest first) and their days. The chosen day stays when it still has one.
    void setEvents(QList<DashboardCalendarEventSummary> events, QSet<int> eventDays);

    // Chooses a day of the current month (a click on its cell does the same) and redraws.
    void selectDay(int day);
    std::optional<int> selectedDay() const { return m_selectedDay; }
    // The day whose meetings are listed: the chosen one, else today.
    int shownDay() const;

    QString monthTitle() const;
    QString headingText() const;
    // The titles of the listed rows (at most three) and the "+N autre(s)" line ("" when none).
    QStringList rowTitles() const;
    QStringList rowSubtitles() const;
    QString moreText() const;
    // The two lines of the empty box ("" while meetings are listed).
    QString emptyText() const;
    QString upcomingText() const;
    int leadingBlankCount() const { return m_leadingBlanks; }
    int gridRowCount() const { return m_gridRows; }

    QAbstractButton* dayButton(int day) const;
    QAbstractButton* previousButton() const { return m_previous; }
    QAbstractButton* nextButton() const { return m_next; }
    QWidget* eventsBox() const { return m_box; }

Q_SIGNALS:
    // A click that does not choose a day.
    void openCalendarRequested();

private:
    void chooseInitialDay();
    void redraw();
    void openCalendar();

    QList<DashboardCalendarEventSummary> m_events;
    QSet<int> m_eventDays;
    std::optional<int> m_selectedDay;

    QLabel* m_title = nullptr;
    QAbstractButton* m_previous = nullptr;
    QAbstractButton* m_next = nullptr;
    std::array<QAbstractButton*, 42> m_cells{};
    QLabel* m_heading = nullptr;
    QWidget* m_box = nullptr;
    QVBoxLayout* m_boxLayout = nullptr;
    QStringList m_rowTitles;
    QStringList m_rowSubtitles;
    QString m_moreText;
    QString m_emptyText;
    QString m_upcomingText;
    int m_leadingBlanks = 0;
    int m_gridRows = 0;
    QDate m_month;
    QDate m_drawnOn; // the day of the last redraw (its "today")
};
