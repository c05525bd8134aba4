/*
 * Shows the user administration as a heading above a loading card, an error message, or a paged
 * table beside statistics and help. The constructor lays out the heading and the two cards,
 * build() adds the table and the side column across event loop turns, and present() picks what is
 * visible from the latest state. Each listed user gets a row object that supplies the widgets of
 * the table cells and passes button clicks on as signals. Nothing here changes an account: the
 * section emits requests and takes its content from the states it is given.
 */
#include "pages/members/users_desktop_section.h"

#include "core/loop_turn.h"
#include "ui/adaptive_columns.h"
#include "ui/elided_label.h"
#include "ui/icon_button.h"
#include "ui/icons.h"
#include "ui/initials_avatar.h"
#include "ui/labels.h"
#include "ui/paged_table_card.h"
#include "ui/pager.h"
#include "ui/pill.h"
#include "ui/progress_ring.h"
#include "ui/text_label.h"
#include "ui/theme.h"
#include "ui/transparent_scroll_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace detail {

namespace {

constexpr int kUsersSideColumnWidth = 320;
constexpr int kUsersColumnGap = 28;
constexpr int kUsersRightMargin = 8;
constexpr int kUserRowHeight = 76;
// Must hold the three action buttons of a row: 3 x 32 for the buttons plus 2 x 4 for the gaps
// makes 104, within 112. Raise it when a button is added or enlarged.
constexpr int kUserActionsWidth = 112;

// The order here is the order in which DesktopUserRow lists its cells; change both together.
// ACTIONS has the share 0 and a width of its own, while the other columns have shares of 4, 3, 2
// and 2.
const QList<PagedTableCard::Column>& usersTableColumns()
{
    static const QList<PagedTableCard::Column> columns{
        {QStringLiteral("UTILISATEUR"), 4, Qt::AlignLeft},
        {QStringLiteral("EMAIL"), 3, Qt::AlignLeft},
        {QStringLiteral("STATUT"), 2, Qt::AlignHCenter},
        {QStringLiteral("DERNIÈRE CONNEXION"), 2, Qt::AlignLeft},
        {QStringLiteral("ACTIONS"), 0, Qt::AlignRight, kUserActionsWidth},
    };
    return columns;
}

// A role chip or the overflow chip.
Pill* roleChip(const QString& text, const QColor& foreground, const QColor& background, QWidget* parent)
{
    auto* chip = new Pill(text, foreground, background, parent);
    chip->setFontPixelSize(11);
    chip->setBold(true);
    chip->setPadding(9, 4);
    // Keeps the chip at its own size, so that a layout with room to spare doesn't stretch it.
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

// The look of a text of the section: size, weight and colour.
void setSectionText(QLabel* label, const QColor& color, int pixelSize, QFont::Weight weight = QFont::Normal)
{
    labels::style(label, pixelSize, weight, color);
}

// A thin bar filled to a share.
class RatioBar : public QWidget {
public:
    // The ratio is clamped, so a count above the total, such as 3 of 2, gives a full bar instead
    // of painting past the widget.
    RatioBar(qreal ratio, QWidget* parent)
        : QWidget(parent)
        , m_ratio(std::clamp(ratio, 0.0, 1.0))
    {
        setFixedHeight(6);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::fieldFill);
        painter.drawRoundedRect(QRectF(rect()), 3, 3);
        // At a ratio of 0.25 and a width of 200 the red part is 50 wide. At zero only the grey
        // track is drawn. The radius of 3 is half the fixed height of 6, which rounds the ends
        // fully.
        if (m_ratio > 0) {
            painter.setBrush(theme::clubRed);
            painter.drawRoundedRect(QRectF(0, 0, width() * m_ratio, height()), 3, 3);
        }
    }

private:
    qreal m_ratio;
};

CardFrame* sectionCard(QWidget* parent)
{
    auto* card = new CardFrame(parent);
    card->setCornerRadius(24);
    return card;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Row

DesktopUserRow::DesktopUserRow(const UserEntry& user, bool busy)
    : m_user(user)
{
    const QString identity = userIdentityLabel(user);

    // User: avatar, name, role chips.
    auto* who = new QWidget;
    who->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Ties the row object to its first cell: when that widget is deleted, the row goes with it,
    // and its connections too. This is why the section holds its rows through QPointer.
    setParent(who);
    auto* whoRow = new QHBoxLayout(who);
    whoRow->setContentsMargins(0, 10, 0, 10);
    whoRow->setSpacing(12);
    auto* avatar = new InitialsAvatar(40, who);
    avatar->setPerson(displayInitials(identity), QString());
    whoRow->addWidget(avatar);
    auto* whoText = new QVBoxLayout;
    whoText->setSpacing(6);
    auto* name = new ElidedLabel(identity, who);
    setSectionText(name, theme::textDark, 14, QFont::Bold);
    whoText->addWidget(name);
    m_chips = new QWidget(who);
    auto* chipRow = new QHBoxLayout(m_chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(6);
    for (const QString& role : visibleRoleLabels(user)) {
        chipRow->addWidget(roleChip(roleChipLabel(role), roleChipTextColor(role), roleChipBackground(role), m_chips));
    }
    // The extra chip stands for the roles that visibleRoleLabels() left out. It is an ordinary
    // Pill in m_chips, so chipTexts() lists "..." as well.
    if (hasRoleOverflow(user)) {
        chipRow->addWidget(
            roleChip(QStringLiteral("..."), theme::statusGrey, theme::overflowChipBackground, m_chips));
    }
    chipRow->addStretch(1);
    whoText->addWidget(m_chips);
    whoRow->addLayout(whoText, 1);

    // E-mail.
    m_email = new ElidedLabel(user.email.trimmed().isEmpty() ? QStringLiteral("Email non renseigné") : user.email);
    m_email->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setSectionText(m_email, theme::textMuted, 13);

    // Status pill.
    const bool banned = user.isBanned();
    // Created without a parent, like the e-mail, last connection and actions cells; they are
    // handed on through m_cells.
    auto* pill = roleChip(userStatusLabel(user), banned ? theme::statusInactiveText : theme::statusActiveText,
                          banned ? theme::statusInactiveBackground : theme::successTint, nullptr);
    pill->setDot(true);
    m_status = pill;

    // Last connection.
    m_lastConnection = new ElidedLabel(lastConnectionLabel(user));
    setSectionText(m_lastConnection, theme::textMuted, 13);

    // Actions.
    auto* actions = new QWidget;
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(4);
    actionRow->addStretch(1);
    m_edit = new IconButton(QStringLiteral("edit"), theme::textMuted, QStringLiteral("Modifier"), actions);
    // The same button serves both directions: its icon, colour and tooltip follow the ban state,
    // but it emits toggleBanRequested either way, and the receiver must read the direction from
    // the entry.
    m_ban = banned
                ? new IconButton(QStringLiteral("how_to_reg"), theme::success, QStringLiteral("Debannir"),
                                 actions)
                : new IconButton(QStringLiteral("block"), theme::clubRed, QStringLiteral("Bannir"), actions);
    m_delete =
        new IconButton(QStringLiteral("delete"), theme::textMuted, QStringLiteral("Supprimer"), actions);
    for (IconButton* button : {m_edit, m_ban, m_delete}) {
        button->setDiameter(32);
        button->setGlyphSize(19);
        // A busy user has all three buttons disabled, so no second request can start from this
        // row. They come back when the table is filled again with a state that no longer lists the
        // id as busy.
        button->setEnabled(!busy);
        actionRow->addWidget(button);
    }
    // The signals carry the entry the row was built with; a row is never updated, fill() makes new
    // ones instead.
    connect(m_edit, &QAbstractButton::clicked, this, [this] { Q_EMIT editRequested(m_user); });
    connect(m_ban, &QAbstractButton::clicked, this, [this] { Q_EMIT toggleBanRequested(m_user); });
    connect(m_delete, &QAbstractButton::clicked, this, [this] { Q_EMIT deleteRequested(m_user); });

    // One widget for each column of usersTableColumns(), in the same order.
    m_cells = {who, m_email, pill, m_lastConnection, actions};
}

QStringList DesktopUserRow::chipTexts() const
{
    QStringList texts;
    // Only direct children are searched, and they come in the order of creation, which is the
    // order on screen.
    for (const Pill* chip : m_chips->findChildren<Pill*>(Qt::FindDirectChildrenOnly)) {
        texts.append(chip->text());
    }
    return texts;
}

QString DesktopUserRow::emailText() const
{
    return m_email->text();
}

QString DesktopUserRow::statusText() const
{
    // The cast holds because the constructor stores nothing but the Pill from roleChip() in
    // m_status.
    return static_cast<Pill*>(m_status)->text();
}

QString DesktopUserRow::lastConnectionText() const
{
    return m_lastConnection->text();
}

// ---------------------------------------------------------------------------------------------
// Side column

DesktopUsersStatsCard::DesktopUsersStatsCard(QWidget* parent)
    : CardFrame(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(26, 24, 26, 28);
    column->setSpacing(6);
    auto* caption = new TextLabel(QStringLiteral("STATISTIQUES GLOBALES"), this);
    QFont f = caption->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    caption->setFont(f);
    setSectionText(caption, theme::textFaint, 11, QFont::ExtraBold);
    column->addWidget(caption);
    column->addSpacing(10);
    auto* label = new TextLabel(QStringLiteral("Utilisateurs Totaux"), this);
    setSectionText(label, theme::textMuted, 13);
    column->addWidget(label);
    m_total = new TextLabel(QStringLiteral("0"), this);
    setSectionText(m_total, theme::clubDarkRed, 40, QFont::ExtraBold);
    column->addWidget(m_total);
    column->addSpacing(8);
    m_lines = new QVBoxLayout;
    m_lines->setSpacing(14);
    column->addLayout(m_lines);
}

// Replaces all role lines at each call. Each bar shows the count against the total number of
// users, not against the other roles, so the bars need not add up to a full one.
void DesktopUsersStatsCard::setStats(int totalUsers, const QList<DesktopRoleStat>& roleStats)
{
    m_total->setText(QString::number(totalUsers));
    // takeAt() hands over the layout item, which must be deleted here; deleting it leaves its
    // widget alive. The widget is hidden at once, since deleteLater() waits for the event loop and
    // the old line would otherwise stay visible over the new ones.
    while (QLayoutItem* item = m_lines->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_roleLines.clear();
    for (const DesktopRoleStat& stat : roleStats) {
        auto* line = new QWidget(this);
        auto* lineColumn = new QVBoxLayout(line);
        lineColumn->setContentsMargins(0, 0, 0, 0);
        lineColumn->setSpacing(6);
        auto* texts = new QHBoxLayout;
        auto* name = new TextLabel(stat.label, line);
        setSectionText(name, theme::textDark, 13, QFont::DemiBold);
        auto* count = new TextLabel(QString::number(stat.count), line);
        setSectionText(count, theme::textDark, 13, QFont::Bold);
        texts->addWidget(name, 1);
        texts->addWidget(count);
        lineColumn->addLayout(texts);
        // The cast comes before the division, as whole numbers would give 0: 50 of 200 becomes
        // 0.25. With no users the ratio is 0, which avoids dividing by zero.
        lineColumn->addWidget(new RatioBar(totalUsers > 0 ? qreal(stat.count) / totalUsers : 0.0, line));
        m_lines->addWidget(line);
        m_roleLines.append(stat.label + QStringLiteral(": ") + QString::number(stat.count));
    }
}

QString DesktopUsersStatsCard::totalText() const
{
    return m_total->text();
}

QStringList DesktopUsersStatsCard::roleLines() const
{
    return m_roleLines;
}

DesktopUsersHelpCard::DesktopUsersHelpCard(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(26, 24, 26, 26);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    auto* shield = new TextLabel(QStringLiteral("shield"), this);
    setSectionText(shield, Qt::white, 24);
    // The text is the name of a glyph, which only the icon font turns into a picture. It is set
    // after the text style so that the style's font doesn't replace it.
    shield->setFont(::icons::font(24));
    head->addWidget(shield);
    auto* title = new TextLabel(QStringLiteral("Rôles & Droits"), this);
    setSectionText(title, Qt::white, 17, QFont::Bold);
    head->addWidget(title, 1);
    column->addLayout(head);
    auto* text =
        new TextLabel(QStringLiteral("Besoin d'aide pour configurer les permissions des utilisateurs ?"), this);
    text->setWordWrap(true);
    setSectionText(text, theme::withAlpha(theme::onPrimary, 215), 13);
    column->addWidget(text);
    column->addSpacing(6);
    m_button = new QPushButton(QStringLiteral("Voir la documentation"), this);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setMinimumHeight(42);
    m_button->setProperty("variant", "usersSectionAction");
    column->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &DesktopUsersHelpCard::documentationRequested);
}

// A plain QWidget draws no card of its own, so the background is painted here, with the same
// corner radius of 24 as the cards from sectionCard().
void DesktopUsersHelpCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::clubDarkRed);
    painter.drawRoundedRect(QRectF(rect()), 24, 24);
}

// ---------------------------------------------------------------------------------------------
// Section

UsersDesktopSection::UsersDesktopSection(QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    theme::setStyleProperty(m_scroll, "variant", QStringLiteral("transparent"));
    m_scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(m_scroll);

    auto* content = makeScrollContent(m_scroll);
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    m_column = column;
    // In line with the top bar on the left; room for the scroll bar on the right.
    column->setContentsMargins(0, 28, kUsersRightMargin, 32);
    column->setSpacing(24);

    auto* header = new QVBoxLayout;
    header->setSpacing(6);
    auto* title = new TextLabel(QStringLiteral("Gestion des Utilisateurs"), content);
    setSectionText(title, theme::textDark, 28, QFont::ExtraBold);
    auto* subtitle =
        new TextLabel(QStringLiteral("Administrez les accès et rôles de votre staff technique."), content);
    setSectionText(subtitle, theme::textMuted, 14);
    header->addWidget(title);
    header->addWidget(subtitle);
    column->addLayout(header);

    m_loadingCard = sectionCard(content);
    auto* loadingRow = new QVBoxLayout(m_loadingCard);
    loadingRow->setContentsMargins(24, 48, 24, 48);
    auto* ring = new ProgressRing(m_loadingCard);
    ring->setColor(theme::clubRed);
    loadingRow->addWidget(ring, 0, Qt::AlignCenter);
    column->addWidget(m_loadingCard);

    m_messageCard = sectionCard(content);
    auto* messageRow = new QVBoxLayout(m_messageCard);
    messageRow->setContentsMargins(28, 28, 28, 28);
    m_message = new TextLabel(m_messageCard);
    m_message->setWordWrap(true);
    setSectionText(m_message, theme::textDark, 15, QFont::DemiBold);
    messageRow->addWidget(m_message);
    column->addWidget(m_messageCard);
    // Takes up the spare height, so the cards stay at the top. It must remain the last item, as
    // buildSide() inserts just before it.
    column->addStretch(1);
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false); // setWidget() turned it on

    // Nothing is built yet, so this shows the loading card, hides the message and returns before
    // touching the columns.
    present(UsersSectionState{.loading = true});
}

// Builds the table and the side column in separate turns of the event loop, so that the interface
// can respond in between. States presented meanwhile are kept in m_state, and the last one is
// shown at the end.
QCoro::Task<> UsersDesktopSection::build()
{
    // m_building covers the pause between the two steps: without it, a second call during that
    // time would create a second table.
    if (isBuilt() || m_building) {
        co_return;
    }
    m_building = true;
    QPointer<UsersDesktopSection> self(this);
    buildTable();
    // The section may be deleted during the pause. The QPointer lives in the coroutine, not in the
    // section, so it can still be checked; no member may be touched when the wait yields false.
    if (!co_await nextLoopTurn(self)) {
        co_return;
    }
    self->buildSide();
    self->m_building = false;
    self->present(self->m_state);
}

void UsersDesktopSection::buildTable()
{
    QWidget* content = m_scroll->widget();
    m_table = new PagedTableCard(usersTableColumns(), content);
    // The table has no place in a layout until buildSide() runs. Without this it could appear
    // loose over the content if the section were shown in between.
    m_table->hide();
    m_table->setRowHeight(kUserRowHeight);
    m_table->pager()->setSpacing(10);
    // The section only passes the page number on; the rows change when a state with the new page
    // is presented.
    connect(m_table, &PagedTableCard::pageRequested, this, &UsersDesktopSection::pageSelected);
}

void UsersDesktopSection::buildSide()
{
    QWidget* content = m_scroll->widget();
    m_side = new QWidget(content);
    auto* sideColumn = new QVBoxLayout(m_side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    sideColumn->setSpacing(kUsersColumnGap);
    m_stats = new DesktopUsersStatsCard(m_side);
    m_help = new DesktopUsersHelpCard(m_side);
    sideColumn->addWidget(m_stats);
    sideColumn->addWidget(m_help);
    sideColumn->addStretch(1);
    // The threshold is reduced by the right margin because the columns lie inside it and are that
    // much narrower than the section.
    m_columns = new AdaptiveColumns(m_table, m_side, kUsersSideColumnWidth, kUsersColumnGap,
                                    kUsersSideBySideWidth - kUsersRightMargin, content);
    // Hidden before the table is shown again, so nothing appears until present() decides that
    // there is something to show.
    m_columns->hide();
    m_table->show();
    // Above the stretch that closes the column.
    m_column->insertWidget(m_column->count() - 1, m_columns);
    connect(m_help, &DesktopUsersHelpCard::documentationRequested, this,
            &UsersDesktopSection::documentationRequested);
}

// Creates the pager's buttons ahead of need, building the section first if necessary. It only ever
// adds pages and keeps the current one: from 5 to 50 pages the steps are 25, 45 and 50.
QCoro::Task<> UsersDesktopSection::preparePages(int pageCount)
{
    // A share of buttons per turn, each share well within a frame.
    constexpr int kPagesPerTurn = 20;
    QPointer<UsersDesktopSection> self(this);
    co_await build();
    // Checked anew after every pause, since the section may have been deleted or the pager may
    // have grown in the meantime.
    while (self && self->isBuilt() && self->m_table->pager()->pageCount() < pageCount) {
        Pager* pager = self->m_table->pager();
        pager->setPages(std::min(pager->pageCount() + kPagesPerTurn, pageCount), pager->currentPage());
        co_await nextLoopTurn();
    }
}

void UsersDesktopSection::present(const UsersSectionState& state)
{
    // Stored even while building, because build() presents m_state once it is done.
    m_state = state;
    const bool building = !isBuilt();
    // Data already at hand wins over loading and failure: a reload, or one that fails, leaves the
    // table on screen. The two cards appear only without data, and loading takes precedence over
    // the message.
    const bool showLoading = building || (state.loading && !state.hasData);
    const bool showMessage = !showLoading && state.failed && !state.hasData;
    m_loadingCard->setVisible(showLoading);
    m_messageCard->setVisible(showMessage);
    m_message->setText(showMessage ? QStringLiteral("Erreur de chargement des utilisateurs.") : QString());
    if (building) {
        return;
    }
    // Read and reset in one step, before the early return below, so that a prefill counts for the
    // next present() only and can't suppress a later update.
    const bool prefilled = std::exchange(m_prefilled, false);
    if (showLoading || showMessage) {
        m_columns->setVisible(false);
        return;
    }
    if (!prefilled) {
        fill(state);
    }
    m_columns->setVisible(true);
}

// Fills the hidden table in advance, so that the next present() has only to show it. That call
// skips fill(), so it must bring the same state, or the table shows the one given here. Does
// nothing before the build is done or while the table is showing.
void UsersDesktopSection::prefill(const UsersSectionState& state)
{
    if (!isBuilt() || !m_columns->isHidden()) {
        return;
    }
    fill(state);
    // Applies the styles to the new widgets while they are hidden, instead of at the moment they
    // are shown.
    m_columns->ensurePolished();
    m_prefilled = true;
}

void UsersDesktopSection::fill(const UsersSectionState& state)
{
    m_rows.clear();
    // The total of the window decides, not the users of the page: an empty result shows a text and
    // no footer.
    if (state.window.total == 0) {
        m_table->showEmptyText(QStringLiteral("Aucun utilisateur ne correspond à la recherche."));
        m_table->setFooterVisible(false);
    } else {
        QList<QList<QWidget*>> cells;
        for (const UserEntry& user : state.pageUsers) {
            auto* row = new DesktopUserRow(user, state.busyUserIds.contains(user.id));
            connect(row, &DesktopUserRow::editRequested, this, &UsersDesktopSection::editRequested);
            connect(row, &DesktopUserRow::toggleBanRequested, this, &UsersDesktopSection::toggleBanRequested);
            connect(row, &DesktopUserRow::deleteRequested, this, &UsersDesktopSection::deleteRequested);
            m_rows.append(row);
            cells.append(row->cells());
        }
        m_table->setRows(cells);
        m_table->setFooter(state.window, QStringLiteral("utilisateurs"), paging::RangeStyle::Dash);
        m_table->setFooterVisible(true);
    }
    // Outside the branches, because the statistics come from totalUsers and stay in view when the
    // search finds nobody.
    m_stats->setStats(state.totalUsers, state.roleStats);
}

// Skips rows whose widgets have been deleted since the last fill, so the list may be shorter than
// m_rows.
QList<DesktopUserRow*> UsersDesktopSection::rows() const
{
    QList<DesktopUserRow*> rows;
    for (const QPointer<DesktopUserRow>& row : m_rows) {
        if (row != nullptr) {
            rows.append(row);
        }
    }
    return rows;
}

bool UsersDesktopSection::isShowingLoading() const
{
    // isHidden() reads the card's own flag, so the answer is right even when the section itself
    // isn't on screen; isVisible() would then say no. The two queries below rely on the same.
    return !m_loadingCard->isHidden();
}

bool UsersDesktopSection::isShowingTable() const
{
    // m_columns is null until buildSide() has run, so the pointer is tested first.
    return m_columns != nullptr && !m_columns->isHidden();
}

QString UsersDesktopSection::messageText() const
{
    return m_messageCard->isHidden() ? QString() : m_message->text();
}

} // namespace detail
