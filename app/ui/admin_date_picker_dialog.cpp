/*
 * Builds the dialog in which an administrator picks a day: a restyled QCalendarWidget inside the
 * common dialog frame, with a confirm button. The constructor first sets the range and the day
 * shown, and only then connects the calendar's signals, so preparing the calendar does not count
 * as a choice. From then on each chosen day is stored in m_selectedDate, which the button passes
 * to closeWith. open builds the dialog and show waits for its result.
 */
#include "ui/admin_date_picker_dialog.h"

#include "core/clock.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QCalendarWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace detail {

namespace {

// Draws the glyph of the icon font into a transparent 48-pixel pixmap, twice the 24 pixels at
// which the buttons show it, so it stays sharp when scaled.
QIcon glyphIcon(char16_t glyph, QColor color)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(::icons::font(40));
    painter.setPen(color);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(glyph)));
    return QIcon(pixmap);
}

// The month grid in the club's colours: the chosen day a red disc with its number in white, today
// ringed in red; the other days as the calendar draws them.
class ClubCalendar : public QCalendarWidget {
public:
    using QCalendarWidget::QCalendarWidget;

protected:
    // Days other than the chosen one are painted by the base class first and today's ring goes on
    // top. The chosen day is painted entirely here, so if it is also today it gets the disc and no
    // ring.
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override
    {
        const bool chosen = date == selectedDate();
        const bool today = date == Clock::now().date();
        if (!chosen) {
            QCalendarWidget::paintCell(painter, rect, date);
        } else {
            // Skips the base painting, whose selection highlight would show around the disc.
            painter->fillRect(rect, Qt::white);
        }
        if (!chosen && !today) {
            return;
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The smaller side less 3 pixels at each end: a cell of 46 by 40 gives a disc of 34.
        const qreal diameter = std::min(rect.width(), rect.height()) - 6.0;
        // QRect::center() is a whole pixel; the half moves to that pixel's middle. A cell 41 wide
        // starting at 0 gives 20 + 0.5, its exact centre.
        const QRectF disc(rect.center().x() + 0.5 - diameter / 2, rect.center().y() + 0.5 - diameter / 2,
                          diameter, diameter);
        if (chosen) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(theme::clubRed);
            painter->drawEllipse(disc);
            QFont bold = font();
            bold.setPixelSize(14);
            bold.setWeight(QFont::Bold);
            painter->setFont(bold);
            painter->setPen(Qt::white);
            painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
        } else {
            painter->setPen(QPen(theme::clubRed, 1.5));
            painter->setBrush(Qt::NoBrush);
            // The pen of 1.5 reaches 0.75 outside the ellipse; shrinking by 1 keeps the ring
            // within the disc's outline.
            painter->drawEllipse(disc.adjusted(1, 1, -1, -1));
        }
        // Gives the painter back as it came, since the calendar goes on to use it for other cells.
        painter->restore();
    }
};

} // namespace

AdminDatePickerDialog::AdminDatePickerDialog(const QString& title, const QString& helpText, QDate initialDate,
                                             QDate firstDate, QDate lastDate, QWidget* parent)
    : AdminDialogFrame(icons::kCalendarMonth, title, helpText, parent)
    , m_selectedDate(initialDate)
{
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("adminDatePickerBox"));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(14, 14, 14, 14);

    m_calendar = new ClubCalendar(box);
    m_calendar->setProperty("variant", "datePicker");
    m_calendar->setLocale(QLocale(QLocale::French, QLocale::France));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_calendar->setMinimumHeight(320);
    // Digits typed over the grid would open the calendar's own small, unstyled date editor.
    m_calendar->setDateEditEnabled(false);
    // Missing or reversed bounds leave the calendar's default range in place.
    if (firstDate.isValid() && lastDate.isValid() && firstDate <= lastDate) {
        m_calendar->setDateRange(firstDate, lastDate);
    }
    // A typed date may lie outside the range: the calendar opens on the nearest bound, while the
    // dialog keeps the initial date until a day is chosen.
    QDate shown = initialDate.isValid() ? initialDate : Clock::now().date();
    // With a last date of 31/12/2030, an initial date of 01/05/2031 opens on 31/12/2030, while
    // m_selectedDate stays 01/05/2031.
    shown = std::clamp(shown, m_calendar->minimumDate(), m_calendar->maximumDate());
    m_calendar->setSelectedDate(shown);
    m_calendar->setCurrentPage(shown.year(), shown.month());

    // Weekends look like the other days.
    m_calendar->setWeekdayTextFormat(Qt::Saturday, QTextCharFormat());
    m_calendar->setWeekdayTextFormat(Qt::Sunday, QTextCharFormat());
    QTextCharFormat header;
    header.setForeground(theme::textMuted);
    header.setFontWeight(QFont::Bold);
    m_calendar->setHeaderTextFormat(header);
    // Days outside the allowed range read as disabled (the calendar only refuses them).
    auto greyOutOfRange = [calendar = m_calendar](int year, int month) {
        // A null date clears the formats of all dates, so greyed days of the page left behind do
        // not pile up.
        calendar->setDateTextFormat(QDate(), QTextCharFormat());
        QTextCharFormat disabled;
        disabled.setForeground(theme::disabledText);
        const QDate first(year, month, 1);
        // The grid shows six weeks, 42 days, and includes days of the neighbouring months. From 7
        // days before the first to 45 after it covers every cell, wherever the month starts in the
        // week.
        for (QDate day = first.addDays(-7); day <= first.addDays(45); day = day.addDays(1)) {
            if (day < calendar->minimumDate() || day > calendar->maximumDate()) {
                calendar->setDateTextFormat(day, disabled);
            }
        }
    };
    // The page was set before the signal is connected, so the first month is greyed by hand.
    greyOutOfRange(shown.year(), shown.month());
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, greyOutOfRange);
    // The buttons are found by the object names Qt gives them internally; if a name is not found,
    // the control simply keeps its normal look.
    if (auto* previous = m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth"))) {
        previous->setIcon(glyphIcon(icons::kChevronLeft, theme::textDark));
        previous->setIconSize(QSize(24, 24));
    }
    if (auto* next = m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"))) {
        next->setIcon(glyphIcon(icons::kChevronRight, theme::textDark));
        next->setIconSize(QSize(24, 24));
    }
    // The year is typed or changed with the wheel and the arrow keys: no small arrow buttons.
    if (auto* year = m_calendar->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"))) {
        year->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    boxLayout->addWidget(m_calendar);
    bodyLayout()->addWidget(box);

    auto choose = [this](QDate date) {
        if (!m_settingUp && date.isValid()) {
            m_selectedDate = date;
        }
    };
    // A click on the day already selected does not emit selectionChanged, so clicks are needed
    // too: that is how the bound shown at opening can be chosen. selectionChanged covers moves
    // made with the keyboard.
    connect(m_calendar, &QCalendarWidget::clicked, this, choose);
    connect(m_calendar, &QCalendarWidget::activated, this, choose);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this,
            [this, choose] { choose(m_calendar->selectedDate()); });
    m_settingUp = false;

    m_validate = addButton(QStringLiteral("Valider"), true);
    // The result is a QDate, the type that show names when it waits for the answer.
    connect(m_validate, &QPushButton::clicked, this, [this] { closeWith(m_selectedDate); });
}

QCoro::Task<std::optional<QDate>> AdminDatePickerDialog::open(QWidget* host, QString title, QString helpText,
                                                              QDate initialDate, QDate firstDate,
                                                              QDate lastDate)
{
    return show(host, new AdminDatePickerDialog(title, helpText, initialDate, firstDate, lastDate));
}

// Takes a dialog that is already built, so a caller can keep its pointer and reach the calendar
// and the button while the task waits.
QCoro::Task<std::optional<QDate>> AdminDatePickerDialog::show(QWidget* host, AdminDatePickerDialog* dialog)
{
    return showAdminDialogFor<QDate>(host, dialog, kDatePickerMaxWidth);
}

} // namespace detail
