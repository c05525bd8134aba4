/*
 * Holds the accounts, search text, role filters and load state, and shows them through one of two
 * views: the embedded desktop section or the page of its own. Every change goes through the
 * members first and then rebuild(), which hands the view a fresh, complete state. Loads are
 * coroutines numbered by m_generation, so a newer one makes the older stop at its next check.
 * Account actions ask in a dialog and then go through sendChange(), which marks the account busy,
 * sends the request, reports the outcome and, if asked, reloads. The page can be destroyed during
 * any co_await, so code after one tests a QPointer before touching it.
 */
#include "pages/members/users_page.h"

#include "core/detached_task.h"
#include "core/log.h"
#include "core/loop_turn.h"
#include "core/off_thread.h"
#include "pages/members/users_admin_dialogs.h"
#include "pages/members/users_desktop_section.h"
#include "pages/members/users_full_page.h"
#include "ui/navigator.h"
#include "ui/snack_bar_host.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace {

const QString kUsersApiError = QStringLiteral("Erreur API.");

void showUsersNotice(const QString& text)
{
    SnackBarHost::show(text);
}

// Logs why a request of the page failed: only the kind of failure, never its text (which may quote
// a response body).
void logFailure(const char* what, std::exception_ptr failure)
{
    qCWarning(lcApi) << what << "failed:" << failureKind(std::move(failure));
}

// Derives what the views need from the answer, without touching the page, so it can run on another
// thread. The search index, the order and the users belong together by position. identityOrder
// lists positions in `users` sorted by label: for "Bob", "alice", "Anna" it is 2, 0, 1. The labels
// are made once beforehand, as the sort compares each of them many times, and equal labels keep
// the order of the answer.
detail::LoadedUsers readLoaded(QList<UserEntry> users)
{
    detail::LoadedUsers loaded;
    loaded.users = std::move(users);
    loaded.searchIndex = detail::UserSearchIndex(loaded.users);
    QList<QString> labels;
    labels.reserve(loaded.users.size());
    for (const UserEntry& user : std::as_const(loaded.users)) {
        labels.append(detail::userIdentityLabel(user));
    }
    loaded.identityOrder.resize(loaded.users.size());
    std::iota(loaded.identityOrder.begin(), loaded.identityOrder.end(), 0);
    // By character codes: upper case before lower case, accented letters after "z".
    std::stable_sort(loaded.identityOrder.begin(), loaded.identityOrder.end(),
                     [&labels](int a, int b) { return labels.at(a) < labels.at(b); });
    loaded.roleStats = detail::buildRoleStats(loaded.users);
    return loaded;
}

// The index and the order go through every account: on the pool.
QCoro::Task<detail::LoadedUsers> readLoadedOffThread(QList<UserEntry> users)
{
    // The closure owns the list, so the work shares no data with the page, which may be destroyed
    // meanwhile.
    auto work = [users = std::move(users)]() mutable { return readLoaded(std::move(users)); };
    co_return co_await runOffThread(std::move(work));
}

} // namespace

// Keeps an account marked busy while a request about it runs.
class UsersPage::BusyScope {
public:
    // Marks on construction and unmarks on destruction, so each way out of the coroutine that
    // holds it, an exception included, lifts the mark. The page is held weakly because it may be
    // gone by then. The marks are a set, not a count: two scopes for one account would lift the
    // mark when the first ends, which the isBusy() test in sendChange() rules out.
    BusyScope(QPointer<UsersPage> page, QString userId)
        : m_page(std::move(page))
        , m_userId(std::move(userId))
    {
        if (m_page) {
            m_page->setBusy(m_userId, true);
        }
    }
    ~BusyScope()
    {
        if (m_page) {
            m_page->setBusy(m_userId, false);
        }
    }
    // A copy would lift the mark a second time, while the request still runs.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    QPointer<UsersPage> m_page;
    QString m_userId;
};

UsersPage::UsersPage(bool embedded, QString searchQuery, QWidget* parent)
    : QWidget(parent)
    , m_embedded(embedded)
    , m_searchQuery(std::move(searchQuery))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The text has to be in place before buildView(), which copies it into the search field, and
    // the view before startLoad(), which presents the loading state at once. A query of blanks
    // only counts as none.
    const QString query = m_searchQuery.trimmed();
    if (!query.isEmpty()) {
        m_searchText = query;
    }
    buildView();
    startLoad();
}

UsersPage::~UsersPage() = default;

void UsersPage::setInputs(bool embedded, QString searchQuery)
{
    // Read before m_searchQuery is overwritten, as the comparison below needs the old query.
    const QString previous = m_searchQuery.trimmed();
    const bool viewChanged = embedded != m_embedded;
    m_embedded = embedded;
    m_searchQuery = std::move(searchQuery);
    if (viewChanged) {
        buildView();
    }
    const QString query = m_searchQuery.trimmed();
    // Nothing is reset only if the query is the same and the search text still equals it. With the
    // query "ali" given twice while "alice" has been typed since, the second call goes on and puts
    // "ali" back as the search text, on the first table page.
    if (query == previous && query == m_searchText.trimmed()) {
        if (viewChanged) {
            rebuild();
        }
        return;
    }
    m_searchText = query;
    m_desktopPageIndex = 0;
    rebuild();
}

// ---------------------------------------------------------------------------------------------
// Views

void UsersPage::buildView()
{
    // The old view is destroyed at once, not later, so this must not run from a signal of that
    // view. Both pointers are cleared before the new view is made; from then on exactly one is
    // set, and the rest of the class tells the views apart by that.
    delete m_desktop;
    delete m_fullPage;
    m_desktop = nullptr;
    m_fullPage = nullptr;
    if (m_embedded) {
        m_desktop = new detail::UsersDesktopSection(this);
        layout()->addWidget(m_desktop);
        connect(m_desktop, &detail::UsersDesktopSection::pageSelected, this, &UsersPage::setDesktopPageIndex);
        // The coroutine takes the account by value, so it doesn't depend on the reference from the
        // signal, which is only good during the call.
        connect(m_desktop, &detail::UsersDesktopSection::editRequested, this,
                [this](const UserEntry& user) { run(openUserActionsSheet(user)); });
        connect(m_desktop, &detail::UsersDesktopSection::toggleBanRequested, this, &UsersPage::toggleBan);
        connect(m_desktop, &detail::UsersDesktopSection::deleteRequested, this,
                [this](const UserEntry& user) { run(confirmDeleteUser(user)); });
        connect(m_desktop, &detail::UsersDesktopSection::documentationRequested, this,
                [] { showUsersNotice(QStringLiteral("Documentation des rôles à venir.")); });
    } else {
        m_fullPage = new detail::UsersFullPage(this);
        layout()->addWidget(m_fullPage);
        // Set before the signals are connected, so that filling the field doesn't come back as a
        // search by the user.
        m_fullPage->searchField()->setText(m_searchText);
        connect(m_fullPage, &detail::UsersFullPage::backRequested, this, &UsersPage::closePage);
        connect(m_fullPage, &detail::UsersFullPage::searchToggled, this, &UsersPage::toggleSearch);
        connect(m_fullPage, &detail::UsersFullPage::searchTextEdited, this, &UsersPage::setSearchText);
        connect(m_fullPage, &detail::UsersFullPage::refreshRequested, this, &UsersPage::reload);
        connect(m_fullPage, &detail::UsersFullPage::roleFilterToggled, this, &UsersPage::toggleRoleFilter);
        connect(m_fullPage, &detail::UsersFullPage::settingsRequested, this,
                [this](const UserEntry& user) { run(openUserActionsSheet(user)); });
        connect(m_fullPage, &detail::UsersFullPage::toggleBanRequested, this, &UsersPage::toggleBan);
    }
}

void UsersPage::rebuild()
{
    if (m_desktop != nullptr) {
        presentDesktop();
    }
    if (m_fullPage != nullptr) {
        presentFullPage();
    }
}

void UsersPage::presentDesktop()
{
    m_desktop->present(desktopState());
}

// Collects a full snapshot for the table. While a reload runs, m_users still holds the previous
// accounts, so they are part of the state together with the loading flag. load() also uses this to
// fill the first page ahead of showing it.
detail::UsersSectionState UsersPage::desktopState() const
{
    detail::UsersSectionState state;
    state.loading = m_loadState == LoadState::Running;
    state.failed = m_loadState == LoadState::Failed;
    state.hasData = m_hasData;
    const QList<int> shown = filteredIndexes(true);
    // The stored page index stays as it is; only the shown page is clamped.
    state.window = paging::slice(static_cast<int>(shown.size()), detail::kUsersTablePageSize, m_desktopPageIndex);
    // The window counts positions in the filtered list, not in m_users, so each one is looked up
    // through `shown`. `end` is exclusive.
    for (int i = state.window.begin; i < state.window.end; ++i) {
        state.pageUsers.append(m_users.at(shown.at(i)));
    }
    state.totalUsers = static_cast<int>(m_users.size());
    state.roleStats = m_roleStats;
    state.busyUserIds = m_busyUserIds;
    return state;
}

void UsersPage::presentFullPage()
{
    detail::UsersFullPageState state;
    state.loading = m_loadState == LoadState::Running;
    state.failed = m_loadState == LoadState::Failed;
    // Only a finished load can say that there are no accounts. If there are some but none passes
    // the search and filters, `users` is empty while this stays false, and the page shows its "no
    // match" text instead.
    state.noAccounts = m_loadState == LoadState::Done && m_users.isEmpty();
    state.roleFilters = m_roleFilters;
    state.searchOpen = m_searchOpen;
    state.busyUserIds = m_busyUserIds;
    // The view shows no cards while loading or after a failure, so the filtering is spared then.
    if (m_loadState == LoadState::Done) {
        const QList<int> shown = filteredIndexes(false);
        state.users.reserve(shown.size());
        for (int index : shown) {
            state.users.append(m_users.at(index));
        }
    }
    m_fullPage->present(state);
}

// The accounts that pass the search and filters in the order of the current view: by label when
// embedded, else as the backend sent them. The desktop table's paging is not applied.
QList<UserEntry> UsersPage::shownUsers() const
{
    QList<UserEntry> users;
    for (int index : filteredIndexes(m_embedded)) {
        users.append(m_users.at(index));
    }
    return users;
}

// Returns positions in m_users, not in the sorted order. If accounts 0 and 2 match and
// m_identityOrder is 2, 0, 1, the result is 2, 0 when sorted and 0, 2 otherwise. The search index
// is asked by the same positions, so it must come from the same load as m_users. The query is
// normalised once, ahead of the loop.
QList<int> UsersPage::filteredIndexes(bool sorted) const
{
    const QString query = detail::normalizeSearch(m_searchText);
    QList<int> result;
    const qsizetype count = m_users.size();
    for (qsizetype i = 0; i < count; ++i) {
        const int index = sorted ? m_identityOrder.at(i) : static_cast<int>(i);
        if (m_searchIndex.matches(index, query) &&
            detail::matchesRoleFilter(m_users.at(index), m_roleFilters)) {
            result.append(index);
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Loading

void UsersPage::reload()
{
    m_desktopPageIndex = 0;
    startLoad();
}

// Raising the number outdates every load still under way. The loading state is presented before
// the new load starts, so the view reacts at once.
void UsersPage::startLoad()
{
    const int generation = ++m_generation;
    m_loadState = LoadState::Running;
    rebuild();
    detachTask(load(generation));
}

// After each co_await two things may have changed: the page may be gone, or a newer load may have
// taken over. Either way this load ends without touching the state, so an old answer can't
// overwrite a newer one. The API object is copied into the coroutine so that it doesn't hang on
// the page's member.
QCoro::Task<> UsersPage::load(int generation)
{
    QPointer<UsersPage> self(this);
    ApiService api = m_api;
    // The page shows its loading card first; the table is built over the next turns while the
    // accounts are read.
    co_await nextLoopTurn();
    if (!self || generation != self->m_generation) {
        co_return;
    }
    // The request is started here and awaited only further down: a QCoro task runs as soon as it
    // is created, so the answer can arrive while the table is being built.
    QCoro::Task<UsersResponse> read = api.getUsers();
    if (self->m_desktop != nullptr) {
        co_await self->m_desktop->build();
        if (!self || generation != self->m_generation) {
            co_return;
        }
    }
    // Stays empty when the read or the preparation throws; that is how the failure reaches the
    // code after the handler.
    std::optional<detail::LoadedUsers> loaded;
    try {
        UsersResponse response = co_await std::move(read);
        loaded = co_await readLoadedOffThread(std::move(response.users));
    } catch (...) {
        if (!self || generation != self->m_generation) {
            co_return;
        }
        // The views show the failure; nothing retries until the next reload.
        logFailure("Reading the accounts", std::current_exception());
    }
    if (!self || generation != self->m_generation) {
        co_return;
    }
    // A failed load drops the accounts of the load before as well, so lists, statistics and page
    // count don't show old data beside the error.
    if (!loaded) {
        self->takeUsers({});
        self->finishLoad(false);
        co_return;
    }
    self->takeUsers(std::move(*loaded));
    if (self->m_desktop != nullptr) {
        // The page buttons of the table are made before the table shows.
        const qsizetype shown = self->filteredIndexes(true).size();
        // Division rounded up: with 4 accounts per page, 8 shown accounts need 2 pages, 9 need 3
        // and none needs 0.
        const qsizetype pages = (shown + detail::kUsersTablePageSize - 1) / detail::kUsersTablePageSize;
        co_await self->m_desktop->preparePages(static_cast<int>(pages));
        if (!self || generation != self->m_generation) {
            co_return;
        }
        // The first page's rows are made behind the loading card and shown on the next turn.
        detail::UsersSectionState state = self->desktopState();
        // m_loadState is still Running here, so these flags are set by hand to what
        // finishLoad(true) will bring. The prefilled table then matches the state presented next.
        state.loading = false;
        state.failed = false;
        state.hasData = true;
        self->m_desktop->prefill(state);
        if (!co_await nextLoopTurn(self) || generation != self->m_generation) {
            co_return;
        }
    }
    self->finishLoad(true);
}

// The four parts are replaced together because the index and the order refer to positions in
// m_users; mixing two loads would point at wrong or absent accounts. A default LoadedUsers empties
// them all. Nothing is shown yet, that is left to finishLoad().
void UsersPage::takeUsers(detail::LoadedUsers loaded)
{
    m_users = std::move(loaded.users);
    m_searchIndex = std::move(loaded.searchIndex);
    m_identityOrder = std::move(loaded.identityOrder);
    m_roleStats = std::move(loaded.roleStats);
}

// Must follow takeUsers(), since rebuild() presents whatever the members hold.
void UsersPage::finishLoad(bool succeeded)
{
    m_loadState = succeeded ? LoadState::Done : LoadState::Failed;
    m_hasData = succeeded;
    rebuild();
}

// ---------------------------------------------------------------------------------------------
// Search and filters

void UsersPage::setSearchText(const QString& text)
{
    // Also ends the round trip: setText() below makes the field report the new text, which lands
    // here again and finds it already stored. For this m_searchText has to be assigned before the
    // field is touched.
    if (text == m_searchText) {
        return;
    }
    m_searchText = text;
    // When the text came from the field itself it is already there, and setting it again would
    // move the cursor to the end.
    if (m_fullPage != nullptr && m_fullPage->searchField()->text() != text) {
        m_fullPage->searchField()->setText(text);
    }
    rebuild();
}

void UsersPage::toggleSearch()
{
    m_searchOpen = !m_searchOpen;
    if (!m_searchOpen) {
        // Closing the search also drops its filter. setSearchText() returns without a rebuild if
        // the text was empty already, so the rebuild below is needed in any case to show the new
        // open state.
        setSearchText(QString());
    }
    rebuild();
    if (m_fullPage == nullptr) {
        return;
    }
    if (m_searchOpen) {
        // Once the field is drawn, and only while the page is still there.
        QTimer::singleShot(0, this, [this] {
            // Tested again because the view may have been replaced or the search closed before the
            // timer fires. The timer itself is bound to the page and doesn't fire once that is
            // destroyed.
            if (m_fullPage != nullptr && m_searchOpen) {
                m_fullPage->searchField()->setFocus(Qt::OtherFocusReason);
            }
        });
    } else {
        m_fullPage->searchField()->clearFocus();
    }
}

void UsersPage::toggleRoleFilter(const QString& key)
{
    // The qualified name is needed: a plain toggleRoleFilter would find this member function
    // instead of the helper.
    m_roleFilters = detail::toggleRoleFilter(m_roleFilters, key);
    rebuild();
}

void UsersPage::setDesktopPageIndex(int index)
{
    // Stored unchecked, as desktopState() limits the page for display only. A filter that shortens
    // the list therefore doesn't lose the chosen page, and it shows again when the list grows
    // back.
    m_desktopPageIndex = index;
    rebuild();
}

void UsersPage::closePage()
{
    // Pops only while this page is the one on top; otherwise the call would close another page.
    if (Navigator* navigator = Navigator::of(this);
        navigator != nullptr && navigator->currentPage() == this) {
        navigator->pop();
    }
}

// ---------------------------------------------------------------------------------------------
// Account actions

void UsersPage::run(QCoro::Task<> task)
{
    detachTask(std::move(task));
}

// Rebuilds each time, so that the view shows the buttons of the account as busy or free again.
void UsersPage::setBusy(const QString& userId, bool busy)
{
    if (busy) {
        m_busyUserIds.insert(userId);
    } else {
        m_busyUserIds.remove(userId);
    }
    rebuild();
}

void UsersPage::toggleBan(const UserEntry& user)
{
    run(user.isBanned() ? confirmUnbanUser(user) : confirmBanUser(user));
}

// Asks which change is wanted and starts it as an operation of its own. A sheet closed without a
// choice gives no action, and nothing happens. `user` is the coroutine's own copy, so a reload
// while the sheet is open doesn't affect it.
QCoro::Task<> UsersPage::openUserActionsSheet(UserEntry user)
{
    QPointer<UsersPage> self(this);
    auto* dialog = new detail::UserActionsDialog(user.displayName);
    const auto action = co_await detail::showUsersDialog<detail::UserAction>(this, dialog);
    if (!self || !action) {
        co_return;
    }
    switch (*action) {
    case detail::UserAction::EditName:
        self->run(self->openEditNameDialog(user));
        break;
    case detail::UserAction::Password:
        self->run(self->openPasswordDialog(user));
        break;
    case detail::UserAction::Roles:
        self->run(self->openRoleSheet(user));
        break;
    }
}

// The common path of all account changes. `done` and `failed` are the notices for the two
// outcomes, `what` goes to the log only and must stay valid until the end, so the callers pass
// literals. A change for an account that is already busy is dropped without a notice. If the page
// is destroyed during the request, its failure is still logged, but no notice appears.
QCoro::Task<> UsersPage::sendChange(QString userId, const char* what, ChangeRequest request, QString done,
                                    QString failed, bool reloadAfter)
{
    QPointer<UsersPage> self(this);
    if (isBusy(userId)) {
        co_return;
    }
    // The request gets a reference to this copy, which lives in the coroutine and so lasts until
    // the request has ended, with or without the page.
    ApiService api = m_api;
    // Lives until the coroutine ends, so the account is still marked when reload() starts, and is
    // freed after the notice.
    BusyScope busy(self, userId);
    try {
        co_await request(api);
    } catch (...) {
        logFailure(what, std::current_exception());
        if (self) {
            showUsersNotice(failed);
        }
        co_return;
    }
    if (self) {
        // Every change except that of the password asks for the reload. It also takes the table
        // back to its first page.
        if (reloadAfter) {
            self->reload();
        }
        showUsersNotice(done);
    }
}

QCoro::Task<> UsersPage::openEditNameDialog(UserEntry user)
{
    QPointer<UsersPage> self(this);
    auto* dialog = new detail::EditNameDialog(user.displayName);
    const auto fields = co_await detail::showUsersDialog<detail::NameFields>(this, dialog);
    if (!self || !fields) {
        co_return;
    }
    const QString name = detail::displayNameFrom(*fields);
    // A name that comes out empty ends the operation without a request or a notice.
    if (name.isEmpty()) {
        co_return;
    }
    // The request keeps its own copies of the name and id, as it is stored and called later,
    // inside sendChange().
    ChangeRequest request = [name, id = user.id](ApiService& api) { return api.updateUserProfile(name, id); };
    co_await self->sendChange(user.id, "Renaming an account", std::move(request),
                              QStringLiteral("Nom mis a jour."), kUsersApiError, true);
}

QCoro::Task<> UsersPage::openPasswordDialog(UserEntry user)
{
    QPointer<UsersPage> self(this);
    auto* dialog = new detail::PasswordDialog;
    std::optional<detail::PasswordInput> input =
        co_await detail::showUsersDialog<detail::PasswordInput>(this, dialog);
    if (!self || !input) {
        co_return;
    }
    // The input is checked as typed, before trimming. On a problem its text is shown and nothing
    // is sent; the dialog doesn't open again by itself.
    if (const std::optional<QString> problem = detail::passwordProblem(*input)) {
        showUsersNotice(*problem);
        co_return;
    }
    // The password is sent once and kept nowhere: the typed texts end with this operation.
    const QString password = input->password.trimmed();
    input.reset();
    ChangeRequest request = [password, id = user.id](ApiService& api) {
        return api.updateUserPassword(id, password);
    };
    co_await self->sendChange(user.id, "Changing a password", std::move(request),
                              QStringLiteral("Mot de passe mis a jour."),
                              QStringLiteral("Impossible de modifier le mot de passe."), false);
}

// Sends nothing until the dialog is confirmed. Ban and unban use the same request and differ in
// the status, "banned" here and "active" in confirmUnbanUser(). The list changes only through the
// reload after success, so a failed request leaves the account as it was shown.
QCoro::Task<> UsersPage::confirmBanUser(UserEntry user)
{
    QPointer<UsersPage> self(this);
    const QString name = detail::formatDisplayName(user.displayName);
    auto* dialog = new detail::UsersAdminConfirmDialog(
        QStringLiteral("block"), theme::clubRed, theme::clubRedTint,
        QStringLiteral("Bannir cet utilisateur ?"),
        QStringLiteral("Confirmer le bannissement de ") + name + QStringLiteral(" jusqu'a nouvel ordre ?"),
        QStringLiteral("Confirmer"), theme::clubRed);
    const bool confirmed = co_await detail::UsersAdminConfirmDialog::ask(this, dialog);
    if (!self || !confirmed) {
        co_return;
    }
    ChangeRequest request = [id = user.id](ApiService& api) {
        return api.updateUserStatus(QStringLiteral("banned"), id);
    };
    co_await self->sendChange(user.id, "Banning an account", std::move(request),
                              QStringLiteral("Utilisateur banni."), kUsersApiError, true);
}

QCoro::Task<> UsersPage::confirmUnbanUser(UserEntry user)
{
    QPointer<UsersPage> self(this);
    const QString name = detail::formatDisplayName(user.displayName);
    auto* dialog = new detail::UsersAdminConfirmDialog(
        QStringLiteral("check_circle"), theme::success, theme::successTint,
        QStringLiteral("Debannir cet utilisateur ?"),
        QStringLiteral("Confirmer le debannissement de ") + name + QStringLiteral(" ?"),
        QStringLiteral("Confirmer"), theme::success);
    const bool confirmed = co_await detail::UsersAdminConfirmDialog::ask(this, dialog);
    if (!self || !confirmed) {
        co_return;
    }
    ChangeRequest request = [id = user.id](ApiService& api) {
        return api.updateUserStatus(QStringLiteral("active"), id);
    };
    co_await self->sendChange(user.id, "Lifting a ban", std::move(request),
                              QStringLiteral("Utilisateur debanni."), kUsersApiError, true);
}

QCoro::Task<> UsersPage::confirmDeleteUser(UserEntry user)
{
    QPointer<UsersPage> self(this);
    const QString name = detail::formatDisplayName(user.displayName);
    auto* dialog = new detail::UsersAdminConfirmDialog(
        QStringLiteral("delete_forever"), theme::clubRed, theme::clubRedTint,
        QStringLiteral("Supprimer ce compte ?"),
        QStringLiteral("Cette action supprimera le compte de ") + name +
            QStringLiteral(". Le joueur lie sera detache automatiquement. Confirmer ?"),
        QStringLiteral("Supprimer"), theme::clubRed);
    const bool confirmed = co_await detail::UsersAdminConfirmDialog::ask(this, dialog);
    if (!self || !confirmed) {
        co_return;
    }
    // Deletion goes the same way as the other changes: the row isn't taken out here, it disappears
    // when the reload brings a list without the account.
    ChangeRequest request = [id = user.id](ApiService& api) { return api.deleteUser(id); };
    co_await self->sendChange(user.id, "Deleting an account", std::move(request),
                              QStringLiteral("Compte supprime."),
                              QStringLiteral("Impossible de supprimer le compte."), true);
}

// ---------------------------------------------------------------------------------------------
// Role editor

QCoro::Task<detail::RoleSheetOptions> UsersPage::loadRoleSheetOptions()
{
    // Everything used after the first co_await is local to the coroutine, so it can finish even if
    // the page is destroyed meanwhile.
    ApiService api = m_api;
    // Both reads run together; either failing fails the whole.
    QCoro::Task<CustomTeamsResponse> teams = api.getCustomTeams();
    QCoro::Task<PlayersResponse> players = api.getPlayers();
    // Kept instead of thrown at once, so that the second read is awaited too and doesn't run on
    // after this coroutine has ended. If both fail, the failure of the teams is the one passed on.
    std::exception_ptr failure;
    CustomTeamsResponse teamList;
    PlayersResponse playerList;
    try {
        teamList = co_await std::move(teams);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        playerList = co_await std::move(players);
    } catch (...) {
        if (!failure) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return detail::buildRoleSheetOptions(teamList.teams, playerList.players);
}

// Loads the teams and players first, as the sheet can't offer its choices without them; a failure
// is logged, reported by a notice and ends the operation before a sheet exists.
QCoro::Task<> UsersPage::openRoleSheet(UserEntry user)
{
    QPointer<UsersPage> self(this);
    std::optional<detail::RoleSheetOptions> options;
    try {
        options = co_await loadRoleSheetOptions();
    } catch (...) {
        logFailure("Reading the role options", std::current_exception());
    }
    if (!self) {
        co_return;
    }
    if (!options) {
        showUsersNotice(QStringLiteral("Impossible de charger les parametres des roles."));
        co_return;
    }
    // Filled by position, so the order of the values must follow the fields of RoleSheetInput; two
    // lists of the same type could be swapped without a compile error.
    const detail::RoleSheetInput input{user.roles, user.coachTeamIds, user.coachCategories,
                                       user.playerCategories, user.parentChildIds};
    auto* sheet = new detail::RoleSheet(input, std::move(*options));
    const std::optional<detail::RoleSheetResult> result = co_await detail::RoleSheet::show(this, sheet);
    if (!self || !result) {
        co_return;
    }
    // The request sends the update derived from the answer, not the answer itself. It holds its
    // own copy, since it runs inside sendChange().
    const detail::RoleSheetResult update = detail::roleUpdateFor(*result);
    ChangeRequest request = [update, id = user.id](ApiService& api) {
        return api.updateUserRole(id, update.roles, update.coachScope, update.coachTeamIds,
                                  update.coachCategories, update.playerCategories, update.parentChildIds);
    };
    co_await self->sendChange(user.id, "Saving the roles", std::move(request),
                              QStringLiteral("Roles mis a jour."), kUsersApiError, true);
}
