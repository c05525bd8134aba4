#pragma once

#include "pages/desktop/admin_desktop_section.h"
#include "services/api/access_request_entry.h"
#include "services/api/api_service.h"
#include "services/api/support_message_entry.h"

#include <QColor>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QToolButton>
#include <optional>

class QMenu;
class QSettings;

// One entry of the bell's menu: a new access request or a support conversation with a message the
// signed-in administrator has not seen.
struct AdminHeaderNotification {
    AdminDesktopSection section = AdminDesktopSection::access; // access or support
    QString icon;                                              // ligature of the icon font
    QColor color;
    QString title;
    QString subtitle;
    QString timeLabel; // "dd/MM - HH:mm" in local time, or ""
    QDateTime sortDate;

    friend bool operator==(const AdminHeaderNotification&, const AdminHeaderNotification&) = default;
};

namespace detail {

inline constexpr int kMaxHeaderNotifications = 6;

// The conversation a support message belongs to: "uid:<uid>", else "email:<e-mail>", else
// "message:<id>".
QString supportConversationKey(const SupportMessageEntry& message);
// The preference that holds the newest message an administrator has seen in a conversation:
// "desktop_support_seen_" + the trimmed uid + "_" + the conversation key, both parts encoded as
// preference key parts (core/settings_key.h). The support screen writes the same key when an
// administrator opens a conversation.
QString supportSeenStampKey(const QString& signedInUid, const QString& conversationKey);
// The seen stamp of a conversation as stored; a stamp kept under the key of earlier versions (the
// uid and the conversation key written as they are) is moved to the key above when first read.
QString readSupportSeenStamp(QSettings& settings, const QString& signedInUid, const QString& conversationKey);

// ISO 8601 (a blank or "T" between date and time); nothing for a blank or unreadable text.
std::optional<QDateTime> tryParseNotificationDate(const QString& text);
// The parsed date, or 1970-01-01 00:00 when there is none.
QDateTime notificationSortDate(const QString& text);
// "dd/MM - HH:mm" in local time, "" when the text holds no date.
QString formatNotificationTimestamp(const QString& text);

// An access request waits for a decision unless its status is "approved" (rejected ones count).
bool isPendingAccessRequest(const AccessRequestEntry& request);

AdminHeaderNotification buildAccessNotification(const AccessRequestEntry& request);
AdminHeaderNotification buildSupportNotification(const SupportMessageEntry& message);
// One entry per conversation (not "closed") whose newest message is later than the seen stamp of
// `signedInUid`, in conversation order. Throws SettingsError when the preferences cannot be read.
QList<AdminHeaderNotification> buildUnreadSupportNotifications(const QList<SupportMessageEntry>& messages,
                                                               const QString& signedInUid);
// How many entries buildUnreadSupportNotifications makes, without making them.
int countUnreadSupportNotifications(const QList<SupportMessageEntry>& messages, const QString& signedInUid);
// The bell's entries: pending access requests and unread conversations, newest first, at most six.
QList<AdminHeaderNotification> buildHeaderNotifications(const QList<AccessRequestEntry>& requests,
                                                        const QList<SupportMessageEntry>& messages,
                                                        const QString& signedInUid);

// The bell's badge: "" for no notification, the count up to 9, then "9+".
QString notificationBadgeText(int count);

} // namespace detail

// Reads the access requests and the support messages (each failure counts as an empty list) and
// builds the bell's entries. Fails only when the preferences cannot be read.
QCoro::Task<QList<AdminHeaderNotification>> loadHeaderNotifications(ApiService api, QString signedInUid);

// The bell of the top bar: the count in a red badge and, on a click, the menu of the entries.
class AdminNotificationBell : public QToolButton {
    Q_OBJECT
public:
    static constexpr int kMenuWidth = 340;
    static constexpr int kMenuOffset = 52;

    explicit AdminNotificationBell(QWidget* parent = nullptr);

    // The entries and the count shown in the badge and the menu's header (the count may exceed
    // the number of entries).
    void setNotifications(QList<AdminHeaderNotification> notifications, int count);
    const QList<AdminHeaderNotification>& notifications() const { return m_notifications; }
    int count() const { return m_count; }
    QString badgeText() const { return detail::notificationBadgeText(m_count); }

    // The menu as it opens now (rebuilt from the entries when they changed since it was built).
    QMenu* menu();
    void openMenu();

    QSize sizeHint() const override;

Q_SIGNALS:
    void notificationChosen(AdminDesktopSection section);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildMenu();

    QList<AdminHeaderNotification> m_notifications;
    int m_count = 0;
    QMenu* m_menu = nullptr;
    bool m_menuStale = true; // the entries or the count changed since the menu was built
};
