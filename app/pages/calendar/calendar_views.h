#pragma once

#include "services/calendar_event.h"

#include <QDate>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>
#include <array>

class CardFrame;
class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QMenu;
class QToolButton;
class QVBoxLayout;

// The four views of the administration calendar: the toolbar, the six-week month grid, the
// two-week mini calendar of the following month and the agenda of the selected day. Each shows what
// it is given and reports taps through signals; the calendar page owns the state.
namespace detail {

// ---- Texts ----

// The month's name, a line break and the year ("Mars\n2025").
QString monthTitle(QDate month);
// The weekday, the day number and the month, without the year ("Lundi 3 Mars").
QString formatLongFrenchDate(QDate day);

// ---- Month grid sizes ----

struct GridMetrics {
    int headerHeight = 46;
    qreal rowHeight = 40;
    bool compact = false;
    bool veryCompact = false;
    int headerFontSize = 18;

    friend bool operator==(const GridMetrics&, const GridMetrics&) = default;
};
// The sizes of the grid given the height available to it: a header of 52 from 760 on (else 46),
// six rows sharing what is left but never less than 240, compact below rows of 118, very compact
// below 98.
GridMetrics gridMetrics(qreal availableHeight);

// Whether the toolbar keeps everything on one row at that width (980 and wider).
inline constexpr int kToolbarOneRowWidth = 980;
inline bool toolbarOnOneRow(int width)
{
    return width >= kToolbarOneRowWidth;
}

// ---- Day cells ----

inline constexpr int kMaxLogos = 3;

// What one day cell of the grid shows of its entries.
struct DayCellContent {
    QList<calendar::CalendarEvent> logos; // the first three matches
    bool moreLogos = false;               // "..." after the logos
    QList<calendar::CalendarEvent> chips; // the first entries of the other kinds (2, or 1 when very compact)
    bool moreChips = false;               // "..." under the chips
};
DayCellContent dayCellContent(const QList<calendar::CalendarEvent>& dayEvents, bool veryCompact);
// How many of `logos` logos of `size` pixels, `gap` apart, a cell's row of `room` pixels shows (at
// least one): room is kept for the dots (`dotsWidth`, one gap before them) whenever logos are left
// out, or `more` of them were already left out.
qsizetype logosThatFit(qsizetype logos, bool more, qreal room, int size, int gap, qreal dotsWidth);

// The entries grouped by the calendar day of their start, each group in the given order.
QHash<QDate, QList<calendar::CalendarEvent>> groupByDay(const QList<calendar::CalendarEvent>& events);

// ---- Views ----

// Title of the month, month arrows, "Aujourd'hui", the filter button and the create button; on one
// row from 980 wide, else the filter and create buttons on a row of their own, on the right.
class CalendarToolbar : public QWidget {
    Q_OBJECT
public:
    explicit CalendarToolbar(QWidget* parent = nullptr);

    void setMonth(QDate month);
    void setFilterActive(bool active);
    // Off while the page's writes run (one press, one request).
    void setCreateEnabled(bool enabled);

    bool isOneRow() const { return m_oneRow; }
    QLabel* titleLabel() const { return m_title; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QPushButton* todayButton() const { return m_today; }
    QPushButton* filterButton() const { return m_filter; }
    QPushButton* createButton() const { return m_create; }
    // The widget holding the filter and create buttons.
    QWidget* actionsGroup() const { return m_actions; }

Q_SIGNALS:
    void previousRequested();
    void nextRequested();
    void todayRequested();
    void filterRequested();
    void createRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool oneRow);
    void styleFilter();

    QBoxLayout* m_rows = nullptr;
    QWidget* m_navigation = nullptr;
    QWidget* m_actions = nullptr;
    QLabel* m_title = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QPushButton* m_today = nullptr;
    QPushButton* m_filter = nullptr;
    QPushButton* m_create = nullptr;
    bool m_filterActive = false;
    bool m_oneRow = true;
};

// The six-week month grid: a header of weekday names and 42 day cells, painted; a tap on a cell
// reports its day.
class MonthCalendarCard : public QWidget {
    Q_OBJECT
public:
    explicit MonthCalendarCard(QWidget* parent = nullptr);

    // `events`: the month's entries after filtering, in start order.
    void setData(QDate month, QDate selectedDay, const QList<calendar::CalendarEvent>& events);

    QDate month() const { return m_month; }
    QDate selectedDay() const { return m_selectedDay; }
    const std::array<QDate, 42>& days() const { return m_days; }
    bool isInMonth(int cell) const { return m_days.at(static_cast<size_t>(cell)).month() == m_month.month(); }
    // What cell `cell` (0 to 41) shows with the current sizes.
    DayCellContent cellContent(int cell) const;
    GridMetrics metrics() const { return gridMetrics(height()); }
    // The rectangle of cell `cell` inside the card.
    QRectF cellRect(int cell) const;

    // The opponent's logo at a logo address once loaded, else a null image: the club's own is shown.
    static QImage fetchedLogo(const QString& url);
    // The club's own logo as a cell shows it, `size` pixels wide and high at screen ratio `ratio`:
    // scaled from the shipped picture once per size and kept.
    static QImage clubLogo(int size, qreal ratio);
    // Makes the club's logo at the sizes the cells show it ahead (the splash does it while the
    // shipped picture is still decoded): the month's first paint then scales no full picture.
    static void prepareLogos(qreal ratio);
    // The sides of a cell's logos, in the compact grid and otherwise.
    static constexpr int kLogoSize = 22;
    static constexpr int kCompactLogoSize = 18;

Q_SIGNALS:
    void daySelected(QDate day);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void requestLogos();
    void paintCell(QPainter& painter, int cell, const QRectF& rect, const GridMetrics& metrics) const;
    // The lines the chip label `label` is written on in a box `width` wide: cut once, then kept
    // for the following repaints (cutting them was most of repainting the grid).
    const QStringList& chipLines(const QString& label, const QFont& font, qreal width, int maxLines) const;

    struct ChipLinesKey {
        QString label;
        qreal width = 0;
        int pixelSize = 0;
        int maxLines = 0;
        friend bool operator==(const ChipLinesKey&, const ChipLinesKey&) = default;
        friend size_t qHash(const ChipLinesKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.label, key.width, key.pixelSize, key.maxLines);
        }
    };
    static constexpr qsizetype kKeptChipLines = 512;

    QDate m_month;
    QDate m_selectedDay;
    std::array<QDate, 42> m_days{};
    QHash<QDate, QList<calendar::CalendarEvent>> m_byDay;
    mutable QHash<ChipLinesKey, QStringList> m_chipLines;
};

// The first two weeks of a month, with its caption and month arrows; a tap on a day reports it.
class MiniCalendarCard : public QWidget {
    Q_OBJECT
public:
    explicit MiniCalendarCard(QWidget* parent = nullptr);

    void setMonth(QDate month);
    QDate month() const { return m_month; }
    const std::array<QDate, 14>& days() const { return m_days; }
    QLabel* captionLabel() const { return m_caption; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    // The rectangle of day `index` (0 to 13) inside the card.
    QRect dayRect(int index) const;
    // Colour of the number of day `index`.
    QColor dayColor(int index) const;

Q_SIGNALS:
    void previousRequested();
    void nextRequested();
    void daySelected(QDate day);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int gridTop() const;

    QDate m_month;
    std::array<QDate, 14> m_days{};
    QLabel* m_caption = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
};

// One entry of the agenda: badge, time, the actions menu of a club event, title and venue.
class AgendaEventCard : public QWidget {
    Q_OBJECT
public:
    explicit AgendaEventCard(calendar::CalendarEvent event, QWidget* parent = nullptr);

    const calendar::CalendarEvent& event() const { return m_event; }
    // The actions button; null for an entry of the match-data service (read-only).
    QToolButton* menuButton() const { return m_menu; }
    // The "Modifier" / "Supprimer" menu that the button opens (null without the button).
    QMenu* actionsMenu() const { return m_actionsMenu; }
    // The texts shown, top to bottom: badge, time, title, venue.
    QStringList texts() const;
    void setActionsEnabled(bool enabled);

Q_SIGNALS:
    void editRequested();
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    calendar::CalendarEvent m_event;
    QList<QLabel*> m_labels;
    QToolButton* m_menu = nullptr;
    QMenu* m_actionsMenu = nullptr;
};

// The agenda of one day: a header with the day, then its entries or "Aucun évènement pour cette
// journée".
class DayAgendaCard : public QWidget {
    Q_OBJECT
public:
    explicit DayAgendaCard(QWidget* parent = nullptr);

    void setData(QDate day, const QList<calendar::CalendarEvent>& events);
    void setActionsEnabled(bool enabled);

    QLabel* dateLabel() const { return m_date; }
    QList<AgendaEventCard*> cards() const { return m_cards; }
    // The text shown when the day has no entries (null otherwise).
    QLabel* emptyLabel() const { return m_empty; }

Q_SIGNALS:
    void editRequested(const calendar::CalendarEvent& event);
    void deleteRequested(const calendar::CalendarEvent& event);

private:
    QLabel* m_date = nullptr;
    QVBoxLayout* m_list = nullptr;
    QList<AgendaEventCard*> m_cards;
    QLabel* m_empty = nullptr;
    bool m_actionsEnabled = true;
};

} // namespace detail
