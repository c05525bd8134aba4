#include "pages/desktop/admin_desktop_notifications.h"

#include "core/date_read.h"
#include "core/log.h"
#include "core/settings_key.h"
#include "pages/players/admin_player_profile_data.h"
#include "services/net/app_error.h"
#include "ui/clickable_box.h"
#include "ui/icons.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>

namespace {

QString whoOr(const QString& first, const QString& second, const QString& fallback)
{
    const QString a = first.trimmed();
    if (!a.isEmpty()) {
        return a;
    }
    const QString b = second.trimmed();
    return b.isEmpty() ? fallback : b;
}

// The menu's tile of one entry.
ClickableBox* makeTile(const AdminHeaderNotification& notification)
{
    auto* tile = new ClickableBox;
    tile->setObjectName(QStringLiteral("notificationTile"));
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(12);

    auto* square = new TextLabel(tile);
    square->setFixedSize(40, 40);
    square->setAlignment(Qt::AlignCenter);
    QColor tint = notification.color;
    tint.setAlphaF(0.10);
    // The tint comes with the entry, so it stays on the square itself.
    square->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 10px;").arg(tint.name(QColor::HexArgb)));
    square->setPixmap(icons::pixmap(notification.icon, notification.color, 20, tile->devicePixelRatioF()));
    row->addWidget(square);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto addLine = [&](const QString& text, const char* textStyle, const QString& name) {
        auto* label = new TextLabel(tile);
        label->setObjectName(name);
        label->setTextFormat(Qt::PlainText);
        label->setProperty("textStyle", textStyle);
        label->setText(
            label->fontMetrics().elidedText(text, Qt::ElideRight, AdminNotificationBell::kMenuWidth - 100));
        label->setToolTip(text);
        texts->addWidget(label);
    };
    addLine(notification.title, "smallHeading", QStringLiteral("notificationTitle"));
    addLine(notification.subtitle, "detail", QStringLiteral("notificationSubtitle"));
    if (!notification.timeLabel.isEmpty()) {
        addLine(notification.timeLabel, "meta", QStringLiteral("notificationTime"));
    }
    row->addLayout(texts, 1);
    tile->setFixedWidth(AdminNotificationBell::kMenuWidth - 16);
    return tile;
}

QWidgetAction* makeWidgetAction(QMenu* menu, QWidget* widget)
{
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(widget);
    menu->addAction(action);
    return action;
}

} // namespace

namespace detail {

QString supportConversationKey(const SupportMessageEntry& message)
{
    const QString uid = message.firebaseUid.trimmed();
    if (!uid.isEmpty()) {
        return QStringLiteral("uid:") + uid;
    }
    const QString email = message.email.trimmed().toLower();
    if (!email.isEmpty()) {
        return QStringLiteral("email:") + email;
    }
    return QStringLiteral("message:") + message.id;
}

QString supportSeenStampKey(const QString& signedInUid, const QString& conversationKey)
{
    return QStringLiteral("desktop_support_seen_") + settings_key::part(signedInUid.trimmed()) + QLatin1Char('_') +
           settings_key::part(conversationKey);
}

QString readSupportSeenStamp(QSettings& settings, const QString& signedInUid, const QString& conversationKey)
{
    const QString oldKey =
        QStringLiteral("desktop_support_seen_") + signedInUid.trimmed() + QLatin1Char('_') + conversationKey;
    return settings_key::readMovingOldKey(settings, supportSeenStampKey(signedInUid, conversationKey), oldKey)
        .toString();
}

std::optional<QDateTime> tryParseNotificationDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    if (auto parsed = tryParseIsoDateTime(trimmed)) {
        return parsed;
    }
    QString withT = trimmed;
    const qsizetype blank = withT.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        withT[blank] = QLatin1Char('T');
        return tryParseIsoDateTime(withT);
    }
    return std::nullopt;
}

QDateTime notificationSortDate(const QString& text)
{
    if (const auto parsed = tryParseNotificationDate(text)) {
        return *parsed;
    }
    return dates::localDateTime(QDate(1970, 1, 1), QTime(0, 0));
}

QString formatNotificationTimestamp(const QString& text)
{
    const auto parsed = tryParseNotificationDate(text);
    if (!parsed) {
        return QString();
    }
    return dates::toLocal(*parsed).toString(QStringLiteral("dd/MM - HH:mm"));
}

bool isPendingAccessRequest(const AccessRequestEntry& request)
{
    return request.status.trimmed().toLower() != QLatin1String("approved");
}

AdminHeaderNotification buildAccessNotification(const AccessRequestEntry& request)
{
    AdminHeaderNotification out;
    out.section = AdminDesktopSection::access;
    out.icon = QStringLiteral("badge");
    out.color = theme::clubRed;
    out.title = QStringLiteral("Nouvelle demande d acces");
    const QString who = whoOr(request.name, request.email, QStringLiteral("Nouvelle demande"));
    const QString role = request.role.trimmed();
    out.subtitle = role.isEmpty() ? who : who + QStringLiteral(" - ") + role;
    out.timeLabel = formatNotificationTimestamp(request.date);
    out.sortDate = notificationSortDate(request.date);
    return out;
}

AdminHeaderNotification buildSupportNotification(const SupportMessageEntry& message)
{
    AdminHeaderNotification out;
    out.section = AdminDesktopSection::support;
    out.icon = QStringLiteral("support_agent");
    out.color = theme::navy;
    out.title = QStringLiteral("Nouveau message support");
    const QString who = whoOr(message.displayName, message.email, QStringLiteral("Support"));
    const QString title = message.title.trimmed();
    out.subtitle = title.isEmpty() ? who : who + QStringLiteral(" - ") + title;
    out.timeLabel = formatNotificationTimestamp(message.createdAt);
    out.sortDate = notificationSortDate(message.createdAt);
    return out;
}

namespace {

// The newest message of each conversation that the signed-in administrator has not seen, in the
// order of the conversations' first appearance. Each message's date is read once.
QList<const SupportMessageEntry*> unreadNewestMessages(const QList<SupportMessageEntry>& messages,
                                                       const QString& signedInUid)
{
    // Conversations in order of first appearance, closed messages left out.
    QStringList order;
    QHash<QString, QList<const SupportMessageEntry*>> conversations;
    for (const auto& message : messages) {
        if (message.status.trimmed().toLower() == QLatin1String("closed")) {
            continue;
        }
        const QString key = supportConversationKey(message);
        auto found = conversations.find(key);
        if (found == conversations.end()) {
            order.append(key);
            found = conversations.insert(key, {});
        }
        found->append(&message);
    }

    QSettings settings;
    if (settings.status() != QSettings::NoError) {
        throw SettingsError(QStringLiteral("Les preferences ne peuvent pas etre lues."));
    }

    struct Dated {
        std::optional<QDateTime> read;
        QDateTime sortDate; // the read date, or the start of 1970 for an unreadable one
        const SupportMessageEntry* message;
    };
    QList<const SupportMessageEntry*> out;
    for (const QString& key : order) {
        QList<Dated> dated;
        for (const SupportMessageEntry* message : conversations.value(key)) {
            std::optional<QDateTime> read = tryParseNotificationDate(message->createdAt);
            const QDateTime sortDate = read ? *read : dates::localDateTime(QDate(1970, 1, 1), QTime(0, 0));
            dated.append({std::move(read), sortDate, message});
        }
        std::stable_sort(dated.begin(), dated.end(),
                         [](const Dated& a, const Dated& b) { return a.sortDate < b.sortDate; });
        const Dated& newest = dated.last();
        if (!newest.read) {
            continue; // a message without a readable date never makes its conversation unread
        }
        const QString stamp = readSupportSeenStamp(settings, signedInUid, key);
        const auto seen = tryParseIsoDateTime(stamp.trimmed());
        if (!seen || *newest.read > *seen) {
            out.append(newest.message);
        }
    }
    return out;
}

} // namespace

QList<AdminHeaderNotification> buildUnreadSupportNotifications(const QList<SupportMessageEntry>& messages,
                                                               const QString& signedInUid)
{
    QList<AdminHeaderNotification> out;
    for (const SupportMessageEntry* message : unreadNewestMessages(messages, signedInUid)) {
        out.append(buildSupportNotification(*message));
    }
    return out;
}

int countUnreadSupportNotifications(const QList<SupportMessageEntry>& messages, const QString& signedInUid)
{
    return static_cast<int>(unreadNewestMessages(messages, signedInUid).size());
}

QList<AdminHeaderNotification> buildHeaderNotifications(const QList<AccessRequestEntry>& requests,
                                                        const QList<SupportMessageEntry>& messages,
                                                        const QString& signedInUid)
{
    const QList<AdminHeaderNotification> support = buildUnreadSupportNotifications(messages, signedInUid);
    QList<AdminHeaderNotification> all;
    for (const auto& request : requests) {
        if (isPendingAccessRequest(request)) {
            all.append(buildAccessNotification(request));
        }
    }
    all.append(support);
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return a.sortDate > b.sortDate; });
    if (all.size() > kMaxHeaderNotifications) {
        all.resize(kMaxHeaderNotifications);
    }
    return all;
}

QString notificationBadgeText(int count)
{
    if (count <= 0) {
        return QString();
    }
    return count >= 10 ? QStringLiteral("9+") : QString::number(count);
}

} // namespace detail

QCoro::Task<QList<AdminHeaderNotification>> loadHeaderNotifications(ApiService api, QString signedInUid)
{
    QList<AccessRequestEntry> requests;
    try {
        requests = co_await api.getAccessRequests();
    } catch (...) {
        // Counts as no request.
        logFailure(lcUi(), "reading the access requests for the notifications", std::current_exception());
    }
    QList<SupportMessageEntry> messages;
    try {
        messages = co_await api.getSupportMessages(QStringLiteral("all"));
    } catch (...) {
        // Counts as no message.
        logFailure(lcUi(), "reading the support messages for the notifications", std::current_exception());
    }
    co_return detail::buildHeaderNotifications(requests, messages, signedInUid);
}

// ---------------------------------------------------------------------------------------------
// AdminNotificationBell

AdminNotificationBell::AdminNotificationBell(QWidget* parent)
    : QToolButton(parent)
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("notificationBell"));
    setToolTip(QStringLiteral("Notifications"));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIcon(icons::icon(QStringLiteral("notifications_none"), theme::charcoal, 26));
    setIconSize(QSize(26, 26));
    m_menu->setObjectName(QStringLiteral("notificationMenu"));
    connect(this, &QToolButton::clicked, this, &AdminNotificationBell::openMenu);
}

QSize AdminNotificationBell::sizeHint() const
{
    return QSize(44, 44);
}

void AdminNotificationBell::setNotifications(QList<AdminHeaderNotification> notifications, int count)
{
    // The frame hands the same entries again at each of its redraws: the menu is built when it is
    // next wanted, and only after a change.
    if (count == m_count && notifications == m_notifications) {
        return;
    }
    m_notifications = std::move(notifications);
    m_count = count;
    m_menuStale = true;
    update();
}

QMenu* AdminNotificationBell::menu()
{
    if (m_menuStale) {
        rebuildMenu();
    }
    return m_menu;
}

void AdminNotificationBell::openMenu()
{
    menu()->popup(mapToGlobal(QPoint(width() - kMenuWidth, kMenuOffset)));
}

void AdminNotificationBell::rebuildMenu()
{
    m_menuStale = false;
    // The old entries go later: this may run from the handler of one of them.
    for (QAction* action : m_menu->actions()) {
        m_menu->removeAction(action);
        if (action->parent() == m_menu) {
            action->deleteLater();
        }
    }
    m_menu->setFixedWidth(kMenuWidth);

    if (m_notifications.isEmpty()) {
        auto* empty = new QWidget;
        auto* column = new QVBoxLayout(empty);
        column->setContentsMargins(8, 6, 8, 6);
        auto* title = new TextLabel(QStringLiteral("Notifications"), empty);
        title->setProperty("textStyle", "heading");
        auto* text = new TextLabel(QStringLiteral("Aucune notification pour le moment."), empty);
        text->setProperty("textStyle", "detail");
        column->addWidget(title);
        column->addWidget(text);
        makeWidgetAction(m_menu, empty)->setEnabled(false);
        return;
    }

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(8, 6, 8, 6);
    auto* title = new TextLabel(QStringLiteral("Notifications"), header);
    title->setObjectName(QStringLiteral("notificationHeaderTitle"));
    title->setProperty("textStyle", "heading");
    auto* count = new TextLabel(QString::number(m_count), header);
    count->setObjectName(QStringLiteral("notificationHeaderCount"));
    count->setProperty("textStyle", "accentDetail");
    headerRow->addWidget(title);
    headerRow->addStretch(1);
    headerRow->addWidget(count);
    makeWidgetAction(m_menu, header)->setEnabled(false);
    m_menu->addSeparator();

    for (qsizetype i = 0; i < m_notifications.size(); ++i) {
        if (i > 0) {
            m_menu->addSeparator();
        }
        const AdminHeaderNotification& notification = m_notifications.at(i);
        ClickableBox* tile = makeTile(notification);
        QWidgetAction* action = makeWidgetAction(m_menu, tile);
        connect(tile, &ClickableBox::clicked, action, &QAction::trigger);
        action->setData(static_cast<int>(notification.section));
        const AdminDesktopSection section = notification.section;
        connect(action, &QAction::triggered, this, [this, section] {
            m_menu->close();
            Q_EMIT notificationChosen(section);
        });
    }
}

void AdminNotificationBell::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    const QString badge = badgeText();
    if (badge.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    const int diameter = 17;
    const QRect circle(width() - diameter - 2, 2, diameter, diameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::error);
    painter.drawEllipse(circle);
    painter.setPen(Qt::white);
    painter.drawText(circle, Qt::AlignCenter, badge);
}
