/*
 * Loads the club's meetings of the current month and shows them as a month grid above a short list
 * for one day. Events are fetched, filtered by type and month and turned into display summaries;
 * setEvents() hands such summaries to the card, settles which day is shown and calls redraw().
 * redraw() derives everything visible from the stored meetings, the marked days, the selected day
 * and the clock, so a change of state has to be followed by it. The day cells are created once and
 * reconfigured, while the rows below the grid are rebuilt each time. Clicking a day changes the
 * selection; the chevrons and the list box only ask for the full calendar.
 */
#include "pages/desktop/admin_dashboard_calendar_card.h"

#include "pages/players/admin_player_profile_data.h"
#include "core/clock.h"
#include "core/date_read.h"
#include "core/log.h"
#include "services/net/app_error.h"
#include "ui/clickable_box.h"
#include "ui/elided_label.h"
#include "ui/icons.h"
#include "ui/text_label.h"
#include "ui/text_line.h"
#include "ui/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace {

const QString kRolesMarker = QStringLiteral("[[roles:");

// A meeting's title as members read it: the audience roles marker that the calendar appends is
// not shown.
QString visibleTitle(const QString& competitionTitle)
{
    // Everything from the marker to the end is cut, so "Bureau [[roles:x]]" reads "Bureau". A
    // title made of the marker alone becomes empty, and the callers then use their fallback.
    const qsizetype marker = competitionTitle.indexOf(kRolesMarker);
    return (marker >= 0 ? competitionTitle.left(marker) : competitionTitle).trimmed();
}

// One day of the grid: a circle 30 high with the day number.
class DayCell : public QAbstractButton {
public:
    explicit DayCell(QWidget* parent)
        : QAbstractButton(parent)
    {
        // Only the height is fixed: the cell stretches with its grid column, and paintEvent()
        // centres the circle in whatever width it gets.
        setFixedHeight(30);
        setMinimumWidth(30);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

    // A `day` of 0 makes a blank cell: it is disabled, so it gives no clicks, and it paints
    // nothing, but it still holds its place in the grid. The three flags are independent and may
    // all be set; paintEvent() settles which one wins.
    void configure(int day, bool today, bool shown, bool eventDay)
    {
        m_day = day;
        m_today = today;
        m_shown = shown;
        m_eventDay = eventDay;
        // This is the button's own text() for code that reads it; the painted number comes from
        // m_day.
        setText(day > 0 ? QString::number(day) : QString());
        setEnabled(day > 0);
        setCursor(day > 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }

    int day() const { return m_day; }
    bool isToday() const { return m_today; }
    bool isShown() const { return m_shown; }
    bool isEventDay() const { return m_eventDay; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_day <= 0) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The smaller side is the diameter: in a cell 44 wide and 30 high the circle is 30 across
        // and starts 7 from the left.
        const int size = std::min(width(), height());
        const QRect circle((width() - size) / 2, (height() - size) / 2, size, size);
        QColor number = theme::textDark;
        // Today wins over the other marks: a red disc with a white number, whether or not the day
        // is also the shown one. The shown day gets a pale disc and a red number; a day with an
        // event gets only the red number.
        if (m_today) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme::clubRed);
            painter.drawEllipse(circle);
            number = Qt::white;
        } else {
            if (m_shown) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(theme::palePink);
                painter.drawEllipse(circle);
            }
            if (m_shown || m_eventDay) {
                number = theme::clubRed;
            }
        }
        QFont font = painter.font();
        font.setPixelSize(12);
        font.setBold(m_today || m_eventDay || m_shown);
        painter.setPen(number);
        // The number stays laid out between repaints (the page repaints its calendar whole).
        m_number.setText(QString::number(m_day), font, this);
        m_number.draw(&painter, circle, Qt::AlignCenter);
    }

private:
    TextLine m_number;
    int m_day = 0;
    bool m_today = false;
    bool m_shown = false;
    bool m_eventDay = false;
};

QToolButton* makeChevron(const QString& icon, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(icons::icon(icon, theme::textDark, 20));
    button->setIconSize(QSize(20, 20));
    return button;
}

// Takes the first item until none is left. takeAt() hands over the item, which is why it is
// deleted here; widgets inside a row go with the row, their parent.
void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater() acts only once control is back in the event loop. Without hide() the
            // old rows would stay visible under the new ones until then.
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearLayout(inner);
            inner->deleteLater();
        }
        delete item;
    }
}

} // namespace

namespace detail {

QString dashboardMonthName(int month)
{
    static const std::array<const char*, 12> names = {"Janvier",   "Fevrier", "Mars",     "Avril",
                                                      "Mai",       "Juin",    "Juillet",  "Aout",
                                                      "Septembre", "Octobre", "Novembre", "Decembre"};
    // Guards the array index; a month out of range gives an empty name.
    if (month < 1 || month > 12) {
        return QString();
    }
    return QString::fromLatin1(names[static_cast<size_t>(month - 1)]);
}

// Tries an ISO text first, then three numbers separated by "/", "-" or ".", with the year at
// either end. Gives nullopt for a blank text or one that fits neither form.
std::optional<QDateTime> tryParseDashboardEventDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    if (auto iso = tryParseIsoDateTime(trimmed)) {
        // A zoned text names an instant: its universal day is the one used.
        if (!dates::isLocal(*iso)) {
            // "2025-03-01T00:30+02:00" is 22:30 on 28 February in universal time, so that meeting
            // falls in February.
            return iso->toUTC();
        }
        return iso;
    }
    QString normalized = trimmed;
    // One separator is enough after this: "07-03-2025", "07.03.2025" and "07/03/2025" split the
    // same way.
    normalized.replace(QLatin1Char('-'), QLatin1Char('/'));
    normalized.replace(QLatin1Char('.'), QLatin1Char('/'));
    const QStringList parts = normalized.split(QLatin1Char('/'));
    if (parts.size() != 3) {
        return std::nullopt;
    }
    std::array<int, 3> numbers{};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[static_cast<size_t>(i)] = parts.at(i).toInt(&ok);
        // toInt() accepts spaces around a number, so the comparison with the trimmed part is what
        // turns down "07 / 03 / 2025".
        if (!ok || parts.at(i).trimmed() != parts.at(i)) {
            return std::nullopt;
        }
    }
    int year = 0;
    int month = 0;
    int day = 0;
    // Four characters in the first part mean year first, as in "2025/03/07"; any other length
    // means day first, as in "7/3/2025".
    if (parts.at(0).size() == 4) {
        year = numbers[0];
        month = numbers[1];
        day = numbers[2];
    } else {
        day = numbers[0];
        month = numbers[1];
        year = numbers[2];
    }
    // Out-of-range months and days roll over into the neighbouring months.
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    // "31/04/2025" counts 30 days on from 1 April and gives 1 May. Year 0 does not exist for
    // QDate, so it ends here.
    if (!date.isValid()) {
        return std::nullopt;
    }
    return dates::localDateTime(date, QTime(0, 0));
}

// The time is written before the place, the reverse of the parameters: "Gymnase" and "18:00" give
// "18:00 - Gymnase". A blank part is dropped along with its dash, and two blank parts give an
// empty text, which buildDashboardCalendarEvent() replaces.
QString buildDashboardCalendarSubtitle(const QString& place, const QString& time)
{
    QStringList parts;
    if (const QString t = time.trimmed(); !t.isEmpty()) {
        parts.append(t);
    }
    if (const QString p = place.trimmed(); !p.isEmpty()) {
        parts.append(p);
    }
    return parts.join(QStringLiteral(" - "));
}

// `date` is the already parsed date of the event; the event's own date text is not read again
// here. The match test comes first, so a type that contains both "match" and another word is
// treated as a match.
DashboardCalendarEventSummary buildDashboardCalendarEvent(const QDateTime& date, const EventEntry& event)
{
    DashboardCalendarEventSummary out;
    out.date = date;
    out.day = date.date().day();
    const QString type = event.type.trimmed().toLower();
    QString fallbackSubtitle;
    if (type.contains(QLatin1String("match"))) {
        const QString opponent = event.matchOpponent.trimmed();
        const QString competition = visibleTitle(event.competitionTitle);
        // The opponent names a match best, then the competition, then a plain word, so the title
        // is not left empty.
        out.title = !opponent.isEmpty()      ? opponent
                    : !competition.isEmpty() ? competition
                                             : QStringLiteral("Match");
        out.subtitle = buildDashboardCalendarSubtitle(event.matchLocation, event.matchTime);
        fallbackSubtitle = QStringLiteral("Match du calendrier");
        out.icon = QStringLiteral("sports_soccer");
        out.color = theme::clubRed;
    } else {
        const QString title = visibleTitle(event.competitionTitle);
        out.title = title.isEmpty() ? QStringLiteral("Reunion") : title;
        // A meeting takes its place and time from the training fields; the match fields are read
        // only in the branch above.
        out.subtitle = buildDashboardCalendarSubtitle(event.trainingLocation, event.trainingTime);
        fallbackSubtitle = QStringLiteral("Reunion du club");
        out.icon = QStringLiteral("groups");
        out.color = theme::successGreen;
    }
    // Reached when both place and time are blank, so each row still has a second line.
    if (out.subtitle.isEmpty()) {
        out.subtitle = fallbackSubtitle;
    }
    return out;
}

// Keeps the events whose type contains "reunion" and whose date reads and falls in now's month.
// The card relies on this filter, since it later tells days apart by their number alone.
QList<DashboardCalendarEventSummary> dashboardCalendarEventsOf(const QList<EventEntry>& events,
                                                               const QDateTime& now)
{
    const QDate today = dates::toLocal(now).date();
    QList<DashboardCalendarEventSummary> out;
    for (const auto& event : events) {
        if (!event.type.trimmed().toLower().contains(QLatin1String("reunion"))) {
            continue;
        }
        const auto date = tryParseDashboardEventDate(event.date);
        // The year is compared too, otherwise last March's meetings would show up this March.
        if (!date || date->date().year() != today.year() || date->date().month() != today.month()) {
            continue;
        }
        out.append(buildDashboardCalendarEvent(*date, event));
    }
    // The earliest meeting must come first, because chooseInitialDay() takes the first one.
    // Meetings at the same instant keep the order they were received in.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.date < b.date; });
    return out;
}

int calendarLeadingBlanks(const QDate& firstOfMonth)
{
    // Counts the empty cells before the 1st in a week that starts on Monday. QDate numbers Monday
    // 1 and Sunday 7, so Monday gives 0, Saturday 5 and Sunday 6.
    return (firstOfMonth.dayOfWeek() + 6) % 7;
}

QString dashboardCalendarHeading(int eventCount, int day, int month)
{
    // With no meeting the heading names no day; `day` and `month` are used only from one meeting
    // up, as in "Evenements du 7 Mars".
    if (eventCount <= 0) {
        return QStringLiteral("Evenement du jour");
    }
    const QString dayAndMonth = QString::number(day) + QLatin1Char(' ') + dashboardMonthName(month);
    return (eventCount == 1 ? QStringLiteral("Evenement du ") : QStringLiteral("Evenements du ")) +
           dayAndMonth;
}

} // namespace detail

// `api` is taken by value so that it lives in the coroutine's frame while the request is under
// way.
QCoro::Task<QList<DashboardCalendarEventSummary>> loadDashboardCalendarEvents(ApiService api)
{
    try {
        const EventsResponse response = co_await api.getEvents();
        // The clock is read after the reply, so a request that runs past midnight is filtered by
        // the new date.
        co_return detail::dashboardCalendarEventsOf(response.events, Clock::now());
    } catch (...) {
        // A failure goes to the log and not to the caller, who receives an empty list and cannot
        // tell it from a month without meetings.
        logFailure(lcUi(), "reading the events for the calendar card", std::current_exception());
        co_return QList<DashboardCalendarEventSummary>();
    }
}

// ---------------------------------------------------------------------------------------------
// AdminDashboardCalendarCard

AdminDashboardCalendarCard::AdminDashboardCalendarCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardCalendarCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    m_previous = makeChevron(QStringLiteral("chevron_left"), this);
    m_next = makeChevron(QStringLiteral("chevron_right"), this);
    m_title = new TextLabel(this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setProperty("textStyle", "calendarTitle");
    header->addWidget(m_previous);
    header->addWidget(m_title, 1);
    header->addWidget(m_next);
    column->addLayout(header);
    // Neither chevron changes the month shown: the grid stays on the current month, and other
    // months are left to the full calendar.
    connect(m_previous, &QAbstractButton::clicked, this, [this] { openCalendar(); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { openCalendar(); });

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(4);
    // Monday comes first, in step with calendarLeadingBlanks(); changing one without the other
    // would put the dates under the wrong names.
    const QStringList weekdays = {QStringLiteral("LU"), QStringLiteral("MA"), QStringLiteral("ME"),
                                  QStringLiteral("JE"), QStringLiteral("VE"), QStringLiteral("SA"),
                                  QStringLiteral("DI")};
    for (int i = 0; i < 7; ++i) {
        auto* label = new TextLabel(weekdays.at(i), this);
        label->setAlignment(Qt::AlignCenter);
        label->setProperty("textStyle", "dayName");
        grid->addWidget(label, 0, i);
    }
    // Six weeks cover the longest case, 6 blanks and 31 days, which takes 37 cells. The weekday
    // names hold row 0, hence the 1 + i / 7: cell 17 sits in row 3, column 3.
    for (int i = 0; i < 42; ++i) {
        auto* cell = new DayCell(this);
        m_cells[static_cast<size_t>(i)] = cell;
        grid->addWidget(cell, 1 + i / 7, i % 7);
        connect(cell, &QAbstractButton::clicked, this, [this, cell] {
            // The day is read at the time of the click, because redraw() gives the same cell other
            // days as the months pass.
            if (cell->day() > 0) {
                selectDay(cell->day());
            }
        });
    }
    column->addLayout(grid);

    auto* divider = new QFrame(this);
    divider->setProperty("variant", "cardDivider");
    divider->setFixedHeight(1);
    column->addWidget(divider);

    m_heading = new TextLabel(this);
    m_heading->setObjectName(QStringLiteral("calendarHeading"));
    m_heading->setProperty("textStyle", "smallHeading");
    column->addWidget(m_heading);

    auto* box = new ClickableBox(this);
    connect(box, &ClickableBox::clicked, this, &AdminDashboardCalendarCard::openCalendar);
    box->setObjectName(QStringLiteral("calendarEventsBox"));
    // Lets the style sheet paint the box's background.
    box->setAttribute(Qt::WA_StyledBackground);
    box->setCursor(Qt::PointingHandCursor);
    m_box = box;
    m_boxLayout = new QVBoxLayout(box);
    m_boxLayout->setContentsMargins(12, 10, 12, 10);
    m_boxLayout->setSpacing(8);
    column->addWidget(box);

    // Draws a complete card before any meeting is known. This has to come last: redraw() fills the
    // title, the cells, the heading and the box layout created above.
    chooseInitialDay();
    redraw();
}

void AdminDashboardCalendarCard::setEvents(QList<DashboardCalendarEventSummary> events, QSet<int> eventDays)
{
    // The dashboard hands the same meetings again at each of the frame's redraws.
    if (m_drawnOn == dates::toLocal(Clock::now()).date() && events == m_events && eventDays == m_eventDays) {
        // The date is part of the test because the same meetings need a new drawing after
        // midnight: today's mark, the upcoming count and perhaps the month have changed.
        return;
    }
    m_events = std::move(events);
    m_eventDays = std::move(eventDays);
    // A day picked by the user survives new data as long as it still has a meeting; otherwise the
    // choice starts afresh.
    const bool keep =
        m_selectedDay && std::any_of(m_events.cbegin(), m_events.cend(),
                                     [this](const auto& event) { return event.day == *m_selectedDay; });
    if (!keep) {
        chooseInitialDay();
    }
    redraw();
}

// Today wins if it is a marked day, then the day of the first meeting, then today again. On the
// 12th with meetings on the 5th and the 20th, the 5th is chosen, even though it is past. The
// caller has to redraw afterwards.
void AdminDashboardCalendarCard::chooseInitialDay()
{
    const int today = dates::toLocal(Clock::now()).date().day();
    if (m_eventDays.contains(today)) {
        m_selectedDay = today;
    } else if (!m_events.isEmpty()) {
        m_selectedDay = m_events.first().day;
    } else {
        m_selectedDay = today;
    }
}

// The day is not checked against the month: one outside it would highlight no cell and list no
// meeting.
void AdminDashboardCalendarCard::selectDay(int day)
{
    m_selectedDay = day;
    redraw();
}

int AdminDashboardCalendarCard::shownDay() const
{
    // Falls back on today as long as no day has been chosen.
    return m_selectedDay.value_or(dates::toLocal(Clock::now()).date().day());
}

QString AdminDashboardCalendarCard::monthTitle() const
{
    return m_title->text();
}

QString AdminDashboardCalendarCard::headingText() const
{
    return m_heading->text();
}

QStringList AdminDashboardCalendarCard::rowTitles() const
{
    // Holds the full titles of the rows on display, at most kMaxRows, whereas the labels
    // themselves may cut a long title short.
    return m_rowTitles;
}

QStringList AdminDashboardCalendarCard::rowSubtitles() const
{
    return m_rowSubtitles;
}

QString AdminDashboardCalendarCard::moreText() const
{
    // Empty unless the shown day has more meetings than there are rows.
    return m_moreText;
}

QString AdminDashboardCalendarCard::emptyText() const
{
    // Set together with the upcoming text, and only when the shown day has no meeting; the row
    // titles are then empty.
    return m_emptyText;
}

QString AdminDashboardCalendarCard::upcomingText() const
{
    return m_upcomingText;
}

QAbstractButton* AdminDashboardCalendarCard::dayButton(int day) const
{
    for (QAbstractButton* cell : m_cells) {
        // Blank cells carry day 0, so without the `day > 0` test a request for day 0 would return
        // one of them. The cast holds because the constructor puts nothing but DayCell objects in
        // m_cells.
        if (static_cast<DayCell*>(cell)->day() == day && day > 0) {
            return cell;
        }
    }
    return nullptr;
}

void AdminDashboardCalendarCard::openCalendar()
{
    Q_EMIT openCalendarRequested();
}

void AdminDashboardCalendarCard::redraw()
{
    // Read once, so the title, the grid and the upcoming count agree even if midnight passes
    // during the drawing.
    const QDate today = dates::toLocal(Clock::now()).date();
    m_drawnOn = today;
    m_month = QDate(today.year(), today.month(), 1);
    const int shown = shownDay();
    m_title->setText(detail::dashboardMonthName(today.month()) + QLatin1Char(' ') +
                     QString::number(today.year()));

    // The grid.
    m_leadingBlanks = detail::calendarLeadingBlanks(m_month);
    const int length = m_month.daysInMonth();
    // Rounds up to whole weeks: March 2025 has 5 blanks and 31 days, so (5 + 31 + 6) / 7 gives 6
    // rows; a 28-day month that starts on a Monday needs 4.
    m_gridRows = (m_leadingBlanks + length + 6) / 7;
    for (int i = 0; i < 42; ++i) {
        auto* cell = static_cast<DayCell*>(m_cells[static_cast<size_t>(i)]);
        // With 5 blanks, cell 5 is day 1 and cell 35 is day 31; cells outside 1 to `length` are
        // passed on as day 0.
        const int day = i - m_leadingBlanks + 1;
        const bool inMonth = day >= 1 && day <= length;
        // Only whole unused weeks are hidden. Blank cells in a used week stay visible, so the days
        // keep their columns.
        cell->setVisible(i / 7 < m_gridRows);
        cell->configure(inMonth ? day : 0, inMonth && day == today.day(), inMonth && day == shown,
                        inMonth && m_eventDays.contains(day));
    }

    // The shown day's meetings.
    QList<DashboardCalendarEventSummary> ofDay;
    for (const auto& event : m_events) {
        // Only the day number is compared, so setEvents() has to be given meetings of the current
        // month.
        if (event.day == shown) {
            ofDay.append(event);
        }
    }
    m_heading->setText(
        detail::dashboardCalendarHeading(static_cast<int>(ofDay.size()), shown, today.month()));

    // The rows and the texts the accessors return are emptied together; otherwise a text from the
    // previous day would outlast its row.
    clearLayout(m_boxLayout);
    m_rowTitles.clear();
    m_rowSubtitles.clear();
    m_moreText.clear();
    m_emptyText.clear();
    m_upcomingText.clear();
    if (!ofDay.isEmpty()) {
        for (qsizetype i = 0; i < ofDay.size() && i < kMaxRows; ++i) {
            const auto& event = ofDay.at(i);
            // The line goes above each row but the first, so it only ever separates two meetings.
            if (i > 0) {
                auto* line = new QFrame(m_box);
                line->setProperty("variant", "roseDivider");
                line->setFixedHeight(1);
                m_boxLayout->addWidget(line);
            }
            auto* row = new QWidget(m_box);
            auto* rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            rowLayout->setSpacing(10);
            auto* icon = new TextLabel(row);
            icon->setProperty("variant", "eventIcon");
            icon->setFixedSize(32, 32);
            icon->setAlignment(Qt::AlignCenter);
            // Drawn at the screen's pixel ratio so that the icon stays sharp on dense displays.
            icon->setPixmap(icons::pixmap(event.icon, event.color, 18, devicePixelRatioF()));
            rowLayout->addWidget(icon);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(1);
            auto* title = new ElidedLabel(event.title, row);
            title->setProperty("textStyle", "smallItemTitle");
            auto* subtitle = new ElidedLabel(event.subtitle, row);
            subtitle->setProperty("textStyle", "detail");
            texts->addWidget(title);
            texts->addWidget(subtitle);
            rowLayout->addLayout(texts, 1);
            m_boxLayout->addWidget(row);
            m_rowTitles.append(event.title);
            m_rowSubtitles.append(event.subtitle);
        }
        // Counts what the loop left out: two meetings beyond the limit read "+2 autre(s)".
        if (ofDay.size() > kMaxRows) {
            m_moreText =
                QStringLiteral("+") + QString::number(ofDay.size() - kMaxRows) + QStringLiteral(" autre(s)");
            auto* more = new TextLabel(m_moreText, m_box);
            more->setProperty("textStyle", "accentDetail");
            m_boxLayout->addWidget(more);
        }
    } else {
        // Meetings of the month still to come, today included.
        const auto upcoming = std::count_if(m_events.cbegin(), m_events.cend(), [&today](const auto& event) {
            // Compares dates and not instants, so a meeting held this morning still counts this
            // evening.
            return event.date.date() >= today;
        });
        m_emptyText = QStringLiteral("Aucun evenement selectionne");
        // The count covers the whole month and not the shown day; it may be 0, and is shown as
        // such.
        m_upcomingText = QString::number(upcoming) + QStringLiteral(" evenement(s) a venir");
        auto* row = new QWidget(m_box);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(10);
        auto* icon = new TextLabel(row);
        icon->setProperty("variant", "emptyEventIcon");
        icon->setFixedSize(32, 32);
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(
            icons::pixmap(QStringLiteral("calendar_today"), theme::clubRed, 18, devicePixelRatioF()));
        rowLayout->addWidget(icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* first = new ElidedLabel(m_emptyText, row);
        first->setObjectName(QStringLiteral("calendarEmptyText"));
        first->setProperty("textStyle", "smallItemTitle");
        first->setMaximumLines(2); // the side column is narrow
        auto* second = new ElidedLabel(m_upcomingText, row);
        second->setProperty("textStyle", "detail");
        texts->addWidget(first);
        texts->addWidget(second);
        rowLayout->addLayout(texts, 1);
        m_boxLayout->addWidget(row);
    }
}
