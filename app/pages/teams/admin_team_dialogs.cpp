/*
 * Builds the admin forms, tiles and sheets for teams and categories. createTeamFormValues() and
 * editTeamFormValues() prepare what a team form starts with. The three submit() coroutines share
 * one path: trim the input, stop if the submit button is disabled or a required value is blank,
 * then hand the running request to sendFormRequest(), which closes the surrounding overlay on
 * success and re-enables the button on failure. The chooser and the category settings sheet send
 * nothing themselves; they close with the choice made, and acting on it is left to whoever opened
 * them.
 */
#include "pages/teams/admin_team_dialogs.h"

#include "ui/buttons.h"
#include "ui/icons.h"
#include "ui/overlay_dialog.h"
#include "ui/snack_bar_host.h"
#include "ui/text_label.h"
#include "ui/theme.h"
#include "ui/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace detail {

namespace {

// The caption above a field, in capitals.
AdminDialogSectionTitle* fieldCaption(const QString& text, QWidget* parent)
{
    return new AdminDialogSectionTitle(text.toUpper(), parent);
}

// A caption and its field, one under the other.
QWidget* captioned(const QString& text, QWidget* field, QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(fieldCaption(text, block));
    // The layout reparents the field to the block, so hiding the block hides caption and field
    // together; the team form relies on this for its Score n Co identifier.
    column->addWidget(field);
    return block;
}

// Runs the request of a form: its button is disabled while the request runs (one press, one
// request); a success closes the overlay holding `form` with true; a failure shows "Erreur API."
// and enables the button again, the form keeping what was typed.
QCoro::Task<> sendFormRequest(QWidget* form, QPushButton* button, QCoro::Task<> request)
{
    // The overlay can be closed while the request runs, which may destroy the form and its button.
    // Both are therefore watched through QPointer, and the raw parameters are not used after the
    // await.
    QPointer<QWidget> self(form);
    QPointer<QPushButton> pressed(button);
    // The disabled button doubles as the busy flag: each submit() tests isEnabled() and returns
    // early, so this has to happen before the coroutine first suspends.
    button->setEnabled(false);
    bool saved = false;
    // Any exception counts as a failure and ends here. Nothing is rethrown, because the submit()
    // tasks are started from signal handlers that keep no handle to catch it.
    try {
        co_await std::move(request);
        saved = true;
    } catch (...) {
    }
    // With the form gone there is nothing left to close or re-enable, so the outcome is dropped
    // silently, the failure notice included.
    if (!self) {
        co_return;
    }
    if (saved) {
        // The button stays disabled after a success, so a further press while the overlay is
        // closing cannot send the same form twice.
        if (OverlayDialog* overlay = OverlayDialog::of(self)) {
            overlay->accept(true);
        }
        co_return;
    }
    SnackBarHost::show(kApiErrorNotice);
    if (pressed) {
        pressed->setEnabled(true);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Working values

TeamFormValues createTeamFormValues(const QStringList& categories)
{
    // The entry for all categories is a filter and not a category a team can have, so it is left
    // out. With "U15" and "Senior" offered, "Senior" is preselected; with "U15" and "U17", the
    // first one, "U15"; with nothing offered, the selection keeps its default. Label and value are
    // the same text here, unlike the extra choice added by editTeamFormValues().
    TeamFormValues values;
    for (const QString& category : categories) {
        if (category != kAllCategories) {
            values.categoryOptions.append({category, category});
        }
    }
    const bool hasSenior = std::any_of(values.categoryOptions.cbegin(), values.categoryOptions.cend(),
                                       [](const auto& option) { return option.second == QLatin1String("Senior"); });
    if (hasSenior) {
        values.selectedCategory = QStringLiteral("Senior");
    } else if (!values.categoryOptions.isEmpty()) {
        values.selectedCategory = values.categoryOptions.first().second;
    }
    return values;
}

// Prefills the form from an existing team. It differs from creation in two ways: a choice without
// category is added at the end, and the team's own category is preferred over "Senior".
TeamFormValues editTeamFormValues(const TeamRow& row, const QStringList& categories)
{
    TeamFormValues values;
    values.name = row.name;
    values.scorencoTeamId = row.scorencoTeamId;
    values.isScorenco = row.isScorenco;
    for (const QString& category : categories) {
        if (category != kAllCategories) {
            values.categoryOptions.append({category, category});
        }
    }
    // The label is kNoCategory but the value is an empty string, so a team without category finds
    // its match below. This entry also guarantees that the list is not empty when first() is
    // called.
    values.categoryOptions.append({kNoCategory, QString()});
    const bool offered = std::any_of(values.categoryOptions.cbegin(), values.categoryOptions.cend(),
                                     [&row](const auto& option) { return option.second == row.category; });
    // With the options "U15", "Senior" and no category, a team in "Senior" keeps it and a team
    // with an empty category gets the last entry. A team in "U13", which is not offered, starts on
    // "U15".
    values.selectedCategory = offered ? row.category : values.categoryOptions.first().second;
    return values;
}

// ---------------------------------------------------------------------------------------------
// Tiles

TeamActionButton::TeamActionButton(const QString& icon, const QString& label, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the tile when the pointer enters or leaves; paintEvent() reads underMouse()
    // and would otherwise show a stale state.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = font();
    f.setPixelSize(15);
    f.setWeight(QFont::DemiBold);
    setFont(f);
}

// Changes the label colour and the disc fill only; the icon is red in both cases, and so is the
// outline of a highlighted tile.
void TeamActionButton::setDestructive(bool destructive)
{
    m_destructive = destructive;
    update();
}

// The vertical policy is Fixed, so 64 is the real height, while 320 is just a preferred width that
// the layout may stretch.
QSize TeamActionButton::sizeHint() const
{
    return {320, 64};
}

void TeamActionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel outline on whole pixels; without it the line
    // would be blurred and partly cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Keyboard focus highlights the tile just as the pointer does, so tabbing through the choices
    // stays visible.
    const bool hot = underMouse() || hasFocus() || isDown();
    painter.setPen(QPen(hot ? theme::clubRed : theme::cardBorder, 1.0));
    painter.setBrush(hot ? theme::accentTint : theme::cardBackground);
    painter.drawRoundedRect(box, 14, 14);

    const QColor tone = m_destructive ? theme::clubRed : theme::textDark;
    // Centred vertically: at height 64 the disc starts at y = 12. The 20-pixel icon is then inset
    // by 10 on each side of the 40-pixel disc.
    const QRectF disc(14, (height() - 40) / 2.0, 40, 40);
    painter.setPen(Qt::NoPen);
    // A highlighted tile is itself filled with the accent tint, so its disc switches to the card
    // colour to stand out.
    painter.setBrush(m_destructive || hot ? theme::cardBackground : theme::accentTint);
    painter.drawEllipse(disc);
    painter.drawPixmap(QPointF(disc.x() + 10, disc.y() + 10),
                       ::icons::pixmap(m_icon, theme::clubRed, 20, devicePixelRatioF()));

    painter.setPen(tone);
    painter.setFont(font());
    // The text starts at 68, which is the disc's left margin of 14, its width of 40 and a gap of
    // 14. The 44 kept free on the right hold the chevron, its margin and a gap of 8: at width 320
    // the text gets 208 pixels and longer labels are elided. Changing the disc or the chevron
    // means changing these numbers too.
    const QRect textBox(68, 0, width() - 68 - 44, height());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width()));
    painter.drawPixmap(QPointF(width() - 36, (height() - 22) / 2.0),
                       ::icons::pixmap(QStringLiteral("chevron_right"), theme::textMuted, 22, devicePixelRatioF()));
}

namespace {
// A required field left blank: outlined in red and given the focus, until the user types in it.
void markMissing(AdminTextField* field)
{
    field->setHasError(true);
    field->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void clearMarkWhenEdited(AdminTextField* field)
{
    // The field is both sender and context object, so the connection disappears with it and the
    // captured pointer cannot outlive it.
    QObject::connect(field, &AdminTextField::edited, field, [field] { field->setHasError(false); });
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Chooser

AddChoiceDialog::AddChoiceDialog(QWidget* parent)
    : AdminDialogFrame(icons::kAdd, QStringLiteral("Ajouter"), QStringLiteral("Choisissez le type d element a creer."),
                       Actions::None, parent)
{
    bodyLayout()->setSpacing(12);
    bodyLayout()->addWidget(fieldCaption(QStringLiteral("Actions"), this));
    m_team = new TeamActionButton(QStringLiteral("groups"), QStringLiteral("Ajouter une equipe"), this);
    m_category = new TeamActionButton(QStringLiteral("category"), QStringLiteral("Ajouter une categorie"), this);
    bodyLayout()->addWidget(m_team);
    bodyLayout()->addWidget(m_category);
    // The dialog's result is the choice itself; no form is opened from here.
    connect(m_team, &QAbstractButton::clicked, this, [this] { closeWith(Choice::Team); });
    connect(m_category, &QAbstractButton::clicked, this, [this] { closeWith(Choice::Category); });
}

// ---------------------------------------------------------------------------------------------
// Team form

TeamFormDialog::TeamFormDialog(Mode mode, ApiService api, const TeamFormValues& values, QString teamId,
                               QWidget* parent)
    : AdminDialogFrame(mode == Mode::Create ? icons::kGroups : icons::kEdit,
                       mode == Mode::Create ? QStringLiteral("Creer une equipe") : QStringLiteral("Modifier equipe"),
                       mode == Mode::Create ? QStringLiteral("Renseignez les informations pour creer une nouvelle equipe.")
                                            : QStringLiteral("Mettez a jour les informations de cette equipe."),
                       parent)
    , m_mode(mode)
    , m_api(std::move(api))
    , m_teamId(std::move(teamId))
{
    setObjectName(mode == Mode::Create ? QStringLiteral("createTeamDialog") : QStringLiteral("editTeamDialog"));
    bodyLayout()->setSpacing(20);

    m_name = new AdminTextField(QStringLiteral("Ex: Senior A"), this);
    m_name->setText(values.name);
    bodyLayout()->addWidget(captioned(QStringLiteral("Nom de l equipe"), m_name, this));

    auto* halves = new QHBoxLayout;
    halves->setSpacing(16);
    m_category = new AdminComboField(QString(), this);
    // The choices go in before showValue(), which selects by value and not by label. The two
    // differ for the choice without category.
    for (const auto& [label, value] : values.categoryOptions) {
        m_category->addChoice(label, value);
    }
    m_category->showValue(values.selectedCategory);
    halves->addWidget(captioned(QStringLiteral("Categorie"), m_category, this), 1);

    // The source box: its sign and text follow the switch.
    auto* source = new QWidget(this);
    source->setObjectName(QStringLiteral("teamSourceBox"));
    source->setFixedHeight(50);
    source->setAttribute(Qt::WA_StyledBackground);
    auto* sourceRow = new QHBoxLayout(source);
    sourceRow->setContentsMargins(14, 0, 12, 0);
    sourceRow->setSpacing(10);
    m_sourceIcon = new TextLabel(source);
    m_sourceIcon->setFixedSize(22, 22);
    m_sourceText = new TextLabel(source);
    m_sourceText->setObjectName(QStringLiteral("teamSourceText"));
    m_switch = new ToggleSwitch(source);
    // Set before toggled is connected, because showSwitchState() also touches the identifier
    // block, which is created further down. The explicit call at the end of the constructor brings
    // the initial display in line.
    m_switch->setChecked(values.isScorenco);
    sourceRow->addWidget(m_sourceIcon);
    sourceRow->addWidget(m_sourceText, 1);
    sourceRow->addWidget(m_switch);
    halves->addWidget(captioned(QStringLiteral("Source"), source, this), 1);
    bodyLayout()->addLayout(halves);

    m_scorencoId = new AdminTextField(QStringLiteral("ID score n co..."), this);
    // This is a hint for on-screen keyboards and not a check: letters are still accepted and
    // submit() only tests for blank text.
    m_scorencoId->lineEdit()->setInputMethodHints(Qt::ImhPreferNumbers);
    m_scorencoId->setText(values.scorencoTeamId);
    m_scorencoBlock = captioned(QStringLiteral("ID Score N Co"), m_scorencoId, this);
    bodyLayout()->addWidget(m_scorencoBlock);

    m_submit = addButton(mode == Mode::Create ? QStringLiteral("Creer l equipe") : QStringLiteral("Enregistrer"), true);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. The dialog may therefore be destroyed before submit() has finished.
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    connect(m_switch, &QAbstractButton::toggled, this, [this] { showSwitchState(); });
    clearMarkWhenEdited(m_name);
    clearMarkWhenEdited(m_scorencoId);
    showSwitchState();
}

// Brings icon, text, identifier block and, when editing, the title in line with the switch. Hiding
// the block does not clear it, so an identifier typed earlier is back when the switch is turned on
// again.
void TeamFormDialog::showSwitchState()
{
    const bool on = m_switch->isChecked();
    m_sourceIcon->setPixmap(::icons::pixmap(on ? QStringLiteral("verified") : QStringLiteral("edit"),
                                          on ? theme::clubRed : theme::textMuted, 22, devicePixelRatioF()));
    m_sourceText->setText(on ? QStringLiteral("Equipe Score n Co") : QStringLiteral("Equipe creee"));
    m_scorencoBlock->setVisible(on);
    if (m_mode == Mode::Edit) {
        titleLabel()->setText(on ? QStringLiteral("Modifier equipe Score n Co") : QStringLiteral("Modifier equipe"));
    }
}

// Validates the form and sends it as a creation or an update. Values are read before the first
// suspension, so what is typed while the request runs does not change it.
QCoro::Task<> TeamFormDialog::submit()
{
    const QString name = m_name->text().trimmed();
    const QString scorencoId = m_scorencoId->text().trimmed();
    const bool linked = m_switch->isChecked();
    if (!m_submit->isEnabled()) {
        co_return;
    }
    // Nothing is sent without a name, nor without an identifier for a Score n Co team: the form
    // stays open and shows what is missing.
    if (linked && scorencoId.isEmpty()) {
        // The identifier is marked before the name because each call takes the focus. With both
        // missing, both are outlined and the cursor ends up in the name, the upper field.
        markMissing(m_scorencoId);
    }
    if (name.isEmpty()) {
        markMissing(m_name);
    }
    if (name.isEmpty() || (linked && scorencoId.isEmpty())) {
        co_return;
    }
    // No shown value is sent as an empty category, the same as the explicit choice without
    // category.
    const QString category = m_category->shownValue().value_or(QString());
    // The identifier is passed along even with the switch off: typing 123 and then switching off
    // sends "123" with linked set to false. m_teamId matters for updates only.
    QCoro::Task<> request = m_mode == Mode::Create
                                ? m_api.createCustomTeam(name, category, scorencoId, linked)
                                : m_api.updateCustomTeam(m_teamId, name, category, scorencoId, linked);
    // Keep this as the last statement: once the await returns, the overlay may have destroyed this
    // dialog, so no member may be used after it.
    co_await sendFormRequest(this, m_submit, std::move(request));
}

// ---------------------------------------------------------------------------------------------
// Category form

CategoryFormDialog::CategoryFormDialog(ApiService api, QWidget* parent)
    : AdminDialogFrame(icons::kCategory, QStringLiteral("Creer une categorie"),
                       QStringLiteral("Ajoutez une categorie pour organiser vos equipes."), parent)
    , m_api(std::move(api))
{
    setObjectName(QStringLiteral("createCategoryDialog"));
    m_name = new AdminTextField(QStringLiteral("Ex: Senior"), this);
    bodyLayout()->addWidget(captioned(QStringLiteral("Nom de la categorie"), m_name, this));
    m_submit = addButton(QStringLiteral("Creer"), true);
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    clearMarkWhenEdited(m_name);
}

// Same contract as the team form: a blank name is marked and nothing is sent, a success closes the
// overlay with true, and a failure leaves the typed name in place for another try.
QCoro::Task<> CategoryFormDialog::submit()
{
    const QString name = m_name->text().trimmed();
    if (!m_submit->isEnabled()) {
        co_return;
    }
    if (name.isEmpty()) {
        markMissing(m_name);
        co_return;
    }
    co_await sendFormRequest(this, m_submit, m_api.createCustomCategory(name));
}

// ---------------------------------------------------------------------------------------------
// Category sheets

CategorySettingsSheet::CategorySettingsSheet(const QString& categoryName, const QString& categoryId,
                                             QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("categorySettingsSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 4, 24, 28);
    column->setSpacing(12);
    auto* title = new TextLabel(categoryName, this);
    // The name is free text; without this, QLabel's automatic detection could render a name
    // containing tags as rich text.
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("categorySettingsTitle"));
    column->addWidget(title);
    // A blank identifier marks a category that cannot be changed here. The sheet then ends with a
    // sentence, and neither action button is created, so code using them must allow for that.
    if (categoryId.trimmed().isEmpty()) {
        m_sentence = new TextLabel(QStringLiteral("Categorie Score n Co: modification non disponible."), this);
        m_sentence->setWordWrap(true);
        m_sentence->setObjectName(QStringLiteral("categoryReadOnly"));
        column->addWidget(m_sentence);
        return;
    }
    m_rename = new TeamActionButton(QStringLiteral("edit"), QStringLiteral("Modifier le nom"), this);
    m_delete = new TeamActionButton(QStringLiteral("delete"), QStringLiteral("Supprimer la categorie"), this);
    m_delete->setDestructive(true);
    column->addWidget(m_rename);
    column->addWidget(m_delete);
    // The overlay is looked up at the time of the press, since the sheet need not be inside one
    // yet while it is being constructed.
    connect(m_rename, &QAbstractButton::clicked, this, [this] {
        if (OverlayDialog* overlay = OverlayDialog::of(this)) {
            overlay->accept(Choice::Rename);
        }
    });
    // Reports the wish to delete and closes; the deletion itself is not done by this sheet.
    connect(m_delete, &QAbstractButton::clicked, this, [this] {
        if (OverlayDialog* overlay = OverlayDialog::of(this)) {
            overlay->accept(Choice::Delete);
        }
    });
}

RenameCategorySheet::RenameCategorySheet(ApiService api, QString categoryId, const QString& currentName,
                                         QWidget* parent)
    : QWidget(parent)
    , m_api(std::move(api))
    , m_categoryId(std::move(categoryId))
{
    setObjectName(QStringLiteral("renameCategorySheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 4, 24, 28);
    column->setSpacing(16);
    auto* title = new TextLabel(QStringLiteral("Modifier categorie"), this);
    title->setObjectName(QStringLiteral("renameCategoryTitle"));
    column->addWidget(title);

    // A white field whose label sits on its outline.
    auto* field = new QWidget(this);
    auto* fieldColumn = new QVBoxLayout(field);
    fieldColumn->setContentsMargins(0, 0, 0, 0);
    fieldColumn->setSpacing(4);
    auto* label = new TextLabel(QStringLiteral("Nom de la categorie"), field);
    label->setObjectName(QStringLiteral("renameCategoryCaption"));
    m_name = new QLineEdit(currentName, field);
    m_name->setObjectName(QStringLiteral("renameCategoryField"));
    m_name->setMinimumHeight(50);
    fieldColumn->addWidget(label);
    fieldColumn->addWidget(m_name);
    column->addWidget(field);

    m_save = buttons::make(QStringLiteral("Enregistrer"), QString(), buttons::Kind::Primary, this);
    m_save->setMinimumHeight(48);
    column->addWidget(m_save);
    connect(m_save, &QPushButton::clicked, this, [this] { submit(); });
    // Enter in the field bypasses the button, so its disabled state alone would not stop a second
    // request; the isEnabled() test in submit() does.
    connect(m_name, &QLineEdit::returnPressed, this, [this] { submit(); });
    // textEdited is emitted for the user's typing and not for setText(), so the mark goes away
    // only when the user reacts to it.
    connect(m_name, &QLineEdit::textEdited, this,
            [this] { theme::setStyleProperty(m_name, "missing", false); });
}

// Sends the trimmed name for the category given at construction. It is not compared with the
// current name, so saving without a change still sends a request.
QCoro::Task<> RenameCategorySheet::submit()
{
    const QString name = m_name->text().trimmed();
    if (!m_save->isEnabled()) {
        co_return;
    }
    if (name.isEmpty()) {
        // This field is a plain QLineEdit and not an AdminTextField, so markMissing() does not
        // apply; the style property takes its place.
        theme::setStyleProperty(m_name, "missing", true);
        m_name->setFocus(Qt::OtherFocusReason);
        co_return;
    }
    co_await sendFormRequest(this, m_save, m_api.updateCustomCategory(m_categoryId, name));
}

} // namespace detail
