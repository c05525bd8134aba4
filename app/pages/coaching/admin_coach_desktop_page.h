#pragma once

#include "pages/coaching/coach_dashboard_data.h"
#include "services/api/api_service.h"
#include "services/scorenco_service.h"

#include <QCoroTask>
#include <QDate>
#include <QWidget>
#include <optional>

class PullRefreshScrollArea;
class QStackedWidget;
class QLabel;
class QBoxLayout;
class QGridLayout;
class QVBoxLayout;

// The coach space of the desktop frame: the season figures of the coach's main team, quick
// actions, the efficiency panel, a month calendar with markers, this week's events and one
// convocation card per team. It loads when created and again after the convocation page closes,
// when "Recharger" or F5 is pressed and when the dashboard is pulled down past its top; a reload
// keeps the figures of the last successful load until it ends.
// Signals, emitted without waiting for anything: openEventsRequested (the events shortcuts) and
// openRosterRequested ("Voir effectif").
class AdminCoachDesktopPage : public QWidget {
    Q_OBJECT
public:
    explicit AdminCoachDesktopPage(QWidget* parent = nullptr);
    ~AdminCoachDesktopPage() override;

    // Starts a load; only the newest one counts.
    void reload();

    bool isLoading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<coach::OverviewData>& overview() const { return m_overview; }
    const QList<coach::EventCardData>& eventCards() const { return m_eventCards; }
    const QList<coach::ConvocationCardData>& convocationCards() const { return m_convocationCards; }
    const coach::MarkersByDay& markersByDay() const { return m_markersByDay; }
    QDate calendarMonth() const { return m_calendarMonth; }
    QDate today() const { return m_today; }

    // The month calendar's buttons.
    void showPreviousMonth();
    void showNextMonth();

    // The dashboard's scroll area, which reloads when pulled down past its top.
    PullRefreshScrollArea* scrollArea() const { return m_scroll; }

    // The quick actions "Creer entrainement", "Voir effectif" and "Gerer convocations".
    QWidget* eventsButton() const { return m_quickEvents; }
    QWidget* rosterButton() const { return m_quickRoster; }
    QWidget* convocationsButton() const { return m_quickConvocations; }

    // The width the dashboard lays itself out in, and what it chose for it.
    int availableWidth() const;
    bool isEfficiencyBesideCalendar() const { return m_besideCalendar; }
    int eventColumnCount() const { return m_columns; }

Q_SIGNALS:
    void openEventsRequested();
    void openRosterRequested();
    // A load ended (whatever its outcome).
    void loadFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> runLoad(quint64 generation);
    QCoro::Task<> openConvocation(EventEntry event);
    void manageConvocations();
    void showState();
    void buildDashboard();
    // The dashboard's content, made under the scroll area's viewport but not shown yet.
    QWidget* makeDashboardContent();
    // Shows `content` in the scroll area in place of the previous one.
    void installContent(QWidget* content);
    void arrange(int width, bool force);
    void fillEventGrid();
    void refreshCalendar();

    ApiService m_api;
    ScorencoService m_scorenco;
    quint64 m_generation = 0;

    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<coach::OverviewData> m_overview;
    QList<coach::EventCardData> m_eventCards;
    QList<coach::ConvocationCardData> m_convocationCards;
    QDate m_calendarMonth;
    QDate m_today;
    coach::MarkersByDay m_markersByDay;

    QStackedWidget* m_stack = nullptr;
    QWidget* m_loadingView = nullptr;
    QWidget* m_errorView = nullptr;
    QLabel* m_errorText = nullptr;
    PullRefreshScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QBoxLayout* m_middle = nullptr;
    QWidget* m_efficiency = nullptr;
    QWidget* m_calendar = nullptr;
    QGridLayout* m_eventGrid = nullptr;
    QWidget* m_quickEvents = nullptr;
    QWidget* m_quickRoster = nullptr;
    QWidget* m_quickConvocations = nullptr;
    bool m_besideCalendar = false;
    int m_columns = 0;
};
