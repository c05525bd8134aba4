/*
 * Builds the dialogs for managing one user account: a yes/no question, a choice of actions, a
 * rename form and a password form. All of them share a frame whose badge shows an icon glyph, add
 * their content to its body and finish by closing with a typed value. The two forms check their
 * input when the save button is clicked and stay open, with the fields outlined, if it is refused;
 * the next edit withdraws the outlines. Nothing is stored or sent here: the chosen value only
 * leaves through closeWith.
 */
#include "pages/members/users_admin_dialogs.h"

#include "pages/members/user_labels.h"
#include "ui/icons.h"
#include "ui/text_label.h"

#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace detail {

namespace {

// Used as the height hint. With the fixed vertical size policy of the card it is also the height a
// layout gives it.
constexpr int kActionCardHeight = 64;

// Derives the hover and focus shades from the one background colour; darker(115) divides its
// brightness by 1.15, for example 230 to 200. name() without a format drops transparency, so a
// translucent colour would come out opaque.
QString filledButtonStyle(const QColor& background)
{
    // As the dialogs' filled buttons: the focus ring takes no room of its own.
    return QStringLiteral("QPushButton { background: %1; color: white; border: 2px solid transparent; "
                          "border-radius: 12px; padding: 0 24px; font-size: 15px; font-weight: 700; }"
                          "QPushButton:hover { background: %2; }"
                          "QPushButton:focus { border-color: %3; }")
        .arg(background.name(), background.darker(115).name(), background.darker(170).name());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Frame

UsersAdminDialogShell::UsersAdminDialogShell(const QString& icon, const QColor& iconBackground,
                                             const QColor& iconColor, const QString& title,
                                             const QString& subtitle, QWidget* parent)
    : AdminDialogFrame(u' ', title, subtitle, parent)
{
    // The base constructor has already run with a blank as badge text, so the label can be looked
    // up here by its object name. If that name changed in the frame, the lookup would find nothing
    // and the icon would silently stay away.
    if (auto* badge = findChild<QLabel*>(QStringLiteral("adminDialogBadge"))) {
        // The icon is a glyph name, so without this font the badge would show the name as plain
        // letters.
        badge->setFont(::icons::font(26));
        badge->setText(icon);
        badge->setStyleSheet(
            QStringLiteral("#adminDialogBadge { color: %1; background: %2; border-radius: 26px; }")
                .arg(iconColor.name(QColor::HexArgb), iconBackground.name(QColor::HexArgb)));
    }
}

QPushButton* UsersAdminDialogShell::addFilledButton(const QString& text, const QColor& background)
{
    QPushButton* button = addButton(text, true);
    // A style sheet set on the widget itself takes precedence over conflicting rules from its
    // parents or the application.
    button->setStyleSheet(filledButtonStyle(background));
    return button;
}

// The shell expects the badge background before the glyph colour, while this constructor takes the
// accent first. The two are therefore swapped when passed on; keep that in mind when changing
// either signature.
UsersAdminConfirmDialog::UsersAdminConfirmDialog(const QString& icon, const QColor& accentColor,
                                                 const QColor& tintColor, const QString& title,
                                                 const QString& message, const QString& confirmLabel,
                                                 const QColor& confirmColor, QWidget* parent)
    : UsersAdminDialogShell(icon, tintColor, accentColor, title, message, parent)
{
    dropBodyGap();
    m_confirm = addFilledButton(confirmLabel, confirmColor);
    connect(m_confirm, &QPushButton::clicked, this, [this] { closeWith(true); });
}

// Waits until the dialog has closed. Only the confirm button closes with true; an ending without
// an answer counts as a refusal. The type requested here has to stay the same as the one the
// button hands to closeWith.
QCoro::Task<bool> UsersAdminConfirmDialog::ask(QWidget* host, UsersAdminConfirmDialog* dialog)
{
    const std::optional<bool> answer = co_await showUsersDialog<bool>(host, dialog);
    co_return answer.value_or(false);
}

// ---------------------------------------------------------------------------------------------
// Action card

UserActionButton::UserActionButton(const QString& icon, const QString& label, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // The card can be reached with the Tab key, but a mouse click does not give it the focus, so
    // clicking leaves no focus outline behind.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = font();
    f.setPixelSize(15);
    f.setWeight(QFont::Bold);
    // Stored as the widget's font because paintEvent switches to the icon font and comes back to
    // this one through font().
    setFont(f);
}

QSize UserActionButton::sizeHint() const
{
    return {320, kActionCardHeight};
}

void UserActionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The half-pixel inset puts a 1 px antialiased outline on pixel centres, which keeps it sharp
    // and inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Hover and focus share the red outline; the thicker line tells focus apart.
    painter.setPen(
        QPen(hasFocus() || m_hovered ? theme::clubRed : theme::cardBorder, hasFocus() ? 1.5 : 1.0));
    painter.setBrush(isDown() ? theme::fieldFill : QColor(Qt::white));
    painter.drawRoundedRect(box, 16, 16);

    // Centred vertically: at a height of 64 the 40 px square starts at 12.
    const QRectF square(14, (height() - 40) / 2.0, 40, 40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::fieldFill);
    painter.drawRoundedRect(square, 12, 12);
    painter.setPen(theme::textDark);
    painter.setFont(::icons::font(22));
    painter.drawText(square, Qt::AlignCenter, m_icon);

    painter.setFont(font());
    // The label starts at 14 + 40 + 14 = 68. On a card 320 wide it gets 320 - 54 - 60 = 206 px and
    // ends at 274, just before the arrow's box at 280. Longer text is clipped there and does not
    // wrap.
    painter.drawText(QRectF(square.right() + 14, 0, width() - square.right() - 60, height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
    painter.setPen(theme::textMuted);
    painter.setFont(::icons::font(16));
    painter.drawText(QRectF(width() - 40, 0, 24, height()), Qt::AlignCenter,
                     QStringLiteral("arrow_forward_ios"));
}

void UserActionButton::enterEvent(QEnterEvent* event)
{
    // paintEvent reads this flag, so each change has to be followed by update() or the old outline
    // would remain.
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void UserActionButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Actions dialog

UserActionsDialog::UserActionsDialog(const QString& displayName, QWidget* parent)
    : UsersAdminDialogShell(QStringLiteral("settings"), theme::clubRedTint, theme::clubRed,
                            formatDisplayName(displayName),
                            QStringLiteral("Choisissez une action pour gerer ce compte utilisateur."), parent)
{
    bodyLayout()->setSpacing(10);
    bodyLayout()->addWidget(new AdminDialogSectionTitle(QStringLiteral("ACTIONS"), this));
    // actionButton uses the numeric value of a UserAction as a position in m_actions, so these
    // entries must stay in the order of the enum, without gaps.
    const std::pair<UserAction, std::pair<const char*, const char*>> cards[] = {
        {UserAction::EditName, {"edit", "Modifier Nom Prenom"}},
        {UserAction::Password, {"lock_reset", "Changer mot de passe"}},
        {UserAction::Roles, {"admin_panel_settings", "Changer role"}},
    };
    for (const auto& [action, look] : cards) {
        auto* button =
            new UserActionButton(QString::fromLatin1(look.first), QString::fromLatin1(look.second), this);
        // The action is captured by value, because the click arrives after this constructor and
        // its local table are gone.
        connect(button, &QAbstractButton::clicked, this, [this, a = action] { closeWith(a); });
        bodyLayout()->addWidget(button);
        m_actions.append(button);
    }
    cancelButton()->setText(QStringLiteral("Fermer"));
}

UserActionButton* UserActionsDialog::actionButton(UserAction action) const
{
    // value() returns a null pointer for an action without a card, where indexing would go out of
    // range.
    return m_actions.value(static_cast<int>(action));
}

// ---------------------------------------------------------------------------------------------
// Rename

NameFields nameFieldsFor(const QString& displayName)
{
    // Follows the split of formatDisplayName: "jean de la tour" becomes "Jean" and "DE LA TOUR".
    // Only the first word counts as first name, and a blank name leaves both fields empty.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = displayName.trimmed().split(blanks, Qt::SkipEmptyParts);
    NameFields fields;
    if (!words.isEmpty()) {
        fields.firstName = capitalizeName(words.first());
    }
    if (words.size() > 1) {
        fields.lastName = words.mid(1).join(QLatin1Char(' ')).toUpper();
    }
    return fields;
}

QString displayNameFrom(const NameFields& fields)
{
    // The outer trim removes the joining blank when one part is missing: an empty first name with
    // "Martin" gives "Martin". Two blank fields give the empty text, which EditNameDialog takes as
    // nothing to save.
    return (fields.firstName.trimmed() + QLatin1Char(' ') + fields.lastName.trimmed()).trimmed();
}

QWidget* captionedField(const QString& caption, AdminTextField* field, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* label = new TextLabel(caption, box);
    QFont f = label->font();
    f.setPixelSize(12);
    f.setWeight(QFont::DemiBold);
    label->setFont(f);
    label->setProperty("textStyle", "mutedText");
    label->setBuddy(field->lineEdit());
    column->addWidget(label);
    // The dialogs create their fields without a parent. From here on the box owns the field and
    // deletes it with itself.
    field->setParent(box);
    column->addWidget(field);
    return box;
}

EditNameDialog::EditNameDialog(const QString& displayName, QWidget* parent)
    : UsersAdminDialogShell(
          QStringLiteral("edit"), theme::clubRedTint, theme::clubRed, QStringLiteral("Modifier Nom Prenom"),
          QStringLiteral("Mettez a jour le prenom et le nom du compte utilisateur."), parent)
    , m_firstName(new AdminTextField(QStringLiteral("Prenom")))
    , m_lastName(new AdminTextField(QStringLiteral("Nom")))
{
    const NameFields fields = nameFieldsFor(displayName);
    m_firstName->setObjectName(QStringLiteral("firstName"));
    m_lastName->setObjectName(QStringLiteral("lastName"));
    m_firstName->setText(fields.firstName);
    m_lastName->setText(fields.lastName);
    bodyLayout()->addWidget(new AdminDialogSectionTitle(QStringLiteral("IDENTITE"), this));
    bodyLayout()->addWidget(captionedField(QStringLiteral("Prenom"), m_firstName, this));
    bodyLayout()->addWidget(captionedField(QStringLiteral("Nom"), m_lastName, this));
    m_save = addFilledButton(QStringLiteral("Enregistrer"));
    connect(m_save, &QPushButton::clicked, this, [this] {
        // One filled field is enough to save. The values are handed over as typed, and
        // displayNameFrom does the trimming.
        const NameFields typed{m_firstName->text(), m_lastName->text()};
        if (displayNameFrom(typed).isEmpty()) {
            // Nothing to save: the dialog stays open, both fields outlined.
            m_firstName->setHasError(true);
            m_lastName->setHasError(true);
            return;
        }
        closeWith(typed);
    });
    // The error concerns both fields together, so editing either one clears both outlines.
    for (AdminTextField* field : {m_firstName, m_lastName}) {
        connect(field, &AdminTextField::edited, this, [this] {
            m_firstName->setHasError(false);
            m_lastName->setHasError(false);
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Password

std::optional<QString> passwordProblem(const PasswordInput& input)
{
    // Surrounding blanks do not count, neither for the length nor for the comparison: "abc   " has
    // 3 characters and is too short. The length is tested first, so a mismatch is reported only
    // for a password that is long enough.
    const QString password = input.password.trimmed();
    if (password.size() < 6) {
        return QStringLiteral("Mot de passe trop court (6 caracteres min).");
    }
    if (password != input.confirmation.trimmed()) {
        return QStringLiteral("La confirmation du mot de passe ne correspond pas.");
    }
    return std::nullopt;
}

namespace {
// Masks the field; called for both password fields before they are added to the dialog.
void hideTyping(AdminTextField* field)
{
    QLineEdit* edit = field->lineEdit();
    edit->setEchoMode(QLineEdit::Password);
    // Nothing typed here may reach a prediction or completion store of the input method.
    edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                              Qt::ImhNoAutoUppercase);
}
} // namespace

PasswordDialog::PasswordDialog(QWidget* parent)
    : UsersAdminDialogShell(QStringLiteral("lock_reset"), theme::clubRedTint, theme::clubRed,
                            QStringLiteral("Changer mot de passe"),
                            QStringLiteral("Definissez un nouveau mot de passe pour cet utilisateur."),
                            parent)
    , m_password(new AdminTextField(QStringLiteral("Nouveau mot de passe")))
    , m_confirmation(new AdminTextField(QStringLiteral("Confirmer le mot de passe")))
{
    m_password->setObjectName(QStringLiteral("password"));
    m_confirmation->setObjectName(QStringLiteral("confirmation"));
    hideTyping(m_password);
    hideTyping(m_confirmation);
    bodyLayout()->addWidget(new AdminDialogSectionTitle(QStringLiteral("SECURITE"), this));
    bodyLayout()->addWidget(captionedField(QStringLiteral("Nouveau mot de passe"), m_password, this));
    bodyLayout()->addWidget(
        captionedField(QStringLiteral("Confirmer le mot de passe"), m_confirmation, this));
    m_save = addFilledButton(QStringLiteral("Enregistrer"));
    connect(m_save, &QPushButton::clicked, this, [this] {
        // Takes its own copy of both texts, which is why the fields can be emptied further down
        // before the values are handed over.
        PasswordInput input{m_password->text(), m_confirmation->text()};
        // A refused password is said in the dialog, which stays open with what was typed.
        if (const std::optional<QString> problem = passwordProblem(input)) {
            // Repeats the length test of passwordProblem to find out which field to outline. The
            // minimum of 6 must be changed in both places, or the outline would no longer fit the
            // message.
            const bool tooShort = input.password.trimmed().size() < 6;
            m_password->setHasError(tooShort);
            m_confirmation->setHasError(!tooShort);
            showError(*problem);
            return;
        }
        // The fields forget what was typed as soon as it is handed over.
        m_password->setText(QString());
        m_confirmation->setText(QString());
        closeWith(std::move(input));
    });
    // Editing either field withdraws the message and both outlines; the input is not checked again
    // until the next click on save.
    for (AdminTextField* field : {m_password, m_confirmation}) {
        connect(field, &AdminTextField::edited, this, [this] {
            m_password->setHasError(false);
            m_confirmation->setHasError(false);
            showError(QString());
        });
    }
}

} // namespace detail
