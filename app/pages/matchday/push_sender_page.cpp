/*
 * Shows a form with a target, a title and a message and sends it as a push notification through
 * the API service. Edits to either text run refreshControls, which derives the button's state from
 * the two texts and m_sending. sendPush is a coroutine: it marks the page as sending before it
 * waits, reports the outcome in a snack bar and then unlocks the form. The functions in `detail`
 * supply the targets, the data object and the notice without touching a widget.
 */
#include "pages/matchday/push_sender_page.h"

#include "core/clock.h"
#include "services/net/app_error.h"
#include "ui/busy_button.h"
#include "ui/outlined_field.h"
#include "ui/section_card.h"
#include "ui/snack_bar_host.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {
constexpr int kMessageMinLines = 5;
constexpr int kMessageMaxLines = 7;
} // namespace

namespace detail {

const QList<PushTarget>& pushTargets()
{
    static const QList<PushTarget> targets{
        {QStringLiteral("Tout le monde"), QStringLiteral("all")},
        {QStringLiteral("Admins"), QStringLiteral("admin")},
        {QStringLiteral("Coachs"), QStringLiteral("coach")},
        {QStringLiteral("Joueurs"), QStringLiteral("player")},
        {QStringLiteral("Parents"), QStringLiteral("parent")},
        {QStringLiteral("Reporters"), QStringLiteral("reporter")},
        {QStringLiteral("Barmans"), QStringLiteral("barman")},
        {QStringLiteral("Visiteurs"), QStringLiteral("visitor")},
    };
    return targets;
}

QString pushResultNotice(const PushSendResult& result)
{
    // The backend's message is joined on below instead of going through arg(), so a percent sign
    // in it stays plain text.
    const QString counts = QStringLiteral("Push : %1 envoye(s), %2 echec(s).").arg(result.sent).arg(result.failed);
    if (result.message.trimmed().isEmpty()) {
        return counts;
    }
    return counts + QStringLiteral(" ") + result.message;
}

Json manualPushData(const QDateTime& now)
{
    Json data = Json::object();
    data["notification_type"] = "manual_push";
    data["sent_at"] = json::str(localIsoDateTime(now));
    return data;
}

} // namespace detail

PushSenderPage::PushSenderPage(QWidget* parent)
    : FullScreenPage(QStringLiteral("Push"), parent)
    , m_target(new QComboBox)
    , m_title(new QLineEdit)
    , m_message(new QPlainTextEdit)
    , m_send(new BusyButton(QStringLiteral("send"), QStringLiteral("Envoyer")))
{
    setObjectName(QStringLiteral("PushSenderPage"));

    QVBoxLayout* layout = nullptr;
    QScrollArea* scroll = makeScrollingColumn(layout);

    auto* card = new SectionCard(QStringLiteral("Composer un message"),
                                 QStringLiteral("Choisis la cible, renseigne un titre et un message, puis envoie la "
                                                "notification a l ensemble des comptes concernes."));
    for (const detail::PushTarget& target : detail::pushTargets()) {
        m_target->addItem(target.label, target.role);
    }
    // The first entry must be the one whose role m_targetRole starts with, "all", because the
    // handler that copies the role is connected only further down and does not see this selection.
    m_target->setCurrentIndex(0);
    card->body()->addWidget(new OutlinedField(QStringLiteral("Cible"), m_target));
    card->body()->addWidget(new OutlinedField(QStringLiteral("Titre"), m_title));
    // Tab moves on to the next control instead of typing a tab character into the message.
    m_message->setTabChangesFocus(true);
    m_message->document()->setDocumentMargin(2); // text lined up with the one-line fields
    m_message->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    card->body()->addWidget(new OutlinedField(QStringLiteral("Message"), m_message));
    layout->addWidget(card);
    m_send->setRingDiameter(18);
    layout->addWidget(m_send);
    layout->addStretch(1);
    setContent(scroll);

    connect(m_target, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means that nothing is selected; the last role is kept then.
        if (index >= 0) {
            m_targetRole = m_target->itemData(index).toString();
        }
    });
    connect(m_title, &QLineEdit::textChanged, this, [this] { refreshControls(); });
    connect(m_title, &QLineEdit::returnPressed, this, [this] { m_message->setFocus(Qt::TabFocusReason); });
    connect(m_message, &QPlainTextEdit::textChanged, this, [this] {
        fitMessageHeight();
        refreshControls();
    });
    connect(m_send, &QPushButton::clicked, this, [this] { sendPush(); });
    // No text has changed yet, so the first height and the disabled button have to be set by hand.
    fitMessageHeight();
    refreshControls();
}

bool PushSenderPage::canSend() const
{
    return !m_sending && !m_title->text().trimmed().isEmpty() && !m_message->toPlainText().trimmed().isEmpty();
}

void PushSenderPage::refreshControls()
{
    m_send->setEnabled(canSend());
    m_send->setBusy(m_sending, QStringLiteral("Envoi..."));
}

void PushSenderPage::fitMessageHeight()
{
    // Five lines at least, seven at most; longer messages scroll inside the field.
    const int lineHeight = m_message->fontMetrics().lineSpacing();
    // The layout of a QPlainTextEdit document gives its height in lines, wrapped ones included,
    // not in pixels. So 2 lines give 5, 6 stay 6 and 12 give 7.
    const int lines = std::clamp(static_cast<int>(m_message->document()->size().height()), kMessageMinLines,
                                 kMessageMaxLines);
    // Twice the document margin of 2, twice the frame width and 4 spare pixels: with a frame of 1
    // that is 4 + 2 + 4 = 10.
    const int frame = static_cast<int>(m_message->document()->documentMargin() * 2) + m_message->frameWidth() * 2 + 4;
    m_message->setFixedHeight(lines * lineHeight + frame);
}

QCoro::Task<> PushSenderPage::sendPush()
{
    // These checks repeat canSend because the method is public and can be called without the
    // button.
    if (m_sending) {
        co_return;
    }
    const QString title = m_title->text().trimmed();
    const QString message = m_message->toPlainText().trimmed();
    if (title.isEmpty() || message.isEmpty()) {
        SnackBarHost::show(QStringLiteral("Titre et message requis."));
        co_return;
    }
    // Set before the first co_await, so a second call made during the wait returns at once.
    m_sending = true;
    refreshControls();

    // The page can be closed while the request runs. After the wait `self` must be tested before
    // any member is used, in the error path too.
    QPointer<PushSenderPage> self(this);
    // The copy lives in the coroutine's frame, so the service object in use does not vanish with
    // the page.
    ApiService api = m_api;
    const Json data = detail::manualPushData(Clock::now());
    try {
        const PushSendResult result = co_await api.sendPushNotification(message, m_targetRole, title, data);
        if (!self) {
            co_return;
        }
        SnackBarHost::show(detail::pushResultNotice(result));
        // The texts are cleared only after a successful call; after an error they stay for another
        // try. The button remains disabled meanwhile because m_sending is still true.
        m_title->clear();
        m_message->clear();
    } catch (const std::exception& error) {
        if (!self) {
            co_return;
        }
        SnackBarHost::show(QStringLiteral("Erreur API : ") + errorText(error));
    }
    // Reached after success and after a caught error alike, and only while the page still exists.
    m_sending = false;
    refreshControls();
}
