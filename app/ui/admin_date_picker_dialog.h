#pragma once

#include "ui/admin_dialogs.h"

#include <QCoroTask>
#include <QDate>
#include <QString>
#include <optional>

class QCalendarWidget;
class QPushButton;

namespace detail {

// The calendar in which a date is chosen. Gives back the chosen day, or the initial date when
// "Valider" is pressed before any day was chosen; nothing when closed otherwise.
class AdminDatePickerDialog : public AdminDialogFrame {
    Q_OBJECT
public:
    AdminDatePickerDialog(const QString& title, const QString& helpText, QDate initialDate, QDate firstDate,
                          QDate lastDate, QWidget* parent = nullptr);

    static QCoro::Task<std::optional<QDate>> open(QWidget* host, QString title, QString helpText,
                                                  QDate initialDate, QDate firstDate, QDate lastDate);
    static QCoro::Task<std::optional<QDate>> show(QWidget* host, AdminDatePickerDialog* dialog);

    QDate selectedDate() const { return m_selectedDate; }
    QCalendarWidget* calendar() const { return m_calendar; }
    QPushButton* validateButton() const { return m_validate; }

private:
    QDate m_selectedDate;
    QCalendarWidget* m_calendar = nullptr;
    QPushButton* m_validate = nullptr;
    bool m_settingUp = true;
};

} // namespace detail
