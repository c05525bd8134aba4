/*
 * Builds the settings dialogs for the coach, parent and player roles, along with the row and the
 * height-limited list they share. The dialogs own the selection and a row merely displays it: a
 * click makes the row emit toggled with the wanted state, the dialog changes its own list or
 * string, then writes the outcome back to its rows with setChecked. "Valider" closes the dialog
 * with the current selection, which RoleSheet awaits. Incoming id and category lists lose their
 * duplicates on entry, so later code can treat them as ordered sets.
 */
#include "pages/members/role_settings_sheets.h"

#include "ui/check_indicator.h"
#include "ui/filter_chip.h"
#include "ui/flow_layout.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace detail {

namespace {

constexpr int kCoachTeamsMaxHeight = 360;
constexpr int kParentPlayersMaxHeight = 420;
constexpr int kPlayerCategoriesMaxHeight = 360;
constexpr int kSettingsRowSpacing = 10;

// A list of rows that is as high as its rows, up to a limit, and scrolls beyond it.
class BoundedRowList : public QScrollArea {
public:
    // The content widget starts without a parent and belongs to the scroll area once setWidget()
    // has run. The rows may come without a parent too, because adding them to the layout moves
    // them into the content widget.
    BoundedRowList(const QList<QWidget*>& rows, int maxHeight, QWidget* parent)
        : QScrollArea(parent)
        , m_maxHeight(maxHeight)
        , m_content(new QWidget)
    {
        setFrameShape(QFrame::NoFrame);
        // With horizontal scrolling off, the content has to follow the width of the viewport,
        // which this setting makes it do.
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        theme::setStyleProperty(this, "variant", QStringLiteral("transparent"));
        viewport()->setAutoFillBackground(false);
        m_content->setAutoFillBackground(false);
        auto* column = new QVBoxLayout(m_content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(kSettingsRowSpacing);
        for (QWidget* row : rows) {
            column->addWidget(row);
        }
        // The stretch takes up spare height, so the rows keep their own height instead of being
        // pulled apart.
        column->addStretch(1);
        setWidget(m_content);
        m_content->setAutoFillBackground(false); // setWidget() turned it on
        m_content->installEventFilter(this);
        fitHeight();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt posts a LayoutRequest to the content widget when a row is shown, hidden or changes
        // its size hint. This is how the list follows CoachRoleSettingsSheet::refresh() without
        // being called by it.
        if (watched == m_content && event->type() == QEvent::LayoutRequest) {
            fitHeight();
        }
        // QScrollArea watches the same widget for resizes to update its scroll bars, so the event
        // must reach the base class.
        return QScrollArea::eventFilter(watched, event);
    }

private:
    // Sums the size hints of the rows that are not hidden and the gaps between them, then caps the
    // sum. With a limit of 360, three rows of 60 give 180 + 2 * 10 = 200 and fit; six give 360 +
    // 50 = 410, so the list stays at 360 and scrolls.
    void fitHeight()
    {
        int height = 0;
        int shown = 0;
        const auto* column = static_cast<QVBoxLayout*>(m_content->layout());
        for (int i = 0; i < column->count(); ++i) {
            // The stretch at the end is a layout item without a widget, hence the null check
            // below.
            QWidget* row = column->itemAt(i)->widget();
            // isHidden() rather than isVisible(), because the height is also measured in the
            // constructor, when nothing is on screen yet and isVisible() would be false for every
            // row.
            if (row != nullptr && !row->isHidden()) {
                height += row->sizeHint().height();
                ++shown;
            }
        }
        // Without the lower bound of 0, a list with no shown row would count minus one gap and get
        // a height of -10.
        height += std::max(0, shown - 1) * kSettingsRowSpacing;
        setFixedHeight(std::min(m_maxHeight, height));
    }

    int m_maxHeight;
    QWidget* m_content;
};

QLabel* settingsMessage(const QString& text, Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new TextLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    label->setProperty("textStyle", "sheetEmpty");
    return label;
}

// Drops the key of each pair and keeps the order, so the result follows the options the dialog was
// given.
template <typename Rows>
QList<RoleOptionRow*> rowsOf(const Rows& pairs)
{
    QList<RoleOptionRow*> rows;
    for (const auto& pair : pairs) {
        rows.append(pair.second);
    }
    return rows;
}

// Treats the list as an ordered set: selecting a value twice keeps one entry, and deselecting a
// missing value changes nothing. From {"U9", "U11"}, selecting "U9" leaves the list as it is,
// while deselecting it gives {"U11"}.
void toggleIn(QStringList& list, const QString& value, bool selected)
{
    if (selected) {
        if (!list.contains(value)) {
            list.append(value);
        }
    } else {
        list.removeAll(value);
    }
}

} // namespace

QWidget* scrollingRowList(const QList<QWidget*>& rows, int maxHeight, QWidget* parent)
{
    return new BoundedRowList(rows, maxHeight, parent);
}

// ---------------------------------------------------------------------------------------------
// Row

RoleOptionRow::RoleOptionRow(const QString& title, const QString& subtitle, Control control, bool checked,
                             QWidget* parent)
    : QWidget(parent)
    , m_title(title)
{
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 12, 10);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new TextLabel(title, this);
    titleLabel->setProperty("textStyle", "sheetItemTitle");
    // The label lets the mouse through, so a click on the text lands on the row and reaches
    // mouseReleaseEvent.
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto* second = new TextLabel(subtitle, this);
        second->setProperty("textStyle", "pageHint");
        second->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(second);
    }
    // A radio button stands before the texts and a checkbox after them; the stretch of 1 gives the
    // texts the remaining width in both cases.
    if (control == Control::Radio) {
        m_control = new CheckIndicator(CheckIndicator::Shape::Radio, this);
        row->addWidget(m_control);
        row->addLayout(texts, 1);
    } else {
        m_control = new CheckIndicator(CheckIndicator::Shape::Box, this);
        row->addLayout(texts, 1);
        row->addWidget(m_control);
    }
    // The indicator is built without a text, so assistive tools get the row title as its name.
    m_control->setAccessibleName(title);
    m_control->setCursor(Qt::PointingHandCursor);
    m_control->setChecked(checked);
    // The control shows the owner's state; a click on it asks like a click on the row.
    connect(m_control, &QAbstractButton::clicked, this, [this] {
        // A checkable button has already flipped when clicked arrives, so isChecked() is the
        // wanted state. It is put back until the owner decides: an unchecked box reads true here,
        // returns to false, and toggled(true) goes out. setChecked() does not emit clicked, so
        // this cannot call itself.
        const bool wanted = m_control->isChecked();
        m_control->setChecked(!wanted);
        Q_EMIT toggled(wanted);
    });
}

void RoleOptionRow::setChecked(bool checked)
{
    m_control->setChecked(checked);
}

bool RoleOptionRow::isChecked() const
{
    return m_control->isChecked();
}

void RoleOptionRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The button can be released far from where it was pressed; dragging off the row before
    // letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // Only asks for the opposite state. The control changes when the owner answers with
        // setChecked().
        Q_EMIT toggled(!m_control->isChecked());
    }
    event->accept();
}

void RoleOptionRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::cardBorder, 1.0));
    painter.setBrush(theme::fieldFill);
    // The half-pixel inset keeps the 1 px outline within the widget: on a row 300 wide it runs
    // from 0.5 to 299.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
}

// ---------------------------------------------------------------------------------------------
// Coach

CoachRoleSettingsSheet::CoachRoleSettingsSheet(QList<CoachTeamOption> teams,
                                               const QStringList& selectedCategories,
                                               const QStringList& selectedTeamIds, QWidget* parent)
    : UsersAdminDialogShell(
          QStringLiteral("groups"), theme::clubRedTint, theme::clubRed, QStringLiteral("Equipes coachees"),
          QStringLiteral("Definissez les categories et equipes rattachees au role coach."), parent)
    , m_teams(std::move(teams))
{
    for (const QString& category : selectedCategories) {
        toggleIn(m_selectedCategories, category, true);
    }
    for (const QString& id : selectedTeamIds) {
        toggleIn(m_selectedTeamIds, id, true);
    }
    // Team ids without categories would leave the chosen teams hidden, so the categories are taken
    // from those teams. If the selected ids belong to one "U11" and one "U13" team, both
    // categories are switched on.
    if (m_selectedCategories.isEmpty() && !m_selectedTeamIds.isEmpty()) {
        for (const CoachTeamOption& team : m_teams) {
            if (m_selectedTeamIds.contains(team.id)) {
                toggleIn(m_selectedCategories, team.category, true);
            }
        }
    }
    // Still empty when there are no ids or none matches a listed team; then all categories are
    // selected. Without teams categories() is empty as well, and the selection stays empty.
    if (m_selectedCategories.isEmpty()) {
        m_selectedCategories = categories();
    }

    bodyLayout()->addWidget(new AdminDialogSectionTitle(QStringLiteral("CATEGORIES"), this));
    auto* chips = new QWidget(this);
    auto* flow = new FlowLayout(chips, 8, 8);
    for (const QString& category : categories()) {
        auto* chip = new FilterChip(category, chips);
        flow->addWidget(chip);
        // The chip's state is read at the time of the click, and refresh() sets the new one
        // afterwards.
        connect(chip, &QAbstractButton::clicked, this,
                [this, category, chip] { setCategorySelected(category, !chip->isSelected()); });
        m_chips.append({category, chip});
    }
    bodyLayout()->addWidget(chips);

    bodyLayout()->addWidget(new AdminDialogSectionTitle(QStringLiteral("EQUIPES"), this));
    QList<QWidget*> rows;
    for (const CoachTeamOption& team : m_teams) {
        auto* row = new RoleOptionRow(team.name, team.category, RoleOptionRow::Control::CheckBox,
                                      m_selectedTeamIds.contains(team.id));
        // The lambda outlives the loop, so it captures a copy of the id and not the reference to
        // the team.
        const QString id = team.id;
        connect(row, &RoleOptionRow::toggled, this,
                [this, id](bool checked) { setTeamSelected(id, checked); });
        rows.append(row);
        // One entry per team, in the order of m_teams. refresh() relies on equal indexes in both
        // lists.
        m_teamRows.append({id, row});
    }
    m_teamList = scrollingRowList(rows, kCoachTeamsMaxHeight, this);
    bodyLayout()->addWidget(m_teamList);
    m_noTeams =
        settingsMessage(QStringLiteral("Aucune equipe dans les categories choisies."), Qt::AlignLeft, this);
    bodyLayout()->addWidget(m_noTeams);

    m_validate = addFilledButton(QStringLiteral("Valider"));
    // m_selectedTeamIds goes back whole, so it may hold ids whose rows are hidden at that moment.
    // RoleSheet::openCoachSettings() waits for this same Result type.
    connect(m_validate, &QPushButton::clicked, this, [this] {
        closeWith(Result{m_selectedCategories, m_selectedTeamIds});
    });
    // Has to come last: it touches the chips, rows, list and message, and the rows must already
    // sit in the list, since showing a widget without a parent opens it as a window.
    refresh();
}

// Sorting compares character codes, not numbers: "U9", "U13", "U11" become "U11", "U13", "U9".
QStringList CoachRoleSettingsSheet::categories() const
{
    QStringList result;
    for (const CoachTeamOption& team : m_teams) {
        toggleIn(result, team.category, true);
    }
    std::sort(result.begin(), result.end());
    return result;
}

// Uses the same test as refresh(), so the result matches the rows left showing.
QList<CoachTeamOption> CoachRoleSettingsSheet::visibleTeams() const
{
    QList<CoachTeamOption> visible;
    for (const CoachTeamOption& team : m_teams) {
        if (m_selectedCategories.contains(team.category)) {
            visible.append(team);
        }
    }
    return visible;
}

// Deselecting the last category leaves the list unchanged: with {"U9"} the size is 1 and nothing
// is removed. refresh() runs even then, to set the chips back to the stored selection. Team ids
// are not touched here.
void CoachRoleSettingsSheet::setCategorySelected(const QString& category, bool selected)
{
    if (selected) {
        toggleIn(m_selectedCategories, category, true);
    } else if (m_selectedCategories.size() > 1) {
        // At least one category stays selected.
        m_selectedCategories.removeAll(category);
    }
    refresh();
}

void CoachRoleSettingsSheet::setTeamSelected(const QString& id, bool selected)
{
    toggleIn(m_selectedTeamIds, id, selected);
    refresh();
}

// Returns null for a category that no team has.
FilterChip* CoachRoleSettingsSheet::chip(const QString& category) const
{
    for (const auto& [name, chip] : m_chips) {
        if (name == category) {
            return chip;
        }
    }
    return nullptr;
}

QList<RoleOptionRow*> CoachRoleSettingsSheet::teamRows() const
{
    return rowsOf(m_teamRows);
}

// Brings the whole dialog in line with the two selection lists, so the setters change a list and
// then call this. Rows of unselected categories are hidden, not removed, which keeps the indexes
// of m_teams and m_teamRows equal. When no team is left to show, the message takes the place of
// the list.
void CoachRoleSettingsSheet::refresh()
{
    for (const auto& [category, chip] : m_chips) {
        chip->setSelected(m_selectedCategories.contains(category));
    }
    bool anyVisible = false;
    for (int i = 0; i < m_teams.size(); ++i) {
        const bool visible = m_selectedCategories.contains(m_teams.at(i).category);
        RoleOptionRow* row = m_teamRows.at(i).second;
        row->setVisible(visible);
        row->setChecked(m_selectedTeamIds.contains(m_teams.at(i).id));
        anyVisible = anyVisible || visible;
    }
    m_teamList->setVisible(anyVisible);
    m_noTeams->setVisible(!anyVisible);
}

// ---------------------------------------------------------------------------------------------
// Parent

ParentRoleSettingsSheet::ParentRoleSettingsSheet(const QList<RolePlayerOption>& players,
                                                 const QStringList& selectedIds, QWidget* parent)
    : UsersAdminDialogShell(QStringLiteral("family_restroom"), theme::clubRedTint, theme::clubRed,
                            QStringLiteral("Liens parents"),
                            QStringLiteral("Selectionnez les enfants associes a ce compte parent."), parent)
{
    for (const QString& id : selectedIds) {
        toggleIn(m_selectedIds, id, true);
    }
    bodyLayout()->addWidget(new AdminDialogSectionTitle(QStringLiteral("JOUEURS"), this));
    // Just one of the two branches runs: without players m_rows stays empty, and with players
    // m_empty stays null.
    if (players.isEmpty()) {
        m_empty = settingsMessage(QStringLiteral("Aucun joueur disponible."), Qt::AlignCenter, this);
        bodyLayout()->addWidget(m_empty);
    } else {
        QList<QWidget*> rows;
        for (const RolePlayerOption& player : players) {
            auto* row = new RoleOptionRow(player.name, player.category, RoleOptionRow::Control::CheckBox,
                                          m_selectedIds.contains(player.id));
            const QString id = player.id;
            connect(row, &RoleOptionRow::toggled, this,
                    [this, id](bool checked) { setPlayerSelected(id, checked); });
            rows.append(row);
            m_rows.append({id, row});
        }
        bodyLayout()->addWidget(scrollingRowList(rows, kParentPlayersMaxHeight, this));
    }
    m_validate = addFilledButton(QStringLiteral("Valider"));
    connect(m_validate, &QPushButton::clicked, this, [this] { closeWith(m_selectedIds); });
}

// The rows must be written back because a clicked row has reset its control and waits for the
// answer. Going through all of them also covers calls that come from code and not from a click.
void ParentRoleSettingsSheet::setPlayerSelected(const QString& id, bool selected)
{
    toggleIn(m_selectedIds, id, selected);
    for (const auto& [rowId, row] : m_rows) {
        row->setChecked(m_selectedIds.contains(rowId));
    }
}

QList<RoleOptionRow*> ParentRoleSettingsSheet::playerRows() const
{
    return rowsOf(m_rows);
}

// ---------------------------------------------------------------------------------------------
// Player

PlayerRoleSettingsSheet::PlayerRoleSettingsSheet(const QStringList& categories,
                                                 const QString& selectedCategory, QWidget* parent)
    : UsersAdminDialogShell(QStringLiteral("sports_soccer"), theme::clubRedTint, theme::clubRed,
                            QStringLiteral("Categorie joueur"),
                            QStringLiteral("Choisissez la categorie associee au role joueur."), parent)
    , m_selectedCategory(selectedCategory)
{
    // A blank selection falls back to the first category, so a row is checked at the start. A
    // selected category missing from the list is kept: no row is checked, and "Valider" returns it
    // unless another is chosen.
    if (m_selectedCategory.trimmed().isEmpty() && !categories.isEmpty()) {
        m_selectedCategory = categories.first();
    }
    bodyLayout()->addWidget(new AdminDialogSectionTitle(QStringLiteral("CATEGORIES"), this));
    if (categories.isEmpty()) {
        m_empty = settingsMessage(QStringLiteral("Aucune categorie disponible."), Qt::AlignLeft, this);
        bodyLayout()->addWidget(m_empty);
    } else {
        QList<QWidget*> rows;
        for (const QString& category : categories) {
            auto* row = new RoleOptionRow(category, QString(), RoleOptionRow::Control::Radio,
                                          category == m_selectedCategory);
            // The wanted state is ignored on purpose of the radio logic: a click on the checked
            // row asks for false, but choosing the same category again keeps it checked, so a
            // click cannot clear the choice.
            connect(row, &RoleOptionRow::toggled, this, [this, category] { choose(category); });
            rows.append(row);
            m_rows.append({category, row});
        }
        bodyLayout()->addWidget(scrollingRowList(rows, kPlayerCategoriesMaxHeight, this));
    }
    m_validate = addFilledButton(QStringLiteral("Valider"));
    connect(m_validate, &QPushButton::clicked, this, [this] { closeWith(m_selectedCategory); });
}

// Makes the rows exclusive by rewriting them all: the one whose name matches is checked, and the
// previous one is cleared in the same pass.
void PlayerRoleSettingsSheet::choose(const QString& category)
{
    m_selectedCategory = category;
    for (const auto& [name, row] : m_rows) {
        row->setChecked(name == m_selectedCategory);
    }
}

QList<RoleOptionRow*> PlayerRoleSettingsSheet::categoryRows() const
{
    return rowsOf(m_rows);
}

} // namespace detail
