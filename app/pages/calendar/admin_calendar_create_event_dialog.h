#pragma once

#include "services/api/custom_team_entry.h"
#include "ui/admin_dialogs.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class ChoiceChip;
class FilterChip;
class QBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// One event as the event dialog gives it back (and as the calendar hands it in for editing). The
// calendar turns it into requests: when creating, one per target team and per date; when editing,
// one per linked copy of the event.
struct AdminCalendarEventDraft {
    QStringList teamIds;    // the target teams
    QString type;           // "training", "match", "repas" or "reunion"
    QString trainingLocation; // the venue; empty for a match
    QString date;           // yyyy-MM-dd (the typed text itself when it cannot be read)
    QString trainingTime;   // the time; empty for a match
    QString matchOpponent;  // a match's opponent, else empty
    QString matchLocation;  // a match's venue, else empty
    QString matchTime;      // a match's time, else empty
    // Match: the competition; meal: the title; meeting: the title with the audience roles marker;
    // training: empty.
    QString competitionTitle;
    QStringList audienceRoles;                   // ticked roles, in the order they were added
    std::optional<QString> matchOpponentLogoPath; // a logo picked in the dialog for a match
    QString matchOpponentLogoUrl;                // the logo already stored (display only)
    QStringList trainingDates;                   // a new training: the picked days, ascending, yyyy-MM-dd

    friend bool operator==(const AdminCalendarEventDraft&, const AdminCalendarEventDraft&) = default;
};

// The dialog in which staff describe one training, match, meal or meeting, to create it (over
// several teams and days at once) or to edit it. It starts no request: it checks what was entered
// and closes with a draft, or with nothing when cancelled.
class AdminCalendarCreateEventDialog : public detail::AdminDialogFrame {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 860;
    // Width of the content from which CONFIGURATION and DETAILS stand side by side.
    static constexpr int kWideContentWidth = 720;

    // The event types (wire values) in the selector's order, and their labels.
    static const QStringList& eventTypes();
    static QString typeLabel(const QString& type);
    // The venue entries; "Autre" opens the free text field "Autre lieu".
    static const QStringList& venues();
    // The roles a meeting can be meant for, and their labels.
    static const QStringList& meetingRoles();
    static QString roleLabel(const QString& role);

    AdminCalendarCreateEventDialog(QList<CustomTeamEntry> teams, QDateTime initialDate,
                                   std::optional<AdminCalendarEventDraft> initialDraft, QString title,
                                   QString subtitle, QString submitLabel, bool lockScope,
                                   QWidget* parent = nullptr);

    // The calendar's two openers: a new event on the selected day, and the edit of a stored event
    // (scope locked, except for a meeting).
    static AdminCalendarCreateEventDialog* forCreate(QList<CustomTeamEntry> teams, QDateTime initialDate);
    static AdminCalendarCreateEventDialog* forEdit(QList<CustomTeamEntry> teams, QDateTime initialDate,
                                                   AdminCalendarEventDraft draft, bool lockScope);

    // Shows the dialog over the window of `host`; yields the draft, or nothing when it was closed by
    // "Annuler", the cross or the backdrop.
    static QCoro::Task<std::optional<AdminCalendarEventDraft>> show(QWidget* host,
                                                                   AdminCalendarCreateEventDialog* dialog);

    // ---- State ----
    const QString& type() const { return m_type; }
    bool isTraining() const { return m_type == QLatin1String("training"); }
    bool isMatch() const { return m_type == QLatin1String("match"); }
    bool isRepas() const { return m_type == QLatin1String("repas"); }
    bool isReunion() const { return m_type == QLatin1String("reunion"); }
    bool needsTitle() const { return isRepas() || isReunion(); }
    bool isOtherLocation() const { return m_location == QLatin1String("Autre"); }
    bool isEditingExistingEvent() const { return m_initialDraft.has_value(); }
    bool isLockScope() const { return m_lockScope; }
    bool isWideLayout() const { return m_wide; }
    // Whether the dialog is still shown (a picker's late result is dropped otherwise).
    bool isOpen() const;
    // The trimmed categories of the teams, without blanks or repeats, sorted without regard to case.
    QStringList categories() const;
    // The teams of the selected category, sorted by their lower-case names.
    QList<CustomTeamEntry> teamsForSelectedCategory() const;

    const std::optional<QString>& selectedCategory() const { return m_selectedCategory; }
    const QStringList& selectedTeamIds() const { return m_selectedTeamIds; }
    const QStringList& selectedRoles() const { return m_selectedRoles; }
    const QList<QDate>& trainingDates() const { return m_trainingDates; }
    const QString& location() const { return m_location; }
    const std::optional<QString>& meetingTeamId() const { return m_meetingTeamId; }
    const std::optional<QString>& errorText() const { return m_errorText; }
    const std::optional<QString>& logoPath() const { return m_logoPath; }
    const std::optional<QByteArray>& logoBytes() const { return m_logoBytes; }
    const QString& existingLogoUrl() const { return m_existingLogoUrl; }

    // ---- Widgets ----
    QPushButton* typeButton(const QString& type) const { return m_typeButtons.value(type); }
    detail::AdminComboField* categoryField() const { return m_categoryField; }
    detail::AdminTextField* dateField() const { return m_dateField; }
    detail::AdminTextField* timeField() const { return m_timeField; }
    detail::AdminTextField* titleField() const { return m_titleField; }
    detail::AdminTextField* opponentField() const { return m_opponentField; }
    detail::AdminComboField* venueField() const { return m_venueField; }
    detail::AdminTextField* otherLocationField() const { return m_otherLocationField; }
    QPushButton* chooseDatesButton() const { return m_chooseDates; }
    QPushButton* logoButton() const { return m_logoButton; }
    QLabel* logoPreview() const { return m_logoPreview; }
    QLabel* errorLabel() const { return m_errorLabel; }
    QPushButton* submitButton() const { return m_submit; }
    QWidget* configurationColumn() const { return m_configColumn; }
    QWidget* detailsColumn() const { return m_detailsColumn; }
    // The chip of a team of the selected category (match, not locked), or null.
    ChoiceChip* teamChip(const QString& teamId) const;
    FilterChip* roleChip(const QString& role) const { return m_roleChips.value(role); }
    // The texts of the target block, from top to bottom (caption, category, team names).
    QStringList targetTexts() const;
    // The texts of the boxes of picked training days, in their order on screen.
    QStringList trainingDayTexts() const;

    // ---- Operations ----
    void selectType(const QString& type);
    void selectCategory(const QString& category);
    // A tap on a team chip of a match: that team becomes the only target.
    void selectTeam(const QString& teamId);
    void toggleRole(const QString& role);
    void selectVenue(const QString& venue);
    // A logo came back from the file picker.
    void applyPickedLogo(const QString& path, const QByteArray& bytes);
    // Checks the values; closes with the draft, or shows the first failed check's message.
    void submit();
    // The date picker, the time picker, the file picker and the multi-date picker.
    QCoro::Task<> pickDate();
    QCoro::Task<> pickTime();
    QCoro::Task<> pickMatchLogo();
    QCoro::Task<> openTrainingMultiDatePicker();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTypeSelector();
    void buildConfigurationColumn();
    void buildDetailsColumn();
    void initialise();
    std::optional<QString> resolveCategoryForDraft() const;
    void syncScopeSelection();
    void arrange(bool wide);
    void refresh();
    void refreshTarget();
    void refreshTrainingDates();
    void refreshLogoPreview();
    QCoro::Task<> loadExistingLogo();

    QList<CustomTeamEntry> m_teams;
    QDateTime m_initialDate;
    std::optional<AdminCalendarEventDraft> m_initialDraft;
    QString m_submitLabel;
    bool m_lockScope = false;

    std::optional<QString> m_logoPath;
    std::optional<QByteArray> m_logoBytes;
    QString m_existingLogoUrl;
    QImage m_existingLogo;
    std::optional<QString> m_selectedCategory;
    QString m_type = QStringLiteral("training");
    QString m_location = QStringLiteral("Stade de Orsimont");
    std::optional<QString> m_meetingTeamId;
    QStringList m_selectedTeamIds;
    QStringList m_selectedRoles;
    std::optional<QString> m_errorText;
    QList<QDate> m_trainingDates;
    bool m_wide = true;
    bool m_arranged = false;

    QHash<QString, QPushButton*> m_typeButtons;
    QBoxLayout* m_columns = nullptr;
    QWidget* m_configColumn = nullptr;
    QWidget* m_detailsColumn = nullptr;
    detail::AdminComboField* m_categoryField = nullptr;
    QWidget* m_targetHolder = nullptr;
    QWidget* m_rolesHolder = nullptr;
    QHash<QString, FilterChip*> m_roleChips;
    QWidget* m_datesHolder = nullptr;
    QWidget* m_datesList = nullptr;
    QPushButton* m_chooseDates = nullptr;
    detail::AdminTextField* m_dateField = nullptr;
    detail::AdminTextField* m_timeField = nullptr;
    detail::AdminTextField* m_opponentField = nullptr;
    detail::AdminTextField* m_titleField = nullptr;
    QWidget* m_logoBlock = nullptr;
    QLabel* m_logoPreview = nullptr;
    QPushButton* m_logoButton = nullptr;
    detail::AdminComboField* m_venueField = nullptr;
    detail::AdminTextField* m_otherLocationField = nullptr;
    QLabel* m_errorLabel = nullptr;
    QPushButton* m_submit = nullptr;
};
