/*
 * Links the host's context to the application through one process-wide state that the static
 * methods share. attach() supplies the context and setRootView() the view; runApp() and
 * afterFirstFrame() then work through that view, or fall back when there is none. The context is
 * held as a plain pointer, so it must stay alive until detach() or another attach().
 */
#include "engine/engine.h"

#include "core/channels/app_messenger.h"
#include "engine/engine_context.h"
#include "engine/first_frame.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <QVBoxLayout>

namespace {
struct EngineState {
    EngineContext* context = nullptr;
    // Turns null by itself when the view is destroyed, so later calls take the path without a
    // view.
    QPointer<QWidget> rootView;
    bool inEntry = false;
};

EngineState& state()
{
    static EngineState s;
    return s;
}
} // namespace

BinaryMessenger* Engine::messenger()
{
    return app_messenger::get();
}

void Engine::setMessenger(BinaryMessenger* messenger)
{
    app_messenger::set(messenger);
}

QStringList Engine::entryArguments()
{
    QStringList arguments;
    if (state().context != nullptr) {
        for (const std::string& argument : state().context->entryArguments) {
            arguments.append(QString::fromUtf8(argument.data(), static_cast<qsizetype>(argument.size())));
        }
    }
    return arguments;
}

QString Engine::dataDirectory()
{
    if (state().context != nullptr && !state().context->dataDirectory.isEmpty()) {
        return state().context->dataDirectory;
    }
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
}

QString Engine::settingsFile()
{
    if (state().context != nullptr && !state().context->settingsFile.isEmpty()) {
        return state().context->settingsFile;
    }
    // Asked only when the context names no file; an empty variable counts as unset.
    const QString fromEnvironment = qEnvironmentVariable("ZELK_ENV_FILE");
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    return QDir(dataDirectory()).filePath(QStringLiteral(".env"));
}

QWidget* Engine::rootView()
{
    return state().rootView.data();
}

void Engine::runApp(QWidget* rootScreen)
{
    if (auto* view = qobject_cast<EngineView*>(state().rootView.data())) {
        view->setRootScreen(rootScreen);
    } else if (rootScreen != nullptr && rootScreen->parent() == nullptr) {
        // No host view (a test, for one): the screen stands alone.
        rootScreen->show();
    }
}

void Engine::afterFirstFrame(std::function<void()> callback)
{
    if (auto* view = qobject_cast<EngineView*>(state().rootView.data())) {
        view->firstFrame()->whenDrawn(std::move(callback));
    } else if (callback) {
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(callback));
    }
}

void Engine::fail(const QString& message)
{
    EngineContext* context = state().context;
    // Without a context there is no host to tell, and the message is dropped.
    if (context == nullptr) {
        return;
    }
    if (state().inEntry) {
        // The first failure is kept; later ones during the entry do not overwrite it.
        if (context->failure.isEmpty()) {
            context->failure = message;
        }
    } else if (context->fatal) {
        context->fatal(message);
    }
}

void Engine::attach(EngineContext* context)
{
    state().context = context;
    app_messenger::set(context != nullptr ? context->messenger : nullptr);
}

void Engine::detach()
{
    state() = EngineState{};
    app_messenger::set(nullptr);
}

void Engine::setRootView(QWidget* view)
{
    state().rootView = view;
}

void Engine::setInEntry(bool inEntry)
{
    state().inEntry = inEntry;
}

EngineView::EngineView(QWidget* parent)
    : QWidget(parent)
    , m_firstFrame(new FirstFrameGate(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void EngineView::setRootScreen(QWidget* screen)
{
    // Without this check, setting the current screen again would schedule its deletion and then
    // show it.
    if (m_screen == screen) {
        return;
    }
    if (m_screen) {
        layout()->removeWidget(m_screen);
        m_screen->hide();
        // Deferred, because the old screen's own code may be what asked for the replacement.
        m_screen->deleteLater();
    }
    m_screen = screen;
    // Watched before it is shown, so its first paint cannot be missed. The gate keeps a living
    // earlier screen as its watched widget, so a replacement does not restart the wait.
    m_firstFrame->watch(screen);
    if (screen != nullptr) {
        layout()->addWidget(screen);
        screen->show();
    }
}
