#include "ui/admin_date_picker_dialog.h"

#include "core/clock.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QCalendarWidget>
#include <QPainter>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace detail {

namespace {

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

} // namespace

AdminDatePickerDialog::AdminDatePickerDialog(const QString& title, const QString& helpText, QDate initialDate,
                                             QDate firstDate, QDate lastDate, QWidget* parent)
    : AdminDialogFrame(icons::kCalendarMonth, title, helpText, parent)
    , m_selectedDate(initialDate)
{
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("adminDatePickerBox"));
    box->setStyleSheet(QStringLiteral("#adminDatePickerBox { background: %1; border: 1px solid %2; "
                                      "border-radius: 16px; }")
                           .arg(theme::fieldFill.name(), theme::fieldOutline.name()));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(14, 14, 14, 14);

    m_calendar = new QCalendarWidget(box);
    m_calendar->setLocale(QLocale(QLocale::French, QLocale::France));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_calendar->setMinimumHeight(320);
    if (firstDate.isValid() && lastDate.isValid() && firstDate <= lastDate) {
        m_calendar->setDateRange(firstDate, lastDate);
    }
    // A typed date may lie outside the range: the calendar opens on the nearest bound, while the
    // dialog keeps the initial date until a day is chosen.
    QDate shown = initialDate.isValid() ? initialDate : Clock::now().date();
    shown = std::clamp(shown, m_calendar->minimumDate(), m_calendar->maximumDate());
    m_calendar->setSelectedDate(shown);
    m_calendar->setCurrentPage(shown.year(), shown.month());

    // Weekends look like the other days.
    m_calendar->setWeekdayTextFormat(Qt::Saturday, QTextCharFormat());
    m_calendar->setWeekdayTextFormat(Qt::Sunday, QTextCharFormat());
    QTextCharFormat header;
    header.setForeground(QColor::fromRgb(kDialogMutedText));
    header.setFontWeight(QFont::Bold);
    m_calendar->setHeaderTextFormat(header);
    m_calendar->setStyleSheet(
        QStringLiteral(
            "QCalendarWidget QWidget#qt_calendar_navigationbar { background: transparent; }"
            "QCalendarWidget QToolButton { color: %1; background: transparent; border: none; "
            "font-size: 15px; font-weight: 700; padding: 4px 10px; border-radius: 8px; }"
            "QCalendarWidget QToolButton:hover { background: %3; }"
            "QCalendarWidget QToolButton::menu-indicator { image: none; width: 0px; }"
            "QCalendarWidget QSpinBox { color: %1; background: %4; border: 1px solid %5; "
            "border-radius: 6px; padding: 2px 6px; }"
            "QCalendarWidget QAbstractItemView { background: %4; font-size: 14px; "
            "selection-background-color: %2; selection-color: %6; outline: 0; "
            "border-radius: 10px; }")
            .arg(QColor::fromRgb(kDialogText).name(), QColor::fromRgb(kDialogAccent).name(),
                 theme::css(theme::withAlpha(QColor::fromRgb(kDialogAccent), 20)), theme::cardBackground.name(),
                 theme::fieldOutline.name(), theme::onPrimary.name()));
    // Days outside the allowed range read as disabled (the calendar only refuses them).
    auto greyOutOfRange = [calendar = m_calendar](int year, int month) {
        calendar->setDateTextFormat(QDate(), QTextCharFormat());
        QTextCharFormat disabled;
        disabled.setForeground(theme::disabledText);
        const QDate first(year, month, 1);
        for (QDate day = first.addDays(-7); day <= first.addDays(45); day = day.addDays(1)) {
            if (day < calendar->minimumDate() || day > calendar->maximumDate()) {
                calendar->setDateTextFormat(day, disabled);
            }
        }
    };
    greyOutOfRange(shown.year(), shown.month());
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, greyOutOfRange);
    if (auto* previous = m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth"))) {
        previous->setIcon(glyphIcon(0xE5CB, QColor::fromRgb(kDialogText)));
    }
    if (auto* next = m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"))) {
        next->setIcon(glyphIcon(0xE5CC, QColor::fromRgb(kDialogText)));
    }
    boxLayout->addWidget(m_calendar);
    bodyLayout()->addWidget(box);

    auto choose = [this](QDate date) {
        if (!m_settingUp && date.isValid()) {
            m_selectedDate = date;
        }
    };
    connect(m_calendar, &QCalendarWidget::clicked, this, choose);
    connect(m_calendar, &QCalendarWidget::activated, this, choose);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this,
            [this, choose] { choose(m_calendar->selectedDate()); });
    m_settingUp = false;

    m_validate = addButton(QStringLiteral("Valider"), true);
    connect(m_validate, &QPushButton::clicked, this, [this] { closeWith(m_selectedDate); });
}

QCoro::Task<std::optional<QDate>> AdminDatePickerDialog::open(QWidget* host, QString title, QString helpText,
                                                              QDate initialDate, QDate firstDate,
                                                              QDate lastDate)
{
    return show(host, new AdminDatePickerDialog(title, helpText, initialDate, firstDate, lastDate));
}

QCoro::Task<std::optional<QDate>> AdminDatePickerDialog::show(QWidget* host, AdminDatePickerDialog* dialog)
{
    return showAdminDialogFor<QDate>(host, dialog, kDatePickerMaxWidth);
}

} // namespace detail
