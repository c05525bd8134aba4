/*
 * Builds a centred column with a title, the account's name, a note and a sign-out button, and runs
 * the sign-out as a coroutine. The name is read once at construction and again at each userChanged
 * signal, both times through userName. A click starts signOut, which disables the button, waits
 * for the service and then restores the page if it still exists. The slide order and its callback
 * are only stored here.
 */
#include "pages/admin_desktop_page.h"

#include "services/app_error.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

AdminDesktopPage::AdminDesktopPage(QStringList slideOrder, SlideOrderCallback onSlideOrderChanged,
                                   QWidget* parent)
    : QWidget(parent)
    , m_slideOrder(std::move(slideOrder))
    , m_onSlideOrderChanged(std::move(onSlideOrderChanged))
{
    setObjectName(QStringLiteral("AdminDesktopPage"));

    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(18);

    auto* title = new QLabel(QStringLiteral("TABLEAU DE BORD"), this);
    title->setObjectName(QStringLiteral("desktopTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(22);
    titleFont.setWeight(QFont::ExtraBold);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    m_name = new QLabel(userName(), this);
    m_name->setObjectName(QStringLiteral("desktopUserName"));
    QFont nameFont = m_name->font();
    nameFont.setPixelSize(18);
    nameFont.setBold(true);
    m_name->setFont(nameFont);
    m_name->setAlignment(Qt::AlignCenter);
    column->addWidget(m_name);

    auto* note = new QLabel(QStringLiteral("Le bureau d administration arrive bientot."), this);
    note->setObjectName(QStringLiteral("desktopPlaceholderNote"));
    note->setAlignment(Qt::AlignCenter);
    QPalette notePalette = note->palette();
    notePalette.setColor(QPalette::WindowText, theme::onSurfaceVariant);
    note->setPalette(notePalette);
    column->addWidget(note);

    m_signOutButton = new QPushButton(QStringLiteral("Se deconnecter"), this);
    m_signOutButton->setObjectName(QStringLiteral("desktopSignOut"));
    m_signOutButton->setAutoDefault(false);
    m_signOutButton->setCursor(Qt::PointingHandCursor);
    m_signOutButton->setMinimumHeight(42);
    m_signOutButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                                  " border-radius: 12px; padding: 0 22px; font-weight: 700; }"
                                                  "QPushButton:disabled { background: %2; }")
                                       .arg(theme::clubRed.name(), theme::outline.name()));
    // The coroutine's task is not kept, so its errors have to be handled inside signOut. The flag
    // stops a second sign-out from starting while one is pending.
    connect(m_signOutButton, &QPushButton::clicked, this, [this] {
        if (!m_signingOut) {
            signOut();
        }
    });
    column->addWidget(m_signOutButton, 0, Qt::AlignHCenter);

    // The name follows the account's profile (a display name set just after account creation).
    connect(m_authService.auth(), &FirebaseAuth::userChanged, this, [this] { m_name->setText(userName()); });
}

AdminDesktopPage::~AdminDesktopPage() = default;

// Falls back from the display name to the email and then to "Profil". Both are trimmed first, so a
// display name made only of spaces counts as empty.
QString AdminDesktopPage::userName() const
{
    const std::optional<AuthUser> user = m_authService.currentUser();
    if (!user) {
        return QStringLiteral("Profil");
    }
    const QString displayName = user->displayName.trimmed();
    if (!displayName.isEmpty()) {
        return displayName;
    }
    const QString email = user->email.trimmed();
    return email.isEmpty() ? QStringLiteral("Profil") : email;
}

void AdminDesktopPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::surface);
}

QCoro::Task<> AdminDesktopPage::signOut()
{
    // The page can be destroyed while the sign-out is awaited. This pointer then becomes null, and
    // the members must not be touched after the wait without checking it.
    QPointer<AdminDesktopPage> self(this);
    m_signingOut = true;
    m_signOutButton->setEnabled(false);
    // The copy lives in the coroutine's frame, so the awaited call does not depend on a member of
    // a page that may go away.
    const AuthService auth = m_authService;
    std::optional<QString> failure;
    try {
        // Returns the whole application to the sign-in route.
        co_await auth.signOut();
    } catch (const AuthException& error) {
        failure = QString::fromStdString(error.message().empty() ? error.code() : error.message());
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    // Shown before the check on the page, because a failure is worth telling even when the page
    // has gone.
    if (failure) {
        SnackBarHost::show(*failure);
    }
    // Reached after success as well as failure, so a page that outlives the sign-out gets a
    // working button back.
    if (self) {
        self->m_signingOut = false;
        self->m_signOutButton->setEnabled(true);
    }
}
