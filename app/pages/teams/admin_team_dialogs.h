#pragma once

#include "pages/teams/teams_data.h"
#include "services/api/api_service.h"
#include "ui/admin_dialogs.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class ToggleSwitch;

// The dialogs and sheets through which the teams administration changes teams and categories.
// The forms send their own request: a success closes them with true, a failure shows "Erreur API."
// and keeps them open with what was typed; the submit button is disabled while its request runs,
// so one press sends one request. A blank required field sends nothing: the form stays open with
// that field outlined in red and focused.
namespace detail {

// The notice of every failed change.
inline const QString kApiErrorNotice = QStringLiteral("Erreur API.");

// The category choice that stands for "no category" in the edit form (sent as "").
inline const QString kNoCategory = QStringLiteral("Sans categorie");

// The working values a team form opens with.
struct TeamFormValues {
    QString name;
    QString scorencoTeamId;
    // label and value of each category choice ("Sans categorie" carries "").
    QList<std::pair<QString, QString>> categoryOptions;
    QString selectedCategory; // a value of categoryOptions
    bool isScorenco = false;

    friend bool operator==(const TeamFormValues&, const TeamFormValues&) = default;
};
// `categories` as the screen lists them ("Toutes" first). "Senior" is preselected when offered.
TeamFormValues createTeamFormValues(const QStringList& categories);
// The row's values; "Sans categorie" is offered last and stands for an empty category; a category
// that is not offered preselects the first choice.
TeamFormValues editTeamFormValues(const TeamRow& row, const QStringList& categories);

// A full-width tile: the icon in a tinted disc, the label and a chevron; the whole tile reacts.
class TeamActionButton : public QAbstractButton {
    Q_OBJECT
public:
    TeamActionButton(const QString& icon, const QString& label, QWidget* parent = nullptr);
    // Red icon and label (a destructive entry).
    void setDestructive(bool destructive);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    bool m_destructive = false;
};

// The "Ajouter" chooser: closes with the choice made.
class AddChoiceDialog : public AdminDialogFrame {
    Q_OBJECT
public:
    enum class Choice { Team, Category };

    explicit AddChoiceDialog(QWidget* parent = nullptr);

    TeamActionButton* teamTile() const { return m_team; }
    TeamActionButton* categoryTile() const { return m_category; }

private:
    TeamActionButton* m_team = nullptr;
    TeamActionButton* m_category = nullptr;
};

// The create and edit team form.
class TeamFormDialog : public AdminDialogFrame {
    Q_OBJECT
public:
    enum class Mode { Create, Edit };

    // `teamId`: the team an edit saves (unused for a creation).
    TeamFormDialog(Mode mode, ApiService api, const TeamFormValues& values, QString teamId = QString(),
                   QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    AdminTextField* nameField() const { return m_name; }
    AdminComboField* categoryField() const { return m_category; }
    ToggleSwitch* scorencoSwitch() const { return m_switch; }
    AdminTextField* scorencoField() const { return m_scorencoId; }
    QLabel* sourceLabel() const { return m_sourceText; }
    QPushButton* submitButton() const { return m_submit; }

    // What a press of the submit button does: nothing for a blank name, or a missing identifier
    // while the switch is on, or while the request of an earlier press runs.
    QCoro::Task<> submit();

private:
    void showSwitchState();

    Mode m_mode;
    ApiService m_api;
    QString m_teamId;
    AdminTextField* m_name = nullptr;
    AdminComboField* m_category = nullptr;
    ToggleSwitch* m_switch = nullptr;
    QLabel* m_sourceIcon = nullptr;
    QLabel* m_sourceText = nullptr;
    QWidget* m_scorencoBlock = nullptr;
    AdminTextField* m_scorencoId = nullptr;
    QPushButton* m_submit = nullptr;
};

// The create category form.
class CategoryFormDialog : public AdminDialogFrame {
    Q_OBJECT
public:
    explicit CategoryFormDialog(ApiService api, QWidget* parent = nullptr);

    AdminTextField* nameField() const { return m_name; }
    QPushButton* submitButton() const { return m_submit; }

    QCoro::Task<> submit();

private:
    ApiService m_api;
    AdminTextField* m_name = nullptr;
    QPushButton* m_submit = nullptr;
};

// The settings sheet of one category: rename or delete it, or, for a category that only teams
// carry (no identifier), the sentence saying it cannot be changed here.
class CategorySettingsSheet : public QWidget {
    Q_OBJECT
public:
    enum class Choice { Rename, Delete };

    // `categoryId` empty: the read-only sentence.
    CategorySettingsSheet(const QString& categoryName, const QString& categoryId, QWidget* parent = nullptr);

    TeamActionButton* renameEntry() const { return m_rename; }
    TeamActionButton* deleteEntry() const { return m_delete; }
    QLabel* sentenceLabel() const { return m_sentence; }

private:
    TeamActionButton* m_rename = nullptr;
    TeamActionButton* m_delete = nullptr;
    QLabel* m_sentence = nullptr;
};

// The rename sheet: the name field and "Enregistrer".
class RenameCategorySheet : public QWidget {
    Q_OBJECT
public:
    RenameCategorySheet(ApiService api, QString categoryId, const QString& currentName,
                        QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    QPushButton* saveButton() const { return m_save; }

    QCoro::Task<> submit();

private:
    ApiService m_api;
    QString m_categoryId;
    QLineEdit* m_name = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace detail
