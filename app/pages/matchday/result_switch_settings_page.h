#pragma once

#include "services/api/api_service.h"
#include "ui/full_screen_page.h"

#include <QCoroTask>
#include <QStringList>

class BusyButton;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

// The weekly moment at which the club's public home goes back from the last results to the next
// matches ("Bascule scores"): a weekday and a time, read from and stored as the home's hidden
// result-switch row. Nothing is stored before "Enregistrer"; saving keeps the page open. No inputs;
// closes without a result.
class ResultSwitchSettingsPage : public FullScreenPage {
    Q_OBJECT
public:
    explicit ResultSwitchSettingsPage(QWidget* parent = nullptr);

    const HomeResultSwitchSettings& settings() const { return m_settings; }
    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    // The chosen time as "HH:MM".
    QString timeText() const;

    QComboBox* weekdayBox() const { return m_weekday; }
    QPushButton* timeTile() const { return m_timeTile; }
    QLabel* timeLabel() const { return m_timeLabel; }
    BusyButton* saveButton() const { return m_save; }

    // What the time tile runs: the time picker, then the picked hour and minute.
    QCoro::Task<> pickTime();
    // What "Enregistrer" runs.
    QCoro::Task<> save();

private:
    QCoro::Task<> loadSettings();
    void refresh();

    ApiService m_api;
    HomeResultSwitchSettings m_settings;
    bool m_loading = true;
    bool m_saving = false;
    QStackedWidget* m_stack;
    QComboBox* m_weekday;
    QPushButton* m_timeTile = nullptr;
    QLabel* m_timeLabel = nullptr;
    BusyButton* m_save;
};

namespace detail {
// "Lundi" (1) to "Dimanche" (7).
const QStringList& switchWeekdayLabels();
// Two-digit hour and minute joined by ":" (7, 5 gives "07:05").
QString switchTimeText(int hour, int minute);
} // namespace detail
