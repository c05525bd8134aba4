#pragma once

#include "pages/administration/admin_support_conversations.h"
#include "core/paging.h"
#include "services/api/api_service.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class InitialsAvatar;
class PagedTableCard;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class Pill;

namespace detail {

inline constexpr int kSupportPageSize = 5;

// The chip of a conversation: "RESOLU", else "LU", else "NON LU", each in its colours.
struct SupportChipLook {
    QString text;
    QColor textColor;
    QColor fillColor;
};
SupportChipLook supportChipLook(SupportConversationState state, bool isRead);

// "Affichage de 6-10 sur 12 demandes".
QString supportRangeText(const paging::Slice& slice);

// One row of the support table: the member, the subject, the status, the age of the newest
// message and the buttons "Voir" and "Supprimer". A click anywhere else on the row opens it too.
class SupportConversationRow : public QWidget {
    Q_OBJECT
public:
    SupportConversationRow(const SupportConversationSummary& summary, const QString& age, bool deleting,
                           const PagedTableCard& table, QWidget* parent = nullptr);

    const SupportConversationSummary& summary() const { return m_summary; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* emailLabel() const { return m_email; }
    QLabel* subjectLabel() const { return m_subject; }
    Pill* chip() const { return m_chip; }
    QLabel* ageLabel() const { return m_age; }
    QToolButton* viewButton() const { return m_view; }
    QToolButton* deleteButton() const { return m_delete; }

Q_SIGNALS:
    void openRequested();
    void deleteRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SupportConversationSummary m_summary;
    QLabel* m_name = nullptr;
    QLabel* m_email = nullptr;
    QLabel* m_subject = nullptr;
    Pill* m_chip = nullptr;
    QLabel* m_age = nullptr;
    QToolButton* m_view = nullptr;
    QToolButton* m_delete = nullptr;
};

// "Details du message": one conversation with all its messages and the administrators' replies,
// the reply field and the actions "Repondre" and, in its menu, "Mettre en RESOLU". It shows the
// summary it was opened with; the section runs the actions and tells it when they are busy.
class SupportConversationDialog : public QWidget {
    Q_OBJECT
public:
    SupportConversationDialog(const SupportConversationSummary& summary, const QDateTime& now,
                              QWidget* parent = nullptr);

    const SupportConversationSummary& summary() const { return m_summary; }
    QString replyText() const;
    // Outlines the reply field in red and gives it the focus, until its text changes.
    void markReplyMissing();
    void setBusy(bool sendingReply, bool resolving);

    Pill* chip() const { return m_chip; }
    QPlainTextEdit* replyField() const { return m_reply; }
    QPushButton* replyButton() const { return m_send; }
    QPushButton* footerCloseButton() const { return m_footerClose; }
    QToolButton* closeButton() const { return m_close; }
    QToolButton* menuButton() const { return m_menuButton; }
    QAction* resolveAction() const { return m_resolve; }
    const QList<QWidget*>& messageCards() const { return m_cards; }

Q_SIGNALS:
    void replyRequested();
    void resolveRequested();

private:
    void close();

    SupportConversationSummary m_summary;
    Pill* m_chip = nullptr;
    QPlainTextEdit* m_reply = nullptr;
    QPushButton* m_send = nullptr;
    QWidget* m_sendProgress = nullptr;
    QPushButton* m_footerClose = nullptr;
    QToolButton* m_close = nullptr;
    QToolButton* m_menuButton = nullptr;
    QAction* m_resolve = nullptr;
    QList<QWidget*> m_cards;
};

} // namespace detail

// The support section of the desktop frame: the members' conversations in a table of five per
// page, the conversation dialog with its reply and its resolution, and the purge of a member's
// messages. After each change (and after a conversation was first read) it signals `changed` so
// that the frame refreshes its figures and notifications.
class AdminSupportDesktopPage : public QWidget {
    Q_OBJECT
public:
    explicit AdminSupportDesktopPage(QWidget* parent = nullptr);
    ~AdminSupportDesktopPage() override;

    const QList<detail::SupportConversationSummary>& conversations() const { return m_conversations; }
    QList<detail::SupportConversationSummary> currentPageItems() const;
    int currentPage() const { return m_currentPage; }
    bool isLoading() const { return m_loading; }
    bool isSendingReply() const { return m_sendingReply; }
    bool isResolving() const { return m_resolving; }
    bool isDeleting() const { return m_deleting; }

    PagedTableCard* table() const { return m_table; }
    QList<detail::SupportConversationRow*> rows() const;
    // The conversation dialog open now, if any.
    detail::SupportConversationDialog* openDialog() const { return m_dialog; }

Q_SIGNALS:
    // A load of the conversations has ended and the table shows its result.
    void conversationsLoaded();
    // A conversation was read for the first time, answered, resolved or purged.
    void changed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> loadConversations();
    QCoro::Task<> openConversationDialog(detail::SupportConversationSummary summary);
    QCoro::Task<> markConversationAsRead(detail::SupportConversationSummary summary);
    QCoro::Task<> sendReply();
    QCoro::Task<> resolveConversation();
    // Runs the request of an action of the dialog with its busy flag set; on success closes the
    // dialog, reloads, asks the frame to refresh and shows `doneNotice`.
    QCoro::Task<> finishDialogAction(QCoro::Task<> request, bool AdminSupportDesktopPage::*busy,
                                     QString doneNotice);
    QCoro::Task<> confirmDeleteConversation(detail::SupportConversationSummary summary);
    void goToPage(int page);
    void rebuild();
    void refreshDialog();
    void notifyChanged();

    ApiService m_api;
    bool m_loading = true;
    bool m_sendingReply = false;
    bool m_resolving = false;
    bool m_deleting = false;
    bool m_started = false;
    int m_currentPage = 0;
    QList<detail::SupportConversationSummary> m_conversations;

    PagedTableCard* m_table = nullptr;
    QPointer<detail::SupportConversationDialog> m_dialog;
};
