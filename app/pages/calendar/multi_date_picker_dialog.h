#pragma once

#include "ui/admin_dialogs.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QDate>
#include <QList>
#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

// One day of the picker's month grid: its number, red when picked, grey outside the month.
class MultiDatePickerDayCell : public QAbstractButton {
    Q_OBJECT
public:
    explicit MultiDatePickerDayCell(QWidget* parent = nullptr);

    void setDay(QDate day, bool inMonth, bool picked);
    QDate day() const { return m_day; }
    bool isInMonth() const { return m_inMonth; }
    bool isPicked() const { return m_picked; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QDate m_day;
    bool m_inMonth = false;
    bool m_picked = false;
};

// Lets staff pick several days on a month grid in one go. Closes with the picked days (in the order
// they were picked, possibly none) on "Valider", with nothing on the cross or the backdrop. The
// caller's days are copied: the picker never changes them.
class MultiDatePickerDialog : public detail::AdminDialogFrame {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 760;

    MultiDatePickerDialog(const QList<QDate>& initialDates, QDate initialMonth, QWidget* parent = nullptr);

    // Shows the picker over the window of `host` and yields the picked days, or nothing.
    static QCoro::Task<std::optional<QList<QDate>>> open(QWidget* host, QList<QDate> initialDates,
                                                         QDate initialMonth);

    const QList<QDate>& selectedDates() const { return m_selectedDates; }
    // The picked days in ascending order.
    QList<QDate> sortedSelectedDates() const;
    QDate visibleMonth() const { return m_visibleMonth; }

    MultiDatePickerDayCell* cell(int index) const { return m_cells.at(static_cast<size_t>(index)); }
    QLabel* monthCaption() const { return m_caption; }
    QToolButton* previousMonthButton() const { return m_previous; }
    QToolButton* nextMonthButton() const { return m_next; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* validateButton() const { return m_validate; }
    // The texts of the boxes of picked days, in their order on screen.
    QStringList pickedDayTexts() const;

    // Adds the day when it is not picked, removes it otherwise.
    void toggleDay(QDate day);
    void showMonth(int delta);

private:
    void refresh();

    QList<QDate> m_selectedDates;
    QDate m_visibleMonth;

    std::array<MultiDatePickerDayCell*, 42> m_cells{};
    QLabel* m_caption = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QWidget* m_pickedBox = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_validate = nullptr;
};
