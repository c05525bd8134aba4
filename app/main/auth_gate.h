#pragma once

#include "services/api/api_service.h"
#include "services/auth_service.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class QStackedLayout;
class QTimer;

// What the whole application shows: the sign-in page while nobody is signed in, and the
// administration desktop once the signed-in user has passed the access check. Only staff accounts
// ("admin" or "coach") get in; banned accounts, other accounts and accounts the club backend does not
// know are signed out with a notice. When the check cannot be completed the user stays out and may
// try again. While a user is admitted the gate keeps the user's presence fresh on the backend.
class AuthGate : public QWidget {
    Q_OBJECT
public:
    enum class Screen {
        Waiting,    // no authentication state yet
        SignIn,     // the sign-in page
        Checking,   // the access check runs (or a refused user is being signed out)
        Admitted,   // the desktop
        Unverified, // the check could not be completed: retry or sign out
    };
    Q_ENUM(Screen)

    enum class Access { Admitted, Refused, Unverified };

    explicit AuthGate(QWidget* parent = nullptr);
    ~AuthGate() override;

    // Period of the presence heartbeat (120 s). Tests shorten it; read when a heartbeat starts.
    static int presenceIntervalMs();
    static void setPresenceIntervalMs(int ms);

    // Builds the screen again from the latest authentication state. A rebuild for the same user
    // reuses that user's access check.
    void rebuild();

    Screen screen() const { return m_screen; }
    QWidget* currentScreen() const { return m_current; }
    // How many access checks this gate has started (one per signed-in uid, plus retries).
    int accessChecksStarted() const { return m_checksStarted; }
    bool isHeartbeatRunning() const { return m_presenceTimer != nullptr; }
    std::optional<QString> presenceUid() const { return m_presenceUid; }

Q_SIGNALS:
    void screenChanged(AuthGate::Screen screen);

private:
    // The outcome of one access check, shared by every build of the gate for its uid.
    struct AccessCheck {
        QString uid;
        std::optional<Access> outcome;
    };

    void onAuthState(const std::optional<AuthUser>& user);
    void startAccessCheck(const AuthUser& user);
    static QCoro::Task<> ensureUserCanAccess(QPointer<AuthGate> self, AuthUser user,
                                             std::shared_ptr<AccessCheck> check);
    void finishCheck(const std::shared_ptr<AccessCheck>& check, Access outcome);
    void syncUser(const AuthUser& user);
    void startPresenceHeartbeat(const AuthUser& user);
    void stopPresenceHeartbeat();
    void touchUserPresence(const QString& uid);
    void showPendingAuthNotice();
    void onApplicationStateChanged(Qt::ApplicationState state);
    // The sign-in page reports a sign-in; `checksBeforePage`: the checks started before it was shown.
    void onSignedInFromPage(const QString& uid, int checksBeforePage);
    void retry();
    QCoro::Task<> signOutFromUnverified();

    void showScreen(Screen screen);
    QWidget* buildProgressScreen();
    QWidget* buildUnverifiedScreen();

    AuthService m_authService;
    ApiService m_api;
    bool m_hasAuthState = false;
    std::optional<AuthUser> m_user;
    std::optional<QString> m_syncedUid;
    std::optional<QString> m_checkedUid;
    std::shared_ptr<AccessCheck> m_access;
    std::optional<QString> m_pendingAuthNotice;
    QTimer* m_presenceTimer = nullptr;
    std::optional<QString> m_presenceUid;
    int m_checksStarted = 0;
    bool m_signingOut = false;

    QStackedLayout* m_stack;
    QPointer<QWidget> m_current;
    Screen m_screen = Screen::Waiting;
    bool m_hasScreen = false;
};
