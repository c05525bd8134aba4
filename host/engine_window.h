#pragma once

#include "engine_project.h"
#include "view_controller.h"
#include "win32/platform.h"

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

// The main window: the engine's view fills it. Creating it creates the view controller for the
// project, registers the native plug-ins, embeds the view and shows the window. Closing it
// releases the view controller and, when told to, ends the event loop with exit code 0.
class EngineWindow : public QWidget {
    Q_OBJECT
public:
    explicit EngineWindow(EngineProject project, QWidget* parent = nullptr);
    ~EngineWindow() override;

    // False when the window or the module's view cannot be made (see failure()).
    bool createHostWindow(const QString& title, QPoint origin, QSize size);
    void setQuitWhenClosed(bool quit) { m_quitWhenClosed = quit; }

    ViewController* viewController() const { return m_controller.get(); }
    QString failure() const { return m_failure; }
    bool failureIsFromModule() const { return m_failureFromModule; }

    // What happens when the module reports a start-up failure after giving its view (default:
    // show the message, then end the event loop with exit code 1).
    void setFatalHandler(std::function<void(const QString& message)> handler);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool onWindowCreated();
    void onWindowDestroyed();
    void placeWindow(QPoint origin, QSize size);
    void holdPaintUntilTheViewHasAScreen();
    void resumePaint();

    EngineProject m_project;
    std::unique_ptr<ViewController> m_controller;
    std::function<void(const QString&)> m_fatal;
    bool m_quitWhenClosed = false;
    QString m_failure;
    bool m_failureFromModule = false;
    // The outer frame asked for, kept until the window manager tells the frame's size.
    QRect m_requestedFrame;
    // While the window's painting waits for the view's first screen: the view watched, and which
    // hold it is (an earlier hold's time limit does not end a later one).
    QPointer<QWidget> m_awaitedView;
    bool m_paintHeld = false;
    quint64 m_paintHolds = 0;
};

// The outer frame of a window asked for at `origin` with `size`, fitted to the available room of
// the screen at `origin` (or the primary screen): no larger than that room, and moved so that it
// lies wholly inside it.
QRect fitWindowToScreen(QPoint origin, QSize size);

// Shows a start-up failure: on the standard error always, and in a message box when the program
// has a real screen. `afterShown` runs once the user closed the box (at once without one).
void reportHostFailure(const QString& message, bool showBox, std::function<void()> afterShown);
