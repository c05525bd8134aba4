/*
 * Shows a list of players as pages of cards under a header, and turns clicks on them into signals.
 * The constructor and setInputs() store the list, and showPage() picks a page and has
 * rebuildCards() refill the cards already there, dropping or adding what differs. Cards still to
 * be made are the range from m_nextCard to m_cardsEnd, which addCardsInSteps() works through over
 * several event loop turns. Status clicks open a dialog, and its answer is emitted for the owner
 * to apply; the list itself changes only through setInputs(). m_busy blocks a second change
 * meanwhile.
 */
#include "pages/players/admin_players_roster_content.h"

#include "core/detached_task.h"
#include "core/log.h"
#include "core/loop_turn.h"
#include "core/paging.h"
#include "pages/players/admin_player_status_dialogs.h"
#include "pages/players/player_screen_parts.h"
#include "services/net/app_error.h"
#include "ui/buttons.h"
#include "ui/clickable_box.h"
#include "ui/confirm_dialog.h"
#include "ui/elided_label.h"
#include "ui/flow_layout.h"
#include "ui/icons.h"
#include "ui/initials_avatar.h"
#include "ui/labels.h"
#include "ui/pager.h"
#include "ui/pill.h"
#include "ui/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using RosterStatus = detail::RosterPlayerCard::Status;

namespace {

// Fixed in the wide layout so that the category column starts at the same place on each card: 20
// of margin, 280 of identity and 16 of spacing put it at 316.
constexpr int kRosterIdentityWidth = 280;
constexpr int kRosterCardGap = 18;
// Cards made on one turn of the event loop while the first page fills.
constexpr int kCardsPerTurn = 1;

// The card's delete button: a trash icon, red on pale pink, painted (a style sheet per card would
// cost more than the rest of the card).
class RosterDeleteButton : public QAbstractButton {
public:
    explicit RosterDeleteButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("rosterDeleteButton"));
        setToolTip(QStringLiteral("Supprimer"));
        setCursor(Qt::PointingHandCursor);
        setFixedSize(34, 34);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::linkedBadgeBackground);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
        // The 18 pixel icon is centred in the 34 pixel button: (34 - 18) / 2 = 8 on each side. The
        // device pixel ratio is passed on so that the icon is drawn for the screen's real
        // resolution.
        painter.drawPixmap(QRect(8, 8, 18, 18),
                           ::icons::pixmap(QStringLiteral("delete"), theme::clubRed, 18, devicePixelRatioF()));
    }
};

// A caption in capitals over a value.
QWidget* rosterStatusColumn(const QString& caption, QWidget* value, QWidget* parent)
{
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(labels::text(caption.toUpper(), 11, QFont::Bold, theme::textFaint, column));
    // The layout belongs to column, so adding the value makes column its parent in place of the
    // one it was created with.
    layout->addWidget(value);
    return column;
}

} // namespace

namespace detail {

// Creates the widgets with empty texts, lets setPlayer() fill them, then arranges them for one of
// two layouts. The layout is fixed for the card's life, which is why rebuildCards() makes new
// cards when the list switches between wide and compact, but refills them otherwise.
RosterPlayerCard::RosterPlayerCard(const AdminPlayerProfileData& player, bool compact, QWidget* parent)
    : CardFrame(parent)
    , m_compact(compact)
{
    setObjectName(QStringLiteral("rosterPlayerCard"));
    setCursor(Qt::PointingHandCursor);

    // Identity: avatar, name and birth date.
    auto* identity = new QWidget(this);
    auto* identityRow = new QHBoxLayout(identity);
    identityRow->setContentsMargins(0, 0, 0, 0);
    identityRow->setSpacing(12);
    m_avatar = new InitialsAvatar(48, identity);
    identityRow->addWidget(m_avatar);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    m_name = new ElidedLabel(QString(), identity);
    m_name->setObjectName(QStringLiteral("rosterName"));
    labels::style(m_name, 15, QFont::Bold, theme::textDark);
    m_birth = new ElidedLabel(QString(), identity);
    labels::style(m_birth, 12, QFont::Normal, theme::textMuted);
    names->addWidget(m_name);
    names->addWidget(m_birth);
    identityRow->addLayout(names, 1);
    // Clicks on the avatar and names fall through to the card, whose mouseReleaseEvent() opens the
    // player. The attribute covers the child widgets too.
    identity->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_category = new ElidedLabel(QString(), this);
    m_category->setObjectName(QStringLiteral("rosterCategory"));
    labels::style(m_category, 14, QFont::DemiBold, theme::textDark);
    QWidget* category = rosterStatusColumn(QStringLiteral("Categorie"), m_category, this);
    category->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The licence, certificate and payment values, in that order; their icons and labels are set
    // by setPlayer().
    const QStringList captions = {QStringLiteral("Licence"), QStringLiteral("Certificat"),
                                  QStringLiteral("Paiement")};
    QList<QWidget*> columns;
    for (int i = 0; i < captions.size(); ++i) {
        StatusValue value;
        value.box = new ClickableBox(this);
        value.box->setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(value.box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        value.icon = labels::icon(QString(), theme::textDark, 18, value.box);
        row->addWidget(value.icon);
        value.text = labels::text(QString(), 14, QFont::Bold, theme::textDark, value.box);
        // Lets a click on the text reach the box under it, which is what emits clicked().
        value.text->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(value.text);
        row->addStretch(1);
        // The loop index becomes the status, so the captions, m_statusValues and the states array
        // in setPlayer() must stay in the order of the Status enumeration. Changing one alone
        // would open the wrong dialog or show a value under another caption.
        const auto kind = static_cast<RosterStatus>(i);
        connect(value.box, &ClickableBox::clicked, this, [this, kind] { Q_EMIT statusTapped(kind); });
        m_statusValues.append(value);
        columns.append(rosterStatusColumn(captions.at(i), value.box, this));
    }

    m_badge = new Pill(QString(), theme::clubRed, theme::linkedBadgeBackground, this);
    m_badge->setObjectName(QStringLiteral("linkedBadge"));
    m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Comes after the avatar, labels, status values and badge exist, since setPlayer() writes to
    // them without checks.
    setPlayer(player);

    m_delete = new RosterDeleteButton(this);
    connect(m_delete, &QAbstractButton::clicked, this, &RosterPlayerCard::deleteRequested);

    if (!compact) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(20, 16, 20, 16);
        row->setSpacing(16);
        identity->setFixedWidth(kRosterIdentityWidth);
        row->addWidget(identity);
        // Spare width is shared by stretch factor: 3 for the category and 2 for each of the three
        // statuses, so about 3/9 and 2/9 of it. The identity, badge and delete button take no
        // share.
        row->addWidget(category, 3);
        for (QWidget* column : columns) {
            row->addWidget(column, 2);
        }
        row->addWidget(m_badge);
        row->addWidget(m_delete);
        return;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(14);
    auto* top = new QHBoxLayout;
    top->addWidget(identity, 1);
    top->addWidget(m_delete, 0, Qt::AlignTop);
    column->addLayout(top);
    // The compact layout keeps the identity and delete button on a first row and puts the rest in
    // a flow. Its columns get fixed widths, since there are no stretch factors here to size them.
    auto* flowBox = new QWidget(this);
    auto* flow = new FlowLayout(flowBox, 24, 16);
    flow->setContentsMargins(0, 0, 0, 0);
    category->setFixedWidth(150);
    flow->addWidget(category);
    for (QWidget* status : columns) {
        status->setFixedWidth(110);
        flow->addWidget(status);
    }
    flow->addWidget(m_badge);
    column->addWidget(flowBox);
}

// Fills the card from a player, both at construction and when rebuildCards() reuses the card for
// someone else. Each value that depends on the player must therefore be set in both of its cases,
// or the previous player's look would remain.
void RosterPlayerCard::setPlayer(const AdminPlayerProfileData& player)
{
    m_player = player;
    const StatusState license = derivedLicenseStatus(player);
    const StatusState certificate = derivedCertificateStatus(player);
    const StatusState payment = derivedPaymentStatus(player);
    // Only the licence and the certificate turn the border red and thick. A payment that needs
    // attention shows in the colour of its own value and leaves the border alone.
    if (license.needsAttention || certificate.needsAttention) {
        setColors(theme::cardBackground, theme::clubRed);
        setBorderWidth(2);
    } else {
        setColors(theme::cardBackground, theme::rosterCardBorder);
        setBorderWidth(1);
    }

    m_avatar->setPerson(player.initials(), player.imageUrl());
    m_name->setText(player.displayName());
    m_birth->setText(player.birthDateLabel());
    m_category->setText((player.category().isEmpty() ? QStringLiteral("Non renseignee") : player.category()) +
                        QStringLiteral(" • ") + player.genderLabel());

    // Same order as m_statusValues, which the constructor filled as licence, certificate, payment.
    const StatusState* states[] = {&license, &certificate, &payment};
    for (int i = 0; i < m_statusValues.size(); ++i) {
        const StatusState& state = *states[i];
        const StatusValue& value = m_statusValues.at(i);
        value.box->setProperty("statusLabel", state.label);
        labels::setIcon(value.icon, state.icon, state.color, 18);
        value.text->setText(state.label);
        labels::style(value.text, 14, QFont::Bold, state.color);
    }

    const bool linked = player.hasLinkedAccount();
    m_badge->setText(linked ? QStringLiteral("Lie") : QStringLiteral("Non lie"));
    m_badge->setColors(linked ? theme::clubRed : theme::unlinkedBadgeText,
                       linked ? theme::linkedBadgeBackground : theme::unlinkedBadgeBackground);
    m_badge->setIcon(linked ? QStringLiteral("link") : QStringLiteral("link_off"));
}

ClickableBox* RosterPlayerCard::statusValue(RosterStatus status) const
{
    // A status outside the range of created values gives a null pointer rather than an invalid
    // access.
    const int index = static_cast<int>(status);
    return index >= 0 && index < m_statusValues.size() ? m_statusValues.at(index).box : nullptr;
}

void RosterPlayerCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Acts on release and only inside the card, so a press dragged off the card and let go
    // elsewhere opens nothing. Once the signal is emitted the event is not passed on to CardFrame.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT openRequested();
        return;
    }
    CardFrame::mouseReleaseEvent(event);
}

} // namespace detail

AdminPlayersRosterContent::AdminPlayersRosterContent(QList<AdminPlayerProfileData> players,
                                                     QString seasonLabel, QString title, QString heading,
                                                     QString description, bool showRenewButton,
                                                     bool showAddButton, QWidget* parent)
    : QWidget(parent)
    , m_players(std::move(players))
    , m_seasonLabel(std::move(seasonLabel))
    , m_title(std::move(title))
    , m_heading(std::move(heading))
    , m_description(std::move(description))
    , m_showRenewButton(showRenewButton)
    , m_showAddButton(showAddButton)
{
    setObjectName(QStringLiteral("AdminPlayersRosterContent"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);

    // First page of the stack, index 0; the scrolling list is added later as index 1.
    // refreshHeader() and showsEmptyState() rely on these positions.
    m_stack->addWidget(detail::makePlayersEmptyState(
        QStringLiteral("group_off"), QStringLiteral("Aucun joueur charge"),
        QStringLiteral("L effectif apparaitra ici des que des joueurs seront recuperes depuis la base de "
                       "donnees."),
        m_stack));

    m_scroll = new QScrollArea(m_stack);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(m_scroll);
    body->setObjectName(QStringLiteral("rosterBody"));
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(24);
    buildHeader(column);
    m_cardColumn = new QVBoxLayout;
    m_cardColumn->setSpacing(kRosterCardGap);
    column->addLayout(m_cardColumn);
    m_pager = new Pager(body);
    m_pager->setWindowed(true);
    m_pager->setButtonSide(42);
    m_pager->setSpacing(10);
    column->addWidget(m_pager, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_scroll->setWidget(body);
    body->setAutoFillBackground(false); // the page's background shows through
    m_stack->addWidget(m_scroll);
    // The pager counts pages from 0 and showPage() from 1, hence the added one here and the
    // subtracted one in showPage().
    connect(m_pager, &Pager::pageRequested, this, [this](int index) { showPage(index + 1); });

    // Before the first resize this width is just a starting value; resizeEvent() corrects the
    // layout if the real width falls on the other side of the limit.
    m_compact = width() < detail::kRosterWideFromWidth;
    refreshHeader();
    // The header and the pager show at once; the cards of the first page follow over the next
    // turns (each card is a score of styled widgets).
    showPage(m_currentPage, true);
    // Must follow the showPage() call above, which sets the range of cards this task works
    // through.
    detachTask(addCardsInSteps());
}

// Makes the pending cards a few at a time so that the window keeps responding. The range is read
// from the members again after each turn, so a change of page, list or layout in between simply
// redirects the loop. It ends once the range is empty or the widget is gone.
QCoro::Task<> AdminPlayersRosterContent::addCardsInSteps()
{
    QPointer<AdminPlayersRosterContent> self(this);
    // The header is laid out and painted on its own turn first.
    co_await nextLoopTurn();
    while (self && self->m_nextCard < self->m_cardsEnd) {
        // A false result ends the task before self is used again.
        if (!co_await nextLoopTurn(self)) {
            co_return;
        }
        for (int made = 0; made < kCardsPerTurn && self->m_nextCard < self->m_cardsEnd; ++made) {
            // The index moves on before addCard() runs, so this player is already out of the
            // pending range while the card is being made.
            self->addCard(self->m_players.at(self->m_nextCard++));
        }
    }
}

// Finishes the pending range at once. Both indexes are then equal, and a running addCardsInSteps()
// finds nothing left and stops.
void AdminPlayersRosterContent::addPendingCards()
{
    while (m_nextCard < m_cardsEnd) {
        addCard(m_players.at(m_nextCard++));
    }
}

QList<detail::RosterPlayerCard*> AdminPlayersRosterContent::cards() const
{
    // The pending cards are made first so that the caller gets the full page and not the part
    // filled so far. That changes the widget, hence the const_cast in a const method.
    const_cast<AdminPlayersRosterContent*>(this)->addPendingCards();
    return m_cards;
}

void AdminPlayersRosterContent::buildHeader(QVBoxLayout* column)
{
    QWidget* body = column->parentWidget();
    auto* header = new QHBoxLayout;
    header->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    QWidget* crumb = detail::makePlayersBreadcrumb(m_title, body);
    // refreshHeader() writes to this label without a check, so the breadcrumb has to contain a
    // QLabel with exactly this object name.
    m_breadcrumbTitle = crumb->findChild<QLabel*>(QStringLiteral("breadcrumbCurrent"));
    texts->addWidget(crumb);
    m_headingLabel = labels::text(m_heading, 28, QFont::ExtraBold, theme::textDark, body);
    m_headingLabel->setObjectName(QStringLiteral("rosterHeading"));
    texts->addWidget(m_headingLabel);
    m_descriptionLabel = labels::text(m_description, 14, QFont::Normal, theme::textMuted, body);
    m_descriptionLabel->setWordWrap(true);
    texts->addWidget(m_descriptionLabel);
    header->addLayout(texts, 1);

    m_countPill = new Pill(QString(), theme::clubRed, theme::accentTint, body);
    m_countPill->setObjectName(QStringLiteral("rosterCountPill"));
    m_countPill->setBold(true);
    m_countPill->setPadding(14, 8);
    header->addWidget(m_countPill, 0, Qt::AlignVCenter);
    m_renew = buttons::make(QStringLiteral("Renouvellement"), QStringLiteral("autorenew"),
                            buttons::Kind::Secondary, body);
    m_renew->setObjectName(QStringLiteral("rosterRenewButton"));
    connect(m_renew, &QPushButton::clicked, this, [this] { confirmRenewAll(); });
    header->addWidget(m_renew, 0, Qt::AlignVCenter);
    m_add = new QToolButton(body);
    m_add->setObjectName(QStringLiteral("rosterAddButton"));
    m_add->setToolTip(QStringLiteral("Ajouter un joueur"));
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setFixedSize(48, 48);
    QIcon plus = icons::icon(QStringLiteral("add"), theme::onPrimary, 24);
    // A separate faint icon for the disabled state, seen while setBusy() has the button disabled.
    plus.addPixmap(::icons::pixmap(QStringLiteral("add"), theme::textFaint, 24, 2.0), QIcon::Disabled);
    m_add->setIcon(plus);
    m_add->setIconSize(QSize(24, 24));
    connect(m_add, &QToolButton::clicked, this, [this] {
        // Checked again at click time against the current setting, so the signal is not sent when
        // adding is turned off.
        if (m_showAddButton) {
            Q_EMIT addPlayerRequested();
        }
    });
    header->addWidget(m_add, 0, Qt::AlignVCenter);
    column->addLayout(header);
}

// Copies the stored inputs into the header. Both buttons take their enabled state from m_busy, so
// new inputs arriving during a change do not enable them early.
void AdminPlayersRosterContent::refreshHeader()
{
    m_breadcrumbTitle->setText(m_title);
    m_headingLabel->setText(m_heading);
    m_descriptionLabel->setText(m_description);
    // Counts the whole list, not the page shown: 23 players over several pages read "23 JOUEURS".
    m_countPill->setText(QString::number(m_players.size()) + QStringLiteral(" JOUEURS"));
    m_renew->setVisible(m_showRenewButton);
    m_add->setVisible(m_showAddButton);
    m_renew->setEnabled(!m_busy);
    m_add->setEnabled(!m_busy);
    m_stack->setCurrentIndex(m_players.isEmpty() ? 0 : 1);
}

void AdminPlayersRosterContent::setInputs(QList<AdminPlayerProfileData> players, QString seasonLabel,
                                          QString title, QString heading, QString description,
                                          bool showRenewButton, bool showAddButton)
{
    // The frame hands its values at every redraw (figures reloaded, branding...): the same list
    // keeps its cards, so nothing moves under the pointer.
    const bool samePlayers = players == m_players;
    // The comparison above has to come before this move, which replaces the old list.
    m_players = std::move(players);
    m_seasonLabel = std::move(seasonLabel);
    m_title = std::move(title);
    m_heading = std::move(heading);
    m_description = std::move(description);
    m_showRenewButton = showRenewButton;
    m_showAddButton = showAddButton;
    refreshHeader();
    // The header is already up to date at this point; cards, page and scroll position are left
    // untouched.
    if (samePlayers) {
        return;
    }
    // The page stays, brought back to the last one when the list got shorter.
    showPage(std::min(m_currentPage, pageCount()));
}

// Computed from the current list on each call, so after setInputs() it already reflects the new
// players. It must be at least 1, even for an empty list, because showPage() uses it as the upper
// bound of a clamp that starts at 1.
int AdminPlayersRosterContent::pageCount() const
{
    return paging::slice(static_cast<int>(m_players.size()), detail::kRosterPageSize, 0).pageCount;
}

bool AdminPlayersRosterContent::showsEmptyState() const
{
    return m_stack->currentIndex() == 0;
}

void AdminPlayersRosterContent::setBusy(bool busy)
{
    // Besides disabling the header buttons, the flag is read by openStatusDialog() and
    // confirmRenewAll(), both before they open a dialog and again when it is answered.
    m_busy = busy;
    m_renew->setEnabled(!busy);
    m_add->setEnabled(!busy);
}

void AdminPlayersRosterContent::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = event->size().width() < detail::kRosterWideFromWidth;
    // Only crossing the width limit rebuilds the cards; other resizes are left to the layouts. The
    // current page stays the same.
    if (compact != m_compact) {
        m_compact = compact;
        rebuildCards();
    }
}

// Takes a page number counted from 1 and brings it into range: with 3 pages, page 7 becomes 3 and
// the pager receives index 2. The clamp comes first because rebuildCards() works from
// m_currentPage. With a single page the pager is hidden.
void AdminPlayersRosterContent::showPage(int page, bool cardsInSteps)
{
    m_currentPage = std::clamp(page, 1, pageCount());
    rebuildCards(cardsInSteps);
    m_pager->setPages(pageCount(), m_currentPage - 1);
    m_pager->setVisible(pageCount() > 1);
}

// Makes the cards match m_currentPage with as little work as possible: surplus cards go, the
// others are refilled in place, and missing ones are made now or left as a pending range.
void AdminPlayersRosterContent::rebuildCards(bool cardsInSteps)
{
    QWidget* body = m_scroll->widget();
    // A card that holds the keyboard focus (the value whose dialog just closed) hands it to the list
    // before it goes: otherwise the focus would move on to the next control and the list would
    // scroll to it (to the header, at the top).
    if (QWidget* focused = QApplication::focusWidget(); focused != nullptr) {
        for (const detail::RosterPlayerCard* card : std::as_const(m_cards)) {
            if (card->isAncestorOf(focused)) {
                body->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    // Read before any card is removed, since a shorter list would already have pulled the scroll
    // bar back.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // The cards shown keep their place and show the new page's players (making a card costs far
    // more than filling it); only a change of layout makes them all again.
    if (!m_cards.isEmpty() && m_cards.first()->isCompact() != m_compact) {
        // Looking at the first card is enough: cards are made with the current m_compact, and a
        // change of it rebuilds them straight away, so they share one layout.
        clearCards();
    }
    // The first page is made a card per turn (addCardsInSteps), and so are the cards a page lacks
    // while that is still going on (a change of page, list or layout meanwhile); otherwise the page
    // is made whole now.
    const bool filling = cardsInSteps || m_nextCard < m_cardsEnd;
    // The old range refers to the previous page or list, so it is cleared once "filling" has been
    // worked out from it. It is set again below if cards are still missing.
    m_nextCard = m_cardsEnd = 0;
    const paging::Slice page =
        paging::slice(static_cast<int>(m_players.size()), detail::kRosterPageSize, m_currentPage - 1);
    // The end is exclusive: a slice from 20 to 23 holds 3 players. With 5 cards on show, two are
    // dropped and three refilled.
    const int count = page.end - page.begin;
    while (m_cards.size() > count) {
        dropCard(m_cards.takeLast());
    }
    for (int i = 0; i < count; ++i) {
        if (i < m_cards.size()) {
            m_cards.at(i)->setPlayer(m_players.at(page.begin + i));
        } else if (filling) {
            // The range starts at the first player without a card. For a slice from 10 to 20 with
            // 4 cards present, it becomes 14 to 20, and the loop stops because the step-by-step
            // filling takes over from there.
            m_nextCard = page.begin + i;
            m_cardsEnd = page.end;
            break;
        } else {
            addCard(m_players.at(page.begin + i));
        }
    }
    // The same page keeps its place once the new cards are laid out (a shorter page scrolls as far
    // as it can).
    if (page.pageIndex == m_shownPageIndex) {
        // Lays out the body now instead of on a later turn, so that the scroll value is set
        // against the new content and not the old.
        body->layout()->activate();
        m_scroll->verticalScrollBar()->setValue(scrolled);
    }
    // Updated last, because the test above needs the index of the page shown before this rebuild.
    m_shownPageIndex = page.pageIndex;
}

void AdminPlayersRosterContent::clearCards()
{
    labels::clearLayout(m_cardColumn);
    // Emptied together with the layout, so that m_cards keeps no pointer to a card that has been
    // taken out.
    m_cards.clear();
}

void AdminPlayersRosterContent::dropCard(detail::RosterPlayerCard* card)
{
    m_cardColumn->removeWidget(card);
    // Out of the widget tree at once, so that lookups of children no longer find it.
    card->hide();
    card->setParent(nullptr);
    // Deleted later and not here, because this can run while one of the card's own signals is
    // still being handled, for example when the owner answers a click by handing over a shorter
    // list.
    card->deleteLater();
}

// Makes one card in the current layout and appends it to both the column and m_cards. The two must
// keep the same order, since rebuildCards() matches cards to players by position and drops from
// the end.
void AdminPlayersRosterContent::addCard(const AdminPlayerProfileData& player)
{
    auto* card = new detail::RosterPlayerCard(player, m_compact, m_scroll->widget());
    // The card's player when asked (a card shows other players over time), copied: the frame may
    // hand a new list, and so refill the card, while it answers.
    connect(card, &detail::RosterPlayerCard::openRequested, this, [this, card] {
        const AdminPlayerProfileData shown = card->player();
        Q_EMIT openPlayerRequested(shown);
    });
    connect(card, &detail::RosterPlayerCard::deleteRequested, this, [this, card] {
        const AdminPlayerProfileData shown = card->player();
        Q_EMIT deletePlayerRequested(shown);
    });
    connect(card, &detail::RosterPlayerCard::statusTapped, this,
            [this, card](RosterStatus status) { openStatusDialog(card->player(), status); });
    m_cardColumn->addWidget(card);
    // Shown now rather than on the next turn of the event loop: the list's height never counts
    // without them, which would bring its scroll back to the top.
    card->show();
    m_cards.append(card);
}

// Opens the dialog for the clicked status and emits the matching update signal with its answer.
// The player is taken by value: the card may show someone else, or be gone, by the time the dialog
// closes, and the change must go to the player that was clicked.
QCoro::Task<> AdminPlayersRosterContent::openStatusDialog(AdminPlayerProfileData player, RosterStatus status)
{
    // One change at a time: while one runs, another value opens nothing.
    if (m_busy) {
        co_return;
    }
    // This widget can be destroyed while a dialog is open, so self is tested after each co_await
    // before a member is read or a signal sent.
    QPointer<AdminPlayersRosterContent> self(this);
    try {
        switch (status) {
        case RosterStatus::License: {
            const std::optional<QString> number = co_await AdminLicenseDialog::open(this, player.licenseNumber());
            // m_busy is tested again because another change may have started while the dialog was
            // open; the answer is then dropped. An empty number is still sent on, as it differs
            // from a dismissed dialog.
            if (self && number && !m_busy) {
                Q_EMIT updateLicenseRequested(player, number->trimmed());
            }
            break;
        }
        case RosterStatus::Certificate: {
            const std::optional<QString> date =
                co_await AdminMedicalCertificateDialog::open(this, player.medicalCertificateDate());
            if (self && date && !m_busy) {
                Q_EMIT updateMedicalCertificateDateRequested(player, date->trimmed());
            }
            break;
        }
        case RosterStatus::Payment: {
            const std::optional<detail::AdminPaymentResult> payment =
                co_await AdminPaymentDialog::open(this, player.paymentAmount(), player.paymentMethod());
            if (self && payment && !m_busy) {
                // When the amount is blank the dialog returns an empty method as well, so both
                // arrive empty.
                Q_EMIT updatePaymentRequested(player, payment->amount.trimmed(), payment->method.trimmed());
            }
            break;
        }
        }
    } catch (...) {
        // The click handler that starts this task does not wait for it, so a failure is logged
        // here rather than passed to a caller.
        logFailure(lcUi(), "a quick change of the roster", std::current_exception());
    }
}

QCoro::Task<> AdminPlayersRosterContent::confirmRenewAll()
{
    // With no players there is nothing to renew, so the question is not asked.
    if (m_busy || m_players.isEmpty()) {
        co_return;
    }
    QPointer<AdminPlayersRosterContent> self(this);
    try {
        const bool confirmed = co_await ConfirmDialog::ask(
            this, QStringLiteral("Renouvellement des paiements"),
            QStringLiteral("Confirmer le renouvellement ? Les informations de paiement passeront en invalide "
                           "pour tout l effectif."),
            QStringLiteral("Confirmer"));
        // The same checks as after a status dialog: the widget must still exist, the answer must
        // be yes, and no other change may have begun in the meantime.
        if (self && confirmed && !m_busy) {
            // Only announces the decision. The cards keep their payment state until setInputs()
            // brings the changed players.
            Q_EMIT renewAllRequested();
        }
    } catch (...) {
        logFailure(lcUi(), "the renewal of the payments", std::current_exception());
    }
}
