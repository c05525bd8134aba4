/*
 * Shows the access requests in one of two views and carries out the decisions taken there.
 * startLoad() reads the requests, rebuild() hands the view a snapshot of the page's state, and the
 * view's signals come back as page changes, decisions or a reload. An approval goes through
 * handleApproveRequest(), for a player also through the dialog and the link, then setDecision(),
 * whose success starts a new load. Coroutines that go on after a wait hold a QPointer to the page
 * and test it before touching members again. m_generation settles which load counts,
 * m_processingIds which requests are busy.
 */
#include "pages/members/access_requests_page.h"

#include "core/detached_task.h"
#include "core/log.h"
#include "core/loop_turn.h"
#include "pages/members/access_desktop_section.h"
#include "pages/members/access_full_page.h"
#include "pages/members/access_player_linking.h"
#include "pages/members/request_player_link_dialog.h"
#include "pages/players/admin_create_player_dialog.h"
#include "services/api/access_requests_client.h"
#include "services/auth_service.h"
#include "services/net/app_error.h"
#include "ui/navigator.h"
#include "ui/snack_bar_host.h"

#include <QCoroSignal>
#include <QPointer>
#include <QVBoxLayout>

namespace access_view = detail::access;

namespace {

// These texts are sent to the service as they stand. setDecision() also compares with the approved
// one to word its notice, so a third decision would be announced as "refusee".
const QString kApprovedDecision = QStringLiteral("approved");
const QString kRejectedDecision = QStringLiteral("rejected");

void showAccessNotice(const QString& text)
{
    SnackBarHost::show(text);
}

// The signed-in account that takes a decision (empty texts without one).
access_api::Decider currentDecider()
{
    // Read at the moment of sending, so after a player dialog it is the account signed in by then,
    // not the one at the button press.
    const std::optional<AuthUser>& user = FirebaseAuth::instance().currentUser();
    if (!user) {
        return {};
    }
    return {user->uid, user->displayName.isNull() ? QString() : user->displayName,
            user->email.isNull() ? QString() : user->email};
}

} // namespace

// Keeps a request marked as being decided while its decision (or its approval's player step) runs.
class AccessRequestsPage::ProcessingScope {
public:
    // Marks the request and redraws at once. The page is held weakly because the scope lives in a
    // coroutine frame, which may outlast the page.
    ProcessingScope(QPointer<AccessRequestsPage> page, QString requestId)
        : m_page(std::move(page))
        , m_requestId(std::move(requestId))
    {
        if (m_page) {
            m_page->m_processingIds.insert(m_requestId);
            m_page->rebuild();
        }
    }
    // Runs on every way out of the coroutine, early returns and exceptions included, so a request
    // cannot stay marked after its decision has ended.
    ~ProcessingScope()
    {
        if (m_page) {
            m_page->m_processingIds.remove(m_requestId);
            m_page->rebuild();
        }
    }
    // A copy would take the id out of the set when it died, while the first scope still needed it.
    ProcessingScope(const ProcessingScope&) = delete;
    ProcessingScope& operator=(const ProcessingScope&) = delete;

private:
    QPointer<AccessRequestsPage> m_page;
    QString m_requestId;
};

// The layout has to exist before buildView(), which adds the view to it, and the view before
// startLoad(), whose rebuild() shows the loading state in it.
AccessRequestsPage::AccessRequestsPage(bool embedded, QWidget* parent)
    : QWidget(parent)
    , m_embedded(embedded)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildView();
    startLoad();
}

AccessRequestsPage::~AccessRequestsPage() = default;

// ---------------------------------------------------------------------------------------------
// Views

void AccessRequestsPage::buildView()
{
    // One view is created and the other pointer stays null; rebuild() and load() test the pointers
    // rather than m_embedded. The embedded section has no refresh, history or back signal
    // connected here.
    if (m_embedded) {
        m_desktop = new access_view::AccessDesktopSection(this);
        layout()->addWidget(m_desktop);
        connect(m_desktop, &access_view::AccessDesktopSection::pageRequested, this, &AccessRequestsPage::setPageIndex);
        // The signal lends the request by reference, but the coroutine takes it by value, so its
        // own copy stays valid while it waits for dialogs and answers.
        connect(m_desktop, &access_view::AccessDesktopSection::approveRequested, this,
                [this](const access_api::AccessRequestEntry& request) { detachTask(handleApproveRequest(request)); });
        connect(m_desktop, &access_view::AccessDesktopSection::rejectRequested, this,
                [this](const access_api::AccessRequestEntry& request) { detachTask(rejectRequest(request)); });
        return;
    }
    m_fullPage = new access_view::AccessFullPage(this);
    layout()->addWidget(m_fullPage);
    connect(m_fullPage, &access_view::AccessFullPage::pageRequested, this, &AccessRequestsPage::setPageIndex);
    connect(m_fullPage, &access_view::AccessFullPage::approveRequested, this,
            [this](const access_api::AccessRequestEntry& request) { detachTask(handleApproveRequest(request)); });
    connect(m_fullPage, &access_view::AccessFullPage::rejectRequested, this,
            [this](const access_api::AccessRequestEntry& request) { detachTask(rejectRequest(request)); });
    connect(m_fullPage, &access_view::AccessFullPage::refreshRequested, this, &AccessRequestsPage::reload);
    connect(m_fullPage, &access_view::AccessFullPage::historyRequested, this, [this] { detachTask(openHistory()); });
    connect(m_fullPage, &access_view::AccessFullPage::backRequested, this, &AccessRequestsPage::closePage);
}

// Copies the state into one value for the views. A reload keeps m_requests and m_errorText, so
// while loading is true both may still come from the load before.
access_view::AccessViewState AccessRequestsPage::viewState() const
{
    access_view::AccessViewState state;
    state.loading = m_loadState == LoadState::Running;
    state.failed = m_loadState == LoadState::Failed;
    state.errorText = m_errorText;
    state.requests = m_requests;
    state.processingIds = m_processingIds;
    state.page = m_page;
    return state;
}

// Nothing observes the members: code that changes the load state, requests, page or busy ids has
// to call this afterwards, or the view keeps showing the old state.
void AccessRequestsPage::rebuild()
{
    const access_view::AccessViewState state = viewState();
    if (m_desktop != nullptr) {
        m_desktop->present(state);
    }
    if (m_fullPage != nullptr) {
        m_fullPage->present(state);
    }
}

// The index is stored as it comes, without a check against the number of requests.
void AccessRequestsPage::setPageIndex(int page)
{
    m_page = page;
    rebuild();
}

void AccessRequestsPage::closePage()
{
    // The page pops itself only while it is on top; otherwise pop() would take away another page
    // lying above it.
    if (Navigator* navigator = Navigator::of(this); navigator != nullptr && navigator->currentPage() == this) {
        navigator->pop();
    }
}

// ---------------------------------------------------------------------------------------------
// Loading

void AccessRequestsPage::reload()
{
    m_page = 0;
    startLoad();
}

// Takes a new generation before reading, which makes older loads still under way stale. For
// example, if load 1 is waiting and a reload raises m_generation to 2, the answer to load 1 finds
// 1 != 2 and is dropped. The loading state is drawn before the read starts.
void AccessRequestsPage::startLoad()
{
    const int generation = ++m_generation;
    m_loadState = LoadState::Running;
    rebuild();
    detachTask(load(generation));
}

QCoro::Task<> AccessRequestsPage::load(int generation)
{
    QPointer<AccessRequestsPage> self(this);
    QList<access_api::AccessRequestEntry> requests;
    // The failure is kept as a pointer and dealt with after the try, so that one test below covers
    // both outcomes of a stale load.
    std::exception_ptr failure;
    try {
        requests = co_await access_api::loadAccessRequests();
    } catch (...) {
        failure = std::current_exception();
    }
    // The pointer comes first, since m_generation may not be read from a destroyed page. A stale
    // load leaves without a log line, a redraw or loadSettled(): the newer load reports for the
    // page.
    if (!self || generation != self->m_generation) {
        co_return;
    }
    if (failure) {
        logFailure(lcApi(), "Reading the access requests", failure);
        self->m_loadState = LoadState::Failed;
        self->m_errorText = access_api::errorMessage(failure);
        // The list of the earlier load was kept until now; after a failure it is dropped, so
        // requests() is empty rather than out of date.
        self->m_requests.clear();
    } else {
        if (self->m_desktop != nullptr) {
            // The list is made behind the loading card and shown on the next turn; the page is
            // loading until then.
            access_view::AccessViewState state = self->viewState();
            // m_loadState is still Running here, so viewState() reports loading with the old list;
            // the snapshot is changed by hand to look like the finished state.
            state.loading = false;
            state.failed = false;
            state.errorText.clear();
            state.requests = requests;
            self->m_desktop->prefill(state);
            // Giving up a turn lets other events in: the page may be destroyed or a reload started
            // meanwhile, so both are checked again before the result is stored.
            if (!co_await nextLoopTurn(self) || generation != self->m_generation) {
                co_return;
            }
        }
        // Set after the extra turn, so openHistory() goes on waiting until the requests are really
        // in place.
        self->m_loadState = LoadState::Done;
        self->m_errorText.clear();
        self->m_requests = std::move(requests);
    }
    self->rebuild();
    // Emitted last, with state and view up to date, because a waiting openHistory() resumes from
    // it and reads m_loadState and m_requests. A failed load emits it too.
    Q_EMIT self->loadSettled();
}

// ---------------------------------------------------------------------------------------------
// Decisions

QCoro::Task<> AccessRequestsPage::rejectRequest(access_api::AccessRequestEntry request)
{
    // This test must come before the scope: m_processingIds is a set, not a count, so a second
    // scope for the same id would clear the mark of the first when it ended. Test and mark run
    // without a wait between them, so two quick presses cannot both pass.
    if (m_processingIds.contains(request.id)) {
        co_return;
    }
    ProcessingScope processing(QPointer<AccessRequestsPage>(this), request.id);
    co_await setDecision(request.id, kRejectedDecision);
}

QCoro::Task<> AccessRequestsPage::handleApproveRequest(access_api::AccessRequestEntry request)
{
    if (m_processingIds.contains(request.id)) {
        co_return;
    }
    QPointer<AccessRequestsPage> self(this);
    // From the first press to the answer: a second press sends nothing and links nothing.
    ProcessingScope processing(self, request.id);
    // The comparison is with the label, not the stored role, so it depends on the exact text
    // roleLabel() gives; changing that label would let player requests skip the link step.
    const bool playerRequest = access_view::roleLabel(request.role) == QStringLiteral("Joueur");
    if (playerRequest) {
        const bool mayApprove = co_await openPlayerLinkDialog(request);
        // A closed dialog, a missing team or a failed link ends here: no decision is sent, and the
        // scope frees the buttons.
        if (!self || !mayApprove) {
            co_return;
        }
    }
    co_await self->setDecision(request.id, kApprovedDecision);
}

// Both texts are taken by value because they are read after the wait, when the caller's may be
// gone.
QCoro::Task<> AccessRequestsPage::setDecision(QString requestId, QString decision)
{
    QPointer<AccessRequestsPage> self(this);
    std::exception_ptr failure;
    try {
        co_await access_api::sendDecision(requestId, decision, currentDecider());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        logFailure(lcApi(), "Sending an access decision", failure);
        // The request stays in the list as it is, its buttons usable again: nothing is read again.
        showAccessNotice(access_api::errorMessage(failure));
        co_return;
    }
    // Starts the new load without waiting for it, so the notice and decided() can come before the
    // fresh list has arrived.
    self->reload();
    showAccessNotice(QStringLiteral("Demande ") +
                     (decision == kApprovedDecision ? QStringLiteral("validee") : QStringLiteral("refusee")) +
                     u'.');
    Q_EMIT self->decided();
}

QCoro::Task<bool> AccessRequestsPage::openPlayerLinkDialog(access_api::AccessRequestEntry request)
{
    QPointer<AccessRequestsPage> self(this);
    // The coroutine keeps its own copy of the service, so the reads do not depend on m_api, which
    // goes away with the page.
    ApiService api = m_api;
    try {
        // The three reads run together; the first failure counts.
        QCoro::Task<PlayersResponse> playersRead = api.getPlayers();
        // A QCoro task starts when it is called, not when it is awaited; that is why all three are
        // created before the first co_await.
        QCoro::Task<UsersResponse> usersRead = api.getUsers();
        QCoro::Task<CustomTeamsResponse> teamsRead = api.getCustomTeams();
        std::exception_ptr failure;
        PlayersResponse players;
        UsersResponse users;
        CustomTeamsResponse teams;
        // Each read has its own try, so one failure does not leave the others unawaited. The
        // failure kept is the first in the order of awaiting: if teams fails early and users
        // later, the one from users is reported.
        try {
            players = co_await std::move(playersRead);
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            users = co_await std::move(usersRead);
        } catch (...) {
            failure = failure ? failure : std::current_exception();
        }
        try {
            teams = co_await std::move(teamsRead);
        } catch (...) {
            failure = failure ? failure : std::current_exception();
        }
        if (failure) {
            // Hands the failure to the outer catch, which logs it, tells it and answers false.
            std::rethrow_exception(failure);
        }
        const std::optional<PlayerEntry> player = access_view::findMatchingPlayer(players.players, request);
        const std::optional<UserEntry> account = access_view::findMatchingUser(users.users, request);
        if (!self) {
            co_return false;
        }
        const bool linkedElsewhere = access_view::isLinkedToOtherAccount(player, request, account);
        auto* dialog = new access_view::RequestPlayerLinkDialog(access_view::displayTitle(request),
                                                              request.email.trimmed(), player, linkedElsewhere);
        const std::optional<access_view::RequestPlayerDialogAction> action =
            co_await access_view::RequestPlayerLinkDialog::show(self, dialog);
        if (!self || !action) {
            co_return false;
        }
        // The test of player guards the dereference below. A failed update throws past the true,
        // so the request is not approved without its link.
        if (*action == access_view::RequestPlayerDialogAction::link && player) {
            co_await self->linkRequestToPlayer(*player, request, account);
            co_return true;
        }
        if (*action == access_view::RequestPlayerDialogAction::create) {
            co_return co_await self->createPlayerFromRequest(request, teams.teams, account);
        }
        co_return false;
    } catch (...) {
        logFailure(lcApi(), "Tying an access request to a player", std::current_exception());
        if (self) {
            showAccessNotice(access_api::errorMessage(std::current_exception()));
        }
        co_return false;
    }
}

QCoro::Task<bool> AccessRequestsPage::createPlayerFromRequest(access_api::AccessRequestEntry request,
                                                              QList<CustomTeamEntry> teams,
                                                              std::optional<UserEntry> account)
{
    QPointer<AccessRequestsPage> self(this);
    // A new player needs a team, so without one the form is not opened and the approval stops.
    if (teams.isEmpty()) {
        showAccessNotice(QStringLiteral("Aucune equipe disponible pour creer un joueur."));
        co_return false;
    }
    auto* dialog =
        AdminCreatePlayerDialog::forAccessRequest(std::move(teams), access_view::buildRequestInitialPlayer(request));
    // A name already in the players is refused while the form is open: it stays open with what was
    // typed, the message in it.
    dialog->setSendHandler([self](AdminCreatePlayerDialogResult sent) -> QCoro::Task<std::optional<QString>> {
        if (!self) {
            co_return QString();
        }
        try {
            ApiService api = self->m_api;
            // The players are read afresh at sending, since the list from openPlayerLinkDialog()
            // may have aged while the form was open. Both names go through playerMatchKey(), so
            // they are compared in the same form. No value means no duplicate was found.
            const PlayersResponse before = co_await api.getPlayers();
            const QString key = access_view::playerMatchKey(sent.draft.firstName, sent.draft.lastName);
            for (const PlayerEntry& player : before.players) {
                if (access_view::playerMatchKey(player.firstName, player.lastName) == key) {
                    co_return QStringLiteral("Un joueur avec ce nom et prenom existe deja.");
                }
            }
            co_return std::nullopt;
        } catch (...) {
            logFailure(lcApi(), "Reading the players before a creation", std::current_exception());
            if (self) {
                showAccessNotice(access_api::errorMessage(std::current_exception()));
            }
            co_return QString();
        }
    });
    const std::optional<AdminCreatePlayerDialogResult> result = co_await AdminCreatePlayerDialog::show(this, dialog);
    if (!self || !result) {
        co_return false;
    }
    const AdminPlayerDraft draft = result->draft;
    ApiService api = self->m_api;
    ApiService::PlayerFields fields;
    fields.address = draft.address;
    fields.postalCode = draft.postalCode;
    fields.city = draft.city;
    fields.phone = draft.phone;
    fields.email = draft.email;
    // Stands outside the try below on purpose of the outcome: a failure here means no player was
    // made and goes up to the catch in openPlayerLinkDialog().
    co_await api.createPlayer(draft.teamId, draft.firstName, draft.lastName, draft.gender, draft.category,
                              draft.birthDate, fields);
    try {
        const PlayersResponse after = co_await api.getPlayers();
        if (!self) {
            co_return false;
        }
        // The new player is looked up in a second read, by the draft's values, to get the record
        // that the link needs. When it is not found, the answer is still true: the approval goes
        // on and the notice asks for the link to be checked by hand.
        const std::optional<PlayerEntry> created = access_view::findCreatedPlayer(after.players, draft);
        if (!created) {
            showAccessNotice(QStringLiteral("Joueur cree. Liaison a verifier manuellement."));
            co_return true;
        }
        co_await self->linkRequestToPlayer(*created, request, account);
        co_return true;
    } catch (...) {
        // The player exists now; the request stays pending in the list as it is.
        logFailure(lcApi(), "Linking a created player", std::current_exception());
        if (self) {
            showAccessNotice(access_api::errorMessage(std::current_exception()));
        }
        co_return false;
    }
}

QCoro::Task<> AccessRequestsPage::linkRequestToPlayer(PlayerEntry player, access_api::AccessRequestEntry request,
                                                      std::optional<UserEntry> account)
{
    QPointer<AccessRequestsPage> self(this);
    // The update sends the player's own values back along with the link, so fields left out here
    // would reach the service empty.
    ApiService::PlayerFields fields;
    fields.address = player.address;
    fields.postalCode = player.postalCode;
    fields.city = player.city;
    fields.phone = player.phone;
    // The player's own e-mail wins; the request's fills in only when there is none.
    fields.email = player.email.isEmpty() ? request.email.trimmed() : player.email;
    fields.linkedFirebaseUid = request.firebaseUid.trimmed();
    // Without a matching user account this id stays empty and the link rests on the Firebase uid
    // alone.
    fields.linkedUserId = account ? account->id.trimmed() : QString();
    fields.licenseNumber = player.licenseNumber;
    fields.medicalCertificateName = player.medicalCertificateDate;
    ApiService api = m_api;
    co_await api.updatePlayer(player.id, player.firstName, player.lastName, player.gender, player.category,
                              player.birthDate, fields);
    if (self) {
        showAccessNotice(access_view::displayTitle(request) + QStringLiteral(" lie a ") +
                         access_view::formatAccessDisplayName(player.firstName + u' ' + player.lastName));
    }
}

// ---------------------------------------------------------------------------------------------
// History

QCoro::Task<> AccessRequestsPage::openHistory()
{
    QPointer<AccessRequestsPage> self(this);
    // Waits for the newest load to settle, as stale ones do not emit loadSettled(). When no load
    // is running the wait is skipped, since no signal would come to end it.
    if (m_loadState == LoadState::Running) {
        co_await qCoro(this, &AccessRequestsPage::loadSettled);
    }
    if (!self) {
        co_return;
    }
    if (self->m_loadState == LoadState::Failed) {
        showAccessNotice(self->m_errorText);
        co_return;
    }
    Navigator* navigator = Navigator::of(self);
    if (navigator == nullptr) {
        co_return;
    }
    // The history page gets a list filtered at this moment; a later reload of this page does not
    // change what was handed over.
    co_await navigator->pushForResult(new AccessRequestsHistoryPage(access_view::decidedRequests(self->m_requests)));
}
