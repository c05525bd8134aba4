#include "view_controller.h"

#include <QDir>

namespace {
// The module's references are looked up in the module and its own libraries first. Most of those
// the loader has to look up name the module's own data (type information, meta-objects), which it
// then finds at once instead of going through every library of the process first: a third less
// time to load the module. The address and thread sanitizers refuse that mode; their builds load
// the plain way.
QLibrary::LoadHints moduleLoadHints()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return {};
#else
    return QLibrary::DeepBindHint;
#endif
}
} // namespace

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
    m_module.setLoadHints(moduleLoadHints());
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

void ViewController::preloadModule(const QString& modulePath)
{
    QLibrary module(modulePath);
    module.setLoadHints(moduleLoadHints());
    module.load();
}

void ViewController::forceRedraw()
{
    if (m_view) {
        m_view->update();
    }
}
