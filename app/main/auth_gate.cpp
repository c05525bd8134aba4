#include "main/auth_gate.h"

#include "core/log.h"
#include "main/login_page.h"
#include "pages/desktop/admin_desktop_page.h"
#include "services/net/app_error.h"
#include "services/session_role_cache.h"
#include "ui/assets.h"
#include "ui/progress_ring.h"
#include "ui/snack_bar_host.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

int& presenceIntervalSetting()
{
    static int ms = 120000;
    return ms;
}

QString bannedNotice()
{
    return QStringLiteral("Compte banni. La connexion a ete refusee.");
}
QString staffOnlyNotice()
{
    return QStringLiteral("Acces reserve au staff du club.");
}

// Staff roles, compared as the session role flags compare them: lower-cased, not trimmed.
bool isStaff(const QStringList& roles)
{
    return std::any_of(roles.cbegin(), roles.cend(), [](const QString& role) {
        const QString name = role.toLower();
        return name == QLatin1String("admin") || name == QLatin1String("coach");
    });
}

QString failureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AuthException& failure) {
        return QString::fromStdString(failure.message().empty() ? failure.code() : failure.message());
    } catch (const std::exception& failure) {
        return errorTextWithoutPrefix(failure);
    } catch (...) {
        return errorText(std::current_exception());
    }
}

// Fire-and-forget writes: their failures are ignored (the next tick or sign-in tries again).
QCoro::Task<> touchPresence(ApiService api, QString uid)
{
    try {
        co_await api.touchUserPresence(uid);
    } catch (...) {
        logFailure(lcAuth(), "presence update", std::current_exception(), QtDebugMsg);
    }
}

QCoro::Task<> upsertQuietly(ApiService api, AuthUser user)
{
    try {
        co_await api.upsertUser(user.uid, user.email, user.displayName);
    } catch (...) {
        logFailure(lcAuth(), "user record update", std::current_exception(), QtDebugMsg);
    }
}

// Closes the session of a refused account without making anybody wait: the sign-in page is shown
// already. Only the refused account is signed out, never one that signed in meanwhile. A failure
// is logged and nothing claims the session is gone: the account stays refused at its next start.
// The shell is not told about this sign-out, so the sign-in page the user may already be typing in
// stays where it is.
QCoro::Task<> signOutRefused(AuthService auth, QString uid)
{
    const std::optional<AuthUser> current = auth.currentUser();
    if (!current || current->uid != uid) {
        co_return;
    }
    FirebaseAuth* firebase = auth.auth();
    try {
        co_await firebase->signOut();
    } catch (...) {
        logFailure(lcAuth(), "sign-out of a refused account", std::current_exception());
        co_return;
    }
    SessionRoleCache::clear();
}

QWidget* plainScreen()
{
    auto* screen = new QWidget;
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, theme::surface);
    screen->setPalette(palette);
    screen->setAutoFillBackground(true);
    return screen;
}

} // namespace

AuthGate::AuthGate(QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("AuthGate"));
    m_stack->setContentsMargins(0, 0, 0, 0);
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this,
                &AuthGate::onApplicationStateChanged);
    }
    m_authService.authStateChanges(this, [this](const std::optional<AuthUser>& user) { onAuthState(user); });
    rebuild();
}

AuthGate::~AuthGate()
{
    stopPresenceHeartbeat();
}

int AuthGate::presenceIntervalMs()
{
    return presenceIntervalSetting();
}

void AuthGate::setPresenceIntervalMs(int ms)
{
    presenceIntervalSetting() = std::max(1, ms);
}

void AuthGate::onAuthState(const std::optional<AuthUser>& user)
{
    m_hasAuthState = true;
    m_user = user;
    rebuild();
}

void AuthGate::rebuild()
{
    if (!m_hasAuthState) {
        showScreen(Screen::Waiting);
        return;
    }
    if (!m_user) {
        m_syncedUid.reset();
        m_checkedUid.reset();
        m_access.reset();
        stopPresenceHeartbeat();
        showPendingAuthNotice();
        showScreen(Screen::SignIn);
        return;
    }
    if (!m_access || m_checkedUid != m_user->uid) {
        startAccessCheck(*m_user);
    }
    // A refused user is back on the sign-in page at once, while the session is closed behind.
    const std::optional<Access> outcome = m_access->outcome;
    if (outcome == Access::Admitted) {
        showScreen(Screen::Admitted);
    } else if (outcome == Access::Refused) {
        showPendingAuthNotice();
        showScreen(Screen::SignIn);
    } else if (outcome == Access::Unverified) {
        showScreen(Screen::Unverified);
    } else {
        showScreen(Screen::Checking);
    }
}

void AuthGate::startAccessCheck(const AuthUser& user)
{
    // The heartbeat runs only for the admitted user; another account waits for its own check.
    if (m_presenceUid && *m_presenceUid != user.uid) {
        stopPresenceHeartbeat();
    }
    m_checkedUid = user.uid;
    m_access = std::make_shared<AccessCheck>(AccessCheck{user.uid, std::nullopt});
    ++m_checksStarted;
    ensureUserCanAccess(QPointer<AuthGate>(this), user, m_access);
}

QCoro::Task<> AuthGate::ensureUserCanAccess(QPointer<AuthGate> self, AuthUser user,
                                              std::shared_ptr<AccessCheck> check)
{
    ApiService api = self->m_api;
    const AuthService auth = self->m_authService;

    bool completed = false;
    UserEntry entry = UserEntry::empty();
    bool listed = false;
    try {
        co_await api.upsertUser(user.uid, user.email, user.displayName);
        const UsersResponse users = co_await api.getUsers();
        for (const UserEntry& candidate : users.users) {
            if (candidate.firebaseUid == user.uid) {
                entry = candidate;
                listed = true;
                break;
            }
        }
        completed = true;
    } catch (...) {
        // The check could not be completed: the user stays out until a check succeeds.
        logFailure(lcAuth(), "access check", std::current_exception());
    }
    // A check that another one replaced (sign-out, another account, retry) decides nothing.
    if (!self || self->m_access != check) {
        check->outcome = completed ? Access::Refused : Access::Unverified;
        co_return;
    }
    if (!completed) {
        self->finishCheck(check, Access::Unverified);
        co_return;
    }

    std::optional<QString> refusal;
    if (entry.isBanned()) {
        refusal = bannedNotice();
    } else if (!listed || !isStaff(entry.roles)) {
        refusal = staffOnlyNotice();
    }
    if (refusal) {
        // The notice and the sign-in page come at once; the refused session is closed behind them,
        // however long the secret store takes to forget it.
        self->m_pendingAuthNotice = refusal;
        self->finishCheck(check, Access::Refused);
        signOutRefused(auth, user.uid);
        co_return;
    }

    SessionRoleCache::updateFromRoles(entry.roles);
    self->syncUser(user);
    self->startPresenceHeartbeat(user);
    self->finishCheck(check, Access::Admitted);
}

void AuthGate::finishCheck(const std::shared_ptr<AccessCheck>& check, Access outcome)
{
    check->outcome = outcome;
    if (m_access == check) {
        rebuild();
    }
}

void AuthGate::syncUser(const AuthUser& user)
{
    if (m_syncedUid == user.uid) {
        return;
    }
    m_syncedUid = user.uid;
    upsertQuietly(m_api, user);
}

void AuthGate::startPresenceHeartbeat(const AuthUser& user)
{
    if (m_presenceUid == user.uid && m_presenceTimer != nullptr) {
        return;
    }
    stopPresenceHeartbeat();
    m_presenceUid = user.uid;
    touchUserPresence(user.uid);
    m_presenceTimer = new QTimer(this);
    m_presenceTimer->setInterval(presenceIntervalMs());
    const QString uid = user.uid;
    connect(m_presenceTimer, &QTimer::timeout, this, [this, uid] { touchUserPresence(uid); });
    m_presenceTimer->start();
}

void AuthGate::stopPresenceHeartbeat()
{
    if (m_presenceTimer != nullptr) {
        m_presenceTimer->stop();
        m_presenceTimer->deleteLater();
        m_presenceTimer = nullptr;
    }
    m_presenceUid.reset();
}

void AuthGate::touchUserPresence(const QString& uid)
{
    touchPresence(m_api, uid);
}

void AuthGate::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive) {
        return;
    }
    // One extra ping for the admitted user; the period keeps running as it was.
    const std::optional<AuthUser> user = m_authService.currentUser();
    if (user && m_presenceTimer != nullptr && m_presenceUid == user->uid) {
        touchUserPresence(user->uid);
    }
}

void AuthGate::showPendingAuthNotice()
{
    if (!m_pendingAuthNotice) {
        return;
    }
    const QString text = *m_pendingAuthNotice;
    m_pendingAuthNotice.reset();
    SnackBarHost::hideCurrent();
    SnackBarHost::show(text);
}

void AuthGate::onSignedInFromPage(const QString& uid, int checksBeforePage)
{
    // Only a refusal from before the page: a check started since belongs to this very sign-in
    // (its change of account can come, and be refused, before the page hears that it went through).
    if (m_user && m_user->uid == uid && m_access && m_access->outcome == Access::Refused &&
        m_checksStarted == checksBeforePage) {
        startAccessCheck(*m_user);
        rebuild();
    }
}

void AuthGate::retry()
{
    if (!m_user || m_screen != Screen::Unverified) {
        return;
    }
    // The progress shows first, also when the answer is already there as the check starts.
    showScreen(Screen::Checking);
    startAccessCheck(*m_user);
    rebuild();
}

QCoro::Task<> AuthGate::signOutFromUnverified()
{
    if (m_signingOut) {
        co_return;
    }
    QPointer<AuthGate> self(this);
    m_signingOut = true;
    if (m_current) {
        for (auto* button : m_current->findChildren<QPushButton*>()) {
            button->setEnabled(false);
        }
    }
    const AuthService auth = m_authService;
    std::exception_ptr failure;
    try {
        co_await auth.signOut();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        SnackBarHost::show(failureText(failure));
    }
    if (!self) {
        co_return;
    }
    self->m_signingOut = false;
    if (self->m_current && self->m_screen == Screen::Unverified) {
        for (auto* button : self->m_current->findChildren<QPushButton*>()) {
            button->setEnabled(true);
        }
    }
}

// ---- screens ----

void AuthGate::showScreen(Screen screen)
{
    const auto isProgress = [](Screen s) { return s == Screen::Waiting || s == Screen::Checking; };
    if (m_hasScreen && (screen == m_screen || (isProgress(screen) && isProgress(m_screen)))) {
        if (screen != m_screen) {
            m_screen = screen;
            Q_EMIT screenChanged(screen);
        }
        return;
    }
    QWidget* next = nullptr;
    switch (screen) {
    case Screen::Waiting:
    case Screen::Checking:
        next = buildProgressScreen();
        break;
    case Screen::SignIn: {
        QPointer<AuthGate> self(this);
        // The page's callback only rebuilds the gate; the gate offers no visitor access.
        auto* page = new LoginPage(
            m_authService,
            [self] {
                if (self) {
                    self->rebuild();
                }
            },
            false);
        // Signing in again with a refused account whose session is still being closed changes no
        // authentication state: the check runs again all the same.
        connect(page, &LoginPage::signedIn, this,
                [this, checksBefore = m_checksStarted](const QString& uid) { onSignedInFromPage(uid, checksBefore); });
        next = page;
        break;
    }
    case Screen::Admitted:
        // Made under the gate, where it stays: a frame made elsewhere and moved in would have the
        // style sheet applied again to every one of its widgets.
        next = new AdminDesktopPage(QStringList(), AdminDesktopPage::SlideOrderCallback(), this);
        // Nothing of the sign-in stays on screen; a sign-out decodes its pictures again.
        assets::releaseSignInPictures();
        break;
    case Screen::Unverified:
        next = buildUnverifiedScreen();
        break;
    }
    QWidget* previous = m_current;
    m_stack->addWidget(next);
    m_stack->setCurrentWidget(next);
    m_current = next;
    m_screen = screen;
    m_hasScreen = true;
    if (previous != nullptr) {
        // Later: the code that caused the switch may still be running inside the old screen.
        m_stack->removeWidget(previous);
        previous->hide();
        previous->deleteLater();
    }
    Q_EMIT screenChanged(screen);
}

QWidget* AuthGate::buildProgressScreen()
{
    QWidget* screen = plainScreen();
    screen->setObjectName(QStringLiteral("authGateProgress"));
    auto* column = new QVBoxLayout(screen);
    column->setAlignment(Qt::AlignCenter);
    auto* ring = new ProgressRing(screen);
    ring->setColor(theme::primary);
    column->addWidget(ring, 0, Qt::AlignCenter);
    return screen;
}

QWidget* AuthGate::buildUnverifiedScreen()
{
    QWidget* screen = plainScreen();
    screen->setObjectName(QStringLiteral("authGateUnverified"));
    auto* column = new QVBoxLayout(screen);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(20);

    auto* message = new TextLabel(QStringLiteral("Verification du compte impossible."), screen);
    message->setObjectName(QStringLiteral("accessUnverifiedMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    message->setMinimumWidth(420);
    QFont font = message->font();
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    message->setFont(font);
    QPalette palette = message->palette();
    palette.setColor(QPalette::WindowText, theme::onSurface);
    message->setPalette(palette);
    column->addWidget(message, 0, Qt::AlignHCenter);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* retryButton = new QPushButton(QStringLiteral("Reessayer"), screen);
    retryButton->setObjectName(QStringLiteral("accessRetry"));
    retryButton->setAutoDefault(false);
    retryButton->setCursor(Qt::PointingHandCursor);
    retryButton->setMinimumHeight(42);
    connect(retryButton, &QPushButton::clicked, this, &AuthGate::retry);
    row->addWidget(retryButton);

    auto* signOutButton = new QPushButton(QStringLiteral("Se deconnecter"), screen);
    signOutButton->setObjectName(QStringLiteral("accessSignOut"));
    signOutButton->setAutoDefault(false);
    signOutButton->setCursor(Qt::PointingHandCursor);
    signOutButton->setMinimumHeight(42);
    connect(signOutButton, &QPushButton::clicked, this, [this] { signOutFromUnverified(); });
    row->addWidget(signOutButton);
    column->addLayout(row);
    return screen;
}
