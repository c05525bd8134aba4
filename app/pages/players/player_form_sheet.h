#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the players page's form gives back: the normalised identity of a player record.
struct PlayerDraft {
    QString firstName; // lower case, first character upper case
    QString lastName;  // upper case
    QString gender;
    QString category;
    QString teamId;    // always the one the page handed in
    QString birthDate; // yyyy-MM-dd, or empty
};

namespace detail {

// Rewrites of the two name fields as the user types; the caret stays where the edit left it.
struct NameEditValue {
    QString text;
    int cursor = 0;
    int selectionStart = -1; // -1: no selection
    int selectionLength = 0;
};
// The whole last name in upper case.
NameEditValue formatPlayerLastName(const NameEditValue& value);
// A non-empty first name in lower case with its very first character in upper case.
NameEditValue formatPlayerFirstName(const NameEditValue& value);

// "H" is "Masculin", "F" is "Feminin", empty is "Masculin"; any other word stays as stored.
QString playerFormGender(const QString& stored);
// The category the form starts on: the stored one when offered, else "Senior" when offered, else
// the first offer; with no offer at all, "Senior".
QString playerFormCategory(const QString& stored, const QStringList& categories);
// A stored birth date read as an ISO 8601 calendar date; nothing when blank or unreadable.
std::optional<QDate> parsePlayerBirthDate(const QString& stored);
// The bounds of the birth-date calendar on `today`: 1 January forty years back, today, and the day
// and month of today twelve years back as the date it opens on.
struct BirthDateBounds {
    QDate first;
    QDate initial;
    QDate last;
};
BirthDateBounds playerBirthDateBounds(QDate today);

} // namespace detail

// The bottom-sheet form of the players page to create a player record or edit its identity: last
// name, first name, category, gender and birth date. It talks to no backend: "Creer" (or
// "Enregistrer" when editing) closes its sheet with a PlayerDraft, "Annuler" without a result.
//
//   auto result = co_await BottomSheet::show(this, new PlayerFormSheet(teamId, ...), options);
//   if (result && result->has_value()) { auto draft = std::any_cast<PlayerDraft>(**result); ... }
class PlayerFormSheet : public QWidget {
    Q_OBJECT
public:
    PlayerFormSheet(QString teamId, QString firstName, QString lastName, QString gender, QString category,
                    QString birthDate, QStringList categories, bool editing, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLineEdit* lastNameField() const { return m_lastName; }
    QLineEdit* firstNameField() const { return m_firstName; }
    QComboBox* categoryBox() const { return m_categoryBox; }
    QComboBox* genderBox() const { return m_genderBox; }
    QPushButton* birthDateButton() const { return m_birthDateButton; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* submitButton() const { return m_submit; }

    QString gender() const { return m_gender; }
    QString category() const { return m_category; }
    std::optional<QDate> birthDate() const { return m_birthDate; }
    // The draft that "Creer" would give now; nothing (and the error shown) when a name is blank.
    std::optional<PlayerDraft> submit();

Q_SIGNALS:
    // Emitted by submit() with the draft it closes the sheet with.
    void submitted(const PlayerDraft& draft);

private:
    void pickBirthDate();
    void refreshBirthDate();
    void close(std::optional<PlayerDraft> draft);

    QString m_teamId;
    QString m_gender;
    QString m_category;
    std::optional<QDate> m_birthDate;
    QStringList m_categories;

    QLabel* m_title = nullptr;
    QLineEdit* m_lastName = nullptr;
    QLineEdit* m_firstName = nullptr;
    QComboBox* m_categoryBox = nullptr;
    QComboBox* m_genderBox = nullptr;
    QPushButton* m_birthDateButton = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_submit = nullptr;
};
