#!/usr/bin/env bash
# Times the start-up of the main window (startup_main_window) against an empty
# QMainWindow (startup_empty), whole process, side by side, on one Xvfb
# display (or on $DISPLAY when there is one). Target: ratio at most 1.3.
# Usage: bench/startup/run.sh [build dir]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
bin="$build/bin"
for exe in startup_empty startup_main_window; do
  [ -x "$bin/$exe" ] || { echo "missing $bin/$exe: build the benchmarks first" >&2; exit 1; }
done

inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat >"$inner" <<'INNER'
set -euo pipefail
unset QT_QPA_PLATFORM
empty="$1/startup_empty"
main="$1/startup_main_window"
json=$(mktemp)
if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 5 --runs 60 --export-json "$json" "$empty" "$main"
  python3 - "$json" <<'PY'
import json, sys
r = {x["command"].rsplit("/", 1)[-1]: x for x in json.load(open(sys.argv[1]))["results"]}
e, t = r["startup_empty"], r["startup_main_window"]
for what in ("mean", "median", "min"):
    print(f"{what:>6}: empty QMainWindow {e[what]*1000:.1f} ms, MainWindow {t[what]*1000:.1f} ms, "
          f"ratio {t[what]/e[what]:.2f} (target <= 1.30)")
PY
fi
rm -f "$json"
# The same pair alternating run by run, so that a machine whose load drifts
# during the measurement treats both alike.
python3 - "$empty" "$main" <<'PY'
import statistics, subprocess, sys, time
runs = {sys.argv[1]: [], sys.argv[2]: []}
for i in range(80):
    for exe in (sys.argv[1:3] if i % 2 == 0 else sys.argv[2:0:-1]):
        start = time.perf_counter()
        subprocess.run([exe], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        runs[exe].append(time.perf_counter() - start)
e, t = (statistics.median(runs[x]) for x in sys.argv[1:3])
print(f"alternating, 80 runs each: median empty QMainWindow {e*1000:.1f} ms, MainWindow {t*1000:.1f} ms, "
      f"ratio {t/e:.2f} (target <= 1.30)")
PY
INNER
if [ -n "${DISPLAY:-}" ]; then
  bash "$inner" "$bin"
else
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$inner" "$bin"
fi
