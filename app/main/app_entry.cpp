#include "main/app_entry.h"

#include "engine/engine.h"
#include "main/main.h"
#include "main/splash_entry_page.h"
#include "services/net/app_error.h"

#include <QCoroTask>
#include <QGuiApplication>

namespace {
// Runs the start-up to its end; a failure at any step ends the program with its message.
QCoro::Task<void> startApplication(QStringList arguments)
{
    try {
        co_await app::main(std::move(arguments));
    } catch (const AppError& error) {
        Engine::fail(error.message());
    } catch (const std::exception& error) {
        Engine::fail(errorText(error));
    } catch (...) {
        Engine::fail(QStringLiteral("Start-up failed."));
    }
}
} // namespace

extern "C" Q_DECL_EXPORT QWidget* zelk_app_entry(EngineContext* context)
{
    if (context == nullptr) {
        return nullptr;
    }
    if (context->layoutVersion != EngineContext::kLayoutVersion) {
        context->failure =
            QStringLiteral("The application module does not match this program (engine layout %1, "
                           "expected %2).")
                .arg(context->layoutVersion)
                .arg(EngineContext::kLayoutVersion);
        return nullptr;
    }
    Engine::attach(context);
    // The splash's crest decodes on a worker thread while the host brings the window up.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        SplashEntryPage::prepareCrest(qApp->devicePixelRatio());
    }
    context->afterFirstFrame = [](std::function<void()> callback) { Engine::afterFirstFrame(std::move(callback)); };
    auto* view = new EngineView;
    Engine::setRootView(view);

    // The steps up to the first wait (settings file included) run right here, so a failure among
    // them comes back through `failure`.
    Engine::setInEntry(true);
    startApplication(Engine::entryArguments());
    Engine::setInEntry(false);

    if (!context->failure.isEmpty()) {
        delete view;
        Engine::setRootView(nullptr);
        return nullptr;
    }
    return view;
}
