#pragma once

#include "pages/coaching/coach_roster_data.h"
#include "pages/players/admin_player_profile_data.h"
#include "services/api/api_service.h"

#include <QCoroTask>
#include <QWidget>
#include <optional>

class PagedTableCard;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The coach roster of the desktop frame: the coach's players with matches played, goals, assists,
// presence and availability, ten to a page, four key figures above them and the five best scorers
// beside a report card. It loads once, when created: the loading ring shows at once, then the
// screen is built and filled a part per turn of the event loop while the reads travel, and shows
// whole once everything is there.
// Signals, emitted without waiting for anything: openPlayerRequested (a row was chosen) and
// addPlayerRequested ("Ajouter un joueur").
class AdminCoachRosterDesktopPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    explicit AdminCoachRosterDesktopPage(QWidget* parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    const std::optional<QString>& error() const { return m_error; }
    const QString& categoryLabel() const { return m_categoryLabel; }
    const QList<coach_roster::RosterRow>& rows() const { return m_rows; }
    const QList<coach_roster::TopScorerRow>& topScorers() const { return m_topScorers; }
    const coach_roster::RosterStats& stats() const { return m_stats; }
    // One-based page of the table.
    int page() const { return m_page; }
    int pageCount() const;

    QPushButton* addButton() const { return m_add; }
    QPushButton* reportButton() const { return m_report; }
    QToolButton* filterButton() const { return m_filter; }
    QToolButton* downloadButton() const { return m_download; }
    PagedTableCard* table() const { return m_table; }

Q_SIGNALS:
    void openPlayerRequested(const AdminPlayerProfileData& player);
    void addPlayerRequested();
    // The load ended (whatever its outcome).
    void loadFinished();

private:
    QCoro::Task<> load();
    static QCoro::Task<MatchStatsResponse> safeGetMatchStats(ApiService api, QString category, QStringList teamIds);
    void showState();
    // The parts of the screen, each built on a turn of its own.
    void buildHeader(QVBoxLayout* column);
    void buildTable(QVBoxLayout* column);
    void buildBottom(QVBoxLayout* column);
    QCoro::Task<> buildContent();
    QCoro::Task<> fillContent();
    void fillTable();
    // The line of one row, made inside the table card (which lays it out with showRowLines).
    QWidget* makeRowLine(const coach_roster::RosterRow& row);
    void showRowLines(const QList<QWidget*>& lines);
    void fillFigures();
    void fillScorers();
    void goToPage(int page);

    ApiService m_api;
    bool m_isLoading = true;
    std::optional<QString> m_error;
    int m_page = 1;
    QString m_categoryLabel = QStringLiteral("Categorie");
    QList<coach_roster::RosterRow> m_rows;
    QList<coach_roster::TopScorerRow> m_topScorers;
    coach_roster::RosterStats m_stats;

    QStackedWidget* m_stack = nullptr;
    QLabel* m_errorText = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_add = nullptr;
    QWidget* m_figures = nullptr;
    PagedTableCard* m_table = nullptr;
    QToolButton* m_filter = nullptr;
    QToolButton* m_download = nullptr;
    QVBoxLayout* m_scorers = nullptr;
    QPushButton* m_report = nullptr;
};
