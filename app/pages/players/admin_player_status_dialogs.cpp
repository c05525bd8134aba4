#include "pages/players/admin_player_status_dialogs.h"

#include "core/clock.h"
#include "pages/players/admin_player_profile_data.h"
#include "ui/theme.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QIcon glyphIcon(char16_t glyph, QColor color)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(detail::materialIconFont(40));
    painter.setPen(color);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(glyph)));
    return QIcon(pixmap);
}

QString isoOrEmpty(const std::optional<QDate>& date)
{
    return date ? detail::toIsoDate(*date) : QString();
}

std::optional<QDate> readDate(const QString& text)
{
    const auto parsed = detail::tryParseFlexibleProfileDate(text);
    if (!parsed) {
        return std::nullopt;
    }
    return parsed->date();
}

} // namespace

namespace detail {

QString datePickerHelpText()
{
    return QStringLiteral("Saisissez une date ou choisissez-la dans le calendrier.");
}

// ---------------------------------------------------------------------------------------------
// Calendar

AdminDatePickerDialog::AdminDatePickerDialog(const QString& title, const QString& helpText, QDate initialDate,
                                             QDate firstDate, QDate lastDate, QWidget* parent)
    : AdminDialogFrame(icons::kCalendarMonth, title, helpText, parent)
    , m_selectedDate(initialDate)
{
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("adminDatePickerBox"));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(14, 14, 14, 14);

    m_calendar = new QCalendarWidget(box);
    m_calendar->setProperty("variant", "datePicker");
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
    header.setForeground(theme::mutedText);
    header.setFontWeight(QFont::Bold);
    m_calendar->setHeaderTextFormat(header);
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
        previous->setIcon(glyphIcon(0xE5CB, theme::text));
    }
    if (auto* next = m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"))) {
        next->setIcon(glyphIcon(0xE5CC, theme::text));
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

// ---------------------------------------------------------------------------------------------
// Licence

AdminLicenseDialog::AdminLicenseDialog(const QString& initialLicenseNumber, QWidget* parent)
    : AdminDialogFrame(detail::icons::kBadge, QStringLiteral("Numero de licence"),
                       QStringLiteral("Ajoutez ou modifiez le numero de licence du joueur."), parent)
{
    bodyLayout()->addWidget(new detail::AdminDialogSectionTitle(QStringLiteral("LICENCE"), this));
    m_field = new detail::AdminTextField(QStringLiteral("Numero de licence"), this);
    m_field->setText(initialLicenseNumber);
    bodyLayout()->addWidget(m_field);

    m_save = addButton(QStringLiteral("Enregistrer"), true);
    connect(m_save, &QPushButton::clicked, this, [this] { closeWith(m_field->text().trimmed()); });
}

QCoro::Task<std::optional<QString>> AdminLicenseDialog::open(QWidget* host, QString initialLicenseNumber)
{
    return show(host, new AdminLicenseDialog(initialLicenseNumber));
}

QCoro::Task<std::optional<QString>> AdminLicenseDialog::show(QWidget* host, AdminLicenseDialog* dialog)
{
    return detail::showAdminDialogFor<QString>(host, dialog, detail::kSmallDialogMaxWidth);
}

// ---------------------------------------------------------------------------------------------
// Medical certificate

AdminMedicalCertificateDialog::AdminMedicalCertificateDialog(const QString& initialValue, QWidget* parent)
    : AdminDialogFrame(detail::icons::kHealthAndSafety, QStringLiteral("Certificat medical"),
                       QStringLiteral("Renseignez simplement la date du certificat medical du joueur."),
                       parent)
{
    bodyLayout()->addWidget(new detail::AdminDialogSectionTitle(QStringLiteral("DATE DU CERTIFICAT"), this));
    m_field = new detail::AdminTextField(QStringLiteral("Date du certificat"), this);
    m_field->setPrefixIcon(detail::icons::kCalendarToday);
    m_field->setFormatter(&detail::formatDateInput);
    m_calendarButton =
        m_field->addSuffixButton(detail::icons::kCalendarMonth, QStringLiteral("Ouvrir le calendrier"));
    bodyLayout()->addWidget(m_field);

    m_certificateDate = readDate(initialValue.trimmed());
    m_field->setText(detail::formatDateInputValue(m_certificateDate));

    m_validate = addButton(QStringLiteral("Valider"), true);
    connect(m_validate, &QPushButton::clicked, this, [this] {
        if (m_certificateDate) {
            closeWith(isoOrEmpty(m_certificateDate));
        }
    });
    connect(m_field, &detail::AdminTextField::edited, this, [this](const QString& text) {
        m_certificateDate = readDate(text);
        refresh();
    });
    connect(m_calendarButton, &QToolButton::clicked, this, [this] { pickCertificateDate(); });
    refresh();
}

void AdminMedicalCertificateDialog::refresh()
{
    m_validate->setEnabled(m_certificateDate.has_value());
}

QCoro::Task<> AdminMedicalCertificateDialog::pickCertificateDate()
{
    QPointer<AdminMedicalCertificateDialog> self(this);
    try {
        const QDate now = Clock::now().date();
        const std::optional<QDate> picked = co_await detail::AdminDatePickerDialog::open(
            this, QStringLiteral("Date du certificat medical"), detail::datePickerHelpText(),
            m_certificateDate.value_or(now), QDate(2000, 1, 1), now);
        if (!self || !picked) {
            co_return;
        }
        auto* overlay = OverlayDialog::of(self);
        if (overlay != nullptr && overlay->isFinished()) {
            co_return;
        }
        self->m_certificateDate = *picked;
        self->m_field->setText(detail::formatDateInputValue(*picked));
        self->refresh();
    } catch (...) {
        // A calendar that could not be shown leaves the field as it is.
    }
}

QCoro::Task<std::optional<QString>> AdminMedicalCertificateDialog::open(QWidget* host, QString initialValue)
{
    return show(host, new AdminMedicalCertificateDialog(initialValue));
}

QCoro::Task<std::optional<QString>> AdminMedicalCertificateDialog::show(QWidget* host,
                                                                        AdminMedicalCertificateDialog* dialog)
{
    return detail::showAdminDialogFor<QString>(host, dialog, detail::kCertificateDialogMaxWidth);
}

// ---------------------------------------------------------------------------------------------
// Payment

const QStringList& AdminPaymentDialog::methodValues()
{
    static const QStringList values = {QStringLiteral("CB"), QStringLiteral("cheque"),
                                       QStringLiteral("especes"), QStringLiteral("virement")};
    return values;
}

QString AdminPaymentDialog::initialMethodFor(const QString& storedMethod)
{
    // The same synonyms that label a stored method choose its value ("liquide" is "especes").
    const QString canonical = detail::canonicalPaymentMethod(storedMethod);
    for (const QString& value : methodValues()) {
        if (!canonical.isEmpty() && value.toLower() == canonical) {
            return value;
        }
    }
    return methodValues().first();
}

AdminPaymentDialog::AdminPaymentDialog(const QString& initialAmount, const QString& initialMethod,
                                       QWidget* parent)
    : AdminDialogFrame(detail::icons::kPayments, QStringLiteral("Paiement"),
                       QStringLiteral("Renseignez le montant et le mode de paiement du joueur."), parent)
    , m_selectedMethod(initialMethodFor(initialMethod))
{
    bodyLayout()->addWidget(new detail::AdminDialogSectionTitle(QStringLiteral("PAIEMENT"), this));
    m_amount = new detail::AdminTextField(QStringLiteral("Montant"), this);
    m_amount->setText(initialAmount);
    bodyLayout()->addWidget(m_amount);

    m_method = new detail::AdminComboField(QStringLiteral("Mode de paiement"), this);
    for (const QString& value : methodValues()) {
        m_method->addChoice(detail::formatPaymentMethod(value), value);
    }
    m_method->showValue(m_selectedMethod);
    bodyLayout()->addWidget(m_method);
    connect(m_method, &detail::AdminComboField::chosen, this, [this](const QString& value) {
        m_selectedMethod = value;
        m_method->showValue(value);
    });

    m_save = addButton(QStringLiteral("Enregistrer"), true);
    connect(m_save, &QPushButton::clicked, this, [this] { closeWith(currentResult()); });
}

detail::AdminPaymentResult AdminPaymentDialog::currentResult() const
{
    const QString amount = m_amount->text().trimmed();
    return {amount, amount.isEmpty() ? QString() : m_selectedMethod};
}

QCoro::Task<std::optional<detail::AdminPaymentResult>>
AdminPaymentDialog::open(QWidget* host, QString initialAmount, QString initialMethod)
{
    return show(host, new AdminPaymentDialog(initialAmount, initialMethod));
}

QCoro::Task<std::optional<detail::AdminPaymentResult>> AdminPaymentDialog::show(QWidget* host,
                                                                                AdminPaymentDialog* dialog)
{
    return detail::showAdminDialogFor<detail::AdminPaymentResult>(host, dialog, detail::kSmallDialogMaxWidth);
}
