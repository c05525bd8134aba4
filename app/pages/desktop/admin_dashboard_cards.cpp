/*
 * Builds the administrator's dashboard: a scrolling page of two columns whose cards show club
 * figures and lead to other sections when clicked. The page lays out its empty columns first, then
 * makes its cards by numbered steps, either all at once or one per turn of the event loop behind
 * hidden cards. New figures are stored first and copied into the labels, expense bars and calendar
 * only once every card exists, since the copy writes through pointers that the card builders fill.
 * Clicks leave as signals, so the page itself opens nothing. A button or line inside a card keeps
 * its click from the card around it.
 */
#include "pages/desktop/admin_dashboard_cards.h"

#include "pages/desktop/admin_dashboard_calendar_card.h"
#include "core/detached_task.h"
#include "core/loop_turn.h"
#include "ui/adaptive_columns.h"
#include "ui/cached_pixmap.h"
#include "ui/card_shadow.h"
#include "ui/elided_label.h"
#include "ui/icons.h"
#include "ui/layout_settle.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>

namespace {

// A label in one of the text styles of zelk.qss.
QLabel* makeLabel(const QString& text, const char* textStyle, QWidget* parent,
                  const QString& name = QString())
{
    auto* label = new TextLabel(text, parent);
    // Plain text, so a name or a category holding "<" or "&" is shown as written instead of being
    // read as markup.
    label->setTextFormat(Qt::PlainText);
    // The style sheet selects on this property when the label is first styled. Setting it here,
    // before the label is shown, avoids a second styling pass; a change made later would need one
    // to be seen.
    label->setProperty("textStyle", textStyle);
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    return label;
}

// Makes a number label that shrinks its font when its room is short. It starts empty: the caller
// keeps the pointer and sets the text when the value is known.
QLabel* makeFigure(const char* textStyle, QWidget* parent, const QString& name)
{
    auto* label = new detail::FigureLabel(parent);
    label->setProperty("textStyle", textStyle);
    label->setObjectName(name);
    return label;
}

// Makes a label of exactly `size` by `size` holding the icon. The pixel ratio is read once, from
// the parent, so the parent should exist before the icon; without one the ratio is 1.0.
QLabel* makeIcon(const QString& icon, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(icons::pixmap(icon, color, size, parent != nullptr ? parent->devicePixelRatioF() : 1.0));
    label->setFixedSize(size, size);
    return label;
}

// A square (or, `round`, a disc) tinted with `color` at 10 % holding the icon. The tint follows the
// colour the caller gives, so it is set on this one label.
QLabel* makeTintedIcon(const QString& icon, const QColor& color, int square, int iconSize, QWidget* parent,
                       bool round = false)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(square, square);
    label->setAlignment(Qt::AlignCenter);
    QColor tint = color;
    tint.setAlphaF(0.10);
    // Half the side as radius gives a disc, a quarter gives a rounded square: a side of 40 with
    // `round` gets radius 20, a side of 44 without it gets radius 11.
    label->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                             .arg(theme::css(tint))
                             .arg(round ? square / 2 : square / 4));
    label->setPixmap(
        icons::pixmap(icon, color, iconSize, parent != nullptr ? parent->devicePixelRatioF() : 1.0));
    return label;
}

// A widget that runs a callback when clicked anywhere inside.
class Clickable : public QWidget {
public:
    // The styled background attribute is needed because a plain QWidget subclass does not
    // otherwise paint the background and border its style sheet gives it. An empty callback is
    // allowed: clicks are then taken and do nothing.
    explicit Clickable(std::function<void()> onClick, QWidget* parent)
        : QWidget(parent)
        , m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_StyledBackground);
    }

protected:
    // Taken here so that the press does not travel up to the card holding this widget.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Only a left release still inside the widget counts, so dragging out before letting go
        // cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick) {
            // The copy keeps the function alive while it runs, even if it leads to this widget
            // being destroyed. For the same reason no member is touched after the call.
            auto callback = m_onClick;
            callback();
        }
        // Accepted even when the callback did not run (other button, release outside). An ignored
        // release would reach the card around, which would run its own action for the same click.
        event->accept();
    }

private:
    std::function<void()> m_onClick;
};

// A rounded bar filled to a share.
class ShareBar : public QWidget {
public:
    // The share is kept as given and limited to 0..1 at painting. The height of 8 goes with the
    // corner radius of 4 used there, which makes both ends half circles.
    ShareBar(double share, QWidget* parent)
        : QWidget(parent)
        , m_share(share)
    {
        setFixedHeight(8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::hoverGreyDark);
        painter.drawRoundedRect(rect(), 4, 4);
        // Rounded to whole pixels: a bar 300 wide with a share of 0.25 is filled over 75. A share
        // above 1 fills the bar and no further, and one that rounds to 0 pixels leaves only the
        // grey track.
        const int filled = static_cast<int>(std::round(width() * std::clamp(m_share, 0.0, 1.0)));
        if (filled > 0) {
            painter.setBrush(theme::clubRed);
            painter.drawRoundedRect(QRect(0, 0, filled, height()), 4, 4);
        }
    }

private:
    double m_share;
};

// The dark card that asks for the incomplete sheets.
class GradientCard : public AdminDashboardCard {
public:
    using AdminDashboardCard::AdminDashboardCard;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The face is the same at every repaint of a size: drawn once, then copied (a gradient
        // over a rounded outline costs about a millisecond each time).
        const qreal ratio = devicePixelRatioF();
        // The key must name everything the face depends on, here the size and the pixel ratio. If
        // the painting comes to depend on something else, that belongs in the key too, or a face
        // drawn for other conditions would be shown.
        const QString key = QStringLiteral("zelk-dashboard-action-card/%1x%2/%3").arg(width()).arg(height()).arg(ratio);
        painter.drawPixmap(0, 0, cachedPixmap(key, [this, ratio] {
            QPixmap face = transparentPixmap(size(), ratio);
            QPainter facePainter(&face);
            paintFace(&facePainter, size(), ratio);
            return face;
        }));
    }

private:
    // Static on purpose of the cache: with only the size and ratio as input, the face cannot pick
    // up card state that the cache key leaves out.
    static void paintFace(QPainter* painter, QSize size, qreal ratio)
    {
        const QRect area(QPoint(), size);
        painter->setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(area.topLeft(), area.bottomRight());
        gradient.setColorAt(0, theme::navy);
        gradient.setColorAt(1, theme::actionGradientEnd);
        painter->setPen(Qt::NoPen);
        painter->setBrush(gradient);
        // One pixel less to the right and below keeps the antialiased outline inside the pixmap.
        painter->drawRoundedRect(area.adjusted(0, 0, -1, -1), 20, 20);
        const QPixmap folder =
            icons::pixmap(QStringLiteral("folder_open"), theme::withAlpha(theme::onPrimary, 28), 120, ratio);
        // The folder is 120 wide and high but starts 110 from the right and bottom edges, so its
        // last 10 are cut off by the corner.
        painter->drawPixmap(size.width() - 110, size.height() - 110, folder);
    }
};

// The nearest whole percent, without the sign: 0.256 gives "26". Each share is rounded alone, so a
// list need not add up to 100; three equal thirds read 33, 33 and 33.
QString percentText(double share)
{
    return QString::number(static_cast<long long>(std::round(share * 100.0)));
}

} // namespace

namespace detail {

// Whole euros with a space between groups of three digits and a sign in front: 1234567.4 gives "+1
// 234 567 €", -950 gives "-950 €" and 0 gives "0 €" without a sign.
QString formatDashboardCurrency(double amount)
{
    // NaN and the infinities have no digits to group, so they are shown as zero.
    if (!std::isfinite(amount)) {
        amount = 0.0;
    }
    const double rounded = std::round(std::abs(amount));
    // The absolute value keeps a minus out of the digits, where it would be counted in the
    // grouping. The 'f' format matters too: the default one turns large amounts into exponent
    // notation.
    const QString digits = QString::number(rounded, 'f', 0);
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A space goes in where the digits still to come are a multiple of three. For "12345" that
        // is at index 2, with three left, giving "12 345"; `i > 0` avoids a leading space for
        // "123".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped.append(QLatin1Char(' '));
        }
        grouped.append(digits.at(i));
    }
    const QString sign = amount > 0 ? QStringLiteral("+") : amount < 0 ? QStringLiteral("-") : QString();
    return sign + grouped + QStringLiteral(" \u20AC");
}

// Takes the first four categories in the order received, without sorting, and leaves out the rest.
// A share is measured against all expenses, not against the four shown: 1000 out of 4000 gives a
// share of 0.25 and a text ending in "(25%)".
QList<ExpenseItem> buildExpenseItems(const AdminAccountingOverview& overview)
{
    QList<ExpenseItem> items;
    const double total = overview.totalExpenses;
    for (qsizetype i = 0; i < overview.expenseCategories.size() && i < 4; ++i) {
        const auto& category = overview.expenseCategories.at(i);
        // With no positive total there is nothing to divide by, so every share is 0. The clamp
        // keeps a category larger than the total, or a negative one, within the bar's range.
        const double share = total > 0 ? std::clamp(category.amount / total, 0.0, 1.0) : 0.0;
        items.append({category.label,
                      formatDashboardCurrency(category.amount) + QStringLiteral(" (") + percentText(share) +
                          QStringLiteral("%)"),
                      share});
    }
    return items;
}

} // namespace detail

// ---------------------------------------------------------------------------------------------
// AdminDashboardCard

AdminDashboardCard::AdminDashboardCard(QWidget* parent)
    : QFrame(parent)
{
    // A default name; every card builder below replaces it with the card's own.
    setObjectName(QStringLiteral("dashboardCard"));
    setAttribute(Qt::WA_StyledBackground);
    CardShadow::attach(this, shadowLook());
    // Giving the layout this card as parent installs it, so builders only add to the body layout
    // and can adjust its margins, as the roster card does.
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(22, 20, 22, 20);
    m_body->setSpacing(12);
}

ShadowLook AdminDashboardCard::shadowLook()
{
    return {theme::withAlpha(theme::slateShadow, 18), {0, 6}, 24, 20, true};
}

// An empty function removes the action: the arrow cursor comes back and the mouse handlers pass
// clicks on to the parent again.
void AdminDashboardCard::setAction(std::function<void()> action)
{
    m_action = std::move(action);
    setCursor(m_action ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Runs the action if there is one. It is called through a copy, so an action that replaces itself
// or destroys the card does not free the function being executed.
void AdminDashboardCard::trigger()
{
    if (m_action) {
        auto action = m_action;
        action();
    }
}

// With an action the press stops here. Without one the base class ignores it, which lets it go on
// to the parent widget.
void AdminDashboardCard::mousePressEvent(QMouseEvent* event)
{
    if (m_action) {
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

// Receives the clicks that no child kept. Plain labels let theirs through, so pressing a title or
// figure acts like pressing the card, while buttons and clickable lines take their own. A release
// outside the card does nothing.
void AdminDashboardCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_action && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        trigger();
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------------------------
// FigureLabel

namespace detail {

// The label never changes its own font: its size hints use the full-size one, and only painting
// uses a smaller one. Shrinking the widget's font instead would change the hints and set off
// another layout, which could change the font again.
FigureLabel::FigureLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

namespace {
// The room of a figure at full size: three digits asked for, a longer figure as wide as it is
// (`preferred`) or fitted into the three digits' room (minimum).
QSize figureHint(const QLabel& label, bool preferred)
{
    const QMargins margins = label.contentsMargins();
    const QFontMetrics metrics(label.font());
    // Zeros stand in for digits, measured in the label's current font. With three digits asked
    // for, "7" prefers the width of three zeros but may shrink to its own, while "12345" prefers
    // its five digits and may shrink to the width of three zeros.
    const int asked = metrics.horizontalAdvance(QString(FigureLabel::kAskedDigits, QLatin1Char('0')));
    const int whole = metrics.horizontalAdvance(label.text());
    return {(preferred ? std::max(asked, whole) : std::min(asked, whole)) + margins.left() + margins.right(),
            metrics.height() + margins.top() + margins.bottom()};
}
} // namespace

QSize FigureLabel::sizeHint() const
{
    return figureHint(*this, true);
}

QSize FigureLabel::minimumSizeHint() const
{
    return figureHint(*this, false);
}

// Gives the label's font, made smaller only when the text is wider than the contents area. It is
// worked out afresh at each painting, so a change of text or width needs no bookkeeping.
QFont FigureLabel::fittedFont() const
{
    QFont fitted = font();
    const int room = contentsRect().width();
    const int full = QFontMetrics(fitted).horizontalAdvance(text());
    // Returns the full-size font when the figure already fits, when there is no text and when the
    // label has no width yet. The last two also keep the division below from dividing by zero and
    // from giving a meaningless size.
    if (full <= room || full <= 0 || room <= 0) {
        return fitted;
    }
    // Down from the style's size until the whole figure fits.
    const int pixels = fitted.pixelSize() > 0 ? fitted.pixelSize() : QFontInfo(fitted).pixelSize();
    // The first guess is proportional: 30 pixels for a figure 100 wide in a room of 60 gives 18.
    // Glyph widths do not scale exactly with the font size, so each guess is measured and lowered
    // by one until it fits; sizes under 7 are not tried. A font set in points reports no pixel
    // size, hence the detour through QFontInfo.
    for (int size = pixels * room / full; size > 6; --size) {
        fitted.setPixelSize(size);
        if (QFontMetrics(fitted).horizontalAdvance(text()) <= room) {
            break;
        }
    }
    return fitted;
}

// Draws the text itself in place of QLabel, which would use the widget's full-size font.
// Alignment, palette and enabled state are still the label's own.
void FigureLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(fittedFont());
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(),
                          text(), foregroundRole());
}

} // namespace detail

// ---------------------------------------------------------------------------------------------
// AdminMiniMetricCard

AdminMiniMetricCard::AdminMiniMetricCard(const QString& label, int value, const QColor& color,
                                         const QString& icon, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("miniMetricCard"));
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 16, 18, 16);
    row->setSpacing(14);
    row->addWidget(makeTintedIcon(icon, color, 44, 24, this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_valueLabel = makeFigure("dashMetricValue", this, QStringLiteral("miniMetricValue"));
    // The figure takes the colour the section gives.
    m_valueLabel->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    m_label = makeLabel(label, "dashLabel", this, QStringLiteral("miniMetricLabel"));
    texts->addWidget(m_valueLabel);
    texts->addWidget(m_label);
    row->addLayout(texts, 1);
    // Comes last because it writes into the value label made above.
    setValue(value);
}

// The one place that changes the value, so the stored number and the shown text stay the same.
void AdminMiniMetricCard::setValue(int value)
{
    m_value = value;
    m_valueLabel->setText(QString::number(value));
}

QString AdminMiniMetricCard::label() const
{
    return m_label->text();
}

// ---------------------------------------------------------------------------------------------
// AdminDashboardBody

AdminDashboardBody::AdminDashboardBody(QWidget* parent, Building building)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardBody"));
    // The columns come first in both ways of building, since every step inserts its cards into
    // them.
    buildColumns();
    if (building == Building::inSteps) {
        // The constructor returns with empty columns, and the cards follow on later turns of the
        // event loop. Until isBuilt() is true the card labels do not all exist, so figures may
        // only come in through setStats(), which waits for them.
        detachTask(buildInSteps(QPointer<AdminDashboardBody>(this)));
        return;
    }
    // Each call makes one step's cards and returns true until no step is left, so the loop needs
    // no body.
    for (int step = 0; buildStep(step); ++step) {
    }
    m_built = true;
    // Fills the new labels from the default figures, so that none stays blank until setStats() is
    // called.
    refresh();
}

// A static coroutine holding a guarded pointer, because the page can be destroyed while it is
// suspended. Every wait must therefore be followed by its check before the page is touched again;
// when the check fails the coroutine simply ends.
QCoro::Task<> AdminDashboardBody::buildInSteps(QPointer<AdminDashboardBody> body)
{
    // Each card is made and styled on its own turn but kept hidden until the last one is there:
    // a card shown as soon as it was made moved the others and repainted the whole page each time
    // (about 10 ms at a time at club scale).
    body->m_holding = true;
    for (int step = 0;; ++step) {
        if (!co_await nextLoopTurn(body)) {
            co_return;
        }
        // Steps 0 to 5 make the seven cards. Step 6 makes nothing and ends the loop.
        if (!body->buildStep(step)) {
            break;
        }
    }
    body->m_holding = false;
    // Then the figures go in, on a turn of their own while the cards are still hidden, and the
    // cards are shown one a turn, the page's painting held meanwhile: a card's first show lays it
    // out (its texts measured), up to 8 ms for all of them together on one turn, and with its
    // figures already there it is laid out once. The page is still painted once, with every card
    // in its final place.
    body->setUpdatesEnabled(false);
    if (!co_await nextLoopTurn(body)) {
        co_return;
    }
    // Cleared before the refresh, which already uses the latest stored figures. A flag found set
    // further down can then only come from a setStats() call made while the cards were being
    // shown.
    body->m_figuresDue = false;
    body->refresh();
    // The list is emptied and iterated as a separate copy, so the member is not being walked
    // across the suspensions.
    for (QWidget* card : std::exchange(body->m_held, {})) {
        if (!co_await nextLoopTurn(body)) {
            co_return;
        }
        card->show();
    }
    // Set before the flag is checked, with no wait in between: figures arriving earlier are caught
    // by the flag, and later ones are refreshed directly by setStats().
    body->m_built = true;
    if (std::exchange(body->m_figuresDue, false)) {
        body->refresh(); // figures that came while the cards were shown
    }
    // The layouts are settled before painting is allowed again; the other way round, the first
    // paint could show cards in passing positions.
    settleLayouts(body);
    body->setUpdatesEnabled(true);
}

// Builds a whole page and paints it without showing it, so the first real page finds work already
// done, such as the cached face of the gradient card. That face is cached by size, which is why
// the page is resized before anything is painted. The page is destroyed when the coroutine ends.
QCoro::Task<> AdminDashboardBody::warmOffScreen()
{
    // At the size the dashboard has in a 1280 by 720 window, never shown.
    const std::unique_ptr<AdminDashboardBody> body(new AdminDashboardBody(nullptr, Building::inSteps));
    body->resize(948, 574);
    // The page builds itself through its own coroutine, so this one only gives turns back to the
    // event loop until it is finished.
    while (!body->isBuilt()) {
        co_await nextLoopTurn();
    }
    for (AdminDashboardCard* card : body->findChildren<AdminDashboardCard*>()) {
        co_await nextLoopTurn();
        // The image is thrown away; the painting is what is wanted. One card a turn keeps each
        // pause short.
        card->grab();
    }
}

// Puts a card into a layout at `index`, where -1 means at the end. During a stepwise build the
// card is also recorded, in creation order, to be shown later.
void AdminDashboardBody::place(QBoxLayout* layout, int index, QWidget* card, int stretch)
{
    if (m_holding) {
        // Must come before the insertion: a visible parent's layout shows any new widget that was
        // not explicitly hidden. Being hidden, the card also takes no room yet.
        card->hide();
        // Resolves the card's style now, on the turn that made it, instead of leaving that work to
        // its first show.
        card->ensurePolished();
        m_held.append(card);
    }
    layout->insertWidget(index, card, stretch);
}

// May be called at any time. Before the page is built the figures are only stored and marked as
// due, since refresh() would write through labels not made yet; if several sets arrive, the last
// one is shown.
void AdminDashboardBody::setStats(const AdminDesktopStats& stats)
{
    m_stats = stats;
    m_figuresDue = !m_built;
    if (m_built) {
        refresh();
        settleLayouts(this);
    }
}

void AdminDashboardBody::buildColumns()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("dashboardScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the content follow the width of the viewport, which the columns need in order to
    // choose between side by side and stacked. It also suits the horizontal bar being switched
    // off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("dashboardContent"));
    auto* page = new QVBoxLayout(content);
    page->setContentsMargins(0, 0, 8, 8);
    auto* mainWidget = new QWidget(content);
    m_main = new QVBoxLayout(mainWidget);
    m_main->setContentsMargins(0, 0, 0, 0);
    m_main->setSpacing(24);
    auto* sideWidget = new QWidget(content);
    m_side = new QVBoxLayout(sideWidget);
    m_side->setContentsMargins(0, 0, 0, 0);
    m_side->setSpacing(24);
    // The side column at its width beside the main one while the main column keeps its room;
    // in a narrower window it goes below, at the page's width.
    m_columns = new AdaptiveColumns(mainWidget, sideWidget, kSideColumnWidth, 24, AdaptiveColumns::kFitMain,
                                    content);
    page->addWidget(m_columns);
    page->addStretch(1);
    // Created without a parent because the scroll area takes ownership of it here.
    scroll->setWidget(content);

    m_topRow = new QHBoxLayout;
    m_topRow->setSpacing(24);
    // The top row goes in before the closing stretch and must stay the first item. The stretch
    // that ends each column must stay its last item, since buildStep() inserts cards just in front
    // of it.
    m_main->addLayout(m_topRow);
    m_main->addStretch(1);
    m_side->addStretch(1);
}

// Makes the cards of one step and returns true, or returns false when `step` is past the last.
// Each step is to be run once, in increasing order, as the position of a card depends on those
// already in its column.
bool AdminDashboardBody::buildStep(int step)
{
    if (step == 0) {
        QWidget* mainWidget = m_main->parentWidget();
        // The roster card has a fixed width, so the documents card, with stretch 1, takes the rest
        // of the row.
        place(m_topRow, -1, buildRosterCard(mainWidget));
        place(m_topRow, -1, buildPendingDocumentsCard(mainWidget), 1);
        return true;
    }
    // Then one card a step, in its column's order (side: true for the side column), each before
    // the column's closing stretch.
    using CardBuilder = QWidget* (AdminDashboardBody::*)(QWidget*);
    // A column's cards appear from top to bottom in this table's order. A new card needs a line
    // here and nothing else in the step logic.
    static constexpr std::pair<bool, CardBuilder> kCards[] = {
        {false, &AdminDashboardBody::buildFinanceCard},  {false, &AdminDashboardBody::buildPitchCard},
        {true, &AdminDashboardBody::buildActionCard},    {true, &AdminDashboardBody::buildCalendarCard},
        {true, &AdminDashboardBody::buildPendingRequestsCard},
    };
    // Step 0 is the top row, so step n uses entry n - 1: with five entries, step 5 is the last
    // valid one and step 6 ends the build.
    if (step > static_cast<int>(std::size(kCards))) {
        return false;
    }
    const auto& [side, build] = kCards[step - 1];
    QVBoxLayout* column = side ? m_side : m_main;
    // The last index belongs to the stretch. The main column starts with the top row and the
    // stretch, so the finance card goes in at 1 and pushes the stretch to 2, where the pitch card
    // then goes.
    place(column, column->count() - 1, (this->*build)(column->parentWidget()));
    return true;
}

// The roster card: the number of players, leading to the players section.
QWidget* AdminDashboardBody::buildRosterCard(QWidget* parent)
{
    auto* roster = new AdminDashboardCard(parent);
    roster->setObjectName(QStringLiteral("rosterCard"));
    roster->setFixedWidth(kRosterCardWidth);
    // A narrow card: smaller inner margins leave the figure and its pill room on one line.
    roster->bodyLayout()->setContentsMargins(16, 18, 14, 18);
    roster->setAction([this] { Q_EMIT sectionTapped(AdminDesktopSection::players); });
    roster->bodyLayout()->addWidget(makeTintedIcon(QStringLiteral("groups"), theme::clubRed, 40, 22, roster));
    roster->bodyLayout()->addWidget(makeLabel(QStringLiteral("Effectif Total"), "dashCaption", roster));
    auto* countRow = new QHBoxLayout;
    countRow->setSpacing(6);
    m_rosterCount = makeFigure("dashRosterCount", roster, QStringLiteral("rosterCount"));
    // Both texts sit on the bottom of the row, so the small word lines up with the foot of the
    // large figure and not with its middle.
    countRow->addWidget(m_rosterCount, 0, Qt::AlignBottom);
    countRow->addWidget(makeLabel(QStringLiteral("Licencies"), "dashLabel", roster), 0, Qt::AlignBottom);
    countRow->addStretch(1);
    roster->bodyLayout()->addLayout(countRow);
    auto* trend = new QWidget(roster);
    trend->setObjectName(QStringLiteral("trendBadge"));
    trend->setAttribute(Qt::WA_StyledBackground);
    auto* trendRow = new QHBoxLayout(trend);
    trendRow->setContentsMargins(6, 3, 8, 3);
    trendRow->setSpacing(3);
    trendRow->addWidget(makeIcon(QStringLiteral("trending_up"), theme::successGreen, 14, trend));
    trendRow->addWidget(makeLabel(QStringLiteral("+12% cette saison"), "dashTrend", trend));
    // Aligned left, the badge keeps the width of its content; without an alignment the layout
    // would stretch its background across the card.
    roster->bodyLayout()->addWidget(trend, 0, Qt::AlignLeft);
    roster->bodyLayout()->addStretch(1);
    return roster;
}

// The pending documents: certificates and payments to check, each leading to its filtered roster.
QWidget* AdminDashboardBody::buildPendingDocumentsCard(QWidget* parent)
{
    auto* documents = new AdminDashboardCard(parent);
    documents->setObjectName(QStringLiteral("pendingDocumentsCard"));
    // Answers clicks on the title or the empty parts of the card. The two lines and the button
    // keep their own clicks, so a single click sends a single signal.
    documents->setAction([this] { Q_EMIT sectionTapped(AdminDesktopSection::access); });
    auto* docHeader = new QHBoxLayout;
    docHeader->addWidget(makeLabel(QStringLiteral("Document en attente"), "dashCardTitle", documents));
    docHeader->addStretch(1);
    auto* seeAllDocs = new QPushButton(QStringLiteral("Voir tout >"), documents);
    seeAllDocs->setObjectName(QStringLiteral("pendingDocumentsSeeAll"));
    seeAllDocs->setFlat(true);
    seeAllDocs->setCursor(Qt::PointingHandCursor);
    connect(seeAllDocs, &QPushButton::clicked, this,
            [this] { Q_EMIT sectionTapped(AdminDesktopSection::access); });
    docHeader->addWidget(seeAllDocs);
    documents->bodyLayout()->addLayout(docHeader);
    // Builds one clickable line and returns its count label, empty until refresh() fills it.
    // Capturing by reference is fine because the helper is only used inside this method;
    // `onClick`, which outlives it, is moved into the line.
    auto addLine = [&](const QString& name, const QString& icon, const QString& title,
                       const QString& subtitle, const QColor& color, const char* countStyle,
                       std::function<void()> onClick) -> QLabel* {
        auto* line = new Clickable(std::move(onClick), documents);
        line->setObjectName(name);
        line->setProperty("variant", "dashLine");
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(14, 10, 16, 10);
        row->setSpacing(12);
        auto* circle = makeTintedIcon(icon, color, 40, 20, line, true);
        row->addWidget(circle);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(makeLabel(title, "itemTitle", line));
        texts->addWidget(makeLabel(subtitle, "detail", line));
        row->addLayout(texts, 1);
        // The count is named after its line, for example "certificateLineCount".
        auto* count = makeFigure(countStyle, line, name + QStringLiteral("Count"));
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(count);
        documents->bodyLayout()->addWidget(line);
        return count;
    };
    m_certificateCount =
        addLine(QStringLiteral("certificateLine"), QStringLiteral("medical_services"),
                QStringLiteral("Certificat medical"), QStringLiteral("Statuts invalide ou expire"),
                theme::clubRed, "dashAccentCount", [this] { Q_EMIT openCertificateIssuesRequested(); });
    m_paymentCount =
        addLine(QStringLiteral("paymentLine"), QStringLiteral("payments"), QStringLiteral("Paiement"),
                QStringLiteral("Joueurs sans paiement valide"), theme::charcoal, "dashDarkCount",
                [this] { Q_EMIT openPendingPaymentsRequested(); });
    return documents;
}

// The finance card: the three totals and the expense bars (filled by refresh()).
QWidget* AdminDashboardBody::buildFinanceCard(QWidget* parent)
{
    auto* finance = new AdminDashboardCard(parent);
    finance->setObjectName(QStringLiteral("financeCard"));
    // Kept because the expense bars are made again at later refreshes and need this card as their
    // parent.
    m_financeCard = finance;
    finance->setAction([this] { Q_EMIT openAccountingRequested(); });
    auto* financeHeader = new QHBoxLayout;
    auto* financeTitles = new QVBoxLayout;
    financeTitles->setSpacing(2);
    financeTitles->addWidget(makeLabel(QStringLiteral("Comptabilite du Club"), "dashCardTitle", finance));
    financeTitles->addWidget(
        makeLabel(QStringLiteral("Bilan financier de la saison en cours"), "detail", finance));
    financeHeader->addLayout(financeTitles, 1);
    auto* download = new QToolButton(finance);
    download->setObjectName(QStringLiteral("financeDownload"));
    download->setAutoRaise(true);
    download->setCursor(Qt::PointingHandCursor);
    download->setIcon(icons::icon(QStringLiteral("download"), theme::textDark, 22));
    download->setIconSize(QSize(22, 22));
    // The button takes its own click, so the card's action does not run for it; the same signal
    // has to be sent from here.
    connect(download, &QToolButton::clicked, this, [this] { Q_EMIT openAccountingRequested(); });
    financeHeader->addWidget(download, 0, Qt::AlignTop);
    finance->bodyLayout()->addLayout(financeHeader);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(18);
    // Builds one total's tile and returns its amount label for refresh() to fill. The highlighted
    // look is a property read by the style sheet, and the tile's name is the label's name with
    // "Tile" added.
    auto addTile = [&](const QString& name, const QString& label, const char* amountStyle,
                       bool highlighted) -> QLabel* {
        auto* tile = new QWidget(finance);
        tile->setObjectName(name + QStringLiteral("Tile"));
        tile->setAttribute(Qt::WA_StyledBackground);
        tile->setProperty("variant", highlighted ? "dashTileHighlighted" : "dashTile");
        auto* column = new QVBoxLayout(tile);
        column->setContentsMargins(16, 12, 16, 12);
        column->setSpacing(4);
        column->addWidget(makeLabel(label, "dashTileCaption", tile));
        auto* amount = makeLabel(QString(), amountStyle, tile, name);
        // An explicit minimum replaces the one the text would ask for, so a long amount cannot
        // force its tile, and with it the whole card, to grow wider.
        amount->setMinimumWidth(40);
        column->addWidget(amount);
        // The same stretch for each tile divides the row evenly, whatever the length of the
        // amounts.
        tiles->addWidget(tile, 1);
        return amount;
    };
    m_revenue = addTile(QStringLiteral("financeRevenue"), QStringLiteral("RECETTES"), "dashIncome", false);
    m_expenses = addTile(QStringLiteral("financeExpenses"), QStringLiteral("DEPENSES"), "dashExpense", false);
    m_balance =
        addTile(QStringLiteral("financeBalance"), QStringLiteral("RESULTAT NET"), "dashBalance", true);
    finance->bodyLayout()->addLayout(tiles);
    finance->bodyLayout()->addSpacing(6);
    finance->bodyLayout()->addWidget(
        makeLabel(QStringLiteral("Repartition des Depenses"), "heading", finance));
    // Left empty here. refresh() takes an empty layout as the sign that the bars were not made
    // yet.
    m_expenseBars = new QVBoxLayout;
    m_expenseBars->setSpacing(14);
    finance->bodyLayout()->addLayout(m_expenseBars);
    return finance;
}

// The pitch occupation card and its fixed bookings.
QWidget* AdminDashboardBody::buildPitchCard(QWidget* parent)
{
    auto* pitch = new AdminDashboardCard(parent);
    pitch->setObjectName(QStringLiteral("pitchCard"));
    pitch->setAction([this] { Q_EMIT sectionTapped(AdminDesktopSection::events); });
    auto* pitchHeader = new QHBoxLayout;
    pitchHeader->addWidget(makeLabel(QStringLiteral("Occupation des Terrains"), "dashCardTitle", pitch));
    auto* today = makeLabel(QStringLiteral("AUJOURD HUI"), "dashTodayTag", pitch);
    pitchHeader->addWidget(today);
    pitchHeader->addStretch(1);
    pitchHeader->addWidget(makeIcon(QStringLiteral("calendar_month"), theme::textMuted, 22, pitch));
    pitch->bodyLayout()->addLayout(pitchHeader);
    auto* pitchColumns = new QHBoxLayout;
    pitchColumns->setSpacing(24);
    // Builds one pitch's column: heading, dividing line, then a block per booking in the order of
    // the list. An empty list would leave just the heading and the line.
    auto addColumn = [&](const QString& icon, const QString& title,
                         const QList<detail::PitchEntry>& entries) {
        auto* column = new QVBoxLayout;
        column->setSpacing(14);
        auto* head = new QHBoxLayout;
        head->setSpacing(8);
        head->addWidget(makeIcon(icon, theme::clubRed, 20, pitch));
        head->addWidget(makeLabel(title, "heading", pitch), 1);
        column->addLayout(head);
        auto* divider = new QFrame(pitch);
        divider->setFixedHeight(1);
        divider->setProperty("variant", "cardDivider");
        column->addWidget(divider);
        for (const auto& entry : entries) {
            auto* card = new QWidget(pitch);
            card->setObjectName(QStringLiteral("pitchEntry"));
            card->setAttribute(Qt::WA_StyledBackground);
            auto* row = new QHBoxLayout(card);
            row->setContentsMargins(14, 10, 10, 10);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            // A booking that is over reads in the caption grey.
            card->setProperty("active", entry.active);
            texts->addWidget(makeLabel(entry.timeRange, "pitchTime", card));
            texts->addWidget(makeLabel(entry.group, "pitchGroup", card));
            texts->addWidget(makeLabel(entry.activity, "pitchActivity", card));
            row->addLayout(texts, 1);
            // Only an active booking gets the upright bar at its right edge.
            if (entry.active) {
                auto* bar = new QFrame(card);
                bar->setFixedSize(4, 28);
                bar->setProperty("variant", "pitchBar");
                row->addWidget(bar);
            }
            column->addWidget(card);
        }
        // Keeps the bookings at the top when the other column is taller.
        column->addStretch(1);
        pitchColumns->addLayout(column, 1);
    };
    addColumn(QStringLiteral("inventory_2"), QStringLiteral("Terrain 1 - Orsimont"),
              {{QStringLiteral("18:00 - 19:30"), QStringLiteral("Seniors A"),
                QStringLiteral("Entraînement tactique"), true},
               {QStringLiteral("19:30 - 21:00"), QStringLiteral("Veterans"), QStringLiteral("Match amical"),
                false}});
    addColumn(QStringLiteral("sports_soccer"), QStringLiteral("Terrain 2 - Valbrune"),
              {{QStringLiteral("17:30 - 19:00"), QStringLiteral("U15 A & B"),
                QStringLiteral("Ateliers techniques"), true},
               {QStringLiteral("19:00 - 20:30"), QStringLiteral("U18 Feminines"),
                QStringLiteral("Preparation physique"), true}});
    pitch->bodyLayout()->addLayout(pitchColumns);
    return pitch;
}

// The dark card that asks for the incomplete player sheets.
QWidget* AdminDashboardBody::buildActionCard(QWidget* parent)
{
    auto* action = new GradientCard(parent);
    action->setObjectName(QStringLiteral("actionCard"));
    action->setAction([this] { Q_EMIT openIncompleteProfilesRequested(); });
    auto* actionHead = new QHBoxLayout;
    actionHead->setSpacing(6);
    actionHead->addWidget(makeIcon(QStringLiteral("priority_high"), theme::actionPink, 16, action));
    actionHead->addWidget(makeLabel(QStringLiteral("ACTION REQUISE"), "actionCaption", action), 1);
    action->bodyLayout()->addLayout(actionHead);
    // The title is cut by hand into two labels, so the break falls at the same place at any card
    // width.
    action->bodyLayout()->addWidget(makeLabel(QStringLiteral("Valider les"), "actionTitle", action));
    action->bodyLayout()->addWidget(makeLabel(QStringLiteral("dossiers en attente"), "actionTitle", action));
    m_actionText = makeLabel(QString(), "actionText", action, QStringLiteral("actionText"));
    // The sentence is longer than a narrow side column may hold on one line, and the card grows in
    // height instead.
    m_actionText->setWordWrap(true);
    action->bodyLayout()->addWidget(m_actionText);
    auto* treat = new QPushButton(QStringLiteral("Traiter maintenant"), action);
    treat->setObjectName(QStringLiteral("actionButton"));
    treat->setCursor(Qt::PointingHandCursor);
    connect(treat, &QPushButton::clicked, this, [this] { Q_EMIT openIncompleteProfilesRequested(); });
    action->bodyLayout()->addWidget(treat);
    return action;
}

// The calendar card of the month's meetings.
QWidget* AdminDashboardBody::buildCalendarCard(QWidget* parent)
{
    auto* calendarFrame = new AdminDashboardCard(parent);
    calendarFrame->setObjectName(QStringLiteral("calendarCardFrame"));
    // The frame has no action of its own: the calendar decides which clicks choose a day and
    // reports the others by its signal. An action on the frame would give the card a second,
    // separate way to react.
    m_calendar = new AdminDashboardCalendarCard(calendarFrame);
    connect(m_calendar, &AdminDashboardCalendarCard::openCalendarRequested, this,
            [this] { Q_EMIT sectionTapped(AdminDesktopSection::events); });
    calendarFrame->bodyLayout()->addWidget(m_calendar);
    return calendarFrame;
}

// The pending requests: access requests and support messages, each leading to its section.
QWidget* AdminDashboardBody::buildPendingRequestsCard(QWidget* parent)
{
    auto* requests = new AdminDashboardCard(parent);
    requests->setObjectName(QStringLiteral("pendingRequestsCard"));
    auto* requestsHeader = new QHBoxLayout;
    // Beside "Voir tout" in the narrow side column the title takes two lines.
    auto* requestsTitle = new ElidedLabel(QStringLiteral("Demandes en attente"), requests);
    requestsTitle->setProperty("textStyle", "dashSideTitle");
    requestsTitle->setObjectName(QStringLiteral("pendingRequestsTitle"));
    requestsTitle->setMaximumLines(2);
    requestsHeader->addWidget(requestsTitle, 1);
    auto* seeAll = new QPushButton(QStringLiteral("Voir tout"), requests);
    seeAll->setObjectName(QStringLiteral("pendingRequestsSeeAll"));
    seeAll->setFlat(true);
    seeAll->setCursor(Qt::PointingHandCursor);
    // The button keeps exactly the size its text needs, so it is the title that gives way and
    // wraps when the row is short.
    seeAll->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(seeAll, &QPushButton::clicked, this,
            [this] { Q_EMIT sectionTapped(AdminDesktopSection::access); });
    requestsHeader->addWidget(seeAll);
    requests->bodyLayout()->addLayout(requestsHeader);
    // Builds one request tile and returns its subtitle, which refresh() fills with a count.
    // `section` is captured by value in the click callback, which runs long after this helper's
    // arguments are gone.
    auto addRequestTile = [&](const QString& name, const QString& initials, const QString& title,
                              const QString& icon, AdminDesktopSection section) -> QLabel* {
        auto* tile = new Clickable([this, section] { Q_EMIT sectionTapped(section); }, requests);
        tile->setObjectName(name);
        tile->setProperty("variant", "dashLine");
        auto* row = new QHBoxLayout(tile);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        auto* avatar = makeLabel(initials, "requestInitials", tile, name + QStringLiteral("Initials"));
        avatar->setFixedSize(36, 36);
        avatar->setAlignment(Qt::AlignCenter);
        row->addWidget(avatar);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(makeLabel(title, "smallItemTitle", tile));
        auto* subtitle = makeLabel(QString(), "detail", tile, name + QStringLiteral("Subtitle"));
        texts->addWidget(subtitle);
        row->addLayout(texts, 1);
        auto* end = makeTintedIcon(icon, theme::clubRed, 28, 16, tile, true);
        row->addWidget(end);
        requests->bodyLayout()->addWidget(tile);
        return subtitle;
    };
    m_accessSubtitle =
        addRequestTile(QStringLiteral("accessTile"), QStringLiteral("DA"), QStringLiteral("Demandes d acces"),
                       QStringLiteral("check"), AdminDesktopSection::access);
    m_supportSubtitle =
        addRequestTile(QStringLiteral("supportTile"), QStringLiteral("SP"), QStringLiteral("Support club"),
                       QStringLiteral("visibility"), AdminDesktopSection::support);
    return requests;
}

// Copies the stored figures into every card. All cards must have been built, as none of the label
// pointers is checked. Running it again with the same figures is harmless, which lets the stepwise
// build call it twice.
void AdminDashboardBody::refresh()
{
    const AdminDesktopStats& s = m_stats;
    m_rosterCount->setText(QString::number(s.playersCount));
    m_certificateCount->setText(QString::number(s.certificateIssues));
    m_paymentCount->setText(QString::number(s.pendingPayments));
    m_actionText->setText(QString::number(s.incompleteProfiles) +
                          QStringLiteral(" fiches profil sont a completer."));
    m_accessSubtitle->setText(QString::number(s.pendingAccessRequests) + QStringLiteral(" verification(s)"));
    m_supportSubtitle->setText(QString::number(s.unreadSupportMessages) + QStringLiteral(" message(s)"));

    const AdminAccountingOverview& overview = s.accountingOverview;
    m_revenue->setText(detail::formatDashboardCurrency(overview.totalRevenue));
    m_expenses->setText(detail::formatDashboardCurrency(overview.totalExpenses));
    m_balance->setText(detail::formatDashboardCurrency(overview.balance));

    // The bars are made again only for other figures (the frame redraws on each of its loads).
    QList<detail::ExpenseItem> expenseItems = detail::buildExpenseItems(overview);
    // The count test is for the first call: without any expense the new list equals the empty one
    // held from the start, and the line saying that there are none would never be made.
    if (m_expenseBars->count() == 0 || expenseItems != m_expenseItems) {
        showExpenseBars(std::move(expenseItems));
    }
    m_calendar->setEvents(s.calendarEvents, s.calendarEventDays);
}

// Replaces the content of the bar layout with one bar per item, or with a single sentence when
// there is none, so the layout is never left empty.
void AdminDashboardBody::showExpenseBars(QList<detail::ExpenseItem> items)
{
    // Taking an item out of a layout hands over the item but does not remove its widget, so the
    // two are disposed of separately.
    while (QLayoutItem* item = m_expenseBars->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater() waits for the event loop; until then the old bar would stay visible,
            // over the new ones, without this.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // The list is remembered for the comparison in refresh(), which skips the rebuild as long as
    // the items are equal.
    m_expenseItems = std::move(items);
    QWidget* owner = m_financeCard;
    if (m_expenseItems.isEmpty()) {
        m_expenseBars->addWidget(makeLabel(QStringLiteral("Aucune depense enregistree pour le moment."),
                                           "dashLabel", owner, QStringLiteral("financeEmpty")));
    } else {
        for (const auto& item : m_expenseItems) {
            auto* bar = new QWidget(owner);
            bar->setObjectName(QStringLiteral("expenseBar"));
            auto* column = new QVBoxLayout(bar);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(6);
            auto* row = new QHBoxLayout;
            auto* label = makeLabel(QString(), "smallItemTitle", bar, QStringLiteral("expenseLabel"));
            // Cut with an ellipsis beyond 260 pixels so that a long category leaves room for the
            // amount; the tooltip keeps the full name.
            label->setText(label->fontMetrics().elidedText(item.label, Qt::ElideRight, 260));
            label->setToolTip(item.label);
            row->addWidget(label, 1);
            row->addWidget(makeLabel(item.amountLabel, "detail", bar, QStringLiteral("expenseAmount")));
            column->addLayout(row);
            column->addWidget(new ShareBar(item.share, bar));
            m_expenseBars->addWidget(bar);
        }
    }
}
