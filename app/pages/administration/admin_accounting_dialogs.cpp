/*
 * Builds two dialogs, one that adds or edits an accounting transaction and one that sets the
 * opening balance, plus the text helpers that fill their fields. The static open() of each creates
 * the dialog, waits for it to close and returns whether something was saved. A save reads the
 * fields, sets m_saving, locks the controls through refreshBusy() and hands the started request to
 * finishAccountingSave(). That helper closes the dialog with true, or runs a failure callback that
 * unlocks it for another try. In the transaction dialog, m_type decides which categories are
 * listed, so a type change also resets m_category.
 */
#include "pages/administration/admin_accounting_dialogs.h"

#include "core/clock.h"
#include "pages/desktop/admin_accounting_overview.h"
#include "ui/admin_date_picker_dialog.h"
#include "ui/snack_bar_host.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

namespace detail {

namespace {

constexpr char16_t kAccountBalanceGlyph = 0xE84F;
// These two days bound what the calendar lets the user pick. The constructor does not apply them,
// so a stored transaction dated outside them is still shown with its own date.
const QDate kFirstPickableDate(2020, 1, 1);
const QDate kLastPickableDate(2100, 1, 1);

// A caption above a field, and the field, one under the other.
QVBoxLayout* labelledAccountingField(AdminDialogFrame* dialog, const QString& caption, QWidget* field)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    column->addWidget(new AdminDialogSectionTitle(caption, dialog));
    column->addWidget(field);
    return column;
}

// Whether the dialog holding `widget` is still open.
bool accountingDialogOpen(const QWidget* widget)
{
    // A widget that is in no overlay counts as closed, as does one whose overlay has finished but
    // is not yet destroyed. A null check on the dialog alone would miss that second case.
    const OverlayDialog* overlay = OverlayDialog::of(widget);
    return overlay != nullptr && !overlay->isFinished();
}

// Waits for a dialog's save request: the dialog closes with true when it succeeded; otherwise, when
// it is still open, `onFailure` makes it editable again and tells why.
template <typename Request>
QCoro::Task<> finishAccountingSave(QPointer<AdminDialogFrame> dialog, Request request,
                                   std::function<void()> onFailure)
{
    // The outcome is only noted here and acted on after the wait, so that success and failure both
    // pass the same check that the dialog still exists.
    bool failed = false;
    try {
        co_await std::move(request);
    } catch (...) {
        failed = true;
    }
    // The dialog can be closed or destroyed while the request runs. The null test comes first, and
    // nothing of the dialog is touched before it: the callbacks passed as onFailure hold a plain
    // `this`, which is valid only while the dialog lives.
    if (!dialog || !accountingDialogOpen(dialog)) {
        co_return;
    }
    if (failed) {
        onFailure();
        co_return;
    }
    dialog->closeWith(true);
}

} // namespace

// Any type other than kIncomeType gets the expense list. Both lists are built once and live as
// long as the program, so the returned reference stays valid; neither may become empty, because
// accountingDialogCategory() takes the first entry.
const QStringList& accountingCategories(const QString& type)
{
    static const QStringList income = {QStringLiteral("Licences"), QStringLiteral("Subventions"),
                                       QStringLiteral("Sponsoring"), QStringLiteral("Boutique"),
                                       QStringLiteral("Buvette"),    QStringLiteral("Don"),
                                       QStringLiteral("Autre")};
    static const QStringList expense = {QStringLiteral("Equipements"), QStringLiteral("Arbitrage"),
                                        QStringLiteral("Maintenance"), QStringLiteral("Deplacements"),
                                        QStringLiteral("Salaires Staff"), QStringLiteral("Autre")};
    return type == kIncomeType ? income : expense;
}

// The match is exact: a stored "buvette" with type income is not found and becomes "Licences",
// while "Buvette" is kept. Saving the dialog then sends the category shown, not the stored one.
QString accountingDialogCategory(const QString& type, const QString& storedCategory)
{
    const QStringList& categories = accountingCategories(type);
    return categories.contains(storedCategory) ? storedCategory : categories.first();
}

// This differs from the fallback in accountingDialogCategory(): switching to income gives "Autre",
// not the first entry "Licences". The returned names must stay in the lists of
// accountingCategories(), or the combo would have no entry for them.
QString accountingCategoryAfterTypeChange(const QString& type)
{
    return type == kIncomeType ? QStringLiteral("Autre") : QStringLiteral("Equipements");
}

// Day and month are padded to two digits with zeros, so 5 March 2025 does not become "5/3/2025".
// An invalid date gives an empty text.
QString formatAccountingInputDate(const QDate& date)
{
    if (!date.isValid()) {
        return QString();
    }
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

// The text carries neither an offset nor a "Z", so it names the calendar day the user chose
// without converting it to UTC, which could move it to the day before.
QString accountingTransactionDateIso(const QDate& date)
{
    return QDateTime(date, QTime(0, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// QString::number() writes a point whatever the system's language, so replacing that one character
// is enough: 12.5 becomes "12.50", then "12,50".
QString formatTransactionAmountInput(double amount)
{
    return QString::number(amount, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A value equal to its truncated self has no cents: -300 gives "-300" and 2500.5 gives "2500,50".
// The finite test is needed because infinity also equals its own truncation.
QString formatOpeningBalanceInput(double amount)
{
    if (std::isfinite(amount) && amount == std::trunc(amount)) {
        return QString::number(amount, 'f', 0);
    }
    return formatTransactionAmountInput(amount);
}

// ---------------------------------------------------------------------------------------------
// Transaction

CreateAccountingTransactionDialog::CreateAccountingTransactionDialog(
    std::optional<AccountingTransactionEntry> transaction, QWidget* parent)
    : AdminDialogFrame(icons::kPayments,
                       transaction ? QStringLiteral("Modifier la transaction") : QStringLiteral("Nouvelle Transaction"),
                       QString(), parent)
    , m_transaction(std::move(transaction))
{
    setObjectName(QStringLiteral("accountingTransactionDialog"));
    // The body reads m_transaction, since the parameter has been moved from by now. Date, type and
    // category are settled here, before the fields below are built to show them.
    if (m_transaction) {
        m_selectedDate = m_transaction->date().date();
        // A stored type other than income is treated as an expense, and the category is then
        // looked up with this settled type rather than the raw one.
        m_type = m_transaction->type == kIncomeType ? kIncomeType : kExpenseType;
        m_category = accountingDialogCategory(m_type, m_transaction->category);
    } else {
        // Converted to local time before the day is taken: at 23:30 UTC it is already the next day
        // in a zone one hour ahead.
        m_selectedDate = Clock::now().toLocalTime().date();
        m_type = kExpenseType;
        m_category = QStringLiteral("Equipements");
    }

    m_date = new AdminTextField(QString(), this);
    // The date cannot be typed, so m_selectedDate is its single source and needs no parsing.
    // Clicks land on the inner line edit, which is why the event filter is installed there and not
    // on the field around it.
    m_date->lineEdit()->setReadOnly(true);
    m_date->lineEdit()->setCursor(Qt::PointingHandCursor);
    m_date->lineEdit()->installEventFilter(this);
    m_calendarButton = m_date->addSuffixButton(icons::kCalendarMonth, QStringLiteral("Choisir une date"));
    connect(m_calendarButton, &QToolButton::clicked, this, [this] { pickDate(); });
    bodyLayout()->addLayout(labelledAccountingField(this, QStringLiteral("Date"), m_date));

    m_description = new AdminTextField(QStringLiteral("Ex: Achat ballons U13"), this);
    bodyLayout()->addLayout(labelledAccountingField(this, QStringLiteral("Description"), m_description));

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    m_amount = new AdminTextField(QStringLiteral("0.00"), this);
    m_amount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    row->addLayout(labelledAccountingField(this, QStringLiteral("Montant (€)"), m_amount), 1);
    m_typeField = new AdminComboField(QString(), this);
    m_typeField->addChoice(QStringLiteral("Depense (-)"), kExpenseType);
    m_typeField->addChoice(QStringLiteral("Recette (+)"), kIncomeType);
    m_typeField->showValue(m_type);
    connect(m_typeField, &AdminComboField::chosen, this, &CreateAccountingTransactionDialog::chooseType);
    row->addLayout(labelledAccountingField(this, QStringLiteral("Type"), m_typeField), 1);
    bodyLayout()->addLayout(row);

    m_categoryField = new AdminComboField(QString(), this);
    connect(m_categoryField, &AdminComboField::chosen, this, &CreateAccountingTransactionDialog::chooseCategory);
    bodyLayout()->addLayout(labelledAccountingField(this, QStringLiteral("Categorie"), m_categoryField));

    if (m_transaction) {
        m_description->setText(m_transaction->description);
        m_amount->setText(formatTransactionAmountInput(m_transaction->amount));
    }
    m_date->setText(formatAccountingInputDate(m_selectedDate));
    // Must follow the choice of m_type and m_category above: it lists the categories of the first
    // and selects the second.
    refreshCategories();
    // The red outline set by a refused save() goes away as soon as that field is edited, without
    // waiting for the next try.
    for (AdminTextField* field : {m_description, m_amount}) {
        connect(field, &AdminTextField::edited, field, [field] { field->setHasError(false); });
    }

    m_submit = addButton(isEditing() ? QStringLiteral("Enregistrer les modifications")
                                     : QStringLiteral("Ajouter la transaction"),
                         true);
    setButtonsFillWidth();
    connect(m_submit, &QPushButton::clicked, this, [this] { save(); });
}

QCoro::Task<bool> CreateAccountingTransactionDialog::open(QWidget* host,
                                                          std::optional<AccountingTransactionEntry> transaction)
{
    auto* dialog = new CreateAccountingTransactionDialog(std::move(transaction));
    // No value comes back when the dialog closes without a result, and that counts as not saved.
    const std::optional<bool> saved =
        co_await showAdminDialogFor<bool>(host, dialog, kTransactionDialogWidth, false);
    co_return saved.value_or(false);
}

// Choosing resets the category even when the type is the one already held: an expense on
// "Arbitrage" goes back to "Equipements". The type is set first, as the new category and the
// rebuilt list both depend on it.
void CreateAccountingTransactionDialog::chooseType(const QString& type)
{
    if (m_saving) {
        return;
    }
    m_type = type == kIncomeType ? kIncomeType : kExpenseType;
    m_category = accountingCategoryAfterTypeChange(m_type);
    m_typeField->showValue(m_type);
    refreshCategories();
}

void CreateAccountingTransactionDialog::chooseCategory(const QString& category)
{
    if (m_saving) {
        return;
    }
    m_category = category;
    // The list stays; it shows the category held now.
    m_categoryField->showValue(m_category);
}

// An invalid date is ignored, so m_selectedDate and the text shown change together or not at all.
void CreateAccountingTransactionDialog::setSelectedDate(const QDate& date)
{
    if (!date.isValid()) {
        return;
    }
    m_selectedDate = date;
    m_date->setText(formatAccountingInputDate(date));
}

void CreateAccountingTransactionDialog::refreshCategories()
{
    // Rebuilt on every change, so that it always shows the category the dialog holds.
    QComboBox* combo = m_categoryField->comboBox();
    // Without emptying the list first, the entries of the previous type would remain: going from
    // expense to income must leave seven choices, not thirteen.
    combo->clear();
    for (const QString& category : accountingCategories(m_type)) {
        m_categoryField->addChoice(category, category);
    }
    m_categoryField->showValue(m_category);
}

// Derives the controls' state from m_saving alone, so it has to be called after every change of
// that flag. Close and cancel are locked too, so that these buttons cannot dismiss the dialog
// before the answer arrives.
void CreateAccountingTransactionDialog::refreshBusy()
{
    closeButton()->setEnabled(!m_saving);
    cancelButton()->setEnabled(!m_saving);
    m_submit->setEnabled(!m_saving);
    m_typeField->setEnabled(!m_saving);
    m_categoryField->setEnabled(!m_saving);
    if (m_saving) {
        m_submit->setText(isEditing() ? QStringLiteral("Modification...") : QStringLiteral("Ajout..."));
    } else {
        m_submit->setText(isEditing() ? QStringLiteral("Enregistrer les modifications")
                                      : QStringLiteral("Ajouter la transaction"));
    }
}

// The event is passed on to the base class after the calendar is asked for, so the line edit still
// gets its normal mouse handling.
bool CreateAccountingTransactionDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_date->lineEdit() && event->type() == QEvent::MouseButtonRelease) {
        pickDate();
    }
    return AdminDialogFrame::eventFilter(watched, event);
}

QCoro::Task<> CreateAccountingTransactionDialog::pickDate()
{
    QPointer<CreateAccountingTransactionDialog> self(this);
    try {
        const QString title = QStringLiteral("Date de la transaction");
        const QString help = QStringLiteral("Choisissez le jour de la transaction.");
        const std::optional<QDate> picked =
            co_await AdminDatePickerDialog::open(this, title, help, m_selectedDate, kFirstPickableDate, kLastPickableDate);
        // The calendar may outlive this dialog, so `self` is tested before any use. No value means
        // that the user picked nothing, and the date stays.
        if (!self || !picked || !accountingDialogOpen(self)) {
            co_return;
        }
        self->setSelectedDate(*picked);
    } catch (...) {
        // A calendar that could not be shown leaves the date as it is.
    }
}

QCoro::Task<> CreateAccountingTransactionDialog::save()
{
    if (m_saving) {
        co_return;
    }
    const QString description = m_description->text().trimmed();
    const double amount = parseCurrency(m_amount->text());
    // Written as !(amount > 0) rather than amount <= 0 so that a NaN is refused as well, since
    // every comparison with NaN is false.
    if (description.isEmpty() || !(amount > 0)) {
        // The dialog stays open with what was typed, the fields to correct outlined in red; the
        // notice shows over it.
        m_description->setHasError(description.isEmpty());
        m_amount->setHasError(!(amount > 0));
        SnackBarHost::show(QStringLiteral("Renseigne la description et un montant valide."));
        co_return;
    }
    // Set before the request is created, so a second click during the wait returns at the top and
    // cannot store the transaction twice.
    m_saving = true;
    refreshBusy();

    // The service and the values to send are copied into the coroutine, so the request does not
    // depend on the dialog's members, and edits made during the wait do not change what is sent.
    ApiService api = m_api;
    const std::optional<AccountingTransactionEntry> edited = m_transaction;
    const QString dateIso = accountingTransactionDateIso(m_selectedDate);
    const QString type = m_type;
    const QString category = m_category;
    // A QCoro task starts when it is created, so the call is under way before
    // finishAccountingSave() waits for it. An edit also sends the stored id and creation time
    // back; the two calls take their arguments in different orders.
    QCoro::Task<AccountingTransactionEntry> request =
        edited ? api.updateAccountingTransaction(amount, category, edited->createdAtIso, dateIso, description,
                                                 edited->id, type)
               : api.createAccountingTransaction(amount, category, dateIso, description, type);
    const QString failure = edited ? QStringLiteral("Erreur API lors de la modification de la transaction.")
                                   : QStringLiteral("Erreur API lors de l ajout de la transaction.");
    // Clearing the flag before refreshBusy() unlocks the buttons and restores the label, while the
    // typed values stay for another try.
    const std::function<void()> onFailure = [this, failure] {
        m_saving = false;
        refreshBusy();
        SnackBarHost::show(failure);
    };
    const QPointer<AdminDialogFrame> dialog(this);
    co_await finishAccountingSave(dialog, std::move(request), onFailure);
}

// ---------------------------------------------------------------------------------------------
// Opening balance

AccountingOpeningBalanceDialog::AccountingOpeningBalanceDialog(double openingBalance, QWidget* parent)
    : AdminDialogFrame(kAccountBalanceGlyph, QStringLiteral("Solde de l annee d avant"), QString(), parent)
{
    setObjectName(QStringLiteral("accountingOpeningBalanceDialog"));
    m_amount = new AdminTextField(QStringLiteral("Ex: 2500"), this);
    m_amount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The current balance is filled in, so saving without a change sends the same amount again, to
    // the cent.
    m_amount->setText(formatOpeningBalanceInput(openingBalance));
    bodyLayout()->addLayout(labelledAccountingField(this, QStringLiteral("Montant (€)"), m_amount));

    m_save = addButton(QStringLiteral("Enregistrer"), true);
    setButtonsFillWidth();
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
}

QCoro::Task<bool> AccountingOpeningBalanceDialog::open(QWidget* host, double openingBalance)
{
    auto* dialog = new AccountingOpeningBalanceDialog(openingBalance);
    const std::optional<bool> saved =
        co_await showAdminDialogFor<bool>(host, dialog, kOpeningBalanceDialogWidth, false);
    co_return saved.value_or(false);
}

// Unlike in the transaction dialog, the amount field is locked as well while the save runs.
void AccountingOpeningBalanceDialog::refreshBusy()
{
    m_amount->setEnabled(!m_saving);
    closeButton()->setEnabled(!m_saving);
    cancelButton()->setEnabled(!m_saving);
    m_save->setEnabled(!m_saving);
    m_save->setText(m_saving ? QStringLiteral("Enregistrement...") : QStringLiteral("Enregistrer"));
}

QCoro::Task<> AccountingOpeningBalanceDialog::save()
{
    if (m_saving) {
        co_return;
    }
    // No further check: an unreadable text saves 0 and a negative balance is allowed.
    const double value = parseCurrency(m_amount->text());
    // Follows the same order as the transaction's save(): value read, flag set, controls locked,
    // request started, then the shared wait that closes the dialog or reopens it for editing.
    m_saving = true;
    refreshBusy();
    ApiService api = m_api;
    QCoro::Task<AccountingSettingsResponse> request = api.saveAccountingSettings(value);
    const std::function<void()> onFailure = [this] {
        m_saving = false;
        refreshBusy();
        SnackBarHost::show(QStringLiteral("Erreur API lors de l enregistrement du solde."));
    };
    const QPointer<AdminDialogFrame> dialog(this);
    co_await finishAccountingSave(dialog, std::move(request), onFailure);
}

} // namespace detail
