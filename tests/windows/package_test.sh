#!/usr/bin/env bash
# The Windows package under Wine (WINEPREFIX, WINE set by scripts/windows/test):
# the portable zip's murelka.exe shows the result window of a dump on a
# virtual display (its screenshot kept as OUTDIR/murelka-result.png for a
# person to look at), its murelka-cli.exe and murelka-graph.exe work from
# the unpacked folder; the installer installs silently (/S), the installed
# murelka-cli.exe --version runs, "Open with" is offered for .txt without
# becoming its default, and the uninstaller leaves nothing.
# Usage: package_test.sh OUTDIR ROOT
set -u
out="$(realpath "$1")"; root="$(realpath "$2")"
wine="${WINE:-wine64}"; server="$(dirname "$wine")/wineserver"
work="$(mktemp -d)"
display_pid=""
trap '[ -n "$display_pid" ] && kill "$display_pid"; rm -rf "$work"' EXIT
passed=0; failures=0
pass() { passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
version="$(sed -n 's/^project(murelka VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
zip="$out/murelka-$version-win64.zip"; setup="$out/murelka-$version-setup.exe"

unzip -q "$zip" -d "$work"
app="$work/murelka-$version"
for file in murelka.exe murelka-cli.exe murelka-graph.exe Qt6Core.dll Qt6Widgets.dll platforms/qwindows.dll \
            libstdc++-6.dll murelka-cp932.txt sample2.txt; do
  if [ -f "$app/$file" ]; then pass; else fail "the zip lacks $file"; fi
done
if iconv -f CP932 -t UTF-8 "$app/murelka-cp932.txt" | cmp -s - <(sed 's/$/\r/' "$root/dist/murelka.txt"); then pass; else fail "the guide in code page 932 with CR LF"; fi
# From the unpacked folder: murelka-cli finds murelka-graph.exe beside it.
(cd "$app" && "$wine" murelka-cli.exe report sample2.txt) | cmp -s - "$root/tests/data/sample2.report.txt" && pass || fail "report from the zip"
(cd "$app" && "$wine" murelka-cli.exe graph sample2.txt --item SunAmp -o "$work/graph.png" >/dev/null 2>&1)
if [ "$(head -c 8 "$work/graph.png" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]; then pass; else fail "graph through murelka-graph.exe"; fi

# murelka.exe DUMP on a virtual display: the result window with the report.
# Wine has no Japanese face; Windows has ＭＳ ゴシック. IPAGothic, which murelka
# also asks for, stands in.
cp /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
display_pid=$!
sleep 2
(cd "$app" && DISPLAY="$display" "$wine" murelka.exe sample2.txt >/dev/null 2>&1 &)
shown=0
for _ in $(seq 60); do
  sleep 1
  if DISPLAY="$display" xdotool search --onlyvisible --name "^murelka ＰＳＫテレメトリ解析$" >/dev/null 2>&1; then shown=1; break; fi
done
sleep 3
DISPLAY="$display" import -window root "$out/murelka-result.png"
if [ "$shown" = 1 ]; then pass; else fail "the result window was not shown"; fi
DISPLAY="$display" "$server" -k 2>/dev/null; "$server" -w 2>/dev/null
kill "$display_pid"; display_pid=""

# The installer, silent; then the installed program; then the uninstaller.
program_files="$WINEPREFIX/drive_c/Program Files/murelka"
"$wine" "$setup" /S >/dev/null 2>&1; "$server" -w 2>/dev/null
if [ -f "$program_files/murelka.exe" ] && [ -f "$program_files/uninstall.exe" ]; then pass; else fail "silent install"; fi
if [ "$("$wine" "$program_files/murelka-cli.exe" --version 2>/dev/null | tr -d '\r')" = "murelka-cli $version" ]; then pass; else fail "the installed murelka-cli.exe --version"; fi
if find "$WINEPREFIX/drive_c/ProgramData" -name 'murelka.lnk' | grep -q .; then pass; else fail "no Start menu entry"; fi
reg() { "$wine" reg query "$@" 2>/dev/null | tr -d '\r'; }
if reg 'HKLM\Software\Classes\.txt\OpenWithProgids' | grep -q murelka.dump; then pass; else fail "not offered under Open with for .txt"; fi
if reg 'HKLM\Software\Classes\.txt' /ve | grep -q murelka; then fail "made the default program of .txt"; else pass; fi
"$wine" "$program_files/uninstall.exe" /S >/dev/null 2>&1; "$server" -w 2>/dev/null
if [ ! -e "$program_files" ]; then pass; else fail "the uninstaller left $(find "$program_files" | head -5)"; fi
if find "$WINEPREFIX/drive_c" -iname '*murelka*' | grep -q .; then fail "left: $(find "$WINEPREFIX/drive_c" -iname '*murelka*' | head -3)"; else pass; fi
# reg query writes "Unable to find" on standard output: its status tells.
key_exists() { "$wine" reg query "$1" >/dev/null 2>&1; }
if key_exists 'HKLM\Software\murelka' || key_exists 'HKLM\Software\Classes\murelka.dump' ||
   key_exists 'HKLM\Software\Classes\Applications\murelka.exe' ||
   key_exists 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\murelka' ||
   reg 'HKLM\Software\Classes\.txt\OpenWithProgids' | grep -q murelka; then fail "registry keys left"; else pass; fi

echo "$passed passed, $failures failed"
[ "$failures" = 0 ]
