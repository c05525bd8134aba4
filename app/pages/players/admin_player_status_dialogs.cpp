/*
 * Lets one player's licence number, medical certificate date or payment be edited, each in a small
 * dialog of its own. open() builds the dialog from the stored value and passes it to show(), which
 * returns a task with the outcome: a value when the main button closes the dialog, nothing when it
 * is dismissed. The dialogs do not save anything; the awaiting caller decides what to do with the
 * value. The certificate dialog also keeps a parsed date beside its text field, and that date, not
 * the text, decides whether the form can be validated.
 */
#include "pages/players/admin_player_status_dialogs.h"

#include "pages/players/admin_player_profile_data.h"
#include "core/clock.h"
#include "core/log.h"
#include "services/net/app_error.h"
#include "ui/icons.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A missing date becomes an empty string. The certificate dialog checks that it has a date before
// it calls this, so it closes with a real ISO date.
QString isoOrEmpty(const std::optional<QDate>& date)
{
    return date ? detail::toIsoDate(*date) : QString();
}

// Reads free text as a day. Text that cannot be parsed gives nothing rather than an error, which
// is what disables "Valider" while a date is half typed.
std::optional<QDate> readCertificateDate(const QString& text)
{
    const auto parsed = detail::tryParseFlexibleProfileDate(text);
    if (!parsed) {
        return std::nullopt;
    }
    // Keeps the day alone; a time in the stored value is dropped here.
    return parsed->date();
}

} // namespace

namespace detail {

QString datePickerHelpText()
{
    return QStringLiteral("Saisissez une date ou choisissez-la dans le calendrier.");
}

} // namespace detail

// ---------------------------------------------------------------------------------------------
// Licence

AdminLicenseDialog::AdminLicenseDialog(const QString& initialLicenseNumber, QWidget* parent)
    : AdminDialogFrame(detail::icons::kBadge, QStringLiteral("Numero de licence"),
                       QStringLiteral("Ajoutez ou modifiez le numero de licence du joueur."), parent)
{
    bodyLayout()->addWidget(new detail::AdminDialogSectionTitle(QStringLiteral("LICENCE"), this));
    m_field = new detail::AdminTextField(QStringLiteral("Numero de licence"), this);
    m_field->setText(initialLicenseNumber);
    bodyLayout()->addWidget(m_field);

    m_save = addButton(QStringLiteral("Enregistrer"), true);
    // An empty field still closes with a value, an empty string, which the caller can tell from
    // the missing value of a dismissed dialog. closeWith() gets a QString, the type show() names
    // in showAdminDialogFor.
    connect(m_save, &QPushButton::clicked, this, [this] { closeWith(m_field->text().trimmed()); });
}

QCoro::Task<std::optional<QString>> AdminLicenseDialog::open(QWidget* host, QString initialLicenseNumber)
{
    // The dialog is built during this call, before the returned task is awaited. Code that needs
    // to reach the field or button can build the dialog itself and call show() directly.
    return show(host, new AdminLicenseDialog(initialLicenseNumber));
}

QCoro::Task<std::optional<QString>> AdminLicenseDialog::show(QWidget* host, AdminLicenseDialog* dialog)
{
    return detail::showAdminDialogFor<QString>(host, dialog, detail::kSmallDialogMaxWidth);
}

// ---------------------------------------------------------------------------------------------
// Medical certificate

AdminMedicalCertificateDialog::AdminMedicalCertificateDialog(const QString& initialValue, QWidget* parent)
    : AdminDialogFrame(detail::icons::kHealthAndSafety, QStringLiteral("Certificat medical"),
                       QStringLiteral("Renseignez simplement la date du certificat medical du joueur."),
                       parent)
{
    bodyLayout()->addWidget(new detail::AdminDialogSectionTitle(QStringLiteral("DATE DU CERTIFICAT"), this));
    m_field = new detail::AdminTextField(QStringLiteral("Date du certificat"), this);
    m_field->setPrefixIcon(detail::icons::kCalendarToday);
    m_field->setFormatter(&detail::formatDateInput);
    m_calendarButton =
        m_field->addSuffixButton(detail::icons::kCalendarMonth, QStringLiteral("Ouvrir le calendrier"));
    bodyLayout()->addWidget(m_field);

    // The stored text is parsed first and the field is then filled from the result, so the field
    // shows the input format whatever format was stored. A value that does not parse counts as no
    // date, and the dialog opens with "Valider" disabled.
    m_certificateDate = readCertificateDate(initialValue.trimmed());
    m_field->setText(detail::formatDateInputValue(m_certificateDate));

    m_validate = addButton(QStringLiteral("Valider"), true);
    connect(m_validate, &QPushButton::clicked, this, [this] {
        // Checks the date again rather than relying on the button's state, so the dialog cannot
        // close with an empty date.
        if (m_certificateDate) {
            closeWith(isoOrEmpty(m_certificateDate));
        }
    });
    connect(m_field, &detail::AdminTextField::edited, this, [this](const QString& text) {
        // The date is replaced on each edit, also by nothing: text that stops being a date clears
        // the earlier one, and refresh() then disables the button.
        m_certificateDate = readCertificateDate(text);
        refresh();
    });
    connect(m_calendarButton, &QToolButton::clicked, this, [this] { pickCertificateDate(); });
    refresh();
}

void AdminMedicalCertificateDialog::refresh()
{
    m_validate->setEnabled(m_certificateDate.has_value());
}

QCoro::Task<> AdminMedicalCertificateDialog::pickCertificateDate()
{
    // The dialog can be destroyed while the calendar is open, so after the co_await members are
    // reached through this guarded pointer.
    QPointer<AdminMedicalCertificateDialog> self(this);
    try {
        // Read once, so that the day proposed when there is no date and the last day allowed are
        // the same, even around midnight.
        const QDate now = Clock::now().date();
        const std::optional<QDate> picked = co_await detail::AdminDatePickerDialog::open(
            this, QStringLiteral("Date du certificat medical"), detail::datePickerHelpText(),
            m_certificateDate.value_or(now), QDate(2000, 1, 1), now);
        if (!self || !picked) {
            co_return;
        }
        // The dialog may still exist though it has already been answered or closed; a day picked
        // after that must not change it.
        auto* overlay = OverlayDialog::of(self);
        if (overlay != nullptr && overlay->isFinished()) {
            co_return;
        }
        // Date, text and button are set together here, so they agree without waiting for the field
        // to report an edit.
        self->m_certificateDate = *picked;
        self->m_field->setText(detail::formatDateInputValue(*picked));
        self->refresh();
    } catch (...) {
        // A calendar that could not be shown leaves the field as it is.
        logFailure(lcUi(), "showing the calendar", std::current_exception());
    }
}

QCoro::Task<std::optional<QString>> AdminMedicalCertificateDialog::open(QWidget* host, QString initialValue)
{
    return show(host, new AdminMedicalCertificateDialog(initialValue));
}

QCoro::Task<std::optional<QString>> AdminMedicalCertificateDialog::show(QWidget* host,
                                                                        AdminMedicalCertificateDialog* dialog)
{
    return detail::showAdminDialogFor<QString>(host, dialog, detail::kCertificateDialogMaxWidth);
}

// ---------------------------------------------------------------------------------------------
// Payment

const QStringList& AdminPaymentDialog::methodValues()
{
    static const QStringList values = {QStringLiteral("CB"), QStringLiteral("cheque"),
                                       QStringLiteral("especes"), QStringLiteral("virement")};
    return values;
}

QString AdminPaymentDialog::initialMethodFor(const QString& storedMethod)
{
    // The same synonyms that label a stored method choose its value ("liquide" is "especes").
    const QString canonical = detail::canonicalPaymentMethod(storedMethod);
    // The canonical form is compared with the lower-cased value, but the value is returned as
    // written in the list: "cb" matches and gives "CB".
    for (const QString& value : methodValues()) {
        if (!canonical.isEmpty() && value.toLower() == canonical) {
            return value;
        }
    }
    return methodValues().first();
}

AdminPaymentDialog::AdminPaymentDialog(const QString& initialAmount, const QString& initialMethod,
                                       QWidget* parent)
    : AdminDialogFrame(detail::icons::kPayments, QStringLiteral("Paiement"),
                       QStringLiteral("Renseignez le montant et le mode de paiement du joueur."), parent)
    , m_selectedMethod(initialMethodFor(initialMethod))
{
    bodyLayout()->addWidget(new detail::AdminDialogSectionTitle(QStringLiteral("PAIEMENT"), this));
    m_amount = new detail::AdminTextField(QStringLiteral("Montant"), this);
    m_amount->setText(initialAmount);
    bodyLayout()->addWidget(m_amount);

    m_method = new detail::AdminComboField(QStringLiteral("Mode de paiement"), this);
    for (const QString& value : methodValues()) {
        // The first argument is the label shown, the second the value reported by chosen() and
        // handed back in the result.
        m_method->addChoice(detail::formatPaymentMethod(value), value);
    }
    m_method->showValue(m_selectedMethod);
    bodyLayout()->addWidget(m_method);
    connect(m_method, &detail::AdminComboField::chosen, this, [this](const QString& value) {
        m_selectedMethod = value;
        m_method->showValue(value);
    });

    m_save = addButton(QStringLiteral("Enregistrer"), true);
    connect(m_save, &QPushButton::clicked, this, [this] { closeWith(currentResult()); });
}

detail::AdminPaymentResult AdminPaymentDialog::currentResult() const
{
    // The amount decides for both: " 120 " with "CB" gives {"120", "CB"}, while a blank amount
    // gives two empty strings even though the combo still shows a method.
    const QString amount = m_amount->text().trimmed();
    return {amount, amount.isEmpty() ? QString() : m_selectedMethod};
}

QCoro::Task<std::optional<detail::AdminPaymentResult>>
AdminPaymentDialog::open(QWidget* host, QString initialAmount, QString initialMethod)
{
    return show(host, new AdminPaymentDialog(initialAmount, initialMethod));
}

QCoro::Task<std::optional<detail::AdminPaymentResult>> AdminPaymentDialog::show(QWidget* host,
                                                                                AdminPaymentDialog* dialog)
{
    return detail::showAdminDialogFor<detail::AdminPaymentResult>(host, dialog, detail::kSmallDialogMaxWidth);
}
