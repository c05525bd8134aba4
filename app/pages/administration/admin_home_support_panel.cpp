#include "pages/administration/admin_home_support_panel.h"

#include "core/clock.h"
#include "core/detached_task.h"
#include "core/log.h"
#include "core/settings_key.h"
#include "core/text_case.h"
#include "pages/administration/admin_support_conversations.h"
#include "services/auth_service.h"
#include "services/net/app_error.h"
#include "ui/card_shadow.h"
#include "ui/elided_label.h"
#include "ui/icon_button.h"
#include "ui/icons.h"
#include "ui/labels.h"
#include "ui/progress_ring.h"
#include "ui/sideways_strip.h"
#include "ui/snack_bar_host.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace detail {

namespace {

std::optional<QDateTime> homeSupportMessageTime(const SupportMessageEntry& message)
{
    const auto time = parseSupportMessageTime(message.createdAt);
    return time ? std::optional<QDateTime>(time->instant) : std::nullopt;
}

// Newest first, messages without a time last.
bool homeSupportNewerFirst(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b)
{
    if (!a || !b) {
        return a.has_value() && !b.has_value();
    }
    return *a > *b;
}

QString homeSupportSignedInUid()
{
    const std::optional<AuthUser>& user = FirebaseAuth::instance().currentUser();
    return user ? user->uid.trimmed() : QString();
}

// The messages of `messages` grouped by trimmed uid (blank uids left out), in order of first
// appearance.
QList<std::pair<QString, QList<SupportMessageEntry>>> homeSupportGroupByMember(const QList<SupportMessageEntry>& messages)
{
    QList<std::pair<QString, QList<SupportMessageEntry>>> groups;
    QHash<QString, qsizetype> index;
    for (const SupportMessageEntry& message : messages) {
        const QString uid = message.firebaseUid.trimmed();
        if (uid.isEmpty()) {
            continue;
        }
        auto found = index.constFind(uid);
        if (found == index.constEnd()) {
            found = index.insert(uid, groups.size());
            groups.append({uid, {}});
        }
        groups[*found].second.append(message);
    }
    return groups;
}

} // namespace

QString HomeSupportConversation::label() const
{
    const QString name = displayName.trimmed();
    if (!name.isEmpty()) {
        return name;
    }
    const QString mail = email.trimmed();
    return mail.isEmpty() ? memberUid : mail;
}

QString HomeSupportConversation::formattedLabel() const
{
    return formatHomeSupportLabel(label());
}

QString formatHomeSupportLabel(const QString& label)
{
    const QString text = label.trimmed();
    if (text.isEmpty() || text.contains(QLatin1Char('@'))) {
        return text;
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = text.split(blanks, Qt::SkipEmptyParts);
    if (words.size() == 1) {
        return text_case::capitalizeFirst(words.first());
    }
    return words.mid(1).join(QLatin1Char(' ')).toUpper() + QLatin1Char(' ') + text_case::capitalizeFirst(words.first());
}

QList<SupportMessageEntry> openHomeSupportMessages(const QList<SupportMessageEntry>& messages)
{
    QList<std::pair<std::optional<QDateTime>, SupportMessageEntry>> open;
    for (const SupportMessageEntry& message : messages) {
        if (message.status.trimmed().toLower() != QLatin1String("closed")) {
            open.append({homeSupportMessageTime(message), message});
        }
    }
    std::stable_sort(open.begin(), open.end(), [](const auto& a, const auto& b) { return homeSupportNewerFirst(a.first, b.first); });
    QList<SupportMessageEntry> out;
    out.reserve(open.size());
    for (const auto& [time, message] : open) {
        out.append(message);
    }
    return out;
}

QList<HomeSupportConversation> buildHomeSupportConversations(const QList<SupportMessageEntry>& messages)
{
    QList<std::pair<std::optional<QDateTime>, HomeSupportConversation>> dated;
    for (const auto& [uid, group] : homeSupportGroupByMember(messages)) {
        // The desktop support section's summary orders a conversation's messages the same way.
        const SupportConversationSummary summary = SupportConversationSummary::fromMessages(group, uid, std::nullopt);
        HomeSupportConversation conversation;
        conversation.memberUid = uid;
        conversation.messages = summary.messages;
        conversation.displayName = summary.latest.displayName;
        conversation.email = summary.latest.email;
        dated.append({homeSupportMessageTime(summary.latest), conversation});
    }
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return homeSupportNewerFirst(a.first, b.first); });
    QList<HomeSupportConversation> out;
    for (const auto& [time, conversation] : dated) {
        out.append(conversation);
    }
    return out;
}

QString homeSupportSeenKey(const QString& memberUid)
{
    return QStringLiteral("support_seen_") + settings_key::part(homeSupportSignedInUid()) + QLatin1Char('_') +
           settings_key::part(memberUid);
}

QString readHomeSupportSeen(QSettings& settings, const QString& memberUid)
{
    const QString oldKey = QStringLiteral("support_seen_") + homeSupportSignedInUid() + QLatin1Char('_') + memberUid;
    return settings_key::readMovingOldKey(settings, homeSupportSeenKey(memberUid), oldKey).toString();
}

QHash<QString, int> computeHomeSupportUnread(const QList<SupportMessageEntry>& messages, const QString& activeMember)
{
    QHash<QString, int> unread;
    QSettings settings;
    for (const auto& [uid, group] : homeSupportGroupByMember(messages)) {
        const auto stored = parseSupportMessageTime(readHomeSupportSeen(settings, uid));
        int count = 0;
        for (const SupportMessageEntry& message : group) {
            const auto time = homeSupportMessageTime(message);
            if (time && (!stored || *time > stored->instant)) {
                ++count;
            }
        }
        unread.insert(uid, count);
    }
    const QString active = activeMember.trimmed();
    if (!active.isEmpty() && unread.contains(active)) {
        unread.insert(active, 0);
    }
    return unread;
}

QCoro::Task<bool> markHomeSupportSeen(QList<SupportMessageEntry> loaded, QString memberUid)
{
    const QString uid = memberUid.trimmed();
    if (uid.isEmpty()) {
        co_return false;
    }
    std::optional<SupportMessageTime> newest;
    bool any = false;
    for (const SupportMessageEntry& message : loaded) {
        if (message.firebaseUid.trimmed() != uid) {
            continue;
        }
        any = true;
        const auto time = parseSupportMessageTime(message.createdAt);
        if (time && (!newest || time->instant > newest->instant)) {
            newest = time;
        }
    }
    if (!any) {
        co_return false;
    }
    const SupportMessageTime stamp = newest.value_or(SupportMessageTime{Clock::now().toLocalTime(), false});
    co_await writeSupportSeenStamp(homeSupportSeenKey(uid), formatSupportSeenStamp(stamp));
    co_return true;
}

QString homeBadgeText(int count)
{
    if (count <= 0) {
        return {};
    }
    return count > 99 ? QStringLiteral("99+") : QString::number(count);
}

} // namespace detail

namespace {

QLabel* homeSupportMakeBadge(QWidget* parent)
{
    auto* badge = new TextLabel(parent);
    badge->setObjectName(QStringLiteral("homeSupportBadge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setMinimumSize(20, 20);
    badge->setStyleSheet(QStringLiteral("#homeSupportBadge { background: %1; color: %2; border-radius: 10px;"
                                        " font-size: 11px; font-weight: 700; padding: 0 5px; }")
                             .arg(theme::error.name(), theme::onError.name()));
    return badge;
}

// A rounded box clicked as a whole.
class homeSupportPressBox : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> onPress;
    QColor fill = theme::cardBackground;
    QColor outline = theme::cardBorder;
    qreal radius = 14;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (onPress && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            onPress();
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(outline.isValid() ? QPen(outline, 1.2) : Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), radius, radius);
    }
};

QLabel* homeSupportBubble(const QString& title, const QString& body, QWidget* parent)
{
    auto* label = new TextLabel(parent);
    label->setObjectName(QStringLiteral("homeSupportBubble"));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setText(QStringLiteral("<b>%1</b><br>%2").arg(title.toHtmlEscaped(), body.toHtmlEscaped()));
    label->setAccessibleName(title + QLatin1Char('\n') + body);
    label->setStyleSheet(QStringLiteral("#homeSupportBubble { background: %1; color: %2; border-radius: 12px;"
                                        " padding: 8px 10px; font-size: 13px; }")
                             .arg(theme::fieldFill.name(), theme::textDark.name()));
    return label;
}

QLabel* homeSupportReplyBubble(const QString& name, const QString& reply, QWidget* parent)
{
    auto* label = new TextLabel(parent);
    label->setObjectName(QStringLiteral("homeSupportReply"));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setMaximumWidth(280);
    label->setText(QStringLiteral("<b>%1</b><br>%2").arg(name.toHtmlEscaped(), reply.toHtmlEscaped()));
    label->setAccessibleName(name + QLatin1Char('\n') + reply);
    label->setStyleSheet(QStringLiteral("#homeSupportReply { background: %1; color: %2; border-radius: 12px;"
                                        " padding: 8px 10px; font-size: 13px; }")
                             .arg(theme::clubRed.name(), theme::onPrimary.name()));
    return label;
}

} // namespace

AdminHomeSupportPanel::AdminHomeSupportPanel(ApiService api, QWidget* home)
    : QWidget(home)
    , m_api(std::move(api))
    , m_home(home)
{
    setObjectName(QStringLiteral("homeSupportPanel"));
    hide();
    CardShadow::attach(this, {theme::withAlpha(theme::shadow, 90), {0, 6}, 24, 20});

    // The floating button.
    m_button = new QToolButton(home);
    m_button->setObjectName(QStringLiteral("homeSupportButton"));
    m_button->setToolTip(QStringLiteral("Support"));
    m_button->setFixedSize(56, 56);
    m_button->setIcon(icons::icon(QStringLiteral("chat"), theme::onPrimary, 26));
    m_button->setIconSize(QSize(26, 26));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(QStringLiteral("#homeSupportButton { background: %1; border: none; border-radius: 28px; }")
                                .arg(theme::clubRed.name()));
    m_buttonBadge = homeSupportMakeBadge(home);
    m_buttonBadge->hide();
    connect(m_button, &QToolButton::clicked, this, &AdminHomeSupportPanel::openSupportPanel);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 10, 12);
    column->setSpacing(8);

    // Header.
    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    header->addWidget(labels::text(QStringLiteral("MESSAGES SUPPORT"), 15, QFont::ExtraBold, theme::navy, this), 1);
    m_options = makeRoundIconButton(QStringLiteral("more_vert"), QStringLiteral("Options"), theme::textMuted, this, 34, 20);
    m_menu = new QMenu(m_options);
    m_menu->addAction(QStringLiteral("Cloturer la conversation"), this, &AdminHomeSupportPanel::closeConversation);
    connect(m_options, &QToolButton::clicked, this,
            [this] { m_menu->popup(m_options->mapToGlobal(QPoint(0, m_options->height()))); });
    header->addWidget(m_options);
    m_close = makeRoundIconButton(QStringLiteral("close"), QStringLiteral("Fermer"), theme::textMuted, this, 34, 20);
    connect(m_close, &QToolButton::clicked, this, &AdminHomeSupportPanel::closeSupportPanel);
    header->addWidget(m_close);
    column->addLayout(header);

    // Body: loading, no conversation, or the conversations.
    m_body = new QStackedWidget(this);
    auto* loading = new QWidget(m_body);
    auto* loadingColumn = new QVBoxLayout(loading);
    auto* ring = new ProgressRing(loading);
    ring->setColor(theme::clubRed);
    loadingColumn->addWidget(ring, 0, Qt::AlignCenter);
    m_body->addWidget(loading);
    m_emptyLabel = labels::text(QStringLiteral("Aucun message en attente."), 14, QFont::DemiBold, theme::textMuted, m_body);
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_body->addWidget(m_emptyLabel);

    auto* conversations = new QWidget(m_body);
    auto* convColumn = new QVBoxLayout(conversations);
    convColumn->setContentsMargins(0, 0, 0, 0);
    convColumn->setSpacing(6);
    m_cardsStrip = new QWidget;
    new QHBoxLayout(m_cardsStrip);
    m_cardsScroll = new SidewaysStrip(m_cardsStrip, 64, conversations);
    convColumn->addWidget(m_cardsScroll);
    m_tabsStrip = new QWidget;
    new QHBoxLayout(m_tabsStrip);
    m_tabsScroll = new SidewaysStrip(m_tabsStrip, 36, conversations);
    convColumn->addWidget(m_tabsScroll);
    convColumn->addWidget(labels::divider(theme::cardBorder, conversations));
    m_messageArea = new QStackedWidget(conversations);
    m_noActiveLabel =
        labels::text(QStringLiteral("Ouvre une conversation ci-dessus."), 13, QFont::Normal, theme::textMuted, m_messageArea);
    m_noActiveLabel->setAlignment(Qt::AlignCenter);
    m_messageArea->addWidget(m_noActiveLabel);
    m_messageScroll = new QScrollArea(m_messageArea);
    m_messageScroll->setFrameShape(QFrame::NoFrame);
    m_messageScroll->setWidgetResizable(true);
    m_messageScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    theme::setStyleProperty(m_messageScroll, "variant", QStringLiteral("transparent"));
    auto* bubbleHost = new QWidget;
    m_bubbles = new QVBoxLayout(bubbleHost);
    m_bubbles->setContentsMargins(2, 4, 6, 4);
    m_bubbles->setSpacing(8);
    m_messageScroll->setWidget(bubbleHost);
    m_messageScroll->viewport()->setAutoFillBackground(false);
    bubbleHost->setAutoFillBackground(false); // setWidget() turned it on
    m_messageArea->addWidget(m_messageScroll);
    // Messages just laid out can grow the range only a turn or two after the newest one was asked
    // for: it is followed until the user scrolls.
    QScrollBar* bar = m_messageScroll->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (m_followNewest) {
            bar->setValue(maximum);
        }
    });
    connect(bar, &QScrollBar::actionTriggered, this, [this] { m_followNewest = false; });
    convColumn->addWidget(m_messageArea, 1);
    m_body->addWidget(conversations);
    column->addWidget(m_body, 1);

    // Reply row.
    auto* replyRow = new QHBoxLayout;
    replyRow->setSpacing(8);
    m_reply = new QPlainTextEdit(this);
    m_reply->setObjectName(QStringLiteral("homeSupportReplyField"));
    m_reply->setPlaceholderText(QStringLiteral("Votre reponse..."));
    m_reply->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int line = m_reply->fontMetrics().lineSpacing();
    m_reply->setStyleSheet(QStringLiteral("#homeSupportReplyField { background: %1; border: 1px solid %2;"
                                          " border-radius: 12px; padding: 4px 6px; color: %3; }")
                               .arg(theme::cardBackground.name(), theme::fieldOutline.name(), theme::textDark.name()));
    connect(m_reply, &QPlainTextEdit::textChanged, this, [this] {
        // One to three lines: the field grows with its text.
        const int lines = std::clamp(static_cast<int>(m_reply->document()->size().height()), 1, 3);
        m_reply->setFixedHeight(lines * m_reply->fontMetrics().lineSpacing() + 22);
    });
    m_reply->setFixedHeight(line + 22);
    replyRow->addWidget(m_reply, 1);
    m_send = new QToolButton(this);
    m_send->setObjectName(QStringLiteral("homeSupportSend"));
    m_send->setToolTip(QStringLiteral("Envoyer"));
    m_send->setFixedSize(44, 44);
    m_send->setIcon(icons::icon(QStringLiteral("send"), theme::onPrimary, 20));
    m_send->setStyleSheet(QStringLiteral("#homeSupportSend { background: %1; border: none; border-radius: 22px; }"
                                         "#homeSupportSend:disabled { background: %2; }")
                              .arg(theme::clubRed.name(), theme::withAlpha(theme::clubRed, 140).name(QColor::HexArgb)));
    m_sendRing = new ProgressRing(m_send);
    m_sendRing->setColor(theme::onPrimary);
    m_sendRing->setDiameter(20);
    m_sendRing->setGeometry(12, 12, 20, 20);
    m_sendRing->hide();
    connect(m_send, &QToolButton::clicked, this, &AdminHomeSupportPanel::sendSupportReply);
    replyRow->addWidget(m_send, 0, Qt::AlignBottom);
    column->addLayout(replyRow);

    rebuildButton();
}

void AdminHomeSupportPanel::start()
{
    refreshSupportPanelData();
}

void AdminHomeSupportPanel::place()
{
    const QRect area = m_home->rect();
    m_button->move(area.width() - 20 - m_button->width(), area.height() - 20 - m_button->height());
    m_button->raise();
    m_buttonBadge->adjustSize();
    m_buttonBadge->move(m_button->geometry().right() - m_buttonBadge->width() + 6, m_button->y() - 4);
    m_buttonBadge->raise();
    setGeometry(16, area.height() - 88 - 430, area.width() - 32, 430);
    raise();
}

void AdminHomeSupportPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::cardBorder, 1.0));
    painter.setBrush(theme::cardBackground);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
}

QList<detail::HomeSupportConversation> AdminHomeSupportPanel::conversations() const
{
    return detail::buildHomeSupportConversations(m_shownMessages);
}

QWidget* AdminHomeSupportPanel::conversationCard(const QString& memberUid) const
{
    return m_cards.value(memberUid);
}

QWidget* AdminHomeSupportPanel::tabPill(const QString& memberUid) const
{
    return m_tabs.value(memberUid);
}

QToolButton* AdminHomeSupportPanel::tabCloseButton(const QString& memberUid) const
{
    return m_tabCloses.value(memberUid);
}

QStringList AdminHomeSupportPanel::bubbleTexts() const
{
    QStringList out;
    if (m_messageArea->currentWidget() != m_messageScroll) {
        return out;
    }
    for (int i = 0; i < m_bubbles->count(); ++i) {
        QLayoutItem* item = m_bubbles->itemAt(i);
        QLabel* label = item->widget() ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        if (label == nullptr && item->layout() != nullptr) {
            for (int j = 0; j < item->layout()->count() && label == nullptr; ++j) {
                if (QWidget* w = item->layout()->itemAt(j)->widget()) {
                    label = qobject_cast<QLabel*>(w);
                }
            }
        }
        if (label != nullptr) {
            out.append(label->accessibleName());
        }
    }
    return out;
}

// ---- loads ----

QCoro::Task<> AdminHomeSupportPanel::loadPendingSupportMessages()
{
    QPointer<AdminHomeSupportPanel> self(this);
    const int generation = ++m_messagesGeneration;
    m_messagesLoading = true;
    ApiService api = m_api;
    std::optional<QList<SupportMessageEntry>> sorted;
    try {
        sorted = detail::openHomeSupportMessages(co_await api.getSupportMessages(QStringLiteral("all")));
    } catch (...) {
        logFailure(lcUi(), "reading the support messages of the home", std::current_exception());
    }
    if (!self) {
        co_return;
    }
    if (sorted) {
        // The newest completed load gives the messages the actions work on.
        self->m_loadedMessages = *sorted;
        self->m_unread = detail::computeHomeSupportUnread(*sorted, self->m_activeMember);
    }
    if (generation == self->m_messagesGeneration) {
        self->m_messagesLoading = false;
        self->m_shownMessages = sorted.value_or(QList<SupportMessageEntry>());
    }
    self->rebuild();
    self->scrollSupportToBottom();
    Q_EMIT self->messagesLoaded();
}

QCoro::Task<> AdminHomeSupportPanel::loadPendingSupportCount()
{
    QPointer<AdminHomeSupportPanel> self(this);
    const int generation = ++m_countGeneration;
    m_countLoading = true;
    ApiService api = m_api;
    int count = 0;
    try {
        const QList<SupportMessageEntry> open =
            detail::openHomeSupportMessages(co_await api.getSupportMessages(QStringLiteral("all")));
        if (!self) {
            co_return;
        }
        const QString active = self->m_activeMember.trimmed();
        const QHash<QString, int> unread = detail::computeHomeSupportUnread(open, active);
        for (auto it = unread.cbegin(); it != unread.cend(); ++it) {
            if (it.key() != active) {
                count += it.value();
            }
        }
    } catch (...) {
        logFailure(lcUi(), "counting the support messages of the home", std::current_exception());
        count = 0;
    }
    if (!self || generation != self->m_countGeneration) {
        co_return;
    }
    self->m_countLoading = false;
    self->m_pendingCount = count;
    self->rebuildButton();
    Q_EMIT self->countLoaded();
}

void AdminHomeSupportPanel::restartCount()
{
    detachTask(loadPendingSupportCount());
}

void AdminHomeSupportPanel::refreshSupportPanelData()
{
    detachTask(loadPendingSupportMessages());
    restartCount();
    rebuild();
}

// ---- panel actions ----

void AdminHomeSupportPanel::openSupportPanel()
{
    m_open = true;
    place();
    show();
    rebuild();
    refreshSupportPanelData();
}

void AdminHomeSupportPanel::closeSupportPanel()
{
    if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && isAncestorOf(focused)) {
        focused->clearFocus();
    }
    m_open = false;
    m_openTabs.clear();
    m_activeMember.clear();
    m_reply->clear();
    hide();
    rebuild();
}

void AdminHomeSupportPanel::openConversationTab(const QString& memberUid)
{
    if (!m_openTabs.contains(memberUid)) {
        m_openTabs.append(memberUid);
    }
    selectTab(memberUid);
}

void AdminHomeSupportPanel::selectTab(const QString& memberUid)
{
    m_activeMember = memberUid;
    rebuild();
    detachTask(markSupportConversationAsSeen(memberUid));
    scrollSupportToBottom();
}

void AdminHomeSupportPanel::closeConversationTab(const QString& memberUid)
{
    m_openTabs.removeAll(memberUid);
    if (m_activeMember == memberUid) {
        m_activeMember = m_openTabs.isEmpty() ? QString() : m_openTabs.first();
    }
    restartCount();
    rebuild();
}

QCoro::Task<> AdminHomeSupportPanel::markSupportConversationAsSeen(QString memberUid)
{
    const QString uid = memberUid.trimmed();
    if (uid.isEmpty()) {
        co_return;
    }
    QPointer<AdminHomeSupportPanel> self(this);
    try {
        if (!co_await detail::markHomeSupportSeen(m_loadedMessages, uid) || !self) {
            co_return;
        }
    } catch (...) {
        logFailure(lcUi(), "recording a support conversation as seen", std::current_exception());
        co_return;
    }
    m_unread.insert(uid, 0);
    restartCount();
    rebuild();
    if (m_activeMember == memberUid) {
        scrollSupportToBottom(); // its messages were laid out again: the newest stays in view
    }
}

void AdminHomeSupportPanel::scrollSupportToBottom()
{
    m_followNewest = true;
    QTimer::singleShot(0, this, [self = QPointer<AdminHomeSupportPanel>(this)] {
        if (self && self->isVisible() && self->m_messageArea->currentWidget() == self->m_messageScroll) {
            QScrollBar* bar = self->m_messageScroll->verticalScrollBar();
            bar->setValue(bar->maximum());
        }
    });
}

void AdminHomeSupportPanel::sendSupportReply()
{
    if (m_sending) {
        return;
    }
    detachTask(runReply());
}

QCoro::Task<> AdminHomeSupportPanel::runReply()
{
    QPointer<AdminHomeSupportPanel> self(this);
    const QString member = m_activeMember.trimmed();
    QList<SupportMessageEntry> mine;
    for (const SupportMessageEntry& message : std::as_const(m_loadedMessages)) {
        if (!member.isEmpty() && message.firebaseUid.trimmed() == member) {
            mine.append(message);
        }
    }
    if (mine.isEmpty()) {
        SnackBarHost::show(QStringLiteral("Selectionne une conversation."));
        co_return;
    }
    // The newest of the member's messages is the one answered.
    const SupportMessageEntry target =
        detail::SupportConversationSummary::fromMessages(mine, member, std::nullopt).latest;
    const QString text = m_reply->toPlainText().trimmed();
    if (text.isEmpty()) {
        SnackBarHost::show(QStringLiteral("Reponse requise."));
        co_return;
    }
    m_sending = true;
    rebuild();
    const std::optional<AuthUser>& user = FirebaseAuth::instance().currentUser();
    const QString email = user ? user->email : QString();
    const QString name = user && !user->displayName.isEmpty() ? user->displayName : QStringLiteral("Admin");
    const QString uid = user ? user->uid : QString();
    ApiService api = m_api;
    bool ok = false;
    try {
        co_await api.replySupportMessage(target.id, text, uid, name, email);
        ok = true;
    } catch (...) {
        logFailure(lcUi(), "answering a support message from the home", std::current_exception());
    }
    if (!self) {
        co_return;
    }
    if (ok) {
        self->m_reply->clear();
        self->refreshSupportPanelData();
        SnackBarHost::show(QStringLiteral("Reponse envoyee."));
    } else {
        SnackBarHost::show(QStringLiteral("Erreur API."));
    }
    self->m_sending = false;
    self->rebuild();
}

void AdminHomeSupportPanel::closeConversation()
{
    detachTask(runClose());
}

QCoro::Task<> AdminHomeSupportPanel::runClose()
{
    QPointer<AdminHomeSupportPanel> self(this);
    const QString member = m_activeMember.trimmed();
    if (member.isEmpty()) {
        SnackBarHost::show(QStringLiteral("Selectionne une conversation."));
        co_return;
    }
    if (m_closing) {
        co_return; // one press, one request
    }
    m_closing = true;
    m_menu->actions().constFirst()->setEnabled(false);
    ApiService api = m_api;
    bool ok = false;
    try {
        co_await api.closeSupportConversation(member);
        ok = true;
    } catch (...) {
        logFailure(lcUi(), "closing a support conversation from the home", std::current_exception());
    }
    if (!self) {
        co_return;
    }
    self->m_closing = false;
    self->m_menu->actions().constFirst()->setEnabled(true);
    if (!ok) {
        SnackBarHost::show(QStringLiteral("Erreur API."));
        co_return;
    }
    self->closeConversationTab(member);
    self->refreshSupportPanelData();
    SnackBarHost::show(QStringLiteral("Conversation cloturee."));
}

// ---- view ----

std::optional<detail::HomeSupportConversation>
AdminHomeSupportPanel::activeConversation(const QList<detail::HomeSupportConversation>& conversations) const
{
    auto find = [&conversations](const QString& uid) -> std::optional<detail::HomeSupportConversation> {
        for (const auto& conversation : conversations) {
            if (conversation.memberUid == uid) {
                return conversation;
            }
        }
        return std::nullopt;
    };
    if (conversations.isEmpty()) {
        return std::nullopt;
    }
    if (!m_activeMember.isEmpty()) {
        if (auto found = find(m_activeMember)) {
            return found;
        }
    }
    for (const QString& tab : m_openTabs) {
        if (auto found = find(tab)) {
            return found;
        }
    }
    return std::nullopt;
}

void AdminHomeSupportPanel::rebuildButton()
{
    const QString text = detail::homeBadgeText(m_pendingCount);
    m_buttonBadge->setText(text);
    m_buttonBadge->setVisible(!text.isEmpty());
    place();
}

void AdminHomeSupportPanel::rebuild()
{
    m_send->setEnabled(!m_sending);
    m_sendRing->setVisible(m_sending);
    m_send->setIcon(m_sending ? QIcon() : icons::icon(QStringLiteral("send"), theme::onPrimary, 20));
    if (m_messagesLoading) {
        m_body->setCurrentIndex(0);
        return;
    }
    const QList<detail::HomeSupportConversation> list = conversations();
    if (list.isEmpty()) {
        m_body->setCurrentIndex(1);
        return;
    }
    m_body->setCurrentIndex(2);

    // Member cards.
    auto* cardsRow = static_cast<QHBoxLayout*>(m_cardsStrip->layout());
    labels::clearLayout(cardsRow);
    cardsRow->setContentsMargins(0, 0, 0, 0);
    cardsRow->setSpacing(8);
    m_cards.clear();
    for (const auto& conversation : list) {
        const QString uid = conversation.memberUid;
        const int unread = m_unread.value(uid, 0);
        const bool active = uid == m_activeMember;
        auto* card = new homeSupportPressBox(m_cardsStrip);
        card->setObjectName(QStringLiteral("homeSupportCard"));
        card->setFixedSize(140, 64);
        card->fill = active ? theme::accentTint : theme::cardBackground;
        card->outline = active || unread > 0 ? theme::clubRed : theme::cardBorder;
        card->setCursor(Qt::PointingHandCursor);
        auto* cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(10, 8, 10, 8);
        cardColumn->setSpacing(4);
        auto* name = new ElidedLabel(conversation.formattedLabel(), card);
        labels::style(name, 13, QFont::Bold, theme::textDark);
        cardColumn->addWidget(name);
        if (unread > 0) {
            auto* badge = homeSupportMakeBadge(card);
            badge->setText(detail::homeBadgeText(unread));
            cardColumn->addWidget(badge, 0, Qt::AlignLeft);
        } else {
            cardColumn->addWidget(labels::text(QString::number(conversation.messages.size()) + QStringLiteral(" msg"), 12,
                                               QFont::Normal, theme::textMuted, card));
        }
        card->onPress = [this, uid] { openConversationTab(uid); };
        cardsRow->addWidget(card);
        m_cards.insert(uid, card);
    }
    cardsRow->addStretch(1);

    // Tabs of the open conversations still listed.
    auto* tabsRow = static_cast<QHBoxLayout*>(m_tabsStrip->layout());
    labels::clearLayout(tabsRow);
    tabsRow->setContentsMargins(0, 0, 0, 0);
    tabsRow->setSpacing(6);
    m_tabs.clear();
    m_tabCloses.clear();
    for (const QString& uid : std::as_const(m_openTabs)) {
        const auto found = std::find_if(list.begin(), list.end(), [&uid](const auto& c) { return c.memberUid == uid; });
        if (found == list.end()) {
            continue;
        }
        const bool active = uid == m_activeMember;
        auto* pill = new homeSupportPressBox(m_tabsStrip);
        pill->setObjectName(QStringLiteral("homeSupportTab"));
        pill->setFixedHeight(36);
        pill->radius = 18;
        pill->fill = active ? theme::clubRed : theme::fieldFill;
        pill->outline = QColor();
        pill->setCursor(Qt::PointingHandCursor);
        auto* pillRow = new QHBoxLayout(pill);
        pillRow->setContentsMargins(12, 0, 4, 0);
        pillRow->setSpacing(2);
        pillRow->addWidget(labels::text(found->formattedLabel(), 12, QFont::DemiBold,
                                        active ? theme::onPrimary : theme::textDark, pill));
        auto* close = makeRoundIconButton(QStringLiteral("close"), QStringLiteral("Fermer l onglet"),
                                          active ? theme::onPrimary : theme::textMuted, pill, 24, 14);
        connect(close, &QToolButton::clicked, this, [this, uid] { closeConversationTab(uid); });
        pillRow->addWidget(close);
        pill->onPress = [this, uid] { selectTab(uid); };
        tabsRow->addWidget(pill);
        m_tabs.insert(uid, pill);
        m_tabCloses.insert(uid, close);
    }
    tabsRow->addStretch(1);
    m_tabsScroll->setVisible(!m_tabs.isEmpty());

    rebuildMessages(activeConversation(list));
}

void AdminHomeSupportPanel::rebuildMessages(const std::optional<detail::HomeSupportConversation>& active)
{
    labels::clearLayout(m_bubbles);
    if (!active) {
        m_messageArea->setCurrentWidget(m_noActiveLabel);
        return;
    }
    QWidget* host = m_messageScroll->widget();
    for (const SupportMessageEntry& message : active->messages) {
        auto* left = new QHBoxLayout;
        left->addWidget(homeSupportBubble(message.title, message.body, host), 0);
        left->addStretch(1);
        m_bubbles->addLayout(left);
        const QString reply = message.adminReply.trimmed();
        if (!reply.isEmpty()) {
            const QString by = message.repliedByName.trimmed();
            auto* right = new QHBoxLayout;
            right->addStretch(1);
            right->addWidget(homeSupportReplyBubble(by.isEmpty() ? QStringLiteral("Admin") : by, reply, host));
            m_bubbles->addLayout(right);
        }
    }
    m_bubbles->addStretch(1);
    m_messageArea->setCurrentWidget(m_messageScroll);
}
