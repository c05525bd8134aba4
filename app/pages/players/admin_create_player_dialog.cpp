/*
 * Builds the form that enters or edits one player, checks what was typed and turns it into a
 * draft. Edits and calendar picks update the selections and parsed dates kept beside the widgets;
 * submit() reads fields and selections together, stops at the first broken rule, then either
 * closes with the result or hands it to a send handler and waits for the answer. The fields live
 * in an array indexed by the Field enum, and the keyboard routes use the same index. The
 * constructor must create the fields before it arranges or fills them, because the later steps
 * dereference them without a check.
 */
#include "pages/players/admin_create_player_dialog.h"

#include "core/clock.h"
#include "core/detached_task.h"
#include "core/log.h"
#include "core/text_case.h"
#include "pages/players/admin_player_status_dialogs.h"
#include "services/net/app_error.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using Field = AdminCreatePlayerDialog::Field;

// Also shown when no team can be found for the category, and used by showEvent() as the sample
// text that sizes the error line.
const QString kRequiredMessage = QStringLiteral("Nom, prenom, age, categorie et sexe sont obligatoires.");
const QString kEmailMessage = QStringLiteral("Adresse email invalide.");
const QString kPhoneMessage = QStringLiteral("Le numero de telephone doit contenir exactement 10 chiffres.");
const QString kCertificateMessage = QStringLiteral("Date du certificat medical invalide.");

// The enum value is the position in m_fields and m_navigation, and fieldOfEditor() casts a
// position back to a Field. The enumerators must therefore keep matching the array slots; their
// order is also the tab order.
constexpr size_t idx(Field field)
{
    return static_cast<size_t>(field);
}

// Keeps the day and drops the time of day. Text that does not parse gives no date, which is how a
// half-typed date ends up as a missing one.
std::optional<QDate> readDate(const QString& text)
{
    const auto parsed = detail::tryParseFlexibleProfileDate(text);
    if (!parsed) {
        return std::nullopt;
    }
    return parsed->date();
}

// Counts ASCII digits only, so separators do not matter: "06 12 34 56 78" gives 10.
qsizetype digitCount(const QString& text)
{
    return std::count_if(text.begin(), text.end(),
                         [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Makes "nothing chosen" and "only blanks" the same empty string, so callers need a single
// isEmpty() test.
QString trimmedOrEmpty(const std::optional<QString>& value)
{
    return value ? value->trimmed() : QString();
}

// The equal stretch factors give both fields half of the row whatever their own size hints. The
// row has no parent yet: the layout it is added to takes it over.
QHBoxLayout* pairRow(QWidget* left, QWidget* right)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(left, 1);
    row->addWidget(right, 1);
    return row;
}

QVBoxLayout* section(QWidget* title)
{
    auto* box = new QVBoxLayout;
    box->setSpacing(12);
    box->addWidget(title);
    return box;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Rules of the form

namespace detail {

// The fixed categories plus those of the teams, without blanks or exact duplicates. The comparison
// is case-sensitive, so a team category "senior" is listed beside "Senior".
QStringList categoryOptions(const QList<CustomTeamEntry>& teams)
{
    QStringList options = {QStringLiteral("U7"),     QStringLiteral("U9"),        QStringLiteral("U11"),
                           QStringLiteral("U13"),    QStringLiteral("U15"),       QStringLiteral("U18"),
                           QStringLiteral("Senior"), QStringLiteral("Dirigeant"), QStringLiteral("Arbitre")};
    for (const CustomTeamEntry& team : teams) {
        const QString category = team.category.trimmed();
        if (!category.isEmpty() && !options.contains(category)) {
            options.append(category);
        }
    }
    // Plain character order, not age order: the fixed entries come out as Arbitre, Dirigeant,
    // Senior, U11, U13, U15, U18, U7, U9.
    std::sort(options.begin(), options.end());
    return options;
}

// These two categories belong to no team: they resolve to an empty team id, and submit() accepts
// them without one. Case and outer blanks are ignored.
bool isStandaloneCategory(const QString& category)
{
    const QString key = category.trimmed().toLower();
    return key == QLatin1String("dirigeant") || key == QLatin1String("arbitre");
}

// Finds the team id in three steps: none for a standalone category, then the first team of the
// same category that has an id, then the first team of the list. With teams U13 (id "a") and U15
// (id "b"), "u15" gives "b" and "U9" falls back to "a". The result is empty for a non-standalone
// category only when the list is empty or the fallback team has a blank id.
QString resolveTeamIdFromCategory(const std::optional<QString>& selectedCategory,
                                  const QList<CustomTeamEntry>& teams)
{
    const QString category = trimmedOrEmpty(selectedCategory);
    if (isStandaloneCategory(category)) {
        return {};
    }
    if (!category.isEmpty()) {
        const QString wanted = category.toLower();
        for (const CustomTeamEntry& team : teams) {
            // A matching team with a blank id is passed over, so that a later team of the same
            // category can still supply one.
            if (team.category.trimmed().toLower() == wanted && !team.id.trimmed().isEmpty()) {
                return team.id.trimmed();
            }
        }
    }
    if (!teams.isEmpty()) {
        return teams.first().id.trimmed();
    }
    return {};
}

bool isValidEmail(const QString& text)
{
    const QString email = text.trimmed();
    if (email.isEmpty()) {
        return true;
    }
    // Static, so the pattern is built once and not at each call.
    static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
    return pattern.match(email).hasMatch();
}

// The cursor goes to the end of the formatted number, wherever the edit took place.
TextEditValue formatPhoneInput(const TextEditValue& newValue)
{
    const QString text = formatPhoneNumber(newValue.text);
    return {text, static_cast<int>(text.size())};
}

// The cursor keeps its index so that typing in the middle of a word goes on there; the bound keeps
// it inside the text should the new text be shorter.
TextEditValue formatUppercaseInput(const TextEditValue& newValue)
{
    const QString text = newValue.text.toUpper();
    return {text, std::min(newValue.cursor, static_cast<int>(text.size()))};
}

TextEditValue formatFirstNameInput(const TextEditValue& newValue)
{
    const QString text = text_case::capitalizeNameWords(newValue.text);
    return {text, std::min(newValue.cursor, static_cast<int>(text.size()))};
}

} // namespace detail

// ---------------------------------------------------------------------------------------------
// Dialog

AdminCreatePlayerDialog::AdminCreatePlayerDialog(QList<CustomTeamEntry> teams,
                                                 std::optional<AdminPlayerProfileData> initialPlayer,
                                                 QString title, QString subtitle, QString submitLabel,
                                                 QWidget* parent)
    : AdminDialogFrame(detail::icons::kPersonAdd, title, subtitle, parent)
    , m_teams(std::move(teams))
    , m_initialPlayer(std::move(initialPlayer))
    , m_titleText(std::move(title))
    , m_subtitleText(std::move(subtitle))
    , m_submitLabel(std::move(submitLabel))
{
    // The order of these steps matters: arrange() places the fields and section titles that
    // buildFields() creates, and the fields take the category choices from m_teams, which is
    // already set by the initializer list.
    m_form = new QWidget(this);
    bodyLayout()->addWidget(m_form);
    buildFields();
    buildNavigation();
    arrange(true);

    // Must exist before the refresh() below, which writes the current message.
    m_errorLabel = errorLine();

    // Continuing with another player is offered only on a form that starts empty. Otherwise
    // m_addAnother stays without a button, which send() allows for.
    if (!m_initialPlayer) {
        m_addAnother = addButton(QStringLiteral("Ajouter et continuer"), false);
        connect(m_addAnother, &QPushButton::clicked, this, [this] { submit(true); });
    }
    m_submit = addButton(m_submitLabel, true);
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(false); });

    // Filled last, once the widgets exist. The refresh() that follows marks nothing as long as no
    // submit has taken place.
    applyInitialPlayer();
    refresh();
}

// No initial player: the fields start empty and the button to add and continue is there.
AdminCreatePlayerDialog* AdminCreatePlayerDialog::forCreate(QList<CustomTeamEntry> teams)
{
    return new AdminCreatePlayerDialog(
        std::move(teams), std::nullopt, QStringLiteral("Ajouter un joueur"),
        QStringLiteral("Remplissez les informations pour creer une nouvelle fiche."),
        QStringLiteral("Ajouter"));
}

AdminCreatePlayerDialog* AdminCreatePlayerDialog::forEdit(QList<CustomTeamEntry> teams,
                                                          AdminPlayerProfileData player)
{
    return new AdminCreatePlayerDialog(
        std::move(teams), std::move(player), QStringLiteral("Modifier le joueur"),
        QStringLiteral("Modifiez les renseignements de la fiche joueur."), QStringLiteral("Enregistrer"));
}

// Has the title and submit label of a creation but starts from the data of the request, so like
// forEdit() it has no button to add and continue.
AdminCreatePlayerDialog* AdminCreatePlayerDialog::forAccessRequest(QList<CustomTeamEntry> teams,
                                                                   AdminPlayerProfileData player)
{
    return new AdminCreatePlayerDialog(
        std::move(teams), std::move(player), QStringLiteral("Ajouter un joueur"),
        QStringLiteral("Creez une fiche joueur a partir de cette demande."), QStringLiteral("Ajouter"));
}

QCoro::Task<std::optional<AdminCreatePlayerDialogResult>>
AdminCreatePlayerDialog::show(QWidget* host, AdminCreatePlayerDialog* dialog)
{
    return detail::showAdminDialogFor<AdminCreatePlayerDialogResult>(host, dialog,
                                                                     detail::kPlayerFormMaxWidth);
}

// The cast gives null for a field of the other kind. Callers use the result unchecked, so ask only
// for fields that buildFields() made with its text lambda.
detail::AdminTextField* AdminCreatePlayerDialog::textField(Field f) const
{
    return qobject_cast<detail::AdminTextField*>(field(f));
}

// The counterpart for the fields made with the list lambda: gender, category and payment method.
detail::AdminComboField* AdminCreatePlayerDialog::comboField(Field f) const
{
    return qobject_cast<detail::AdminComboField*>(field(f));
}

void AdminCreatePlayerDialog::buildFields()
{
    // Creates a text field, registers it under its enum slot and wires its edits. The two date
    // fields also keep a parsed value in step with the text.
    auto text = [this](Field f, const QString& placeholder, detail::TextInputFormatter formatter) {
        auto* widget = new detail::AdminTextField(placeholder, m_form);
        if (formatter) {
            widget->setFormatter(std::move(formatter));
        }
        m_fields[idx(f)] = widget;
        connect(widget, &detail::AdminTextField::edited, this, [this, f](const QString& value) {
            if (f == Field::BirthDate) {
                // Parsed at each edit, so the date is unset while the text is incomplete. It must
                // be updated before handleFieldChanged(), whose refresh() uses it for the error
                // mark.
                m_birthDate = readDate(value);
            } else if (f == Field::CertificateDate) {
                m_medicalCertificateDate = readDate(value);
            }
            handleFieldChanged();
        });
        return widget;
    };
    // Creates a choice field. The pointer to member tells the shared handler which selection to
    // write, so one lambda serves all three lists.
    auto list = [this](Field f, const QString& placeholder, const QStringList& choices,
                       std::optional<QString> AdminCreatePlayerDialog::*selection) {
        auto* widget = new detail::AdminComboField(placeholder, m_form);
        for (const QString& choice : choices) {
            // The same string is label and value, so what the user reads is what goes into the
            // draft.
            widget->addChoice(choice, choice);
        }
        m_fields[idx(f)] = widget;
        connect(widget, &detail::AdminComboField::chosen, this, [this, selection](const QString& value) {
            // The selection is stored first, because refresh() derives the error marks from it.
            this->*selection = value;
            m_errorText.reset();
            refresh();
        });
        return widget;
    };

    text(Field::LastName, QStringLiteral("Nom"), &detail::formatUppercaseInput);
    text(Field::FirstName, QStringLiteral("Prenom"), &detail::formatFirstNameInput);
    auto* birth = text(Field::BirthDate, QStringLiteral("Date de naissance"), &detail::formatDateInput);
    auto* birthButton =
        birth->addSuffixButton(detail::icons::kCalendarMonth, QStringLiteral("Ouvrir le calendrier"));
    connect(birthButton, &QToolButton::clicked, this, [this] { pickBirthDate(); });

    list(Field::Gender, QStringLiteral("Sexe"), {QStringLiteral("Masculin"), QStringLiteral("Feminin")},
         &AdminCreatePlayerDialog::m_selectedGender);
    list(Field::Category, QStringLiteral("Categorie"), detail::categoryOptions(m_teams),
         &AdminCreatePlayerDialog::m_selectedCategory);

    text(Field::Email, QStringLiteral("Email"), {});
    text(Field::Phone, QStringLiteral("Telephone"), &detail::formatPhoneInput);
    text(Field::Address, QStringLiteral("Adresse"), &detail::formatUppercaseInput);
    text(Field::PostalCode, QStringLiteral("Code postal"), &detail::filterDigitsOnly);
    text(Field::City, QStringLiteral("Ville"), &detail::formatUppercaseInput);
    text(Field::License, QStringLiteral("Licence"), {});
    text(Field::PaymentAmount, QStringLiteral("Montant du paiement"), {});
    list(Field::PaymentMethod, QStringLiteral("Mode de paiement"),
         {QStringLiteral("CB"), QStringLiteral("Cheque"), QStringLiteral("Especes"),
          QStringLiteral("Virement")},
         &AdminCreatePlayerDialog::m_selectedPaymentMethod);
    auto* certificate =
        text(Field::CertificateDate, QStringLiteral("Date du certificat medical"), &detail::formatDateInput);
    auto* certificateButton =
        certificate->addSuffixButton(detail::icons::kCalendarMonth, QStringLiteral("Ouvrir le calendrier"));
    connect(certificateButton, &QToolButton::clicked, this, [this] { pickMedicalCertificateDate(); });

    // arrange() picks these titles by position, 0 to 3, so their order here decides which section
    // gets which heading.
    for (const QString& title : {QStringLiteral("IDENTITE"), QStringLiteral("CLASSIFICATION"),
                                 QStringLiteral("COORDONNEES"), QStringLiteral("ADMINISTRATIF")}) {
        m_sectionTitles.append(new detail::AdminDialogSectionTitle(title, m_form));
    }

    QWidget* previous = nullptr;
    // Walks the slots in enum order, which makes that order the tab order in both arrangements. It
    // also installs the filter through which eventFilter() sees the keys of the editors, so each
    // slot must be filled by now.
    for (detail::AdminDialogField* f : m_fields) {
        f->editor()->installEventFilter(this);
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, f->editor());
        }
        previous = f->editor();
    }
}

// Fills the table that eventFilter() reads. Each direction holds two targets, index 0 for the
// compact arrangement and 1 for the wide one, because neighbours change when fields stand side by
// side. Down from Email, for example, goes to Phone when stacked but to Address when wide, where
// Phone is to its right. A change of placement in arrange() needs the matching change here.
void AdminCreatePlayerDialog::buildNavigation()
{
    using O = std::optional<Field>;
    const O none;
    // The same target in both arrangements.
    auto both = [](O target) { return std::array<O, 2>{target, target}; };
    // The argument order, compact then wide, must match the index that eventFilter() computes from
    // m_wide.
    auto split = [](O compact, O wide) { return std::array<O, 2>{compact, wide}; };
    auto set = [this](Field f, std::array<O, 2> up, std::array<O, 2> down, std::array<O, 2> left,
                      std::array<O, 2> right) {
        Navigation& n = m_navigation[idx(f)];
        n.up = up;
        n.down = down;
        n.left = left;
        n.right = right;
    };

    set(Field::LastName, both(none), both(Field::FirstName), both(none), both(Field::Gender));
    set(Field::FirstName, both(Field::LastName), both(Field::BirthDate), both(none), both(Field::Category));
    set(Field::BirthDate, both(Field::FirstName), both(Field::Email), both(none), both(Field::Email));
    set(Field::Gender, both(none), both(Field::Category), both(Field::LastName), both(Field::Category));
    set(Field::Category, both(Field::Gender), both(Field::Phone), both(Field::Gender), both(none));
    set(Field::Email, both(Field::BirthDate), split(Field::Phone, Field::Address), both(none),
        split(none, Field::Phone));
    set(Field::Phone, split(Field::Email, Field::Category), both(Field::Address), split(none, Field::Email),
        both(none));
    set(Field::Address, both(Field::Email), both(Field::PostalCode), both(none), both(none));
    set(Field::PostalCode, both(Field::Address), split(Field::City, Field::License), both(none),
        split(none, Field::City));
    set(Field::City, split(Field::PostalCode, Field::Address), both(Field::PaymentAmount),
        split(none, Field::PostalCode), both(none));
    set(Field::License, both(Field::PostalCode), split(Field::PaymentAmount, Field::PaymentMethod),
        both(none), split(none, Field::PaymentAmount));
    set(Field::PaymentAmount, split(Field::License, Field::City),
        split(Field::PaymentMethod, Field::CertificateDate), split(none, Field::License), both(none));
    set(Field::PaymentMethod, split(Field::PaymentAmount, Field::License),
        split(Field::CertificateDate, none), both(none), split(none, Field::CertificateDate));
    set(Field::CertificateDate, split(Field::PaymentMethod, Field::PaymentAmount), both(none),
        split(none, Field::PaymentMethod), both(none));

    // The flag is kept apart from the target because "no target" has a meaning of its own: Enter
    // on License or PaymentAmount takes the focus out of the fields, whereas a field without the
    // flag leaves Enter to the base class.
    auto enter = [this](Field f, O target) {
        m_navigation[idx(f)].hasEnter = true;
        m_navigation[idx(f)].enter = target;
    };
    enter(Field::LastName, Field::FirstName);
    // Enter follows a shorter path than Tab: it skips the birth date, gender and category here,
    // and the city after the postal code.
    enter(Field::FirstName, Field::Email);
    enter(Field::Email, Field::Address);
    enter(Field::Phone, Field::Address);
    enter(Field::Address, Field::PostalCode);
    enter(Field::PostalCode, Field::License);
    enter(Field::City, Field::PaymentAmount);
    enter(Field::License, none);
    enter(Field::PaymentAmount, none);
    // On the date fields Enter and Space open the calendar instead of moving on.
    m_navigation[idx(Field::BirthDate)].activates = true;
    m_navigation[idx(Field::CertificateDate)].activates = true;
}

// Rebuilds the whole layout for one of the two arrangements. The widgets are children of m_form
// and are only placed anew, so their text, focus wiring and error marks survive the switch.
void AdminCreatePlayerDialog::arrange(bool wide)
{
    m_wide = wide;
    m_arranged = true;
    // A widget holds one layout at a time, so the old one must go before the new one is installed.
    // Deleting it removes the nested layouts but not the widgets in them.
    delete m_form->layout();

    auto f = [this](Field which) -> QWidget* { return field(which); };
    auto* root = new QVBoxLayout(m_form);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(28);

    auto* identity = section(m_sectionTitles.at(0));
    identity->addWidget(f(Field::LastName));
    identity->addWidget(f(Field::FirstName));
    identity->addWidget(f(Field::BirthDate));
    auto* classification = section(m_sectionTitles.at(1));
    auto* contact = section(m_sectionTitles.at(2));
    auto* admin = section(m_sectionTitles.at(3));

    if (wide) {
        classification->addLayout(pairRow(f(Field::Gender), f(Field::Category)));
        // Keeps the gender and category row at the top, since the identity column beside it is
        // taller.
        classification->addStretch(1);
        auto* top = new QHBoxLayout;
        top->setSpacing(24);
        top->addLayout(identity, 1);
        top->addLayout(classification, 1);
        root->addLayout(top);

        contact->addLayout(pairRow(f(Field::Email), f(Field::Phone)));
        contact->addWidget(f(Field::Address));
        contact->addLayout(pairRow(f(Field::PostalCode), f(Field::City)));
        admin->addLayout(pairRow(f(Field::License), f(Field::PaymentAmount)));
        admin->addLayout(pairRow(f(Field::PaymentMethod), f(Field::CertificateDate)));
    } else {
        classification->addWidget(f(Field::Gender));
        classification->addWidget(f(Field::Category));
        root->addLayout(identity);
        root->addLayout(classification);
        for (Field which : {Field::Email, Field::Phone, Field::Address, Field::PostalCode, Field::City}) {
            contact->addWidget(f(which));
        }
        for (Field which :
             {Field::License, Field::PaymentAmount, Field::PaymentMethod, Field::CertificateDate}) {
            admin->addWidget(f(which));
        }
    }
    root->addLayout(contact);
    root->addLayout(admin);
    root->addStretch(1);
}

void AdminCreatePlayerDialog::showEvent(QShowEvent* event)
{
    AdminDialogFrame::showEvent(event);
    // The room of one line of message, measured under the style sheet the dialog is shown with.
    const QString shown = m_errorLabel->text();
    m_errorLabel->setText(kRequiredMessage);
    // Applies the style sheet's font to the label before it is measured.
    m_errorLabel->ensurePolished();
    // With so large a width the message does not wrap, so the height is that of a single line.
    m_errorLabel->setMinimumHeight(m_errorLabel->heightForWidth(QWIDGETSIZE_MAX / 2));
    m_errorLabel->setText(shown);
}

// Rebuilds the layout only when the width crosses the threshold, not at each step of a resize.
// This comes before the base class handles the event, so that it works with the new arrangement.
void AdminCreatePlayerDialog::resizeEvent(QResizeEvent* event)
{
    const bool wide = contentWidth() >= kWideContentWidth;
    if (!m_arranged || wide != m_wide) {
        arrange(wide);
    }
    AdminDialogFrame::resizeEvent(event);
}

// Passing no player clears the stored one but leaves the fields as they are, because
// applyInitialPlayer() then returns at once.
void AdminCreatePlayerDialog::setInitialPlayer(std::optional<AdminPlayerProfileData> player)
{
    m_initialPlayer = std::move(player);
    applyInitialPlayer();
    refresh();
}

// Copies the stored sheet into the widgets and into the selections and dates behind them. Both
// sides must be set together: submit() reads dates from the text but gender, category and payment
// method from the selections.
void AdminCreatePlayerDialog::applyInitialPlayer()
{
    if (!m_initialPlayer) {
        return;
    }
    const AdminPlayerProfileData& p = *m_initialPlayer;
    // Values from the sheet are written as they are: the typing rules do not rewrite them.
    textField(Field::LastName)->setText(p.lastName());
    textField(Field::FirstName)->setText(text_case::capitalizeFirst(p.firstName()));

    const auto birth = detail::tryParseIsoDateTime(p.birthDate());
    m_birthDate = birth ? std::optional<QDate>(birth->date()) : std::nullopt;
    textField(Field::BirthDate)->setText(detail::formatDateInputValue(m_birthDate));

    // The label is kept, not the raw stored value, so an untouched gender is submitted as its
    // label. An empty value stays unset and counts as missing at submit.
    m_selectedGender = p.gender().isEmpty() ? std::nullopt : std::optional<QString>(p.genderLabel());
    comboField(Field::Gender)->showValue(m_selectedGender);
    m_selectedCategory = p.category().isEmpty() ? std::nullopt : std::optional<QString>(p.category());
    comboField(Field::Category)->showValue(m_selectedCategory);

    textField(Field::Email)->setText(p.email());
    // A stored number longer than ten digits is shown as stored, never cut: saving then asks for
    // a ten-digit number.
    textField(Field::Phone)
        ->setText(digitCount(p.phone()) > 10 ? p.phone() : detail::formatPhoneNumber(p.phone()));
    textField(Field::Address)->setText(p.address().toUpper());
    textField(Field::PostalCode)->setText(p.postalCode());
    textField(Field::City)->setText(p.city().toUpper());
    textField(Field::License)->setText(p.licenseNumber());
    textField(Field::PaymentAmount)->setText(p.paymentAmount());

    // Converted to its display form like the gender, and that form is what an untouched field
    // submits.
    m_selectedPaymentMethod = p.paymentMethod().isEmpty()
                                  ? std::nullopt
                                  : std::optional<QString>(detail::formatPaymentMethod(p.paymentMethod()));
    comboField(Field::PaymentMethod)->showValue(m_selectedPaymentMethod);

    // Goes through the same reader as typed text, unlike the birth date above, which is read as an
    // ISO date.
    m_medicalCertificateDate = readDate(p.medicalCertificateDate().trimmed());
    textField(Field::CertificateDate)->setText(detail::formatDateInputValue(m_medicalCertificateDate));
}

// Before the first submit there are no marks or message to update, so typing costs nothing.
// Afterwards each edit removes the message and re-evaluates the marks, so a mark disappears as
// soon as its field is filled.
void AdminCreatePlayerDialog::handleFieldChanged()
{
    if (m_submitted || m_errorText) {
        m_errorText.reset();
        refresh();
    }
}

// Derives the marks of the five required fields from the current values. Nothing is marked before
// a submit. A wrong email, phone number or certificate date shows only as the message below the
// form.
void AdminCreatePlayerDialog::refresh()
{
    field(Field::LastName)
        ->setHasError(m_submitted && textField(Field::LastName)->text().trimmed().isEmpty());
    field(Field::FirstName)
        ->setHasError(m_submitted && textField(Field::FirstName)->text().trimmed().isEmpty());
    // Tests the parsed date rather than the text, so an unreadable birth date is marked like an
    // empty one.
    field(Field::BirthDate)->setHasError(m_submitted && !m_birthDate);
    field(Field::Gender)->setHasError(m_submitted && trimmedOrEmpty(m_selectedGender).isEmpty());
    field(Field::Category)->setHasError(m_submitted && trimmedOrEmpty(m_selectedCategory).isEmpty());
    // No message is passed on as an empty text.
    showError(m_errorText.value_or(QString()));
}

QString AdminCreatePlayerDialog::resolveTeamIdFromCategory() const
{
    return detail::resolveTeamIdFromCategory(m_selectedCategory, m_teams);
}

// Reads the form, applies the rules in order and, if all hold, builds the draft. Both buttons come
// here and differ only in the flag that tells the caller to go on with another player.
void AdminCreatePlayerDialog::submit(bool addAnother)
{
    // A request is still waiting for its answer; a second one would send the same player twice.
    if (m_sending) {
        return;
    }
    const QString teamId = resolveTeamIdFromCategory();
    const QString firstName = textField(Field::FirstName)->text().trimmed();
    const QString lastName = textField(Field::LastName)->text().trimmed();
    const QString category = trimmedOrEmpty(m_selectedCategory);
    const QString gender = trimmedOrEmpty(m_selectedGender);
    const QString email = textField(Field::Email)->text().trimmed();
    const QString phoneText = textField(Field::Phone)->text();
    const QString phone = detail::normalizePhoneDigits(phoneText);
    const qsizetype phoneDigits = digitCount(phoneText);
    const QString certificateText = textField(Field::CertificateDate)->text();
    // Both dates are read again from the text, so the checks below judge what the fields show now.
    m_birthDate = readDate(textField(Field::BirthDate)->text());
    m_medicalCertificateDate = readDate(certificateText);

    // Stays set from here on, so the required fields are marked live during later corrections.
    m_submitted = true;
    if (firstName.isEmpty() || lastName.isEmpty() || category.isEmpty() || gender.isEmpty() || !m_birthDate) {
        m_errorText = kRequiredMessage;
    } else if (!detail::isStandaloneCategory(category) && teamId.isEmpty()) {
        m_errorText = kRequiredMessage;
    } else if (!email.isEmpty() && !detail::isValidEmail(email)) {
        m_errorText = kEmailMessage;
    } else if ((phoneDigits >= 1 && phoneDigits <= 9) || phoneDigits > 10) {
        m_errorText = kPhoneMessage;
    } else if (!certificateText.trimmed().isEmpty() && !m_medicalCertificateDate) {
        m_errorText = kCertificateMessage;
    } else {
        m_errorText.reset();
    }
    refresh();
    if (m_errorText) {
        return;
    }

    AdminCreatePlayerDialogResult result;
    AdminPlayerDraft& d = result.draft;
    d.teamId = teamId;
    d.firstName = firstName;
    d.lastName = lastName;
    d.gender = gender;
    d.category = category;
    // The date can be dereferenced because the first check above refuses a form without one.
    d.birthDate = detail::toIsoDate(*m_birthDate);
    d.address = textField(Field::Address)->text().trimmed().toUpper();
    d.postalCode = textField(Field::PostalCode)->text().trimmed();
    d.city = textField(Field::City)->text().trimmed().toUpper();
    d.phone = phone;
    d.email = email;
    d.licenseNumber = textField(Field::License)->text().trimmed();
    d.paymentAmount = textField(Field::PaymentAmount)->text().trimmed();
    d.paymentMethod = trimmedOrEmpty(m_selectedPaymentMethod);
    // An empty string stands for no certificate date.
    d.medicalCertificateDate =
        m_medicalCertificateDate ? detail::toIsoDate(*m_medicalCertificateDate) : QString();
    result.addAnother = addAnother;
    // Without a handler the caller receives the result as the dialog closes. With one, the dialog
    // stays open until the handler has answered, so a refusal does not lose the typed values.
    if (!m_sendHandler) {
        closeWith(result);
        return;
    }
    detachTask(send(std::move(result)));
}

// Waits for the handler's answer, which has three forms: no value means accepted and closes the
// dialog, a text is shown as the error, and an empty text keeps the form open without a message.
QCoro::Task<> AdminCreatePlayerDialog::send(AdminCreatePlayerDialogResult result)
{
    // The dialog can be destroyed during the wait. This guard is a local of the coroutine, so it
    // can still be tested afterwards.
    QPointer<AdminCreatePlayerDialog> self(this);
    // A copy held by the coroutine: it outlives the dialog and is unaffected if the member is
    // replaced during the wait.
    const SendHandler handler = m_sendHandler;
    m_sending = true;
    // m_addAnother is null on a form opened with a player, hence the null tests in both loops.
    const QList<QPushButton*> buttons{m_submit, m_addAnother};
    for (QPushButton* button : buttons) {
        if (button != nullptr) {
            button->setEnabled(false);
        }
    }
    std::optional<QString> refusal;
    try {
        refusal = co_await handler(result);
    } catch (...) {
        // The handler reports its own failures; the form stays open with what was typed.
        logFailure(lcUi(), "sending a player sheet", std::current_exception());
        // Empty rather than unset: an unset refusal would count as success and close the form.
        refusal = QString();
    }
    // From here on members and buttons are used, so this test must come first after the wait.
    if (!self) {
        co_return;
    }
    m_sending = false;
    for (QPushButton* button : buttons) {
        if (button != nullptr) {
            button->setEnabled(true);
        }
    }
    if (!refusal) {
        closeWith(result);
        co_return;
    }
    // The buttons are enabled again by now, so the user can correct the form and submit once more.
    if (!refusal->isEmpty()) {
        m_errorText = *refusal;
        refresh();
    }
}

// Opens the calendar and writes the chosen day into both the stored date and the text. The callers
// do not wait for this task, so exceptions are handled inside it.
QCoro::Task<> AdminCreatePlayerDialog::pickBirthDate()
{
    QPointer<AdminCreatePlayerDialog> self(this);
    try {
        const QDate today = Clock::now().date();
        // Without a date the calendar opens eighteen years back: on 10 May 2024 it would start at
        // 10 May 2006.
        const QDate initial = m_birthDate.value_or(detail::addYearsCarrying(today, -18));
        const std::optional<QDate> picked = co_await detail::AdminDatePickerDialog::open(
            this, QStringLiteral("Date de naissance"), detail::datePickerHelpText(), initial,
            QDate(1930, 1, 1), QDate(today.year() + 1, 1, 1));
        // Covers two outcomes of the wait: the form is gone, or the calendar was closed without a
        // choice. The current date then stays.
        if (!self || !picked) {
            co_return;
        }
        // The form may already be finished while its object still exists; a late choice must not
        // alter it.
        if (auto* overlay = OverlayDialog::of(self); overlay != nullptr && overlay->isFinished()) {
            co_return;
        }
        self->m_birthDate = *picked;
        self->textField(Field::BirthDate)->setText(detail::formatDateInputValue(*picked));
        self->m_errorText.reset();
        self->refresh();
    } catch (...) {
        // A calendar that could not be shown changes nothing.
        logFailure(lcUi(), "showing the calendar", std::current_exception());
    }
}

// Works like pickBirthDate(), but starts at today when no date is set and offers days from 2000 up
// to today.
QCoro::Task<> AdminCreatePlayerDialog::pickMedicalCertificateDate()
{
    QPointer<AdminCreatePlayerDialog> self(this);
    try {
        const QDate today = Clock::now().date();
        const std::optional<QDate> picked = co_await detail::AdminDatePickerDialog::open(
            this, QStringLiteral("Date du certificat medical"), detail::datePickerHelpText(),
            m_medicalCertificateDate.value_or(today), QDate(2000, 1, 1), today);
        if (!self || !picked) {
            co_return;
        }
        if (auto* overlay = OverlayDialog::of(self); overlay != nullptr && overlay->isFinished()) {
            co_return;
        }
        self->m_medicalCertificateDate = *picked;
        self->textField(Field::CertificateDate)->setText(detail::formatDateInputValue(*picked));
        self->m_errorText.reset();
        self->refresh();
    } catch (...) {
        // A calendar that could not be shown changes nothing.
        logFailure(lcUi(), "showing the calendar", std::current_exception());
    }
}

// The reverse of idx(): finds the slot whose editor is the given object. No match means that the
// event came from some other watched object.
std::optional<Field> AdminCreatePlayerDialog::fieldOfEditor(const QObject* editor) const
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i] != nullptr && m_fields[i]->editor() == editor) {
            return static_cast<Field>(i);
        }
    }
    return std::nullopt;
}

// Gives no value when the focus is outside the editors, for example on a button.
std::optional<Field> AdminCreatePlayerDialog::focusedField() const
{
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i]->editor()->hasFocus()) {
            return static_cast<Field>(i);
        }
    }
    return std::nullopt;
}

// Moves the focus and brings the target into view, since a key can lead to a field that is
// scrolled out of sight.
void AdminCreatePlayerDialog::moveTo(std::optional<Field> target)
{
    if (!target) {
        // The focus leaves the fields: the dialog itself keeps it.
        setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget* widget = focusTarget(*target);
    widget->setFocus(Qt::OtherFocusReason);
    // Only the nearest enclosing scroll area is moved. It is given the whole field rather than the
    // editor, with 24 pixels of room above and below; without a scroll area the focus still moves.
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            scroll->ensureWidgetVisible(field(*target), 0, 24);
            break;
        }
    }
}

// Does something only for the two date fields, the ones flagged with activates. The calendar runs
// on its own after this returns.
void AdminCreatePlayerDialog::activate(Field f)
{
    if (f == Field::BirthDate) {
        pickBirthDate();
    } else if (f == Field::CertificateDate) {
        pickMedicalCertificateDate();
    }
}

// Handles keys before the editors receive them: returning true consumes the key, and what is not
// handled goes to the base class. Arrows are looked up first, then the calendar keys, then Enter.
bool AdminCreatePlayerDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return AdminDialogFrame::eventFilter(watched, event);
    }
    const std::optional<Field> f = fieldOfEditor(watched);
    if (!f) {
        return AdminDialogFrame::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // Qt sets the keypad flag for the keypad's Enter and, on macOS, for the arrow keys, so it is
    // ignored. Other modifiers leave the key alone, which keeps combinations such as Shift+Left
    // for selecting text.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier) {
        return AdminDialogFrame::eventFilter(watched, event);
    }
    const Navigation& nav = m_navigation[idx(*f)];
    // Must match the order of the pairs built in buildNavigation(): 0 compact, 1 wide.
    const size_t arrangement = m_wide ? 1 : 0;
    std::optional<Field> target;
    bool arrow = true;
    switch (key->key()) {
    case Qt::Key_Up:
        target = nav.up[arrangement];
        break;
    case Qt::Key_Down:
        target = nav.down[arrangement];
        break;
    case Qt::Key_Left:
        target = nav.left[arrangement];
        break;
    case Qt::Key_Right:
        target = nav.right[arrangement];
        break;
    default:
        arrow = false;
        break;
    }
    if (arrow) {
        // With a target the arrow changes field instead of moving the cursor in the text: Right on
        // the last name goes to the gender. Without one the key follows its normal path.
        if (target) {
            moveTo(target);
            return true;
        }
        return AdminDialogFrame::eventFilter(watched, event);
    }

    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool space = key->key() == Qt::Key_Space;
    // Tested before the Enter route, so a date field opens its calendar. Space is consumed too and
    // does not end up in the date text.
    if (nav.activates && (enter || space)) {
        activate(*f);
        return true;
    }
    // The target may be unset, in which case moveTo() gives the focus to the dialog itself. Choice
    // fields have no route, so their Enter goes on to the base class.
    if (enter && nav.hasEnter) {
        moveTo(nav.enter);
        return true;
    }
    return AdminDialogFrame::eventFilter(watched, event);
}
