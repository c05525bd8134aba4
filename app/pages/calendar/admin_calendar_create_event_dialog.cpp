/*
 * Builds the form that creates or edits a calendar event and ends in an AdminCalendarEventDraft.
 * Handlers change the member state (type, category, team ids, roles, training dates, venue, logo)
 * and then call refresh(), which shows, hides and fills the widgets from it; typed texts, the date
 * and the time live in their fields. A change of type or category passes through
 * syncScopeSelection() first, so that the team ids fit the new scope. submit() reads state and
 * fields, shows the first failed check or closes the dialog with the draft. Pickers run as
 * coroutines, and their results are dropped once the dialog is gone or finished.
 */
#include "pages/calendar/admin_calendar_create_event_dialog.h"

#include "core/calendar_dates.h"
#include "core/clock.h"
#include "core/date_read.h"
#include "core/log.h"
#include "pages/calendar/calendar_dialog_parts.h"
#include "pages/calendar/multi_date_picker_dialog.h"
#include "services/calendar_event.h"
#include "services/file_selector.h"
#include "ui/admin_date_picker_dialog.h"
#include "ui/admin_time_picker_dialog.h"
#include "ui/assets.h"
#include "ui/choice_chip.h"
#include "ui/filter_chip.h"
#include "ui/flow_layout.h"
#include "ui/labels.h"
#include "ui/network_image.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <exception>
#include <functional>

namespace {

// Side of the square preview. The label and the pixmap drawn for it both use this value, so they
// fit without further scaling.
constexpr int kEventLogoPreviewSize = 72;

// These values are stored in the draft's type and compared exactly, case included. The labels
// shown to the user come from typeLabel() and must not be used as keys.
const QString kEventTypeTraining = QStringLiteral("training");
const QString kEventTypeMatch = QStringLiteral("match");
// Both an entry of the venue list and a marker: initialise() selects it when a stored venue is not
// in the list, and the real place then stands in m_otherLocationField.
const QString kEventOtherVenue = QStringLiteral("Autre");

// A small caption above a group of controls ("Type d evenement", "Roles concernes", ...).
QLabel* makeEventCaption(const QString& text, QWidget* parent)
{
    auto* label = new TextLabel(text, parent);
    label->setProperty("textStyle", "calendarFieldCaption");
    return label;
}

// A box with a light grey fill and outline, holding a column of lines.
QFrame* makeEventInfoBox(QWidget* parent, QVBoxLayout** layout)
{
    // The layout comes back through the `layout` argument, which must not be null. The box owns
    // it; callers add their lines to it with the box as parent.
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("calendarEventInfoBox"));
    *layout = new QVBoxLayout(box);
    (*layout)->setContentsMargins(16, 12, 16, 12);
    (*layout)->setSpacing(4);
    return box;
}

// The strong flag is only stored as a dynamic property of the label; nothing here changes the
// font. The text wraps, so a long list of team names grows downwards.
QLabel* makeEventInfoLine(const QString& text, bool strong, QWidget* parent)
{
    auto* label = new TextLabel(text, parent);
    label->setObjectName(QStringLiteral("calendarEventInfoLine"));
    label->setWordWrap(true);
    label->setProperty("strong", strong);
    return label;
}

// Adds a widget made after its parent was shown, and shows it at once (not at the next event loop
// pass), so that what the dialog reports is on screen.
void addShown(QLayout* layout, QWidget* widget)
{
    layout->addWidget(widget);
    widget->show();
}

QList<FileSelector::TypeGroup> eventLogoTypes()
{
    return {FileSelector::imageTypes()};
}

// The pickers, as the log names them.
constexpr const char* kDatePickerName = "Date picker";
constexpr const char* kTimePickerName = "Time picker";
constexpr const char* kFilePickerName = "File picker";
constexpr const char* kDaysPickerName = "Multi-date picker";

void logPickerFailure(const char* picker, const std::exception& error)
{
    qCWarning(lcUi) << picker << "failed:" << error.what();
}

// Awaits a picker and applies what it gives back, only while the dialog is still open; a cancelled
// picker changes nothing.
template <typename Result>
QCoro::Task<> applyPickerResult(QPointer<AdminCalendarCreateEventDialog> self,
                                QCoro::Task<std::optional<Result>> picker, const char* which,
                                std::function<void(AdminCalendarCreateEventDialog&, const Result&)> apply)
{
    // `self` is a by-value parameter, so it lives as long as the coroutine and turns null if the
    // dialog is destroyed during the wait. Exceptions from the picker and from `apply` both end
    // here in the log, which lets callers drop the returned task.
    try {
        const std::optional<Result> picked = co_await std::move(picker);
        // The order of the tests matters: the pointer is checked before isOpen() is called through
        // it. A dialog can still exist after it has finished, so a live pointer alone is not
        // enough.
        if (self && picked && self->isOpen()) {
            apply(*self, *picked);
        }
    } catch (const std::exception& error) {
        logPickerFailure(which, error);
    }
}

// The chosen logo file. A file selector that cannot be reached gives a pick with neither path nor
// bytes, which the dialog reports.
QCoro::Task<std::optional<FileSelector::PickedFile>> pickLogoFile()
{
    // Catching here, before applyPickerResult() would, keeps a failure apart from a cancelled
    // pick: the empty PickedFile is still a value, so it reaches applyPickedLogo(), which turns it
    // into an error text.
    try {
        co_return co_await FileSelector().pickFileWithBytes(eventLogoTypes());
    } catch (const std::exception& error) {
        logPickerFailure(kFilePickerName, error);
    }
    co_return FileSelector::PickedFile{};
}

// Fits the image into the preview square without distorting it and centres it on a transparent
// ground. A null image gives a fully transparent pixmap of the same size.
QPixmap eventLogoPixmap(const QImage& image)
{
    const QSize size(kEventLogoPreviewSize, kEventLogoPreviewSize);
    QPixmap out(size);
    out.fill(Qt::transparent);
    if (image.isNull()) {
        return out;
    }
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The scaled image touches the square on at least one axis and the rest is split evenly: a 200
    // x 100 logo becomes 72 x 36 and is drawn at (0, 18).
    const QImage scaled = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(QPoint((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2), scaled);
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Vocabularies

const QStringList& AdminCalendarCreateEventDialog::eventTypes()
{
    // The order here is the order of the type buttons, and the values are the keys of
    // m_typeButtons.
    static const QStringList types{kEventTypeTraining, kEventTypeMatch, QStringLiteral("repas"), QStringLiteral("reunion")};
    return types;
}

// A type outside the four comes back unchanged, so the caller sees the raw value rather than an
// empty text.
QString AdminCalendarCreateEventDialog::typeLabel(const QString& type)
{
    if (type == kEventTypeTraining) {
        return QStringLiteral("Entrainement");
    }
    if (type == kEventTypeMatch) {
        return QStringLiteral("Match");
    }
    if (type == QLatin1String("repas")) {
        return QStringLiteral("Repas");
    }
    if (type == QLatin1String("reunion")) {
        return QStringLiteral("Reunion");
    }
    return type;
}

const QStringList& AdminCalendarCreateEventDialog::venues()
{
    // initialise() looks a stored venue up here by exact text, so rewording an entry makes events
    // saved with the old wording open under "Autre".
    static const QStringList entries{QStringLiteral("Stade de Orsimont"), QStringLiteral("Stade de Valbrune"),
                                     kEventOtherVenue};
    return entries;
}

const QStringList& AdminCalendarCreateEventDialog::meetingRoles()
{
    static const QStringList roles{QStringLiteral("admin"), QStringLiteral("coach"), QStringLiteral("parent"),
                                   QStringLiteral("player")};
    return roles;
}

// Only "player" needs a translation; the other roles just get a capital first letter, for example
// "coach" becomes "Coach". The untranslated role stays the key of the chips and of
// m_selectedRoles.
QString AdminCalendarCreateEventDialog::roleLabel(const QString& role)
{
    if (role == QLatin1String("player")) {
        return QStringLiteral("Joueur");
    }
    return role.left(1).toUpper() + role.mid(1);
}

// ---------------------------------------------------------------------------------------------
// Construction

AdminCalendarCreateEventDialog::AdminCalendarCreateEventDialog(QList<CustomTeamEntry> teams, QDateTime initialDate,
                                                               std::optional<AdminCalendarEventDraft> initialDraft,
                                                               QString title, QString subtitle, QString submitLabel,
                                                               bool lockScope, QWidget* parent)
    : AdminDialogFrame(detail::icons::kEvent, title, subtitle, parent)
    , m_teams(std::move(teams))
    , m_initialDate(std::move(initialDate))
    , m_initialDraft(std::move(initialDraft))
    , m_submitLabel(std::move(submitLabel))
    , m_lockScope(lockScope)
{
    // Goes first because each build step appends to the body layout: the type buttons must stand
    // above the two columns.
    buildTypeSelector();

    auto* columns = new QWidget(this);
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight, columns);
    m_columns->setContentsMargins(0, 8, 0, 0);
    m_columns->setSpacing(28);
    buildConfigurationColumn();
    buildDetailsColumn();
    m_columns->addWidget(m_configColumn, 1);
    m_columns->addWidget(m_detailsColumn, 1);
    bodyLayout()->addWidget(columns);

    m_errorLabel = new TextLabel(this);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setProperty("textStyle", "calendarFormError");
    m_errorLabel->hide();
    footerLayout()->addWidget(m_errorLabel);

    m_submit = addButton(m_submitLabel, true);
    connect(m_submit, &QPushButton::clicked, this, &AdminCalendarCreateEventDialog::submit);

    // The order counts. initialise() writes into fields that the build steps have just made,
    // arrange(true) gives a layout to start from until a resize event brings the real width, and
    // refresh() then shows the state.
    initialise();
    arrange(true);
    refresh();
    // The load goes on in the background and its task is not awaited; until the image arrives the
    // preview shows the club logo that refresh() has just drawn.
    if (!m_existingLogoUrl.isEmpty()) {
        loadExistingLogo();
    }
}

AdminCalendarCreateEventDialog* AdminCalendarCreateEventDialog::forCreate(QList<CustomTeamEntry> teams,
                                                                          QDateTime initialDate)
{
    // Without a draft, initialise() keeps the default state and sets only the date field. The
    // scope is never locked for a new event.
    return new AdminCalendarCreateEventDialog(
        std::move(teams), std::move(initialDate), std::nullopt, QStringLiteral("Nouvel evenement"),
        QStringLiteral("Renseignez les informations pour programmer un evenement."), QStringLiteral("Creer"),
        false);
}

AdminCalendarCreateEventDialog* AdminCalendarCreateEventDialog::forEdit(QList<CustomTeamEntry> teams,
                                                                        QDateTime initialDate,
                                                                        AdminCalendarEventDraft draft,
                                                                        bool lockScope)
{
    // The draft fills the form and lockScope freezes its type and target: selectType() then
    // refuses changes, the category field is hidden and refreshTarget() shows a plain box in place
    // of team chips.
    return new AdminCalendarCreateEventDialog(
        std::move(teams), std::move(initialDate), std::move(draft), QStringLiteral("Modifier l evenement"),
        QStringLiteral("Modifiez les informations de cet evenement cree dans la base."),
        QStringLiteral("Enregistrer"), lockScope);
}

QCoro::Task<std::optional<AdminCalendarEventDraft>>
AdminCalendarCreateEventDialog::show(QWidget* host, AdminCalendarCreateEventDialog* dialog)
{
    // The task delivers the draft that submit() passes to closeWith(), so the type named here must
    // stay the one given there.
    return detail::showAdminDialogFor<AdminCalendarEventDraft>(host, dialog, kMaxWidth);
}

void AdminCalendarCreateEventDialog::buildTypeSelector()
{
    bodyLayout()->addWidget(makeEventCaption(QStringLiteral("Type d evenement"), this));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (const QString& type : eventTypes()) {
        auto* button = new QPushButton(typeLabel(type), this);
        button->setMinimumHeight(44);
        button->setCursor(m_lockScope ? Qt::ArrowCursor : Qt::PointingHandCursor);
        button->setAutoDefault(false);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setProperty("variant", "calendarEventType");
        // `type` is captured by value, since the loop variable is gone when the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, type] { selectType(type); });
        m_typeButtons.insert(type, button);
        row->addWidget(button, 1);
    }
    bodyLayout()->addLayout(row);
}

void AdminCalendarCreateEventDialog::buildConfigurationColumn()
{
    // The controls for all event types are built once, and refresh() shows those that suit the
    // current type. The target and date holders start without content and are filled by
    // refreshTarget() and refreshTrainingDates().
    m_configColumn = new QWidget(this);
    auto* column = new QVBoxLayout(m_configColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(new detail::AdminDialogSectionTitle(QStringLiteral("CONFIGURATION"), m_configColumn));

    m_categoryField = new detail::AdminComboField(QStringLiteral("Categorie"), m_configColumn);
    // The choices are set once, from the teams given to the constructor. The same trimmed text is
    // both value and label, so selectCategory() receives exactly what categories() returned.
    for (const QString& category : categories()) {
        m_categoryField->addChoice(category, category);
    }
    connect(m_categoryField, &detail::AdminComboField::chosen, this,
            &AdminCalendarCreateEventDialog::selectCategory);
    column->addWidget(m_categoryField);

    m_targetHolder = new QWidget(m_configColumn);
    // This must stay a QVBoxLayout, because refreshTarget() casts the holder's layout to that type
    // without a check.
    auto* targetLayout = new QVBoxLayout(m_targetHolder);
    targetLayout->setContentsMargins(0, 0, 0, 0);
    targetLayout->setSpacing(8);
    column->addWidget(m_targetHolder);

    m_rolesHolder = new QWidget(m_configColumn);
    auto* rolesLayout = new QVBoxLayout(m_rolesHolder);
    rolesLayout->setContentsMargins(0, 0, 0, 0);
    rolesLayout->setSpacing(8);
    rolesLayout->addWidget(makeEventCaption(QStringLiteral("Roles concernes"), m_rolesHolder));
    auto* chips = new QWidget(m_rolesHolder);
    auto* chipsFlow = new FlowLayout(chips, 8, 8);
    for (const QString& role : meetingRoles()) {
        auto* chip = new FilterChip(roleLabel(role), chips);
        m_roleChips.insert(role, chip);
        chipsFlow->addWidget(chip);
        // The truth about the roles is m_selectedRoles: a click changes that list, and refresh()
        // then sets the tick of each chip from it.
        connect(chip, &QAbstractButton::clicked, this, [this, role] { toggleRole(role); });
    }
    rolesLayout->addWidget(chips);
    column->addWidget(m_rolesHolder);

    m_datesHolder = new QWidget(m_configColumn);
    auto* datesLayout = new QVBoxLayout(m_datesHolder);
    datesLayout->setContentsMargins(0, 0, 0, 0);
    datesLayout->setSpacing(8);
    auto* datesHeader = new QHBoxLayout;
    datesHeader->addWidget(makeEventCaption(QStringLiteral("Dates d entrainement"), m_datesHolder), 1);
    m_chooseDates = new QPushButton(QStringLiteral("Choisir les dates"), m_datesHolder);
    m_chooseDates->setCursor(Qt::PointingHandCursor);
    m_chooseDates->setAutoDefault(false);
    m_chooseDates->setProperty("variant", "calendarAccentOutline");
    connect(m_chooseDates, &QPushButton::clicked, this, [this] { openTrainingMultiDatePicker(); });
    datesHeader->addWidget(m_chooseDates);
    datesLayout->addLayout(datesHeader);
    // The day boxes have a widget of their own so that refreshTrainingDates() can empty its layout
    // without touching the caption and the button above.
    m_datesList = new QWidget(m_datesHolder);
    auto* listLayout = new QVBoxLayout(m_datesList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    datesLayout->addWidget(m_datesList);
    column->addWidget(m_datesHolder);

    m_dateField = new detail::AdminTextField(QStringLiteral("Date"), m_configColumn);
    m_dateField->setPrefixIcon(detail::icons::kCalendarToday);
    // The date is picked, not typed: the field is read-only, and the event filter installed below
    // opens the picker on a click or a key. Its text is thus written with formatDisplayDate(), the
    // form that pickDate() and submit() read back.
    m_dateField->lineEdit()->setReadOnly(true);
    m_dateField->lineEdit()->setCursor(Qt::PointingHandCursor);
    m_dateField->lineEdit()->installEventFilter(this);
    column->addWidget(m_dateField);

    m_timeField = new detail::AdminTextField(QStringLiteral("Heure"), m_configColumn);
    m_timeField->setPrefixIcon(detail::icons::kSchedule);
    m_timeField->lineEdit()->setReadOnly(true);
    m_timeField->lineEdit()->setCursor(Qt::PointingHandCursor);
    m_timeField->lineEdit()->installEventFilter(this);
    column->addWidget(m_timeField);
    column->addStretch(1);
}

void AdminCalendarCreateEventDialog::buildDetailsColumn()
{
    m_detailsColumn = new QWidget(this);
    auto* column = new QVBoxLayout(m_detailsColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(new detail::AdminDialogSectionTitle(QStringLiteral("DETAILS"), m_detailsColumn));

    m_opponentField = new detail::AdminTextField(QStringLiteral("Nom de l adversaire"), m_detailsColumn);
    column->addWidget(m_opponentField);
    // One field with two uses: the competition of a match, or the title of a meal or meeting.
    // refresh() switches the placeholder, and text typed under one type stays when the type
    // changes.
    m_titleField = new detail::AdminTextField(QStringLiteral("Competition"), m_detailsColumn);
    column->addWidget(m_titleField);

    m_logoBlock = new QFrame(m_detailsColumn);
    m_logoBlock->setObjectName(QStringLiteral("calendarLogoBlock"));
    auto* logoRow = new QHBoxLayout(m_logoBlock);
    logoRow->setContentsMargins(12, 12, 12, 12);
    logoRow->setSpacing(14);
    m_logoPreview = new TextLabel(m_logoBlock);
    m_logoPreview->setFixedSize(kEventLogoPreviewSize, kEventLogoPreviewSize);
    m_logoPreview->setAlignment(Qt::AlignCenter);
    m_logoPreview->setProperty("variant", "calendarLogoPreview");
    logoRow->addWidget(m_logoPreview, 0, Qt::AlignTop);
    auto* logoTexts = new QVBoxLayout;
    logoTexts->setSpacing(2);
    logoTexts->addWidget(makeEventInfoLine(QStringLiteral("Logo adverse"), true, m_logoBlock));
    logoTexts->addWidget(makeEventInfoLine(
        QStringLiteral("Si aucun logo n est choisi, le logo du club sera affiche par defaut."), false, m_logoBlock));
    logoRow->addLayout(logoTexts, 1);
    m_logoButton = new QPushButton(QStringLiteral("Choisir"), m_logoBlock);
    m_logoButton->setCursor(Qt::PointingHandCursor);
    m_logoButton->setAutoDefault(false);
    m_logoButton->setProperty("variant", "calendarOutline");
    connect(m_logoButton, &QPushButton::clicked, this, [this] { pickMatchLogo(); });
    logoRow->addWidget(m_logoButton, 0, Qt::AlignVCenter);
    column->addWidget(m_logoBlock);

    m_venueField = new detail::AdminComboField(QStringLiteral("Lieu"), m_detailsColumn);
    for (const QString& venue : venues()) {
        m_venueField->addChoice(venue, venue);
    }
    connect(m_venueField, &detail::AdminComboField::chosen, this, &AdminCalendarCreateEventDialog::selectVenue);
    column->addWidget(m_venueField);

    m_otherLocationField = new detail::AdminTextField(QStringLiteral("Autre lieu"), m_detailsColumn);
    column->addWidget(m_otherLocationField);
    column->addStretch(1);
}

// ---------------------------------------------------------------------------------------------
// State

QStringList AdminCalendarCreateEventDialog::categories() const
{
    // Categories are trimmed and blank ones left out. Duplicates are found by exact text, so "U15"
    // and " U15" give one entry while "U15" and "u15" give two.
    QStringList out;
    for (const CustomTeamEntry& team : m_teams) {
        const QString category = team.category.trimmed();
        if (!category.isEmpty() && !out.contains(category)) {
            out.append(category);
        }
    }
    // The case is ignored for the order only. As the sort is stable, entries that differ just in
    // case keep the order of the teams they came from.
    std::stable_sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    return out;
}

QList<CustomTeamEntry> AdminCalendarCreateEventDialog::teamsForSelectedCategory() const
{
    // Without a category there are no teams, not all of them; submit() then finds no target and
    // refuses a training or a meal.
    if (!m_selectedCategory || m_selectedCategory->trimmed().isEmpty()) {
        return {};
    }
    const QString wanted = m_selectedCategory->trimmed();
    QList<CustomTeamEntry> out;
    for (const CustomTeamEntry& team : m_teams) {
        if (team.category.trimmed() == wanted) {
            out.append(team);
        }
    }
    // The teams are sorted by name whatever their case. This order is the one of the chips, of the
    // names shown and of the targets submit() collects for a training or a meal.
    std::stable_sort(out.begin(), out.end(), [](const CustomTeamEntry& a, const CustomTeamEntry& b) {
        return a.name.toLower() < b.name.toLower();
    });
    return out;
}

void AdminCalendarCreateEventDialog::initialise()
{
    if (!m_teams.isEmpty()) {
        // A meeting has no team control in the form, so it is tied to the first team given;
        // submit() uses this id as its single target.
        m_meetingTeamId = m_teams.first().id;
    }
    const QStringList allCategories = categories();
    if (!allCategories.isEmpty()) {
        m_selectedCategory = allCategories.first();
    }
    const QDate initialDay = calendar::dayOnly(m_initialDate);
    // A new training starts with one day, the initial date; the multi-date picker replaces the
    // whole list.
    m_trainingDates = {initialDay};

    if (!m_initialDraft) {
        m_dateField->setText(calendar::formatDisplayDate(initialDay));
    } else {
        const AdminCalendarEventDraft& draft = *m_initialDraft;
        // A draft with a blank type is opened as a training. A type that is not blank is kept
        // exactly as stored.
        m_type = draft.type.trimmed().isEmpty() ? kEventTypeTraining : draft.type;
        m_selectedTeamIds.clear();
        for (const QString& id : draft.teamIds) {
            if (!m_selectedTeamIds.contains(id)) {
                m_selectedTeamIds.append(id);
            }
        }
        m_titleField->setText(draft.competitionTitle);
        m_opponentField->setText(draft.matchOpponent);
        m_existingLogoUrl = draft.matchOpponentLogoUrl.trimmed();

        // A stored date that is blank or not in ISO form leaves `day` empty, and the field falls
        // back to the initial date, so the event can still be opened and corrected.
        std::optional<QDate> day;
        if (!draft.date.trimmed().isEmpty()) {
            day = dates::readDate(draft.date, dates::kIsoOnly);
        }
        m_dateField->setText(calendar::formatDisplayDate(day.value_or(initialDay)));

        // The draft has separate time and place fields for matches; a meal or a meeting uses the
        // training ones, just as submit() writes them. The stored time is shown as it is, trimmed
        // but not reformatted.
        const bool storedMatch = draft.type == kEventTypeMatch;
        m_timeField->setText((storedMatch ? draft.matchTime : draft.trainingTime).trimmed());
        const QString venue = (storedMatch ? draft.matchLocation : draft.trainingLocation).trimmed();
        // A stored "Gymnase", for example, selects "Autre" and goes into the free text field. A
        // blank venue takes the same path and leaves that field empty, so submit() will ask for a
        // place.
        if (venues().contains(venue)) {
            m_location = venue;
        } else {
            m_location = kEventOtherVenue;
            m_otherLocationField->setText(venue);
        }
        for (const QString& role : draft.audienceRoles) {
            if (!m_selectedRoles.contains(role)) {
                m_selectedRoles.append(role);
            }
        }
        // Must come before syncScopeSelection(). For a match that call drops ids outside the
        // selected category, so with the default first category the team stored in the draft could
        // be lost.
        m_selectedCategory = resolveCategoryForDraft();
    }
    syncScopeSelection();
}

std::optional<QString> AdminCalendarCreateEventDialog::resolveCategoryForDraft() const
{
    // Needs m_initialDraft to be set. The teams are walked in their own order, not the draft's:
    // the first one that the draft names and that has a category decides. If none fits, the first
    // category is taken, or no value when there are no categories.
    QStringList draftTeams;
    for (const QString& id : m_initialDraft->teamIds) {
        draftTeams.append(id.trimmed());
    }
    for (const CustomTeamEntry& team : m_teams) {
        const QString category = team.category.trimmed();
        if (draftTeams.contains(team.id.trimmed()) && !category.isEmpty()) {
            return category;
        }
    }
    const QStringList allCategories = categories();
    if (allCategories.isEmpty()) {
        return std::nullopt;
    }
    return allCategories.first();
}

void AdminCalendarCreateEventDialog::syncScopeSelection()
{
    // A meeting targets roles, so category and team ids are cleared. Going from a meeting back to
    // another type therefore starts again from the first category, not from the one chosen before.
    if (isReunion()) {
        m_selectedCategory.reset();
        m_selectedTeamIds.clear();
        return;
    }
    const QStringList allCategories = categories();
    // Repairs a category that is missing or no longer in the list. When no category exists at all,
    // the selection is left alone and the team list below decides.
    if (!allCategories.isEmpty() && (!m_selectedCategory || !allCategories.contains(*m_selectedCategory))) {
        m_selectedCategory = allCategories.first();
    }
    QStringList ids;
    for (const CustomTeamEntry& team : teamsForSelectedCategory()) {
        const QString id = team.id.trimmed();
        if (!id.isEmpty() && !ids.contains(id)) {
            ids.append(id);
        }
    }
    // A match keeps only the selected ids that belong to the category; other types take all its
    // teams. With teams a and b in the category and b and c selected, a match keeps b, while a
    // training gets a and b.
    if (isMatch()) {
        QStringList kept;
        for (const QString& id : std::as_const(m_selectedTeamIds)) {
            if (ids.contains(id)) {
                kept.append(id);
            }
        }
        m_selectedTeamIds = kept;
    } else {
        m_selectedTeamIds = ids;
    }
}

bool AdminCalendarCreateEventDialog::isOpen() const
{
    // A dialog that sits in no overlay counts as open, so picker results are still applied to it.
    const OverlayDialog* overlay = OverlayDialog::of(this);
    return overlay == nullptr || !overlay->isFinished();
}

// ---------------------------------------------------------------------------------------------
// Operations

void AdminCalendarCreateEventDialog::selectType(const QString& type)
{
    // The lock is checked here as well because refresh() leaves the selected button enabled.
    // Choosing the current type again changes nothing and keeps an error on screen.
    if (m_lockScope || type == m_type) {
        return;
    }
    m_type = type;
    m_errorText.reset();
    // A training or a meal has all the teams of its category selected, and syncScopeSelection()
    // would carry them into the match. Clearing the ids first makes the user choose the team of a
    // new match.
    if (isMatch() && !isEditingExistingEvent()) {
        m_selectedTeamIds.clear();
    }
    syncScopeSelection();
    refresh();
}

void AdminCalendarCreateEventDialog::selectCategory(const QString& category)
{
    m_selectedCategory = category;
    // For a match this drops the team chosen in the former category; for a training or a meal it
    // selects all the teams of the new one.
    syncScopeSelection();
    refresh();
}

void AdminCalendarCreateEventDialog::selectTeam(const QString& teamId)
{
    const QString id = teamId.trimmed();
    // A click on the selected team does not deselect it. Any other team replaces the whole list,
    // so choosing a chip leaves exactly one id.
    if (m_selectedTeamIds.contains(id)) {
        return;
    }
    m_selectedTeamIds = QStringList{id};
    refresh();
}

void AdminCalendarCreateEventDialog::toggleRole(const QString& role)
{
    // removeOne() returns false when the role was absent, which is the case where it has to be
    // added. New roles go to the end, so the list keeps the order of the clicks, not that of
    // meetingRoles().
    if (!m_selectedRoles.removeOne(role)) {
        m_selectedRoles.append(role);
    }
    refresh();
}

void AdminCalendarCreateEventDialog::selectVenue(const QString& venue)
{
    // The free text is not cleared, so going to a listed venue and back to "Autre" brings the
    // typed place back.
    m_location = venue;
    refresh();
}

void AdminCalendarCreateEventDialog::applyPickedLogo(const QString& path, const QByteArray& bytes)
{
    const QString trimmed = path.trimmed();
    // Either a path or bytes is enough for a pick to count. With neither, the error is set and the
    // logo chosen earlier stays in place.
    if (trimmed.isEmpty() && bytes.isEmpty()) {
        m_errorText = QStringLiteral("Impossible de lire ce logo.");
    } else {
        m_logoPath = trimmed;
        m_logoBytes = bytes;
        m_errorText.reset();
    }
    refresh();
}

void AdminCalendarCreateEventDialog::submit()
{
    const QString date = calendar::toApiDate(m_dateField->text().trimmed());
    const QString time = m_timeField->text().trimmed();
    const QString venue = isOtherLocation() ? m_otherLocationField->text().trimmed() : m_location;

    QStringList targets;
    // The targets depend on the type: the fixed team of a meeting, the chosen team of a match, or
    // all the teams of the category for a training or a meal. Empty ids are skipped, so an empty
    // list means there is no usable target.
    if (isReunion()) {
        if (m_meetingTeamId && !m_meetingTeamId->trimmed().isEmpty()) {
            targets.append(m_meetingTeamId->trimmed());
        }
    } else if (isMatch()) {
        targets = m_selectedTeamIds;
    } else {
        for (const CustomTeamEntry& team : teamsForSelectedCategory()) {
            if (const QString id = team.id.trimmed(); !id.isEmpty()) {
                targets.append(id);
            }
        }
    }

    // Only a new training can cover several days, which come from m_trainingDates. An existing
    // training is edited as a single event with the ordinary date field.
    const bool newTraining = isTraining() && !isEditingExistingEvent();
    const QString title = m_titleField->text().trimmed();
    const QString opponent = m_opponentField->text().trimmed();
    // Shows the message and leaves the dialog open; each caller must return right after it. The
    // checks run from the common fields to those of one type, and only the first failure is
    // reported.
    const auto fail = [this](const QString& message) {
        m_errorText = message;
        refresh();
    };
    if (newTraining) {
        // The single date is not checked here, since its field is hidden for a new training; the
        // list of days takes its place.
        if (targets.isEmpty() || time.isEmpty() || venue.isEmpty() || m_trainingDates.isEmpty()) {
            fail(QStringLiteral("Selectionnez au moins une date, avec une heure et un lieu communs."));
            return;
        }
    } else if (targets.isEmpty() || date.isEmpty() || time.isEmpty() || venue.isEmpty()) {
        fail(QStringLiteral("Type, cible, date, heure et lieu sont obligatoires."));
        return;
    }
    if (isMatch() && (opponent.isEmpty() || title.isEmpty())) {
        fail(QStringLiteral("Adversaire et competition sont obligatoires."));
        return;
    }
    // A meeting's title is what stays once a marker typed by hand is cut off.
    const QString shownTitle = isReunion() ? calendar::visibleEventTitle(title) : title;
    if (needsTitle() && shownTitle.isEmpty()) {
        fail(QStringLiteral("Le titre de l evenement est obligatoire."));
        return;
    }
    if (isReunion() && m_selectedRoles.isEmpty()) {
        fail(QStringLiteral("Selectionnez au moins un role concerne."));
        return;
    }

    AdminCalendarEventDraft draft;
    draft.teamIds = targets;
    draft.type = m_type;
    // The place and time go either into the match fields or into the training fields, and the
    // other pair stays empty. initialise() chooses between them by the same rule when the draft is
    // edited later.
    draft.trainingLocation = isMatch() ? QString() : venue;
    draft.date = date;
    draft.trainingTime = isMatch() ? QString() : time;
    draft.matchOpponent = isMatch() ? opponent : QString();
    draft.matchLocation = isMatch() ? venue : QString();
    draft.matchTime = isMatch() ? time : QString();
    // A training falls through both branches, so no title is written for it. For a meeting the
    // selected roles are encoded into the title itself, besides being listed in audienceRoles.
    if (isMatch() || isRepas()) {
        draft.competitionTitle = title;
    } else if (isReunion()) {
        draft.competitionTitle = calendar::encodeAudienceRoles(title, m_selectedRoles);
    }
    draft.audienceRoles = m_selectedRoles;
    if (isMatch()) {
        draft.matchOpponentLogoPath = m_logoPath;
    }
    // The stored logo address travels on unchanged even when a new file was chosen, so a match
    // draft may carry both a path and an address.
    draft.matchOpponentLogoUrl = m_existingLogoUrl;
    if (newTraining) {
        // A copy is sorted, so the draft lists the days in ascending order while the member list
        // keeps its own. draft.date still holds the day of the hidden date field.
        QList<QDate> days = m_trainingDates;
        std::sort(days.begin(), days.end());
        for (const QDate& day : days) {
            draft.trainingDates.append(dates::isoDate(day));
        }
    }
    m_errorText.reset();
    closeWith(std::move(draft));
}

QCoro::Task<> AdminCalendarCreateEventDialog::pickDate()
{
    const QDate today = Clock::now().date();
    // Text that cannot be read as a date opens the picker on today.
    const QDate initial = calendar::parseDisplayDate(m_dateField->text()).value_or(today);
    // A day outside the usual range (an old or far event) still opens the picker on that day.
    const QDate first = std::min(QDate(today.year() - 2, 1, 1), initial);
    // The usual range runs from January two years back to December five years ahead. An event
    // eight years old moves the first day back to its own day and leaves the last one as it is.
    const QDate last = std::max(QDate(today.year() + 5, 12, 31), initial);
    // This method is not a coroutine itself: it passes on the task of applyPickerResult(), which
    // holds the dialog through a QPointer. The lambda captures nothing and gets the dialog as an
    // argument once it is known to be alive.
    return applyPickerResult<QDate>(
        this,
        detail::AdminDatePickerDialog::open(this, QStringLiteral("Selectionner une date"), QString(), initial, first,
                                            last),
        kDatePickerName, [](AdminCalendarCreateEventDialog& dialog, const QDate& day) {
            dialog.m_dateField->setText(calendar::formatDisplayDate(day));
            dialog.refresh();
        });
}

QCoro::Task<> AdminCalendarCreateEventDialog::pickTime()
{
    // When the field is empty or holds a stored text that is not a time, the picker starts at the
    // current time. The field keeps its text unless a time is picked.
    const QTime initial = calendar::parseTime(m_timeField->text()).value_or(Clock::now().time());
    return applyPickerResult<QTime>(
        this, detail::AdminTimePickerDialog::open(this, QStringLiteral("Selectionner une heure"), QString(), initial),
        kTimePickerName, [](AdminCalendarCreateEventDialog& dialog, const QTime& time) {
            dialog.m_timeField->setText(calendar::formatTimeOfDay(time));
            dialog.refresh();
        });
}

QCoro::Task<> AdminCalendarCreateEventDialog::pickMatchLogo()
{
    return applyPickerResult<FileSelector::PickedFile>(
        this, pickLogoFile(), kFilePickerName,
        [](AdminCalendarCreateEventDialog& dialog, const FileSelector::PickedFile& picked) {
            dialog.applyPickedLogo(picked.path, picked.bytes);
        });
}

QCoro::Task<> AdminCalendarCreateEventDialog::openTrainingMultiDatePicker()
{
    // The picker opens on the month of the first day in the list, or on that of the initial date
    // when no day is left.
    const QDate month = m_trainingDates.isEmpty() ? calendar::dayOnly(m_initialDate) : m_trainingDates.first();
    return applyPickerResult<QList<QDate>>(
        this, MultiDatePickerDialog::open(this, m_trainingDates, month), kDaysPickerName,
        [](AdminCalendarCreateEventDialog& dialog, const QList<QDate>& days) {
            // The picked list replaces the old one and may be empty; refresh() then shows the "no
            // date" text and submit() refuses the form.
            dialog.m_trainingDates = days;
            dialog.refresh();
        });
}

QCoro::Task<> AdminCalendarCreateEventDialog::loadExistingLogo()
{
    // Taken before the wait because the dialog may be destroyed while the image loads; after the
    // co_await the members are reached only through this pointer.
    QPointer<AdminCalendarCreateEventDialog> self(this);
    const QImage image = co_await network_image::load(m_existingLogoUrl);
    if (!self || image.isNull()) {
        co_return; // the club logo stays
    }
    // Kept apart from the picked bytes, so a slow load that ends after the user chose a new logo
    // does not replace that logo in the preview.
    self->m_existingLogo = image;
    self->refreshLogoPreview();
}

// ---------------------------------------------------------------------------------------------
// Screen

ChoiceChip* AdminCalendarCreateEventDialog::teamChip(const QString& teamId) const
{
    // The search goes through all levels, as the chips sit in a widget inside the holder.
    // isHidden() looks at the chip's own flag, so a chip is still found while the dialog is not on
    // screen. The id must be given trimmed, as the property is.
    for (ChoiceChip* chip : m_targetHolder->findChildren<ChoiceChip*>()) {
        if (chip->property("teamId").toString() == teamId && !chip->isHidden()) {
            return chip;
        }
    }
    return nullptr;
}

QStringList AdminCalendarCreateEventDialog::targetTexts() const
{
    QStringList texts;
    for (const QLabel* label : m_targetHolder->findChildren<QLabel*>()) {
        if (!label->isHidden()) {
            texts.append(label->text());
        }
    }
    return texts;
}

QStringList AdminCalendarCreateEventDialog::trainingDayTexts() const
{
    return calendar_parts::dayBoxTexts(m_datesList);
}

void AdminCalendarCreateEventDialog::refresh()
{
    // refresh() can be called at any time and must be called after each change of state. It
    // recomputes the whole visibility and leaves the typed texts alone, so nothing the user wrote
    // is lost.
    for (auto it = m_typeButtons.cbegin(); it != m_typeButtons.cend(); ++it) {
        QPushButton* button = it.value();
        const bool selected = it.key() == m_type;
        if (button->property("selected").toBool() != selected) {
            button->setProperty("selected", selected);
            // A style sheet does not look at a dynamic property again when it changes, so the
            // button has to be polished anew. This is done only for buttons whose state really
            // changed.
            button->style()->unpolish(button);
            button->style()->polish(button);
        }
        // With a locked scope only the button of the current type stays enabled, and a click on it
        // has no effect.
        button->setEnabled(!m_lockScope || selected);
    }

    const bool newTraining = isTraining() && !isEditingExistingEvent();
    const QStringList allCategories = categories();
    m_categoryField->setVisible(!isReunion() && !m_lockScope);
    m_categoryField->setEnabled(!allCategories.isEmpty());
    m_categoryField->showValue(m_selectedCategory);
    refreshTarget();
    m_rolesHolder->setVisible(isReunion());
    for (auto it = m_roleChips.cbegin(); it != m_roleChips.cend(); ++it) {
        it.value()->setTicked(m_selectedRoles.contains(it.key()));
    }
    m_datesHolder->setVisible(newTraining);
    m_dateField->setVisible(!newTraining);
    if (newTraining) {
        refreshTrainingDates();
    }

    m_opponentField->setVisible(isMatch());
    m_titleField->setVisible(isMatch() || needsTitle());
    const QString titlePlaceholder = isMatch()   ? QStringLiteral("Competition")
                                     : isRepas() ? QStringLiteral("Titre de l evenement")
                                                 : QStringLiteral("Titre de la reunion");
    // refresh() runs after every click, so the decoration is replaced only when the placeholder
    // really differs.
    if (m_titleField->decoration().placeholder != titlePlaceholder) {
        m_titleField->setDecoration(detail::adminDialogDecoration(titlePlaceholder));
    }
    m_logoBlock->setVisible(isMatch());
    refreshLogoPreview();
    const QString venuePlaceholder = isMatch() ? QStringLiteral("Lieu du match") : QStringLiteral("Lieu");
    if (m_venueField->decoration().placeholder != venuePlaceholder) {
        m_venueField->setDecoration(detail::adminDialogDecoration(venuePlaceholder));
    }
    m_venueField->showValue(m_location);
    m_otherLocationField->setVisible(isOtherLocation());

    m_errorLabel->setText(m_errorText.value_or(QString()));
    m_errorLabel->setVisible(m_errorText.has_value());
}

void AdminCalendarCreateEventDialog::refreshTarget()
{
    auto* layout = static_cast<QVBoxLayout*>(m_targetHolder->layout());
    // The content is rebuilt from nothing on each refresh, so the old lines must go first or they
    // would pile up. This also happens for a meeting, before the early return, so no former target
    // is left in the hidden holder.
    labels::clearLayout(layout);
    m_targetHolder->setVisible(!isReunion());
    if (isReunion()) {
        return;
    }
    const QList<CustomTeamEntry> teams = teamsForSelectedCategory();
    QStringList names;
    for (const CustomTeamEntry& team : teams) {
        names.append(team.name);
    }
    const QString category = m_selectedCategory.value_or(QString()).trimmed();
    const QString noTeam = QStringLiteral("Aucune equipe disponible dans cette categorie.");

    // The lock is tested before the type: even a match shows its target as text here, without
    // chips that could change it.
    if (m_lockScope) {
        QVBoxLayout* lines = nullptr;
        QFrame* box = makeEventInfoBox(m_targetHolder, &lines);
        lines->addWidget(makeEventInfoLine(QStringLiteral("Cible concernee"), false, box));
        lines->addWidget(makeEventInfoLine(
            category.isEmpty() ? QStringLiteral("Evenement lie a l equipe actuelle") : category, true, box));
        if (!names.isEmpty()) {
            lines->addWidget(makeEventInfoLine(names.join(QStringLiteral(", ")), false, box));
        }
        addShown(layout, box);
        return;
    }
    if (isMatch()) {
        addShown(layout, makeEventCaption(QStringLiteral("Equipe concernee"), m_targetHolder));
        if (teams.isEmpty()) {
            addShown(layout, makeEventInfoLine(noTeam, false, m_targetHolder));
            return;
        }
        auto* chips = new QWidget(m_targetHolder);
        auto* flow = new FlowLayout(chips, 8, 8);
        for (const CustomTeamEntry& team : teams) {
            auto* chip = new ChoiceChip(team.name, chips);
            // Property and comparison use the trimmed id, the form in which syncScopeSelection()
            // and selectTeam() store it. The click handler may pass the raw id, since selectTeam()
            // trims it.
            chip->setProperty("teamId", team.id.trimmed());
            chip->setSelected(m_selectedTeamIds.contains(team.id.trimmed()));
            flow->addWidget(chip);
            const QString id = team.id;
            connect(chip, &QAbstractButton::clicked, this, [this, id] { selectTeam(id); });
        }
        addShown(layout, chips);
        return;
    }
    // What remains is a training or a meal. There is nothing to choose, because all the teams of
    // the category are targeted, so the box only names them.
    QVBoxLayout* lines = nullptr;
    QFrame* box = makeEventInfoBox(m_targetHolder, &lines);
    lines->addWidget(makeEventInfoLine(
        isTraining() ? QStringLiteral("Categorie concernee") : QStringLiteral("Categories concernees"), false, box));
    lines->addWidget(makeEventInfoLine(category.isEmpty() ? QStringLiteral("Aucune categorie") : category, true, box));
    lines->addWidget(makeEventInfoLine(names.isEmpty() ? noTeam : names.join(QStringLiteral(", ")), false, box));
    addShown(layout, box);
}

void AdminCalendarCreateEventDialog::refreshTrainingDates()
{
    auto* layout = m_datesList->layout();
    labels::clearLayout(layout);
    // Sorted in a copy for display, so m_trainingDates keeps the order in which the picker
    // returned it.
    QList<QDate> days = m_trainingDates;
    std::sort(days.begin(), days.end());
    addShown(layout, calendar_parts::makeDayBoxes(days, QStringLiteral("Aucune date selectionnee."), m_datesList));
}

void AdminCalendarCreateEventDialog::refreshLogoPreview()
{
    // Sources are tried from the most specific to the most general: the picked bytes, the stored
    // logo, the club logo. Bytes that cannot be decoded give a null image and fall through to the
    // next source.
    QImage image;
    if (m_logoBytes && !m_logoBytes->isEmpty()) {
        image = assets::decodeData(*m_logoBytes);
    }
    if (image.isNull() && !m_existingLogo.isNull()) {
        image = m_existingLogo;
    }
    if (image.isNull()) {
        image = assets::image(QString::fromLatin1(assets::kLogo));
    }
    m_logoPreview->setPixmap(eventLogoPixmap(image));
}

void AdminCalendarCreateEventDialog::arrange(bool wide)
{
    // Resize events come often, so an unchanged width class returns at once. m_arranged lets the
    // very first call through whatever value m_wide starts with.
    if (m_arranged && wide == m_wide) {
        return;
    }
    m_arranged = true;
    m_wide = wide;
    m_columns->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Side by side, both columns share the width equally. Stacked, the stretch is removed so that
    // the shorter column is not forced to the height of the longer one.
    m_columns->setStretchFactor(m_configColumn, wide ? 1 : 0);
    m_columns->setStretchFactor(m_detailsColumn, wide ? 1 : 0);
    m_columns->setSpacing(wide ? 28 : 20);
}

void AdminCalendarCreateEventDialog::resizeEvent(QResizeEvent* event)
{
    // The base class handles the resize first, and contentWidth() is read afterwards. A width of
    // exactly kWideContentWidth already counts as wide.
    AdminDialogFrame::resizeEvent(event);
    arrange(contentWidth() >= kWideContentWidth);
}

bool AdminCalendarCreateEventDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only the line edits of the date and the time are handled here; events of other watched
    // objects go to the base class.
    const bool isDate = watched == m_dateField->lineEdit();
    const bool isTime = watched == m_timeField->lineEdit();
    if (isDate || isTime) {
        // The picker opens on the release of a mouse button, or when Enter or Space is pressed.
        // Other keys pass through, so Tab still moves the focus.
        bool open = event->type() == QEvent::MouseButtonRelease;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            open = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        }
        if (open) {
            if (isDate) {
                pickDate();
            } else {
                pickTime();
            }
            // The event is consumed, so the line edit does not also act on the release or the key
            // that opened the picker.
            return true;
        }
    }
    return AdminDialogFrame::eventFilter(watched, event);
}
