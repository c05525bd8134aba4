#include "ui/admin_time_picker_dialog.h"

#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace detail {

namespace {

constexpr int kTimePickerMaxWidth = 520;

// Shows its value on two digits (09, not 9).
class TwoDigitSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override
    {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    }
};

QSpinBox* makeTimeBox(int maximum, int value, QWidget* parent)
{
    auto* box = new TwoDigitSpinBox(parent);
    box->setProperty("variant", "timeBox");
    box->setRange(0, maximum);
    box->setWrapping(true);
    box->setValue(value);
    box->setAlignment(Qt::AlignCenter);
    box->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    box->setFixedSize(132, 76);
    return box;
}

} // namespace

AdminTimePickerDialog::AdminTimePickerDialog(const QString& title, const QString& helpText, QTime initialTime,
                                             QWidget* parent)
    : AdminDialogFrame(icons::kSchedule, title, helpText, parent)
{
    const QTime shown = initialTime.isValid() ? initialTime : QTime(0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    row->addStretch(1);
    m_hours = makeTimeBox(23, shown.hour(), this);
    m_hours->setAccessibleName(QStringLiteral("Heures"));
    row->addWidget(m_hours);
    auto* colon = new QLabel(QStringLiteral(":"), this);
    colon->setProperty("textStyle", "timeColon");
    row->addWidget(colon);
    m_minutes = makeTimeBox(59, shown.minute(), this);
    m_minutes->setAccessibleName(QStringLiteral("Minutes"));
    row->addWidget(m_minutes);
    row->addStretch(1);
    bodyLayout()->addLayout(row);

    m_validate = addButton(QStringLiteral("Valider"), true);
    connect(m_validate, &QPushButton::clicked, this, [this] { closeWith(selectedTime()); });
}

QTime AdminTimePickerDialog::selectedTime() const
{
    return QTime(m_hours->value(), m_minutes->value());
}

QCoro::Task<std::optional<QTime>> AdminTimePickerDialog::open(QWidget* host, QString title, QString helpText,
                                                              QTime initialTime)
{
    return showAdminDialogFor<QTime>(host, new AdminTimePickerDialog(title, helpText, initialTime),
                                     kTimePickerMaxWidth);
}

} // namespace detail
