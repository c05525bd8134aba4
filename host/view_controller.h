#pragma once

#include "engine/engine_context.h"
#include "engine_project.h"
#include "host_engine.h"

#include <QLibrary>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

// The engine and the application module's view for one window: loads the module from the data
// folder, hands its entry the arguments and the engine context, and keeps the view it gives back.
// Destroying the controller destroys the view, then shuts the engine (plug-ins, messenger) down.
class ViewController {
public:
    // `fatal` receives a start-up failure that the module reports after giving its view.
    ViewController(int width, int height, const EngineProject& project, QWidget* window,
                   std::function<void(const QString& message)> fatal);
    ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    HostEngine* engine() const { return m_engine.get(); }
    QWidget* view() const { return m_view.data(); }
    // Why there is no view: the module's message (shown to the user), or the host's own reason.
    const QString& failure() const { return m_failure; }
    bool failureIsFromModule() const { return m_failureFromModule; }

    // Asks for a fresh frame of the view.
    void forceRedraw();

    // Loads the module at `modulePath` the way a controller does, so that a controller made
    // afterwards finds it loaded (any thread may call it; the module stays loaded).
    static void preloadModule(const QString& modulePath);

private:
    std::unique_ptr<HostEngine> m_engine;
    EngineContext m_context;
    QLibrary m_module;
    QPointer<QWidget> m_view;
    QString m_failure;
    bool m_failureFromModule = false;
};
