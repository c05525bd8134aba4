/*
 * Builds and paints the pieces of the live match screen: header, reporter panels and timeline
 * rows. Values come in through constructor arguments and setters, and the header's text getters
 * read the child labels or badge back, so those widgets hold the displayed state. Colours and
 * badge words are worked out from the model's enums alone. A click on an event's delete button
 * changes nothing here; it only travels up as the row's deleteRequested signal. Team logos are the
 * one asynchronous part: a detached coroutine fetches them, and results that arrive too late are
 * dropped.
 */
#include "pages/matchday/match_lives_widgets.h"

#include "core/detached_task.h"
#include "ui/assets.h"
#include "ui/icons.h"
#include "ui/labels.h"
#include "ui/network_image.h"
#include "ui/pill.h"
#include "ui/theme.h"
#include "ui/transparent_scroll_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>


namespace detail::live_page {

namespace {

QLabel* label(const QString& text, QWidget* parent, const QColor& color, int pixelSize, bool bold)
{
    return labels::text(text, pixelSize, bold ? QFont::Bold : QFont::Normal, color, parent);
}

// The parameters are taken by value because the coroutine goes on after setTeam has returned, when
// references to the caller's locals would dangle. `generation` is handed back unchanged so that
// `apply` can tell which request the picture answers.
QCoro::Task<> loadLogo(QPointer<TeamBlock> block, QString url, quint64 generation,
                       std::function<void(const QImage&, quint64)> apply)
{
    const QImage picture = co_await network_image::load(url);
    // The block may have been destroyed during the wait; the QPointer is null then and the picture
    // is dropped.
    if (block) {
        apply(picture, generation);
    }
}

// The minute of an event in club-red bold type on a light grey rounded box.
class MinuteBox : public QLabel {
public:
    MinuteBox(const QString& text, QWidget* parent)
        : QLabel(text, parent)
    {
        QFont f = font();
        f.setPixelSize(14);
        f.setBold(true);
        setFont(f);
        // `this->` is required: the new local variable already hides the palette() function inside
        // its own initialiser.
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, theme::clubRed);
        setPalette(palette);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner scope ends this painter before QLabel::paintEvent opens its own, since a
            // widget takes one active painter at a time. The box comes first so that the text
            // lands on top of it.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme::hoverGreyDark);
            painter.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        QLabel::paintEvent(event);
    }
};

} // namespace

// The event type picks the colour, and for a card the card's own colour decides. The switch has no
// default, so a compiler can warn when a new type is not handled; the last return covers values
// outside the enumerators.
QColor eventColor(const live_match::LiveEvent& event)
{
    switch (event.type) {
    case live_match::EventType::goal: return theme::clubRed;
    case live_match::EventType::card:
        if (event.cardColor == live_match::CardColor::red) {
            return theme::liveRed;
        }
        if (event.cardColor == live_match::CardColor::yellow) {
            return theme::liveYellowCard;
        }
        // Reached by a card event whose colour is neither red nor yellow.
        return theme::liveGrey;
    case live_match::EventType::shot: return theme::liveTeal;
    case live_match::EventType::foul: return theme::liveBrown;
    }
    return theme::liveGrey;
}

// Both halves share one word, so the badge alone does not tell them apart. A value outside the
// enumerators gives an empty text.
QString statusBadgeText(live_match::MatchStatus status)
{
    switch (status) {
    case live_match::MatchStatus::preMatch: return QStringLiteral("A VENIR");
    case live_match::MatchStatus::firstHalf:
    case live_match::MatchStatus::secondHalf: return QStringLiteral("LIVE");
    case live_match::MatchStatus::halftime: return QStringLiteral("MI-TEMPS");
    case live_match::MatchStatus::finished: return QStringLiteral("TERMINE");
    }
    return {};
}

// Groups the statuses as statusBadgeText does, because HeaderCard::setStatus uses both for the
// same badge; a new status needs a case in each.
QColor statusBadgeColor(live_match::MatchStatus status)
{
    switch (status) {
    case live_match::MatchStatus::preMatch: return theme::liveTeal;
    case live_match::MatchStatus::firstHalf:
    case live_match::MatchStatus::secondHalf: return theme::liveRed;
    case live_match::MatchStatus::halftime: return theme::liveAmber;
    case live_match::MatchStatus::finished: return theme::navy;
    }
    return theme::navy;
}

// ---- TeamBlock ----

TeamBlock::TeamBlock(QWidget* parent)
    : QWidget(parent)
    , m_name(label(QString(), this, Qt::white, 15, true))
{
    setFixedWidth(86);
    auto* layout = new QVBoxLayout(this);
    // The name starts 64 pixels down: the 58-pixel circle painted at the top plus a gap of 6. A
    // change to the circle's size in paintEvent has to be made here too.
    layout->setContentsMargins(0, 64, 0, 0);
    layout->setSpacing(0);
    m_name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_name->setWordWrap(true);
    layout->addWidget(m_name);
    layout->addStretch(1);
    setMinimumHeight(110);
}

// The name is replaced on each call, but the logo is touched only when the address to load has
// changed.
void TeamBlock::setTeam(const QString& name, const std::optional<QString>& logoUrl, bool useClubLogo)
{
    m_name->setText(name);
    // An empty address stands for the club logo, whether the caller asked for it or gave no usable
    // address.
    const QString url = (!useClubLogo && logoUrl && !logoUrl->isEmpty()) ? *logoUrl : QString();
    // Repeated calls with the same address keep the present picture or the load under way, so a
    // refresh neither flickers nor fetches again.
    if (url == m_logoUrl) {
        return;
    }
    m_logoUrl = url;
    m_logo = QImage();
    // Numbers each change of address. If address A was asked as 1 and B then raises the count to
    // 2, a late picture for A carries 1, differs from 2 and is ignored. An empty address raises it
    // as well, so a pending load cannot replace the club logo.
    const quint64 generation = ++m_generation;
    update();
    if (url.isEmpty()) {
        return;
    }
    // The lambda may hold a plain `this` because loadLogo calls it only after finding its QPointer
    // to the block still set.
    detachTask(loadLogo(this, url, generation, [this](const QImage& picture, quint64 asked) {
        if (asked == m_generation) {
            m_logo = picture;
            update();
        }
    }));
}

QString TeamBlock::teamName() const
{
    return m_name->text();
}

void TeamBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Centred in the fixed width: (86 - 58) / 2 = 14 pixels are left on each side.
    const QRectF circle((width() - 58) / 2.0, 0, 58, 58);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // The white disc shows through transparent parts of a logo, and stands alone if no picture is
    // available.
    painter.drawEllipse(circle);
    QPainterPath clip;
    clip.addEllipse(circle);
    painter.setClipPath(clip);
    // m_logo is also null while a load is under way, so the club logo is shown in the meantime.
    const QImage picture = m_logo.isNull() ? assets::image(QString::fromLatin1(assets::kLogo)) : m_logo;
    if (!picture.isNull()) {
        // Fills the circle without distorting the picture: 200 by 100 becomes 116 by 58, and the
        // clip path cuts the 29 pixels that stick out on the left and on the right.
        const QSizeF size = QSizeF(picture.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(circle.center().x() - size.width() / 2, circle.center().y() - size.height() / 2,
                            size.width(), size.height());
        painter.drawImage(target, picture);
    }
}

// ---- MiniStatusButton ----

MiniStatusButton::MiniStatusButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    setObjectName(QStringLiteral("LiveStatusButton"));
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setPixelSize(13);
    f.setBold(true);
    setFont(f);
    setFixedHeight(32);
    // Measured after setFont so that the bold 13-pixel font counts. The 32 extra pixels leave 16
    // on each side of the text, room for the rounded ends.
    setMinimumWidth(fontMetrics().horizontalAdvance(text) + 32);
}

void MiniStatusButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half of the 1.5-pixel pen so that the outline is not cut at the widget's edge. The
    // box is then 30.5 high, and half of that as radius gives fully round ends.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(theme::withAlpha(Qt::white, underMouse() ? 0x40 : 0x26));
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

// ---- HeaderCard ----

HeaderCard::HeaderCard(QWidget* parent)
    : QWidget(parent)
    , m_left(new TeamBlock(this))
    , m_right(new TeamBlock(this))
    , m_badge(new Pill(QString(), Qt::white, theme::liveTeal, this))
    , m_score(label(QString(), this, Qt::white, 44, true))
    , m_clock(label(QString(), this, Qt::white, 24, false))
    , m_buttons(new QHBoxLayout)
    , m_date(label(QString(), this, Qt::white, 14, false))
    , m_error(label(QString(), this, theme::livePaleRed, 12, false))
{
    setObjectName(QStringLiteral("LiveHeaderCard"));
    m_left->setObjectName(QStringLiteral("LiveLeftTeam"));
    m_right->setObjectName(QStringLiteral("LiveRightTeam"));
    m_badge->setObjectName(QStringLiteral("LiveStatusBadge"));
    m_score->setObjectName(QStringLiteral("LiveScore"));
    m_clock->setObjectName(QStringLiteral("LiveClock"));
    m_date->setObjectName(QStringLiteral("LiveDate"));
    m_error->setObjectName(QStringLiteral("LiveError"));
    m_badge->setBold(true);
    m_badge->setFontPixelSize(12);
    m_badge->setPadding(12, 5);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 18);
    layout->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(m_left, 0, Qt::AlignTop);
    // Equal stretches on both sides of the centre column, between two team blocks of the same
    // fixed width, keep the score in the middle of the card.
    row->addStretch(1);
    auto* centre = new QVBoxLayout;
    centre->setSpacing(6);
    centre->addWidget(m_badge, 0, Qt::AlignHCenter);
    m_score->setAlignment(Qt::AlignCenter);
    m_clock->setAlignment(Qt::AlignCenter);
    centre->addWidget(m_score);
    centre->addWidget(m_clock);
    m_buttons->setSpacing(8);
    // The stretches live in this outer row, so m_buttons, which statusButtons() hands out, holds
    // only the buttons and can be emptied and refilled without upsetting the centring.
    auto* buttonsRow = new QHBoxLayout;
    buttonsRow->addStretch(1);
    buttonsRow->addLayout(m_buttons);
    buttonsRow->addStretch(1);
    centre->addLayout(buttonsRow);
    row->addLayout(centre);
    row->addStretch(1);
    row->addWidget(m_right, 0, Qt::AlignTop);
    layout->addLayout(row);
    m_date->setAlignment(Qt::AlignCenter);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    layout->addWidget(m_date);
    layout->addWidget(m_error);
    // A hidden label takes no room in the layout, so the card makes space for it only once
    // setError is given a value.
    m_error->hide();
}

void HeaderCard::setStatus(live_match::MatchStatus status)
{
    m_badge->setText(statusBadgeText(status));
    m_badge->setColors(Qt::white, statusBadgeColor(status));
}

// The numbers follow the screen sides, not home and away: 2 and 1 give "2  -  1" with two spaces
// around the dash, and scoreText returns that same string.
void HeaderCard::setScore(int left, int right)
{
    m_score->setText(QString::number(left) + QStringLiteral("  -  ") + QString::number(right));
}

void HeaderCard::setClock(const QString& text)
{
    m_clock->setText(text);
}

void HeaderCard::setDateText(const QString& text)
{
    m_date->setText(text);
}

// Only an absent value hides the line; an empty string that is present leaves an empty label
// visible.
void HeaderCard::setError(const std::optional<QString>& error)
{
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

QString HeaderCard::scoreText() const
{
    return m_score->text();
}

QString HeaderCard::clockText() const
{
    return m_clock->text();
}

QString HeaderCard::badgeText() const
{
    return m_badge->text();
}

QString HeaderCard::dateText() const
{
    return m_date->text();
}

void HeaderCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rebuilt from the current rectangle at each paint, so the gradient still runs from corner to
    // corner after a resize.
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, theme::clubRed);
    gradient.setColorAt(1, theme::navy);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(rect(), 20, 20);
}

// ---- ActionChip ----

ActionChip::ActionChip(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    setObjectName(QStringLiteral("LiveActionChip"));
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setPixelSize(13);
    f.setBold(true);
    setFont(f);
}

QSize ActionChip::sizeHint() const
{
    // Leaves 18 pixels on each side of the text: a label 60 pixels wide gives a chip of 96 by 40.
    // The height has to fit the 44-pixel scroll strip of ReporterPanel.
    return {fontMetrics().horizontalAdvance(text()) + 36, 40};
}

void ActionChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The larger inset at the bottom makes room for the shadow. In a chip 40 high the box ends at
    // 37 and its shadow, moved down by 1.5, at 38.5.
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::withAlpha(theme::slateShadow, 0x18));
    painter.drawRoundedRect(box.translated(0, 1.5), 12, 12);
    painter.setBrush(underMouse() ? theme::hoverGrey : QColor(Qt::white));
    painter.setPen(QPen(theme::withAlpha(theme::slateShadow, 0x14), 1));
    painter.drawRoundedRect(box, 12, 12);
    painter.setPen(theme::textDark);
    painter.drawText(box, Qt::AlignCenter, text());
}

// ---- ReporterPanel ----

ReporterPanel::ReporterPanel(const QString& teamName, const QColor& accent, const QList<QWidget*>& chips,
                             QWidget* parent)
    : QWidget(parent)
    , m_teamName(teamName)
    , m_accent(accent)
{
    setObjectName(QStringLiteral("LiveReporterPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(10);
    auto* title = label(teamName, this, theme::textDark, 15, true);
    // Leaves room for the accent dot that paintEvent draws from x 16 to 26: with the layout margin
    // the text area starts at 16 + 18 = 34.
    title->setContentsMargins(18, 0, 0, 0);
    layout->addWidget(title);

    QScrollArea* scroll = makeTransparentScrollArea(this);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    for (QWidget* chip : chips) {
        // The panel takes over the chips: they become children of the strip and are destroyed with
        // it, so the caller must not delete them separately afterwards.
        chip->setParent(strip);
        row->addWidget(chip);
    }
    // Keeps the chips packed to the left when the strip is wider than they need.
    row->addStretch(1);
    scroll->setWidget(strip);
    strip->setAutoFillBackground(false); // setWidget turned it on
    scroll->setFixedHeight(44);
    layout->addWidget(scroll);
}

void ReporterPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::cardBorder, 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_accent);
    // Repeats the layout's left margin of 16 and top margin of 14; the 5 more pixels lower the dot
    // towards the middle of the title line. Changed margins must be carried over here.
    painter.drawEllipse(QRectF(16, 14 + 5, 10, 10));
}

// ---- DeleteEventButton ----

DeleteEventButton::DeleteEventButton(QWidget* parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("LiveDeleteEvent"));
    setFixedSize(18, 18);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Supprimer"));
    // Rendered once, since neither its size nor its colour changes later.
    m_icon = icons::pixmap(QStringLiteral("close"), theme::clubRed, 12);
}

void DeleteEventButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::accentTint);
    painter.drawRoundedRect(rect(), 9, 9);
    // Centres the 12-pixel cross in the 18-pixel button: (18 - 12) / 2 = 3.
    painter.drawPixmap(3, 3, m_icon);
}

// ---- Timeline ----

TimelineEventBubble::TimelineEventBubble(const live_match::LiveEvent& event, bool alignRight, bool withDelete, QWidget* parent)
    : QWidget(parent)
    , m_color(eventColor(event))
{
    setObjectName(QStringLiteral("LiveEventBubble"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(3);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    QLabel* title = label(event.title, this, m_color, 14, true);
    title->setObjectName(QStringLiteral("LiveEventTitle"));
    // Without `withDelete` the pointer stays null, which the layout code below and
    // TimelineEventRow both test.
    if (withDelete) {
        m_delete = new DeleteEventButton(this);
    }
    // The delete button stands on the side of the minute box.
    if (alignRight) {
        top->addStretch(1);
        top->addWidget(title);
        if (m_delete) {
            top->addWidget(m_delete);
        }
    } else {
        if (m_delete) {
            top->addWidget(m_delete);
        }
        top->addWidget(title);
        top->addStretch(1);
    }
    layout->addLayout(top);
    // A detail made only of spaces adds no label, so the bubble keeps no empty second line. The
    // trimming serves the test only; the text is shown as it came.
    if (!event.detail.trimmed().isEmpty()) {
        QLabel* detail = label(event.detail, this, theme::liveGrey, 13, false);
        detail->setObjectName(QStringLiteral("LiveEventDetail"));
        detail->setAlignment(alignRight ? Qt::AlignRight : Qt::AlignLeft);
        layout->addWidget(detail);
    }
}

void TimelineEventBubble::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An alpha of 46 out of 255 draws the frame at about 18 percent of the event's colour.
    painter.setPen(QPen(theme::withAlpha(m_color, 46), 1));
    painter.setBrush(theme::livePage);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

TimelineEventRow::TimelineEventRow(const live_match::LiveEvent& event, bool withDelete, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LiveEventRow"));
    const bool home = event.side == live_match::EventSide::home;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // Both side widgets are created although one stays empty. With equal stretch they hold the
    // minute box in the middle: a row 400 wide leaves 400 - 62 - 20 = 318, so 159 for each side
    // when the contents fit.
    auto* left = new QWidget(this);
    auto* right = new QWidget(this);
    auto* leftLayout = new QHBoxLayout(left);
    auto* rightLayout = new QHBoxLayout(right);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    // `home` also serves as alignRight: a bubble in the left column sets its text to the right,
    // next to the minute.
    m_bubble = new TimelineEventBubble(event, home, withDelete, home ? left : right);
    if (home) {
        leftLayout->addStretch(1);
        leftLayout->addWidget(m_bubble);
    } else {
        rightLayout->addWidget(m_bubble);
        rightLayout->addStretch(1);
    }
    auto* minute = new MinuteBox(event.minute, this);
    minute->setObjectName(QStringLiteral("LiveEventMinute"));
    minute->setAlignment(Qt::AlignCenter);
    minute->setFixedWidth(62);
    minute->setMinimumHeight(32);
    layout->addWidget(left, 1);
    layout->addWidget(minute, 0, Qt::AlignTop);
    layout->addWidget(right, 1);
    if (m_bubble->deleteButton()) {
        // The signal carries no event, so whoever connects to it must know which event the row was
        // built from.
        connect(m_bubble->deleteButton(), &QPushButton::clicked, this, &TimelineEventRow::deleteRequested);
    }
}

} // namespace detail::live_page
