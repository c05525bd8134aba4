/*
 * Shows the administration home: a header with three figures, a two-column grid of shortcut tiles,
 * a bar floating over the scrolled content and a support panel. The constructor builds the widgets
 * first and then starts the loads, because each finished load writes its member and calls
 * refreshFigures(), which goes through the labels and tiles. The loads are coroutines that may
 * outlast the page, so they hold it by QPointer and test that before writing. A click on a tile
 * goes through openTile(), which pushes the chosen page on the Navigator; coming back from the
 * access requests counts them again.
 */
#include "pages/administration/admin_home_page.h"

#include "core/detached_task.h"
#include "core/log.h"
#include "pages/administration/admin_home_support_panel.h"
#include "pages/calendar/events_page.h"
#include "pages/matchday/push_sender_page.h"
#include "pages/desktop/slide_order_flow.h"
#include "pages/matchday/sponsors_page.h"
#include "pages/members/access_requests_page.h"
#include "pages/members/users_page.h"
#include "pages/players/players_page.h"
#include "pages/teams/teams_admin_page.h"
#include "services/net/app_error.h"
#include "ui/assets.h"
#include "ui/icon_button.h"
#include "ui/icons.h"
#include "ui/labels.h"
#include "ui/navigator.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace detail {

// A request without a status counts as pending. Blanks and letter case are ignored, so " Pending "
// is counted, while any other word, such as "approved", is not.
bool isPendingHomeRequest(const AccessRequestEntry& request)
{
    const QString status = request.status.trimmed().toLower();
    return status.isEmpty() || status == QLatin1String("pending");
}

AdminHomeTile::AdminHomeTile(const QString& icon, const QString& title, const QString& subtitle, QWidget* parent)
    : ClickableBox(parent)
    , m_title(title)
    , m_subtitle(subtitle)
{
    setObjectName(QStringLiteral("adminHomeTile"));
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 14);
    column->setSpacing(6);
    m_iconBox = new QWidget(this);
    m_iconBox->setObjectName(QStringLiteral("adminHomeTileIcon"));
    m_iconBox->setFixedSize(44, 44);
    m_iconBox->setAttribute(Qt::WA_StyledBackground);
    m_iconBox->setStyleSheet(QStringLiteral("#adminHomeTileIcon { background: %1; border-radius: 12px; }")
                                 .arg(theme::paleRose.name()));
    auto* iconRow = new QHBoxLayout(m_iconBox);
    iconRow->setContentsMargins(0, 0, 0, 0);
    iconRow->addWidget(labels::icon(icon, theme::clubRed, 24, m_iconBox), 0, Qt::AlignCenter);
    column->addWidget(m_iconBox);
    column->addSpacing(4);
    column->addWidget(labels::text(title, 16, QFont::Bold, theme::textDark, this));
    column->addWidget(labels::text(subtitle, 13, QFont::Normal, theme::textMuted, this));
    auto* open = new QHBoxLayout;
    open->setSpacing(4);
    open->addWidget(labels::text(QStringLiteral("Ouvrir"), 13, QFont::DemiBold, theme::clubRed, this));
    open->addWidget(labels::icon(QStringLiteral("arrow_forward"), theme::clubRed, 16, this));
    open->addStretch(1);
    column->addLayout(open);

    // The badge belongs to the tile but to no layout, so it can sit over the top right corner.
    // setBadgeCount() and resizeEvent() place it by hand.
    m_badge = new TextLabel(this);
    m_badge->setObjectName(QStringLiteral("adminHomeTileBadge"));
    m_badge->setAlignment(Qt::AlignCenter);
    // With a height of 22 the radius of 11 below gives half-round ends; a longer number widens the
    // badge beyond 24 and keeps that shape.
    m_badge->setMinimumSize(24, 22);
    m_badge->setStyleSheet(QStringLiteral("#adminHomeTileBadge { background: %1; color: %2; border-radius: 11px;"
                                          " font-size: 12px; font-weight: 700; padding: 0 6px; }")
                               .arg(theme::error.name(), theme::onError.name()));
    m_badge->hide();
}

// An empty text from homeBadgeText() hides the badge. The size is adjusted before the move because
// the position depends on the new width: on a tile 180 wide, a badge of 24 goes to x = 180 - 24 -
// 12 = 144.
void AdminHomeTile::setBadgeCount(int count)
{
    const QString text = homeBadgeText(count);
    m_badge->setText(text);
    m_badge->setVisible(!text.isEmpty());
    m_badge->adjustSize();
    m_badge->move(width() - m_badge->width() - 12, 12);
}

// Asks whether the badge would show if the tile did, so the answer is right even while the page
// itself is not on screen; isVisible() would then be false.
QString AdminHomeTile::badgeText() const
{
    return m_badge->isVisibleTo(this) ? m_badge->text() : QString();
}

// Keeps the badge 12 pixels from the right edge when the grid changes the tile's width, since no
// layout does it.
void AdminHomeTile::resizeEvent(QResizeEvent* event)
{
    ClickableBox::resizeEvent(event);
    m_badge->move(width() - m_badge->width() - 12, 12);
}

void AdminHomeTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::softBorder, 1.0));
    painter.setBrush(theme::cardBackground);
    // Moved in by half a pixel so that the one-pixel border falls on whole pixels and is not cut
    // off at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
}

} // namespace detail

namespace {

constexpr int kHomeHeaderHeight = 320;
constexpr QSize kHomeLogoBox(62, 62);
// Thirty pixels less than the header, so a strip of plain card background remains under the
// picture, and the gradient ends in that same colour.
constexpr int kHomePictureHeight = 290;
constexpr int kHomeBarHeight = 56;
// The bar is transparent over the header's dark picture; as the list scrolls the white tiles under
// it, it takes the navy ground (over these many pixels of scrolling), so its white arrow and title
// stay readable.
constexpr int kHomeBarFadeStart = 100;
constexpr int kHomeBarFadeLength = 100;

// The header's ground: the club picture under a dark-to-red-to-white gradient.
class homeHomeHeader : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), theme::cardBackground);
        const QRect pictureRect(0, 0, width(), kHomePictureHeight);
        // Scaling is costly, so it is repeated only when the header's width has changed or nothing
        // is held yet. If no picture can be loaded, m_scaled stays null and the navy ground is
        // used below.
        if (m_scaled.size() != pictureRect.size() || m_scaled.isNull()) {
            const QImage picture = assets::image(QString::fromLatin1(assets::kBackground));
            if (!picture.isNull()) {
                const QImage covering =
                    picture.scaled(pictureRect.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
                // The scaled picture covers the area and may exceed it in one direction, so the
                // middle is cut out. For a header 400 wide, a picture of 1160 x 580 becomes 580 x
                // 290 and loses (580 - 400) / 2 = 90 pixels on each side.
                m_scaled = covering.copy((covering.width() - pictureRect.width()) / 2,
                                         (covering.height() - pictureRect.height()) / 2, pictureRect.width(),
                                         pictureRect.height());
            }
        }
        if (!m_scaled.isNull()) {
            painter.drawImage(pictureRect.topLeft(), m_scaled);
        } else {
            painter.fillRect(pictureRect, theme::navy);
        }
        // The first two stops let some of the picture through; the last is the card background, so
        // the picture fades into the strip below without an edge.
        QLinearGradient gradient(0, 0, 0, kHomePictureHeight);
        gradient.setColorAt(0.0, theme::withAlpha(theme::navy, 235));
        gradient.setColorAt(0.55, theme::withAlpha(theme::clubRed, 215));
        gradient.setColorAt(1.0, theme::cardBackground);
        painter.fillRect(pictureRect, gradient);
    }

private:
    QImage m_scaled; // the picture cut to the header's width, kept between paints
};

// One figure of the header: the value, large, above its label, in white.
QWidget* homeStatCard(const QString& label, QLabel*& value, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("adminHomeStat"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#adminHomeStat { background: %1; border: 1px solid %2; border-radius: 16px; }")
                            .arg(theme::withAlpha(theme::onPrimary, 30).name(QColor::HexArgb),
                                 theme::withAlpha(theme::onPrimary, 60).name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(2);
    value = labels::text(QStringLiteral("0"), 26, QFont::ExtraBold, theme::onPrimary, card);
    // The label doubles as the object name, which is how statValue() finds the figure again. The
    // caller receives the label widget through `value` and keeps it for refreshFigures().
    value->setObjectName(label);
    column->addWidget(value);
    column->addWidget(labels::text(label, 13, QFont::DemiBold, theme::withAlpha(theme::onPrimary, 220), card));
    return card;
}

// The texts are read with fromLatin1(), so they have to stay plain ASCII: an accented letter in a
// UTF-8 source would show as two wrong characters.
struct homeTileSpec {
    const char* icon;
    const char* title;
    const char* subtitle;
};
// A tile's index here decides its place in the grid and the page that openTile() opens. Moving,
// adding or removing a line means adapting the cases there and the two constants below.
constexpr homeTileSpec kHomeTiles[] = {
    {"group", "Utilisateurs", "Roles et droits"},
    {"people", "Joueurs", "Effectifs et profils"},
    {"mark_email_unread", "Demandes", "Acces en attente"},
    {"notifications_active", "Push", "Messages et alertes"},
    {"groups", "Equipes", "Parametres sportifs"},
    {"workspace_premium", "Sponsors", "Partenaires et visuels"},
    {"event_note", "Calendrier", "Entrainements et matchs"},
    {"view_carousel", "Slides home", "Ordre et visibilite"},
};
// Index of "Demandes" in the table, used both for opening the page and for choosing the tile that
// carries the pending badge.
constexpr int kHomeRequestsTile = 2;
constexpr int kHomeSlidesTile = 7;

} // namespace

AdminHomePage::AdminHomePage(QStringList slideOrder, SlideOrderCallback onSlideOrderChanged, QWidget* parent)
    : QWidget(parent)
    , m_slideOrder(slideOrder)
    , m_onSlideOrderChanged(std::move(onSlideOrderChanged))
{
    setObjectName(QStringLiteral("adminHomePage"));
    // Promises Qt that paintEvent() covers the whole page, so Qt does not clear the ground first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Takes the keyboard focus when shown (until the user picks a field), so Escape reaches it.
    setFocusPolicy(Qt::ClickFocus);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    theme::setStyleProperty(m_scroll, "variant", QStringLiteral("transparent"));
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Also fills m_statValues, which refreshFigures() needs, so it has to run before the loads
    // start further down.
    column->addWidget(buildHeader());

    auto* section = new QVBoxLayout;
    section->setContentsMargins(16, 8, 16, 12);
    section->setSpacing(2);
    auto* sectionTitle = labels::text(QStringLiteral("Raccourcis").toUpper(), 15, QFont::ExtraBold, theme::textDark, content);
    sectionTitle->setObjectName(QStringLiteral("adminHomeSectionTitle"));
    section->addWidget(sectionTitle);
    column->addLayout(section);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(16, 0, 16, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    for (int i = 0; i < static_cast<int>(std::size(kHomeTiles)); ++i) {
        const homeTileSpec& spec = kHomeTiles[i];
        auto* tile = new detail::AdminHomeTile(QString::fromLatin1(spec.icon), QString::fromLatin1(spec.title),
                                               QString::fromLatin1(spec.subtitle), content);
        // The index is captured by value, as the loop variable is gone when the click comes.
        connect(tile, &ClickableBox::clicked, this, [this, i] { detachTask(openTile(i)); });
        // Two tiles to a row: index 5 goes to row 5 / 2 = 2, column 5 % 2 = 1.
        grid->addWidget(tile, i / 2, i % 2);
        m_tiles.append(tile);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    column->addSpacing(80);
    // The end of the list scrolls clear of the floating support button.
    column->addSpacing(88);
    column->addStretch(1);
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false); // setWidget() turned it on: the page paints the white ground

    // The transparent top bar over the header.
    m_bar = new QWidget(this);
    // The bar is a child of the page and not of the scrolled content, so it stays in place while
    // the list moves; resizeEvent() gives it its geometry.
    m_bar->setObjectName(QStringLiteral("adminHomeBar"));
    auto* barRow = new QHBoxLayout(m_bar);
    barRow->setContentsMargins(16, 0, 12, 0);
    barRow->setSpacing(8);
    m_back = makeRoundIconButton(QStringLiteral("arrow_back"), QStringLiteral("Retour"), theme::onPrimary, m_bar, 40, 24,
                                 theme::withAlpha(theme::onPrimary, 40));
    connect(m_back, &QToolButton::clicked, this, &AdminHomePage::goBack);
    // Hidden until showEvent() finds that there is a page to go back to.
    m_back->hide();
    barRow->addWidget(m_back);
    auto* title = labels::text(QStringLiteral("Home Admin"), 21, QFont::Bold, theme::onPrimary, m_bar);
    title->setObjectName(QStringLiteral("adminHomeTitle"));
    barRow->addWidget(title, 1);

    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &AdminHomePage::updateBarGround);
    // The scroll bar reports changes only, so the state at the top is set once by hand.
    updateBarGround(0);

    // Six loads, in this order: pending requests, support count and messages, then the figures.
    m_support = new AdminHomeSupportPanel(m_api, this);
    // Counts the pending requests and the three figures, but not the support panel's own loads. It
    // is set before the first task starts, because a task runs at once up to its first wait and
    // lowers this number when it ends.
    m_loadsRunning = 4;
    detachTask(loadPendingCount());
    m_support->start();
    // Each figure is the length of a fetched list. The functions capture nothing and take the
    // service by value, so they do not depend on the page while waiting.
    detachTask(loadFigure(
        &AdminHomePage::m_usersCount,
        [](ApiService api) -> QCoro::Task<int> { co_return static_cast<int>((co_await api.getUsers()).users.size()); },
        "counting the accounts for the home"));
    detachTask(loadFigure(
        &AdminHomePage::m_playersCount,
        [](ApiService api) -> QCoro::Task<int> { co_return static_cast<int>((co_await api.getPlayers()).players.size()); },
        "counting the players for the home"));
    detachTask(loadFigure(
        &AdminHomePage::m_teamsCount,
        [](ApiService api) -> QCoro::Task<int> { co_return static_cast<int>((co_await api.getCustomTeams()).teams.size()); },
        "counting the teams for the home"));
}

QWidget* AdminHomePage::buildHeader()
{
    auto* header = new homeHomeHeader;
    header->setObjectName(QStringLiteral("adminHomeHeader"));
    header->setFixedHeight(kHomeHeaderHeight);
    auto* outer = new QVBoxLayout(header);
    // The top margin leaves the card 78 - 56 = 22 pixels below the floating bar when the list is
    // at its top.
    outer->setContentsMargins(16, 78, 16, 0);
    auto* card = new QWidget(header);
    card->setObjectName(QStringLiteral("adminHomeHeaderCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#adminHomeHeaderCard { background: %1; border: 1px solid %2; border-radius: 22px; }")
                            .arg(theme::withAlpha(theme::navy, 110).name(QColor::HexArgb),
                                 theme::withAlpha(theme::onPrimary, 50).name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(14);
    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    auto* logo = new TextLabel(card);
    logo->setFixedSize(kHomeLogoBox);
    // Asked for with the screen's pixel ratio so that it is sharp on dense displays. Without a
    // picture the label stays empty but keeps its fixed size, so the texts beside it do not move.
    const QImage picture = assets::fittedLogo(QByteArray(), kHomeLogoBox, logo->devicePixelRatioF()).image;
    if (!picture.isNull()) {
        logo->setPixmap(QPixmap::fromImage(picture));
    }
    logo->setAlignment(Qt::AlignCenter);
    top->addWidget(logo);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(labels::text(QStringLiteral("Pannel Admin"), 22, QFont::ExtraBold, theme::onPrimary, card));
    auto* line = labels::text(QStringLiteral("Gestion premium du club, des matchs et des supports."), 14, QFont::Normal,
                              theme::withAlpha(theme::onPrimary, 225), card);
    line->setWordWrap(true);
    texts->addWidget(line);
    top->addLayout(texts, 1);
    column->addLayout(top);
    auto* stats = new QHBoxLayout;
    stats->setSpacing(10);
    // The order here must match the `values` array in refreshFigures(), which pairs figures and
    // labels by position.
    for (const QString& label : {QStringLiteral("Utilisateurs"), QStringLiteral("Joueurs"), QStringLiteral("Equipes")}) {
        QLabel* value = nullptr;
        stats->addWidget(homeStatCard(label, value, card), 1);
        m_statValues.append(value);
    }
    column->addLayout(stats);
    outer->addWidget(card);
    outer->addStretch(1);
    return header;
}

// Compares the exact title and returns null when no tile has it, so callers have to test the
// result.
detail::AdminHomeTile* AdminHomePage::tile(const QString& title) const
{
    for (detail::AdminHomeTile* tile : m_tiles) {
        if (tile->title() == title) {
            return tile;
        }
    }
    return nullptr;
}

// Looks the figure up by the object name given in homeStatCard(); an unknown label gives an empty
// text, which differs from a figure of "0".
QString AdminHomePage::statValue(const QString& label) const
{
    for (QLabel* value : m_statValues) {
        if (value->objectName() == label) {
            return value->text();
        }
    }
    return {};
}

void AdminHomePage::refreshFigures()
{
    // Same order as the labels in buildHeader(). The loop runs over the labels, so a fourth one
    // without a fourth value here would read past the array.
    const int values[] = {m_usersCount, m_playersCount, m_teamsCount};
    for (int i = 0; i < m_statValues.size(); ++i) {
        m_statValues.at(i)->setText(QString::number(values[i]));
    }
    m_tiles.at(kHomeRequestsTile)->setBadgeCount(m_pendingCount);
    // Sent after each load that updates the page, even if no number changed, and only once the
    // labels and the badge are up to date.
    Q_EMIT figuresChanged();
}

void AdminHomePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Neither the scroll area nor the bar is in a layout, so both are sized here. They overlap on
    // purpose: the list takes the full height and the bar is raised over its top.
    m_scroll->setGeometry(rect());
    m_bar->setGeometry(0, 0, width(), kHomeBarHeight);
    m_bar->raise();
    m_support->place();
}

void AdminHomePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const Navigator* navigator = Navigator::of(this);
    // Worked out at each show and not in the constructor, because it depends on where the page
    // stands in the navigator. The conditions are those of goBack(), so a visible button has
    // something to do.
    m_back->setVisible(navigator != nullptr && navigator->canPop() && navigator->currentPage() == this);
    // Focus is left alone when it is already on a widget inside the page. Otherwise the page takes
    // it, or Escape would not reach keyPressEvent().
    if (QWidget* focused = QApplication::focusWidget(); focused == nullptr || !isAncestorOf(focused)) {
        setFocus(Qt::OtherFocusReason);
    }
}

void AdminHomePage::updateBarGround(int scrolled)
{
    // Up to 100 pixels of scrolling the result is 0; at 150 it is (150 - 100) / 100 = 0.5, an
    // alpha of 128; from 200 on it stays at 1. The clamp keeps the alpha within 0 to 255.
    const qreal opacity = std::clamp((scrolled - kHomeBarFadeStart) / qreal(kHomeBarFadeLength), 0.0, 1.0);
    QPalette palette = m_bar->palette();
    palette.setColor(QPalette::Window, theme::withAlpha(theme::navy, qRound(opacity * 255)));
    m_bar->setPalette(palette);
    // The fill uses the palette's Window colour set just above. It is switched off at zero, so
    // that nothing is painted over the header.
    m_bar->setAutoFillBackground(opacity > 0);
}

void AdminHomePage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    // An open support panel takes the first Escape. The focus then returns to the page, since it
    // may have been inside the panel that has just closed.
    if (m_support->isOpen()) {
        m_support->closeSupportPanel();
        setFocus(Qt::OtherFocusReason); // a second Escape closes the home
    } else {
        goBack();
    }
    // Marks the key as handled, so that a parent widget does not react to the same Escape.
    event->accept();
}

void AdminHomePage::goBack()
{
    Navigator* navigator = Navigator::of(this);
    // Does nothing when there is no page below, or when another page lies on top, which a pop
    // would otherwise close instead of this one.
    if (navigator != nullptr && navigator->canPop() && navigator->currentPage() == this) {
        navigator->pop();
    }
}

void AdminHomePage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The scroll area and its content are transparent, so this fill is the ground seen behind the
    // tiles, and it has to cover the full rectangle.
    painter.fillRect(rect(), theme::cardBackground);
}

// ---- figures ----

QCoro::Task<> AdminHomePage::loadFigure(int AdminHomePage::*figure, std::function<QCoro::Task<int>(ApiService)> count,
                                        const char* what)
{
    // `figure` names the member to write, which lets one coroutine serve all three figures. It is
    // used only through `self`, after the wait, when the page is known to exist.
    QPointer<AdminHomePage> self(this);
    int value = 0;
    try {
        value = co_await count(m_api);
    } catch (...) {
        // A failed load is logged and goes on with 0, so the figure shows 0 and the load still
        // counts as finished.
        logFailure(lcUi(), what, std::current_exception());
    }
    if (self) {
        // Figure and counter are both updated before refreshFigures(), because that sends
        // figuresChanged() and its listeners may read them.
        self->*figure = value;
        --self->m_loadsRunning;
        self->refreshFigures();
    }
}

QCoro::Task<> AdminHomePage::loadPendingCount()
{
    QPointer<AdminHomePage> self(this);
    // Numbers the runs, so that an older answer arriving late can be told from the newest one. If
    // run 1 answers after run 2 has started, 1 no longer equals m_pendingGeneration and its count
    // is dropped.
    const int generation = ++m_pendingGeneration;
    ApiService api = m_api;
    int count = 0;
    try {
        const QList<AccessRequestEntry> requests = co_await api.getAccessRequests();
        count = static_cast<int>(std::count_if(requests.begin(), requests.end(), &detail::isPendingHomeRequest));
    } catch (...) {
        logFailure(lcUi(), "counting the access requests for the home", std::current_exception());
    }
    if (!self) {
        co_return;
    }
    // Only the first run, started by the constructor, is part of the four loads. It is counted off
    // even when its answer is outdated, or m_loadsRunning would never reach zero.
    if (generation == 1) {
        --self->m_loadsRunning;
    }
    if (generation == self->m_pendingGeneration) {
        self->m_pendingCount = count; // the previous count stays shown until then
        self->refreshFigures();
    }
}

// Starts a further run without waiting for it and without raising m_loadsRunning.
void AdminHomePage::refreshPendingCount()
{
    detachTask(loadPendingCount());
}

// ---- shortcuts ----

QCoro::Task<> AdminHomePage::openTile(int index)
{
    QPointer<AdminHomePage> self(this);
    QPointer<Navigator> navigator = Navigator::of(this);
    // A click is ignored unless this page is on top, so a quick second click does not push another
    // page over the one just opened.
    if (!navigator || navigator->currentPage() != this) {
        co_return;
    }
    QWidget* page = nullptr;
    switch (index) {
    case 0:
        page = new UsersPage(false, QString());
        break;
    case 1:
        page = new PlayersPage;
        break;
    // Waits for the requests page to close, because requests may have been dealt with there and
    // the badge must be counted again. The home itself may be gone by then, hence the test of
    // `self`.
    case kHomeRequestsTile:
        (void)co_await navigator->pushForResult(new AccessRequestsPage(false));
        if (self) {
            self->refreshPendingCount();
        }
        co_return;
    case 3:
        page = new PushSenderPage;
        break;
    case 4:
        page = new TeamsAdminPage;
        break;
    case 5:
        page = new SponsorsPage;
        break;
    case 6:
        page = new EventsPage;
        break;
    case kHomeSlidesTile:
        co_await openSlides();
        co_return;
    // An index without a case opens nothing, so a tile added to the table stays without effect
    // until it gets one here.
    default:
        co_return;
    }
    // The cases that wait return by themselves, so nothing has been awaited on the way here and
    // the navigator tested at the top is still there.
    navigator->push(page);
}

QCoro::Task<> AdminHomePage::openSlides()
{
    // Passes the addresses of the page's own order and callback, not copies: whatever is written
    // there is what the next opening starts from. Both must therefore outlive the editing.
    co_await editAndKeepSlideOrder(this, &m_slideOrder, &m_onSlideOrderChanged);
}

void AdminHomePage::prepareLogo(qreal ratio)
{
    // Makes the same request as buildHeader() and drops the picture, so it serves only for what
    // the assets code keeps of it. For that, `ratio` has to be the pixel ratio the header will ask
    // with.
    assets::fittedLogo(QByteArray(), kHomeLogoBox, ratio);
}
