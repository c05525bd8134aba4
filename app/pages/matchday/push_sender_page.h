#pragma once

#include "services/api/api_service.h"
#include "ui/full_screen_page.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

class BusyButton;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The manual push sender ("Push"): an administrator picks the accounts to reach (everyone or one
// role), writes a title and a message and sends them through the club's push resource; a notice
// tells how many deliveries succeeded and failed. No inputs; closes without a result.
class PushSenderPage : public FullScreenPage {
    Q_OBJECT
public:
    explicit PushSenderPage(QWidget* parent = nullptr);

    // Whether the send button is enabled: not sending, and title and message not blank.
    bool canSend() const;
    bool isSending() const { return m_sending; }
    const QString& targetRole() const { return m_targetRole; }

    QComboBox* targetBox() const { return m_target; }
    QLineEdit* titleField() const { return m_title; }
    QPlainTextEdit* messageField() const { return m_message; }
    BusyButton* sendButton() const { return m_send; }

    // What the send button runs.
    QCoro::Task<> sendPush();

private:
    void refreshControls();
    void fitMessageHeight();

    ApiService m_api;
    QString m_targetRole = QStringLiteral("all");
    bool m_sending = false;
    QComboBox* m_target;
    QLineEdit* m_title;
    QPlainTextEdit* m_message;
    BusyButton* m_send;
};

namespace detail {
// One choice of the "Cible" list: the label shown and the role sent.
struct PushTarget {
    QString label;
    QString role;
};
// The eight choices, "Tout le monde" ("all") first.
const QList<PushTarget>& pushTargets();
// The notice after a send: "Push : 3 envoye(s), 1 echec(s)." followed by " " and the backend's
// message when that message is not blank.
QString pushResultNotice(const PushSendResult& result);
// The data object of a manual push sent at `now`: {"notification_type": "manual_push",
// "sent_at": local time, ISO 8601 with milliseconds and no zone}.
Json manualPushData(const QDateTime& now);
} // namespace detail
