/*
 * Shows one month of trainings, matches and meals as a calendar with the entries of one day below
 * it, and lets the user create, edit and delete entries, mark matches as postponed and open a live
 * match. The page holds the state (category, team, month, day, loaded data), and each change of it
 * ends in rebuild(), which replaces the whole content and reconnects the new cells and rows. Cells
 * and rows only paint and send signals; the page answers them with detached coroutines that open
 * sheets, send requests and, after a write to an entry, load again. The page, a cell or a sheet
 * can be deleted while a coroutine waits, so QPointers are tested before such an object is used
 * again. Overlapping loads are told apart by m_generation.
 */
#include "pages/calendar/events_page.h"

#include "core/calendar_dates.h"
#include "core/clock.h"
#include "core/date_read.h"
#include "core/detached_task.h"
#include "core/log.h"
#include "pages/calendar/events_page_sheets.h"
#include "pages/matchday/match_lives_page.h"
#include "ui/assets.h"
#include "ui/bottom_sheet.h"
#include "ui/card_frame.h"
#include "ui/chip_row.h"
#include "ui/confirm_dialog.h"
#include "ui/elided_label.h"
#include "ui/icon_button.h"
#include "ui/icons.h"
#include "ui/labels.h"
#include "ui/navigator.h"
#include "ui/network_image.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>


namespace {

// Seven cells with gaps of 6 take 7 * 88 + 6 * 6 = 652, and the calendar card adds 16 on either
// side, 684 in all. That must stay within kEventsBodyWidth (720), so change the two together.
constexpr int kEventsCellSize = 88;
constexpr int kEventsBodyWidth = 720;
const QString kEventsApiError = QStringLiteral("Erreur API.");

QPushButton* eventsNavyButton(const QString& text, QWidget* parent)
{
    return events_sheets::filledButton(text, theme::navy, parent);
}

// The fill lets a little of the page's background picture through (alpha 225 of 255), while the
// second colour is fully transparent.
CardFrame* eventsTranslucentCard(QWidget* parent)
{
    auto* card = new CardFrame(parent);
    card->setColors(theme::withAlpha(theme::cardBackground, 225), theme::withAlpha(theme::cardBackground, 0));
    return card;
}


// Logs a failure the page reports by a notice or goes on without (kept out of the coroutines,
// whose frames must not hold the logging category).
void logEventsPageIssue(const char* what, std::exception_ptr failure)
{
    qCWarning(lcUi) << "trainings page:" << what << failureKind(failure);
}

} // namespace

// ---- Day cell ----

EventsDayCell::EventsDayCell(QDate day, bool shown, QStringList badges, QStringList logos, QWidget* parent)
    : QAbstractButton(parent)
    , m_day(day)
    , m_shown(shown)
    , m_badges(std::move(badges))
    , m_logos(std::move(logos))
{
    setCursor(Qt::PointingHandCursor);
    // The day number is kept as the button's text, and paintEvent() draws it from there.
    setText(QString::number(day.day()));
    for (const QString& logo : shownLogos()) {
        // A picture already fetched is drawn at once: rebuilding the month does not flash the ball.
        const QImage known = network_image::cached(logo);
        // Without a cached picture the cell starts a load and paints a ball icon until loadLogo()
        // stores the result.
        if (known.isNull()) {
            detachTask(loadLogo(logo));
        } else {
            m_pictures.insert(logo, known);
        }
    }
}

// Counts the logos beyond the first two: with two or fewer the text is empty and no item is added
// for it, with five it is "+3".
QString EventsDayCell::overflowText() const
{
    return m_logos.size() > 2 ? QStringLiteral("+") + QString::number(m_logos.size() - 2) : QString();
}

// The address is taken by value because the coroutine's frame must own it: the caller's string may
// be gone when the download ends.
QCoro::Task<> EventsDayCell::loadLogo(QString address)
{
    QPointer<EventsDayCell> self(this);
    const QImage picture = co_await network_image::load(address);
    // A rebuild of the page can delete the cell during the download, so self is tested before any
    // member is touched. A null picture is not stored, which leaves the ball icon in place.
    if (!self || picture.isNull()) {
        co_return;
    }
    m_pictures.insert(address, picture);
    update();
}

void EventsDayCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The pen is 1 wide and centred on the outline; half a pixel of inset keeps its outer half
    // inside the widget instead of being cut off.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor ink = m_shown ? theme::onPrimary : theme::navy;
    painter.setPen(QPen(theme::clubRed, 1));
    painter.setBrush(m_shown ? theme::clubRed : theme::withAlpha(theme::cardBackground, 240));
    painter.drawRoundedRect(box, 10, 10);

    QFont font = painter.font();
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(0, 6, width(), 20), Qt::AlignHCenter | Qt::AlignTop, text());

    // Badges, then logos, then "+N", centred and wrapping.
    constexpr int kBadge = 18;
    constexpr int kGap = 3;
    // One place in the flow below the day number. Exactly one of the three strings is filled, and
    // the drawing loop picks the kind by testing them in this order.
    struct Item {
        QString icon;
        QString logo;
        QString text;
    };
    QList<Item> items;
    for (const QString& badge : m_badges) items.append({badge, {}, {}});
    for (const QString& logo : shownLogos()) items.append({{}, logo, {}});
    if (!overflowText().isEmpty()) items.append({{}, {}, overflowText()});
    // The last item of a line needs no gap after it, so one gap is added before dividing: at a
    // width of 88, (88 - 8 + 3) / 21 gives 3 items. The minimum of 1 also keeps the loop below
    // moving on, since it advances by perLine.
    const int perLine = std::max(1, (width() - 8 + kGap) / (kBadge + kGap));
    // The number's box ends at 26. Lines follow every 21 pixels, so six items fill two lines, from
    // 30 to 48 and from 51 to 69.
    int y = 30;
    for (qsizetype start = 0; start < items.size(); start += perLine) {
        const qsizetype count = std::min<qsizetype>(perLine, items.size() - start);
        // Centres this line by its own count, again without the trailing gap: three items at a
        // width of 88 start at (88 - 63 + 3) / 2 = 14 and end at 74, leaving 14 on both sides.
        int x = (width() - static_cast<int>(count) * (kBadge + kGap) + kGap) / 2;
        for (qsizetype i = start; i < start + count; ++i) {
            const Item& item = items[i];
            const QRect spot(x, y, kBadge, kBadge);
            if (!item.icon.isEmpty()) {
                painter.drawPixmap(spot.topLeft(), icons::pixmap(item.icon, ink, kBadge, devicePixelRatioF()));
            } else if (!item.logo.isEmpty()) {
                // An address that is not in m_pictures yields a null image, which covers both a
                // load still running and one that failed.
                const QImage picture = m_pictures.value(item.logo);
                if (picture.isNull()) {
                    painter.drawPixmap(spot.topLeft(), icons::pixmap(QStringLiteral("sports_soccer"), theme::navy,
                                                                     kBadge, devicePixelRatioF()));
                } else {
                    // The clip must end with this logo: without save() and restore() the items
                    // after it would be cut to this circle too.
                    painter.save();
                    QPainterPath circle;
                    circle.addEllipse(QRectF(spot));
                    painter.setClipPath(circle);
                    // Gives logos with transparent parts a plain ground instead of the cell's
                    // colour, which is red on the shown day.
                    painter.fillRect(spot, theme::cardBackground);
                    // Scales until the square is covered, then centres the surplus outside the
                    // clip: a 200 x 100 picture becomes 36 x 18 and is drawn 9 pixels further
                    // left, so its middle shows.
                    const QImage scaled = picture.scaled(spot.size(), Qt::KeepAspectRatioByExpanding,
                                                         Qt::SmoothTransformation);
                    painter.drawImage(spot.topLeft() - QPoint((scaled.width() - kBadge) / 2,
                                                              (scaled.height() - kBadge) / 2),
                                      scaled);
                    painter.restore();
                    // The ring is drawn after restore(), so the circular clip does not shave its
                    // edge.
                    painter.setPen(QPen(theme::clubRed, 1));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawEllipse(QRectF(spot).adjusted(0.5, 0.5, -0.5, -0.5));
                }
            } else {
                QFont small = painter.font();
                small.setPixelSize(11);
                painter.setFont(small);
                painter.setPen(m_shown ? theme::onPrimary : theme::navy);
                painter.drawText(spot, Qt::AlignCenter, item.text);
                painter.setFont(font);
            }
            x += kBadge + kGap;
        }
        y += kBadge + kGap;
    }
}

// ---- Day row ----

EventsDayRow::EventsDayRow(const EventEntry& event, QWidget* leading, const QString& title, const QString& subtitle,
                           bool tappable, QWidget* parent)
    : QWidget(parent)
    , m_event(event)
    , m_tappable(tappable)
{
    // The hand cursor goes with the tap handling: both depend on the same flag, which buildRow()
    // sets for matches.
    if (tappable) {
        setCursor(Qt::PointingHandCursor);
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 8, 4, 8);
    row->setSpacing(12);
    // buildRow() creates the leading widget without a parent; from here on the row owns it.
    leading->setParent(this);
    row->addWidget(leading, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new ElidedLabel(QString(), this);
    titleLabel->setText(title);
    labels::style(titleLabel, 15, QFont::Bold, theme::navy);
    auto* subtitleLabel = new ElidedLabel(QString(), this);
    subtitleLabel->setText(subtitle);
    labels::style(subtitleLabel, 13, QFont::Normal, theme::subtitleGrey);
    m_title = titleLabel;
    m_subtitle = subtitleLabel;
    texts->addWidget(titleLabel);
    texts->addWidget(subtitleLabel);
    row->addLayout(texts, 1);
    // Entries from Scorenco get the options button alone, and all others get edit and delete. The
    // row therefore sets either m_options or the pair m_edit and m_delete, and code using them has
    // to expect null for the rest.
    if (events_page::isScorencoEvent(event)) {
        auto* options = new IconButton(QStringLiteral("settings"), theme::subtitleGrey, QStringLiteral("Options"), this);
        m_options = options;
        row->addWidget(options);
        connect(options, &QAbstractButton::clicked, this, &EventsDayRow::optionsRequested);
    } else {
        auto* edit = new IconButton(QStringLiteral("edit"), theme::navy, QStringLiteral("Modifier"), this);
        auto* remove = new IconButton(QStringLiteral("delete"), theme::clubRed, QStringLiteral("Supprimer"), this);
        m_edit = edit;
        m_delete = remove;
        row->addWidget(edit);
        row->addWidget(remove);
        connect(edit, &QAbstractButton::clicked, this, &EventsDayRow::editRequested);
        connect(remove, &QAbstractButton::clicked, this, &EventsDayRow::deleteRequested);
    }
}

QString EventsDayRow::title() const
{
    return m_title->text();
}

QString EventsDayRow::subtitle() const
{
    return m_subtitle->text();
}

void EventsDayRow::mousePressEvent(QMouseEvent* event)
{
    if (m_tappable && event->button() == Qt::LeftButton) {
        // Accepting the press stops it here; QWidget's own handler would ignore it and let it
        // travel on to the parent widgets.
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void EventsDayRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must still be inside the row, so a press can be called off by sliding away
    // before letting go.
    if (m_tappable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit tapped();
    }
    QWidget::mouseReleaseEvent(event);
}

// ---- Page ----

EventsPage::EventsPage(QWidget* parent)
    : FullScreenPage(QStringLiteral("ENTRAINEMENTS / MATCHS"), parent)
    , m_scorencoTeamId(events_page::defaultScorencoTeamId())
    , m_visibleMonth(calendar::monthStart(Clock::now().date()))
{
    setObjectName(QStringLiteral("EventsPage"));
    QFont titleFont = titleLabel()->font();
    // The page's special typeface comes first and the previous family stays behind it, so text
    // still has a font where the first one is not available.
    titleFont.setFamilies({QStringLiteral("Vabiasa"), titleFont.family()});
    titleFont.setItalic(true);
    titleFont.setPixelSize(16);
    titleLabel()->setFont(titleFont);
    // Last in the constructor because the load reads the team and month set above and rebuilds the
    // content straight away to show the loading view.
    reload();
}

// Gives the day whose entries are listed. Once data is there it repeats the steps of rebuild()
// (month filter, grouping, effective day), so the two must be changed together; before that it
// falls back to the chosen day, then to the first of the visible month.
QDate EventsPage::shownDay() const
{
    if (!m_data) {
        return m_selectedDay.value_or(m_visibleMonth);
    }
    return events_page::effectiveSelectedDay(m_selectedDay, m_visibleMonth,
                                events_page::groupByDay(events_page::eventsForMonth(m_data->events, m_visibleMonth, m_teams)));
}

void EventsPage::reload()
{
    // True reads the teams again as well, unlike a change of category, which works with the teams
    // already held.
    detachTask(runLoad(true));
}

void EventsPage::selectCategory(const QString& category)
{
    // Leaves when nothing would change, and when the category has no team: the call to first()
    // below needs a list that is not empty.
    if (m_selectedCategory == category || m_teams.teamIdsByCategory.value(category).isEmpty()) {
        return;
    }
    m_selectedCategory = category;
    m_scorencoTeamId = m_teams.teamIdsByCategory.value(category).first();
    // Forgets the chosen day, so that effectiveSelectedDay() picks one for the new team's entries.
    m_selectedDay.reset();
    detachTask(runLoad(false));
}

// Moves the view without a request: the loaded events are kept whole in m_data and rebuild()
// filters them for the new month. The chosen day is dropped because it belongs to the month being
// left.
void EventsPage::changeMonth(int delta)
{
    m_visibleMonth = calendar::addMonthsToStart(m_visibleMonth, delta);
    m_selectedDay.reset();
    rebuild();
}

void EventsPage::selectDay(QDate day)
{
    m_selectedDay = day;
    rebuild();
}

// Loads the teams if asked, then the calendar, and rebuilds at the start and at the end. A failure
// with the teams is logged and the load goes on with those already held; a failure with the
// calendar puts the page in its error state.
QCoro::Task<> EventsPage::runLoad(bool withTeams)
{
    // Each load takes a new number. If a second one starts while the first is waiting, the first
    // finds m_generation changed (say 2 against its own 1) and leaves the data and the loading
    // state to the second.
    const int generation = ++m_generation;
    m_loading = true;
    m_failed = false;
    rebuild();
    QPointer<EventsPage> self(this);
    // The services are copied into the coroutine's frame, so the calls are made on objects that
    // stay alive even if the page is deleted while they run.
    ApiService api = m_api;
    const ScorencoService scorenco = m_scorenco;
    try {
        if (withTeams) {
            try {
                events_page::CategoryTeams teams = co_await events_page::loadCategoryTeams(api);
                if (!self) {
                    co_return;
                }
                m_teams = std::move(teams);
                if (!m_teams.categories.isEmpty()) {
                    // Only a page without a choice takes the first category; a reload keeps the
                    // user's. The team is then read again from the fresh lists, and stays as it
                    // was if the category has no ids any more.
                    if (!m_selectedCategory) {
                        m_selectedCategory = m_teams.categories.first();
                    }
                    const QStringList ids = m_teams.teamIdsByCategory.value(*m_selectedCategory);
                    if (!ids.isEmpty()) {
                        m_scorencoTeamId = ids.first();
                    }
                }
            } catch (const std::exception&) {
                logEventsPageIssue("the teams could not be read:", std::current_exception());
            }
            // Needed in addition to the test inside the try block: when the teams fail, control
            // arrives here from the catch, and the page may have been deleted during that wait.
            if (!self) {
                co_return;
            }
        }
        events_page::EventsCalendarData data = co_await events_page::loadCalendarData(
            api, scorenco, m_teams, events_page::activeTeamIds(m_teams, m_selectedCategory, m_scorencoTeamId));
        if (!self) {
            co_return;
        }
        // Flags are optional in the result; without them the known ones stay. This comes before
        // the generation test, so flags from an overtaken load are taken too.
        if (data.flags) {
            m_matchFlags = *data.flags;
        }
        if (generation != m_generation) {
            co_return;
        }
        m_data = std::move(data);
        m_loading = false;
        rebuild();
    } catch (const std::exception&) {
        logEventsPageIssue("the calendar could not be loaded:", std::current_exception());
        // An overtaken load must not replace the newer one's loading view or data with an error,
        // so its failure is logged and nothing else.
        if (!self || generation != m_generation) {
            co_return;
        }
        m_loading = false;
        m_failed = true;
        rebuild();
    }
}

void EventsPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage picture = assets::image(QStringLiteral("assets/images/fond-coach.png"));
    if (picture.isNull()) {
        painter.fillRect(rect(), theme::navy);
        return;
    }
    // Covers the page and centres the surplus: a 1600 x 900 picture on a page of 800 x 900 keeps
    // its size and is drawn from x = -400, so both sides are cut equally.
    const QImage scaled = picture.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    painter.drawImage(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
}

// Builds the content anew from the current state, in the order loading, failed, data. Old widgets
// are replaced rather than updated, so pointers to cells, rows or labels must not be kept from one
// call to the next.
void EventsPage::rebuild()
{
    int scrollValue = 0;
    // The position has to be read before the content is replaced. Content that is not a scroll
    // area has none, and 0 means nothing is restored.
    if (auto* previous = qobject_cast<QScrollArea*>(content())) {
        scrollValue = previous->verticalScrollBar()->value();
    }
    if (content() != nullptr) {
        content()->hide(); // deleted later: a click on it may still be under way
    }
    // These point into the content being replaced. Clearing them all first means that afterwards
    // they are set only for what the new view contains; the loading view returns early and leaves
    // them null.
    m_chips = nullptr;
    m_multiDate = m_singleDate = nullptr;
    m_previousMonth = m_nextMonth = nullptr;
    m_monthCaption = m_dayHeading = m_emptyDay = m_error = nullptr;
    m_cells.fill(nullptr);
    m_rows.clear();

    if (m_loading) {
        setContent(makeLoadingView());
        return;
    }
    // m_failed counts even if m_data still holds an earlier result, so a failed reload shows the
    // error and not the older calendar.
    if (m_failed || !m_data) {
        auto* view = new QWidget;
        auto* layout = new QVBoxLayout(view);
        m_error = labels::text(QStringLiteral("Erreur de chargement."), 16, QFont::DemiBold, theme::onPrimary, view);
        layout->addWidget(m_error, 0, Qt::AlignCenter);
        setContent(view);
        return;
    }

    QVBoxLayout* outer = nullptr;
    QScrollArea* scroll = makeScrollingColumn(outer);
    auto* body = new QWidget;
    body->setMaximumWidth(kEventsBodyWidth);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    outer->addWidget(body, 0, Qt::AlignHCenter);
    outer->addStretch();
    // Together with the maximum set above, this fixes the body at 720 wide, and the outer layout
    // centres it.
    body->setMinimumWidth(kEventsBodyWidth);

    // 1. Categories.
    if (!m_teams.categories.isEmpty()) {
        m_chips = new ChipRow(body);
        m_chips->setObjectName(QStringLiteral("eventsCategoryChips")); // its selected chip is navy
        m_chips->setChips(m_teams.categories, m_selectedCategory.value_or(QString()));
        connect(m_chips, &ChipRow::chipClicked, this, [this](const QString& category) { selectCategory(category); });
        column->addWidget(m_chips);
    }
    // 2. Several days.
    m_multiDate = eventsNavyButton(QStringLiteral("Programmer plusieurs evenements"), body);
    connect(m_multiDate, &QPushButton::clicked, this, [this] { detachTask(openCreateBottomSheet()); });
    column->addWidget(m_multiDate);

    // 3. Month row.
    const QList<EventEntry> monthEvents = events_page::eventsForMonth(m_data->events, m_visibleMonth, m_teams);
    const QMap<QDate, QList<EventEntry>> days = events_page::groupByDay(monthEvents);
    // The day is worked out from the filtered month, not taken straight from m_selectedDay, which
    // is empty after a change of month or category.
    const QDate shown = events_page::effectiveSelectedDay(m_selectedDay, m_visibleMonth, days);
    auto* monthRow = new QHBoxLayout;
    m_previousMonth = makeRoundIconButton(QStringLiteral("chevron_left"), QStringLiteral("Mois precedent"),
                                          theme::onPrimary, body);
    m_nextMonth = makeRoundIconButton(QStringLiteral("chevron_right"), QStringLiteral("Mois suivant"),
                                      theme::onPrimary, body);
    m_monthCaption = labels::text(events_page::monthLabel(m_visibleMonth), 18, QFont::Bold, theme::onPrimary, body);
    m_monthCaption->setAlignment(Qt::AlignCenter);
    monthRow->addWidget(m_previousMonth);
    monthRow->addWidget(m_monthCaption, 1);
    monthRow->addWidget(m_nextMonth);
    connect(m_previousMonth, &QAbstractButton::clicked, this, [this] { changeMonth(-1); });
    connect(m_nextMonth, &QAbstractButton::clicked, this, [this] { changeMonth(1); });
    column->addLayout(monthRow);

    // 4. Calendar.
    column->addWidget(buildCalendarCard(days, shown));

    // 5. to 7. The shown day.
    auto* dayCard = eventsTranslucentCard(body);
    auto* dayColumn = new QVBoxLayout(dayCard);
    dayColumn->setContentsMargins(16, 14, 16, 14);
    dayColumn->setSpacing(10);
    auto* heading = new QHBoxLayout;
    heading->addWidget(labels::icon(QStringLiteral("event_note"), theme::navy, 22, dayCard));
    m_dayHeading = labels::text(QStringLiteral("Evenement du ") + events_page::dayLabel(shown), 17, QFont::Bold, theme::navy, dayCard);
    heading->addWidget(m_dayHeading, 1);
    dayColumn->addLayout(heading);
    m_singleDate = eventsNavyButton(QStringLiteral("+ Ajoute un evenement"), dayCard);
    // The day is captured by value, so the form opens with the day this button was built for, even
    // when the user never chose one.
    connect(m_singleDate, &QPushButton::clicked, this,
            [this, shown] { detachTask(openCreateBottomSheet(dates::isoDate(shown), true)); });
    dayColumn->addWidget(m_singleDate);
    // A day without entries is missing from the map; value() then gives an empty list, which leads
    // to the notice below.
    const QList<EventEntry> dayEvents = days.value(shown);
    if (dayEvents.isEmpty()) {
        m_emptyDay = labels::text(QStringLiteral("Aucun evenement ce jour."), 14, QFont::Normal, theme::subtitleGrey,
                                  dayCard);
        dayColumn->addWidget(m_emptyDay);
    }
    for (const EventEntry& event : dayEvents) {
        EventsDayRow* row = buildRow(event);
        row->setParent(dayCard);
        dayColumn->addWidget(row);
        dayColumn->addWidget(labels::divider(theme::cardBorder, dayCard));
        m_rows.append(row);
    }
    column->addWidget(dayCard);

    setContent(scroll);
    if (scrollValue > 0) {
        // Waits for the next turn of the event loop: until the new content is laid out the scroll
        // bar lacks its full range and would clamp the value. With the scroll area as context, the
        // call is dropped if another rebuild deletes it first.
        QTimer::singleShot(0, scroll, [scroll, scrollValue] { scroll->verticalScrollBar()->setValue(scrollValue); });
    }
}

// Builds the weekday row and 42 places, Monday first. It reads m_data without a test, so call it
// only once data is loaded, as rebuild() does.
QWidget* EventsPage::buildCalendarCard(const QMap<QDate, QList<EventEntry>>& days, QDate shown)
{
    const QMap<QDate, QStringList>& logosByDay = m_data->logosByDay;
    auto* card = eventsTranslucentCard(nullptr);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(8);
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    const QStringList initials{QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("M"), QStringLiteral("J"),
                               QStringLiteral("V"), QStringLiteral("S"), QStringLiteral("D")};
    for (int i = 0; i < 7; ++i) {
        auto* label = labels::text(initials[i], 13, QFont::Bold, theme::navy, card);
        label->setAlignment(Qt::AlignCenter);
        grid->addWidget(label, 0, i);
    }
    // Counts the empty places before the 1st; Qt numbers Monday 1 and Sunday 7, and m_visibleMonth
    // must be the first of its month. March 2025 starts on a Saturday, so lead is 5: i = 5 is the
    // 1st and i = 35 the 31st. The longest case, 6 + 31 = 37, fits in the 42.
    const int lead = m_visibleMonth.dayOfWeek() - 1;
    const int count = m_visibleMonth.daysInMonth();
    for (int i = 0; i < 42; ++i) {
        const int number = i + 1 - lead;
        if (number < 1 || number > count) {
            // Places outside the month get a blank widget of the same size, so the grid keeps six
            // full rows in every month. Their entry in m_cells stays null.
            auto* empty = new QWidget(card);
            empty->setFixedSize(kEventsCellSize, kEventsCellSize);
            grid->addWidget(empty, 1 + i / 7, i % 7);
            continue;
        }
        const QDate day(m_visibleMonth.year(), m_visibleMonth.month(), number);
        const QList<EventEntry> events = days.value(day);
        // Tests whether the day has an entry of a type; with clubOnly, entries from Scorenco do
        // not count. That is used for matches, so a day with Scorenco matches alone gets no ball
        // badge and relies on its logos.
        const auto hasType = [&events](const QString& type, bool clubOnly) {
            return std::any_of(events.begin(), events.end(), [&](const EventEntry& event) {
                return events_page::normalizeEventType(event.type) == type && (!clubOnly || !events_page::isScorencoEvent(event));
            });
        };
        QStringList badges;
        if (hasType(QStringLiteral("training"), false)) badges.append(QStringLiteral("fitness_center"));
        if (hasType(QStringLiteral("match"), true)) badges.append(QStringLiteral("sports_soccer"));
        if (hasType(QStringLiteral("repas"), false)) badges.append(QStringLiteral("restaurant"));
        auto* cell = new EventsDayCell(day, day == shown, badges, logosByDay.value(day), card);
        cell->setFixedSize(kEventsCellSize, kEventsCellSize);
        connect(cell, &QAbstractButton::clicked, this, [this, day] { selectDay(day); });
        m_cells[static_cast<size_t>(i)] = cell;
        grid->addWidget(cell, 1 + i / 7, i % 7);
    }
    column->addLayout(grid);
    return card;
}

// Prefers the logo stored for this very entry and falls back to the first logo of its day. The
// result is empty without data, with a date that cannot be read, or on a day without logos.
QString EventsPage::scorencoLogoFor(const EventEntry& event) const
{
    if (!m_data) {
        return {};
    }
    const QString own = m_data->logoByEventId.value(event.id);
    if (!own.isEmpty()) {
        return own;
    }
    const auto day = events_page::parseEventDay(event.date);
    return day ? m_data->logosByDay.value(*day).value(0) : QString();
}

// Chooses picture, title and subtitle by the normalised type and connects the row's signals. For
// Scorenco matches it reads m_data directly, so it too must run with data loaded.
EventsDayRow* EventsPage::buildRow(const EventEntry& event)
{
    const QString type = events_page::normalizeEventType(event.type);
    const QString time = events_page::eventTime(event);
    QWidget* leading = nullptr;
    QString title;
    QString subtitle;
    QString logo;
    const bool scorenco = events_page::isScorencoEvent(event);
    if (type == QLatin1String("match")) {
        title = event.matchOpponent.trimmed().isEmpty() ? events_page::eventTitle(event) : event.matchOpponent.trimmed();
        if (scorenco) {
            logo = scorencoLogoFor(event);
            const events_page::ScorencoMatchDisplayInfo info = m_data->displayInfoByEventId.value(event.id);
            // A played match shows its score, one still to come its details.
            subtitle = info.isPlayed ? info.scoreLine : info.detailLine;
            if (!logo.isEmpty()) {
                auto* preview = new MatchLogoPreview(44, QString(), logo);
                preview->setFitWidth(64);
                leading = preview;
            }
        } else {
            const QString competition = event.competitionTitle.trimmed();
            // The competition is shown only when there is a time but no place: "15:00" and "Coupe"
            // give "15:00 • Coupe". As soon as a place is known, time and place are joined and the
            // competition is left out.
            subtitle = !competition.isEmpty() && !time.isEmpty() && event.matchLocation.trimmed().isEmpty()
                           ? time + QStringLiteral(" • ") + competition
                           : events_page::joinEventInfo(time, event.matchLocation);
        }
        // Reached by club matches, which pass their own logo address, and by Scorenco matches for
        // which no logo was found, which pass an empty one.
        if (leading == nullptr) {
            leading = new MatchLogoPreview(44, QString(), scorenco ? QString() : event.matchOpponentLogoUrl.trimmed());
        }
    } else if (type == QLatin1String("training") || type == QLatin1String("repas")) {
        const bool training = type == QLatin1String("training");
        leading = labels::icon(training ? QStringLiteral("fitness_center") : QStringLiteral("restaurant"), theme::navy, 28);
        title = training ? QStringLiteral("Entrainement") : events_page::eventTitle(event);
        // Trainings and meals may carry their hour in either field; the training time wins and the
        // match time fills in when it is blank.
        const QString rowTime = event.trainingTime.trimmed().isEmpty() ? event.matchTime : event.trainingTime;
        subtitle = events_page::joinEventInfo(rowTime, events_page::eventPlace(event));
    } else {
        leading = labels::icon(QStringLiteral("event"), theme::navy, 28);
        title = events_page::eventTitle(event);
        subtitle = events_page::eventSubtitle(event);
    }
    auto* row = new EventsDayRow(event, leading, title, subtitle, type == QLatin1String("match"));
    // The entry is captured by value because a reload can replace m_data while a sheet or dialog
    // opened from the row is still waiting. The logo is filled for Scorenco matches alone and is
    // empty otherwise.
    connect(row, &EventsDayRow::tapped, this, [this, event, logo] { detachTask(openLiveMatch(event, logo)); });
    connect(row, &EventsDayRow::editRequested, this, [this, event] { detachTask(openEditDialog(event)); });
    connect(row, &EventsDayRow::deleteRequested, this, [this, event] { detachTask(confirmDelete(event)); });
    connect(row, &EventsDayRow::optionsRequested, this, [this, event] { detachTask(openScorencoMatchOptions(event)); });
    return row;
}

// ---- Create ----

QCoro::Task<> EventsPage::openCreateBottomSheet(std::optional<QString> initialDate, bool singleMode)
{
    QPointer<EventsPage> self(this);
    const std::optional<QString> type = co_await EventTypeChooser::pick(this, singleMode);
    // No type means the chooser was left without a choice, so no form opens.
    if (!self || !type) {
        co_return;
    }
    const QDate today = Clock::now().date();
    EventFormSheet::Setup setup;
    setup.mode = singleMode ? EventFormSheet::Mode::CreateSingle : EventFormSheet::Mode::CreateSeveral;
    setup.type = *type;
    const QString first = initialDate.value_or(QString()).trimmed();
    // The date passed in comes first, then the day chosen in the calendar, then today.
    setup.dates = {first.isEmpty() ? dates::isoDate(m_selectedDay.value_or(today)) : first};
    setup.teamChoices = m_selectedCategory ? m_teams.teamIdsByCategory.value(*m_selectedCategory)
                                           : QStringList{m_scorencoTeamId};
    // A category can be without ids. Adding the current team keeps the list filled, which first()
    // below depends on.
    if (setup.teamChoices.isEmpty()) {
        setup.teamChoices.append(m_scorencoTeamId);
    }
    setup.team = setup.teamChoices.contains(m_scorencoTeamId) ? m_scorencoTeamId : setup.teamChoices.first();
    for (const QString& id : setup.teamChoices) {
        setup.teamLabels.insert(id, events_page::teamNameForId(m_teams, id));
    }
    setup.currentTeamId = m_scorencoTeamId;
    setup.pickerMonth = calendar::monthStart(m_selectedDay.value_or(today));
    auto* sheet = new EventFormSheet(setup);
    // The sheet travels as a QPointer because submitCreate() goes on over several requests, during
    // which the user may close it.
    connect(sheet, &EventFormSheet::submitRequested, this,
            [this, guarded = QPointer<EventFormSheet>(sheet)] { detachTask(submitCreate(guarded)); });
    co_await BottomSheet::show(this, sheet, events_sheets::sheetOptions());
}

QCoro::Task<> EventsPage::submitCreate(QPointer<EventFormSheet> sheet)
{
    // Nothing suspends between this test and setBusy(true), so a second press while the requests
    // run finds the sheet busy and sends nothing.
    if (!sheet || sheet->isBusy()) {
        co_return;
    }
    QPointer<EventsPage> self(this);
    sheet->setBusy(true);
    // The fields for every date are read before the first request, so the batch no longer depends
    // on the sheet, which may be closed or deleted during the wait.
    QList<std::pair<QString, ApiService::EventFields>> batch;
    for (const QString& date : sheet->dates()) {
        batch.append({date, sheet->createFields(date)});
    }
    const QString logo = sheet->logoPath();
    QStringList remaining = sheet->dates();
    ApiService api = m_api;
    bool createdAny = false;
    // The requests go out one after another and stop at the first failure. With three dates of
    // which the second fails, the first exists, and the second and third stay in the form. The
    // loop does not stop when the page or the sheet goes away.
    for (const auto& [date, fields] : batch) {
        try {
            co_await api.createEvent(fields, logo);
        } catch (const std::exception&) {
            logEventsPageIssue("an event could not be created:", std::current_exception());
            // Only what was not created stays in the form, for a retry; the page shows what exists.
            if (self) {
                SnackBarHost::show(kEventsApiError);
                // A reload is needed here only if an earlier date of this batch was saved;
                // otherwise the calendar is unchanged.
                if (createdAny) {
                    reload();
                }
            }
            if (sheet) {
                sheet->setDates(remaining);
                sheet->setBusy(false);
            }
            co_return;
        }
        createdAny = true;
        // Done after the request has succeeded, so at any failure the list holds the failed date
        // and those not yet tried.
        remaining.removeOne(date);
    }
    if (!self || !sheet) {
        co_return;
    }
    // Closes the dialog that holds the sheet; this also ends the wait in openCreateBottomSheet().
    if (auto* overlay = OverlayDialog::of(sheet)) {
        overlay->accept();
    }
    reload();
}

// ---- Edit and delete ----

QCoro::Task<> EventsPage::openEditDialog(EventEntry event)
{
    EventFormSheet::Setup setup;
    setup.mode = EventFormSheet::Mode::Edit;
    setup.event = event;
    auto* sheet = new EventFormSheet(setup);
    // The entry is copied into the handler, so the id that is updated stays the one the form was
    // opened for, whatever a reload does to m_data.
    connect(sheet, &EventFormSheet::submitRequested, this,
            [this, event, guarded = QPointer<EventFormSheet>(sheet)] { detachTask(submitEdit(guarded, event)); });
    co_await BottomSheet::show(this, sheet, events_sheets::sheetOptions());
}

QCoro::Task<> EventsPage::submitEdit(QPointer<EventFormSheet> sheet, EventEntry event)
{
    if (!sheet || sheet->isBusy()) {
        co_return;
    }
    QPointer<EventsPage> self(this);
    sheet->setBusy(true);
    ApiService api = m_api;
    try {
        // The sheet is read for the arguments before the coroutine suspends; afterwards it may be
        // gone and is tested again.
        co_await api.updateEvent(event.id, sheet->updateFields(), sheet->logoPath(), sheet->removeLogo());
    } catch (const std::exception&) {
        logEventsPageIssue("an event could not be updated:", std::current_exception());
        if (self) {
            SnackBarHost::show(kEventsApiError);
        }
        // Page and sheet are tested separately, as either can go first. Releasing the sheet leaves
        // it open with its contents, so the user can send it again.
        if (sheet) {
            sheet->setBusy(false);
        }
        co_return;
    }
    if (!self || !sheet) {
        co_return;
    }
    if (auto* overlay = OverlayDialog::of(sheet)) {
        overlay->accept();
    }
    reload();
}

QCoro::Task<> EventsPage::confirmDelete(EventEntry event)
{
    QPointer<EventsPage> self(this);
    const bool confirmed = co_await ConfirmDialog::ask(this, QStringLiteral("Supprimer"),
                                                       QStringLiteral("Supprimer ") + events_page::eventTitle(event) +
                                                           QStringLiteral(" ?"));
    // The page can be deleted while the question is open, so self is tested before m_api is read.
    if (!self || !confirmed) {
        co_return;
    }
    ApiService api = m_api;
    try {
        co_await api.deleteEvent(event.id);
    } catch (const std::exception&) {
        logEventsPageIssue("an event could not be deleted:", std::current_exception());
        if (self) {
            SnackBarHost::show(kEventsApiError);
        }
        co_return;
    }
    if (self) {
        reload();
    }
}

// ---- Match options ----

QCoro::Task<> EventsPage::openScorencoMatchOptions(EventEntry event)
{
    // The match and team ids are read out of the entry's id; if that fails there is nothing to
    // address a flag to, and a notice replaces the sheet.
    const auto meta = events_page::parseScorencoEventMeta(event.id);
    if (!meta) {
        SnackBarHost::show(QStringLiteral("Match Score'n'co invalide."));
        co_return;
    }
    // A match without a stored flag counts as not postponed.
    auto* sheet = new MatchOptionsSheet(m_matchFlags.value(events_page::flagKey(meta->matchId, meta->teamId), false));
    connect(sheet, &MatchOptionsSheet::toggleRequested, this,
            [this, meta = *meta, guarded = QPointer<MatchOptionsSheet>(sheet)](bool postponed) {
                detachTask(sendFlag(guarded, meta, postponed));
            });
    co_await BottomSheet::show(this, sheet, events_sheets::sheetOptions());
}

// Saves the flag and then updates the page's own copy, without a reload. On failure m_matchFlags
// keeps the former value and the sheet is released for another try.
QCoro::Task<> EventsPage::sendFlag(QPointer<MatchOptionsSheet> sheet, events_page::ScorencoMatchMeta meta, bool postponed)
{
    QPointer<EventsPage> self(this);
    ApiService api = m_api;
    try {
        co_await api.setMatchFlag(meta.matchId, meta.teamId, postponed);
    } catch (const std::exception&) {
        logEventsPageIssue("a match flag could not be saved:", std::current_exception());
        if (self) {
            SnackBarHost::show(QStringLiteral("Erreur API (report)."));
        }
        if (sheet) {
            sheet->endRequest();
        }
        co_return;
    }
    // If the page is gone but the sheet is not, the request still has to be ended on the sheet, or
    // it would go on waiting.
    if (!self || !sheet) {
        if (sheet) {
            sheet->endRequest();
        }
        co_return;
    }
    // Keeping the saved value here lets the sheet open with it next time, since
    // openScorencoMatchOptions() reads this map. The key must be built from the same two ids there
    // and here.
    QHash<QString, bool> flags = m_matchFlags;
    flags.insert(events_page::flagKey(meta.matchId, meta.teamId), postponed);
    m_matchFlags = std::move(flags);
    sheet->setStoredState(postponed);
}

// ---- Live match ----

QCoro::Task<LiveMatchLaunchData> EventsPage::buildLiveLaunchData(EventEntry event, QString logo)
{
    QPointer<EventsPage> self(this);
    // Looked up before the wait, so that nothing after it reads the page's members.
    const QString teamLabel = events_page::teamNameForId(m_teams, event.teamId.trimmed());
    // Stays empty when the id is not a Scorenco one or when the search fails. The launch data is
    // built in both cases, from the entry, logo and team name alone.
    std::optional<Json> found;
    if (const auto meta = events_page::parseScorencoEventMeta(event.id)) {
        try {
            found = co_await live_launch::findScorencoMatchRaw(m_scorenco, meta->teamId, meta->matchId);
        } catch (const std::exception&) {
            logEventsPageIssue("the fixture could not be searched again:", std::current_exception());
        }
    }
    co_return live_launch::buildLaunchData(event, logo, teamLabel, found);
}

QCoro::Task<> EventsPage::openLiveMatch(EventEntry event, QString logo)
{
    if (events_page::normalizeEventType(event.type) != QLatin1String("match")) {
        co_return;
    }
    QPointer<EventsPage> self(this);
    LiveMatchLaunchData data = co_await buildLiveLaunchData(event, logo);
    // The search for the match can take a while; if the page was closed meanwhile, no live page is
    // opened.
    if (!self) {
        co_return;
    }
    Navigator* navigator = Navigator::of(this);
    // Without a navigator above this page there is nowhere to push the live page, so the tap has
    // no effect.
    if (navigator == nullptr) {
        co_return;
    }
    // The live page is created without a parent and handed to the navigator. Its result is not
    // used, and coming back does not start a reload.
    co_await navigator->pushForResult(new MatchLivesPage(std::move(data)));
}
