#pragma once

#include "services/api/api_service.h"
#include "services/api/event_entry.h"
#include "ui/admin_dialogs.h"
#include "ui/bottom_sheet.h"

#include <QCoroTask>
#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <optional>

class QAbstractButton;
class QLabel;
class QPushButton;
class ToggleSwitch;

// The sheets of the trainings and matches page: the type chooser, the create and edit form, the
// day picker of the several-day mode and the match options with the postponement switch.
namespace events_sheets {

// Venues and competitions offered by the forms, in display order.
const QStringList& venues();
const QStringList& competitions();
inline const QString kOtherVenue = QStringLiteral("Autres");
// A full-width filled button with a white label.
QPushButton* filledButton(const QString& text, const QColor& fill, QWidget* parent);
// How the page's sheets are shown: a drag handle, at most 560 pixels wide.
BottomSheet::Options sheetOptions();

} // namespace events_sheets

// The first sheet of the create flow: "Match", "Entrainement" or "Repas".
class EventTypeChooser : public QWidget {
    Q_OBJECT
public:
    explicit EventTypeChooser(bool singleMode, QWidget* parent = nullptr);

    // "match", "training", "repas", or nothing when dismissed.
    static QCoro::Task<std::optional<QString>> pick(QWidget* host, bool singleMode);

    QLabel* heading() const { return m_heading; }
    QPushButton* button(const QString& type) const { return m_buttons.value(type); }

private:
    QLabel* m_heading = nullptr;
    QHash<QString, QPushButton*> m_buttons;
};

// The day picker of the several-day mode: a month grid whose days are picked or unpicked, "Annuler"
// and "Valider" (the picked days in ascending order, possibly none).
class EventDaysPickerDialog : public detail::AdminDialogFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 340;

    EventDaysPickerDialog(const QList<QDate>& days, QDate month, QWidget* parent = nullptr);
    static QCoro::Task<std::optional<QList<QDate>>> open(QWidget* host, QList<QDate> days, QDate month);

    QList<QDate> selectedDays() const;
    QDate visibleMonth() const { return m_month; }
    QLabel* monthCaption() const { return m_caption; }
    // The day buttons of the month shown, the 1st first.
    QList<QAbstractButton*> dayButtons() const { return m_dayButtons; }
    // The number of cells of the grid (empty ones included).
    int cellCount() const { return m_cellCount; }
    void showMonth(int delta);
    QPushButton* validateButton() const { return m_validate; }

private:
    void rebuildGrid();

    QSet<QDate> m_selected;
    QDate m_month;
    QLabel* m_caption = nullptr;
    QWidget* m_grid = nullptr;
    QList<QAbstractButton*> m_dayButtons;
    int m_cellCount = 0;
    QPushButton* m_validate = nullptr;
};

// The form of one event, to create it on one day or on several, or to edit it. It checks its own
// values and then asks its owner to send them (submitRequested); the owner shows the progress with
// setBusy() and closes the sheet when the requests succeeded.
class EventFormSheet : public QWidget {
    Q_OBJECT
public:
    enum class Mode { CreateSingle, CreateSeveral, Edit };

    struct Setup {
        Mode mode = Mode::CreateSingle;
        QString type;             // "training", "repas", "match" (create) or the normalised type (edit)
        QStringList dates;        // yyyy-MM-dd texts (create)
        QStringList teamChoices;  // match-data team ids (create)
        QString team;             // the team chosen first (create)
        QHash<QString, QString> teamLabels;
        QString currentTeamId;    // the page's current team (trainings and meals)
        QDate pickerMonth;        // the month the day picker opens on
        std::optional<EventEntry> event; // the event edited
    };

    explicit EventFormSheet(Setup setup, QWidget* parent = nullptr);

    // A notice naming what is missing, or nothing when the form can be sent.
    std::optional<QString> missingValuesNotice() const;
    // The request of one create on `date`.
    ApiService::EventFields createFields(const QString& date) const;
    // The update request of the edited event.
    ApiService::EventFields updateFields() const;
    QString logoPath() const { return m_logoPath; }
    bool removeLogo() const { return m_removeLogo; }

    QStringList dates() const { return m_dates; }
    void setDates(const QStringList& dates);
    void setTime(const QString& time);
    void setLogoPath(const QString& path);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    QString headingText() const;
    detail::AdminTextField* nameField() const { return m_name; }
    detail::AdminComboField* venueField() const { return m_venue; }
    detail::AdminTextField* otherVenueField() const { return m_otherVenue; }
    QPushButton* timeButton() const { return m_timeButton; }
    detail::AdminComboField* teamField() const { return m_team; }
    detail::AdminComboField* competitionField() const { return m_competition; }
    QPushButton* logoButton() const { return m_logoButton; }
    QPushButton* noLogoButton() const { return m_noLogoButton; }
    QPushButton* addDateButton() const { return m_addDate; }
    QLabel* dateCountLabel() const { return m_dateCount; }
    QLabel* dateWordLabel() const { return m_dateWord; }
    QLabel* noDatesLabel() const { return m_noDates; }
    QPushButton* submitButton() const { return m_submit; }

Q_SIGNALS:
    void submitRequested();

private:
    bool isCreate() const { return m_setup.mode != Mode::Edit; }
    bool isTraining() const { return m_type == QLatin1String("training"); }
    bool isMeal() const { return m_type == QLatin1String("repas"); }
    bool isMeeting() const { return m_type == QLatin1String("reunion"); }
    bool isMatchLike() const { return !isTraining() && !isMeal(); }
    QString venue() const;
    void refresh();
    QCoro::Task<> pickTime();
    QCoro::Task<> pickLogo();
    QCoro::Task<> addDate();

    Setup m_setup;
    QString m_type;
    QString m_time;
    QStringList m_dates;
    QString m_logoPath;
    QString m_storedLogo;
    bool m_removeLogo = false;
    bool m_busy = false;
    QString m_initialName; // the name the edited event opened with

    QLabel* m_heading = nullptr;
    detail::AdminTextField* m_name = nullptr;
    detail::AdminComboField* m_team = nullptr;
    detail::AdminComboField* m_competition = nullptr;
    QWidget* m_logoRow = nullptr;
    QWidget* m_logoHolder = nullptr;
    QWidget* m_logoPreview = nullptr;
    QPushButton* m_logoButton = nullptr;
    QPushButton* m_noLogoButton = nullptr;
    detail::AdminComboField* m_venue = nullptr;
    detail::AdminTextField* m_otherVenue = nullptr;
    QPushButton* m_timeButton = nullptr;
    QPushButton* m_addDate = nullptr;
    QLabel* m_dateCount = nullptr;
    QLabel* m_dateWord = nullptr;
    QLabel* m_noDates = nullptr;
    QPushButton* m_submit = nullptr;
};

// The options of a match-data fixture: the "Match Reporter" switch. A flip does not change the
// switch: it asks the owner to send the new state (toggleRequested), and the switch stays disabled
// until the owner gives the stored state back with setStoredState() or endRequest().
class MatchOptionsSheet : public QWidget {
    Q_OBJECT
public:
    explicit MatchOptionsSheet(bool postponed, QWidget* parent = nullptr);

    ToggleSwitch* toggle() const { return m_switch; }
    void setStoredState(bool postponed);
    void endRequest();

Q_SIGNALS:
    void toggleRequested(bool postponed);

private:
    ToggleSwitch* m_switch = nullptr;
};

// The logo of a match: the picture of a local file, else the picture at an address, cropped to a
// rounded square; the placeholder logo (a shield on white) when there is none or it cannot be read.
class MatchLogoPreview : public QWidget {
    Q_OBJECT
public:
    MatchLogoPreview(int size, const QString& localPath, const QString& remoteUrl, QWidget* parent = nullptr);
    // Width of a loaded picture (scaled to fit, not cropped) instead of a square: the day list's
    // fixture logos.
    void setFitWidth(int width);
    bool showsPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> load(QString address);

    int m_size;
    int m_fitWidth = 0;
    QImage m_picture;
};
