#!/usr/bin/env bash
# Start-up benchmark of ZELK: the time from the start of the process to the first drawn frame of
# the splash, and the resident memory at that moment, beside the same figures of an empty
# QMainWindow built and started the same way (bench/empty_window.cpp), run in turn with the program
# (goal: within 1.3 times the empty window's time).
#   bench/first_frame.sh [runs]        (default 7 runs of each; prints each run, the medians and the
#                                       median of the run-by-run ratios)
# Builds a release build into build-bench/ (or $ZELK_BENCH_BUILD_DIR) unless it is there, and
# runs the program under Xvfb (or on the display already there, kept from resetting between
# runs). The program reports the frame itself when ZELK_STARTUP_PROBE is set
# (app/main/startup_probe.h); no backend is needed for the splash.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# A desktop session has a session bus; without one, every start would pay for an autolaunch. The
# private one comes with a throw-away keyring, so the runs never touch the user's own.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null 2>&1; then
  exec "$root/scripts/private-keyring" "$0" "$@"
fi
runs=${1:-7}
build=${ZELK_BENCH_BUILD_DIR:-$root/build-bench}

if [ ! -x "$build/ZELK" ] || [ ! -x "$build/bench/zelk-bench-empty-window" ] || [ -n "${ZELK_BENCH_REBUILD:-}" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELK_SANITIZE=OFF \
    -DZELK_BUILD_TESTS=OFF -DZELK_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" --parallel "${ZELK_JOBS:-$(nproc)}" --target ZELK zelk-bench-empty-window
fi

work=$(mktemp -d /tmp/zelk-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
cat >"$work/.env" <<'SETTINGS'
WP_BASE_URL=http://127.0.0.1:9
CLUB_API_KEY=
SCORENCO_BASE_URL=http://127.0.0.1:9
SCORENCO_API_KEY=
FIREBASE_API_KEY=bench
FIREBASE_PROJECT_ID=bench
SETTINGS

# The measuring program, in a file that xvfb-run runs directly: xvfb-run is a /bin/sh script (dash
# on Debian), and dash does not pass exported bash functions on to a `bash -c` it starts.
cat >"$work/measure.py" <<'PY'
import os, re, select, signal, statistics, subprocess, sys, time
program, baseline, runs, work = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
env = dict(os.environ, ZELK_STARTUP_PROBE="1", ZELK_ENV_FILE=os.path.join(work, ".env"),
           XDG_RUNTIME_DIR=os.path.join(work, "runtime"), HOME=work)

def first_frame(path, label, run):
    start = time.monotonic_ns()
    process = subprocess.Popen([path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    line, deadline = "", time.monotonic() + 30
    while time.monotonic() < deadline:
        ready, _, _ = select.select([process.stderr], [], [], 0.5)
        if ready:
            line = process.stderr.readline()
            if "zelk-startup-probe" in line or line == "":
                break
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    found = re.search(r"monotonic_ns=(\d+) rss_kb=(\d+)", line)
    if not found:
        sys.exit("run %d of %s: no first frame reported (%r)" % (run + 1, label, line))
    return (int(found.group(1)) - start) / 1e6, int(found.group(2)) / 1024

figures = {"program": ([], []), "empty window": ([], [])}
ratios = []
for run in range(runs):
    # In turn, the first of each pair alternating, so that both see the same drift of the machine.
    order = [("program", program), ("empty window", baseline)]
    if run % 2:
        order.reverse()
    times = {}
    for label, path in order:
        ms, mb = first_frame(path, label, run)
        figures[label][0].append(ms)
        figures[label][1].append(mb)
        times[label] = ms
        print("run %d, %s: first frame %.1f ms, resident %.1f MB" % (run + 1, label, ms, mb))
    ratios.append(times["program"] / times["empty window"])
for label, (times, memory) in figures.items():
    print("median, %s: first frame %.1f ms, resident %.1f MB"
          % (label, statistics.median(times), statistics.median(memory)))
print("median ratio program / empty window: %.2f (goal 1.3)" % statistics.median(ratios))
PY
measure=(python3 "$work/measure.py" "$build/ZELK" "$build/bench/zelk-bench-empty-window" "$runs" "$work")

# An X server whose last client leaves resets itself (it compiles its keymap again, among other
# things), and a start that comes meanwhile waits for it: 50 to 60 ms more per run here. A desktop
# session's server never does that between two launches, so the series keeps a client of its own
# on a display it is given (xprop watching the root window), and starts its own server without it.
if [ -n "${DISPLAY:-}" ] || ! command -v xvfb-run >/dev/null 2>&1; then
  if [ -n "${DISPLAY:-}" ] && command -v xprop >/dev/null 2>&1; then
    xprop -root -spy >/dev/null 2>&1 &
    holder=$!
    trap 'kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
  fi
  "${measure[@]}"
else
  xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "${measure[@]}"
fi
