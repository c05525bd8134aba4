#pragma once

#include "ui/admin_date_picker_dialog.h"
#include "ui/admin_dialogs.h"

#include <QCoroTask>
#include <QDate>
#include <QString>
#include <optional>

class QPushButton;

namespace detail {

// What the payment dialog gives back: the amount as typed (trimmed) and the method, which is empty
// whenever the amount is.
struct AdminPaymentResult {
    QString amount;
    QString method;
    friend bool operator==(const AdminPaymentResult&, const AdminPaymentResult&) = default;
};

// The help text of every calendar of the player dialogs.
QString datePickerHelpText();

} // namespace detail

// Changes the licence number of one player. Gives back the field's text trimmed (possibly empty),
// or nothing when closed by "Annuler", the cross or the backdrop.
class AdminLicenseDialog : public detail::AdminDialogFrame {
    Q_OBJECT
public:
    explicit AdminLicenseDialog(const QString& initialLicenseNumber, QWidget* parent = nullptr);

    static QCoro::Task<std::optional<QString>> open(QWidget* host, QString initialLicenseNumber);
    static QCoro::Task<std::optional<QString>> show(QWidget* host, AdminLicenseDialog* dialog);

    detail::AdminTextField* licenseField() const { return m_field; }
    QPushButton* saveButton() const { return m_save; }

private:
    detail::AdminTextField* m_field = nullptr;
    QPushButton* m_save = nullptr;
};

// Changes the date of a player's medical certificate. Gives back the date as yyyy-MM-dd; "Valider"
// stays disabled while the field does not read as a real date.
class AdminMedicalCertificateDialog : public detail::AdminDialogFrame {
    Q_OBJECT
public:
    explicit AdminMedicalCertificateDialog(const QString& initialValue, QWidget* parent = nullptr);

    static QCoro::Task<std::optional<QString>> open(QWidget* host, QString initialValue);
    static QCoro::Task<std::optional<QString>> show(QWidget* host, AdminMedicalCertificateDialog* dialog);

    detail::AdminTextField* dateField() const { return m_field; }
    QPushButton* validateButton() const { return m_validate; }
    QToolButton* calendarButton() const { return m_calendarButton; }
    std::optional<QDate> certificateDate() const { return m_certificateDate; }

    // Opens the calendar; a chosen day replaces the field's date.
    QCoro::Task<> pickCertificateDate();

private:
    void refresh();

    detail::AdminTextField* m_field = nullptr;
    QToolButton* m_calendarButton = nullptr;
    QPushButton* m_validate = nullptr;
    std::optional<QDate> m_certificateDate;
};

// Changes the payment of a player: an amount and one of "CB", "cheque", "especes", "virement".
class AdminPaymentDialog : public detail::AdminDialogFrame {
    Q_OBJECT
public:
    AdminPaymentDialog(const QString& initialAmount, const QString& initialMethod, QWidget* parent = nullptr);

    static QCoro::Task<std::optional<detail::AdminPaymentResult>> open(QWidget* host, QString initialAmount,
                                                                       QString initialMethod);
    static QCoro::Task<std::optional<detail::AdminPaymentResult>> show(QWidget* host,
                                                                       AdminPaymentDialog* dialog);

    // The stored values offered, in order.
    static const QStringList& methodValues();
    // The value preselected for a stored method: the one it reads as, "CB" for an empty or unknown one.
    static QString initialMethodFor(const QString& storedMethod);

    detail::AdminTextField* amountField() const { return m_amount; }
    detail::AdminComboField* methodField() const { return m_method; }
    QString selectedMethod() const { return m_selectedMethod; }
    QPushButton* saveButton() const { return m_save; }

    detail::AdminPaymentResult currentResult() const;

private:
    detail::AdminTextField* m_amount = nullptr;
    detail::AdminComboField* m_method = nullptr;
    QPushButton* m_save = nullptr;
    QString m_selectedMethod;
};
