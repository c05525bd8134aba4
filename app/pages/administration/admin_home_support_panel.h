#pragma once

#include "services/api/api_service.h"
#include "services/api/support_message_entry.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class ProgressRing;
class QLabel;
class QMenu;
class QSettings;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The support messages of the administration home, per member: which are still open, how many
// arrived since this administrator last looked at each member (kept in the preferences under keys
// of its own, apart from what the desktop support section records), and their conversations.
namespace detail {

// One member's open messages, oldest first (those without a readable time first).
struct HomeSupportConversation {
    QString memberUid; // trimmed, never empty
    QString displayName;
    QString email;
    QList<SupportMessageEntry> messages;

    const SupportMessageEntry& latest() const { return messages.last(); }
    // The display name, else the e-mail, else the uid (trimmed).
    QString label() const;
    // "DUPONT Marie" for "marie dupont"; an e-mail stays as it is; one word is capitalised.
    QString formattedLabel() const;
};
QString formatHomeSupportLabel(const QString& label);

// The messages whose status is not "closed" (trimmed, any case), newest first, those without a
// readable time last.
QList<SupportMessageEntry> openHomeSupportMessages(const QList<SupportMessageEntry>& messages);
// One conversation per member uid (blank uids left out), newest conversation first, those whose
// newest message has no readable time last.
QList<HomeSupportConversation> buildHomeSupportConversations(const QList<SupportMessageEntry>& messages);
// "support_seen_" + the signed-in uid (trimmed; empty when nobody is signed in) + "_" + the member,
// both encoded as preference key parts (core/settings_key.h).
QString homeSupportSeenKey(const QString& memberUid);
// The member's seen record as stored; a record kept under the key of earlier versions (the two
// uids written as they are) is moved to the key above when first read.
QString readHomeSupportSeen(QSettings& settings, const QString& memberUid);
// Per member, the messages with a readable time later than the member's seen record (all of them
// when there is none); the active member counts 0.
QHash<QString, int> computeHomeSupportUnread(const QList<SupportMessageEntry>& messages, const QString& activeMember);
// Writes the newest time among the member's messages (now when none has a time) as the member's
// seen record. False when the member has no message here. Throws SettingsError when the
// preferences cannot be written.
QCoro::Task<bool> markHomeSupportSeen(QList<SupportMessageEntry> loaded, QString memberUid);
// "" for 0, the number up to 99, "99+" beyond.
QString homeBadgeText(int count);

} // namespace detail

// The floating support button of the administration home and the panel it opens above it: member
// cards, the tabs of the conversations opened, the messages of the active one, a reply field and
// an options menu to close the conversation. The home makes it at its creation (which starts its
// two loads) and places it over its lower right corner.
class AdminHomeSupportPanel : public QWidget {
    Q_OBJECT
public:
    // `home`: the page the button and the panel float over.
    explicit AdminHomeSupportPanel(ApiService api, QWidget* home);

    // Starts both loads (the home calls it once, in its order of loads).
    void start();
    // Puts the button and the panel in place over the home's current size.
    void place();

    QToolButton* floatingButton() const { return m_button; }
    QLabel* floatingBadge() const { return m_buttonBadge; }
    int pendingCount() const { return m_pendingCount; }
    bool isOpen() const { return m_open; }
    bool isSending() const { return m_sending; }
    bool isLoadingMessages() const { return m_messagesLoading; }
    bool isCountLoading() const { return m_countLoading; }
    const QStringList& openTabs() const { return m_openTabs; }
    QString activeMember() const { return m_activeMember; }
    const QList<SupportMessageEntry>& loadedMessages() const { return m_loadedMessages; }
    const QHash<QString, int>& unreadByUid() const { return m_unread; }
    QList<detail::HomeSupportConversation> conversations() const;

    QLabel* emptyLabel() const { return m_emptyLabel; }
    QLabel* noActiveLabel() const { return m_noActiveLabel; }
    // The member cards and tab pills shown now, by member uid.
    QWidget* conversationCard(const QString& memberUid) const;
    QWidget* tabPill(const QString& memberUid) const;
    QToolButton* tabCloseButton(const QString& memberUid) const;
    // The two strips that scroll sideways: the member cards and the tabs.
    QScrollArea* cardsStrip() const { return m_cardsScroll; }
    QScrollArea* tabsStrip() const { return m_tabsScroll; }
    // The texts of the bubbles of the active conversation, in order.
    QStringList bubbleTexts() const;
    QPlainTextEdit* replyField() const { return m_reply; }
    QToolButton* sendButton() const { return m_send; }
    QToolButton* optionsButton() const { return m_options; }
    QMenu* optionsMenu() const { return m_menu; }
    QToolButton* closeButton() const { return m_close; }

    void openSupportPanel();
    void closeSupportPanel();
    void refreshSupportPanelData();
    void openConversationTab(const QString& memberUid);
    void selectTab(const QString& memberUid);
    void closeConversationTab(const QString& memberUid);
    void sendSupportReply();
    void closeConversation();

Q_SIGNALS:
    // A load of the messages or of the count ended.
    void messagesLoaded();
    void countLoaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> loadPendingSupportMessages();
    QCoro::Task<> loadPendingSupportCount();
    QCoro::Task<> markSupportConversationAsSeen(QString memberUid);
    QCoro::Task<> runReply();
    QCoro::Task<> runClose();
    void restartCount();
    void rebuild();
    void rebuildButton();
    void rebuildMessages(const std::optional<detail::HomeSupportConversation>& active);
    void scrollSupportToBottom();
    std::optional<detail::HomeSupportConversation>
    activeConversation(const QList<detail::HomeSupportConversation>& conversations) const;

    ApiService m_api;
    QWidget* m_home;

    bool m_open = false;
    bool m_sending = false;
    bool m_followNewest = false; // keep the newest message in view as the messages grow
    bool m_closing = false;
    QStringList m_openTabs;
    QString m_activeMember;
    QList<SupportMessageEntry> m_loadedMessages;
    QHash<QString, int> m_unread;

    // What the button and the panel show: the newest loads' outcomes.
    int m_messagesGeneration = 0;
    int m_countGeneration = 0;
    bool m_messagesLoading = false;
    bool m_countLoading = false;
    QList<SupportMessageEntry> m_shownMessages;
    int m_pendingCount = 0;

    QToolButton* m_button = nullptr;
    QLabel* m_buttonBadge = nullptr;
    QToolButton* m_options = nullptr;
    QMenu* m_menu = nullptr;
    QToolButton* m_close = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_emptyLabel = nullptr;
    QWidget* m_cardsStrip = nullptr;
    QWidget* m_tabsStrip = nullptr;
    QScrollArea* m_cardsScroll = nullptr;
    QScrollArea* m_tabsScroll = nullptr;
    QStackedWidget* m_messageArea = nullptr;
    QLabel* m_noActiveLabel = nullptr;
    QScrollArea* m_messageScroll = nullptr;
    QVBoxLayout* m_bubbles = nullptr;
    QPlainTextEdit* m_reply = nullptr;
    QToolButton* m_send = nullptr;
    ProgressRing* m_sendRing = nullptr;
    QHash<QString, QWidget*> m_cards;
    QHash<QString, QWidget*> m_tabs;
    QHash<QString, QToolButton*> m_tabCloses;
};
