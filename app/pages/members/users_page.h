#pragma once

#include "pages/members/role_sheet.h"
#include "pages/members/user_labels.h"
#include "services/api/api_service.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace detail {
class UsersDesktopSection;
struct UsersSectionState;
class UsersFullPage;

// The accounts of an answer with what the views look them up by.
struct LoadedUsers {
    QList<UserEntry> users;
    UserSearchIndex searchIndex;
    QList<int> identityOrder; // indexes of users sorted by identity label
    QList<DesktopRoleStat> roleStats;
};
} // namespace detail

// The member accounts of the club: find an account, see its roles and last presence, rename it,
// set its password, ban, unban or delete it, and edit its roles with their settings.
//
// Two views of one state: `embedded` shows the users section of the desktop frame (a paged table
// filtered by the frame's user search, with statistics); otherwise a page of its own (a search
// field, role filter pills and one card per account; no deletion there). After every successful
// change the accounts are read again.
class UsersPage : public QWidget {
    Q_OBJECT
public:
    // `searchQuery`: the frame's user-search text (empty for the page of its own).
    UsersPage(bool embedded, QString searchQuery, QWidget* parent = nullptr);
    ~UsersPage() override;

    // The frame hands its values again each time it rebuilds its users section: a new search text
    // (trimmed) goes into the search and brings the table back to its first page; the same text
    // again changes nothing.
    void setInputs(bool embedded, QString searchQuery);

    bool embedded() const { return m_embedded; }
    const QString& searchQuery() const { return m_searchQuery; }

    // What the page holds now.
    const QString& searchText() const { return m_searchText; }
    const QStringList& roleFilters() const { return m_roleFilters; }
    int desktopPageIndex() const { return m_desktopPageIndex; }
    bool isSearchOpen() const { return m_searchOpen; }
    bool isLoading() const { return m_loadState == LoadState::Running; }
    bool hasLoadFailed() const { return m_loadState == LoadState::Failed; }
    // The accounts of the last answer (none after a failure).
    const QList<UserEntry>& loadedUsers() const { return m_users; }
    // The accounts that pass the search and the role filters: sorted by identity label in the
    // desktop section, in the backend's order on the page of its own.
    QList<UserEntry> shownUsers() const;
    // Accounts with a change under way (their buttons are disabled meanwhile).
    bool isBusy(const QString& userId) const { return m_busyUserIds.contains(userId); }

    // The view shown (the other one is null).
    detail::UsersDesktopSection* desktopSection() const { return m_desktop; }
    detail::UsersFullPage* fullPage() const { return m_fullPage; }

private:
    enum class LoadState { Running, Done, Failed };
    class BusyScope;

    void buildView();
    void rebuild();
    void presentDesktop();
    detail::UsersSectionState desktopState() const;
    void presentFullPage();

    // Loading.
    void reload();
    void startLoad();
    QCoro::Task<> load(int generation);
    void takeUsers(detail::LoadedUsers loaded);
    // Ends the load: the views show the accounts taken, or the failure.
    void finishLoad(bool succeeded);

    // Search and filters.
    void setSearchText(const QString& text);
    void toggleSearch();
    void toggleRoleFilter(const QString& key);
    void setDesktopPageIndex(int index);
    QList<int> filteredIndexes(bool sorted) const;

    // Account actions.
    void run(QCoro::Task<> task);
    QCoro::Task<> openUserActionsSheet(UserEntry user);
    QCoro::Task<> openEditNameDialog(UserEntry user);
    QCoro::Task<> openPasswordDialog(UserEntry user);
    QCoro::Task<> confirmBanUser(UserEntry user);
    QCoro::Task<> confirmUnbanUser(UserEntry user);
    QCoro::Task<> confirmDeleteUser(UserEntry user);
    // Sends one change of an account: the account is busy meanwhile (a second change of it is
    // refused); success reloads the accounts when `reloadAfter` and shows `done`, a failure shows
    // `failed`. Nothing shows once the page is gone. (Callers build the request in a statement of its
    // own: a lambda kept across a wait would be stored in their coroutine frame.)
    using ChangeRequest = std::function<QCoro::Task<>(ApiService&)>;
    QCoro::Task<> sendChange(QString userId, const char* what, ChangeRequest request, QString done,
                             QString failed, bool reloadAfter);
    QCoro::Task<> openRoleSheet(UserEntry user);
    QCoro::Task<detail::RoleSheetOptions> loadRoleSheetOptions();
    void setBusy(const QString& userId, bool busy);
    void toggleBan(const UserEntry& user);
    void closePage();

    bool m_embedded;
    QString m_searchQuery;
    ApiService m_api;

    QString m_searchText;
    bool m_searchOpen = false;
    QStringList m_roleFilters{QStringLiteral("all")};
    int m_desktopPageIndex = 0;

    LoadState m_loadState = LoadState::Running;
    int m_generation = 0;
    bool m_hasData = false; // the accounts of an answer are there (kept while a reload runs)
    QList<UserEntry> m_users;
    detail::UserSearchIndex m_searchIndex;
    QList<int> m_identityOrder; // indexes of m_users sorted by identity label
    QList<detail::DesktopRoleStat> m_roleStats;
    QSet<QString> m_busyUserIds;

    detail::UsersDesktopSection* m_desktop = nullptr;
    detail::UsersFullPage* m_fullPage = nullptr;
};
