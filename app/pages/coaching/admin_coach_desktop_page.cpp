/*
 * Loads and shows a coach's home page: points and match figures, quick actions, efficiency bars, a
 * month calendar, the week's events and the convocations. Free functions and small widget classes
 * turn prepared data into cards; the page owns the data, the loading and the layout. reload()
 * starts runLoad() under a new generation number, which gathers the reads, stores the results in
 * members, builds a content widget over several event loop turns and installs it. showState() then
 * picks the loading, error or dashboard view. Resizes go through arrange(), which changes
 * directions and columns without reading data again.
 */
#include "pages/coaching/admin_coach_desktop_page.h"

#include "core/clock.h"
#include "core/detached_task.h"
#include "core/log.h"
#include "core/loop_turn.h"
#include "pages/coaching/coach_convocations_page.h"
#include "pages/coaching/coach_reads.h"
#include "services/auth_service.h"
#include "ui/assets.h"
#include "ui/card_frame.h"
#include "ui/clickable_box.h"
#include "ui/coach_palette.h"
#include "ui/elided_label.h"
#include "ui/icon_tile.h"
#include "ui/icons.h"
#include "ui/image_box.h"
#include "ui/labels.h"
#include "ui/layout_settle.h"
#include "ui/navigator.h"
#include "ui/network_image.h"
#include "ui/pill.h"
#include "ui/progress_ring.h"
#include "ui/pull_refresh_scroll_area.h"
#include "ui/ratio_bar.h"
#include "ui/snack_bar_host.h"
#include "ui/transparent_scroll_area.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

namespace {

constexpr int kCardRadius = 24;
constexpr int kGap = 20;
// Shared by the event cards, the card for a new event and the notice beside it, so that a grid row
// lines up even when there are no events.
constexpr int kEventCardHeight = 276;

// A white card of the dashboard (rounded, thin outline, soft shadow).
CardFrame* whiteCard(QWidget* parent = nullptr)
{
    auto* card = new CardFrame(parent);
    card->setCornerRadius(kCardRadius);
    card->setColors(theme::cardBackground, theme::softBorder);
    return card;
}

// ---- Cards that react to a click as a whole, painted like a white card ----

class CardButton : public ClickableBox {
public:
    explicit CardButton(QWidget* parent = nullptr)
        : ClickableBox(parent)
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half pixel inset centres the 1 pixel outline on the pixel row, so it comes out crisp
        // and is not clipped at the widget's edge.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCardRadius, kCardRadius);
        painter.fillPath(path, theme::cardBackground);
        painter.setPen(QPen(theme::softBorder, 1.0));
        painter.drawPath(path);
    }
};

// Title, then at the right a dark badge and a text action with a chevron.
QWidget* sectionHeader(const QString& title, const QString& actionLabel, const std::function<void()>& action,
                       const QString& badge, QWidget* parent)
{
    // The badge and the action are both optional: an empty badge text or an empty label leaves
    // that part out, and the stretch keeps what remains at the right.
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(labels::text(title, 18, QFont::ExtraBold, theme::textDark));
    row->addStretch(1);
    if (!badge.isEmpty()) {
        auto* pill = new Pill(badge, theme::onPrimary, theme::textDark);
        pill->setObjectName(QStringLiteral("coachActionBadge"));
        pill->setBold(true);
        pill->setFontPixelSize(11);
        row->addWidget(pill);
    }
    // A label without a callable gives no button, since calling an empty std::function on a click
    // would throw.
    if (!actionLabel.isEmpty() && action) {
        auto* button = new QPushButton(actionLabel);
        button->setObjectName(QStringLiteral("coachSeeAll"));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(icons::icon(QStringLiteral("chevron_right"), theme::clubRed, 18));
        // Swaps the usual order of icon and text, which puts the chevron after the label.
        button->setLayoutDirection(Qt::RightToLeft);
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, theme::clubRed);
        button->setPalette(palette);
        // With the button as context object the connection ends with it; whatever the action
        // captures must live at least as long as the header.
        QObject::connect(button, &QPushButton::clicked, button, action);
        row->addWidget(button);
    }
    return header;
}

// ---- The form strip: one segment per result, equal widths, 6 pixels apart ----

class FormStrip : public QWidget {
public:
    explicit FormStrip(QList<QColor> form, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_form(std::move(form))
    {
        setObjectName(QStringLiteral("coachFormStrip"));
        // Publishes the number of segments painted: an empty form counts as 1 because paintEvent()
        // then draws one neutral segment over the full width.
        setProperty("segments", m_form.isEmpty() ? 1 : static_cast<int>(m_form.size()));
        setFixedHeight(8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QList<QColor> colours = m_form.isEmpty() ? QList<QColor>{theme::coachEmptyForm} : m_form;
        const int count = static_cast<int>(colours.size());
        // The gaps are taken off before the split: five results in 200 pixels give (200 - 6 * 4) /
        // 5 = 35.2 pixels a segment. The count is at least 1 here, so the division holds for an
        // empty form too.
        const qreal width = (width_() - 6.0 * (count - 1)) / count;
        for (int i = 0; i < count; ++i) {
            painter.setBrush(colours[i]);
            painter.drawRoundedRect(QRectF(i * (width + 6.0), 0, width, height()), 4, 4);
        }
    }

private:
    // The local variable in paintEvent() is also called width, and its name is already in scope
    // inside its own initialiser, so the widget's width has to be read under another name.
    qreal width_() const { return width(); }
    QList<QColor> m_form;
};

QWidget* legendStat(const QColor& colour, const QString& text)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* dot = labels::icon(QStringLiteral("circle"), colour, 10);
    row->addWidget(dot);
    row->addWidget(labels::text(text, 12, QFont::Bold, colour));
    return box;
}

// ---- The points card and the matches card ----

QWidget* pointsCard(const coach::OverviewData& overview)
{
    // Built once from the figures and not updated afterwards: new figures come with a new card in
    // the next dashboard content. The same holds for the matches and efficiency cards.
    auto* card = whiteCard();
    card->setObjectName(QStringLiteral("coachPointsCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(22, 20, 22, 20);
    column->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->addWidget(new IconTile(QStringLiteral("emoji_events"), theme::clubRed, theme::coachPointsTint, 44, 24));
    top->addStretch(1);
    auto* rank = new Pill(overview.rankLabel, theme::onPrimary, theme::clubRed);
    rank->setObjectName(QStringLiteral("coachRankBadge"));
    rank->setBold(true);
    rank->setFontPixelSize(11);
    top->addWidget(rank, 0, Qt::AlignTop);
    column->addLayout(top);
    column->addWidget(labels::text(QStringLiteral("POINTS ACQUIS"), 12, QFont::Bold, theme::captionText));
    auto* figures = new QHBoxLayout;
    figures->setSpacing(6);
    auto* points = labels::text(QString::number(overview.points), 34, QFont::ExtraBold, theme::textDark);
    points->setObjectName(QStringLiteral("coachPointsValue"));
    figures->addWidget(points, 0, Qt::AlignBottom);
    auto* max = labels::text(QStringLiteral("/ ") + QString::number(overview.maxPoints), 16, QFont::DemiBold,
                             theme::textFaint);
    max->setObjectName(QStringLiteral("coachPointsMax"));
    figures->addWidget(max, 0, Qt::AlignBottom);
    figures->addStretch(1);
    column->addLayout(figures);
    // Takes up the spare height, so the bar stays at the bottom of the card when a taller
    // neighbour stretches the row.
    column->addStretch(1);
    column->addWidget(new RatioBar(coach::pointsRatio(overview), theme::clubRed, theme::ratioTrack, 8));
    return card;
}

QWidget* matchesCard(const coach::OverviewData& overview)
{
    auto* card = whiteCard();
    card->setObjectName(QStringLiteral("coachMatchesCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(22, 20, 22, 20);
    column->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->addWidget(new IconTile(QStringLiteral("sports_soccer"), theme::coachMatch, theme::coachBlueTint, 44, 24));
    top->addStretch(1);
    column->addLayout(top);
    column->addWidget(labels::text(QStringLiteral("MATCHS JOUES"), 12, QFont::Bold, theme::captionText));
    auto* played = labels::text(QString::number(overview.played) + QStringLiteral(" matchs"), 30, QFont::ExtraBold,
                                theme::textDark);
    played->setObjectName(QStringLiteral("coachPlayedValue"));
    column->addWidget(played);
    column->addStretch(1);
    // The strip shows the individual results in the order given, while the legend below it shows
    // the totals for wins, draws and losses.
    column->addWidget(new FormStrip(overview.form));
    auto* legend = new QHBoxLayout;
    legend->setSpacing(14);
    legend->addWidget(legendStat(coach::winColor(), QStringLiteral("V") + QString::number(overview.wins)));
    legend->addWidget(legendStat(coach::drawColor(), QStringLiteral("N") + QString::number(overview.draws)));
    legend->addWidget(legendStat(coach::lossColor(), QStringLiteral("D") + QString::number(overview.losses)));
    legend->addStretch(1);
    column->addLayout(legend);
    return card;
}

// ---- Quick actions ----

ClickableBox* quickActionTile(const QString& icon, const QColor& colour, const QColor& tint, const QString& label,
                              const QString& objectName)
{
    // The tile comes back without a parent or a click handler; the page's constructor supplies
    // both and keeps the tile for its own lifetime.
    auto* tile = new ClickableBox;
    tile->setObjectName(objectName);
    tile->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    row->addWidget(new IconTile(icon, colour, tint, 36, 20));
    auto* text = labels::text(label, 14, QFont::DemiBold, theme::textDark);
    text->setObjectName(QStringLiteral("quickActionLabel"));
    row->addWidget(text, 1);
    row->addWidget(labels::icon(QStringLiteral("chevron_right"), theme::textFaint, 20));
    return tile;
}

// ---- The efficiency panel ----

QWidget* efficiencyBar(const QString& label, const QString& value, double fill, const QColor& colour)
{
    // The fill is a ratio for the bar and the value is ready-made text, so the two are computed
    // separately by the caller and nothing here ties one to the other.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* texts = new QHBoxLayout;
    texts->addWidget(labels::text(label.toUpper(), 12, QFont::Bold, theme::actionText));
    texts->addStretch(1);
    auto* valueLabel = labels::text(value, 13, QFont::Bold, theme::onPrimary);
    valueLabel->setObjectName(QStringLiteral("efficiencyValue"));
    texts->addWidget(valueLabel);
    column->addLayout(texts);
    // The track is the panel's foreground colour at alpha 0x26 of 0xFF, about 15 percent, so it
    // shows faintly on the dark panel.
    auto* bar = new RatioBar(fill, colour, theme::withAlpha(theme::onPrimary, 0x26), 8);
    bar->setObjectName(QStringLiteral("efficiencyBar"));
    column->addWidget(bar);
    return box;
}

QWidget* efficiencyCard(const coach::OverviewData& overview)
{
    auto* card = new CardFrame;
    card->setObjectName(QStringLiteral("coachEfficiencyCard"));
    card->setCornerRadius(kCardRadius);
    // The same colour for background and outline makes the outline invisible.
    card->setColors(theme::coachPanel, theme::coachPanel);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(26, 24, 26, 24);
    column->setSpacing(18);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(labels::text(QStringLiteral("EFFICACITE"), 18, QFont::ExtraBold, theme::onPrimary));
    titles->addWidget(labels::text(overview.teamLabel, 12, QFont::DemiBold, theme::actionPink));
    column->addLayout(titles);
    column->addWidget(efficiencyBar(QStringLiteral("Attaque"),
                                    coach::efficiencyValueText(overview.avgGoalsFor, QStringLiteral(" but")),
                                    coach::attackFill(overview), theme::clubRed));
    column->addWidget(efficiencyBar(QStringLiteral("Point"),
                                    coach::efficiencyValueText(coach::pointsPerMatch(overview), QStringLiteral(" point")),
                                    coach::pointsFill(overview), theme::coachMatch));
    column->addWidget(efficiencyBar(QStringLiteral("Defense"),
                                    coach::efficiencyValueText(overview.avgGoalsAgainst, QStringLiteral(" but")),
                                    coach::defenceFill(overview), theme::coachWin));
    // Keeps the bars together at the top when the calendar beside the panel is the taller of the
    // two.
    column->addStretch(1);
    return card;
}

// ---- The month grid ----

// Day cells 1.15 : 1, 6 pixels apart, with the day's number and up to three marker pictures;
// resting the pointer on a day shows the labels of its markers after 250 milliseconds.
class MonthGrid : public QWidget {
public:
    // The markers are held by pointer, not copied: the map must outlive the grid, and it is read
    // again on each paint and tooltip. Only the page's own map is passed in, so replacing its
    // contents is picked up at the next repaint.
    MonthGrid(QDate month, QDate today, const coach::MarkersByDay* markers, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_month(month)
        , m_today(today)
        , m_markers(markers)
        , m_days(coach::calendarDays(month))
    {
        setObjectName(QStringLiteral("coachMonthGrid"));
        // Without tracking, move events arrive only while a button is held down and resting on a
        // day would go unnoticed.
        setMouseTracking(true);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The flag in the size policy makes layouts ask heightForWidth(), which keeps the cells'
        // proportions as the card changes width.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // Single shot, and restarted by mouseMoveEvent() on each change of cell, so the tip
        // appears once after the pointer has settled.
        m_hover.setSingleShot(true);
        m_hover.setInterval(250);
        QObject::connect(&m_hover, &QTimer::timeout, this, [this] { showTip(); });
        loadLogos();
    }

    bool hasHeightForWidth() const override { return true; }
    // Follows the arithmetic of cellRect(). At 360 pixels a cell is (360 - 36) / 7 = 46.29 wide
    // and 46.29 / 1.15 = 40.25 high; five rows with four gaps need 201.24 + 24 = 225.24, rounded
    // up to 226 so the last row is not cut.
    int heightForWidth(int width) const override
    {
        const int rows = static_cast<int>(m_days.size() / 7);
        const qreal cell = (width - 6.0 * 6) / 7.0 / 1.15;
        return static_cast<int>(std::ceil(rows * cell + 6.0 * (rows - 1)));
    }
    QSize sizeHint() const override { return QSize(360, heightForWidth(360)); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < m_days.size(); ++i) {
            const QDate day = m_days[i];
            // Invalid dates stand for empty places in the grid: they keep their index, and so the
            // column of the days after them, but paint nothing.
            if (!day.isValid()) {
                continue;
            }
            const QRectF box = cellRect(i);
            const bool isToday = day == m_today;
            if (isToday) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(theme::coachTodayCell);
                painter.drawRoundedRect(box, 10, 10);
            }
            QFont font = this->font();
            font.setPixelSize(13);
            font.setWeight(isToday ? QFont::ExtraBold : QFont::DemiBold);
            painter.setFont(font);
            painter.setPen(isToday ? theme::clubRed : theme::textDark);
            const QList<coach::CalendarMarker> markers = m_markers->value(coach::dayKey(day));
            // Without markers the number is centred in the whole cell; with markers it moves into
            // the upper 58 percent and leaves the rest to the pictures.
            const qreal numberHeight = markers.isEmpty() ? box.height() : box.height() * 0.58;
            painter.drawText(QRectF(box.left(), box.top(), box.width(), numberHeight), Qt::AlignCenter,
                             QString::number(day.day()));
            if (markers.isEmpty()) {
                continue;
            }
            const int shown = static_cast<int>(std::min<qsizetype>(3, markers.size()));
            const bool more = markers.size() > 3;
            // Pictures are 12 wide with 2 between them, and the dots add 12 more. Two markers take
            // 24 + 2 = 26 pixels; five show three and the dots, 36 + 4 + 12 = 52. The row is
            // centred on this width.
            const qreal rowWidth = shown * 12 + (shown - 1) * 2 + (more ? 12 : 0);
            qreal x = box.center().x() - rowWidth / 2;
            const qreal y = box.top() + numberHeight - 2;
            for (int m = 0; m < shown; ++m) {
                paintMarker(painter, markers[m], QRectF(x, y, 12, 12));
                x += 14;
            }
            if (more) {
                QFont small = this->font();
                small.setPixelSize(10);
                small.setBold(true);
                painter.setFont(small);
                painter.setPen(theme::textMuted);
                painter.drawText(QRectF(x, y - 2, 14, 14), Qt::AlignCenter, QStringLiteral("..."));
            }
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const int index = cellAt(event->position());
        // Moves within one cell leave the timer running, so small movements do not postpone the
        // tip. A new cell, or a gap between cells, hides the old tip and starts the wait again.
        if (index != m_hoveredCell) {
            m_hoveredCell = index;
            QToolTip::hideText();
            m_hover.start();
        }
    }

    void leaveEvent(QEvent*) override
    {
        // Stops a pending tip, which would otherwise open after the pointer has gone elsewhere.
        m_hoveredCell = -1;
        m_hover.stop();
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            // Reporting the event as handled keeps Qt's own tooltip handling, with its different
            // delay, from interfering.
            return true; // the 250 ms timer shows the labels
        }
        return QWidget::event(event);
    }

private:
    QRectF cellRect(int index) const
    {
        // Six gaps separate seven columns. heightForWidth() repeats this geometry, so a change to
        // the gap or to the 1.15 ratio has to be made in both.
        const qreal cellWidth = (width() - 6.0 * 6) / 7.0;
        const qreal cellHeight = cellWidth / 1.15;
        const int column = index % 7;
        const int row = index / 7;
        return QRectF(column * (cellWidth + 6.0), row * (cellHeight + 6.0), cellWidth, cellHeight);
    }

    int cellAt(const QPointF& point) const
    {
        for (int i = 0; i < m_days.size(); ++i) {
            // The 6 pixel gaps and the empty places belong to no cell, so a point there falls
            // through to -1.
            if (m_days[i].isValid() && cellRect(i).contains(point)) {
                return i;
            }
        }
        return -1;
    }

    void showTip()
    {
        // The timer is also started when the pointer moves onto a gap, so it can fire with no cell
        // under the pointer. This check must precede the use of m_hoveredCell as an index.
        if (m_hoveredCell < 0) {
            return;
        }
        const QStringList lines = coach::markerTooltipLines(m_markers->value(coach::dayKey(m_days[m_hoveredCell])));
        if (lines.isEmpty()) {
            return;
        }
        const QRectF box = cellRect(m_hoveredCell);
        // The tip is anchored to the top centre of the cell, 8 pixels higher, and not to the
        // pointer, so it opens at the same place wherever the pointer rests in the cell.
        QToolTip::showText(mapToGlobal(QPoint(static_cast<int>(box.center().x()), static_cast<int>(box.top()) - 8)),
                           lines.join(QLatin1Char('\n')), this);
    }

    // A logo address takes precedence over a bundled picture. While the logo is not in the cache
    // the marker's icon is drawn in its place, even if there is also an asset path, and the
    // arrival of the logo brings a repaint.
    void paintMarker(QPainter& painter, const coach::CalendarMarker& marker, const QRectF& box)
    {
        QImage picture;
        const QString logo = marker.logoUrl.trimmed();
        if (!logo.isEmpty()) {
            picture = network_image::cached(logo);
        } else if (!marker.assetPath.trimmed().isEmpty()) {
            picture = assets::image(marker.assetPath.trimmed());
        }
        if (!picture.isNull()) {
            painter.drawImage(box, picture.scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            return;
        }
        painter.setFont(icons::font(10));
        painter.setPen(marker.color);
        painter.drawText(box, Qt::AlignCenter, marker.icon);
    }

    // Fetches the logos of the month's markers once; the grid repaints as each one arrives.
    void loadLogos()
    {
        // A set, because the same logo often belongs to several days of the month and one fetch
        // serves them all.
        QSet<QString> wanted;
        for (const QDate& day : m_days) {
            if (!day.isValid()) {
                continue;
            }
            const QList<coach::CalendarMarker> markers = m_markers->value(coach::dayKey(day));
            // The limit of three matches what paintEvent() draws, so logos hidden behind the dots
            // are not fetched.
            for (int m = 0; m < markers.size() && m < 3; ++m) {
                const QString logo = markers[m].logoUrl.trimmed();
                if (!logo.isEmpty() && network_image::cached(logo).isNull()) {
                    wanted.insert(logo);
                }
            }
        }
        for (const QString& address : wanted) {
            detachTask(fetchLogo(this, address));
        }
    }

    static QCoro::Task<> fetchLogo(MonthGrid* grid, QString address)
    {
        // Changing month or reloading replaces the grid while the download is under way. The
        // guarded pointer turns null in that case, and the function is static so that it does not
        // lean on a grid that may be gone.
        QPointer<QWidget> self(grid);
        const QImage picture = co_await network_image::load(address);
        // The picture itself is not kept here: the repaint finds it through the cache. A null
        // picture changes nothing on screen, so no repaint is asked for.
        if (self && !picture.isNull()) {
            self->update();
        }
    }

    QDate m_month;
    QDate m_today;
    const coach::MarkersByDay* m_markers;
    QList<QDate> m_days;
    QTimer m_hover;
    int m_hoveredCell = -1;
};

// ---- Event cards ----

QWidget* eventVisual(const coach::EventCardData& card)
{
    auto* visual = new ImageBox;
    visual->setObjectName(QStringLiteral("coachEventVisual"));
    visual->setFixedSize(54, 54);
    visual->setCornerRadius(14);
    visual->setFit(ImageBox::Fit::Contain);
    // The placeholder is set before any source, so the box has the event's icon on a light tint of
    // its accent even when the card names no picture.
    visual->setPlaceholder(theme::withAlpha(card.accent, 0x1F), card.icon, 26, card.accent);
    if (!card.logoUrl.isEmpty()) {
        visual->setNetworkSource(card.logoUrl);
    } else if (!card.assetPath.isEmpty()) {
        visual->setAssetSource(card.assetPath);
    }
    return visual;
}

QWidget* metaRow(const QString& icon, const QColor& colour, const QString& text)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(labels::icon(icon, colour, 18));
    // A long place or date is shortened to the width available, where a plain label's minimum
    // width could push the card wider than its column.
    auto* label = new ElidedLabel(text);
    labels::style(label, 13, QFont::Medium, theme::textMuted);
    row->addWidget(label, 1);
    return box;
}

ClickableBox* eventCard(const coach::EventCardData& card)
{
    // The card only displays its data; fillEventGrid() connects the click and puts it in the grid,
    // which also gives it its parent.
    auto* box = new CardButton;
    box->setObjectName(QStringLiteral("coachEventCard"));
    box->setMinimumHeight(kEventCardHeight);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    auto* title = new ElidedLabel(card.title);
    title->setObjectName(QStringLiteral("coachEventTitle"));
    labels::style(title, 13, QFont::ExtraBold, card.accent);
    top->addWidget(title, 1, Qt::AlignTop);
    top->addWidget(eventVisual(card), 0, Qt::AlignTop);
    column->addLayout(top);
    auto* headline = new ElidedLabel(card.headline);
    headline->setObjectName(QStringLiteral("coachEventHeadline"));
    labels::style(headline, 20, QFont::ExtraBold, theme::textDark);
    column->addWidget(headline);
    column->addWidget(metaRow(QStringLiteral("calendar_today"), card.accent,
                              card.dateLabel + QStringLiteral("  ") + card.timeLabel));
    column->addWidget(metaRow(QStringLiteral("place"), card.accent, card.location));
    // Pushes the attendance badge to the bottom, so badges line up across cards of the same row.
    column->addStretch(1);
    auto* present = new Pill(QString::number(card.presentCount) + QStringLiteral(" PRESENTS"), card.accent,
                             theme::withAlpha(card.accent, 0x1F));
    present->setObjectName(QStringLiteral("coachPresentBadge"));
    present->setBold(true);
    present->setFontPixelSize(11);
    auto* badgeRow = new QHBoxLayout;
    badgeRow->addWidget(present);
    badgeRow->addStretch(1);
    column->addLayout(badgeRow);
    return box;
}

// The card for a new event: a light tint of the accent inside a dashed outline.
class AddCard : public ClickableBox {
public:
    AddCard()
    {
        setObjectName(QStringLiteral("coachAddCard"));
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(kEventCardHeight);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(22, 22, 22, 22);
        // The equal stretches at the top and bottom centre the icon and both texts vertically in
        // the card.
        column->setSpacing(10);
        column->addStretch(1);
        column->addWidget(new IconTile(QStringLiteral("add"), theme::clubRed, theme::coachPointsTint, 52, 28), 0,
                          Qt::AlignHCenter);
        auto* title = labels::text(QStringLiteral("Nouvel evenement"), 17, QFont::ExtraBold, theme::textDark);
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
        auto* subtitle =
            labels::text(QStringLiteral("Creer un rendez-vous pour votre groupe"), 13, QFont::Medium, theme::textMuted);
        subtitle->setAlignment(Qt::AlignCenter);
        subtitle->setWordWrap(true);
        column->addWidget(subtitle);
        column->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        QPainterPath path;
        path.addRoundedRect(box, kCardRadius, kCardRadius);
        painter.fillPath(path, theme::withAlpha(theme::clubRed, 0x0D));
        // Dashes 9 pixels long every 16 pixels along the outline, the last one cut at the end.
        QPen pen(theme::withAlpha(theme::clubRed, 0x66), 1.5);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        const qreal length = path.length();
        // The outline is walked by length. With a length of 40 the dashes start at 0, 16 and 32,
        // and the last one runs from 32 to 40 instead of 41 because of the min() below.
        for (qreal start = 0; start < length; start += 16.0) {
            const qreal end = std::min(start + 9.0, length);
            QPainterPath dash;
            const int steps = 6;
            for (int s = 0; s <= steps; ++s) {
                // Sampling seven points lets a dash bend round a corner instead of cutting across
                // it. The length goes through percentAtLength() because a path's percentage is not
                // proportional to its length on curves.
                const QPointF point = path.pointAtPercent(path.percentAtLength(start + (end - start) * s / steps));
                if (s == 0) {
                    dash.moveTo(point);
                } else {
                    dash.lineTo(point);
                }
            }
            painter.drawPath(dash);
        }
    }
};

QWidget* inlineNotice(const QString& text)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("coachInlineNotice"));
    // Fixed to the card height so the text sits level with the middle of the card for a new event,
    // which shares the grid with it.
    box->setFixedHeight(kEventCardHeight);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(4, 0, 0, 0);
    auto* label = labels::text(text, 14, QFont::Medium, theme::textMuted);
    label->setObjectName(QStringLiteral("coachNoticeText"));
    column->addWidget(label, 0, Qt::AlignLeft | Qt::AlignVCenter);
    return box;
}

// ---- Convocation cards ----

ClickableBox* convocationCard(const coach::ConvocationCardData& card)
{
    auto* box = new CardButton;
    box->setObjectName(QStringLiteral("coachConvocationCard"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(22, 18, 22, 18);
    row->setSpacing(18);
    auto* logo = new ImageBox;
    logo->setFixedSize(64, 64);
    logo->setFit(ImageBox::Fit::Contain);
    // The transparent background leaves just the shield icon as the placeholder for an opponent
    // without a logo.
    logo->setPlaceholder(Qt::transparent, QStringLiteral("shield"), 40, theme::clubRed);
    if (!card.opponentLogoUrl.isEmpty()) {
        logo->setNetworkSource(card.opponentLogoUrl);
    }
    row->addWidget(logo);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(labels::text(card.teamLabel, 12, QFont::Bold, theme::captionText));
    auto* opponent = new ElidedLabel(card.opponent);
    opponent->setObjectName(QStringLiteral("coachConvocationOpponent"));
    labels::style(opponent, 22, QFont::ExtraBold, theme::textDark);
    texts->addWidget(opponent);
    auto* count = labels::text(QString::number(card.convokedCount) + QStringLiteral(" JOUEURS"), 12, QFont::Bold,
                               theme::textMuted);
    count->setObjectName(QStringLiteral("coachConvokedCount"));
    texts->addWidget(count);
    row->addLayout(texts, 1);
    auto* status = new QVBoxLayout;
    status->setSpacing(6);
    // Published convocations get the green badge; the others are marked as needing action, in the
    // club's red.
    auto* badge = card.isPublished ? new Pill(QStringLiteral("PUBLIEE"), theme::coachWin, theme::coachGreenTint)
                                   : new Pill(QStringLiteral("ACTION"), theme::clubRed, theme::coachActionTint);
    badge->setObjectName(QStringLiteral("coachConvocationStatus"));
    badge->setBold(true);
    badge->setFontPixelSize(11);
    status->addWidget(badge, 0, Qt::AlignRight);
    auto* venue = labels::text(card.venueLabel, 11, QFont::Bold, theme::textFaint);
    venue->setAlignment(Qt::AlignRight);
    status->addWidget(venue, 0, Qt::AlignRight);
    row->addLayout(status);
    return box;
}

} // namespace

// ---------------------------------------------------------------------------------------------

AdminCoachDesktopPage::AdminCoachDesktopPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AdminCoachDesktopPage"));
    const QDateTime now = Clock::now();
    // Read once when the page is made: the highlighted day and the first month shown do not follow
    // the clock while the page stays open.
    m_today = now.date();
    // Kept on the first of the month so that stepping by months stays exact. Starting from 31
    // January, addMonths(1) would give the last day of February and later steps would keep that
    // shorter day.
    m_calendarMonth = QDate(m_today.year(), m_today.month(), 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);

    m_loadingView = new QWidget;
    auto* loadingColumn = new QVBoxLayout(m_loadingView);
    loadingColumn->addStretch(1);
    auto* ring = new ProgressRing;
    ring->setColor(theme::clubRed);
    loadingColumn->addWidget(ring, 0, Qt::AlignHCenter);
    auto* loadingText =
        labels::text(QStringLiteral("Chargement de votre espace coach..."), 14, QFont::DemiBold, theme::textMuted);
    loadingColumn->addWidget(loadingText, 0, Qt::AlignHCenter);
    loadingColumn->addStretch(1);
    m_stack->addWidget(m_loadingView);

    m_errorView = new QWidget;
    auto* errorColumn = new QVBoxLayout(m_errorView);
    errorColumn->setSpacing(14);
    errorColumn->addStretch(1);
    errorColumn->addWidget(labels::icon(QStringLiteral("sports_soccer"), theme::textFaint, 48), 0, Qt::AlignHCenter);
    m_errorText = labels::text(QString(), 15, QFont::DemiBold, theme::textDark);
    m_errorText->setObjectName(QStringLiteral("coachErrorText"));
    errorColumn->addWidget(m_errorText, 0, Qt::AlignHCenter);
    auto* retry = new QPushButton(QStringLiteral("Recharger"));
    retry->setObjectName(QStringLiteral("coachReload"));
    retry->setProperty("variant", "primary");
    retry->setMinimumHeight(44);
    retry->setCursor(Qt::PointingHandCursor);
    connect(retry, &QPushButton::clicked, this, &AdminCoachDesktopPage::reload);
    errorColumn->addWidget(retry, 0, Qt::AlignHCenter);
    errorColumn->addStretch(1);
    m_stack->addWidget(m_errorView);

    // Pulled down past its top (wheel, touchpad or drag), the dashboard loads again; F5 does the same.
    m_scroll = new PullRefreshScrollArea(this);
    makeScrollAreaTransparent(m_scroll);
    // A scroll bar that comes and goes would change the viewport's width with the height of the
    // content, and arrange() chooses the columns from that width.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The viewport is watched, not the page, because its width is what the dashboard really has
    // once the scroll bar is taken off.
    m_scroll->viewport()->installEventFilter(this);
    m_stack->addWidget(m_scroll);
    connect(m_scroll, &PullRefreshScrollArea::refreshRequested, this, &AdminCoachDesktopPage::reload);
    auto* refreshKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(refreshKey, &QShortcut::activated, this, [this] {
        // On the dashboard the key goes through the scroll area, as a pull does; on the loading
        // and error views, where that area is hidden, the load is started directly.
        if (m_stack->currentWidget() == m_scroll) {
            m_scroll->refresh();
        } else {
            reload();
        }
    });

    // The quick actions live as long as the page; each build of the dashboard takes them in.
    auto* quickEvents = quickActionTile(QStringLiteral("add"), theme::coachMatch, theme::coachBlueTint,
                                        QStringLiteral("Creer entrainement"), QStringLiteral("coachQuickEvents"));
    auto* quickConvocations =
        quickActionTile(QStringLiteral("assignment_turned_in"), theme::coachViolet, theme::coachVioletTint,
                        QStringLiteral("Gerer convocations"), QStringLiteral("coachQuickConvocations"));
    auto* quickRoster = quickActionTile(QStringLiteral("groups"), theme::coachWin, theme::coachGreenTint,
                                        QStringLiteral("Voir effectif"), QStringLiteral("coachQuickRoster"));
    connect(quickEvents, &ClickableBox::clicked, this, &AdminCoachDesktopPage::openEventsRequested);
    connect(quickConvocations, &ClickableBox::clicked, this, &AdminCoachDesktopPage::manageConvocations);
    connect(quickRoster, &ClickableBox::clicked, this, &AdminCoachDesktopPage::openRosterRequested);
    m_quickEvents = quickEvents;
    m_quickConvocations = quickConvocations;
    m_quickRoster = quickRoster;
    for (QWidget* tile : {m_quickEvents, m_quickConvocations, m_quickRoster}) {
        // Until the first content is installed the tiles belong to the page so that they have an
        // owner, and they are hidden because no layout places them there.
        tile->setParent(this);
        tile->hide();
    }

    // Last on purpose: the coroutine runs at once up to its first wait and calls showState(),
    // which needs the stack and its views.
    reload();
}

AdminCoachDesktopPage::~AdminCoachDesktopPage() = default;

void AdminCoachDesktopPage::reload()
{
    // The number marks the newest load. Earlier loads are not cancelled: they compare their own
    // number with m_generation after waiting and give up when it has moved on.
    const quint64 generation = ++m_generation;
    detachTask(runLoad(generation));
}

QCoro::Task<> AdminCoachDesktopPage::runLoad(quint64 generation)
{
    // The page can be destroyed during any wait, which leaves `this` dangling; after a co_await
    // members are reached only once this pointer has been checked.
    QPointer<AdminCoachDesktopPage> self(this);
    const std::optional<AuthUser> user = FirebaseAuth::instance().currentUser();
    // Without a signed-in user the load ends before any request. Data from an earlier load is
    // kept, so showState() shows the message only if there is none.
    if (!user) {
        m_loading = false;
        m_error = QStringLiteral("Utilisateur non connecte.");
        showState();
        Q_EMIT loadFinished();
        co_return;
    }
    m_loading = true;
    m_error.reset();
    showState();

    // Local copies of the services, kept in the coroutine's frame: the requests below run between
    // waits and must not reach into a page that may have been destroyed.
    ApiService api = m_api;
    ScorencoService scorenco = m_scorenco;
    bool failed = false;
    std::optional<QList<coach::ConvocationCardData>> convocations;
    QList<coach::EventCardData> eventCards;
    std::optional<coach::OverviewData> overview;
    coach::MarkersByDay markers;
    try {
        // The three reads are started before the first is awaited, so they overlap and the wait is
        // about that of the slowest, not the sum.
        auto usersTask = coach::settle(api.getUsers(), "users");
        auto eventsTask = coach::settle(api.getEvents(), "events");
        auto teamsTask = coach::settle(api.getCustomTeams(), "teams");
        const std::optional<UsersResponse> users = co_await std::move(usersTask);
        const std::optional<EventsResponse> events = co_await std::move(eventsTask);
        const std::optional<CustomTeamsResponse> teamsRead = co_await std::move(teamsTask);
        // The order matters: the pointer is tested first because m_generation can be read only if
        // the page still exists. The same test follows the later waits.
        if (!self || generation != self->m_generation) {
            co_return;
        }
        // Users, events and teams are needed to plan the rest, so one missing answer fails the
        // whole load. The reads that follow are optional and merely leave their own part poorer.
        if (!users || !events || !teamsRead) {
            failed = true;
        } else {
            const QList<CustomTeamEntry> teams = teamsRead->teams;
            const coach::DashboardPlan plan =
                coach::planDashboard(users->users, events->events, teams, user->uid, Clock::now());
            markers = plan.markers;

            // The match-data documents of every linked team, all at once.
            std::vector<coach::PendingBundle> pending;
            pending.reserve(static_cast<size_t>(plan.scorencoIds.size()));
            // The first loop starts the requests and the second collects them; awaiting inside
            // this loop would make the teams wait for one another.
            for (const QString& id : plan.scorencoIds) {
                pending.push_back(coach::PendingBundle{id, coach::settle(scorenco.getTeamPreviousMatches(id), "previous matches"),
                                          coach::settle(scorenco.getTeamNextMatches(id), "next matches")});
            }
            QList<coach::ScorencoBundle> bundles;
            for (coach::PendingBundle& one : pending) {
                std::optional<Json> previous = co_await std::move(one.previous);
                std::optional<Json> next = co_await std::move(one.next);
                // A team counts only if both of its answers arrived. Otherwise it adds no markers,
                // and the other teams are unaffected.
                if (previous && next) {
                    bundles.append(coach::ScorencoBundle{one.id, std::move(*previous), std::move(*next)});
                }
            }
            if (!self || generation != self->m_generation) {
                co_return;
            }
            coach::addScorencoMarkers(markers, bundles, teams);

            // Attendance is read for one event after another, so the cards come out in the order
            // of the plan and the time grows with the number of events.
            for (const EventEntry& event : plan.weekEvents) {
                const std::optional<AttendanceResponse> attendance =
                    co_await coach::settle(api.getAttendance(event.id, event.teamId), "attendance");
                if (!self || generation != self->m_generation) {
                    co_return;
                }
                // A failed read gives 0 present instead of dropping the event from the dashboard.
                const int present = attendance ? static_cast<int>(attendance->present.size()) : 0;
                eventCards.append(
                    coach::EventCardData::fromEvent(event, present, coach::findTeamForEvent(event, teams)));
            }

            QList<coach::ConvocationCardData> cards;
            for (const EventEntry& match : plan.convocationTargets) {
                const std::optional<ConvocationDetails> details =
                    co_await coach::settle(api.getConvocationDetails(match.id, match.teamId, true), "convocation");
                if (!self || generation != self->m_generation) {
                    co_return;
                }
                // A null pointer tells fromEvent() that the details could not be read; the card is
                // then made from the event alone and still appears in the list.
                cards.append(coach::ConvocationCardData::fromEvent(details ? &*details : nullptr, match,
                                                                   coach::findTeamForEvent(match, teams)));
            }
            coach::sortConvocationCards(cards);
            convocations = std::move(cards);

            if (plan.mainTeam != nullptr) {
                // mainTeam is a raw pointer, so the two texts are copied out once, ahead of the
                // waits in the loop.
                const QString label = coach::mainTeamLabel(*plan.mainTeam);
                const QString name = plan.mainTeam->name;
                for (const QString& id : plan.overviewCandidates) {
                    const std::optional<Json> ranking = co_await coach::settle(scorenco.getTeamRanking(id), "ranking");
                    const std::optional<Json> previous =
                        co_await coach::settle(scorenco.getTeamPreviousMatches(id), "previous matches");
                    if (!self || generation != self->m_generation) {
                        co_return;
                    }
                    // Candidates are tried in order and the first that yields an overview ends the
                    // search. With three candidates where the second succeeds, the third is not
                    // requested.
                    overview = coach::overviewFromPayloads(label, name, id, ranking ? &*ranking : nullptr,
                                                           previous ? &*previous : nullptr);
                    if (overview) {
                        break;
                    }
                }
                if (!overview) {
                    // A main team without usable figures still gets an overview carrying its name.
                    // With no main team the overview stays unset, which counts as missing data
                    // further down.
                    overview = coach::OverviewData::empty(label);
                }
            }
        }
    } catch (...) {
        coach::logFailedRead("the dashboard load", std::current_exception());
        failed = true;
    }
    // Tested again because an exception jumps straight here past the tests inside the block. From
    // this point members are reached through self.
    if (!self || generation != self->m_generation) {
        co_return;
    }
    if (failed) {
        // The stored data is left as it was, so a failed refresh returns to the previous dashboard
        // and the message appears only when there was nothing to show.
        self->m_error = QStringLiteral("Erreur de chargement de l espace coach.");
    } else {
        self->m_overview = std::move(overview);
        self->m_eventCards = std::move(eventCards);
        // Dereferencing is valid here: the path that leaves failed false has gone through the
        // assignment of the sorted cards.
        self->m_convocationCards = std::move(*convocations);
        self->m_markersByDay = std::move(markers);
        if (!self->m_overview && self->m_eventCards.isEmpty() && self->m_convocationCards.isEmpty()) {
            self->m_error = QStringLiteral("Aucune donnee coach disponible.");
        } else {
            self->m_error.reset();
        }
        // Made in one turn, then styled and measured a card a turn (the style sheet's rules and
        // the texts' sizes were most of the work), put in place on the next and shown, when the
        // load ends, on the one after: each stretch within a frame.
        QPointer<QWidget> content = self->makeDashboardContent();
        dropPendingPolish(content);
        // Guarded pointers, because widgets may be deleted while the loop below gives turns back
        // to the event loop.
        QList<QPointer<QWidget>> parts;
        for (QWidget* part : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            parts.append(part);
        }
        for (const QPointer<QWidget>& part : std::as_const(parts)) {
            // A false answer ends the load here, before self is used again.
            if (!co_await nextLoopTurn(self)) {
                co_return;
            }
            if (part) {
                // Polishing comes first since the style sheet can change fonts and margins, and so
                // the sizes. The result of sizeHint() is dropped: the call is made for the
                // measuring work it triggers ahead of the layout.
                part->ensurePolished();
                part->sizeHint();
            }
        }
        if (!co_await nextLoopTurn(self)) {
            co_return;
        }
        // Put in place even when a newer load has started, as long as the members (the middle row,
        // the events' grid) still refer to it; once a newer content is made, that one is shown.
        if (content && content->isAncestorOf(self->m_efficiency)) {
            self->installContent(content);
        } else if (content) {
            content->deleteLater();
        }
        // An outdated load may have installed its content but stops before clearing m_loading,
        // which now belongs to the newer load.
        if (!co_await nextLoopTurn(self) || generation != self->m_generation) {
            co_return;
        }
    }
    self->m_loading = false;
    self->showState();
    Q_EMIT self->loadFinished();
}

// The loading view wins over everything, even over an earlier dashboard. An error is shown only
// when there are no figures, events or convocations; with one event left from an earlier load, the
// dashboard stays.
void AdminCoachDesktopPage::showState()
{
    if (m_loading) {
        m_stack->setCurrentWidget(m_loadingView);
    } else if (m_error && !m_overview && m_eventCards.isEmpty() && m_convocationCards.isEmpty()) {
        m_errorText->setText(*m_error);
        m_stack->setCurrentWidget(m_errorView);
    } else {
        // Covers the case where the dashboard is wanted before a content has been installed; the
        // build then happens in one go.
        if (m_content == nullptr) {
            buildDashboard();
        }
        m_stack->setCurrentWidget(m_scroll);
    }
}

int AdminCoachDesktopPage::availableWidth() const
{
    return m_scroll->viewport()->width();
}

bool AdminCoachDesktopPage::eventFilter(QObject* watched, QEvent* event)
{
    // Not forced, so a resize that crosses no threshold leaves the layout as it is. The event is
    // passed on, since the scroll area needs it as well.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        arrange(m_scroll->viewport()->width(), false);
    }
    return QWidget::eventFilter(watched, event);
}

void AdminCoachDesktopPage::buildDashboard()
{
    // Does in a single turn what runLoad() spreads over several: make the content, then put it in
    // place.
    installContent(makeDashboardContent());
}

// Builds the new content while the old one may still be on screen. It already redirects
// m_efficiency, m_calendar, m_middle and m_eventGrid to the new widgets, so installContent() has
// to follow, or the content be discarded for a later one. The event grid stays empty here because
// its columns depend on the width, which arrange() supplies.
QWidget* AdminCoachDesktopPage::makeDashboardContent()
{
    // Without an overview the cards are still drawn, with empty figures under a general team
    // label, so the layout keeps its shape.
    const coach::OverviewData overview = m_overview.value_or(coach::OverviewData::empty(QStringLiteral("EQUIPE")));
    auto* content = makeScrollContent(m_scroll);
    content->setObjectName(QStringLiteral("coachDashboardContent"));
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(24);

    auto* top = new QHBoxLayout;
    top->setSpacing(kGap);
    top->addWidget(pointsCard(overview), 1);
    top->addWidget(matchesCard(overview), 1);
    auto* quick = whiteCard();
    quick->setObjectName(QStringLiteral("coachQuickActionsCard"));
    auto* quickColumn = new QVBoxLayout(quick);
    quickColumn->setContentsMargins(22, 18, 22, 18);
    quickColumn->setSpacing(6);
    auto* quickTitle = new QHBoxLayout;
    quickTitle->addWidget(labels::text(QStringLiteral("Actions Rapides"), 16, QFont::ExtraBold, theme::textDark));
    quickTitle->addStretch(1);
    auto* more = new QToolButton;
    more->setObjectName(QStringLiteral("coachQuickMore"));
    more->setAutoRaise(true);
    more->setIcon(icons::icon(QStringLiteral("more_horiz"), theme::textFaint, 20));
    quickTitle->addWidget(more);
    quickColumn->addLayout(quickTitle);
    quickColumn->addStretch(1); // the tiles go between the title and the stretch (installContent)
    top->addWidget(quick, 1);
    column->addLayout(top);

    m_efficiency = efficiencyCard(overview);
    m_calendar = whiteCard();
    m_calendar->setObjectName(QStringLiteral("coachCalendarCard"));
    // Attaches an empty layout to the card; refreshCalendar() fetches it back from there and fills
    // it, both now and on each change of month.
    new QVBoxLayout(m_calendar);
    auto* middle = new QWidget;
    middle->setObjectName(QStringLiteral("coachMiddleRow"));
    m_middle = new QBoxLayout(QBoxLayout::LeftToRight, middle);
    m_middle->setContentsMargins(0, 0, 0, 0);
    m_middle->setSpacing(kGap);
    // The stretches 7 and 5 share the width: in a row of 1220 pixels, 1200 remain after the gap,
    // about 700 for the efficiency panel and 500 for the calendar.
    m_middle->addWidget(m_efficiency, 7);
    m_middle->addWidget(m_calendar, 5);
    column->addWidget(middle);
    refreshCalendar();

    column->addWidget(sectionHeader(QStringLiteral("PROCHAINS EVENEMENTS"), QStringLiteral("Voir tout"),
                                    [this] { Q_EMIT openEventsRequested(); }, QString(), content));
    m_eventGrid = new QGridLayout;
    m_eventGrid->setHorizontalSpacing(kGap);
    m_eventGrid->setVerticalSpacing(kGap);
    column->addLayout(m_eventGrid);

    column->addWidget(sectionHeader(QStringLiteral("CONVOCATIONS"), QString(), {},
                                    coach::convocationActionBadge(m_convocationCards), content));
    auto* convocations = new QVBoxLayout;
    convocations->setSpacing(16);
    if (m_convocationCards.isEmpty()) {
        convocations->addWidget(inlineNotice(QStringLiteral("Aucune convocation a venir cette semaine...")));
    }
    for (const coach::ConvocationCardData& card : m_convocationCards) {
        ClickableBox* box = convocationCard(card);
        // The event is copied into the handler because a later load replaces m_convocationCards
        // while this card can still be on screen.
        const EventEntry event = card.event;
        connect(box, &ClickableBox::clicked, this, [this, event] { detachTask(openConvocation(event)); });
        convocations->addWidget(box);
    }
    column->addLayout(convocations);
    column->addStretch(1);
    return content;
}

void AdminCoachDesktopPage::installContent(QWidget* content)
{
    // The quick actions card keeps its tiles across builds: they move into the new card, under
    // its title, when it is shown.
    auto* quick = content->findChild<QWidget*>(QStringLiteral("coachQuickActionsCard"));
    if (auto* column = quick != nullptr ? qobject_cast<QBoxLayout*>(quick->layout()) : nullptr) {
        // Position 0 is the title row, so the tiles take 1, 2 and 3 in the order listed and the
        // stretch added by makeDashboardContent() ends up below them.
        int at = 1;
        for (QWidget* tile : {m_quickEvents, m_quickConvocations, m_quickRoster}) {
            // Taken out of the old card's layout before entering the new one. On the first build
            // the parent is the page itself, whose layout does not hold the tile, and the removal
            // does nothing.
            if (QLayout* holder = tile->parentWidget()->layout()) {
                holder->removeWidget(tile);
            }
            column->insertWidget(at++, tile);
            tile->show();
        }
    }
    // Must follow the move of the tiles, which would otherwise be deleted with the old card.
    // Taking the widget out first also prevents setWidget() from deleting it on the spot;
    // deleteLater() waits until control is back in the event loop.
    QWidget* previous = m_scroll->takeWidget();
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false); // setWidget turned it on: the page's grey shows through
    if (previous != nullptr) {
        previous->deleteLater();
    }
    m_content = content;
    m_columns = 0;
    // Forced, because a new content starts with an empty event grid and default directions even
    // when the width has not changed.
    arrange(m_scroll->viewport()->width(), true);
}

void AdminCoachDesktopPage::arrange(int width, bool force)
{
    // Resizes can arrive before the first content exists, when m_middle and m_eventGrid have
    // nothing to arrange.
    if (m_content == nullptr) {
        return;
    }
    const bool beside = coach::efficiencyBesideCalendar(width);
    if (force || beside != m_besideCalendar) {
        m_besideCalendar = beside;
        m_middle->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        // Stretches act along the layout's direction. Once the cards are stacked, 7 and 5 would
        // divide the height between them, so they go back to 0 and each card takes its natural
        // height.
        m_middle->setStretch(0, beside ? 7 : 0);
        m_middle->setStretch(1, beside ? 5 : 0);
    }
    const int columns = coach::eventColumns(width);
    // The cards are made anew only when the number of columns changes; between two thresholds the
    // grid's stretches absorb the width.
    if (force || columns != m_columns) {
        m_columns = columns;
        fillEventGrid();
    }
}

void AdminCoachDesktopPage::fillEventGrid()
{
    // Safe to call repeatedly on the same grid: the old cells go first and new ones are made from
    // m_eventCards, so no read is needed.
    labels::clearLayout(m_eventGrid);
    QList<QWidget*> cells;
    for (const coach::EventCardData& card : m_eventCards) {
        ClickableBox* box = eventCard(card);
        connect(box, &ClickableBox::clicked, this, &AdminCoachDesktopPage::openEventsRequested);
        cells.append(box);
    }
    auto* add = new AddCard;
    connect(add, &ClickableBox::clicked, this, &AdminCoachDesktopPage::openEventsRequested);
    cells.append(add);
    // The notice comes after the card for a new event, which is present with or without events, so
    // the grid has at least one cell.
    if (m_eventCards.isEmpty()) {
        cells.append(inlineNotice(QStringLiteral("Aucun evenement a venir cette semaine...")));
    }
    for (int i = 0; i < cells.size(); ++i) {
        // Fills row by row: with three columns the cell at index 4 goes to row 1, column 1.
        // m_columns must not be 0, and arrange() sets it just before calling.
        m_eventGrid->addWidget(cells[i], i / m_columns, i % m_columns);
    }
    // A grid layout remembers the stretch of columns no longer in use. Going from three columns to
    // two, the third must be set back to 0 or it would keep its share of the width.
    for (int c = 0; c < 3; ++c) {
        m_eventGrid->setColumnStretch(c, c < m_columns ? 1 : 0);
    }
}

void AdminCoachDesktopPage::refreshCalendar()
{
    // Fills the card attached to m_calendar, whether it is on screen or in a content still being
    // made. The caption, buttons and grid are all replaced, since MonthGrid takes its month at
    // construction.
    auto* column = qobject_cast<QVBoxLayout*>(m_calendar->layout());
    labels::clearLayout(column);
    column->setContentsMargins(22, 20, 22, 20);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    auto* caption = labels::text(coach::monthCaption(m_calendarMonth), 17, QFont::ExtraBold, theme::textDark);
    caption->setObjectName(QStringLiteral("coachMonthCaption"));
    header->addWidget(caption);
    header->addStretch(1);
    // False comes first, which puts the button for the previous month to the left of the one for
    // the next.
    for (const bool next : {false, true}) {
        auto* button = new QToolButton;
        button->setObjectName(next ? QStringLiteral("coachNextMonth") : QStringLiteral("coachPreviousMonth"));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(icons::icon(next ? QStringLiteral("chevron_right") : QStringLiteral("chevron_left"),
                                    theme::textDark, 20));
        connect(button, &QToolButton::clicked, this, next ? &AdminCoachDesktopPage::showNextMonth
                                                          : &AdminCoachDesktopPage::showPreviousMonth);
        header->addWidget(button);
    }
    column->addLayout(header);
    auto* weekdays = new QGridLayout;
    // The same 6 pixel gap and seven equal columns as in MonthGrid, so the letters stand above
    // their days.
    weekdays->setHorizontalSpacing(6);
    const char* const initials[] = {"L", "M", "M", "J", "V", "S", "D"};
    for (int i = 0; i < 7; ++i) {
        auto* label = labels::text(QLatin1String(initials[i]), 12, QFont::Bold, theme::captionText);
        label->setAlignment(Qt::AlignCenter);
        weekdays->addWidget(label, 0, i);
        weekdays->setColumnStretch(i, 1);
    }
    column->addLayout(weekdays);
    // Passes the address of the page's map, which is why a change of month needs no new read: the
    // markers of other months, where loaded, are already in it.
    column->addWidget(new MonthGrid(m_calendarMonth, m_today, &m_markersByDay));
    column->addStretch(1);
}

void AdminCoachDesktopPage::showPreviousMonth()
{
    m_calendarMonth = m_calendarMonth.addMonths(-1);
    // The month is changed even when there is no calendar card yet; the first build then opens on
    // it.
    if (m_calendar != nullptr) {
        refreshCalendar();
    }
}

void AdminCoachDesktopPage::showNextMonth()
{
    m_calendarMonth = m_calendarMonth.addMonths(1);
    if (m_calendar != nullptr) {
        refreshCalendar();
    }
}

void AdminCoachDesktopPage::manageConvocations()
{
    if (m_convocationCards.isEmpty()) {
        SnackBarHost::show(QStringLiteral("Aucune convocation a venir."));
        return;
    }
    // Opens the first card, which is first in the order set by sortConvocationCards() during the
    // load.
    detachTask(openConvocation(m_convocationCards.first().event));
}

// The event is taken by value because the coroutine outlives the call, and a reference could end
// with the card or list it came from.
QCoro::Task<> AdminCoachDesktopPage::openConvocation(EventEntry event)
{
    QPointer<AdminCoachDesktopPage> self(this);
    Navigator* navigator = Navigator::of(this);
    // The navigator around this page is preferred; the one from key() is the fallback, and without
    // either the request is dropped silently.
    if (navigator == nullptr) {
        navigator = Navigator::key();
    }
    if (navigator == nullptr) {
        co_return;
    }
    co_await navigator->pushForResult(new CoachConvocationsPage(std::move(event)));
    if (self) {
        // Loads again once the convocations page has closed, whatever its result, so that changes
        // made there show in the cards and the badge. The page may have been destroyed in the
        // meantime, hence the test above.
        self->reload();
    }
}
