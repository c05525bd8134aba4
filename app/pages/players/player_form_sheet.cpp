/*
 * Builds the form for a player's identity and turns what it holds into a PlayerDraft. The
 * constructor passes the stored words through the detail functions, so that gender, category and
 * birth date start on values the form can show, then lays out the fields. Name edits are rewritten
 * while the user types; choices and the picked date go straight into members, and submit() reads
 * those members with the two name fields. Both buttons end in close(), which answers through the
 * OverlayDialog around the form when there is one.
 */
#include "pages/players/player_form_sheet.h"

#include "core/clock.h"
#include "core/date_read.h"
#include "core/log.h"
#include "core/text_case.h"
#include "pages/players/admin_player_status_dialogs.h"
#include "services/net/app_error.h"
#include "ui/admin_date_picker_dialog.h"
#include "ui/buttons.h"
#include "ui/card_frame.h"
#include "ui/labels.h"
#include "ui/outlined_field.h"
#include "ui/overlay_dialog.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace detail {

namespace {

// Copies the whole value and replaces only its text, so the caret and the selection pass through a
// rewrite unchanged.
NameEditValue playerFormWithText(const NameEditValue& value, QString text)
{
    NameEditValue out = value;
    out.text = std::move(text);
    return out;
}

} // namespace

NameEditValue formatPlayerLastName(const NameEditValue& value)
{
    return playerFormWithText(value, value.text.toUpper());
}

NameEditValue formatPlayerFirstName(const NameEditValue& value)
{
    // An empty field is returned as it is; there is no first character to put in upper case.
    if (value.text.isEmpty()) {
        return value;
    }
    return playerFormWithText(value, text_case::capitalizeFirst(value.text));
}

// The comparison is exact: "H" gives "Masculin", while "h" or "Masculin" falls through to the end
// and comes back as stored.
QString playerFormGender(const QString& stored)
{
    if (stored == QLatin1String("H") || stored.isEmpty()) {
        return QStringLiteral("Masculin");
    }
    if (stored == QLatin1String("F")) {
        return QStringLiteral("Feminin");
    }
    return stored;
}

// With the offers U15 and U17, a stored "U17" stays, while a stored "U13" finds neither itself nor
// "Senior" and becomes "U15". The empty list is replaced by "Senior" alone first, so first() has
// an element to return.
QString playerFormCategory(const QString& stored, const QStringList& categories)
{
    const QStringList choices = categories.isEmpty() ? QStringList{QStringLiteral("Senior")} : categories;
    if (choices.contains(stored)) {
        return stored;
    }
    if (choices.contains(QStringLiteral("Senior"))) {
        return QStringLiteral("Senior");
    }
    return choices.first();
}

// Text of blanks only counts as no date and does not reach the reader.
std::optional<QDate> parsePlayerBirthDate(const QString& stored)
{
    if (stored.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return dates::readDate(stored, dates::kStrictIso);
}

// On 15 June 2024 this gives 1 January 1984, 15 June 2012 and 15 June 2024. The values fill the
// struct by position, so they must keep the order first, initial, last.
BirthDateBounds playerBirthDateBounds(QDate today)
{
    return {QDate(today.year() - 40, 1, 1), dates::addYearsCarrying(today, -12), today};
}

} // namespace detail

namespace {

// Applies a name rewrite to `field` after each edit of the user, keeping the caret and selection.
void playerFormBindNameFormatter(QLineEdit* field, detail::NameEditValue (*format)(const detail::NameEditValue&))
{
    // textEdited reports only edits by the user. The setText() below does not emit it, so the
    // rewrite cannot call itself again.
    QObject::connect(field, &QLineEdit::textEdited, field, [field, format](const QString& text) {
        // The caret and selection are read before setText(), which moves the caret to the end and
        // drops the selection.
        detail::NameEditValue value{text, field->cursorPosition(), field->selectionStart(),
                                    static_cast<int>(field->selectedText().size())};
        const detail::NameEditValue out = format(value);
        // Leaving an already correct text alone also keeps the field's undo history, which
        // setText() clears.
        if (out.text == text) {
            return;
        }
        field->setText(out.text);
        // Without a selection, selectionStart() is -1 and the length 0, so only the caret is put
        // back.
        if (out.selectionStart >= 0 && out.selectionLength > 0) {
            field->setSelection(out.selectionStart, out.selectionLength);
        } else {
            field->setCursorPosition(out.cursor);
        }
    });
}

QComboBox* playerFormMakeSelector(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("playerFormSelector"));
    box->setFrame(false);
    box->setMinimumHeight(28);
    return box;
}

} // namespace

// The initialisers run in the order the members are declared: m_category reads the categories
// before m_categories moves them away. Declaring m_categories earlier would make the category
// start from an emptied list.
PlayerFormSheet::PlayerFormSheet(QString teamId, QString firstName, QString lastName, QString gender,
                                 QString category, QString birthDate, QStringList categories, bool editing,
                                 QWidget* parent)
    : QWidget(parent)
    , m_teamId(std::move(teamId))
    , m_gender(detail::playerFormGender(gender))
    , m_category(detail::playerFormCategory(category, categories))
    , m_birthDate(detail::parsePlayerBirthDate(birthDate))
    , m_categories(std::move(categories))
{
    setObjectName(QStringLiteral("playerFormSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 4, 20, 16);
    column->setSpacing(10);

    m_title = labels::text(editing ? QStringLiteral("Modifier le joueur") : QStringLiteral("Ajouter un joueur"), 20,
                           QFont::Bold, theme::navy, this);
    m_title->setObjectName(QStringLiteral("playerFormTitle"));
    column->addWidget(m_title);

    auto* card = new CardFrame(this);
    card->setColors(theme::pageBackground, theme::cardBorder);
    auto* fields = new QVBoxLayout(card);
    fields->setContentsMargins(12, 10, 12, 10);
    fields->setSpacing(8);

    m_lastName = new QLineEdit(lastName, card);
    m_lastName->setFrame(false);
    playerFormBindNameFormatter(m_lastName, &detail::formatPlayerLastName);
    fields->addWidget(new OutlinedField(QStringLiteral("Nom"), m_lastName, card));

    m_firstName = new QLineEdit(firstName, card);
    m_firstName->setFrame(false);
    playerFormBindNameFormatter(m_firstName, &detail::formatPlayerFirstName);
    fields->addWidget(new OutlinedField(QStringLiteral("Prenom"), m_firstName, card));
    // Return leads from the last name to the first name, and from there to the category box.
    connect(m_lastName, &QLineEdit::returnPressed, m_firstName, [this] { m_firstName->setFocus(); });

    m_categoryBox = playerFormMakeSelector(card);
    m_categoryBox->addItems(m_categories);
    // With no category offered the index is -1 and the box stays blank, yet m_category already
    // holds "Senior" and is what the draft takes.
    m_categoryBox->setCurrentIndex(static_cast<int>(m_categories.indexOf(m_category)));
    // activated comes only from a choice by the user, so filling the box and setting its index
    // leave m_category as it was.
    connect(m_categoryBox, &QComboBox::activated, this,
            [this](int index) { m_category = m_categoryBox->itemText(index); });
    fields->addWidget(new OutlinedField(QStringLiteral("Categorie"), m_categoryBox, card));
    connect(m_firstName, &QLineEdit::returnPressed, m_categoryBox, [this] { m_categoryBox->setFocus(); });

    m_genderBox = playerFormMakeSelector(card);
    QStringList genders{QStringLiteral("Masculin"), QStringLiteral("Feminin")};
    if (!genders.contains(m_gender)) {
        genders.append(m_gender); // a stored word of its own is shown and kept until another is picked
    }
    m_genderBox->addItems(genders);
    m_genderBox->setCurrentIndex(static_cast<int>(genders.indexOf(m_gender)));
    connect(m_genderBox, &QComboBox::activated, this, [this](int index) { m_gender = m_genderBox->itemText(index); });
    fields->addWidget(new OutlinedField(QStringLiteral("Sexe"), m_genderBox, card));

    m_birthDateButton = new QPushButton(card);
    m_birthDateButton->setObjectName(QStringLiteral("playerFormBirthDate"));
    m_birthDateButton->setCursor(Qt::PointingHandCursor);
    m_birthDateButton->setFlat(true);
    m_birthDateButton->setMinimumHeight(28);
    connect(m_birthDateButton, &QPushButton::clicked, this, &PlayerFormSheet::pickBirthDate);
    fields->addWidget(new OutlinedField(QStringLiteral("Date de naissance"), m_birthDateButton, card));
    column->addWidget(card);

    m_error = labels::text(QString(), 13, QFont::DemiBold, theme::error, this);
    m_error->setObjectName(QStringLiteral("playerFormError"));
    m_error->hide();
    column->addWidget(m_error);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_cancel = buttons::make(QStringLiteral("Annuler"), QString(), buttons::Kind::Secondary, this);
    m_submit = buttons::make(editing ? QStringLiteral("Enregistrer") : QStringLiteral("Creer"), QString(),
                             buttons::Kind::Primary, this);
    m_cancel->setMinimumHeight(44);
    m_submit->setMinimumHeight(44);
    row->addWidget(m_cancel, 1);
    row->addWidget(m_submit, 1);
    column->addLayout(row);

    connect(m_cancel, &QPushButton::clicked, this, [this] { close(std::nullopt); });
    // The returned draft is dropped here because submit() has already handed it over through the
    // signal and close().
    connect(m_submit, &QPushButton::clicked, this, [this] { (void)submit(); });
    refreshBirthDate();
}

// Must follow each change of m_birthDate, since the button's text and colour are not bound to it.
// No date shows the prompt in the faint colour.
void PlayerFormSheet::refreshBirthDate()
{
    const bool none = !m_birthDate.has_value();
    m_birthDateButton->setText(none ? QStringLiteral("Selectionner") : m_birthDate->toString(QStringLiteral("dd/MM/yyyy")));
    m_birthDateButton->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; border: none; background: transparent; padding: 0;"
                       " font-size: 14px; color: %1; }")
            .arg((none ? theme::textFaint : theme::textDark).name()));
}

void PlayerFormSheet::pickBirthDate()
{
    // The lambda captures nothing and takes the pointer as a parameter. Parameters are copied into
    // the coroutine's frame, whereas captures would die with the temporary lambda at the first
    // suspension.
    [](QPointer<PlayerFormSheet> self) -> QCoro::Task<> {
        try {
            const detail::BirthDateBounds bounds = detail::playerBirthDateBounds(Clock::now().date());
            const std::optional<QDate> picked = co_await detail::AdminDatePickerDialog::open(
                self, QStringLiteral("Date de naissance"), detail::datePickerHelpText(), bounds.initial, bounds.first,
                bounds.last);
            // The form may have been destroyed while the calendar was open, which empties the
            // QPointer. A calendar left without a pick keeps the former date.
            if (!self || !picked) {
                co_return;
            }
            // A sheet that has finished has already given its result, so a date picked after that
            // is dropped.
            if (auto* overlay = OverlayDialog::of(self); overlay != nullptr && overlay->isFinished()) {
                co_return;
            }
            self->m_birthDate = *picked;
            self->refreshBirthDate();
        } catch (...) {
            // A calendar that could not be shown changes nothing.
            logFailure(lcUi(), "showing the calendar", std::current_exception());
        }
    }(QPointer<PlayerFormSheet>(this));
}

// Blanks around the names are cut first, so a name of blanks only counts as missing. The typing
// rewrites do not touch text given to the constructor, hence the case is applied again here: "
// jean " and "dupont" give "Jean" and "DUPONT".
std::optional<PlayerDraft> PlayerFormSheet::submit()
{
    const QString first = m_firstName->text().trimmed();
    const QString last = m_lastName->text().trimmed();
    if (first.isEmpty() || last.isEmpty()) {
        m_error->setText(QStringLiteral("Prenom et nom requis."));
        m_error->show();
        return std::nullopt;
    }
    PlayerDraft draft;
    draft.firstName = text_case::capitalizeFirst(first);
    draft.lastName = last.toUpper();
    draft.gender = m_gender;
    draft.category = m_category;
    draft.teamId = m_teamId;
    // Month and day are padded with zeros, so 7 March 2012 gives "2012-03-07". Without a date the
    // draft's field stays empty.
    if (m_birthDate) {
        draft.birthDate = QStringLiteral("%1-%2-%3")
                              .arg(m_birthDate->year(), 4, 10, QLatin1Char('0'))
                              .arg(m_birthDate->month(), 2, 10, QLatin1Char('0'))
                              .arg(m_birthDate->day(), 2, 10, QLatin1Char('0'));
    }
    // Emitted before close(), and therefore also when no overlay holds the form and close() does
    // nothing.
    Q_EMIT submitted(draft);
    close(draft);
    return draft;
}

// An empty argument means cancelled and dismisses the overlay; a draft is accepted as its result.
// The caller casts that result back to PlayerDraft, so the type handed over must stay the same.
void PlayerFormSheet::close(std::optional<PlayerDraft> draft)
{
    OverlayDialog* overlay = OverlayDialog::of(this);
    if (overlay == nullptr) {
        return;
    }
    if (draft) {
        overlay->accept(*draft);
    } else {
        overlay->dismiss();
    }
}
