#!/usr/bin/env bash
# Starts murelka under Xvfb as a user would, waits for the main window by its
# caption, presses its end button and expects the program to end cleanly.
# Exit 77 (skipped) when Xvfb is not installed.
set -u
exe="$1"
if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is not installed: skipped"
  exit 77
fi
for tool in xdotool xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done

inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat >"$inner" <<'INNER'
set -u
exe="$1"
unset QT_QPA_PLATFORM
# On a busy machine the X server may need longer than the 3 s xvfb-run gives it.
for _ in $(seq 1 300); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
"$exe" & pid=$!
caption='衛星FO-29 ＰＳＫテレメトリ解析 Ver5.70'
win=""
for _ in $(seq 1 300); do  # up to 30 s on a busy machine
  win=$(xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | head -1)
  [ -n "$win" ] && break
  sleep 0.1
done
if [ -z "$win" ]; then
  echo "no window captioned $caption"; kill "$pid"; exit 1
fi
echo "found window $win: $(xdotool getwindowname "$win")"
# The end button "終　了" stands 360 twips in from the left, 1320 to 2055 twips
# down the client area (24 px, 88 to 137 px at 96 dpi), under a menu bar of
# some 20 to 40 px.
xdotool mousemove --window "$win" 130 130 click 1
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "murelka did not end on its end button"; kill "$pid"; exit 1
fi
wait "$pid"; status=$?
echo "murelka ended with status $status"
exit "$status"
INNER
# Xvfb picks a free display itself and tells which (-displayfd): no race with
# another X server starting or ending at the same moment.
displayfile=$(mktemp)
trap 'rm -f "$inner" "$displayfile"; [ -n "${xpid:-}" ] && kill "$xpid" 2>/dev/null' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" 2>/dev/null & xpid=$!
for _ in $(seq 1 300); do
  [ -s "$displayfile" ] && break
  kill -0 "$xpid" 2>/dev/null || { echo "Xvfb did not start"; exit 1; }
  sleep 0.1
done
[ -s "$displayfile" ] || { echo "Xvfb gave no display within 30 s"; exit 1; }
DISPLAY=":$(head -n 1 "$displayfile")" bash "$inner" "$exe"
