#pragma once

#include "ui/admin_dialogs.h"

#include <QCoroTask>
#include <QTime>
#include <optional>

class QPushButton;
class QSpinBox;

namespace detail {

// The dialog in which a time of day is chosen: hours and minutes, each wrapping round. Gives back
// the time shown when "Valider" is pressed; nothing when closed otherwise.
class AdminTimePickerDialog : public AdminDialogFrame {
    Q_OBJECT
public:
    AdminTimePickerDialog(const QString& title, const QString& helpText, QTime initialTime,
                          QWidget* parent = nullptr);

    static QCoro::Task<std::optional<QTime>> open(QWidget* host, QString title, QString helpText,
                                                  QTime initialTime);

    QTime selectedTime() const;
    QSpinBox* hourBox() const { return m_hours; }
    QSpinBox* minuteBox() const { return m_minutes; }
    QPushButton* validateButton() const { return m_validate; }

private:
    QSpinBox* m_hours = nullptr;
    QSpinBox* m_minutes = nullptr;
    QPushButton* m_validate = nullptr;
};

} // namespace detail
