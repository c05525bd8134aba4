#pragma once

#include "ui/admin_dialogs.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QColor>
#include <QCoroTask>
#include <QString>
#include <optional>

class QPushButton;

// The dialogs of the member accounts: the shared frame with its icon colours, the yes/no
// confirmation, the action cards, and the actions, rename and password dialogs.
namespace detail {

// Greatest card width of the account dialogs.
inline constexpr int kUsersDialogMaxWidth = 560;

// The account dialogs' frame: the administration dialog frame with `icon` (a ligature of the icon
// font) in `iconColor` on a circle of `iconBackground`. Its "Annuler" and close cross close without
// a result.
class UsersAdminDialogShell : public AdminDialogFrame {
    Q_OBJECT
public:
    UsersAdminDialogShell(const QString& icon, const QColor& iconBackground, const QColor& iconColor,
                          const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    // A filled button with white text on `background`, after the others.
    QPushButton* addFilledButton(const QString& text, const QColor& background = theme::clubRedButton);
};

// Shows an account dialog and yields what it closed with, as `Result`, or nothing.
template <typename Result>
QCoro::Task<std::optional<Result>> showUsersDialog(QWidget* host, AdminDialogFrame* dialog,
                                                   int maxWidth = kUsersDialogMaxWidth)
{
    return showAdminDialogFor<Result>(host, dialog, maxWidth);
}

// Yes/no: "Annuler" and every other way out mean no; the filled `confirmLabel` button means yes.
class UsersAdminConfirmDialog : public UsersAdminDialogShell {
    Q_OBJECT
public:
    UsersAdminConfirmDialog(const QString& icon, const QColor& accentColor, const QColor& tintColor,
                            const QString& title, const QString& message, const QString& confirmLabel,
                            const QColor& confirmColor, QWidget* parent = nullptr);

    QPushButton* confirmButton() const { return m_confirm; }

    // True only when the confirm button closed the dialog.
    static QCoro::Task<bool> ask(QWidget* host, UsersAdminConfirmDialog* dialog);

private:
    QPushButton* m_confirm;
};

// A full-width card: the icon in a light grey square, the bold label and a small forward arrow.
class UserActionButton : public QAbstractButton {
    Q_OBJECT
public:
    UserActionButton(const QString& icon, const QString& label, QWidget* parent = nullptr);

    QString iconName() const { return m_icon; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_icon;
    bool m_hovered = false;
};

// ---- the actions dialog ----

enum class UserAction { EditName, Password, Roles };

// Gear icon, the formatted display name as title, the heading "ACTIONS" and three cards
// ("Modifier Nom Prenom", "Changer mot de passe", "Changer role"); its only button is "Fermer".
// A card closes the dialog with its UserAction.
class UserActionsDialog : public UsersAdminDialogShell {
    Q_OBJECT
public:
    explicit UserActionsDialog(const QString& displayName, QWidget* parent = nullptr);

    UserActionButton* actionButton(UserAction action) const;

private:
    QList<UserActionButton*> m_actions;
};

// ---- rename ----

// The first-name and last-name fields' starting values for a display name: the first word
// capitalised, and the other words upper-cased and joined by one blank.
struct NameFields {
    QString firstName;
    QString lastName;
    friend bool operator==(const NameFields&, const NameFields&) = default;
};
NameFields nameFieldsFor(const QString& displayName);
// The display name to save: first name and last name trimmed, joined by a blank, trimmed again.
QString displayNameFrom(const NameFields& fields);

// "Modifier Nom Prenom": the fields "Prenom" and "Nom" under "IDENTITE"; "Enregistrer" closes
// with the fields' texts (NameFields), unless both are blank: the dialog then stays open with both
// fields outlined in red.
class EditNameDialog : public UsersAdminDialogShell {
    Q_OBJECT
public:
    explicit EditNameDialog(const QString& displayName, QWidget* parent = nullptr);

    AdminTextField* firstNameField() const { return m_firstName; }
    AdminTextField* lastNameField() const { return m_lastName; }
    QPushButton* saveButton() const { return m_save; }

private:
    AdminTextField* m_firstName;
    AdminTextField* m_lastName;
    QPushButton* m_save;
};

// ---- new password ----

// What the password dialog hands over, once; the operation that opened it drops it after sending.
struct PasswordInput {
    QString password;
    QString confirmation;
};

// Why a new password is refused, checked by the dialog before it closes: "Mot de passe trop court
// (6 caracteres min)." when the trimmed password has fewer than 6 characters, "La confirmation du
// mot de passe ne correspond pas." when the trimmed texts differ; nothing when it may be sent.
std::optional<QString> passwordProblem(const PasswordInput& input);

// "Changer mot de passe": two hidden fields under "SECURITE"; "Enregistrer" closes with a
// PasswordInput, or, for a password that passwordProblem() refuses, shows why in the dialog, which
// stays open with both fields as typed.
class PasswordDialog : public UsersAdminDialogShell {
    Q_OBJECT
public:
    explicit PasswordDialog(QWidget* parent = nullptr);

    AdminTextField* passwordField() const { return m_password; }
    AdminTextField* confirmationField() const { return m_confirmation; }
    QPushButton* saveButton() const { return m_save; }

private:
    AdminTextField* m_password;
    AdminTextField* m_confirmation;
    QPushButton* m_save;
};

// A labelled field of the account dialogs: a small caption above the field, which keeps the
// field's name in view once it holds a value.
QWidget* captionedField(const QString& caption, AdminTextField* field, QWidget* parent);

} // namespace detail
