#pragma once

#include "core/channels/binary_messenger.h"

#include <QUrl>

#include <QCoroTask>

// Opens addresses with the system's handler (the browser for a web address), through the host's
// URL launcher plug-in on the channel "zelk/url_launcher".
//
//   const bool opened = co_await UrlLauncher().launch(QUrl("https://club.example.org/setup.exe"));
class UrlLauncher {
public:
    static constexpr const char* kChannel = "zelk/url_launcher";

    // Talks to the plug-in behind `messenger`; by default the engine's messenger at the time of the
    // call.
    explicit UrlLauncher(BinaryMessenger* messenger = nullptr)
        : m_messenger(messenger)
    {
    }

    // Whether the plug-in would try the address (absolute, with a scheme).
    QCoro::Task<bool> canLaunch(QUrl url) const;
    // True when the system opened the address, false when it could not. Fails with PluginError when
    // the plug-in refuses the address ("invalid-url") or nobody answers on the channel.
    QCoro::Task<bool> launch(QUrl url) const;

private:
    QCoro::Task<bool> call(std::string method, QUrl url) const;

    BinaryMessenger* m_messenger;
};
