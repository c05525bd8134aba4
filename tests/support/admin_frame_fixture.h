#pragma once

#include "pages/desktop/admin_desktop_page.h"
#include "support/fake_auth_plugin.h"

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

class Navigator;

// The administration desktop frame on the application's navigator, with an administrator signed in
// through the fake authentication plug-in, for screen tests that need the frame around their
// screen. The club backend (SimFixture) must be running; the preferences should point at a test
// folder.
//
//   AdminFrameFixture fixture(QSize(1280, 720));
//   QVERIFY(fixture.openSection(AdminDesktopSection::accounting));
//   auto* page = fixture.content<AdminAccountingDesktopPage>();
class AdminFrameFixture {
public:
    explicit AdminFrameFixture(QSize size = QSize(1280, 720), const std::string& uid = "uid-admin",
                               const std::string& email = "admin@club.fr",
                               const std::string& displayName = "Alice Martin");
    ~AdminFrameFixture();

    AdminDesktopPage& frame() { return *m_frame; }
    Navigator& navigator() { return *m_navigator; }
    FakeMessenger& messenger() { return *m_messenger; }

    // Shows the frame and waits until its first statistics and its branding have arrived.
    bool show();
    // Switches to `section` through the frame's own section change.
    bool openSection(AdminDesktopSection section);

    template <typename Screen>
    Screen* content()
    {
        return qobject_cast<Screen*>(m_frame->sectionContent());
    }

    QImage grab() const;

private:
    QSize m_size;
    std::unique_ptr<FakeMessenger> m_messenger;
    std::unique_ptr<FakeAuthPlugin> m_plugin;
    std::unique_ptr<Navigator> m_navigator;
    QPointer<AdminDesktopPage> m_frame;
};

class SimFixture;

// "Now" as the demo club's data see it: Tuesday 15 December 2026, 10:00.
inline const QDateTime kDemoClubNow(QDate(2026, 12, 15), QTime(10, 0));
// Loads the demo club (tools/club-sim/seed/demo.json) into `sim`, without an update manifest so
// that no update prompt covers the screens.
void loadDemoClub(SimFixture& sim);
// A frame signed in as the demo club's administrator, Philippe Garnier.
std::unique_ptr<AdminFrameFixture> makeDemoFrame(QSize size = QSize(1280, 720));

