#pragma once

#include "services/api/accounting_entry.h"
#include "services/api/api_service.h"
#include "ui/admin_dialogs.h"

#include <QCoroTask>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class QPushButton;
class QToolButton;

// The dialogs through which the accounting section changes the books: a transaction (create or
// edit) and the opening balance. Each saves through its own ApiService and closes with true when
// its change is stored.
namespace detail {

inline const QString kIncomeType = QStringLiteral("income");
inline const QString kExpenseType = QStringLiteral("expense");

// The categories offered for a type, in order; the first is the fallback ("Licences" for income,
// "Equipements" for expenses).
const QStringList& accountingCategories(const QString& type);
// The category a stored transaction shows in the dialog: the stored one when it is exactly one of
// the type's categories (letter case and blanks count), else the type's first.
QString accountingDialogCategory(const QString& type, const QString& storedCategory);
// The category chosen when the type changes: "Autre" for income, "Equipements" for expenses.
QString accountingCategoryAfterTypeChange(const QString& type);
// "05/03/2025".
QString formatAccountingInputDate(const QDate& date);
// Midnight of `date` as sent to the backend: "2025-03-05T00:00:00.000".
QString accountingTransactionDateIso(const QDate& date);
// An amount as the transaction dialog shows it: two decimals, "," before them ("12,50").
QString formatTransactionAmountInput(double amount);
// The opening balance as its dialog shows it: "2500" for a whole number, else "2500,50".
QString formatOpeningBalanceInput(double amount);

inline constexpr int kTransactionDialogWidth = 640;
inline constexpr int kOpeningBalanceDialogWidth = 520;

// "Nouvelle Transaction" or, with a transaction, "Modifier la transaction".
class CreateAccountingTransactionDialog : public AdminDialogFrame {
    Q_OBJECT
public:
    explicit CreateAccountingTransactionDialog(std::optional<AccountingTransactionEntry> transaction,
                                               QWidget* parent = nullptr);

    // Shows the dialog over the window of `host` (a click outside does not close it); true when the
    // transaction was saved.
    static QCoro::Task<bool> open(QWidget* host, std::optional<AccountingTransactionEntry> transaction);

    bool isEditing() const { return m_transaction.has_value(); }
    bool isSaving() const { return m_saving; }
    QDate selectedDate() const { return m_selectedDate; }
    const QString& type() const { return m_type; }
    const QString& category() const { return m_category; }

    AdminTextField* dateField() const { return m_date; }
    QToolButton* calendarButton() const { return m_calendarButton; }
    AdminTextField* descriptionField() const { return m_description; }
    AdminTextField* amountField() const { return m_amount; }
    AdminComboField* typeField() const { return m_typeField; }
    AdminComboField* categoryField() const { return m_categoryField; }
    QPushButton* submitButton() const { return m_submit; }

    // What the choices do.
    void chooseType(const QString& type);
    void chooseCategory(const QString& category);
    void setSelectedDate(const QDate& date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> save();
    QCoro::Task<> pickDate();
    void refreshCategories();
    void refreshBusy();

    std::optional<AccountingTransactionEntry> m_transaction;
    ApiService m_api;
    QDate m_selectedDate;
    QString m_type = kExpenseType;
    QString m_category;
    bool m_saving = false;

    AdminTextField* m_date = nullptr;
    QToolButton* m_calendarButton = nullptr;
    AdminTextField* m_description = nullptr;
    AdminTextField* m_amount = nullptr;
    AdminComboField* m_typeField = nullptr;
    AdminComboField* m_categoryField = nullptr;
    QPushButton* m_submit = nullptr;
};

// "Solde de l annee d avant": the opening balance of the accounts.
class AccountingOpeningBalanceDialog : public AdminDialogFrame {
    Q_OBJECT
public:
    explicit AccountingOpeningBalanceDialog(double openingBalance, QWidget* parent = nullptr);

    // Shows the dialog over the window of `host` (a click outside does not close it); true when the
    // balance was saved.
    static QCoro::Task<bool> open(QWidget* host, double openingBalance);

    bool isSaving() const { return m_saving; }
    AdminTextField* amountField() const { return m_amount; }
    QPushButton* saveButton() const { return m_save; }

private:
    QCoro::Task<> save();
    void refreshBusy();

    ApiService m_api;
    bool m_saving = false;
    AdminTextField* m_amount = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace detail
