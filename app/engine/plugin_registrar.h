#pragma once

#include "core/channels/binary_messenger.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

// What a native plug-in gets when it registers: its registration name, the messenger it listens
// on, the host window (parent of its native dialogs) and an owner for its objects (deleted when
// the engine shuts down, before the messenger goes). Header-only, shared by the host and tests.
class PluginRegistrar {
public:
    PluginRegistrar(QString name, BinaryMessenger* messenger, QWidget* window, QObject* owner)
        : m_name(std::move(name))
        , m_messenger(messenger)
        , m_window(window)
        , m_owner(owner)
    {}

    const QString& name() const { return m_name; }
    BinaryMessenger* messenger() const { return m_messenger; }
    QWidget* window() const { return m_window; }
    QObject* owner() const { return m_owner; }

private:
    QString m_name;
    BinaryMessenger* m_messenger;
    QPointer<QWidget> m_window;
    QObject* m_owner;
};

// The engine as the host's plug-in registration sees it: a registrar per registration name.
class PluginRegistry {
public:
    virtual ~PluginRegistry() = default;
    virtual PluginRegistrar registrarForPlugin(const QString& name) = 0;
};
