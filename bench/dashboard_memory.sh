#!/usr/bin/env bash
# Memory benchmark of ZELK: the resident memory (VmRSS) of the program signed in as an
# administrator, on the dashboard with every figure loaded, against the local club backend
# (goal: at most 80 MB at club scale).
#   bench/dashboard_memory.sh [runs] [full|big|demo|empty]    (default: 5 runs of the full club)
# full: club scale, the demo club with 5,000 generated players, 1,000 accounts, 2,000 events and
# 10,000 accounting transactions (bench/big_club_seed.py); big: the players and accounts alone;
# demo: the demo data as scripts/demo serves it; empty: the signed-in administrator alone.
# Builds a release build into build-bench/ (or $ZELK_BENCH_BUILD_DIR) unless it is there. Each run
# starts the program afresh, signed in through a session kept in a throw-away keyring (the same
# store the program restores its session from), waits for the program's probe line that the
# dashboard's figures are loaded (ZELK_STARTUP_PROBE, app/main/startup_probe.h), lets it settle
# ($ZELK_BENCH_SETTLE_S seconds, default 3: the search indexes load beside the figures), then
# reads /proc/<pid>/status. Prints each run and the medians.
# ZELK_BENCH_RUN_UNDER runs the program under a tool, e.g. "heaptrack -o /tmp/zelk" (the figures
# are then the program's with the tool's own cost).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The session lives in a private Secret Service; the program and the sign-in helper share it.
if [ -z "${ZELK_PRIVATE_SESSION:-}" ]; then
  exec "$root/scripts/private-keyring" "$0" "$@"
fi
runs=${1:-5}
data=${2:-full}
build=${ZELK_BENCH_BUILD_DIR:-$root/build-bench}

if [ ! -x "$build/ZELK" ] || [ ! -x "$build/bench/zelk-bench-sign-in" ] || [ -n "${ZELK_BENCH_REBUILD:-}" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELK_SANITIZE=OFF \
    -DZELK_BUILD_TESTS=OFF -DZELK_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" --parallel "${ZELK_JOBS:-$(nproc)}" --target ZELK club-sim zelk-bench-sign-in
fi

work=$(mktemp -d /tmp/zelk-bench-memory.XXXXXX)
sim_pid=""
cleanup() {
  if [ -n "$sim_pid" ] && kill -0 "$sim_pid" 2>/dev/null; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"

demo_seed="$root/tools/club-sim/seed/demo.json"
seed="$work/seed.json"
case "$data" in
  full) python3 "$root/bench/big_club_seed.py" "$demo_seed" "$seed" 5000 1000 2000 10000 ;;
  big) python3 "$root/bench/big_club_seed.py" "$demo_seed" "$seed" 5000 1000 ;;
  demo) cp "$demo_seed" "$seed" ;;
  empty)
    # The sign-in accounts and the administrator's record, nothing else.
    python3 - "$demo_seed" "$seed" <<'PY'
import json, sys
demo = json.load(open(sys.argv[1], encoding="utf-8"))
uids = {a["localId"] for a in demo["auth_accounts"]}
json.dump({"auth_accounts": demo["auth_accounts"],
           "users": [u for u in demo["users"] if u["firebase_uid"] in uids]},
          open(sys.argv[2], "w", encoding="utf-8"))
PY
    ;;
  *) echo "dashboard_memory: unknown data '$data' (full, big, demo or empty)" >&2; exit 2 ;;
esac

# Bench-only keys of the local backend.
club_key=bench-club-key
scorenco_key=bench-scorenco-key
"$build/tools/club-sim/club-sim" --host 127.0.0.1 --port 0 --api-key "$club_key" \
  --scorenco-key "$scorenco_key" --data "$seed" >"$work/sim.log" 2>&1 &
sim_pid=$!
port=""
for _ in $(seq 1 400); do
  port=$(sed -n 's|^club-sim listening on http://127\.0\.0\.1:\([0-9]*\).*|\1|p' "$work/sim.log")
  [ -n "$port" ] && break
  if ! kill -0 "$sim_pid" 2>/dev/null; then
    echo "dashboard_memory: the local backend did not start:" >&2
    cat "$work/sim.log" >&2
    exit 1
  fi
  sleep 0.05
done
[ -n "$port" ] || { echo "dashboard_memory: the local backend did not say where it listens" >&2; exit 1; }

umask 077
cat >"$work/.env" <<SETTINGS
WP_BASE_URL=http://127.0.0.1:$port
CLUB_API_KEY=$club_key
SCORENCO_BASE_URL=http://127.0.0.1:$port
SCORENCO_API_KEY=$scorenco_key
FIREBASE_API_KEY=bench-firebase-api-key
FIREBASE_PROJECT_ID=demo-zelk
FIREBASE_AUTH_EMULATOR_HOST=127.0.0.1:$port
SETTINGS
umask 022

# The demo's administrator account (tools/club-sim/seed/demo.json), signed in once: every run
# restores the session.
unset FIREBASE_AUTH_EMULATOR_HOST
printf '%s\n' "Demo-Admin-2025" | "$build/bench/zelk-bench-sign-in" "$work/.env" admin@fcvo.fr

cat >"$work/measure.py" <<'PY'
import os, re, select, signal, statistics, subprocess, sys, time
program, runs, work, data = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
settle = float(os.environ.get("ZELK_BENCH_SETTLE_S", "3"))
env = dict(os.environ, ZELK_STARTUP_PROBE="1", ZELK_ENV_FILE=os.path.join(work, ".env"),
           XDG_RUNTIME_DIR=os.path.join(work, "runtime"), HOME=work)
env.pop("FIREBASE_AUTH_EMULATOR_HOST", None)

def kib(path, key):
    try:
        with open(path) as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0

def program_pid(launched):
    """The program's own process: the launched one, or its descendant when it runs under a tool."""
    pending = [launched]
    while pending:
        pid = pending.pop()
        try:
            if os.readlink("/proc/%d/exe" % pid) == os.path.realpath(program):
                return pid
            with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
                pending += [int(child) for child in f.read().split()]
        except OSError:
            pass
    return launched

wrapper = os.environ.get("ZELK_BENCH_RUN_UNDER", "").split()
rows = []
for run in range(runs):
    start = time.monotonic()
    process = subprocess.Popen(wrapper + [program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    found, deadline = None, time.monotonic() + 180
    while time.monotonic() < deadline and found is None:
        ready, _, _ = select.select([process.stderr], [], [], 0.5)
        if ready:
            line = process.stderr.readline()
            if line == "":
                break
            found = re.search(r"dashboard-figures monotonic_ns=\d+ rss_kb=(\d+)", line)
    if found is not None:
        loaded_s = time.monotonic() - start
        time.sleep(settle)
        pid = program_pid(process.pid)
        status = "/proc/%d/status" % pid
        row = dict(at_probe=int(found.group(1)) / 1024, rss=kib(status, "VmRSS") / 1024,
                   anon=kib(status, "RssAnon") / 1024, files=kib(status, "RssFile") / 1024,
                   hwm=kib(status, "VmHWM") / 1024, loaded=loaded_s)
    if found is not None and pid != process.pid:
        os.kill(pid, signal.SIGTERM) # the tool finishes its own work when the program ends
    else:
        process.send_signal(signal.SIGTERM)
    try:
        process.wait(60)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    if found is None:
        sys.exit("run %d: the dashboard's figures were never reported loaded" % (run + 1))
    rows.append(row)
    print("run %d: resident %.1f MB (anonymous %.1f, files %.1f; peak %.1f; %.1f MB at the probe, "
          "figures loaded after %.1f s)" % (run + 1, row["rss"], row["anon"], row["files"], row["hwm"],
                                           row["at_probe"], row["loaded"]), flush=True)
med = {k: statistics.median(r[k] for r in rows) for k in rows[0]}
print("median (%s data, %d runs): resident %.1f MB (goal 80 at club scale, the full data), anonymous %.1f, files %.1f, "
      "peak %.1f" % (data, runs, med["rss"], med["anon"], med["files"], med["hwm"]))
PY
measure=(python3 "$work/measure.py" "$build/ZELK" "$runs" "$work" "$data")

if [ -n "${DISPLAY:-}" ] || ! command -v xvfb-run >/dev/null 2>&1; then
  "${measure[@]}"
else
  xvfb-run -a -s "-screen 0 1920x1080x24" "${measure[@]}"
fi
