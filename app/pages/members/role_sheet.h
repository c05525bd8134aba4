#pragma once

#include "pages/members/users_admin_dialogs.h"
#include "services/api/custom_team_entry.h"
#include "services/api/player_entry.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class CheckIndicator;
class QPushButton;
class QVBoxLayout;

// The role editor of one member account: which roles it holds, with the coach's categories and
// teams, the player's category and the parent's children.
namespace detail {

// A team a coach can be put in charge of: the trimmed match-data identifier when there is one,
// else the team's own identifier; the team's name; its trimmed category or "Sans categorie".
struct CoachTeamOption {
    QString id;
    QString name;
    QString category;
    friend bool operator==(const CoachTeamOption&, const CoachTeamOption&) = default;
};

// A player a parent account can be linked to: id, "Prenom NOM", trimmed category or
// "Sans categorie".
struct RolePlayerOption {
    QString id;
    QString name;
    QString category;
    friend bool operator==(const RolePlayerOption&, const RolePlayerOption&) = default;
};

// Both option lists, each sorted by category, then by name (character codes).
struct RoleSheetOptions {
    QList<CoachTeamOption> teams;
    QList<RolePlayerOption> players;
};
RoleSheetOptions buildRoleSheetOptions(const QList<CustomTeamEntry>& teams,
                                       const QList<PlayerEntry>& players);

// capitalizeName of the trimmed text.
QString capitalizeWord(const QString& text);

// What the editor starts from: the account's roles and role settings as stored.
struct RoleSheetInput {
    QStringList roles;
    QStringList coachTeamIds;
    QStringList coachCategories;
    QStringList playerCategories;
    QStringList parentChildIds;
};

// What "Enregistrer" gives, and (through roleUpdateFor) what is sent.
struct RoleSheetResult {
    QStringList roles;
    QString coachScope;
    QStringList coachTeamIds;
    QStringList coachCategories;
    QStringList playerCategories;
    QStringList parentChildIds;
    friend bool operator==(const RoleSheetResult&, const RoleSheetResult&) = default;
};

// The values sent for a result: the roles as returned; "coach", "player" and "parent" recognised
// whatever their case; the coach scope "team_selection" and the coach lists only with "coach", the
// player categories only with "player", the children only with "parent"; otherwise empty.
RoleSheetResult roleUpdateFor(const RoleSheetResult& result);

// True when `roles` holds `role` ("coach", "player" or "parent": whatever the case; any other
// name exactly).
bool holdsRole(const QStringList& roles, const QString& role);

// The editor's rows, in order: visitor "Visiteur", player "Joueur", coach "Coach", admin "Admin",
// barman "Barman", parent "Parent", reporter "Reporter".
struct RoleRow {
    QString role;
    QString label;
    bool hasSettings = false;
};
const QList<RoleRow>& roleRows();

// The editor's choices while it is open, and the rules that change them.
class RoleSheetState {
public:
    RoleSheetState(const RoleSheetInput& input, const RoleSheetOptions& options);

    // The ticked roles, in the order they were added (stored names kept as stored).
    const QStringList& selected() const { return m_selected; }
    // Whether the row of `role` is ticked (holdsRole).
    bool isTicked(const QString& role) const { return holdsRole(m_selected, role); }

    // Ticking "visitor" leaves only "visitor"; ticking another role drops "visitor" and adds the
    // role at the end; unticking (or no value) drops the role, and "visitor" comes back when
    // nothing is left.
    void toggle(const QString& role, std::optional<bool> value);
    // Ticks `role` (dropping "visitor") unless it is ticked already.
    void ensureRoleSelected(const QString& role);

    // Every category of the teams and players, without repeats or blanks, by character code.
    QStringList categories() const;

    const QStringList& coachCategories() const { return m_coachCategories; }
    const QStringList& coachTeamIds() const { return m_coachTeamIds; }
    const QStringList& parentChildIds() const { return m_parentChildIds; }
    const QString& playerCategory() const { return m_playerCategory; }
    void setCoachSettings(QStringList categories, QStringList teamIds);
    void setParentChildIds(QStringList ids);
    void setPlayerCategory(QString category);

    // "Enregistrer": the roles ("visitor" when none) and the settings that belong to them.
    RoleSheetResult result() const;

private:
    RoleSheetOptions m_options;
    QStringList m_selected;
    QStringList m_coachCategories;
    QStringList m_coachTeamIds;
    QStringList m_parentChildIds;
    QString m_playerCategory;
};

// One row of the editor: a checkbox and the bold label; for "Joueur", "Coach" and "Parent" a
// settings button ("Parametres") at the end, in the accent colour while the role is ticked. A
// click anywhere on the row asks for the opposite of its value.
class RoleCheckbox : public QWidget {
    Q_OBJECT
public:
    RoleCheckbox(const QString& label, bool value, bool withSettings, QWidget* parent = nullptr);

    void setValue(bool value);
    bool value() const { return m_value; }
    QString label() const { return m_label; }
    CheckIndicator* checkBox() const { return m_box; }
    // Null for rows without settings.
    QAbstractButton* settingsButton() const { return m_settings; }

Q_SIGNALS:
    void changed(bool value);
    void settingsRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    bool m_value = false;
    CheckIndicator* m_box;
    QAbstractButton* m_settings = nullptr;
};

// The role editor dialog "Changer rôle": the heading "ROLES" over the seven rows, "Annuler" and
// "Enregistrer" (which closes with a RoleSheetResult). The settings buttons open the coach, parent
// and player dialogs over it.
class RoleSheet : public UsersAdminDialogShell {
    Q_OBJECT
public:
    RoleSheet(const RoleSheetInput& input, RoleSheetOptions options, QWidget* parent = nullptr);

    const RoleSheetState& state() const { return m_state; }
    RoleCheckbox* row(const QString& role) const;
    QPushButton* saveButton() const { return m_save; }

    // Shows the editor over the window of `host`; yields the result of "Enregistrer", or nothing.
    static QCoro::Task<std::optional<RoleSheetResult>> show(QWidget* host, RoleSheet* sheet);

private:
    void toggle(const QString& role, std::optional<bool> value);
    void refreshRows();
    QCoro::Task<> openSettings(QString role);
    QCoro::Task<> openCoachSettings();
    QCoro::Task<> openParentSettings();
    QCoro::Task<> openPlayerSettings();

    RoleSheetOptions m_options;
    RoleSheetState m_state;
    QList<std::pair<QString, RoleCheckbox*>> m_rows;
    QPushButton* m_save;
};

} // namespace detail
