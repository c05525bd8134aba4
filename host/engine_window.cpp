#include "engine_window.h"

#include "plugin_registrant.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <thread>

EngineWindow::EngineWindow(EngineProject project, QWidget* parent)
    : QWidget(parent)
    , m_project(std::move(project))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_fatal = [](const QString& message) {
        const QString platform = QGuiApplication::platformName();
        reportHostFailure(message,
                          platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal"),
                          []() { QCoreApplication::exit(1); });
    };
}

EngineWindow::~EngineWindow()
{
    onWindowDestroyed();
}

void EngineWindow::setFatalHandler(std::function<void(const QString& message)> handler)
{
    m_fatal = std::move(handler);
}

bool EngineWindow::createHostWindow(const QString& title, QPoint origin, QSize size)
{
    // One native window per object: start afresh.
    onWindowDestroyed();
    m_failure.clear();
    m_failureFromModule = false;

    // The module is loaded on a worker while the native window is made: binding its references to
    // the toolkit takes the system's loader several milliseconds, which this thread spends waiting
    // for the display server. The view controller's own load then finds it loaded. The worker ends
    // before that load; a module that cannot be loaded is reported by it, as before.
    std::jthread moduleLoad([path = m_project.modulePath] { ViewController::preloadModule(path); });
    setWindowTitle(title);
    placeWindow(origin, size);
    if (winId() == 0) {
        m_failure = QStringLiteral("The system refused the window");
        return false;
    }
    void* native = reinterpret_cast<void*>(winId());
    hostwin::setWindowIcons(native);
    hostwin::applyWindowTheme(native);
    moduleLoad.join();
    return onWindowCreated();
}

QRect fitWindowToScreen(QPoint origin, QSize size)
{
    QScreen* screen = QGuiApplication::screenAt(origin);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return {origin, size};
    }
    const QRect room = screen->availableGeometry();
    const QSize fitted = size.boundedTo(room.size());
    const QPoint at(std::clamp(origin.x(), room.left(), room.right() + 1 - fitted.width()),
                    std::clamp(origin.y(), room.top(), room.bottom() + 1 - fitted.height()));
    return {at, fitted};
}

void EngineWindow::placeWindow(QPoint requestedOrigin, QSize requestedSize)
{
    // A screen smaller than the window asked for gets a window of its own size, wholly on it: a
    // window running past the screen's edge hides its right side with no way to reach it.
    const QRect fitted = fitWindowToScreen(requestedOrigin, requestedSize);
    const QPoint origin = fitted.topLeft();
    const QSize size = fitted.size();
    // Windows: the outer frame in physical pixels, scaled by the DPI of the monitor nearest the
    // origin. Elsewhere the toolkit's own scaling stands in for the DPI factor.
    const unsigned dpi = hostwin::monitorDpiNear(origin.x(), origin.y());
    if (dpi != 0) {
        setGeometry(QRect(origin, size));
        const hostwin::WindowRect frame =
            hostwin::scaleWindowRect(origin.x(), origin.y(), size.width(), size.height(), dpi);
        if (hostwin::placeWindow(reinterpret_cast<void*>(winId()), frame)) {
            return;
        }
    }
    m_requestedFrame = QRect(origin, size);
    setGeometry(m_requestedFrame);
}

bool EngineWindow::onWindowCreated()
{
    std::function<void(const QString&)> fatal = [this](const QString& message) {
        if (m_fatal) {
            m_fatal(message);
        }
    };
    m_controller = std::make_unique<ViewController>(width(), height(), m_project, this, std::move(fatal));
    if (m_controller->engine() == nullptr || m_controller->view() == nullptr) {
        m_failure = m_controller->failure();
        m_failureFromModule = m_controller->failureIsFromModule();
        m_controller.reset();
        return false;
    }
    registerHostPlugins(*m_controller->engine(), HostPluginSettings{m_project.settingsFile()});
    layout()->addWidget(m_controller->view());
    m_controller->view()->setFocus(Qt::OtherFocusReason);
    holdPaintUntilTheViewHasAScreen();
    show();
    m_controller->forceRedraw();
    return true;
}

namespace {
// Longest time the window stays unpainted while its view shows nothing.
constexpr int kEmptyViewPaintMs = 1000;

bool holdsAWidget(const QWidget* widget)
{
    const QObjectList& children = widget->children();
    return std::any_of(children.cbegin(), children.cend(),
                       [](const QObject* child) { return child->isWidgetType(); });
}
} // namespace

// The window is shown at once but not painted while the view holds no screen yet: that picture
// would be replaced at once by the first real one, and sending a whole window's picture to the
// display delays that one (the start-up's splash by 15 to 30 ms under X11). The window paints as
// soon as the module puts a screen in its view, or after kEmptyViewPaintMs whatever happens.
void EngineWindow::holdPaintUntilTheViewHasAScreen()
{
    resumePaint(); // a view of an earlier controller no longer counts
    QWidget* view = m_controller->view();
    if (holdsAWidget(view)) {
        return;
    }
    m_awaitedView = view;
    view->installEventFilter(this);
    setUpdatesEnabled(false);
    m_paintHeld = true;
    const quint64 hold = ++m_paintHolds;
    QTimer::singleShot(kEmptyViewPaintMs, this, [this, hold]() {
        if (hold == m_paintHolds) {
            resumePaint();
        }
    });
}

void EngineWindow::resumePaint()
{
    if (!m_paintHeld) {
        return;
    }
    m_paintHeld = false;
    if (m_awaitedView) {
        m_awaitedView->removeEventFilter(this);
    }
    m_awaitedView = nullptr;
    setUpdatesEnabled(true);
}

bool EngineWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_awaitedView && event->type() == QEvent::ChildAdded &&
        static_cast<QChildEvent*>(event)->child()->isWidgetType()) {
        // The screen is shown before the event loop turns again, so the first paint has it.
        resumePaint();
    }
    return QWidget::eventFilter(watched, event);
}

void EngineWindow::onWindowDestroyed()
{
    if (m_controller) {
        std::unique_ptr<ViewController> controller = std::move(m_controller);
        controller.reset();
    }
}

void EngineWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_requestedFrame.isValid()) {
        return;
    }
    // The outer frame is what was asked for: once the frame's size is known, take it off.
    QTimer::singleShot(0, this, [this]() {
        if (!m_requestedFrame.isValid()) {
            return;
        }
        const QRect frame = frameGeometry();
        const QRect client = geometry();
        const int extraWidth = frame.width() - client.width();
        const int extraHeight = frame.height() - client.height();
        if (extraWidth > 0 || extraHeight > 0) {
            resize(m_requestedFrame.width() - extraWidth, m_requestedFrame.height() - extraHeight);
            move(m_requestedFrame.topLeft());
        }
        m_requestedFrame = QRect();
    });
}

void EngineWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    // The view and its engine go before the event loop ends.
    onWindowDestroyed();
    if (m_quitWhenClosed) {
        QCoreApplication::exit(0);
    }
}

bool EngineWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    if (hostwin::isThemeChangeMessage(message)) {
        hostwin::applyWindowTheme(reinterpret_cast<void*>(winId()));
    }
    return QWidget::nativeEvent(eventType, message, result);
}

void reportHostFailure(const QString& message, bool showBox, std::function<void()> afterShown)
{
    std::fprintf(stderr, "ZELK: %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    if (!showBox) {
        if (afterShown) {
            afterShown();
        }
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("ZELK"), message, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [afterShown]() {
        if (afterShown) {
            afterShown();
        }
    });
    box->open();
}
