#include "main/my_app.h"

#include "engine/engine.h"
#include "main/auth_gate.h"
#include "main/splash_entry_page.h"
#include "ui/navigator.h"
#include "ui/snack_bar_host.h"
#include "ui/theme.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QVBoxLayout>

namespace {
// The toolkit's own French texts (standard dialogs and buttons), when the system has them.
void installToolkitTranslations()
{
    static bool installed = false;
    if (installed || QCoreApplication::instance() == nullptr) {
        return;
    }
    installed = true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}
} // namespace

MyApp::MyApp(QWidget* parent)
    : QWidget(parent)
    , m_navigator(new Navigator(this))
    , m_messenger(nullptr)
{
    setObjectName(QStringLiteral("MyApp"));
    // The window's layout passes this on to the window itself.
    setMinimumSize(kMinimumSize);
    setWindowTitle(QString::fromLatin1(kTitle));

    const QLocale french(QLocale::French, QLocale::France);
    QLocale::setDefault(french);
    setLocale(french);
    installToolkitTranslations();
    // The palette at once; the style sheet once the splash is on screen: nothing on the splash
    // uses it, and parsing it is the longest step before the first frame.
    setPalette(theme::palette());
    // It goes on the whole application, so that every window has it: the dialogs and sheets over
    // the window, and the menus and drop-down lists, which are windows of their own.
    Engine::afterFirstFrame([self = QPointer<MyApp>(this)]() {
        if (self) {
            theme::applyToApplication();
        }
    });
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);

    m_navigator->setRoute(QString::fromLatin1(kAuthRoute), []() -> QWidget* { return new AuthGate; });
    m_navigator->push(new SplashEntryPage);
    Navigator::key() = m_navigator;

    // Created after the navigator so that it lies above every page.
    m_messenger = new SnackBarHost(this);
    SnackBarHost::key() = m_messenger;
}

MyApp::~MyApp()
{
    if (Navigator::key() == m_navigator) {
        Navigator::key() = nullptr;
    }
    if (SnackBarHost::key() == m_messenger) {
        SnackBarHost::key() = nullptr;
    }
}
