#pragma once

#include "core/paging.h"
#include "pages/members/user_labels.h"
#include "services/api/user_entry.h"
#include "ui/card_frame.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

class AdaptiveColumns;
class IconButton;
class PagedTableCard;
class ProgressRing;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The users section of the desktop frame: the header, the table of one page of accounts with
// their roles, status and last connection, and beside it (from 1280 pixels of width) or below it
// the statistics and help cards.
namespace detail {

// Accounts per table page.
inline constexpr int kUsersTablePageSize = 4;
// Width from which the side column stands to the right of the table.
inline constexpr int kUsersSideBySideWidth = 1280;

// What the section shows; the users page rebuilds it at every change.
struct UsersSectionState {
    bool loading = false;       // a load runs
    bool failed = false;        // the newest load failed
    bool hasData = false;       // accounts of an answer are there
    QList<UserEntry> pageUsers; // the accounts of the shown page, in table order
    paging::Slice window;
    int totalUsers = 0; // every loaded account
    QList<DesktopRoleStat> roleStats;
    QSet<QString> busyUserIds; // accounts with a change under way
};

// One row of the table: avatar, identity and role chips; e-mail; status pill; last connection;
// the buttons "Modifier", "Bannir" or "Debannir", "Supprimer". The row makes the cells, the table
// card lays them out and owns them; the row lives as long as its first cell.
class DesktopUserRow : public QObject {
    Q_OBJECT
public:
    DesktopUserRow(const UserEntry& user, bool busy);

    // The five cells, in column order.
    const QList<QWidget*>& cells() const { return m_cells; }

    const UserEntry& user() const { return m_user; }
    IconButton* editButton() const { return m_edit; }
    IconButton* banButton() const { return m_ban; }
    IconButton* deleteButton() const { return m_delete; }
    // The chip texts, the overflow chip "..." included.
    QStringList chipTexts() const;
    QString emailText() const;
    QString statusText() const;
    QString lastConnectionText() const;

Q_SIGNALS:
    void editRequested(const UserEntry& user);
    void toggleBanRequested(const UserEntry& user);
    void deleteRequested(const UserEntry& user);

private:
    UserEntry m_user;
    QList<QWidget*> m_cells;
    QWidget* m_chips;
    QLabel* m_email;
    QWidget* m_status;
    QLabel* m_lastConnection;
    IconButton* m_edit;
    IconButton* m_ban;
    IconButton* m_delete;
};

// "STATISTIQUES GLOBALES": the number of accounts and up to three role lines with their bars.
class DesktopUsersStatsCard : public CardFrame {
    Q_OBJECT
public:
    explicit DesktopUsersStatsCard(QWidget* parent = nullptr);

    void setStats(int totalUsers, const QList<DesktopRoleStat>& roleStats);
    QString totalText() const;
    // "label: count" per role line, in order.
    QStringList roleLines() const;

private:
    QLabel* m_total;
    QVBoxLayout* m_lines;
    QStringList m_roleLines;
};

// The dark red help card "Rôles & Droits" with its button "Voir la documentation".
class DesktopUsersHelpCard : public QWidget {
    Q_OBJECT
public:
    explicit DesktopUsersHelpCard(QWidget* parent = nullptr);

    QPushButton* documentationButton() const { return m_button; }

Q_SIGNALS:
    void documentationRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* m_button;
};

// Made with its header and loading card only; build() adds the table and the side column over
// later turns of the event loop (the table's accessors are null until then). A state presented
// meanwhile shows once they are there.
class UsersDesktopSection : public QWidget {
    Q_OBJECT
public:
    explicit UsersDesktopSection(QWidget* parent = nullptr);

    // Builds the table and the side column, a part per turn; at once when already built.
    QCoro::Task<> build();
    bool isBuilt() const { return m_columns != nullptr; }
    // Makes the table's page buttons up to `pageCount` a share per turn, while the loading card
    // still shows: every page has its button, and a club has hundreds of pages. All of them are
    // made here, so that filling the first page makes none.
    QCoro::Task<> preparePages(int pageCount);

    void present(const UsersSectionState& state);
    // Fills the table and the side cards for `state` while they are still hidden, so that the
    // next present() only shows them: filling them and laying them out on screen are then two
    // stretches of work. Any other present() in between fills them again.
    void prefill(const UsersSectionState& state);

    PagedTableCard* tableCard() const { return m_table; }
    DesktopUsersStatsCard* statsCard() const { return m_stats; }
    DesktopUsersHelpCard* helpCard() const { return m_help; }
    AdaptiveColumns* columns() const { return m_columns; }
    QList<DesktopUserRow*> rows() const;
    bool isShowingLoading() const;
    bool isShowingTable() const;
    // The text of the message card ("" while it is not shown).
    QString messageText() const;

Q_SIGNALS:
    void pageSelected(int page);
    void editRequested(const UserEntry& user);
    void toggleBanRequested(const UserEntry& user);
    void deleteRequested(const UserEntry& user);
    void documentationRequested();

private:
    void buildTable();
    void buildSide();
    void fill(const UsersSectionState& state);

    QScrollArea* m_scroll;
    QVBoxLayout* m_column;
    CardFrame* m_loadingCard;
    CardFrame* m_messageCard;
    QLabel* m_message;
    QWidget* m_side = nullptr;
    AdaptiveColumns* m_columns = nullptr;
    PagedTableCard* m_table = nullptr;
    DesktopUsersStatsCard* m_stats = nullptr;
    DesktopUsersHelpCard* m_help = nullptr;
    QList<QPointer<DesktopUserRow>> m_rows;
    bool m_building = false;
    bool m_prefilled = false;
    // The state last presented, shown again once the table is built.
    UsersSectionState m_state{.loading = true};
};

} // namespace detail
