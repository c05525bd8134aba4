#pragma once

#include "pages/teams/teams_data.h"
#include "services/api/api_service.h"
#include "ui/paged_table_card.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <optional>

class ChipRow;
class MetricTile;
class Pill;
class QBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The teams administration: the club's teams with their category, their match-data link or
// competition and their coaches, filtered by category chips and shown five to a page, then the
// occupation of the grounds and the club's head-counts. Its buttons open the team and category
// dialogs; every successful change reloads the screen.
//
// Inline in the desktop frame it is made with `standalone` false; as a page of its own
// (TeamsAdminPage) with `standalone` true and a back button, whose press is backRequested().
class AdminTeamsContent : public QWidget {
    Q_OBJECT
public:
    explicit AdminTeamsContent(bool standalone, bool withBackButton = false, QWidget* parent = nullptr);

    bool standalone() const { return m_standalone; }
    bool hasBackButton() const { return m_backButton != nullptr; }

    // What is shown (for tests and the frame).
    const std::optional<detail::TeamsData>& data() const { return m_lastData; }
    QString selectedCategory() const { return m_selectedCategory; }
    int pageIndex() const { return m_pageIndex; }
    bool isLoading() const { return m_loading; }
    // Completed loads since creation (each reload that ends counts once).
    int completedLoads() const { return m_completedLoads; }
    detail::TeamsView view() const;

    QPushButton* backButton() const { return m_backButton; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* categoryButton() const { return m_categoryButton; }
    QPushButton* refreshButton() const { return m_refreshButton; }
    QLabel* breadcrumbLabel() const { return m_breadcrumb; }
    QLabel* descriptionLabel() const { return m_description; }
    Pill* counterPill() const { return m_counter; }
    ChipRow* chips() const { return m_chips; }
    PagedTableCard* table() const { return m_table; }
    QWidget* errorCard() const { return m_errorCard; }
    QWidget* groundsCard() const { return m_groundsCard; }
    MetricTile* playersTile() const { return m_players; }
    MetricTile* teamsTile() const { return m_teams; }
    MetricTile* coachesTile() const { return m_coaches; }
    // The "Gerer" button and the delete button of line `row` of the page shown (null beyond it).
    QPushButton* manageButton(int row) const;
    QPushButton* deleteButton(int row) const;

public Q_SLOTS:
    // Starts a new load; only the newest load is followed.
    void reload();
    // Shows every category again (first page), when a category chip was chosen.
    void clearFilters();

Q_SIGNALS:
    void backRequested();
    // Every time the screen has been rebuilt from its state (for tests).
    void rebuilt();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> buildInSteps(QVBoxLayout* layout);
    void buildTable(QWidget* column);
    void buildSummary(QWidget* column);
    QCoro::Task<> runLoad(quint64 generation);
    // Shows the state; `withSummary` false leaves the summary cards as they are, for a turn.
    void rebuild(bool withSummary = true);
    void showTableOrError();
    // The grounds card and the head-counts (showSummary without the signal).
    void rebuildSummary();
    void showSummary();
    void rebuildTable(const detail::TeamsView& view);
    // The header's texts and chips for the current view (with its corrections), which it gives.
    detail::TeamsView showHeader();
    // A page of the table in two steps: its lines made out of sight (none without rows), then put
    // in place of the table's body with their buttons.
    struct TableLines {
        PagedTableCard::PreparedRows rows;
        QList<QPushButton*> manageButtons;
        QList<QPushButton*> deleteButtons;

        // `more`'s lines after these.
        void append(TableLines&& more);
    };
    // The lines of the view's page from its `first` on, at most `count` of them (-1: to the end).
    TableLines makeTableLines(const detail::TeamsView& view, qsizetype first = 0, qsizetype count = -1);
    void placeTableLines(TableLines lines, const detail::TeamsView& view);
    void rebuildGrounds();
    void selectCategory(const QString& category);
    void showPage(int index);
    void setBusy(bool busy);

    // Dialogs and sheets (each returns once it is closed and its follow-up has run).
    QCoro::Task<> openPlusSheet(detail::TeamsData data);
    QCoro::Task<> openCreateTeamSheet(QStringList categories);
    QCoro::Task<> openEditSheet(detail::TeamRow row, QStringList categories);
    QCoro::Task<> deleteTeam(detail::TeamRow row);
    QCoro::Task<> openCreateCategorySheet();
    QCoro::Task<> openCategorySettingsSheet(detail::TeamsData data);
    QCoro::Task<> openRenameCategorySheet(QString categoryId, QString name);
    QCoro::Task<> deleteCategory(QString categoryId);

    bool m_standalone;
    ApiService m_api;
    quint64 m_generation = 0;
    bool m_loading = false;
    bool m_loadFailed = false;
    int m_completedLoads = 0;
    std::optional<detail::TeamsData> m_lastData;
    QString m_selectedCategory = detail::kAllCategories;
    int m_pageIndex = 0;
    // A deletion is under way: the action buttons wait for it.
    bool m_busy = false;

    QPushButton* m_backButton = nullptr;
    QLabel* m_breadcrumb = nullptr;
    QLabel* m_description = nullptr;
    Pill* m_counter = nullptr;
    QPushButton* m_addButton = nullptr;
    ChipRow* m_chips = nullptr;
    QPushButton* m_categoryButton = nullptr;
    QPushButton* m_refreshButton = nullptr;
    PagedTableCard* m_table = nullptr;
    QWidget* m_errorCard = nullptr;
    QBoxLayout* m_bottomGrid = nullptr;
    QWidget* m_groundsCard = nullptr;
    QWidget* m_rosterCard = nullptr;
    // The table is in its place; every part is (the screen's steps are over).
    bool m_tablePlaced = false;
    bool m_built = false;
    QVBoxLayout* m_groundLines = nullptr;
    MetricTile* m_players = nullptr;
    MetricTile* m_teams = nullptr;
    MetricTile* m_coaches = nullptr;
    QList<QPushButton*> m_manageButtons;
    QList<QPushButton*> m_deleteButtons;
    quint64 m_tableFills = 0; // pages of the table put in place so far
};
