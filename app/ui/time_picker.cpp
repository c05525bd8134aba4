/*
 * Lets the user choose an hour and a minute in an overlay and hands the choice back to a
 * coroutine. pick() shows a new picker through OverlayDialog and suspends until the overlay yields
 * a result. The two buttons look up the overlay around the picker and either dismiss it or accept
 * it with the time read from the spin boxes. That time travels as a std::any, so the type given to
 * accept() and the type pick() casts to must stay the same.
 */
#include "ui/time_picker.h"

#include "ui/overlay_dialog.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// A spin box that writes its value with two digits ("07").
class TwoDigitSpinBox : public QSpinBox {
public:
    TwoDigitSpinBox(int maximum, int value, QWidget* parent)
        : QSpinBox(parent)
    {
        setRange(0, maximum);
        // Stepping up from the maximum goes to 0 and stepping down from 0 goes to the maximum.
        // Nothing carries over: minutes going from 59 to 00 leave the hour as it is.
        setWrapping(true);
        setValue(value);
        setAlignment(Qt::AlignCenter);
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        setMinimumSize(96, 64);
        setStyleSheet(QStringLiteral("QSpinBox { font-size: 34px; font-weight: 700; color: %1; background: %2;"
                                     " border: 1px solid %3; border-radius: 12px; padding: 4px 8px; }"
                                     "QSpinBox:focus { border: 2px solid %4; }")
                          .arg(theme::textDark.name(), theme::pageBackground.name(), theme::fieldOutline.name(),
                               theme::clubRed.name()));
    }

protected:
    QString textFromValue(int value) const override
    {
        // Pads to a width of 2 in base 10, so 7 shows as "07" and 23 stays "23". Only the text
        // changes; value() still returns 7.
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    }
};
} // namespace

TimePicker::TimePicker(QTime initial, QWidget* parent)
    : QWidget(parent)
{
    // A default-constructed QTime is invalid and its hour() is -1, so the picker starts at 00:00
    // instead.
    if (!initial.isValid()) {
        initial = QTime(0, 0);
    }
    setObjectName(QStringLiteral("timePicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(16);
    auto* title = new QLabel(QStringLiteral("Selectionner l heure"), this);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 700;").arg(theme::textMuted.name()));
    column->addWidget(title);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    m_hour = new TwoDigitSpinBox(23, initial.hour(), this);
    m_minute = new TwoDigitSpinBox(59, initial.minute(), this);
    auto* colon = new QLabel(QStringLiteral(":"), this);
    colon->setStyleSheet(QStringLiteral("color: %1; font-size: 34px; font-weight: 700;").arg(theme::textDark.name()));
    row->addStretch(1);
    row->addWidget(m_hour);
    row->addWidget(colon);
    row->addWidget(m_minute);
    row->addStretch(1);
    column->addLayout(row);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_confirm = new QPushButton(QStringLiteral("OK"), this);
    for (QPushButton* button : {m_cancel, m_confirm}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                             " font-weight: 700; padding: 10px 16px; }")
                                  .arg(theme::clubRed.name()));
        buttons->addWidget(button);
    }
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // Looked up at the click, not in the constructor, where the picker may not be inside an
        // overlay yet. Without an overlay the click does nothing.
        if (OverlayDialog* overlay = OverlayDialog::of(this)) {
            overlay->dismiss();
        }
    });
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (OverlayDialog* overlay = OverlayDialog::of(this)) {
            overlay->accept(time());
        }
    });
}

QTime TimePicker::time() const
{
    // The ranges 0-23 and 0-59 keep the result valid. Seconds are dropped: an initial 14:35:20
    // comes back as 14:35:00.
    return QTime(m_hour->value(), m_minute->value());
}

QCoro::Task<std::optional<QTime>> TimePicker::pick(QWidget* host, QTime initial)
{
    OverlayDialog::Options options;
    options.maxWidth = 340;
    const std::optional<std::any> result = co_await OverlayDialog::show(host, new TimePicker(initial), options);
    if (!result) {
        co_return std::nullopt;
    }
    // The pointer form of any_cast returns null on another type instead of throwing, so a mismatch
    // ends as nullopt, just like an empty result.
    const QTime* time = std::any_cast<QTime>(&*result);
    co_return time != nullptr ? std::optional<QTime>(*time) : std::nullopt;
}
