// Blocks of the main thread at club scale (5,000 players, 1,000 accounts, 2,000 events, 10,000
// transactions, bench/big_club_seed.py served by the local club backend): from the start of the
// administration desktop (the end of the splash) until the dashboard's figures are shown and its
// loads have settled, then while switching to every section shown inside the frame. Goal: no
// block of 16 ms or more.
//
// A watcher thread keeps one ping on its way to the main thread's event loop: it posts the ping,
// waits for the loop to run it (the ping notes when it ran), then posts the next one a millisecond
// later. A ping that waited 16 ms or more was held by one stretch of work of the main thread (one
// iteration of its loop, or a run of posted events): each is reported with the phase it fell in,
// when it started and how long it lasted. Work is not timed function by function, so whatever holds
// the loop is counted.
//
// The window is 1280 x 720 on the offscreen platform unless QT_QPA_PLATFORM names another one
// (e.g. xcb under Xvfb). ZELK_BENCH_SETTLE_MS sets how long each phase waits after its screen is
// ready (default 1500). With ZELK_BENCH_GRAB_DIR set, the dashboard and a dialog over it are saved
// there at the end, drawn with the cards' shadows as they are and with Qt's drop-shadow effect of
// the same look in their place (dashboard-*.png, dialog-*.png), to compare the two by eye.
// ZELK_BENCH_SECTIONS (names separated by commas, e.g. "coachRoster,accounting") switches to those
// sections only, to look at one screen under a profiler.

#include "engine/engine.h"
#include "main/splash_entry_page.h"
#include "pages/desktop/admin_desktop_page.h"
#include "pages/players/admin_player_status_dialogs.h"
#include "services/auth_service.h"
#include "services/session_role_cache.h"
#include "support/bench_main.h"
#include "support/club_backend.h"
#include "support/fake_auth_plugin.h"
#include "support/fake_messenger.h"
#include "ui/assets.h"
#include "ui/card_shadow.h"
#include "ui/navigator.h"
#include "ui/overlay_dialog.h"
#include "ui/theme.h"
#include "club_sim.h"
#include "services/net/env_file.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QGraphicsDropShadowEffect>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBlockMs = 16.0;

double millisBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The watcher of the main thread's loop.
class LoopWatcher {
public:
    struct Block {
        Clock::time_point start;
        double millis = 0;
    };

    LoopWatcher()
        : m_thread([this] { watch(); })
    {
    }
    ~LoopWatcher()
    {
        m_stop = true;
        m_thread.join();
    }

    // The blocks seen so far, taken out.
    std::vector<Block> take()
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_blocks, {});
    }

private:
    // The main thread's answer to a ping. Shared with the ping, which may still wait in the main
    // thread's queue when the watcher is gone.
    struct Answer {
        std::atomic<bool> given = false;
        std::atomic<Clock::rep> at = 0;
    };

    void watch()
    {
        while (!m_stop) {
            const auto answer = std::make_shared<Answer>();
            const Clock::time_point posted = Clock::now();
            QMetaObject::invokeMethod(
                qApp,
                [answer] {
                    answer->at = Clock::now().time_since_epoch().count();
                    answer->given = true;
                },
                Qt::QueuedConnection);
            while (!answer->given && !m_stop) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            if (!answer->given) {
                break;
            }
            // Up to when the main thread ran the ping, as it read the clock: this thread may wake
            // late to look when every core is busy, which holds nothing of the main thread.
            const double waited = millisBetween(posted, Clock::time_point(Clock::duration(answer->at.load())));
            if (waited >= kBlockMs) {
                const std::lock_guard lock(m_mutex);
                m_blocks.push_back({posted, waited});
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::atomic<bool> m_stop = false;
    std::mutex m_mutex;
    std::vector<Block> m_blocks;
    std::thread m_thread;
};

// Runs the main thread's own loop for `ms` milliseconds.
void runLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the loop until `condition` holds (checked every 10 ms) or `timeoutMs` passes.
bool runLoopUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (Clock::now() > deadline) {
            return false;
        }
        runLoopFor(10);
    }
    return true;
}

int settleMs()
{
    const QByteArray value = qgetenv("ZELK_BENCH_SETTLE_MS");
    return value.isEmpty() ? 1500 : value.toInt();
}

struct PhaseReport {
    QString name;
    std::vector<LoopWatcher::Block> blocks;
    Clock::time_point start;
};

// The big club's seed, written by the generator of the benchmarks.
bool writeSeed(const QString& path)
{
    const QString source = QStringLiteral(ZELK_SOURCE_DIR);
    const int status = QProcess::execute(QStringLiteral("python3"),
                                         {source + QStringLiteral("/bench/big_club_seed.py"),
                                          source + QStringLiteral("/tools/club-sim/seed/demo.json"), path,
                                          QStringLiteral("5000"), QStringLiteral("1000"),
                                          QStringLiteral("2000"), QStringLiteral("10000")});
    return status == 0;
}

// Every cached shadow below `root` replaced by Qt's drop-shadow effect of the same look.
void useDropShadows(QWidget* root)
{
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (const auto* cached = qobject_cast<CardShadow*>(widget->graphicsEffect())) {
            auto* effect = new QGraphicsDropShadowEffect(widget);
            effect->setColor(cached->look().color);
            effect->setOffset(cached->look().offset);
            effect->setBlurRadius(cached->look().blurRadius);
            widget->setGraphicsEffect(effect);
        }
    }
}

// The dashboard, then the payment dialog over it, saved as `<what>-<suffix>.png` in `dir`.
void grabDashboardAndDialog(QWidget* window, const QString& dir, const QString& suffix)
{
    runLoopFor(300);
    window->grab().save(QDir(dir).filePath(QStringLiteral("dashboard-%1.png").arg(suffix)));
    auto dialog = AdminPaymentDialog::open(window, QStringLiteral("120"), QStringLiteral("cheque"));
    runLoopUntil([window] { return OverlayDialog::openOverlays(window).size() == 1; }, 5000);
    runLoopFor(500);
    window->grab().save(QDir(dir).filePath(QStringLiteral("dialog-%1.png").arg(suffix)));
    for (OverlayDialog* overlay : OverlayDialog::openOverlays(window)) {
        overlay->dismiss();
    }
    runLoopUntil([window] { return OverlayDialog::openOverlays(window).isEmpty(); }, 5000);
}

const std::pair<AdminDesktopSection, const char*> kSections[] = {
    {AdminDesktopSection::coach, "coach"},       {AdminDesktopSection::coachRoster, "coachRoster"},
    {AdminDesktopSection::accounting, "accounting"}, {AdminDesktopSection::users, "users"},
    {AdminDesktopSection::players, "players"},   {AdminDesktopSection::teams, "teams"},
    {AdminDesktopSection::events, "events"},     {AdminDesktopSection::access, "access"},
    {AdminDesktopSection::settings, "settings"}, {AdminDesktopSection::support, "support"},
    {AdminDesktopSection::dashboard, "dashboard"},
};

void BM_MainThreadBlocks(benchmark::State& state)
{
    QTemporaryDir work;
    const QString seedPath = work.filePath(QStringLiteral("seed.json"));
    if (!writeSeed(seedPath)) {
        state.SkipWithError("the club's seed could not be written (python3)");
        return;
    }
    clubsim::Json seed;
    try {
        std::ifstream in(seedPath.toStdString());
        seed = clubsim::Json::parse(in);
    } catch (const std::exception&) {
        state.SkipWithError("the club's seed could not be read");
        return;
    }
    // No update offered: the frame would open its update dialog at start and on each return to the
    // dashboard (the seed's update settings name the served manifest too, so that goes as well).
    seed["club_branding"]["update_manifest_url"] = "";
    seed.erase("update_manifest");
    const ClubBackend server(seed);
    EnvFile::setValue(QStringLiteral("SCORENCO_BASE_URL"), QString::fromStdString(server.baseUrl()));
    EnvFile::setValue(QStringLiteral("SCORENCO_API_KEY"), QStringLiteral("bench-key"));

    // The demo club's administrator, signed in as a restored session.
    FakeMessenger messenger;
    FirebaseAuth::instance().resetForTest();
    FakeAuthPlugin plugin(&messenger);
    plugin.addAccount("philippe.garnier@fcvo.fr", "secret1", "demo-uid-001", "Philippe Garnier");
    AuthService::attach(&messenger);
    runLoopUntil([] { return FirebaseAuth::instance().hasState(); }, 5000);
    plugin.restoreSession("demo-uid-001");
    runLoopUntil([] { return FirebaseAuth::instance().currentUser().has_value(); }, 5000);
    SessionRoleCache::updateFromRoles({QStringLiteral("admin")});
    Engine::setMessenger(&messenger);

    theme::applyToApplication(); // as the program styles every window
    // The splash has decoded the logo the frame's sidebar shows, loaded the icon font and the
    // texts' fonts, blurred the dashboard cards' shadows and drawn a dashboard off screen by the
    // time the frame starts.
    assets::image(QString::fromLatin1(assets::kLogo));
    QCoro::waitFor(SplashEntryPage::warmFrame(1.0));
    std::vector<PhaseReport> phases;
    for (auto _ : state) {
        LoopWatcher watcher;
        runLoopFor(100); // the watcher's first pings
        watcher.take();

        auto navigator = std::make_unique<Navigator>();
        Navigator::key() = navigator.get();
        navigator->resize(1280, 720);
        navigator->show();
        runLoopFor(200);
        watcher.take();

        // From the frame's start to the dashboard's figures shown, then the loads settled.
        PhaseReport start{QStringLiteral("start to figures"), {}, Clock::now()};
        // Made under the window that shows it, as the program's sign-in gate makes it.
        QPointer<AdminDesktopPage> frame = new AdminDesktopPage({}, {}, navigator.get());
        navigator->push(frame);
        const bool shown = runLoopUntil(
            [&frame] { return frame && !frame->isLoadingStats() && frame->stats().playersCount > 0; }, 60000);
        const double figuresMs = millisBetween(start.start, Clock::now());
        runLoopUntil([&frame] { return frame && !frame->isLoadingIndexes(); }, 60000);
        runLoopFor(settleMs());
        start.blocks = watcher.take();
        phases.push_back(std::move(start));
        if (!shown) {
            state.SkipWithError("the dashboard's figures were never shown");
            break;
        }
        state.counters["figures_ms"] = figuresMs;

        const QStringList only =
            qEnvironmentVariable("ZELK_BENCH_SECTIONS").split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const auto& [section, name] : kSections) {
            if (!only.isEmpty() && !only.contains(QLatin1String(name))) {
                continue;
            }
            PhaseReport phase{QStringLiteral("switch to ") + QLatin1String(name), {}, Clock::now()};
            frame->handleSectionTap(section);
            runLoopUntil([&frame, section] { return frame && frame->section() == section; }, 10000);
            runLoopFor(settleMs());
            phase.blocks = watcher.take();
            phases.push_back(std::move(phase));
        }
        if (const QString dir = qEnvironmentVariable("ZELK_BENCH_GRAB_DIR"); !dir.isEmpty()) {
            grabDashboardAndDialog(navigator.get(), dir, QStringLiteral("cached"));
            useDropShadows(navigator.get());
            grabDashboardAndDialog(navigator.get(), dir, QStringLiteral("effect"));
        }
        navigator.reset();
        runLoopFor(100);
    }

    int count = 0;
    double longest = 0;
    double total = 0;
    for (const PhaseReport& phase : phases) {
        std::printf("%-24s %zu block(s) of %.0f ms or more\n", qPrintable(phase.name), phase.blocks.size(), kBlockMs);
        for (const LoopWatcher::Block& block : phase.blocks) {
            std::printf("    at %7.1f ms: %6.1f ms\n", millisBetween(phase.start, block.start), block.millis);
            ++count;
            longest = std::max(longest, block.millis);
            total += block.millis;
        }
    }
    std::fflush(stdout);
    state.counters["blocks"] = count;
    state.counters["longest_ms"] = longest;
    state.counters["blocked_ms"] = total;

    Engine::setMessenger(nullptr);
    FirebaseAuth::instance().resetForTest();
    SessionRoleCache::clear();
}

} // namespace

BENCHMARK(BM_MainThreadBlocks)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, BenchApplication::Widgets);
}
