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
answers=0
for _ in $(seq 1 300); do
  xdpyinfo >/dev/null 2>&1 && { answers=1; break; }
  sleep 0.1
done
[ "$answers" = 1 ] || { echo "the X server on $DISPLAY does not answer"; exit 75; }
"$exe" & pid=$!
caption='衛星FO-29 ＰＳＫテレメトリ解析 Ver5.70'
win=""
for _ in $(seq 1 300); do  # up to 30 s on a busy machine
  win=$(xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | head -1)
  [ -n "$win" ] && break
  sleep 0.1
done
if [ -z "$win" ]; then
  echo "no window captioned $caption (DISPLAY=$DISPLAY)"
  ls -la /tmp/.X11-unix/ 2>&1 | head -5
  kill "$pid" 2>/dev/null
  xdpyinfo >/dev/null 2>&1 || { echo "the X server does not answer any more"; exit 75; }
  exit 1
fi
echo "found window $win: $(xdotool getwindowname "$win")"
# The end button "終　了" stands 360 twips in from the left, 1320 to 2055 twips
# down the client area (24 px, 88 to 137 px at 96 dpi), under a menu bar of
# some 20 to 40 px.
# Under QT_SCALE_FACTOR (a whole number) the window and its button are that
# much larger: 6885 twips are 459 px at 96 dpi.
scale="${QT_SCALE_FACTOR:-1}"
eval "$(xdotool getwindowgeometry --shell "$win")"
if [ "$WIDTH" -ne $((459 * scale)) ]; then
  echo "the main window is $WIDTH px wide, not $((459 * scale)) (scale $scale)"; kill "$pid"; exit 1
fi
xdotool mousemove --window "$win" $((130 * scale)) $((130 * scale)) click 1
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
# another X server starting or ending at the same moment. -noreset: without
# it the server resets when its last client (xdpyinfo below) leaves, and a
# program connecting during the reset is refused. Under a heavily
# loaded machine the X server has been seen to go away; the program is then
# tried once more on a fresh server (status 75 from the inner script).
displayfile=$(mktemp)
trap 'rm -f "$inner" "$displayfile"; [ -n "${xpid:-}" ] && kill "$xpid" 2>/dev/null' EXIT
for attempt in 1 2; do
  : >"$displayfile"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$displayfile" 2>/dev/null & xpid=$!
  for _ in $(seq 1 300); do
    [ -s "$displayfile" ] && break
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -s "$displayfile" ]; then
    DISPLAY=":$(head -n 1 "$displayfile")" bash "$inner" "$exe"; status=$?
  else
    echo "Xvfb gave no display"; status=75
  fi
  kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; xpid=""
  [ "$status" -ne 75 ] && exit "$status"
  echo "attempt $attempt: no usable X server"
done
exit 1
