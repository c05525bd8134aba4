/*
 * Asks a yes or no question on a card shown in an overlay and hands the answer back to a waiting
 * coroutine. ask builds the card and suspends on OverlayDialog::show; each button finds the
 * overlay around the card and closes it with true or false. ask then reduces whatever comes back
 * to a plain bool, where anything but an explicit true counts as no.
 */
#include "ui/confirm_dialog.h"

#include "ui/overlay_dialog.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConfirmDialog::ConfirmDialog(const QString& title, const QString& text, const QString& confirmLabel,
                             QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("confirmDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 30, 32, 26);
    column->setSpacing(12);
    m_title = new TextLabel(title, this);
    m_title->setObjectName(QStringLiteral("confirmationTitle"));
    // Titles and sentences may carry names typed by users; as plain text, a "<b>" in one is shown
    // as typed and not read as markup.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_text = new TextLabel(text, this);
    m_text->setObjectName(QStringLiteral("confirmationText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    column->addWidget(m_title);
    column->addWidget(m_text);
    column->addSpacing(14);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    // The buttons of every dialog: "Annuler" outlined, the confirming action filled in club red.
    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("confirmationCancel"));
    m_cancel->setProperty("variant", "dialogOutlined");
    m_cancel->setCursor(Qt::PointingHandCursor);
    // Neither button becomes a dialog's automatic default, so Enter pressed in another field of a
    // QDialog does not choose an answer.
    m_cancel->setAutoDefault(false);
    m_cancel->setMinimumHeight(44);
    m_confirm = new QPushButton(confirmLabel, this);
    m_confirm->setObjectName(QStringLiteral("confirmationConfirm"));
    m_confirm->setProperty("variant", "dialogFilled");
    m_confirm->setCursor(Qt::PointingHandCursor);
    m_confirm->setAutoDefault(false);
    m_confirm->setMinimumHeight(44);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // Looked up at the click and not in the constructor, because the card is built before it
        // is put in an overlay. Outside one, the buttons do nothing.
        if (OverlayDialog* overlay = OverlayDialog::of(this)) {
            overlay->accept(false);
        }
    });
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (OverlayDialog* overlay = OverlayDialog::of(this)) {
            overlay->accept(true);
        }
    });
}

// The strings are taken by value: the coroutine keeps its own copies, so the caller's may go while
// it is suspended.
QCoro::Task<bool> ConfirmDialog::ask(QWidget* host, QString title, QString text, QString confirmLabel)
{
    OverlayDialog::Options options;
    options.maxWidth = 460;
    options.cornerRadius = 24;
    const std::optional<std::any> answer =
        co_await OverlayDialog::show(host, new ConfirmDialog(title, text, confirmLabel), options);
    // The pointer form of any_cast gives null for another type where the reference form would
    // throw. No answer, or one that is not a bool, therefore ends as false; the confirm button's
    // true gives a pointer to true, and the cancel button's false a pointer to false.
    const bool* confirmed = answer ? std::any_cast<bool>(&*answer) : nullptr;
    co_return confirmed != nullptr && *confirmed;
}
