/*
 * Draws a month as a grid of 42 day buttons and lets the user gather a list of days that is handed
 * back when the dialog closes. The constructor lays out the widgets once; after that a change of
 * month or of selection goes through refresh(), which rewrites the caption, the 42 cells and the
 * boxes of picked days from m_visibleMonth and m_selectedDates. Cells hold no selection of their
 * own: a click goes to toggleDay(), which edits the list and refreshes. The list keeps the order
 * of picking, and sorting is done on a copy for display.
 */
#include "pages/calendar/multi_date_picker_dialog.h"

#include "core/calendar_dates.h"
#include "pages/calendar/calendar_dialog_parts.h"
#include "ui/labels.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

namespace {

// Used for both the preferred and the minimum height, so a cell has the same height whatever day
// it shows.
constexpr int kPickerCellHeight = 42;

} // namespace

// ---------------------------------------------------------------------------------------------
// Day cell

MultiDatePickerDayCell::MultiDatePickerDayCell(QWidget* parent)
    : QAbstractButton(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Keeps keyboard focus where it was when a day is clicked, so cells show no focus state.
    setFocusPolicy(Qt::NoFocus);
    // Makes Qt repaint the cell when the pointer enters or leaves; the hover fill in paintEvent()
    // reads underMouse() and would otherwise go stale.
    setAttribute(Qt::WA_Hover);
}

// The cell is reused for another day whenever the month changes, so everything that depends on the
// day is set again here, including the enabled state and the cursor.
void MultiDatePickerDayCell::setDay(QDate day, bool inMonth, bool picked)
{
    m_day = day;
    m_inMonth = inMonth;
    m_picked = picked;
    setText(QString::number(day.day()));
    setEnabled(inMonth); // only days of the month react
    setCursor(inMonth ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

QSize MultiDatePickerDayCell::sizeHint() const
{
    return {56, kPickerCellHeight};
}

QSize MultiDatePickerDayCell::minimumSizeHint() const
{
    return {32, kPickerCellHeight};
}

void MultiDatePickerDayCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the outline, which is centred on the path: a 1.4 pixel pen reaches
    // 0.7 pixels outside it, and the rest separates neighbouring cells.
    const QRectF box = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
    QColor label = m_inMonth ? theme::textDark : theme::textFaint;
    if (m_picked) {
        painter.setPen(QPen(theme::clubRed, 1.4));
        painter.setBrush(theme::clubRed);
        // A picked day outside the month is still filled red, but its number keeps the faint
        // colour chosen above.
        if (m_inMonth) {
            label = theme::onPrimary;
        }
    } else {
        painter.setPen(QPen(theme::cardBorder, 1.0));
        painter.setBrush(m_inMonth && underMouse() ? theme::fieldFill : QColor(Qt::transparent));
    }
    painter.drawRoundedRect(box, 10, 10);
    QFont font = this->font();
    font.setPixelSize(14);
    font.setWeight(m_picked ? QFont::Bold : QFont::Medium);
    painter.setFont(font);
    painter.setPen(label);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

// ---------------------------------------------------------------------------------------------
// Dialog

MultiDatePickerDialog::MultiDatePickerDialog(const QList<QDate>& initialDates, QDate initialMonth, QWidget* parent)
    : AdminDialogFrame(0, QStringLiteral("Choisir plusieurs dates"),
                       QStringLiteral("Cliquez sur plusieurs jours pour les selectionner en une seule fois."),
                       parent)
    , m_visibleMonth(calendar::monthStart(initialMonth.isValid() ? initialMonth : QDate::currentDate()))
{
    // Duplicates are dropped because toggleDay() removes a single occurrence: a day held twice
    // would still count as picked after being clicked off.
    for (const QDate& day : initialDates) {
        if (day.isValid() && !m_selectedDates.contains(day)) {
            m_selectedDates.append(day);
        }
    }

    auto* monthRow = new QHBoxLayout;
    monthRow->setSpacing(8);
    m_caption = new TextLabel(this);
    m_caption->setProperty("textStyle", "calendarMonthCaption");
    monthRow->addWidget(m_caption, 1);
    m_previous = calendar_parts::makeRoundIconButton(detail::icons::kChevronLeft, QStringLiteral("Mois precedent"), this);
    m_next = calendar_parts::makeRoundIconButton(detail::icons::kChevronRight, QStringLiteral("Mois suivant"), this);
    monthRow->addWidget(m_previous);
    monthRow->addWidget(m_next);
    bodyLayout()->addLayout(monthRow);
    connect(m_previous, &QToolButton::clicked, this, [this] { showMonth(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showMonth(1); });

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    const QStringList letters{QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("M"), QStringLiteral("J"),
                              QStringLiteral("V"), QStringLiteral("S"), QStringLiteral("D")};
    for (int column = 0; column < 7; ++column) {
        auto* letter = new TextLabel(letters.at(column), this);
        letter->setAlignment(Qt::AlignCenter);
        letter->setProperty("textStyle", "calendarWeekLetter");
        grid->addWidget(letter, 0, column);
        grid->setColumnStretch(column, 1);
    }
    for (int i = 0; i < 42; ++i) {
        auto* cell = new MultiDatePickerDayCell(this);
        m_cells.at(static_cast<size_t>(i)) = cell;
        // Row 0 holds the weekday letters, so days start at row 1. Cell 10, for example, lands in
        // row 1 + 10 / 7 = 2 and column 10 % 7 = 3, under the "J".
        grid->addWidget(cell, 1 + i / 7, i % 7);
        // The day is read from the cell at the moment of the click, not captured, because
        // refresh() gives the same cell another day on each change of month.
        connect(cell, &QAbstractButton::clicked, this, [this, cell] {
            if (cell->isInMonth()) {
                toggleDay(cell->day());
            }
        });
    }
    bodyLayout()->addLayout(grid);

    m_pickedBox = new QWidget(this);
    auto* pickedLayout = new QVBoxLayout(m_pickedBox);
    pickedLayout->setContentsMargins(0, 4, 0, 0);
    bodyLayout()->addWidget(m_pickedBox);

    cancelButton()->hide();
    m_clear = addButton(QStringLiteral("Vider"), false);
    m_validate = addButton(QStringLiteral("Valider"), true);
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_selectedDates.clear();
        refresh();
    });
    // Hands over the list in picking order; an empty list is still an answer, distinct from
    // closing without one.
    connect(m_validate, &QPushButton::clicked, this, [this] { closeWith(m_selectedDates); });
    // Must come last: refresh() writes to the caption, the cells and the layout of m_pickedBox,
    // which have to exist by then.
    refresh();
}

QCoro::Task<std::optional<QList<QDate>>> MultiDatePickerDialog::open(QWidget* host, QList<QDate> initialDates,
                                                                     QDate initialMonth)
{
    return detail::showAdminDialogFor<QList<QDate>>(host, new MultiDatePickerDialog(initialDates, initialMonth),
                                                    kMaxWidth);
}

QList<QDate> MultiDatePickerDialog::sortedSelectedDates() const
{
    // Works on a copy so that m_selectedDates keeps the order in which the days were picked.
    QList<QDate> sorted = m_selectedDates;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

QStringList MultiDatePickerDialog::pickedDayTexts() const
{
    return calendar_parts::dayBoxTexts(m_pickedBox);
}

void MultiDatePickerDialog::toggleDay(QDate day)
{
    // removeOne() returns false when the day was not in the list, which makes one call serve as
    // both the test and the removal.
    if (!m_selectedDates.removeOne(day)) {
        m_selectedDates.append(day);
    }
    refresh();
}

void MultiDatePickerDialog::showMonth(int delta)
{
    // The selection is left alone, so days picked in one month stay picked while others are
    // browsed.
    m_visibleMonth = calendar::addMonthsToStart(m_visibleMonth, delta);
    refresh();
}

void MultiDatePickerDialog::refresh()
{
    m_caption->setText(calendar::formatMonthCaption(m_visibleMonth));
    const std::array<QDate, 42> days = calendar::monthGridDays(m_visibleMonth);
    for (size_t i = 0; i < days.size(); ++i) {
        const QDate& day = days.at(i);
        // Selection is looked up for out-of-month cells too, so a day picked in a neighbouring
        // month shows red at the edge of this one.
        m_cells.at(i)->setDay(day, day.month() == m_visibleMonth.month(), m_selectedDates.contains(day));
    }
    // The boxes of picked days, shown only when there are any.
    auto* layout = m_pickedBox->layout();
    // The boxes are rebuilt from scratch on each refresh instead of being matched against the
    // previous selection.
    labels::clearLayout(layout);
    if (!m_selectedDates.isEmpty()) {
        QWidget* boxes = calendar_parts::makeDayBoxes(sortedSelectedDates(), QString(), m_pickedBox);
        layout->addWidget(boxes);
        // A child created once its parent is on screen starts hidden, so it is shown explicitly.
        boxes->show();
    }
    // Hiding the whole container also removes its top margin and its place in the body when
    // nothing is picked.
    m_pickedBox->setVisible(!m_selectedDates.isEmpty());
}
