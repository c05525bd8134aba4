#pragma once

// A start-up measurement for the benchmark script (bench/first_frame.sh): when the environment
// variable ZELK_STARTUP_PROBE is set, the first drawn frame of the splash writes one line to the
// standard error:
//   zelk-startup-probe first-frame monotonic_ns=<CLOCK_MONOTONIC> rss_kb=<resident set>
// and the first time the desktop's dashboard has all its figures loaded, one more:
//   zelk-startup-probe dashboard-figures monotonic_ns=<CLOCK_MONOTONIC> rss_kb=<resident set>
// (bench/dashboard_memory.sh). Nothing happens otherwise.
namespace startup_probe {
void firstFrameDrawn();
void dashboardFiguresLoaded();
// Resident memory of this process in KiB (0 when unknown).
long residentKiB();
} // namespace startup_probe
