#pragma once

#include "pages/coaching/coach_convocations_state.h"
#include "services/api/event_entry.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class LeaveGuard;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The place, date and time confirmed in the publish dialog (trimmed, none empty).
struct ConvocationPublishFields {
    QString location;
    QString date;
    QString time;
};

// The publish dialog's card: the meeting place, date and time of a convocation, on its own copies
// of the page's values. "Publier" ends it with ConvocationPublishFields, "Annuler" with false.
namespace detail {
class AdminTextField;
}

class CoachPublishDialog : public QWidget {
    Q_OBJECT
public:
    CoachPublishDialog(QString location, QString date, QString time, QWidget* parent = nullptr);

    // Opens the dialog over `host`; the fields when confirmed, nothing otherwise.
    static QCoro::Task<std::optional<ConvocationPublishFields>> ask(QWidget* host, QString location, QString date,
                                                                   QString time);

    QString dateCopy() const { return m_date; }
    QString timeCopy() const { return m_time; }
    void setDateCopy(const QString& date);
    void setTimeCopy(const QString& time);
    // Runs "Publier": ends the dialog, or refuses with a notice and stays open.
    void confirm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> pickDate();
    QCoro::Task<> pickTime();
    void openPicker(detail::AdminTextField* field);
    void refreshPickers();

    QString m_location;
    QString m_date;
    QString m_time;
    detail::AdminTextField* m_placeField = nullptr;
    detail::AdminTextField* m_dateField = nullptr;
    detail::AdminTextField* m_timeField = nullptr;
};

// The convocation page of one match: which players are called up (saved as a draft a moment after
// each change), publication with a meeting place, date and time, and the way to the composition
// board. Leaving the page first stores what is not stored yet.
class CoachConvocationsPage : public QWidget {
    Q_OBJECT
public:
    explicit CoachConvocationsPage(EventEntry event, QWidget* parent = nullptr);
    ~CoachConvocationsPage() override;

    const EventEntry& event() const { return m_event; }
    CoachConvocationsState& state() { return *m_state; }
    QToolButton* backButton() const { return m_back; }
    QToolButton* boardButton() const { return m_board; }

    // The back button: stores any pending change, then closes the page.
    void requestBack();
    // The publish button.
    void saveConvocation();
    // The clipboard button: the composition board, once players are convoked.
    void openTacticsBoard();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCoro::Task<> runPublish();
    void rebuild();
    QWidget* buildHeader();
    QWidget* buildFooter();
    QWidget* buildBody();
    QWidget* buildMatchHero(const CoachMatchRef& match);

    EventEntry m_event;
    CoachConvocationsState* m_state;
    LeaveGuard* m_leave;
    bool m_loadStarted = false;
    QToolButton* m_back = nullptr;
    QToolButton* m_board = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_footer = nullptr;
    QPointer<QScrollArea> m_list;
};
