/*
 * Draws the calendar page's toolbar, its month grid, a two-week mini calendar and the event list
 * of one day. User actions leave these widgets as signals, and new months, days and events come in
 * through setMonth() and setData(). The month grid groups the events by day and, at each paint,
 * picks what a cell shows from the cell's size. Match logos are fetched in the background into a
 * cache shared by the process, and a finished fetch repaints the card that started it. Wrapped
 * chip texts are kept between paints, so a repaint need not lay them out again.
 */
#include "pages/calendar/calendar_views.h"

#include "core/calendar_dates.h"
#include "pages/calendar/calendar_dialog_parts.h"
#include "ui/admin_dialogs.h"
#include "ui/assets.h"
#include "ui/buttons.h"
#include "ui/cached_pixmap.h"
#include "ui/calendar_palette.h"
#include "ui/card_frame.h"
#include "ui/flow_layout.h"
#include "ui/icons.h"
#include "ui/labels.h"
#include "ui/network_image.h"
#include "ui/popup_placement.h"
#include "ui/theme.h"
#include "ui/transparent_scroll_area.h"

#include <QBoxLayout>
#include <QCoroTask>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTextLayout>
#include <QToolButton>

namespace detail {

namespace {

// Monday comes first because formatLongFrenchDate() indexes the list with QDate::dayOfWeek() - 1,
// and Qt counts Monday as 1.
const QStringList& weekdayNames()
{
    static const QStringList names{QStringLiteral("Lundi"),    QStringLiteral("Mardi"),  QStringLiteral("Mercredi"),
                                   QStringLiteral("Jeudi"),    QStringLiteral("Vendredi"), QStringLiteral("Samedi"),
                                   QStringLiteral("Dimanche")};
    return names;
}

// The index is the grid column, so this order has to match the weekday order of
// calendar::monthGridDays().
const QStringList& columnHeaders()
{
    static const QStringList names{QStringLiteral("LUN"), QStringLiteral("MAR"), QStringLiteral("MER"),
                                   QStringLiteral("JEU"), QStringLiteral("VEN"), QStringLiteral("SAM"),
                                   QStringLiteral("DIM")};
    return names;
}

const QStringList& miniLetters()
{
    static const QStringList letters{QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("M"), QStringLiteral("J"),
                                     QStringLiteral("V"), QStringLiteral("S"), QStringLiteral("D")};
    return letters;
}

// Sized in pixels, not points, so the text keeps pace with the pixel heights the cells are
// computed from, whatever the screen's DPI.
QFont pixelFont(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// The opponents' logos already fetched (a null image: fetched and failed), process-wide, and the
// addresses being fetched.
QHash<QString, QImage>& logoCache()
{
    static QHash<QString, QImage> cache;
    return cache;
}
// An address stays here from just before its fetch starts until fetchLogo() has stored the
// outcome, which keeps requestLogos() from starting the same fetch twice.
QSet<QString>& logosInFlight()
{
    static QSet<QString> inFlight;
    return inFlight;
}

// Both parameters are taken by value because the coroutine outlives the call: a reference to an
// event's address could dangle once setData() replaces the events during the wait.
QCoro::Task<> fetchLogo(QString url, QPointer<QWidget> requester)
{
    QImage picture;
    try {
        picture = co_await network_image::load(url);
    } catch (...) {
        // A failure is stored as a null image. requestLogos() skips addresses already in the
        // cache, so a failed one is not tried again while the process runs.
        picture = QImage();
    }
    logoCache().insert(url, picture);
    logosInFlight().remove(url);
    // The card may have been destroyed during the wait; the QPointer is then null and only the
    // cache gains from the fetch.
    if (requester) {
        requester->update();
    }
}

// `source` drawn `size` logical pixels wide and high on a screen of `ratio`: scaled once and kept in
// the shared cache. Drawn as it is, the whole picture would be converted and scaled again at every
// paint of every cell that shows it.
QPixmap shownLogo(const QImage& source, int size, qreal ratio)
{
    // Physical pixels: a logo of 24 on a screen of ratio 1.5 is scaled to 36. The source's
    // cacheKey() is part of the key, so two different pictures do not share an entry.
    const int pixels = qRound(size * ratio);
    const QString key = QStringLiteral("zelk-calendar-logo/%1/%2").arg(source.cacheKey()).arg(pixels);
    return cachedPixmap(key, [&] {
        QPixmap scaled =
            QPixmap::fromImage(source.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        // Tells Qt that the 36 pixels of that example stand for 24 logical ones, so the picture is
        // not enlarged again when drawn.
        scaled.setDevicePixelRatio(ratio);
        return scaled;
    });
}

// The lines `text` is written on in a box `width` wide, in `font`: up to `maxLines`, the last cut
// with an ellipsis when the text does not fit.
QStringList cutIntoLines(const QString& text, const QFont& font, qreal width, int maxLines)
{
    // The text is split at its own line breaks first, then each part is wrapped by a QTextLayout.
    // Callers pass a `maxLines` of at least 1.
    const QFontMetricsF metrics(font);
    QStringList lines;
    for (const QString& part : text.split(u'\n')) {
        QTextLayout layout(part, font);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width has to be set before textStart() and textLength() are read: it is this
            // call that decides how much text the line takes.
            line.setLineWidth(width);
            lines.append(part.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    if (lines.size() > maxLines) {
        // The surplus is joined into the last allowed line instead of being dropped, so that line
        // is filled as far as the width goes. With lines A, B, C, D and a limit of 2, the result
        // is A and "B C D…", which the loop below shortens to the width.
        QString last = lines.mid(maxLines - 1).join(u' ');
        lines = lines.mid(0, maxLines - 1);
        lines.append(last + QStringLiteral("\u2026"));
    }
    for (QString& line : lines) {
        // Trimming comes first, because a wrapped line can end with the space it was broken at,
        // and that space would count towards the width.
        line = metrics.elidedText(line.trimmed(), Qt::ElideRight, width);
    }
    return lines;
}

// `lines` centred one under the other in `rect`, in the painter's font.
void drawLines(QPainter& painter, const QRectF& rect, const QStringList& lines)
{
    const QFontMetricsF metrics(painter.font());
    // drawText() with a point places the baseline, hence the ascent. The block is centred in
    // height while each line starts at the left edge: two lines of 13 in a box of 28 leave 2 over,
    // so the block starts 1 below the top.
    qreal y = rect.top() + (rect.height() - metrics.height() * lines.size()) / 2 + metrics.ascent();
    for (const QString& line : lines) {
        painter.drawText(QPointF(rect.left(), y), line);
        y += metrics.height();
    }
}

} // namespace

// ---- Texts ----

QString monthTitle(QDate month)
{
    // The line break puts the year under the month, so the title's width depends on the month name
    // and not on both together.
    return calendar::monthName(month.month()) + QLatin1Char('\n') + QString::number(month.year());
}

QString formatLongFrenchDate(QDate day)
{
    // Needs a valid date: dayOfWeek() is 0 for an invalid one, which would index the list at -1. A
    // Tuesday is 2 and takes entry 1, "Mardi".
    return weekdayNames().at(day.dayOfWeek() - 1) + QLatin1Char(' ') + QString::number(day.day()) + QLatin1Char(' ') +
           calendar::monthName(day.month());
}

// ---- Sizes and contents ----

GridMetrics gridMetrics(qreal availableHeight)
{
    GridMetrics metrics;
    metrics.headerHeight = availableHeight >= 760 ? 52 : 46;
    // Six weeks share what the header leaves, and never less than 240, so a row is at least 40
    // high. At a height of 760 the header takes 52 and a row gets 708 / 6 = 118, just enough not
    // to be compact. At 634 the header is 46 and a row is 98, the last height that is not very
    // compact.
    metrics.rowHeight = std::max<qreal>(availableHeight - metrics.headerHeight, 240) / 6;
    metrics.compact = metrics.rowHeight < 118;
    metrics.veryCompact = metrics.rowHeight < 98;
    metrics.headerFontSize = metrics.compact ? 15 : 18;
    return metrics;
}

// Splits a day into matches, shown as logos, and other events, shown as text chips. Each group
// keeps the order of `dayEvents` and has its own limit, so many matches do not push out the chips.
DayCellContent dayCellContent(const QList<calendar::CalendarEvent>& dayEvents, bool veryCompact)
{
    DayCellContent content;
    const qsizetype maxChips = veryCompact ? 1 : 2;
    qsizetype matches = 0;
    qsizetype others = 0;
    for (const auto& event : dayEvents) {
        if (event.kind == calendar::EventKind::match) {
            // Counting goes on past the limit, since the totals decide below whether dots are
            // needed. Three events that are not matches in a very compact cell give one chip and
            // moreChips set.
            if (++matches <= kMaxLogos) {
                content.logos.append(event);
            }
        } else if (++others <= maxChips) {
            content.chips.append(event);
        }
    }
    content.moreLogos = matches > kMaxLogos;
    content.moreChips = others > maxChips;
    return content;
}

// Tries the full number first, then one fewer at a time. With 3 logos of 28, a gap of 6, dots of
// 12 and a room of 90, three need 96 and do not fit; two need 62 plus 18 for the dots, 80 in all,
// and do. One logo is kept even when it is too wide, and 0 logos give 0.
qsizetype logosThatFit(qsizetype logos, bool more, qreal room, int size, int gap, qreal dotsWidth)
{
    const auto fits = [&](qsizetype shown) {
        // Dots are needed as soon as one logo is left out, here or earlier by dayCellContent(), so
        // their width depends on the number being tried.
        const bool dots = more || shown < logos;
        return shown * size + (shown - 1) * gap + (dots ? gap + dotsWidth : 0) <= room;
    };
    qsizetype shown = logos;
    while (shown > 1 && !fits(shown)) {
        --shown;
    }
    return shown;
}

// An event is filed under the day it starts on, and the events of one day keep the order they have
// in `events`.
QHash<QDate, QList<calendar::CalendarEvent>> groupByDay(const QList<calendar::CalendarEvent>& events)
{
    QHash<QDate, QList<calendar::CalendarEvent>> groups;
    for (const auto& event : events) {
        groups[calendar::dayOnly(event.start)].append(event);
    }
    return groups;
}

// ---- Toolbar ----

namespace {
constexpr int kMonthTitlePixels = 22;
} // namespace

CalendarToolbar::CalendarToolbar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("calendarToolbar"));
    m_navigation = new QWidget(this);
    auto* flow = new FlowLayout(m_navigation, 12, 10);
    flow->setContentsMargins(0, 0, 0, 0);
    m_title = labels::text(QString(), kMonthTitlePixels, QFont::Bold, theme::textDark, m_navigation);
    m_title->setObjectName(QStringLiteral("calendarMonthTitle"));
    m_title->setFixedWidth(110);
    flow->addWidget(m_title);

    auto* arrows = new QWidget(m_navigation);
    auto* arrowRow = new QHBoxLayout(arrows);
    arrowRow->setContentsMargins(0, 6, 0, 6);
    arrowRow->setSpacing(8);
    m_previous = calendar_parts::makeRoundIconButton(icons::kChevronLeft, QStringLiteral("Mois precedent"), arrows);
    m_next = calendar_parts::makeRoundIconButton(icons::kChevronRight, QStringLiteral("Mois suivant"), arrows);
    arrowRow->addWidget(m_previous);
    arrowRow->addWidget(m_next);
    flow->addWidget(arrows);

    m_today = buttons::make(QStringLiteral("Aujourd'hui"), QString(), buttons::Kind::Secondary, m_navigation);
    m_today->setObjectName(QStringLiteral("calendarTodayButton"));
    flow->addWidget(m_today);

    m_actions = new QWidget(this);
    auto* actionRow = new QHBoxLayout(m_actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(12);
    m_filter = new QPushButton(m_actions);
    m_filter->setObjectName(QStringLiteral("calendarFilterButton"));
    m_filter->setCursor(Qt::PointingHandCursor);
    m_filter->setMinimumHeight(44);
    m_create = new QPushButton(QStringLiteral("Nouvel\nEvenement"), m_actions);
    m_create->setObjectName(QStringLiteral("calendarCreateButton"));
    m_create->setCursor(Qt::PointingHandCursor);
    // The leading :: is needed: inside namespace detail, plain icons is looked up as detail::icons
    // first.
    m_create->setIcon(::icons::icon(QStringLiteral("add"), theme::onPrimary, 20));
    m_create->setMinimumHeight(44);
    m_create->setStyleSheet(QStringLiteral("QPushButton { color: %3; background: %1; border: none; "
                                           "border-radius: 12px; padding: 4px 16px; font-size: 13px; font-weight: 700; }"
                                           "QPushButton:disabled { background: %2; }")
                                .arg(theme::trainingPalette.accent.name(), theme::textFaint.name(),
                                     theme::onPrimary.name()));
    actionRow->addWidget(m_filter);
    actionRow->addWidget(m_create);
    // setFilterActive() restyles only on a change, so the button has to get its first text, icon
    // and colours here.
    styleFilter();

    m_rows = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(10);
    m_rows->addWidget(m_navigation, 1);
    m_rows->addWidget(m_actions, 0, Qt::AlignRight | Qt::AlignVCenter);

    connect(m_previous, &QToolButton::clicked, this, &CalendarToolbar::previousRequested);
    connect(m_next, &QToolButton::clicked, this, &CalendarToolbar::nextRequested);
    connect(m_today, &QPushButton::clicked, this, &CalendarToolbar::todayRequested);
    connect(m_filter, &QPushButton::clicked, this, &CalendarToolbar::filterRequested);
    connect(m_create, &QPushButton::clicked, this, &CalendarToolbar::createRequested);
}

// The text is set before the fitting, which measures it. The starting size is passed each time, so
// a short month name after a long one is fitted from the full size again.
void CalendarToolbar::setMonth(QDate month)
{
    m_title->setText(monthTitle(month));
    // The longer names ("Septembre", "Décembre") in a smaller size, so the box keeps its width.
    labels::fitText(m_title, kMonthTitlePixels, m_title->width());
}

void CalendarToolbar::setFilterActive(bool active)
{
    if (m_filterActive != active) {
        m_filterActive = active;
        styleFilter();
    }
}

void CalendarToolbar::setCreateEnabled(bool enabled)
{
    m_create->setEnabled(enabled);
}

void CalendarToolbar::styleFilter()
{
    const QColor text = m_filterActive ? theme::clubRed : theme::textDark;
    m_filter->setText(m_filterActive ? QStringLiteral("Filtre actif") : QStringLiteral("Filtre"));
    m_filter->setIcon(::icons::icon(m_filterActive ? QStringLiteral("filter_alt") : QStringLiteral("filter_list"), text, 20));
    m_filter->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3; "
                                           "border-radius: 12px; padding: 4px 16px; font-size: 14px; font-weight: 600; }")
                                .arg(text.name(),
                                     (m_filterActive ? theme::calendarFilterActive : theme::cardBackground).name(),
                                     (m_filterActive ? theme::clubRed : theme::fieldOutline).name()));
}

void CalendarToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(toolbarOnOneRow(width()));
}

// Switches the two groups between side by side and stacked. The early return matters because each
// resize event ends up here, and changing the direction would make Qt lay the toolbar out again
// every time.
void CalendarToolbar::arrange(bool oneRow)
{
    if (oneRow == m_oneRow) {
        return;
    }
    m_oneRow = oneRow;
    m_rows->setDirection(oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // The stretch follows the layout's direction. On one row it gives the spare width to the
    // navigation group; kept in the stacked form it would hand that group the spare height.
    m_rows->setStretchFactor(m_navigation, oneRow ? 1 : 0);
}

// ---- Month grid ----

MonthCalendarCard::MonthCalendarCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("monthCalendarCard"));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(240);
}

// Replaces the whole content of the card. The events must be grouped before requestLogos() runs,
// because it walks m_byDay. Until a first valid month is set, clicks are ignored by
// mouseReleaseEvent().
void MonthCalendarCard::setData(QDate month, QDate selectedDay, const QList<calendar::CalendarEvent>& events)
{
    m_month = month;
    m_selectedDay = selectedDay;
    m_days = calendar::monthGridDays(month);
    m_byDay = groupByDay(events);
    m_chipLines.clear();
    requestLogos();
    update();
}

// The choice paintCell() also starts from. A painted cell can still show fewer logos or chips when
// it is too narrow or too low for them.
DayCellContent MonthCalendarCard::cellContent(int cell) const
{
    return dayCellContent(m_byDay.value(m_days.at(static_cast<size_t>(cell))), metrics().veryCompact);
}

// Cells run row by row from 0 to 41. Cell 17 is in column 3 of row 2: at a width of 700, with a
// header of 52 and rows of 118, it starts at x 300 and y 52 + 236 = 288. Painting and hit testing
// both use this rectangle, so they agree.
QRectF MonthCalendarCard::cellRect(int cell) const
{
    const GridMetrics m = metrics();
    const qreal cellWidth = width() / 7.0;
    return {(cell % 7) * cellWidth, m.headerHeight + (cell / 7) * m.rowHeight, cellWidth, m.rowHeight};
}

// A null image covers three cases alike: no address, not fetched yet, and failed. paintCell()
// draws the club's logo in each of them.
QImage MonthCalendarCard::fetchedLogo(const QString& url)
{
    return url.isEmpty() ? QImage() : logoCache().value(url);
}

QImage MonthCalendarCard::clubLogo(int size, qreal ratio)
{
    return assets::fittedLogo(QByteArray(), QSize(size, size), ratio).image;
}

// Goes through both sizes paintCell() can ask for. The images returned are dropped; the call is
// made only for the work done in fetching them.
void MonthCalendarCard::prepareLogos(qreal ratio)
{
    for (const int size : {kLogoSize, kCompactLogoSize}) {
        clubLogo(size, ratio);
    }
}

// Starts a fetch for each match logo that is neither in the cache nor on its way. Other kinds of
// event are passed over, since their cells show text chips.
void MonthCalendarCard::requestLogos()
{
    for (const auto& group : std::as_const(m_byDay)) {
        for (const auto& event : group) {
            const QString& url = event.logoUrl;
            if (event.kind != calendar::EventKind::match || url.isEmpty() || logoCache().contains(url) ||
                logosInFlight().contains(url)) {
                continue;
            }
            if (!network_image::isFetchable(url)) {
                // Stored as if the fetch had failed, so the address is not examined again and its
                // matches show the club's logo.
                logoCache().insert(url, QImage());
                continue;
            }
            // Recorded before the call because a QCoro task runs at once up to its first
            // suspension. If the picture came back without waiting, fetchLogo() would remove the
            // address first, and adding it afterwards would leave it marked as in flight for good.
            logosInFlight().insert(url);
            fetchLogo(url, QPointer<QWidget>(this));
        }
    }
}

// Works in layers: background, headers and cells are clipped to the rounded outline, then the grid
// lines are drawn over the cells, and the border comes last so that it covers the ends of the
// lines.
void MonthCalendarCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of half a pixel puts the middle of the 1 pixel border on pixel centres, so it
    // stays sharp and inside the widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(bounds, 16, 16);
    painter.fillPath(outline, theme::cardBackground);
    // Without the clip, the coloured background of a selected day in a bottom corner would stick
    // out of the rounded card.
    painter.setClipPath(outline);

    const GridMetrics m = metrics();
    const qreal cellWidth = width() / 7.0;
    painter.setFont(pixelFont(m.headerFontSize, QFont::Bold));
    painter.setPen(theme::textMuted);
    for (int column = 0; column < 7; ++column) {
        painter.drawText(QRectF(column * cellWidth, 0, cellWidth, m.headerHeight), Qt::AlignCenter,
                         columnHeaders().at(column));
    }
    for (int cell = 0; cell < 42; ++cell) {
        paintCell(painter, cell, cellRect(cell), m);
    }
    painter.setClipping(false);
    painter.setPen(QPen(theme::cardBorder, 1));
    // Row 0 is the line under the header. The card's bottom and side edges get no line of their
    // own because the outline already draws them.
    for (int row = 0; row <= 5; ++row) {
        const qreal y = m.headerHeight + row * m.rowHeight;
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
    }
    for (int column = 1; column < 7; ++column) {
        painter.drawLine(QPointF(column * cellWidth, m.headerHeight), QPointF(column * cellWidth, height()));
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

// Paints from top to bottom with `y` as a running position: day number, row of logos, chips, then
// the dots for chips left out. Font, pen and opacity change on the way, so the painter is saved
// first and restored at the end; otherwise the opacity of a day outside the month would reach the
// cells after it.
void MonthCalendarCard::paintCell(QPainter& painter, int cell, const QRectF& rect, const GridMetrics& m) const
{
    const QDate day = m_days.at(static_cast<size_t>(cell));
    const bool selected = day == m_selectedDay;
    painter.save();
    painter.setOpacity(isInMonth(cell) ? 1.0 : 0.4);
    // The card under the cells is already of their colour; only the selected day has its own.
    if (selected) {
        painter.fillRect(rect, theme::calendarSelectedDay);
    }

    const qreal pad = m.compact ? 6 : 8;
    // In a roomy cell the number starts 6 below the top and is 24 high, so after the gap of 2 the
    // content starts at 32. In a compact cell it is 4 + 22 + 2 = 28.
    qreal y = rect.top() + pad - 2;
    const int numberSize = m.compact ? 16 : 18;
    painter.setFont(pixelFont(numberSize, selected ? QFont::Bold : QFont::DemiBold));
    painter.setPen(selected ? theme::clubRed : theme::textDark);
    const qreal numberHeight = numberSize + 6;
    painter.drawText(QRectF(rect.left() + pad, y, rect.width() - 2 * pad, numberHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::number(day.day()));
    y += numberHeight + 2;

    // value() gives an empty list for a day without events and, unlike operator[], adds nothing to
    // the hash.
    const DayCellContent content = dayCellContent(m_byDay.value(day), m.veryCompact);
    const QFont moreFont = pixelFont(m.compact ? 11 : 12, QFont::Bold);
    if (!content.logos.isEmpty()) {
        const int size = m.compact ? kCompactLogoSize : kLogoSize;
        const int gap = m.compact ? 4 : 6;
        // As many logos as the cell holds, with room left for the dots when some are not shown.
        const qreal dotsWidth = QFontMetricsF(moreFont).horizontalAdvance(QStringLiteral("...")) + 2;
        const qsizetype shown =
            logosThatFit(content.logos.size(), content.moreLogos, rect.width() - 2 * pad, size, gap, dotsWidth);
        qreal x = rect.left() + pad;
        const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1.0;
        for (qsizetype i = 0; i < shown; ++i) {
            const QRectF place(x, y, size, size);
            if (const QImage fetched = fetchedLogo(content.logos.at(i).logoUrl); !fetched.isNull()) {
                // An empty source rectangle makes Qt draw the whole pixmap.
                painter.drawPixmap(place, shownLogo(fetched, size, ratio), QRectF());
            } else if (const QImage own = clubLogo(size, ratio); !own.isNull()) {
                painter.drawImage(place, own);
            }
            x += size + gap;
        }
        // Both reasons count: matches dropped by dayCellContent() and logos this cell is too
        // narrow for. `x` already stands one gap after the last logo, the place logosThatFit()
        // kept free.
        if (content.moreLogos || shown < content.logos.size()) {
            painter.setFont(moreFont);
            painter.setPen(theme::textMuted);
            painter.drawText(QRectF(x, y, dotsWidth, size), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("..."));
        }
        y += size + 4;
    }
    const QFont chipFont = pixelFont(m.compact ? 10 : 11, QFont::DemiBold);
    const qreal chipHeight = QFontMetricsF(chipFont).height() * 2 + 6;
    for (const auto& event : content.chips) {
        const auto& palette = calendarPalette(event.kind);
        // 14 is the height of the row of dots drawn under the chips; without dots a margin of 2 is
        // enough.
        const qreal available = rect.bottom() - y - (content.moreChips ? 14 : 2);
        const qreal height = std::min(chipHeight, available);
        // A chip too low for one line of text is not drawn, and the ones after it would have no
        // more room, so the loop stops.
        if (height < QFontMetricsF(chipFont).height() + 2) {
            break;
        }
        const QRectF chip(rect.left() + pad, y, rect.width() - 2 * pad, height);
        painter.fillRect(chip, palette.tint);
        painter.fillRect(QRectF(chip.left(), chip.top(), 4, chip.height()), palette.accent);
        painter.setFont(chipFont);
        painter.setPen(palette.accent);
        const QRectF box = chip.adjusted(8, 2, -4, -2);
        // The tolerance of 1 absorbs small differences in size. With a text height of 13, two
        // lines need 26: a chip of 29 has a box of 25 and still gets two lines, while one of 28
        // has a box of 24 and gets one.
        const int maxLines = QFontMetricsF(chipFont).height() * 2 <= box.height() + 1 ? 2 : 1;
        drawLines(painter, box, chipLines(event.chipLabel, chipFont, box.width(), maxLines));
        y += height + 3;
    }
    if (content.moreChips) {
        painter.setFont(moreFont);
        painter.setPen(theme::textMuted);
        painter.drawText(QRectF(rect.left() + pad, y - 2, rect.width() - 2 * pad, 14), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("..."));
    }
    painter.restore();
}

// Looks the wrapped text up before laying it out. The reference points into the hash and holds
// only until the next call that inserts or clears, so paintCell() uses it at once and does not
// store it.
const QStringList& MonthCalendarCard::chipLines(const QString& label, const QFont& font, qreal width,
                                                int maxLines) const
{
    // Of the font only the pixel size is in the key. That is enough as long as callers use the
    // same family and weight, as paintCell() does.
    const ChipLinesKey key{label, width, font.pixelSize(), maxLines};
    if (const auto kept = m_chipLines.constFind(key); kept != m_chipLines.cend()) {
        return kept.value();
    }
    if (m_chipLines.size() >= kKeptChipLines) {
        m_chipLines.clear(); // the sizes have changed a few times: start again from this paint
    }
    // The table is emptied before this insertion, not after it, so the entry being returned is
    // still there.
    return *m_chipLines.insert(key, cutIntoLines(label, font, width, maxLines));
}

// Clicks on the header hit no cell and emit nothing. Days of the neighbouring months, drawn paler,
// can be chosen like the others. On a line shared by two cells the first match wins, since QRectF
// counts its edges as inside.
void MonthCalendarCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_month.isValid()) {
        return;
    }
    for (int cell = 0; cell < 42; ++cell) {
        if (cellRect(cell).contains(event->position())) {
            Q_EMIT daySelected(m_days.at(static_cast<size_t>(cell)));
            return;
        }
    }
}

// ---- Mini calendar ----

namespace {
constexpr int kMiniCaptionHeight = 44;
constexpr int kMiniLettersHeight = 28;
constexpr int kMiniDayHeight = 36;
constexpr int kMiniPadding = 18;
} // namespace

MiniCalendarCard::MiniCalendarCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("miniCalendarCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMiniPadding, kMiniPadding - 4, kMiniPadding, kMiniPadding);
    auto* caption = new QHBoxLayout;
    caption->setSpacing(8);
    m_caption = labels::text(QString(), 17, QFont::Bold, theme::textDark, this);
    m_caption->setObjectName(QStringLiteral("miniCalendarCaption"));
    m_previous = calendar_parts::makeRoundIconButton(icons::kChevronLeft, QStringLiteral("Mois precedent"), this);
    m_next = calendar_parts::makeRoundIconButton(icons::kChevronRight, QStringLiteral("Mois suivant"), this);
    caption->addWidget(m_caption, 1);
    caption->addWidget(m_previous);
    caption->addWidget(m_next);
    column->addLayout(caption);
    // Keeps 28 + 2 * 36 = 100 pixels free under the caption, where paintEvent() draws the letters
    // and two weeks without child widgets.
    column->addSpacing(kMiniLettersHeight + 2 * kMiniDayHeight);
    // Adds up the same constants the drawing uses: 14 + 44 + 28 + 72 + 18 = 176. Changing one of
    // them moves the painted rows, the clickable areas and this height together.
    setFixedHeight(kMiniPadding - 4 + kMiniCaptionHeight + kMiniLettersHeight + 2 * kMiniDayHeight + kMiniPadding);
    connect(m_previous, &QToolButton::clicked, this, &MiniCalendarCard::previousRequested);
    connect(m_next, &QToolButton::clicked, this, &MiniCalendarCard::nextRequested);
}

void MiniCalendarCard::setMonth(QDate month)
{
    m_month = month;
    m_caption->setText(calendar::formatMonthCaption(month));
    const auto grid = calendar::monthGridDays(month);
    // Only the first two weeks of the month's grid are kept, and they can begin with days of the
    // month before.
    std::copy_n(grid.begin(), 14, m_days.begin());
    update();
}

int MiniCalendarCard::gridTop() const
{
    return kMiniPadding - 4 + kMiniCaptionHeight;
}

// The letters start at gridTop(), 58, so the first week starts at 86 and the second at 122. At a
// width of 386 a cell is (386 - 36) / 7 = 50 wide, and index 9, column 2 of row 1, starts at x
// 118. Painting and clicks share this rectangle.
QRect MiniCalendarCard::dayRect(int index) const
{
    const qreal cellWidth = (width() - 2.0 * kMiniPadding) / 7.0;
    return QRectF(kMiniPadding + (index % 7) * cellWidth, gridTop() + kMiniLettersHeight + (index / 7) * kMiniDayHeight,
                  cellWidth, kMiniDayHeight)
        .toRect();
}

// The month is tested first, so a weekend day of another month takes the pale colour and not the
// red. Qt numbers Saturday 6 and Sunday 7. Comparing month numbers without the year is enough, as
// the days shown lie close to m_month.
QColor MiniCalendarCard::dayColor(int index) const
{
    const QDate day = m_days.at(static_cast<size_t>(index));
    if (day.month() != m_month.month()) {
        return theme::calendarOtherMonthDay;
    }
    return day.dayOfWeek() >= 6 ? theme::clubRed : theme::calendarDayText;
}

void MiniCalendarCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::cardBorder, 1));
    painter.setBrush(theme::cardBackground);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    // Before the first setMonth() there are no days to show, so only the empty card is drawn.
    if (!m_month.isValid()) {
        return;
    }
    const qreal cellWidth = (width() - 2.0 * kMiniPadding) / 7.0;
    painter.setFont(pixelFont(12, QFont::Bold));
    painter.setPen(theme::textMuted);
    for (int column = 0; column < 7; ++column) {
        painter.drawText(QRectF(kMiniPadding + column * cellWidth, gridTop(), cellWidth, kMiniLettersHeight),
                         Qt::AlignCenter, miniLetters().at(column));
    }
    painter.setFont(pixelFont(14, QFont::DemiBold));
    for (int index = 0; index < 14; ++index) {
        painter.setPen(dayColor(index));
        painter.drawText(dayRect(index), Qt::AlignCenter, QString::number(m_days.at(static_cast<size_t>(index)).day()));
    }
}

void MiniCalendarCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_month.isValid()) {
        return;
    }
    for (int index = 0; index < 14; ++index) {
        if (dayRect(index).contains(event->position().toPoint())) {
            Q_EMIT daySelected(m_days.at(static_cast<size_t>(index)));
            return;
        }
    }
}

// ---- Agenda ----

AgendaEventCard::AgendaEventCard(calendar::CalendarEvent event, QWidget* parent)
    : QWidget(parent)
    , m_event(std::move(event))
{
    setObjectName(QStringLiteral("agendaEventCard"));
    // Read from m_event because the constructor's parameter has been moved from by now.
    const auto& palette = calendarPalette(m_event.kind);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 12, 12, 14);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* badge = labels::text(m_event.badge, 12, QFont::Bold, palette.accent, this);
    QFont badgeFont = badge->font();
    badgeFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    badge->setFont(badgeFont);
    auto* time = labels::text(m_event.timeLabel, 13, QFont::Medium, theme::textMuted, this);
    top->addWidget(badge);
    top->addWidget(time);
    top->addStretch(1);
    // Only an event with a source gets the edit and delete menu. For the others m_menu stays null,
    // and code that uses it has to allow for that, as setActionsEnabled() does.
    if (m_event.source.has_value()) {
        m_menu = new QToolButton(this);
        m_menu->setObjectName(QStringLiteral("agendaActionsButton"));
        m_menu->setToolTip(QStringLiteral("Actions"));
        m_menu->setIcon(::icons::icon(QStringLiteral("more_horiz"), theme::textMuted, 22));
        m_menu->setAutoRaise(true);
        m_menu->setCursor(Qt::PointingHandCursor);
        // The button is the menu's parent, so the menu is destroyed with it.
        m_actionsMenu = new QMenu(m_menu);
        connect(m_actionsMenu->addAction(QStringLiteral("Modifier")), &QAction::triggered, this,
                &AgendaEventCard::editRequested);
        connect(m_actionsMenu->addAction(QStringLiteral("Supprimer")), &QAction::triggered, this,
                &AgendaEventCard::deleteRequested);
        // Below the button, ending at its right edge when the window has no room to the right.
        connect(m_menu, &QToolButton::clicked, this, [this] { popups::openBelow(m_actionsMenu, m_menu); });
        top->addWidget(m_menu);
    }
    column->addLayout(top);
    auto* title = labels::text(m_event.title, 17, QFont::Bold, theme::textDark, this);
    title->setWordWrap(true);
    auto* venue = labels::text(m_event.venue, 13, QFont::Normal, theme::textMuted, this);
    venue->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(venue);
    // texts() returns the labels in this order: badge, time, title, venue.
    m_labels = {badge, time, title, venue};
}

QStringList AgendaEventCard::texts() const
{
    QStringList texts;
    for (const QLabel* label : m_labels) {
        texts.append(label->text());
    }
    return texts;
}

void AgendaEventCard::setActionsEnabled(bool enabled)
{
    if (m_menu != nullptr) {
        m_menu->setEnabled(enabled);
    }
}

void AgendaEventCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& palette = calendarPalette(m_event.kind);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(shape, palette.tint);
    // The clip makes the 4 pixel accent bar follow the rounded corners on the left instead of
    // standing out square.
    painter.setClipPath(shape);
    painter.fillRect(QRectF(0, 0, 4, height()), palette.accent);
}

DayAgendaCard::DayAgendaCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dayAgendaCard"));
    auto* card = new CardFrame(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(4);
    column->addWidget(labels::text(QStringLiteral("Évènements du jour"), 18, QFont::Bold, theme::textDark, card));
    m_date = labels::text(QString(), 14, QFont::Medium, theme::textMuted, card);
    m_date->setObjectName(QStringLiteral("agendaDate"));
    column->addWidget(m_date);
    column->addSpacing(10);
    column->addWidget(labels::divider(theme::cardBorder, card));
    column->addSpacing(10);

    QScrollArea* scroll = makeTransparentScrollArea(card);
    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("agendaBody"));
    m_list = new QVBoxLayout(body);
    m_list->setContentsMargins(0, 0, 4, 0);
    m_list->setSpacing(14);
    scroll->setWidget(body);
    body->setAutoFillBackground(false); // after setWidget(), which turns it on
    column->addWidget(scroll, 1);
}

// Rebuilds the list from nothing at each call, in the order of `events`. References to earlier
// cards should not be kept across it.
void DayAgendaCard::setData(QDate day, const QList<calendar::CalendarEvent>& events)
{
    m_date->setText(formatLongFrenchDate(day));
    labels::clearLayout(m_list);
    // The old cards have just left the layout, so their pointers must be dropped here;
    // setActionsEnabled() would otherwise go on using them.
    m_cards.clear();
    m_empty = nullptr;
    if (events.isEmpty()) {
        m_empty = labels::text(QStringLiteral("Aucun évènement pour cette journée"), 14, QFont::Medium, theme::textMuted);
        m_empty->setObjectName(QStringLiteral("agendaEmpty"));
        m_empty->setAlignment(Qt::AlignCenter);
        m_empty->setWordWrap(true);
        // One stretch above and one below hold the message in the middle of the free height.
        m_list->addStretch(1);
        m_list->addWidget(m_empty);
        m_list->addStretch(1);
        return;
    }
    for (const auto& event : events) {
        // Created without a parent: addWidget() below makes it a child of the scroll area's body,
        // which then owns it.
        auto* card = new AgendaEventCard(event);
        // A new card takes over the state last set, so rebuilding the list while actions are
        // disabled does not enable them again.
        card->setActionsEnabled(m_actionsEnabled);
        // The card is the sender, so the connection ends with it and the captured pointer is not
        // used after that. The card's signal has no argument; the event is added here for the
        // listener.
        connect(card, &AgendaEventCard::editRequested, this, [this, card] { Q_EMIT editRequested(card->event()); });
        connect(card, &AgendaEventCard::deleteRequested, this, [this, card] { Q_EMIT deleteRequested(card->event()); });
        m_list->addWidget(card);
        m_cards.append(card);
    }
    // Takes the spare height under the last card, so a short list stays at the top with cards of
    // their natural height.
    m_list->addStretch(1);
}

void DayAgendaCard::setActionsEnabled(bool enabled)
{
    // Remembered as well as applied, because setData() needs the value for cards that do not exist
    // yet.
    m_actionsEnabled = enabled;
    for (AgendaEventCard* card : std::as_const(m_cards)) {
        card->setActionsEnabled(enabled);
    }
}

} // namespace detail
