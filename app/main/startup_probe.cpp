/*
 * Writes one line per event to standard error, and only while the environment variable is
 * non-empty. Each public function owns a static flag, which reportOnce sets just before it writes,
 * so later calls for that event return at once.
 */
#include "main/startup_probe.h"

#include <QByteArray>
#include <QFile>
#include <chrono>
#include <cstdio>

namespace startup_probe {
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("VmRSS:")) {
            // A line such as "VmRSS:   12345 kB" loses its six-character prefix, is trimmed and is
            // cut at the first space, which gives 12345.
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

namespace {
// Writes the probe line of `event` once per process, when the probe is on.
void reportOnce(bool& reported, const char* event)
{
    if (reported || qEnvironmentVariableIsEmpty("ZELK_STARTUP_PROBE")) {
        return;
    }
    reported = true;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    std::fprintf(stderr, "zelk-startup-probe %s monotonic_ns=%lld rss_kb=%ld\n", event, ns, residentKiB());
    std::fflush(stderr);
}
} // namespace

void firstFrameDrawn()
{
    static bool reported = false;
    reportOnce(reported, "first-frame");
}

void dashboardFiguresLoaded()
{
    static bool reported = false;
    reportOnce(reported, "dashboard-figures");
}
} // namespace startup_probe
