/*
 * Runs the dialog that edits a user's roles and turns its outcome into an update.
 * buildRoleSheetOptions() prepares teams and players, RoleSheetState holds the selection and its
 * rules, and RoleSheet draws the rows and passes clicks to the state. Each click goes from
 * RoleCheckbox through the state and back to the rows by refreshRows(). The settings button of a
 * row opens a second dialog in a coroutine, whose answer goes into the state. RoleSheet::show()
 * returns the state's result, and roleUpdateFor() strips the settings of roles that are not held.
 */
#include "pages/members/role_sheet.h"

#include "core/detached_task.h"
#include "pages/members/role_settings_sheets.h"
#include "pages/members/user_labels.h"
#include "ui/check_indicator.h"
#include "ui/icon_button.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace detail {

namespace {

const QString kRoleVisitor = QStringLiteral("visitor");
const QString kRoleCoach = QStringLiteral("coach");
const QString kRolePlayer = QStringLiteral("player");
const QString kRoleParent = QStringLiteral("parent");
const QString kNoCategory = QStringLiteral("Sans categorie");

constexpr int kRoleSheetMaxWidth = 720;
constexpr int kRoleSheetMaxHeight = 860;

// The roles whose rows and settings do not depend on how the name is written.
bool isCaseFreeRole(const QString& role)
{
    return role == kRoleCoach || role == kRolePlayer || role == kRoleParent;
}

// `role` has to be in lower case for the three case-free roles: a stored "Coach" equals "coach",
// but passing "Coach" as `role` falls back to exact comparison. Other roles compare exactly, so a
// stored "Admin" does not equal "admin".
bool sameRole(const QString& stored, const QString& role)
{
    return isCaseFreeRole(role) ? stored.toLower() == role : stored == role;
}

void appendOnce(QStringList& list, const QString& value)
{
    if (!list.contains(value)) {
        list.append(value);
    }
}

// Keeps the first occurrence and the order: {"b", "a", "b"} becomes {"b", "a"}.
QStringList distinct(const QStringList& values)
{
    QStringList result;
    for (const QString& value : values) {
        appendOnce(result, value);
    }
    return result;
}

// Sorts by category, then by name, both by character code. The sort is stable, so options with
// equal category and name keep their incoming order. It works for teams and players because both
// have these two fields.
template <typename Option>
void sortOptions(QList<Option>& options)
{
    std::stable_sort(options.begin(), options.end(), [](const Option& a, const Option& b) {
        if (a.category != b.category) {
            return a.category < b.category;
        }
        return a.name < b.name;
    });
}

// Trimming makes " U11 " and "U11" one category, and a blank one gets a visible name, so it can be
// offered like the others.
QString categoryOrNone(const QString& category)
{
    const QString trimmed = category.trimmed();
    return trimmed.isEmpty() ? kNoCategory : trimmed;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Options and rules

QString capitalizeWord(const QString& text)
{
    return capitalizeName(text.trimmed());
}

RoleSheetOptions buildRoleSheetOptions(const QList<CustomTeamEntry>& teams, const QList<PlayerEntry>& players)
{
    RoleSheetOptions options;
    for (const CustomTeamEntry& team : teams) {
        // The trimmed scorencoTeamId takes precedence as the option's id, and the team's own id is
        // used when it is blank: " 42 " gives "42". Stored coach team ids are compared with this
        // value.
        const QString scorencoId = team.scorencoTeamId.trimmed();
        options.teams.append(
            {scorencoId.isEmpty() ? team.id : scorencoId, team.name, categoryOrNone(team.category)});
    }
    for (const PlayerEntry& player : players) {
        // The outer trim removes the joining space when the first or last name is empty.
        const QString name =
            (capitalizeWord(player.firstName) + QLatin1Char(' ') + player.lastName.toUpper()).trimmed();
        options.players.append({player.id, name, categoryOrNone(player.category)});
    }
    sortOptions(options.teams);
    sortOptions(options.players);
    return options;
}

// Expects `role` spelled as in roleRows(), for the reason given at sameRole().
bool holdsRole(const QStringList& roles, const QString& role)
{
    return std::any_of(roles.begin(), roles.end(),
                       [&role](const QString& stored) { return sameRole(stored, role); });
}

// Copies settings only for roles that are held, so those of a dropped role end up empty. Here
// every role is lowered before the comparison, while the roles themselves go out in their stored
// spelling: {"Coach"} keeps its teams and categories, gets the scope "team_selection" and stays
// "Coach". Without the coach role the scope is an empty string.
RoleSheetResult roleUpdateFor(const RoleSheetResult& result)
{
    QStringList lowered;
    for (const QString& role : result.roles) {
        lowered.append(role.toLower());
    }
    const bool coach = lowered.contains(kRoleCoach);
    RoleSheetResult update;
    update.roles = result.roles;
    update.coachScope = coach ? QStringLiteral("team_selection") : QString();
    if (coach) {
        update.coachTeamIds = result.coachTeamIds;
        update.coachCategories = result.coachCategories;
    }
    if (lowered.contains(kRolePlayer)) {
        update.playerCategories = result.playerCategories;
    }
    if (lowered.contains(kRoleParent)) {
        update.parentChildIds = result.parentChildIds;
    }
    return update;
}

// The order here is the order on screen. A role marked true gets a settings button, so it also
// needs a branch in RoleSheet::openSettings(). The list is built on the first call and lives until
// the program ends, which keeps the returned reference valid.
const QList<RoleRow>& roleRows()
{
    static const QList<RoleRow> rows{
        {kRoleVisitor, QStringLiteral("Visiteur"), false},
        {kRolePlayer, QStringLiteral("Joueur"), true},
        {kRoleCoach, QStringLiteral("Coach"), true},
        {QStringLiteral("admin"), QStringLiteral("Admin"), false},
        {QStringLiteral("barman"), QStringLiteral("Barman"), false},
        {kRoleParent, QStringLiteral("Parent"), true},
        {QStringLiteral("reporter"), QStringLiteral("Reporter"), false},
    };
    return rows;
}

RoleSheetState::RoleSheetState(const RoleSheetInput& input, const RoleSheetOptions& options)
    : m_options(options)
    , m_selected(distinct(input.roles))
    , m_coachCategories(distinct(input.coachCategories))
    , m_coachTeamIds(distinct(input.coachTeamIds))
    , m_parentChildIds(distinct(input.parentChildIds))
{
    // A user without roles counts as a visitor; toggle() keeps up the same rule, so the selection
    // is not empty afterwards.
    if (m_selected.isEmpty()) {
        m_selected.append(kRoleVisitor);
    }
    // The dialog edits a single player category, so the first stored one is used and the others
    // are left out of the result.
    if (!input.playerCategories.isEmpty()) {
        m_playerCategory = input.playerCategories.first();
    }
    // Teams without categories: the categories come from the teams that match. If ids "1" and "2"
    // belong to "U9" and "U11", both are added, in the order of the options.
    if (m_coachCategories.isEmpty() && !m_coachTeamIds.isEmpty()) {
        for (const CoachTeamOption& team : m_options.teams) {
            if (m_coachTeamIds.contains(team.id)) {
                appendOnce(m_coachCategories, team.category);
            }
        }
    }
    // The defaults come after the derivation above; the other way round, all categories would be
    // filled in first and the teams would have no say.
    const QStringList all = categories();
    if (m_coachCategories.isEmpty()) {
        m_coachCategories = all;
    }
    if (m_playerCategory.isEmpty() && !all.isEmpty()) {
        m_playerCategory = all.first();
    }
}

// A missing value counts as false and removes the role. "visitor" excludes the others: {"visitor"}
// plus "coach" gives {"coach"}, removing "coach" brings back {"visitor"}, and selecting "visitor"
// drops the rest.
void RoleSheetState::toggle(const QString& role, std::optional<bool> value)
{
    if (value.value_or(false)) {
        if (role == kRoleVisitor) {
            m_selected = {kRoleVisitor};
            return;
        }
        m_selected.removeAll(kRoleVisitor);
        // Checked by sameRole(), so a stored "Coach" is not joined by a second "coach".
        if (!holdsRole(m_selected, role)) {
            m_selected.append(role);
        }
        return;
    }
    // Removes each spelling that counts as this role, for example both "Coach" and "coach".
    // Deselecting a lone "visitor" empties the list, and the next step puts it back.
    m_selected.removeIf([&role](const QString& stored) { return sameRole(stored, role); });
    if (m_selected.isEmpty()) {
        m_selected.append(kRoleVisitor);
    }
}

// Unlike toggle(), this leaves the list as it is when the role is already held, so opening
// settings does not disturb the other roles.
void RoleSheetState::ensureRoleSelected(const QString& role)
{
    if (!holdsRole(m_selected, role)) {
        m_selected.removeAll(kRoleVisitor);
        m_selected.append(role);
    }
}

// Joins the categories of teams and players, so one that has players but no team can still be
// chosen. Sorted by character code: "Sans categorie" comes before "U11", and "U11" before "U9".
QStringList RoleSheetState::categories() const
{
    QStringList result;
    auto add = [&result](const QString& category) {
        if (!category.trimmed().isEmpty()) {
            appendOnce(result, category);
        }
    };
    for (const CoachTeamOption& team : m_options.teams) {
        add(team.category);
    }
    for (const RolePlayerOption& player : m_options.players) {
        add(player.category);
    }
    std::sort(result.begin(), result.end());
    return result;
}

// Replaces both lists as they come, without the defaults of the constructor.
void RoleSheetState::setCoachSettings(QStringList categories, QStringList teamIds)
{
    m_coachCategories = distinct(categories);
    m_coachTeamIds = distinct(teamIds);
}

void RoleSheetState::setParentChildIds(QStringList ids)
{
    m_parentChildIds = distinct(ids);
}

void RoleSheetState::setPlayerCategory(QString category)
{
    m_playerCategory = std::move(category);
}

// Settings of unticked roles stay in the state and are merely left out here, so ticking the role
// again in the same dialog brings them back. The scope is set whatever the roles are;
// roleUpdateFor() empties it for users who are not coaches.
RoleSheetResult RoleSheetState::result() const
{
    RoleSheetResult result;
    result.roles = m_selected.isEmpty() ? QStringList{kRoleVisitor} : m_selected;
    result.coachScope = QStringLiteral("team_selection");
    if (holdsRole(result.roles, kRoleCoach)) {
        result.coachTeamIds = m_coachTeamIds;
        result.coachCategories = m_coachCategories;
    }
    // A blank category leaves playerCategories empty, even when the player role is held.
    const QString playerCategory = m_playerCategory.trimmed();
    if (holdsRole(result.roles, kRolePlayer) && !playerCategory.isEmpty()) {
        result.playerCategories = {playerCategory};
    }
    if (holdsRole(result.roles, kRoleParent)) {
        result.parentChildIds = m_parentChildIds;
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Row

RoleCheckbox::RoleCheckbox(const QString& label, bool value, bool withSettings, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_value(value)
    , m_box(new CheckIndicator(CheckIndicator::Shape::Box, this))
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(46);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 2, 8, 2);
    row->setSpacing(12);
    m_box->setChecked(value);
    m_box->setAccessibleName(label);
    // The box shows the value; a click on it asks for the opposite like a click on the row.
    connect(m_box, &QAbstractButton::clicked, this, [this] {
        // The box has already flipped itself, so it is set back to m_value. It changes for good
        // when RoleSheet calls setValue(), after the role rules have been applied.
        m_box->setChecked(m_value);
        Q_EMIT changed(!m_value);
    });
    row->addWidget(m_box);
    auto* text = new TextLabel(label, this);
    QFont f = text->font();
    f.setPixelSize(15);
    f.setWeight(QFont::Bold);
    text->setFont(f);
    text->setProperty("textStyle", "sheetRowText");
    // Lets clicks on the text through to the row, which handles them in mouseReleaseEvent.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(text, 1);
    if (withSettings) {
        auto* settings =
            new IconButton(QStringLiteral("settings"), theme::textMuted, QStringLiteral("Parametres"), this);
        connect(settings, &QAbstractButton::clicked, this, &RoleCheckbox::settingsRequested);
        row->addWidget(settings);
        m_settings = settings;
    }
    // Runs after the settings button exists, so that the icon, created in the muted colour, turns
    // red for a ticked role.
    setValue(value);
}

// Emits no changed signal, so RoleSheet::refreshRows() can call it on all rows without starting
// another toggle.
void RoleCheckbox::setValue(bool value)
{
    m_value = value;
    m_box->setChecked(value);
    if (auto* settings = qobject_cast<IconButton*>(m_settings)) {
        settings->setColor(value ? theme::clubRed : theme::textMuted);
    }
    update();
}

void RoleCheckbox::mouseReleaseEvent(QMouseEvent* event)
{
    // Clicks on the box or the settings button are taken by those buttons, so this handles the
    // rest of the row. A release outside it does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT changed(!m_value);
    }
    event->accept();
}

void RoleCheckbox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_value ? theme::clubRedTint : theme::fieldFill;
    // A ticked row gets a faint red outline: an alpha of 70 out of 255 is about 27 % opacity.
    painter.setPen(QPen(m_value
                            ? QColor(theme::clubRed.red(), theme::clubRed.green(), theme::clubRed.blue(), 70)
                            : theme::cardBorder,
                        1.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

// ---------------------------------------------------------------------------------------------
// Dialog

RoleSheet::RoleSheet(const RoleSheetInput& input, RoleSheetOptions options, QWidget* parent)
    : UsersAdminDialogShell(
          QStringLiteral("admin_panel_settings"), theme::clubRedTint, theme::clubRed,
          QStringLiteral("Changer rôle"),
          QStringLiteral("Ajustez les droits et les parametres associes a ce compte utilisateur."), parent)
    , m_options(std::move(options))
    , m_state(input, m_options)
{
    bodyLayout()->setSpacing(8);
    bodyLayout()->addWidget(new AdminDialogSectionTitle(QStringLiteral("ROLES"), this));
    // The rows start from the state, not from the raw input, so a user without roles already shows
    // as a visitor.
    for (const RoleRow& spec : roleRows()) {
        auto* row = new RoleCheckbox(spec.label, m_state.isTicked(spec.role), spec.hasSettings, this);
        row->setObjectName(QStringLiteral("role_") + spec.role);
        const QString role = spec.role;
        connect(row, &RoleCheckbox::changed, this, [this, role](bool value) { toggle(role, value); });
        connect(row, &RoleCheckbox::settingsRequested, this,
                [this, role] { detachTask(openSettings(role)); });
        bodyLayout()->addWidget(row);
        m_rows.append({role, row});
    }
    m_save = addFilledButton(QStringLiteral("Enregistrer"));
    // Has to pass a RoleSheetResult, the exact type that show() looks for.
    connect(m_save, &QPushButton::clicked, this, [this] { closeWith(m_state.result()); });
}

// Compares the name exactly as in roleRows() and returns null for an unknown role.
RoleCheckbox* RoleSheet::row(const QString& role) const
{
    for (const auto& [name, row] : m_rows) {
        if (name == role) {
            return row;
        }
    }
    return nullptr;
}

// Gives nullopt when the overlay does not open, when it closes without a value and when the value
// has another type.
QCoro::Task<std::optional<RoleSheetResult>> RoleSheet::show(QWidget* host, RoleSheet* sheet)
{
    OverlayDialog::Options options = AdminDialogFrame::overlayOptions(kRoleSheetMaxWidth);
    options.maxHeight = kRoleSheetMaxHeight;
    OverlayDialog* overlay = OverlayDialog::open(host, sheet, options);
    if (overlay == nullptr) {
        co_return std::nullopt;
    }
    sheet->setFocus(Qt::OtherFocusReason);
    const std::optional<std::any> outcome = co_await overlay->result();
    if (outcome) {
        // The pointer form of any_cast returns null on a type mismatch, where the reference form
        // would throw.
        if (const auto* result = std::any_cast<RoleSheetResult>(&*outcome)) {
            co_return *result;
        }
    }
    co_return std::nullopt;
}

// One click can change several rows, for example ticking "coach" unticks "visitor", so all of them
// are refreshed.
void RoleSheet::toggle(const QString& role, std::optional<bool> value)
{
    m_state.toggle(role, value);
    refreshRows();
}

void RoleSheet::refreshRows()
{
    for (const auto& [role, row] : m_rows) {
        row->setValue(m_state.isTicked(role));
    }
}

// The role is ticked before its dialog opens and stays ticked if that dialog is cancelled. `role`
// is taken by value, so the coroutine holds its own copy and does not depend on the lambda that
// started it.
QCoro::Task<> RoleSheet::openSettings(QString role)
{
    m_state.ensureRoleSelected(role);
    refreshRows();
    if (role == kRoleCoach) {
        co_await openCoachSettings();
    } else if (role == kRoleParent) {
        co_await openParentSettings();
    } else if (role == kRolePlayer) {
        co_await openPlayerSettings();
    }
}

QCoro::Task<> RoleSheet::openCoachSettings()
{
    // The sheet can be destroyed while the second dialog is open. The coroutine would then resume
    // with a dangling `this`, so the guard is checked before a member is touched.
    QPointer<RoleSheet> self(this);
    auto* sheet =
        new CoachRoleSettingsSheet(m_options.teams, m_state.coachCategories(), m_state.coachTeamIds());
    const auto result = co_await showUsersDialog<CoachRoleSettingsSheet::Result>(this, sheet);
    if (!self) {
        co_return;
    }
    // Without a result the earlier settings remain. The rows show roles alone, so new settings
    // need no refresh.
    if (result) {
        m_state.setCoachSettings(result->categories, result->teamIds);
    }
}

QCoro::Task<> RoleSheet::openParentSettings()
{
    QPointer<RoleSheet> self(this);
    auto* sheet = new ParentRoleSettingsSheet(m_options.players, m_state.parentChildIds());
    const auto result = co_await showUsersDialog<QStringList>(this, sheet);
    if (!self) {
        co_return;
    }
    // An empty list is a valid answer and clears the links; a missing result leaves them alone.
    if (result) {
        m_state.setParentChildIds(*result);
    }
}

QCoro::Task<> RoleSheet::openPlayerSettings()
{
    QPointer<RoleSheet> self(this);
    // Offers the joined categories of teams and players, and the state's current choice as the
    // preselected row.
    auto* sheet = new PlayerRoleSettingsSheet(m_state.categories(), m_state.playerCategory());
    const auto result = co_await showUsersDialog<QString>(this, sheet);
    if (!self) {
        co_return;
    }
    if (result) {
        m_state.setPlayerCategory(*result);
    }
}

} // namespace detail
