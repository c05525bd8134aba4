/*
 * Draws the access requests for a wide window: a paged list of pending requests with decision
 * buttons, and a side column with totals, pending shares and recent activity. Data comes in
 * through present(), which picks one of three cards (loading, message, list), rebuilds the rows
 * and recomputes the side figures from the unfiltered requests. A click changes no data here: rows
 * and pagination send signals up, and the view waits for a new state. prefill() may build the rows
 * ahead of the next present(); m_prefilled carries that fact from one call to the other.
 */
#include "pages/members/access_desktop_section.h"

#include "core/clock.h"
#include "pages/members/access_pagination.h"
#include "ui/adaptive_columns.h"
#include "ui/card_frame.h"
#include "ui/elided_label.h"
#include "ui/icon_button.h"
#include "ui/initials_avatar.h"
#include "ui/labels.h"
#include "ui/pill.h"
#include "ui/progress_ring.h"
#include "ui/ratio_bar.h"
#include "ui/theme.h"
#include "ui/transparent_scroll_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

namespace detail::access {

namespace {

constexpr int kAccessSideColumnWidth = 340;
constexpr int kAccessColumnGap = 28;
// The view lines up with the top bar on the left; on the right it leaves room for the scroll bar.
constexpr int kAccessSectionRightMargin = 8;
// Fixed, so that the last column is as wide in a row without buttons as in one with them. Two
// 34-pixel items and the gap of 4 need 72 of these pixels.
constexpr int kAccessActionsWidth = 120;

CardFrame* accessSectionCard(QWidget* parent)
{
    auto* card = new CardFrame(parent);
    card->setCornerRadius(20);
    return card;
}

// A letter-spaced caption in small capitals ("TOTAL DEMANDES", "ACTIVITE RECENTE").
QLabel* accessCaption(const QString& text, const QColor& color, QWidget* parent)
{
    QLabel* caption = labels::text(text, 11, QFont::ExtraBold, color, parent);
    QFont f = caption->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    caption->setFont(f);
    return caption;
}

// An icon on a rounded tile.
QLabel* accessIconTile(const QString& icon, const QColor& foreground, const QColor& background, QWidget* parent)
{
    QLabel* tile = labels::icon(icon, foreground, 22, parent);
    tile->setFixedSize(44, 44);
    tile->setAlignment(Qt::AlignCenter);
    // The style sheet below paints the rounded background; a palette fill would cover the whole
    // square, corners included.
    tile->setAutoFillBackground(false);
    tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;").arg(theme::css(background)));
    return tile;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Row

DesktopAccessRequestRow::DesktopAccessRequestRow(const AccessRequestEntry& request, bool processing, QWidget* parent)
    : QWidget(parent)
    , m_request(request)
{
    const QString title = displayTitle(request);
    const QString subtitle = desktopSubtitle(request);
    const QString role = roleLabel(request.role);
    const QString created = request.createdAt.trimmed();
    // A date of blanks only counts as missing, since the text is trimmed first.
    const QString date = created.isEmpty() ? QStringLiteral("-") : formatAccessDateLabel(created);
    const QString status = statusLabel(request.status);
    m_texts = {title, subtitle, role.toUpper(), date, status};

    // Each row is a widget with its own layout, so only equal arithmetic keeps the columns of
    // different rows in line. The four text cells share the free width 4:2:2:2. In a row 1008
    // pixels wide, margins take 40, four gaps 48 and the actions 120, which leaves 800: 320 for
    // the identity and 160 for each of the others.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(12);

    // Identity.
    auto* who = new QWidget(this);
    auto* whoRow = new QHBoxLayout(who);
    whoRow->setContentsMargins(0, 0, 0, 0);
    whoRow->setSpacing(12);
    auto* avatar = new InitialsAvatar(40, who);
    avatar->setDiscColor(theme::clubRed);
    avatar->setPerson(desktopInitials(request), QString());
    whoRow->addWidget(avatar, 0, Qt::AlignVCenter);
    auto* whoText = new QVBoxLayout;
    whoText->setSpacing(2);
    auto* name = new ElidedLabel(title, who);
    labels::style(name, 14, QFont::Bold, theme::textDark);
    auto* sub = new ElidedLabel(subtitle, who);
    labels::style(sub, 12, QFont::Normal, theme::textMuted);
    sub->setMaximumLines(2);
    whoText->addWidget(name);
    whoText->addWidget(sub);
    whoRow->addLayout(whoText, 1);
    // Ignored makes the layout disregard the width the texts would like. Otherwise a long name
    // would widen this cell and push the later columns out of line with the other rows. The next
    // three cells use the same policy.
    who->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(who, 4);

    // Kind chip.
    auto* chipCell = new QWidget(this);
    chipCell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* chipRow = new QHBoxLayout(chipCell);
    chipRow->setContentsMargins(0, 0, 0, 0);
    auto* chip = new Pill(role.toUpper(), typeChipText(role), typeChipFill(role), chipCell);
    chip->setFontPixelSize(11);
    chip->setBold(true);
    chip->setPadding(10, 4);
    chipRow->addWidget(chip);
    chipRow->addStretch(1);
    row->addWidget(chipCell, 2);

    // Date.
    // The day and the time on two lines when the column is narrow.
    auto* dateLabel = new ElidedLabel(date, this);
    dateLabel->setObjectName(QStringLiteral("accessRequestDate"));
    labels::style(dateLabel, 12, QFont::Normal, theme::textMuted);
    dateLabel->setMaximumLines(2);
    dateLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(dateLabel, 2);

    // Status.
    auto* statusCell = new QWidget(this);
    statusCell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* statusRow = new QHBoxLayout(statusCell);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(8);
    auto* dot = new QWidget(statusCell);
    dot->setFixedSize(8, 8);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(theme::css(statusDotColor(request.status))));
    statusRow->addWidget(dot);
    auto* statusText = new ElidedLabel(status, statusCell);
    statusText->setObjectName(QStringLiteral("accessRequestStatus"));
    labels::style(statusText, 13, QFont::DemiBold, statusColor(request.status));
    statusText->setMaximumLines(2);
    statusRow->addWidget(statusText, 1);
    row->addWidget(statusCell, 2);

    // Actions, only for a pending request.
    auto* actions = new QWidget(this);
    actions->setFixedWidth(kAccessActionsWidth);
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(4);
    actionRow->addStretch(1);
    if (isPending(request)) {
        // While a decision runs, the spinner stands in for the approve button. Its box has the
        // same 34-pixel side, so the reject button keeps its place.
        if (processing) {
            m_spinner = new ProgressRing(actions);
            m_spinner->setColor(theme::success);
            m_spinner->setDiameter(18);
            m_spinner->setStrokeWidth(2.5);
            auto* spinnerBox = new QWidget(actions);
            spinnerBox->setFixedSize(34, 34);
            auto* spinnerLayout = new QHBoxLayout(spinnerBox);
            spinnerLayout->setContentsMargins(0, 0, 0, 0);
            m_spinner->setParent(spinnerBox);
            spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
            actionRow->addWidget(spinnerBox);
        }
        // Both buttons are made for each pending request, even while processing, so
        // approveButton() and rejectButton() are null only when the request is not pending.
        // Callers have to allow for that.
        m_approve = new IconButton(QStringLiteral("check_circle"), theme::success, QStringLiteral("Valider"), actions);
        m_reject = new IconButton(QStringLiteral("cancel"), theme::clubRed, QStringLiteral("Refuser"), actions);
        for (IconButton* button : {m_approve, m_reject}) {
            button->setDiameter(34);
            button->setGlyphSize(22);
            // While processing, the approve button is hidden and the reject button stays visible
            // but disabled, so a click can't start a second decision from this row.
            button->setEnabled(!processing);
        }
        m_approve->setVisible(!processing);
        actionRow->addWidget(m_approve);
        actionRow->addWidget(m_reject);
        connect(m_approve, &QAbstractButton::clicked, this, [this] { Q_EMIT approveRequested(m_request); });
        connect(m_reject, &QAbstractButton::clicked, this, [this] { Q_EMIT rejectRequested(m_request); });
    }
    row->addWidget(actions);
}

bool DesktopAccessRequestRow::isShowingSpinner() const
{
    // The ring is made only for a pending request under decision and isn't removed later, so the
    // pointer itself tells the state. A new state reaches the screen through a new row.
    return m_spinner != nullptr;
}

QStringList DesktopAccessRequestRow::texts() const
{
    return m_texts;
}

// ---------------------------------------------------------------------------------------------
// Side cards

// A pending figure: icon tile and "ATTENTE", the count, its label and a bar of its share.
class AccessDesktopSection::SideStatCard : public CardFrame {
public:
    // The count and the bar start at zero until setFigures() is called. The card keeps no numbers
    // of its own: countText() and ratio() read them back from the two widgets.
    SideStatCard(const QString& icon, const QColor& iconColor, const QColor& iconFill, const QString& label,
                 const QColor& barColor, QWidget* parent)
        : CardFrame(parent)
    {
        setCornerRadius(20);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(22, 20, 22, 22);
        column->setSpacing(6);
        auto* top = new QHBoxLayout;
        top->addWidget(accessIconTile(icon, iconColor, iconFill, this));
        top->addStretch(1);
        top->addWidget(accessCaption(QStringLiteral("ATTENTE"), theme::textFaint, this), 0, Qt::AlignTop);
        column->addLayout(top);
        column->addSpacing(6);
        m_count = labels::text(QStringLiteral("0"), 30, QFont::ExtraBold, theme::textDark, this);
        column->addWidget(m_count);
        column->addWidget(labels::text(label, 13, QFont::Normal, theme::textMuted, this));
        column->addSpacing(6);
        m_bar = new RatioBar(0.0, barColor, theme::ratioTrack, 6, this);
        column->addWidget(m_bar);
    }

    // The caller works out the ratio, as the card doesn't know the total: for 3 of 12 requests it
    // passes 3 and 0.25.
    void setFigures(int count, qreal ratio)
    {
        m_count->setText(QString::number(count));
        m_bar->setRatio(ratio);
    }
    QString countText() const { return m_count->text(); }
    qreal ratio() const { return m_bar->ratio(); }

private:
    QLabel* m_count;
    RatioBar* m_bar;
};

// ---------------------------------------------------------------------------------------------
// Section

AccessDesktopSection::AccessDesktopSection(QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = makeTransparentScrollArea(this);
    outer->addWidget(scroll);

    auto* content = makeScrollContent(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 28, kAccessSectionRightMargin, 32);
    column->setSpacing(0);

    // Main column.
    auto* main = new QWidget(content);
    auto* mainColumn = new QVBoxLayout(main);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->setSpacing(20);
    auto* header = new QVBoxLayout;
    header->setSpacing(6);
    header->addWidget(labels::text(QStringLiteral("Demandes en attente"), 28, QFont::ExtraBold, theme::textDark, main));
    QLabel* intro = labels::text(QStringLiteral("Gerez les inscriptions et les requetes administratives du club."), 14,
                                 QFont::Normal, theme::textMuted, main);
    intro->setWordWrap(true);
    header->addWidget(intro);
    mainColumn->addLayout(header);

    // This card and the next two share one column and stand for three states; present() leaves
    // exactly one of them visible.
    m_loadingCard = accessSectionCard(main);
    m_loadingCard->setFixedHeight(220);
    auto* loadingRow = new QVBoxLayout(m_loadingCard);
    auto* ring = new ProgressRing(m_loadingCard);
    ring->setColor(theme::clubRed);
    loadingRow->addWidget(ring, 0, Qt::AlignCenter);
    mainColumn->addWidget(m_loadingCard);

    m_messageCard = accessSectionCard(main);
    auto* messageRow = new QVBoxLayout(m_messageCard);
    messageRow->setContentsMargins(28, 28, 28, 28);
    m_message = labels::text(QString(), 15, QFont::DemiBold, theme::textDark, m_messageCard);
    m_message->setWordWrap(true);
    messageRow->addWidget(m_message);
    mainColumn->addWidget(m_messageCard);

    m_listCard = accessSectionCard(main);
    auto* listColumn = new QVBoxLayout(m_listCard);
    listColumn->setContentsMargins(0, 6, 0, 6);
    listColumn->setSpacing(0);
    m_empty = labels::text(QStringLiteral("Aucune demande en attente."), 15, QFont::DemiBold, theme::textMuted, m_listCard);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(24, 40, 24, 40);
    listColumn->addWidget(m_empty);
    // The rows have a layout of their own inside the card, so clearing it for a new page leaves
    // m_empty in place.
    m_listRows = new QVBoxLayout;
    m_listRows->setSpacing(0);
    listColumn->addLayout(m_listRows);
    mainColumn->addWidget(m_listCard);

    m_pagination = new AccessPagination(main);
    mainColumn->addWidget(m_pagination);
    mainColumn->addStretch(1);

    // Side column.
    auto* side = new QWidget(content);
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    sideColumn->setSpacing(18);

    auto* hero = new CardFrame(side);
    hero->setCornerRadius(20);
    hero->setColors(theme::accessHeroCard, theme::accessHeroCard);
    auto* heroColumn = new QVBoxLayout(hero);
    heroColumn->setContentsMargins(24, 22, 24, 24);
    heroColumn->setSpacing(4);
    auto* heroTop = new QHBoxLayout;
    heroTop->addWidget(accessCaption(QStringLiteral("TOTAL DEMANDES"), theme::withAlpha(theme::onPrimary, 200), hero));
    heroTop->addStretch(1);
    heroTop->addWidget(labels::icon(QStringLiteral("description"), theme::withAlpha(theme::onPrimary, 200), 26, hero));
    heroColumn->addLayout(heroTop);
    m_total = labels::text(QStringLiteral("0"), 44, QFont::ExtraBold, theme::onPrimary, hero);
    heroColumn->addWidget(m_total);
    heroColumn->addWidget(labels::text(QStringLiteral("Vue globale des demandes du club"), 13, QFont::Normal,
                                       theme::withAlpha(theme::onPrimary, 215), hero));
    sideColumn->addWidget(hero);

    m_players = new SideStatCard(QStringLiteral("person"), theme::accessPending, theme::accessPlayerIconFill,
                                 QStringLiteral("En Attente Joueurs"), theme::accessPending, side);
    m_parents = new SideStatCard(QStringLiteral("family_restroom"), theme::accessParentIcon, theme::accessParentIconFill,
                                 QStringLiteral("En Attente Parents"), theme::accessParentBar, side);
    sideColumn->addWidget(m_players);
    sideColumn->addWidget(m_parents);

    CardFrame* recent = accessSectionCard(side);
    auto* recentColumn = new QVBoxLayout(recent);
    recentColumn->setContentsMargins(22, 20, 22, 22);
    recentColumn->setSpacing(14);
    recentColumn->addWidget(accessCaption(QStringLiteral("ACTIVITE RECENTE"), theme::textFaint, recent));
    m_recentLines = new QVBoxLayout;
    m_recentLines->setSpacing(14);
    recentColumn->addLayout(m_recentLines);
    sideColumn->addWidget(recent);
    sideColumn->addStretch(1);

    // The width limit is meant for the whole section, but the columns are narrower by the right
    // margin, so that is taken off: 1220 - 8 gives 1212. Without this the side-by-side layout
    // would start 8 pixels too late.
    m_columns = new AdaptiveColumns(main, side, kAccessSideColumnWidth, kAccessColumnGap,
                                    kAccessSideBySideWidth - kAccessSectionRightMargin, content);
    column->addWidget(m_columns);
    column->addStretch(1);
    scroll->setWidget(content);
    // QScrollArea::setWidget() switches the automatic background fill on, so it can be switched
    // off only after that call. In the other order the content would paint over the transparent
    // area.
    content->setAutoFillBackground(false);

    // The index is worked out at the click from the page really shown, not from the one asked for.
    // The list moves only when the listener passes the new index back through present().
    connect(m_pagination, &AccessPagination::previousRequested, this,
            [this] { Q_EMIT pageRequested(m_shownPage - 1); });
    connect(m_pagination, &AccessPagination::nextRequested, this, [this] { Q_EMIT pageRequested(m_shownPage + 1); });

    // Gives the new widget a defined state: loading card, zero figures and the empty text for
    // recent activity. It has to come last, because present() uses the cards and the pagination
    // made above.
    present(AccessViewState{.loading = true});
}

// Requests kept from an earlier answer win over loading and failure: with 4 requests and either
// flag set, the list stays on screen. Without requests, loading shows the ring, a failure shows
// its error text, and with neither flag the list card appears with its empty text.
void AccessDesktopSection::present(const AccessViewState& state)
{
    const bool showLoading = state.loading && state.requests.isEmpty();
    const bool showList = !showLoading && (!state.failed || !state.requests.isEmpty());
    m_loadingCard->setVisible(showLoading);
    m_messageCard->setVisible(!showLoading && !showList);
    m_message->setText(!showLoading && !showList ? state.errorText : QString());

    const QList<AccessRequestEntry> pending = pendingRequests(state.requests);
    const int pages = pageCount(static_cast<int>(pending.size()));
    // The page asked for may be gone, for example when a decision takes the only request off the
    // last page. The limited index is kept for the pagination buttons.
    m_shownPage = safePageIndex(state.page, pages);
    // Reads and resets the flag in one step, even when the list isn't shown this time, so rows
    // filled ahead serve the very next present() at most. They aren't compared with its state:
    // that call has to bring the state given to prefill().
    const bool prefilled = std::exchange(m_prefilled, false);
    if (showList && !prefilled) {
        presentList(pageItems(pending, m_shownPage), state.processingIds);
    }
    m_listCard->setVisible(showList);
    m_pagination->setVisible(showList && pages > 1);
    m_pagination->setPages(m_shownPage, pages);
    // Runs in each case, also beside the loading or message card, and gets all requests, not just
    // the pending ones.
    presentSide(state.requests);
}

void AccessDesktopSection::prefill(const AccessViewState& state)
{
    // A list on display is left alone, as filling it would change the screen before present()
    // does. isHidden() looks at the card's own flag, so the card counts as shown even while its
    // window is not.
    if (!m_listCard->isHidden()) {
        return;
    }
    const QList<AccessRequestEntry> pending = pendingRequests(state.requests);
    // Chooses the page as present() does but doesn't store it: m_shownPage goes on describing the
    // current page until present() runs.
    const int page = safePageIndex(state.page, pageCount(static_cast<int>(pending.size())));
    presentList(pageItems(pending, page), state.processingIds);
    // Applies style, font and palette to the new rows now; Qt would otherwise do this when they
    // are first shown, inside the work meant for present().
    m_listCard->ensurePolished();
    m_prefilled = true;
}

void AccessDesktopSection::presentList(const QList<AccessRequestEntry>& pageRequests, const QSet<QString>& processing)
{
    // The whole page is rebuilt even if only one request changed. m_rows is emptied together with
    // the layout, so that rows() lists just the new ones.
    labels::clearLayout(m_listRows);
    m_rows.clear();
    m_empty->setVisible(pageRequests.isEmpty());
    bool first = true;
    for (const AccessRequestEntry& request : pageRequests) {
        // A divider goes before each row but the first: 3 rows get 2 dividers, a single row none.
        if (!first) {
            m_listRows->addWidget(labels::divider(theme::rowDivider, m_listCard));
        }
        first = false;
        auto* row = new DesktopAccessRequestRow(request, processing.contains(request.id), m_listCard);
        connect(row, &DesktopAccessRequestRow::approveRequested, this, &AccessDesktopSection::approveRequested);
        connect(row, &DesktopAccessRequestRow::rejectRequested, this, &AccessDesktopSection::rejectRequested);
        m_listRows->addWidget(row);
        m_rows.append(row);
    }
}

void AccessDesktopSection::presentSide(const QList<AccessRequestEntry>& requests)
{
    // The total covers each status, while the two cards count pending requests only. Of 10
    // requests with 3 pending players and 2 pending parents, the cards show 3 with 0.3 and 2 with
    // 0.2.
    const int total = static_cast<int>(requests.size());
    int players = 0;
    int parents = 0;
    for (const AccessRequestEntry& request : requests) {
        players += isPendingPlayerRequest(request) ? 1 : 0;
        parents += isPendingParentRequest(request) ? 1 : 0;
    }
    m_total->setText(QString::number(total));
    // The test keeps an empty list from dividing by zero and leaves the bars empty. The conversion
    // to qreal comes before the division, since integers would give 0 for 3 / 10.
    m_players->setFigures(players, total > 0 ? qreal(players) / total : 0.0);
    m_parents->setFigures(parents, total > 0 ? qreal(parents) / total : 0.0);

    labels::clearLayout(m_recentLines);
    m_recentTexts.clear();
    const QList<RecentItem> items = buildRecentActivity(requests, Clock::now());
    if (items.isEmpty()) {
        // Made without a parent: adding the label to the layout hands it to the card that owns the
        // layout. The same goes for the line widgets below.
        m_recentLines->addWidget(
            labels::text(QStringLiteral("Aucune activite recente."), 13, QFont::Normal, theme::textMuted));
        // recentLines() answers from m_recentTexts, so both branches have to repeat there what
        // they put on screen.
        m_recentTexts.append(QStringLiteral("Aucune activite recente."));
        return;
    }
    for (const RecentItem& item : items) {
        auto* line = new QWidget;
        auto* lineRow = new QHBoxLayout(line);
        lineRow->setContentsMargins(0, 0, 0, 0);
        lineRow->setSpacing(12);
        auto* dot = new QWidget(line);
        dot->setFixedSize(10, 10);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(theme::css(item.dot)));
        // Top alignment keeps the dot beside the first line when the text wraps.
        lineRow->addWidget(dot, 0, Qt::AlignTop | Qt::AlignHCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel* text = labels::text(item.text, 13, QFont::Bold, theme::textDark, line);
        text->setWordWrap(true);
        texts->addWidget(text);
        texts->addWidget(labels::text(item.dateLabel, 12, QFont::Normal, theme::textMuted, line));
        lineRow->addLayout(texts, 1);
        m_recentLines->addWidget(line);
        m_recentTexts.append(item.text + QStringLiteral(" | ") + item.dateLabel);
    }
}

QList<DesktopAccessRequestRow*> AccessDesktopSection::rows() const
{
    QList<DesktopAccessRequestRow*> rows;
    // A destroyed row turns its QPointer to null and is left out, so the result can be shorter
    // than the page.
    for (const QPointer<DesktopAccessRequestRow>& row : m_rows) {
        if (row != nullptr) {
            rows.append(row);
        }
    }
    return rows;
}

bool AccessDesktopSection::isShowingLoading() const
{
    // isHidden() tells the flag set by present(), so the answer holds even before the window is
    // shown, when isVisible() would be false.
    return !m_loadingCard->isHidden();
}

QString AccessDesktopSection::messageText() const
{
    return m_messageCard->isHidden() ? QString() : m_message->text();
}

QString AccessDesktopSection::emptyText() const
{
    // Both widgets are checked, as hiding the card doesn't set the hidden flag of the label inside
    // it.
    return m_listCard->isHidden() || m_empty->isHidden() ? QString() : m_empty->text();
}

QString AccessDesktopSection::totalText() const
{
    return m_total->text();
}

QString AccessDesktopSection::playersCountText() const
{
    return m_players->countText();
}

QString AccessDesktopSection::parentsCountText() const
{
    return m_parents->countText();
}

qreal AccessDesktopSection::playersRatio() const
{
    return m_players->ratio();
}

qreal AccessDesktopSection::parentsRatio() const
{
    return m_parents->ratio();
}

QStringList AccessDesktopSection::recentLines() const
{
    return m_recentTexts;
}

} // namespace detail::access
