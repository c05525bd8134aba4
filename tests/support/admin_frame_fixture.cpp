/*
 * Puts the administration frame on screen with a signed-in administrator. The constructor connects
 * the fake messenger and plug-in to process-wide state: the auth instance, the role cache and the
 * engine. show() then creates the navigator and the frame, which openSection() and grab()
 * dereference. The destructor clears the shared state again for the next fixture.
 */
#include "support/admin_frame_fixture.h"

#include "engine/engine.h"
#include "services/auth_service.h"
#include "services/session_role_cache.h"
#include "support/sim_fixture.h"
#include "ui/navigator.h"

#include <QTest>

AdminFrameFixture::AdminFrameFixture(QSize size, const std::string& uid, const std::string& email,
                                     const std::string& displayName)
    : m_size(size)
    , m_messenger(std::make_unique<FakeMessenger>())
{
    FirebaseAuth::instance().resetForTest();
    m_plugin = std::make_unique<FakeAuthPlugin>(m_messenger.get());
    m_plugin->addAccount(email, "secret1", uid, displayName);
    AuthService::attach(m_messenger.get());
    (void)waitUntil([] { return FirebaseAuth::instance().hasState(); });
    // Sent after the wait for the first state: the fake messenger delivers at once, and an event
    // with no listener yet would be lost.
    m_plugin->restoreSession(uid);
    (void)waitUntil([] { return FirebaseAuth::instance().currentUser().has_value(); });
    SessionRoleCache::updateFromRoles({QStringLiteral("admin")});
    Engine::setMessenger(m_messenger.get());
}

AdminFrameFixture::~AdminFrameFixture()
{
    // Goes while the messenger and plug-in still exist, since pages being destroyed may still use
    // them.
    m_navigator.reset();
    QTest::qWait(20); // pages removed from the navigator go from the event loop
    Engine::setMessenger(nullptr);
    FirebaseAuth::instance().resetForTest();
    // Before the messenger, because the plug-in's destructor still unregisters its handler there.
    m_plugin.reset();
    m_messenger.reset();
    SessionRoleCache::clear();
}

bool AdminFrameFixture::show()
{
    m_navigator = std::make_unique<Navigator>();
    Navigator::key() = m_navigator.get();
    m_frame = new AdminDesktopPage;
    m_navigator->push(m_frame);
    m_navigator->resize(m_size);
    m_navigator->show();
    // A club name other than "ZELK" is the sign that the branding has arrived, so a club really
    // called that would make the wait run out.
    return waitUntil(
        [this] {
            return m_frame && !m_frame->isLoadingStats() && m_frame->branding().clubName != QStringLiteral("ZELK");
        },
        20000);
}

bool AdminFrameFixture::openSection(AdminDesktopSection section)
{
    m_frame->handleSectionTap(section);
    return waitUntil([this, section] { return m_frame->section() == section; });
}

QImage AdminFrameFixture::grab() const
{
    return m_navigator->grab().toImage();
}

void loadDemoClub(SimFixture& sim)
{
    sim->loadSeedFile(ZELK_SOURCE_DIR "/tools/club-sim/seed/demo.json");
    sim->withStore([](clubsim::Json& store) {
        store["club_branding"]["update_manifest_url"] = "";
        store.erase("update_manifest");
    });
}

std::unique_ptr<AdminFrameFixture> makeDemoFrame(QSize size)
{
    return std::make_unique<AdminFrameFixture>(size, "demo-uid-001", "philippe.garnier@fcvo.fr", "Philippe Garnier");
}
