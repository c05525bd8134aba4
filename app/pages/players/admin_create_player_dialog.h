#pragma once

#include "pages/players/admin_player_profile_data.h"
#include "services/api/custom_team_entry.h"
#include "ui/admin_dialogs.h"

#include <QCoroTask>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// The normalised values of one player sheet, as the form gives them back.
struct AdminPlayerDraft {
    QString teamId;
    QString firstName;
    QString lastName;
    QString gender;
    QString category;
    QString birthDate; // yyyy-MM-dd
    QString address;
    QString postalCode;
    QString city;
    QString phone; // digits only
    QString email;
    QString licenseNumber;
    QString paymentAmount;
    QString paymentMethod;
    QString medicalCertificateDate; // yyyy-MM-dd or ""

    friend bool operator==(const AdminPlayerDraft&, const AdminPlayerDraft&) = default;
};

struct AdminCreatePlayerDialogResult {
    AdminPlayerDraft draft;
    // True only when the form was sent with "Ajouter et continuer".
    bool addAnother = false;
};

namespace detail {

// Categories offered by the form: the fixed ones and those of the teams, sorted by character codes.
QStringList categoryOptions(const QList<CustomTeamEntry>& teams);
// Managers and referees belong to no team.
bool isStandaloneCategory(const QString& category);
// The team a new player of `category` joins: "" for the stand-alone categories, else the first
// team of that category, else the first team of the list, else "".
QString resolveTeamIdFromCategory(const std::optional<QString>& category,
                                  const QList<CustomTeamEntry>& teams);
bool isValidEmail(const QString& text);

// The typing rules of the form's fields.
TextEditValue formatPhoneInput(const TextEditValue& newValue);
TextEditValue formatUppercaseInput(const TextEditValue& newValue);
TextEditValue formatFirstNameInput(const TextEditValue& newValue);

} // namespace detail

// The form in which a whole player sheet is typed, to create a player or edit one. It checks and
// normalises the values and closes with them; the opener saves.
class AdminCreatePlayerDialog : public detail::AdminDialogFrame {
    Q_OBJECT
public:
    // The fourteen fields, in their order on screen.
    enum class Field {
        LastName,
        FirstName,
        BirthDate,
        Gender,
        Category,
        Email,
        Phone,
        Address,
        PostalCode,
        City,
        License,
        PaymentAmount,
        PaymentMethod,
        CertificateDate,
    };
    static constexpr int kFieldCount = 14;
    // Width of the content from which the wide arrangement is used.
    static constexpr int kWideContentWidth = 720;

    AdminCreatePlayerDialog(QList<CustomTeamEntry> teams, std::optional<AdminPlayerProfileData> initialPlayer,
                            QString title, QString subtitle, QString submitLabel, QWidget* parent = nullptr);

    // The three openers: the desktop frame creating players, the profile editing the player shown,
    // the access requests creating a sheet from a request.
    static AdminCreatePlayerDialog* forCreate(QList<CustomTeamEntry> teams);
    static AdminCreatePlayerDialog* forEdit(QList<CustomTeamEntry> teams, AdminPlayerProfileData player);
    static AdminCreatePlayerDialog* forAccessRequest(QList<CustomTeamEntry> teams,
                                                     AdminPlayerProfileData player);

    // Shows the dialog over the window of `host`; yields the sent form, or nothing when it was closed
    // by "Annuler", the cross or the backdrop.
    static QCoro::Task<std::optional<AdminCreatePlayerDialogResult>> show(QWidget* host,
                                                                          AdminCreatePlayerDialog* dialog);

    // What the opener does with a form that passed the form's own checks, before the form closes
    // with it: saves it and yields nothing, and the form closes with its result; or refuses it with
    // a text, and the form stays open with everything typed, the text (when not empty) in its error
    // line. Its sending buttons are disabled while it runs. Without one the form closes at once.
    using SendHandler = std::function<QCoro::Task<std::optional<QString>>(AdminCreatePlayerDialogResult)>;
    void setSendHandler(SendHandler handler) { m_sendHandler = std::move(handler); }
    bool isSending() const { return m_sending; }

    // Replaces the sheet the form starts from and fills the form again from it.
    void setInitialPlayer(std::optional<AdminPlayerProfileData> player);

    const QString& title() const { return m_titleText; }
    const QString& subtitle() const { return m_subtitleText; }
    const QString& submitLabel() const { return m_submitLabel; }
    const QList<CustomTeamEntry>& teams() const { return m_teams; }

    detail::AdminDialogField* field(Field field) const { return m_fields.at(static_cast<size_t>(field)); }
    detail::AdminTextField* textField(Field field) const;
    detail::AdminComboField* comboField(Field field) const;
    // The widget that holds the keyboard focus for a field.
    QWidget* focusTarget(Field field) const { return this->field(field)->editor(); }
    // The field holding the focus, if any.
    std::optional<Field> focusedField() const;

    QPushButton* submitButton() const { return m_submit; }
    QPushButton* addAnotherButton() const { return m_addAnother; }
    QLabel* errorLabel() const { return m_errorLabel; }
    std::optional<QString> errorText() const { return m_errorText; }
    bool isSubmitted() const { return m_submitted; }
    bool isWideLayout() const { return m_wide; }

    std::optional<QString> selectedGender() const { return m_selectedGender; }
    std::optional<QString> selectedCategory() const { return m_selectedCategory; }
    std::optional<QString> selectedPaymentMethod() const { return m_selectedPaymentMethod; }
    std::optional<QDate> birthDate() const { return m_birthDate; }
    std::optional<QDate> medicalCertificateDate() const { return m_medicalCertificateDate; }

    QStringList categoryOptions() const { return detail::categoryOptions(m_teams); }
    QString resolveTeamIdFromCategory() const;

    // Checks the form; closes with the result when it is complete, otherwise shows the message.
    void submit(bool addAnother = false);
    // The calendars of the two date fields.
    QCoro::Task<> pickBirthDate();
    QCoro::Task<> pickMedicalCertificateDate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Navigation {
        // Targets per direction: [compact, wide]; nullopt keeps the key's usual effect.
        std::array<std::optional<Field>, 2> up, down, left, right;
        // Where Enter leads in a text field: nullopt leaves the fields; unset for the lists.
        bool hasEnter = false;
        std::optional<Field> enter;
        bool activates = false; // Enter and Space open the field's calendar
    };

    void buildFields();
    void buildNavigation();
    void arrange(bool wide);
    void applyInitialPlayer();
    void handleFieldChanged();
    void refresh();
    void moveTo(std::optional<Field> target);
    void activate(Field field);
    void clearForm();
    std::optional<Field> fieldOfEditor(const QObject* editor) const;
    QCoro::Task<> send(AdminCreatePlayerDialogResult result);

    QList<CustomTeamEntry> m_teams;
    std::optional<AdminPlayerProfileData> m_initialPlayer;
    QString m_titleText;
    QString m_subtitleText;
    QString m_submitLabel;

    std::array<detail::AdminDialogField*, kFieldCount> m_fields{};
    std::array<Navigation, kFieldCount> m_navigation{};
    QList<QWidget*> m_sectionTitles; // IDENTITE, CLASSIFICATION, COORDONNEES, ADMINISTRATIF
    QWidget* m_form = nullptr;
    QLabel* m_errorLabel = nullptr;
    QPushButton* m_addAnother = nullptr;
    QPushButton* m_submit = nullptr;
    bool m_wide = true;
    bool m_arranged = false;

    std::optional<QString> m_selectedCategory;
    std::optional<QString> m_selectedGender;
    std::optional<QString> m_selectedPaymentMethod;
    std::optional<QDate> m_birthDate;
    std::optional<QDate> m_medicalCertificateDate;
    std::optional<QString> m_errorText;
    bool m_submitted = false;
    SendHandler m_sendHandler;
    bool m_sending = false;
};
