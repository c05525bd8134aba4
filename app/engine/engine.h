#pragma once

#include "core/channels/binary_messenger.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class FirstFrameGate;
struct EngineContext;

// The module's side of the engine: what the host handed over at entry, and the root view the
// application runs its root screen in. One per process.
class Engine {
public:
    // The host's messenger (null before the entry ran; tests install their own).
    static BinaryMessenger* messenger();
    static void setMessenger(BinaryMessenger* messenger);

    // The entry arguments (the program's arguments after its name).
    static QStringList entryArguments();
    // The folder "data" beside the program.
    static QString dataDirectory();
    // The settings file: the one the host named, else ZELK_ENV_FILE, else ".env" in the data
    // folder.
    static QString settingsFile();

    // The view given back to the host; null until the entry made it.
    static QWidget* rootView();
    // Shows `rootScreen` as the whole content of the root view (replacing what was there).
    static void runApp(QWidget* rootScreen);
    // Runs `callback` once the root screen has drawn its first frame (see FirstFrameGate); without
    // a root view, at the next turn of the event loop.
    static void afterFirstFrame(std::function<void()> callback);

    // Start-up failed: before the view was given, the entry hands `message` back to the host;
    // afterwards the host is told at once. Either way the program ends with exit code 1.
    static void fail(const QString& message);

    // Used by the entry and by tests.
    static void attach(EngineContext* context);
    static void detach();
    static void setRootView(QWidget* view);
    // While true, fail() hands its message back through the entry instead of telling the host.
    static void setInEntry(bool inEntry);
};

// The root view: holds whatever root screen the application runs.
class EngineView : public QWidget {
    Q_OBJECT
public:
    explicit EngineView(QWidget* parent = nullptr);
    void setRootScreen(QWidget* screen);
    QWidget* rootScreen() const { return m_screen; }
    FirstFrameGate* firstFrame() const { return m_firstFrame; }

private:
    QPointer<QWidget> m_screen;
    FirstFrameGate* m_firstFrame;
};
