#include "view_controller.h"

#include <QDir>

ViewController::ViewController(int width, int height, const EngineProject& project, QWidget* window,
                               std::function<void(const QString& message)> fatal)
    : m_engine(std::make_unique<HostEngine>(window))
{
    m_context.messenger = m_engine->messenger();
    m_context.entryArguments = project.entryArguments;
    m_context.dataDirectory = project.dataDirectory;
    m_context.settingsFile = project.settingsFile();
    m_context.fatal = std::move(fatal);

    m_module.setFileName(project.modulePath);
    if (!m_module.load()) {
        m_failure = QStringLiteral("Cannot load the application module %1: %2")
                        .arg(QDir::toNativeSeparators(project.modulePath), m_module.errorString());
        return;
    }
    const QString entryName =
        project.entryPoint.isEmpty() ? QString::fromLatin1(kAppEntrySymbol) : project.entryPoint;
    auto entry = reinterpret_cast<AppEntryFunction>(m_module.resolve(entryName.toLatin1().constData()));
    if (entry == nullptr) {
        m_failure = QStringLiteral("The application module has no entry %1").arg(entryName);
        return;
    }
    QWidget* view = entry(&m_context);
    if (view == nullptr) {
        m_failureFromModule = !m_context.failure.isEmpty();
        m_failure =
            m_failureFromModule ? m_context.failure : QStringLiteral("The application module gave no view");
        return;
    }
    m_view = view;
    m_engine->setFrameScheduler(m_context.afterFirstFrame);
    m_view->resize(width, height);
}

ViewController::~ViewController()
{
    // The view is the module's: it goes while the engine it talks to still runs.
    delete m_view.data();
    m_engine.reset();
    // The module stays loaded: its objects may still be referenced by the toolkit until exit.
}

void ViewController::forceRedraw()
{
    if (m_view) {
        m_view->update();
    }
}
