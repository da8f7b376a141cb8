#!/usr/bin/env bash
# Times the start-up of the main window (startup_tlmcntr) against an empty
# QMainWindow (startup_empty), whole process, side by side, on one Xvfb
# display (or on $DISPLAY when there is one). Target: ratio at most 1.3.
# Usage: bench/startup/run.sh [build dir]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
bin="$build/bin"
for exe in startup_empty startup_tlmcntr; do
  [ -x "$bin/$exe" ] || { echo "missing $bin/$exe: build the benchmarks first" >&2; exit 1; }
done

inner=$(mktemp)
json=$(mktemp)
trap 'rm -f "$inner" "$json"' EXIT
cat >"$inner" <<INNER
set -euo pipefail
unset QT_QPA_PLATFORM
if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 5 --runs 40 --export-json "$json" "$bin/startup_empty" "$bin/startup_tlmcntr"
  python3 - "$json" <<'PY'
import json, sys
r = {x["command"].rsplit("/", 1)[-1]: x["mean"] for x in json.load(open(sys.argv[1]))["results"]}
print(f"empty QMainWindow {r['startup_empty']*1000:.1f} ms, TlmCntr {r['startup_tlmcntr']*1000:.1f} ms, "
      f"ratio {r['startup_tlmcntr']/r['startup_empty']:.2f} (target <= 1.30)")
PY
else
  for exe in startup_empty startup_tlmcntr; do
    start=\$(date +%s%N)
    for _ in \$(seq 1 40); do "$bin/\$exe" >/dev/null 2>&1; done
    echo "\$exe: \$(( (\$(date +%s%N) - start) / 40000000 )) ms per start"
  done
fi
INNER
if [ -n "${DISPLAY:-}" ]; then
  bash "$inner"
else
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$inner"
fi
