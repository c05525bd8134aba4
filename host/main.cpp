// ZELK: prepares the process, opens the main window with the application module's view inside,
// and runs the event loop until the window closes (exit code 0; 1 when the window or the
// module's view cannot be made).

#include "engine_project.h"
#include "engine_window.h"
#include "view_controller.h"
#include "win32/platform.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>
#include <QThreadPool>

#include "core/heap_release.h"

#include <thread>

namespace {
const char* const kWindowTitle = "Football Club Valbrune Orsimont";
const QPoint kOrigin(10, 10);
const QSize kSize(1280, 720);

bool hasRealScreen()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal");
}
} // namespace

int main(int argc, char** argv)
{
    heap_release::tuneForLargeReads();
    hostwin::setAppUserModelId(u"FootballClubValbruneOrsimont.ZELK");
    if (!hostwin::attachParentConsole() && hostwin::isDebuggerPresent()) {
        hostwin::attachHostConsole();
    }
    hostwin::initializeComponentModel();
    hostwin::keepLocalTimeZone();
    // Before the toolkit takes its own options out of argv.
    std::vector<std::string> arguments = hostwin::collectEntrypointArguments(argc, argv);

    QApplication application(argc, argv);
    // The system's font list is read on a worker while the window and the module come up; the
    // first screen's layout would otherwise wait for it on this thread (all of QFontDatabase is
    // thread-safe). The worker is joined before the application object goes, which takes the
    // font database with it.
    const std::jthread fontList([] { QFontDatabase::families(); });

    EngineProject project = EngineProject::forProgramDirectory(QCoreApplication::applicationDirPath());
    project.entryArguments = std::move(arguments);

    int exitCode = 1;
    {
        EngineWindow window(std::move(project));
        if (!window.createHostWindow(QString::fromLatin1(kWindowTitle), kOrigin, kSize)) {
            // The module's own reasons (the settings file, for one) are shown; the host's go to
            // the standard error only.
            const bool box = window.failureIsFromModule() && hasRealScreen();
            reportHostFailure(window.failure(), false, nullptr);
            if (box) {
                QMessageBox::critical(nullptr, QStringLiteral("ZELK"), window.failure());
            }
            exitCode = 1;
        } else {
            // Once the first frame is up, decoded on the thread pool (2 ms) and read as the
            // picture it is: an icon made from a file name has its reader guess the format, which
            // loads and asks every image plug-in first (8 to 14 ms on the interface's thread, and
            // their libraries stay in memory for the session).
            window.viewController()->engine()->afterFirstFrame([] {
                QThreadPool::globalInstance()->start([] {
                    QImageReader reader(QStringLiteral(":/host/zelk.png"), "png");
                    reader.setAutoDetectImageFormat(false);
                    QMetaObject::invokeMethod(qApp, [icon = reader.read()] {
                        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
                    });
                });
            });
            window.setQuitWhenClosed(true);
            exitCode = application.exec();
            hostwin::uninitializeComponentModel();
        }
    }
    return exitCode;
}
