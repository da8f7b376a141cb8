#!/usr/bin/env bash
# The Debian package as a user gets it: made with cpack from this build,
# unpacked with dpkg-deb -x into a scratch root (not installed), and its
# programs run from there: murelka-cli's report is the build's byte for byte,
# its graph command finds the packaged helper, and under Xvfb murelka shows its
# main window, and `murelka DUMP` the dump's result window.
set -u
build="$1"; root="$2"; version="$3"
sample="$root/samples/sample2.txt"
work="$(mktemp -d)"
xpid=""
trap '[ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb="$work/out/murelka_${version}-1_amd64.deb"
[ -f "$deb" ] || { ls "$work/out"; echo "FAIL: no $deb"; exit 1; }
dpkg-deb -x "$deb" "$work/root" || { echo "FAIL: dpkg-deb -x"; exit 1; }
usr="$work/root/usr"

cmp -s <("$usr/bin/murelka-cli" report "$sample") <("$build/bin/murelka-cli" report "$sample") \
  || fail "the packaged report differs from the build's"
[ -x "$usr/libexec/murelka/murelka-graph" ] || fail "no helper in usr/libexec/murelka"
[ -e "$usr/bin/murelka-graph" ] && fail "the helper stands in usr/bin"
# The decoder of recordings is found from the packaged murelka-cli and runs
# with its libraries: noise holds no beacon (status 4), and it says so.
[ -x "$usr/libexec/murelka/murelka-morse" ] || fail "no murelka-morse in usr/libexec/murelka"
sox -n -r 8000 "$work/noise.wav" synth 5 whitenoise vol 0.3
"$usr/bin/murelka-cli" morse "$work/noise.wav" 2>"$work/morse.err"
[ $? -eq 4 ] && grep -q 'no beacon found' "$work/morse.err" || fail "the packaged morse command"
"$usr/bin/murelka-cli" graph "$sample" --item BatTemp -o "$work/packaged.bmp" || fail "the packaged graph command"
"$build/bin/murelka-cli" graph "$sample" --item BatTemp -o "$work/built.bmp"
cmp -s "$work/packaged.bmp" "$work/built.bmp" || fail "the packaged graph differs from the build's"
# No program looks for libraries in a build folder: a search path, if any, is $ORIGIN's.
for program in "$usr"/bin/* "$usr"/libexec/murelka/*; do
  readelf -d "$program" | grep -E '\((RPATH|RUNPATH)\)' | grep -v '\[\$ORIGIN' && fail "$program has a search path outside \$ORIGIN"
done
grep -qx 'Exec=murelka %f' "$usr/share/applications/org.murelka.Murelka.desktop" || fail "the desktop entry's Exec"
for path in share/man/man1/murelka.1.gz share/man/man1/murelka-cli.1.gz share/doc/murelka/murelka.txt \
            share/doc/murelka/murelka-cp932.txt share/doc/murelka/copyright share/doc/murelka/cw-sample.txt share/metainfo/org.murelka.Murelka.metainfo.xml \
            share/icons/hicolor/scalable/apps/murelka.svg share/icons/hicolor/48x48/apps/murelka.png \
            share/icons/hicolor/256x256/apps/murelka.png; do
  [ -s "$usr/$path" ] || fail "the package lacks usr/$path"
done

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "Xvfb or xdotool missing: the windows are not tried"
  exit "$failures"
fi
: >"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null & xpid=$!
for _ in $(seq 1 300); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"
unset QT_QPA_PLATFORM
# shows NAME ARGS...: the packaged murelka, started with ARGS, shows a window captioned NAME.
shows() {
  local caption="$1" win="" pid; shift
  "$usr/bin/murelka" "$@" >"$work/gui.log" 2>&1 & pid=$!
  for _ in $(seq 1 300); do  # up to 30 s on a busy machine
    win=$(xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | head -1)
    [ -n "$win" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  [ -n "$win" ] || { fail "murelka $* shows no window captioned $caption"; cat "$work/gui.log"; }
}
shows '衛星FO-29 ＰＳＫテレメトリ解析 Ver'"$version"
shows 'murelka ＰＳＫテレメトリ解析' "$sample"
exit "$failures"
