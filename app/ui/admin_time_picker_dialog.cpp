/*
 * Builds a card with an hour box and a minute box side by side and turns what they show into a
 * QTime. The opening call creates the card and hands it to the shared dialog helper, whose task
 * finishes when the card closes. The boxes themselves hold the chosen time: nothing is copied
 * while the user steps, and they are read once, when the main button is pressed.
 */
#include "ui/admin_time_picker_dialog.h"

#include "ui/icons.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail {

namespace {

constexpr int kTimePickerMaxWidth = 560;

// Shows its value on two digits (09, not 9).
class TwoDigitSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override
    {
        // Width 2, base 10, padded with zeros: 5 gives "05", while 12 stays "12".
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    }
};

QToolButton* makeStepButton(char16_t glyph, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setProperty("variant", "timeStep");
    button->setText(QString(QChar(glyph)));
    button->setFont(::icons::font(28));
    button->setCursor(Qt::PointingHandCursor);
    // A click on the button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    // Holding the button down repeats `clicked`, so the value keeps stepping until release.
    button->setAutoRepeat(true);
    button->setFixedSize(132, 34);
    return button;
}

// A time box between a button that adds one and a button that takes one away (the wheel and the
// arrow keys do the same inside the box).
QSpinBox* makeTimeBox(int maximum, int value, const QString& name, QBoxLayout* row, QWidget* parent)
{
    auto* box = new TwoDigitSpinBox(parent);
    box->setProperty("variant", "timeBox");
    box->setAccessibleName(name);
    box->setRange(0, maximum);
    // Stepping up from the maximum gives 0, and down from 0 gives the maximum. Nothing carries
    // over: minutes going from 59 to 0 leave the hour as it is.
    box->setWrapping(true);
    box->setValue(value);
    box->setAlignment(Qt::AlignCenter);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setFixedSize(132, 76);
    auto* up = makeStepButton(icons::kExpandLess, parent);
    auto* down = makeStepButton(icons::kExpandMore, parent);
    QObject::connect(up, &QToolButton::clicked, box, &QSpinBox::stepUp);
    QObject::connect(down, &QToolButton::clicked, box, &QSpinBox::stepDown);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(up);
    column->addWidget(box);
    column->addWidget(down);
    row->addLayout(column);
    return box;
}

} // namespace

AdminTimePickerDialog::AdminTimePickerDialog(const QString& title, const QString& helpText, QTime initialTime,
                                             QWidget* parent)
    : AdminDialogFrame(icons::kSchedule, title, helpText, parent)
{
    // An invalid time has hour and minute -1, outside the boxes' ranges, so it starts at 00:00.
    const QTime shown = initialTime.isValid() ? initialTime : QTime(0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    row->addStretch(1);
    m_hours = makeTimeBox(23, shown.hour(), QStringLiteral("Heures"), row, this);
    auto* colon = new TextLabel(QStringLiteral(":"), this);
    colon->setProperty("textStyle", "timeColon");
    row->addWidget(colon);
    m_minutes = makeTimeBox(59, shown.minute(), QStringLiteral("Minutes"), row, this);
    row->addStretch(1);
    bodyLayout()->addLayout(row);

    m_validate = addButton(QStringLiteral("Valider"), true);
    // The result must be stored as exactly a QTime: `open` casts to that type and would yield
    // nothing for another.
    connect(m_validate, &QPushButton::clicked, this, [this] { closeWith(selectedTime()); });
}

QTime AdminTimePickerDialog::selectedTime() const
{
    // The ranges 0-23 and 0-59 keep this time valid; its seconds are zero.
    return QTime(m_hours->value(), m_minutes->value());
}

QCoro::Task<std::optional<QTime>> AdminTimePickerDialog::open(QWidget* host, QString title, QString helpText,
                                                              QTime initialTime)
{
    return showAdminDialogFor<QTime>(host, new AdminTimePickerDialog(title, helpText, initialTime),
                                     kTimePickerMaxWidth);
}

} // namespace detail
