/*
 * Shows the accounts as a scrolling list of painted cards under an app bar and a row of role
 * filter pills. The owner hands a complete state to present(), which picks the progress, message
 * or content layer and passes the accounts on to the list model. The delegate paints each card
 * from that model and hit-tests its two buttons with the same geometry, so a card needs no widgets
 * of its own. Clicks, typing and pill toggles leave as signals, and their effect comes back with
 * the next present(). Layers are chosen by stack index, so the order in which the constructor adds
 * them matters.
 */
#include "pages/members/users_full_page.h"

#include "pages/members/user_labels.h"
#include "ui/assets.h"
#include "ui/fade_in.h"
#include "ui/filter_pill.h"
#include "ui/icon_button.h"
#include "ui/icons.h"
#include "ui/initials_avatar.h"
#include "ui/pill_strip.h"
#include "ui/progress_ring.h"
#include "ui/search_pill.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>

namespace detail {

namespace {

// All card sizes are in pixels. In a card 76 high the 40 pixel buttons get 18 above and below, and
// the 48 pixel avatar gets 14.
constexpr int kUserCardHeight = 76;
constexpr int kUserCardGap = 12; // between two cards
constexpr int kUserCardSideMargin = 16;
constexpr int kUserCardButton = 40;
constexpr int kUserCardAvatar = 48;
constexpr int kSearchFadeMs = 180;

// Works on copies of the label's own font and palette, so the family and the other colours stay as
// they were. setColor() without a colour group covers the active, inactive and disabled states
// alike.
void setWhiteText(QLabel* label, int pixelSize, QFont::Weight weight)
{
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Model and delegate

void UserCardModel::setUsers(QList<UserEntry> users, QSet<QString> busyUserIds)
{
    // The sizes are compared first because std::equal reads as many elements from m_users as the
    // new list has. Only ids and their order count here: a changed name, role or status still
    // takes the repaint path.
    const bool sameRows = users.size() == m_users.size() &&
                          std::equal(users.begin(), users.end(), m_users.begin(),
                                     [](const UserEntry& a, const UserEntry& b) { return a.id == b.id; });
    if (sameRows) {
        // The same accounts (a busy mark changed, say): repaint them, keep the scroll position.
        m_users = std::move(users);
        m_busy = std::move(busyUserIds);
        // An empty list has no last row to name in dataChanged(), so nothing is emitted for it.
        if (!m_users.isEmpty()) {
            Q_EMIT dataChanged(index(0), index(static_cast<int>(m_users.size()) - 1));
        }
        return;
    }
    // Another set of accounts or another order: rows can't be matched one to one, so the view is
    // told to drop what it knows. Both lists must change between the begin and end calls, or the
    // view could read rows that no longer exist.
    beginResetModel();
    m_users = std::move(users);
    m_busy = std::move(busyUserIds);
    endResetModel();
}

int UserCardModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: only the invalid root index has rows, an account has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_users.size());
}

QVariant UserCardModel::data(const QModelIndex& index, int role) const
{
    // The upper bound also catches an index kept from a longer list.
    if (!index.isValid() || index.row() >= m_users.size()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        return userIdentityLabel(m_users.at(index.row()));
    }
    return {};
}

// The model is held without ownership and must outlive the delegate. Painting and hit-testing use
// the view's row numbers directly in it, so the view has to show this very model; a sorting or
// filtering proxy in between would pair cards with the wrong accounts.
UserCardDelegate::UserCardDelegate(UserCardModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{}

// The one source of the button geometry: paint(), editorEvent() and helpEvent() all call it, so
// what is drawn is what reacts. QRect::right() is the last pixel inside, hence the + 1. For an
// item from x 0 to 359, `right` is 345; the ban button covers 306 to 345 and the settings button
// 262 to 301, which leaves 4 pixels between them.
QRect UserCardDelegate::buttonRect(const QRect& itemRect, Button button)
{
    const int right = itemRect.right() - 14;
    const int top = itemRect.top() + (itemRect.height() - kUserCardButton) / 2;
    const int left =
        button == Button::Ban ? right - kUserCardButton + 1 : right - 2 * kUserCardButton - 4 + 1;
    return {left, top, kUserCardButton, kUserCardButton};
}

QSize UserCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), kUserCardHeight};
}

void UserCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const UserEntry& user = m_model->userAt(index.row());
    const bool busy = m_model->isBusy(index.row());
    const QRect card = option.rect;
    // The view uses the same painter for the cards that follow, so the pen, brush, font and hints
    // set here are undone by restore() at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setPen(Qt::NoPen);
    // The shadow goes first and the card over it. Its bottom edge lies 2 pixels below the card, so
    // a thin rim shows there, in the spacing between two cards.
    painter->setBrush(theme::withAlpha(theme::shadow, 40));
    painter->drawRoundedRect(QRectF(card).adjusted(1, 3, -1, 2), 20, 20);
    painter->setBrush(theme::withAlpha(theme::cardBackground, 246));
    painter->drawRoundedRect(QRectF(card), 20, 20);

    const QString identity = userIdentityLabel(user);
    // The role is compared in lower case, so "Admin" counts too. Without that role an invalid
    // colour is passed to the avatar in place of the ring colour.
    bool admin = false;
    for (const QString& role : user.roles) {
        admin = admin || role.toLower() == QLatin1String("admin");
    }
    const QRectF avatar(card.left() + 16, card.top() + (card.height() - kUserCardAvatar) / 2.0,
                        kUserCardAvatar, kUserCardAvatar);
    InitialsAvatar::paintInitials(*painter, avatar, displayInitials(identity), theme::navy,
                                  admin ? theme::adminRing : QColor());

    // The text takes what the avatar and the buttons leave. With an item from x 0 to 359 it runs
    // from 78 (16 + 48 + 14) to 252 (the settings button at 262, less 10), so 174 pixels, and
    // longer text ends in an ellipsis.
    const int textLeft = static_cast<int>(avatar.right()) + 14;
    const int textRight = buttonRect(card, Button::Settings).left() - 10;
    QFont nameFont = option.font;
    nameFont.setPixelSize(16);
    nameFont.setWeight(QFont::Bold);
    painter->setFont(nameFont);
    painter->setPen(theme::textDark);
    const QFontMetrics nameMetrics(nameFont);
    const QRect nameBox(textLeft, card.top() + 16, textRight - textLeft, nameMetrics.height());
    painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(identity, Qt::ElideRight, nameBox.width()));
    QFont lineFont = option.font;
    lineFont.setPixelSize(13);
    // A ban takes over the second line: the word replaces the roles and is drawn bold and red.
    lineFont.setWeight(user.isBanned() ? QFont::Bold : QFont::Normal);
    painter->setFont(lineFont);
    painter->setPen(user.isBanned() ? theme::clubRed : theme::textMuted);
    const QFontMetrics lineMetrics(lineFont);
    const QRect lineBox(textLeft, nameBox.bottom() + 5, nameBox.width(), lineMetrics.height());
    const QString second = user.isBanned() ? QStringLiteral("Bannis") : rolesLabel(user);
    painter->drawText(lineBox, Qt::AlignLeft | Qt::AlignVCenter,
                      lineMetrics.elidedText(second, Qt::ElideRight, lineBox.width()));

    // The strings drawn from here on are glyph names of the icon font, not words to translate. A
    // busy account gets fainter glyphs, in step with editorEvent(), which ignores clicks on it.
    painter->setFont(::icons::font(22));
    painter->setPen(busy ? theme::textFaint : theme::textMuted);
    painter->drawText(buttonRect(card, Button::Settings), Qt::AlignCenter, QStringLiteral("settings"));
    if (user.isBanned()) {
        painter->setPen(busy ? theme::textFaint : theme::success);
        painter->drawText(buttonRect(card, Button::Ban), Qt::AlignCenter, QStringLiteral("how_to_reg"));
    } else {
        painter->setPen(busy ? theme::textFaint : theme::textMuted);
        painter->drawText(buttonRect(card, Button::Ban), Qt::AlignCenter, QStringLiteral("block"));
    }
    painter->restore();
}

// The cards have no button widgets, so a click is recognised here: a left release inside one of
// the button rectangles. Returning false leaves the event to the view's own handling.
bool UserCardDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease || !index.isValid()) {
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || m_model->isBusy(index.row())) {
        return false;
    }
    const QPoint at = mouse->position().toPoint();
    // A copy, not a reference into the model: a slot connected to the signals may lead to
    // setUsers(), which replaces the list while the signal is still being delivered.
    const UserEntry user = m_model->userAt(index.row());
    if (buttonRect(option.rect, Button::Settings).contains(at)) {
        Q_EMIT settingsRequested(user);
        return true;
    }
    if (buttonRect(option.rect, Button::Ban).contains(at)) {
        Q_EMIT toggleBanRequested(user);
        return true;
    }
    return false;
}

// The tip depends on the button under the pointer, and for the ban button on the account's status,
// so it is worked out at each request. Elsewhere on the card a tip still showing is hidden and the
// event counts as handled; other help events go to the base class.
bool UserCardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        QString tip;
        if (buttonRect(option.rect, Button::Settings).contains(event->pos())) {
            tip = QStringLiteral("Parametres");
        } else if (buttonRect(option.rect, Button::Ban).contains(event->pos())) {
            tip = m_model->userAt(index.row()).isBanned() ? QStringLiteral("Debannir")
                                                          : QStringLiteral("Bannir");
        }
        if (!tip.isEmpty()) {
            QToolTip::showText(event->globalPos(), tip, view);
            return true;
        }
        QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// ---------------------------------------------------------------------------------------------
// Page

UsersFullPage::UsersFullPage(QWidget* parent)
    : QWidget(parent)
    , m_model(new UserCardModel(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // App bar.
    auto* bar = new QWidget(this);
    bar->setFixedHeight(64);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 8, 16, 8);
    barRow->setSpacing(8);
    m_back = new IconButton(QStringLiteral("arrow_back"), Qt::white, QStringLiteral("Retour"), bar);
    m_back->setDiameter(40);
    m_back->setGlyphSize(24);
    barRow->addWidget(m_back);
    auto* title = new TextLabel(QStringLiteral("Utilisateurs"), bar);
    setWhiteText(title, 21, QFont::Bold);
    barRow->addWidget(title);
    barRow->addStretch(1);

    m_searchButton = new IconButton(QStringLiteral("search"), Qt::white, QStringLiteral("Rechercher"), bar);
    m_searchButton->setDiameter(40);
    m_searchButton->setGlyphSize(24);
    barRow->addWidget(m_searchButton);
    const SearchPill pill = makeSearchPill(bar, QStringLiteral("Rechercher un utilisateur"), QStringLiteral("Fermer la recherche"));
    m_searchBox = pill.box;
    m_searchField = pill.field;
    m_closeSearch = pill.close;
    barRow->addWidget(m_searchBox);
    m_refresh = new IconButton(QStringLiteral("refresh"), Qt::white, QStringLiteral("Actualiser"), bar);
    m_refresh->setDiameter(40);
    m_refresh->setGlyphSize(24);
    barRow->addWidget(m_refresh);
    column->addWidget(bar);

    // Body.
    m_body = new QStackedWidget(this);
    // Index 0 of the body, which present() and isShowingProgress() rely on. As the first layer
    // added it is also the current one before the first present().
    auto* progressPage = new QWidget(m_body);
    auto* progressColumn = new QVBoxLayout(progressPage);
    m_progress = new ProgressRing(progressPage);
    m_progress->setColor(Qt::white);
    progressColumn->addWidget(m_progress, 0, Qt::AlignCenter);
    m_body->addWidget(progressPage);

    // Index 1 of the body: the centred message, for a failed load or an answer without accounts.
    auto* messagePage = new QWidget(m_body);
    auto* messageColumn = new QVBoxLayout(messagePage);
    m_message = new TextLabel(messagePage);
    m_message->setAlignment(Qt::AlignCenter);
    setWhiteText(m_message, 16, QFont::Bold);
    messageColumn->addWidget(m_message, 0, Qt::AlignCenter);
    m_body->addWidget(messagePage);

    m_content = new QWidget(m_body);
    auto* contentColumn = new QVBoxLayout(m_content);
    contentColumn->setContentsMargins(0, 4, 0, 0);
    contentColumn->setSpacing(8);
    const PillStrip strip = makePillStrip(m_content, QMargins(kUserCardSideMargin, 0, kUserCardSideMargin, 0));
    // Each pill carries its key in its object name, behind the prefix "pill_"; present() and
    // pill() read it back from there. The lambda copies the key, since the loop variable is gone
    // when the click comes.
    for (const QString& key : roleFilterKeys()) {
        auto* pill = new FilterPill(roleFilterIcon(key), roleFilterLabel(key), strip.row->parentWidget());
        pill->setObjectName(QStringLiteral("pill_") + key);
        connect(pill, &QAbstractButton::clicked, this, [this, key] { Q_EMIT roleFilterToggled(key); });
        strip.row->addWidget(pill);
        m_pills.append(pill);
    }
    strip.row->addStretch(1);
    // The strip takes its height from the first pill, so roleFilterKeys() must give at least one
    // key.
    strip.scroll->setFixedHeight(m_pills.first()->sizeHint().height() + 4);
    contentColumn->addWidget(strip.scroll);

    m_listStack = new QStackedWidget(m_content);
    m_cards = new QListView(m_listStack);
    m_cards->setFrameShape(QFrame::NoFrame);
    m_cards->setModel(m_model);
    m_delegate = new UserCardDelegate(m_model, m_cards);
    m_cards->setItemDelegate(m_delegate);
    // Lets the view measure one card instead of each; this holds because sizeHint() gives every
    // card the same height.
    m_cards->setUniformItemSizes(true);
    m_cards->setSpacing(kUserCardGap / 2);
    m_cards->setSelectionMode(QAbstractItemView::NoSelection);
    m_cards->setFocusPolicy(Qt::NoFocus);
    m_cards->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_cards->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cards->setMouseTracking(true);
    theme::setStyleProperty(m_cards, "variant", QStringLiteral("transparent"));
    m_cards->viewport()->setAutoFillBackground(false);
    // Index 0 of the inner stack holds the cards, index 1 the "no match" text. The pills lie
    // outside this stack, so they stay in reach when a filter leaves no account.
    auto* cardsHost = new QWidget(m_listStack);
    auto* cardsColumn = new QVBoxLayout(cardsHost);
    // The list's own spacing adds half a gap around each card.
    cardsColumn->setContentsMargins(kUserCardSideMargin - kUserCardGap / 2, 0,
                                    kUserCardSideMargin - kUserCardGap / 2, 0);
    cardsColumn->addWidget(m_cards);
    m_listStack->addWidget(cardsHost);
    auto* noMatchPage = new QWidget(m_listStack);
    auto* noMatchColumn = new QVBoxLayout(noMatchPage);
    noMatchColumn->setContentsMargins(kUserCardSideMargin, 6, kUserCardSideMargin, 0);
    m_noMatch = new TextLabel(QStringLiteral("Aucun utilisateur ne correspond a la recherche."), noMatchPage);
    m_noMatch->setObjectName(QStringLiteral("usersNoMatch"));
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_noMatch->setWordWrap(true);
    noMatchColumn->addWidget(m_noMatch);
    noMatchColumn->addStretch(1);
    m_listStack->addWidget(noMatchPage);
    contentColumn->addWidget(m_listStack, 1);
    m_body->addWidget(m_content);
    column->addWidget(m_body, 1);

    connect(m_back, &QAbstractButton::clicked, this, &UsersFullPage::backRequested);
    connect(m_searchButton, &QAbstractButton::clicked, this, &UsersFullPage::searchToggled);
    connect(m_closeSearch, &QAbstractButton::clicked, this, &UsersFullPage::searchToggled);
    connect(m_refresh, &QAbstractButton::clicked, this, &UsersFullPage::refreshRequested);
    connect(m_searchField, &QLineEdit::textChanged, this, &UsersFullPage::searchTextEdited);
    connect(m_delegate, &UserCardDelegate::settingsRequested, this, &UsersFullPage::settingsRequested);
    connect(m_delegate, &UserCardDelegate::toggleBanRequested, this, &UsersFullPage::toggleBanRequested);
}

// Applies the state from the outside in. The search field and the refresh button are set first
// because they count in every state, also while loading. Loading wins over a failure, and a
// failure over an empty answer. The early returns leave the pills and cards as they were, hidden
// behind the other layer.
void UsersFullPage::present(const UsersFullPageState& state)
{
    showSearch(state.searchOpen);
    m_refresh->setEnabled(!state.loading);
    if (state.loading) {
        m_body->setCurrentIndex(0);
        return;
    }
    if (state.failed || state.noAccounts) {
        m_message->setText(state.failed ? QStringLiteral("Erreur de chargement.")
                                        : QStringLiteral("Aucun utilisateur."));
        m_body->setCurrentIndex(1);
        return;
    }
    for (FilterPill* pill : std::as_const(m_pills)) {
        // Cuts off the five characters of "pill_": "pill_coach" would be compared as "coach".
        pill->setSelected(state.roleFilters.contains(pill->objectName().mid(5)));
    }
    m_model->setUsers(state.users, state.busyUserIds);
    m_listStack->setCurrentIndex(state.users.isEmpty() ? 1 : 0);
    m_body->setCurrentWidget(m_content);
}

void UsersFullPage::showSearch(bool open)
{
    // present() runs at every change, so an unchanged flag has to end here; otherwise the fade
    // would start again at each of them.
    if (open == m_searchOpen) {
        return;
    }
    m_searchOpen = open;
    m_searchButton->setVisible(!open);
    m_searchBox->setVisible(open);
    fadeIn(open ? m_searchBox : static_cast<QWidget*>(m_searchButton), kSearchFadeMs);
}

// Returns null for a key that has no pill.
FilterPill* UsersFullPage::pill(const QString& key) const
{
    for (FilterPill* pill : m_pills) {
        if (pill->objectName() == QStringLiteral("pill_") + key) {
            return pill;
        }
    }
    return nullptr;
}

bool UsersFullPage::isShowingProgress() const
{
    return m_body->currentIndex() == 0;
}

QString UsersFullPage::messageText() const
{
    // The label keeps its last text when another layer shows, so the layer decides, not the text.
    return m_body->currentIndex() == 1 ? m_message->text() : QString();
}

bool UsersFullPage::isShowingNoMatch() const
{
    // Both stacks are tested because the inner one keeps its index while the body shows progress
    // or a message.
    return m_body->currentWidget() == m_content && m_listStack->currentIndex() == 1;
}

QRect UsersFullPage::cardRect(int row) const
{
    return m_cards->visualRect(m_model->index(row));
}

// Scaling is done once per size and the result kept, so that paintEvent() only has to draw it. The
// expanding mode fills the page and lets the picture stick out on one axis: a picture of 1600 x
// 900 on a page of 400 x 800 becomes 1422 x 800. Without a picture the pixmap stays null.
void UsersFullPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QPixmap picture = assets::pixmap(QString::fromLatin1(assets::kBackground));
    m_background = picture.isNull()
                       ? QPixmap()
                       : picture.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
}

void UsersFullPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::navy);
    if (!m_background.isNull()) {
        // Centres the picture; the offset is negative on the axis that sticks out. For 1422 pixels
        // on a width of 400 it is -511, so both sides are cut equally.
        const QPoint offset((width() - m_background.width()) / 2, (height() - m_background.height()) / 2);
        painter.drawPixmap(offset, m_background);
    }
    // The shade is drawn over the whole page, nearly opaque, so the picture only shines through
    // faintly, a little more at the top (0.90) than at the bottom (0.96). Without a picture it
    // lies on the plain navy.
    QLinearGradient shade(0, 0, 0, height());
    QColor top = theme::clubRed;
    top.setAlphaF(0.90);
    QColor bottom = theme::navy;
    bottom.setAlphaF(0.96);
    shade.setColorAt(0, top);
    shade.setColorAt(1, bottom);
    painter.fillRect(rect(), shade);
}

} // namespace detail
