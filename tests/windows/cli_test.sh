#!/usr/bin/env bash
# murelka-cli.exe under Wine gives the Linux build's bytes: every case runs
# both programs on the same files (in two copies of one folder), and their
# standard output, standard error, exit status and written files must be
# equal. Then the cases only Windows has (devices, the helper's .exe, names
# in UTF-16), each one a fault seen when the core was first built for Windows.
# Usage: cli_test.sh LINUX_CLI WINDOWS_CLI_EXE ROOT   (WINE: the wine program)
set -u
linux="$(realpath "$1")"; exe="$(realpath "$2")"; root="$(realpath "$3")"
wine="${WINE:-wine64}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
passed=0; failures=0
pass() { passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The files every case sees, in two equal folders.
mkdir -p "$work/seed/out" "$work/seed/batch"
cp "$root/samples/sample2.txt" "$root/samples/cw-sample.txt" "$root/tests/data/twenty_frames.txt" "$work/seed/"
cp "$root/samples/sample2.txt" "$work/seed/テレメ.txt"
# 表 is 0x95 0x5C in code page 932: its second byte is a backslash.
cp "$root/samples/sample2.txt" "$work/seed/表.txt"
printf '9C036308015B00010000\r\n' >"$work/seed/bad.txt"
# The characters whose conversion differs between murelka's tables and Windows' own
# (～ ∥ － ￠ ￡ ￢, NEC's ① and ≒, IBM's ¬ and ￤ in both places), in code page
# 932, where a dump's numbers should be.
printf '\201\140 \201\141 \201\174 \201\221 \201\222 \201\312 \207\100 \207\220 \356\354 \372\125\r\n' >"$work/seed/odd.txt"
printf '%s\r\n' '9C 03 63 08 01 5B 00 01 00 00' '# ～∥－¢£¬①' >"$work/seed/capture.txt"
# Dumps in UTF-16 and UTF-8 after their byte order marks, with a few
# characters that are not and one that code page 932 lacks.
{ printf '\xFF\xFE'; iconv -f CP932 -t UTF-16LE "$root/samples/sample2.txt"; printf '\x00\xD8A\x00'; } >"$work/seed/utf16.txt"
{ printf '\xEF\xBB\xBF'; cat "$root/samples/sample2.txt"; printf '9C \xC3 \xED\xA0\x80 \xF0\x9F\x98\x80 \xE2\x82\xAC\r\n'; } >"$work/seed/utf8.txt"
cp "$root/samples/sample2.txt" "$work/seed/readonly.txt"
touch -d "2026-12-13T05:25:06Z" "$work/seed/"*.txt
chmod 444 "$work/seed/readonly.txt"

# same NAME ARGS... [< INPUT]: both programs in fresh copies of the folder.
same() {
  local name="$1"; shift
  local input=/dev/null
  if [ "${1:-}" = "<" ]; then input="$2"; shift 2; fi
  rm -rf "$work/linux" "$work/windows"
  cp -a "$work/seed" "$work/linux"; cp -a "$work/seed" "$work/windows"
  (cd "$work/linux" && "$linux" "$@" <"$input" >"$work/linux.out" 2>"$work/linux.err"); local lstatus=$?
  (cd "$work/windows" && "$wine" "$exe" "$@" <"$input" >"$work/windows.out" 2>"$work/windows.err"); local wstatus=$?
  if [ "$lstatus" != "$wstatus" ]; then fail "$name: exit $wstatus, Linux $lstatus"; cat "$work/windows.err"; return; fi
  if ! cmp -s "$work/linux.out" "$work/windows.out"; then fail "$name: standard output differs"; cmp "$work/linux.out" "$work/windows.out"; return; fi
  if ! cmp -s "$work/linux.err" "$work/windows.err"; then fail "$name: standard error differs"; diff "$work/linux.err" "$work/windows.err"; return; fi
  if ! diff -r "$work/linux" "$work/windows" >"$work/diff"; then fail "$name: the files differ"; head "$work/diff"; return; fi
  pass
}

same "report" report sample2.txt
same "report --utf8" report sample2.txt --utf8
same "chart" chart sample2.txt
same "item chart" chart sample2.txt --item SunAmp --utf8
same "csv" csv sample2.txt
same "cw report" report cw-sample.txt
same "cw csv" csv cw-sample.txt
# Two files are two: their identity is the file ID, st_ino is 0 on Windows.
same "csv of two dumps" csv sample2.txt twenty_frames.txt
same "one file named twice" csv sample2.txt ./sample2.txt
same "csv --with-dump, a name in UTF-16 and its time" csv --with-dump テレメ.txt
same "check" check sample2.txt bad.txt missing.txt cw-sample.txt
same "check of the characters murelka and Windows convert differently" check odd.txt
same "report of them" report odd.txt
same "a UTF-16 dump" check utf16.txt
same "a UTF-8 dump" check utf8.txt
same "a UTF-8 dump's report" report utf8.txt --utf8
same "tidy" tidy capture.txt
same "tidy -o" tidy capture.txt -o tidied.txt
same "-o" report sample2.txt -o out.txt
# The C library's rename() does not replace a file on Windows.
same "-o over an existing file" report twenty_frames.txt -o sample2.report.txt
same "-o over a file twice" report cw-sample.txt -o cw-sample.txt.report.txt
same "-o over a read-only file" report sample2.txt -o readonly.txt
same "-o onto the dump" report sample2.txt -o sample2.txt
same "-o a folder" report sample2.txt -o out
same "-o in a folder that is not there" report sample2.txt -o none/r.txt
same "-o -" csv sample2.txt -o -
same "csv -o" csv sample2.txt twenty_frames.txt -o table.csv
# The standard input in binary mode (no CR LF translation), without /dev/stdin.
same "- from a file" report - "<" "$root/samples/sample2.txt"
same "check -" check - "<" "$root/samples/sample2.txt"
same "a name in UTF-16, -o in UTF-16" report テレメ.txt -o テレメ.report.txt
same "batch" report sample2.txt 表.txt テレメ.txt cw-sample.txt -o batch
same "batch with a folder separator" report sample2.txt 表.txt -o batch/
same "batch re-saved" report sample2.txt twenty_frames.txt -o out
same "a missing dump" report missing.txt
same "a folder as a dump" report out
same "usage error" report
same "--help" --help

# Only on Windows.
cd "$work/seed"
out="$("$wine" "$exe" report sample2.txt -o NUL 2>&1)"; status=$?
if [ "$status" = 0 ] && [ -z "$out" ] && [ ! -e NUL ]; then pass; else fail "-o NUL: status $status, $out"; fi
if "$wine" "$exe" report NUL >/dev/null 2>"$work/err"; then fail "NUL as a dump accepted"; else pass; fi
# A pipe on the standard input.
if cat sample2.txt | "$wine" "$exe" report - | cmp -s - "$root/tests/data/sample2.report.txt"; then pass; else fail "a pipe on the standard input"; fi
# The helper is found by its name with .exe, started, waited for, its status
# and output passed on (murelka-cli.exe itself stands in for murelka-listen).
mkdir "$work/helper"; cp "$exe" "$work/helper/murelka-cli.exe"; cp "$exe" "$work/helper/murelka-listen.exe"
if [ "$("$wine" "$work/helper/murelka-cli.exe" listen --version 2>&1)" = "$("$wine" "$exe" --version)" ]; then pass; else fail "the helper with .exe"; fi
"$wine" "$work/helper/murelka-cli.exe" listen report >/dev/null 2>&1; status=$?
if [ "$status" = 1 ]; then pass; else fail "the helper's exit status: $status, expected 1"; fi
# Without the helper: its name with .exe in the message.
if "$wine" "$exe" graph sample2.txt --item SunAmp -o g.png 2>&1 | grep -q 'no murelka-graph.exe in'; then pass; else fail "a missing helper named with .exe"; fi
# A recording: told by its first bytes, refused with the reason.
printf 'RIFF\0\0\0\0WAVEfmt ' >"$work/pass.wav"
if "$wine" "$exe" report "$work/pass.wav" 2>&1 | grep -q 'recordings are not read by the Windows build'; then pass; else fail "a recording's message"; fi

# A console (Wine makes one of a terminal): the report and the messages in
# UTF-16 through WriteConsoleW, whatever the console's code page.
if command -v script >/dev/null; then
  console() { LANG=C.UTF-8 script -qc "$wine '$exe' $*" /dev/null | sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' | tr -d '\r'; }
  if console report sample2.txt | grep -q 'メインリレー'; then pass; else fail "the report on a console"; fi
  if console report missing.txt | grep -q 'missing.txt: ファイルを読み込めません'; then pass; else fail "a message on a console"; fi
fi

echo "$passed passed, $failures failed"
[ "$failures" = 0 ]
