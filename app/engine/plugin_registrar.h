#pragma once

#include "core/channels/binary_messenger.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

// What a native plug-in gets when it registers: its registration name, the messenger it listens
// on, the host window (parent of its native dialogs) and an owner for its objects (deleted when
// the engine shuts down, before the messenger goes), and a way to put off work that the first
// frame does not need. Header-only, shared by the host and tests.
class PluginRegistrar {
public:
    // Takes a callback and runs it once the window has drawn its first frame.
    using FrameScheduler = std::function<void(std::function<void()>)>;

    PluginRegistrar(QString name, BinaryMessenger* messenger, QWidget* window, QObject* owner,
                    FrameScheduler afterFirstFrame = {})
        : m_name(std::move(name))
        , m_messenger(messenger)
        , m_window(window)
        , m_owner(owner)
        , m_afterFirstFrame(std::move(afterFirstFrame))
    {}

    const QString& name() const { return m_name; }
    BinaryMessenger* messenger() const { return m_messenger; }
    QWidget* window() const { return m_window; }
    QObject* owner() const { return m_owner; }
    // Runs `work` once the window has drawn its first frame; at once when no scheduler was given.
    void afterFirstFrame(std::function<void()> work) const
    {
        if (m_afterFirstFrame) {
            m_afterFirstFrame(std::move(work));
        } else if (work) {
            work();
        }
    }

private:
    QString m_name;
    BinaryMessenger* m_messenger;
    QPointer<QWidget> m_window;
    QObject* m_owner;
    FrameScheduler m_afterFirstFrame;
};

// The engine as the host's plug-in registration sees it: a registrar per registration name.
class PluginRegistry {
public:
    virtual ~PluginRegistry() = default;
    virtual PluginRegistrar registrarForPlugin(const QString& name) = 0;
};
