#pragma once

#include <QCoroTask>
#include <QTime>
#include <QWidget>
#include <optional>

class QPushButton;
class QSpinBox;

// The application's time picker: a dialog card with the hour and the minute (two digits each,
// wrapping), "Annuler" and "OK", shown in the overlay dialog frame.
//
//   const std::optional<QTime> picked = co_await TimePicker::pick(this, QTime(23, 59));
//   if (picked) { ... }   // nothing when cancelled or dismissed
class TimePicker : public QWidget {
    Q_OBJECT
public:
    explicit TimePicker(QTime initial, QWidget* parent = nullptr);

    static QCoro::Task<std::optional<QTime>> pick(QWidget* host, QTime initial);

    QTime time() const;
    QSpinBox* hourBox() const { return m_hour; }
    QSpinBox* minuteBox() const { return m_minute; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* confirmButton() const { return m_confirm; }

private:
    QSpinBox* m_hour;
    QSpinBox* m_minute;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
};
