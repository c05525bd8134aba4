#pragma once

#include "pages/members/role_sheet.h"

#include <QList>
#include <QString>
#include <QStringList>

class FilterChip;
class QLabel;
class QVBoxLayout;

// The settings dialogs of the roles "coach", "parent" and "player", opened from the role editor.
// They send nothing: what "Valider" returns reaches the backend only when the editor is saved.
namespace detail {

// One row of the settings lists: a light grey rounded box with a bold title, an optional second
// line and a checkbox or radio button at the end; a click anywhere on the row acts on the control.
class RoleOptionRow : public QWidget {
    Q_OBJECT
public:
    enum class Control { CheckBox, Radio };

    RoleOptionRow(const QString& title, const QString& subtitle, Control control, bool checked,
                  QWidget* parent = nullptr);

    QString title() const { return m_title; }
    void setChecked(bool checked);
    bool isChecked() const;
    QAbstractButton* control() const { return m_control; }

Q_SIGNALS:
    // The user asked for this state of the control.
    void toggled(bool checked);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QAbstractButton* m_control;
};

// "Equipes coachees": category chips (at least one stays selected) and the teams of the selected
// categories with checkboxes. Team ids stay selected when their category is hidden.
class CoachRoleSettingsSheet : public UsersAdminDialogShell {
    Q_OBJECT
public:
    struct Result {
        QStringList categories;
        QStringList teamIds;
        friend bool operator==(const Result&, const Result&) = default;
    };

    CoachRoleSettingsSheet(QList<CoachTeamOption> teams, const QStringList& selectedCategories,
                           const QStringList& selectedTeamIds, QWidget* parent = nullptr);

    // The distinct categories of the teams, by character code (one chip each).
    QStringList categories() const;
    // The teams of the selected categories, in their order.
    QList<CoachTeamOption> visibleTeams() const;
    const QStringList& selectedCategories() const { return m_selectedCategories; }
    const QStringList& selectedTeamIds() const { return m_selectedTeamIds; }

    void setCategorySelected(const QString& category, bool selected);
    void setTeamSelected(const QString& id, bool selected);

    FilterChip* chip(const QString& category) const;
    QList<RoleOptionRow*> teamRows() const;
    QLabel* noTeamsLabel() const { return m_noTeams; }
    QPushButton* validateButton() const { return m_validate; }

private:
    void refresh();

    QList<CoachTeamOption> m_teams;
    QStringList m_selectedCategories;
    QStringList m_selectedTeamIds;
    QList<std::pair<QString, FilterChip*>> m_chips;
    QList<std::pair<QString, RoleOptionRow*>> m_teamRows;
    QWidget* m_teamList;
    QLabel* m_noTeams;
    QPushButton* m_validate;
};

// "Liens parents": the players with checkboxes; "Valider" returns the selected ids (also those of
// no listed player).
class ParentRoleSettingsSheet : public UsersAdminDialogShell {
    Q_OBJECT
public:
    ParentRoleSettingsSheet(const QList<RolePlayerOption>& players, const QStringList& selectedIds,
                            QWidget* parent = nullptr);

    const QStringList& selectedIds() const { return m_selectedIds; }
    void setPlayerSelected(const QString& id, bool selected);
    QList<RoleOptionRow*> playerRows() const;
    QLabel* emptyLabel() const { return m_empty; }
    QPushButton* validateButton() const { return m_validate; }

private:
    QStringList m_selectedIds;
    QList<std::pair<QString, RoleOptionRow*>> m_rows;
    QLabel* m_empty = nullptr;
    QPushButton* m_validate;
};

// "Categorie joueur": one radio row per category; "Valider" returns the chosen category.
class PlayerRoleSettingsSheet : public UsersAdminDialogShell {
    Q_OBJECT
public:
    PlayerRoleSettingsSheet(const QStringList& categories, const QString& selectedCategory,
                            QWidget* parent = nullptr);

    const QString& selectedCategory() const { return m_selectedCategory; }
    void choose(const QString& category);
    QList<RoleOptionRow*> categoryRows() const;
    QLabel* emptyLabel() const { return m_empty; }
    QPushButton* validateButton() const { return m_validate; }

private:
    QString m_selectedCategory;
    QList<std::pair<QString, RoleOptionRow*>> m_rows;
    QLabel* m_empty = nullptr;
    QPushButton* m_validate;
};

// A vertical list of rows, 10 apart, that scrolls beyond `maxHeight`.
QWidget* scrollingRowList(const QList<QWidget*>& rows, int maxHeight, QWidget* parent);

} // namespace detail
