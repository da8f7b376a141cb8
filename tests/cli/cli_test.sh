#!/usr/bin/env bash
# murelka-cli end to end: golden outputs and exit statuses.
set -u
cli="$1"; root="$2"
failing_syncfs="${3:-}"  # a library that makes every syncfs fail, to preload
no_unnamed="${4:-}"  # a library that makes every O_TMPFILE open fail, to preload
preloadable="${5:-$cli}"  # murelka-cli linked to shared libraries, for the two above
golden="$root/tests/data"
work="$(mktemp -d)"
full="$work/full"  # a small file system mounted here, when we may mount
trap 'mountpoint -q "$full" && umount -l "$full"; rm -rf "$work"' EXIT
failures=0
check() {  # check NAME COMMAND...: the command must succeed
  local name="$1"; shift
  if ! "$@"; then echo "FAIL: $name"; failures=$((failures + 1)); fi
}
run_as=()  # a command that runs murelka-cli as another user, when set
status_is() {  # status_is NAME EXPECTED STDERR_PATTERN ARGS...
  local name="$1" expected="$2" pattern="$3"; shift 3
  "${run_as[@]}" "$cli" "$@" >"$work/stdout" 2>"$work/err"; local got=$?
  if [ "$got" -ne "$expected" ]; then echo "FAIL: $name: exit $got, expected $expected"; cat "$work/err"; failures=$((failures + 1)); return; fi
  if [ -n "$pattern" ] && ! grep -q -- "$pattern" "$work/err"; then
    echo "FAIL: $name: stderr lacks '$pattern'"; cat "$work/err"; failures=$((failures + 1))
  fi
}

sample="$root/samples/sample2.txt"
check "report bytes" cmp <("$cli" report "$sample") "$golden/sample2.report.txt"
check "report utf8" cmp <("$cli" report "$sample" --utf8) <(iconv -f CP932 -t UTF-8 "$golden/sample2.report.txt")
check "chart bytes" cmp <("$cli" chart "$sample") "$golden/sample2.chart.txt"
check "item chart" cmp <("$cli" chart "$sample" --item SunAmp --utf8) "$golden/sample2.SunAmp.utf8.txt"
check "item name in any case" cmp <("$cli" chart "$sample" --item sunAMP --utf8) "$golden/sample2.SunAmp.utf8.txt"
check "csv" cmp <("$cli" csv "$sample") "$golden/sample2.csv"
# A CW copy is read as a dump is: its report (in code page 932 like a dump's),
# its findings, its charts and CSV with only the items it holds.
cw="$root/samples/cw-sample.txt"
check "cw report" test "$("$cli" report "$cw" 2>/dev/null | iconv -f CP932 -t UTF-8 | grep -c '未換算')" = 3
status_is "cw findings on stderr" 0 "cw-sample.txt:3:61: warning: " report "$cw" -o "$work/cw.txt"
status_is "cw check" 0 "" check "$cw"
check "cw check summary" grep -q '解析できます（データ3個、警告3件）' "$work/stdout"
check "cw chart: the 11 charted items of its channels" \
  test "$("$cli" chart "$cw" --utf8 2>/dev/null | grep -c '(# ')" = 11
check "cw item chart: no marks for a garbled value" \
  sh -c "'$cli' chart '$cw' --item KouTemp1 --utf8 2>/dev/null | tr -d '\\r' | grep -qx ' ( Data 2 )      --\[C\] : '"
status_is "cw item chart of an item it lacks" 4 "「＋５Ｖ安定化電圧」はこの記録にありません" chart "$cw" --item Vol5
# CSV columns: frame, spin, sun, then the channels; structure temperature 1 is column 15.
"$cli" csv "$cw" -o "$work/cw.csv" 2>/dev/null
check "cw csv: a value, an empty cell for a garbled one" test "$(cut -d, -f15 "$work/cw.csv" | tr -d '\r' | tr '\n' ' ')" = "structure_temp1_C 24.4  24.4 "
check "cw csv: empty cells for the items it lacks" test "$(sed -n 2p "$work/cw.csv" | cut -d, -f2,3,9)" = ",,"
check "a dump after a cw copy: its rows in full" test "$("$cli" csv "$cw" "$sample" 2>/dev/null | grep '^[^,]*sample2.txt,' | cut -d, -f3- | tr -d '\r')" = "$(tail -n +2 "$golden/sample2.csv" | tr -d '\r')"
check "cw and dump in one table" test "$("$cli" csv "$sample" "$cw" 2>/dev/null | grep -c 'cw-sample.txt')" = 3
mkdir "$work/cwbatch"
status_is "cw and dump in one batch" 0 "" report "$sample" "$cw" -o "$work/cwbatch"
check "cw and dump in one batch: both reports" test -s "$work/cwbatch/cw-sample.txt.report.txt" -a -s "$work/cwbatch/sample2.txt.report.txt"

# Several dumps in one table: each single table's rows, opened by the dump's name
# as given (in quotes when it holds a comma) and its modification time in UTC.
mkdir "$work/table"
cp "$sample" "$work/table/t1.txt"; cp "$root/tests/data/twenty_frames.txt" "$work/table/t2.txt"; cp "$sample" "$work/table/t,3.txt"
touch -d "2026-12-13T05:25:06Z" "$work/table/t1.txt"; touch -d "1999-12-31T23:59:59Z" "$work/table/t2.txt"; touch -d "@0" "$work/table/t,3.txt"
rows() { (cd "$work/table" && "$cli" csv "$1") | tail -n +2 | sed "s|^|$2,$3,|"; }
{ printf 'dump,dump_modified,'; head -n 1 "$golden/sample2.csv"
  rows t1.txt t1.txt 2026-12-13T05:25:06Z; rows t2.txt t2.txt 1999-12-31T23:59:59Z; rows 't,3.txt' '"t,3.txt"' 1970-01-01T00:00:00Z
} >"$work/table/expected.csv"
check "three dumps, one table" cmp <(cd "$work/table" && "$cli" csv t1.txt t2.txt 't,3.txt') "$work/table/expected.csv"
check "one dump --with-dump" cmp <(cd "$work/table" && "$cli" csv --with-dump t1.txt) <(head -n 3 "$work/table/expected.csv")
sjis="$(printf '\203\146\201\133\203\136').txt"; cp "$sample" "$work/table/$sjis"
check "a dump named in code page 932: its name in UTF-8 in the table" \
  sh -c "cd '$work/table' && '$cli' csv --with-dump '$sjis' | sed -n 2p | grep -q '^データ.txt,'"
check "the rows of the table are the frames" test "$(wc -l <"$work/table/expected.csv")" -eq $((1 + 2 + 20 + 2))
# A dump that cannot be used is named and left out; the others go on; the worst status.
printf '9C036308015B00010000\r\n' >"$work/table/bad.txt"
(cd "$work/table" && "$cli" csv t1.txt missing.txt t2.txt bad.txt 't,3.txt' -o all.csv 2>err)
check "a table with bad dumps: the worst status" test $? -eq 3
check "a table with bad dumps: each named" test "$(grep '^murelka-cli:' "$work/table/err")" = "murelka-cli: missing.txt: ファイルを読み込めません (No such file or directory)
murelka-cli: bad.txt: データが正しくありません｡"
check "a table with bad dumps: the others" cmp "$work/table/all.csv" "$work/table/expected.csv"
status_is "a table of bad dumps only" 3 "bad.txt" csv "$work/table/bad.txt" "$work/table/missing.txt" -o "$work/table/none.csv"
check "a table of bad dumps only: nothing written" test ! -e "$work/table/none.csv"
cp "$work/table/t2.txt" "$work/table/t2.copy"
status_is "a table onto one of its dumps" 1 "would replace" csv "$work/table/t1.txt" "$work/table/t2.txt" -o "$work/table/t2.txt"
check "a table onto one of its dumps: the dump kept" cmp "$work/table/t2.txt" "$work/table/t2.copy"
status_is "--with-dump is for csv" 1 "unknown option '--with-dump'" report "$sample" --with-dump

# -o writes the same bytes, replacing an existing file only when the new one is whole.
echo "keep me" >"$work/keep.txt"
check "-o writes" "$cli" report "$sample" -o "$work/keep.txt"
check "-o content" cmp "$work/keep.txt" "$golden/sample2.report.txt"
echo "keep me" >"$work/keep.txt"
status_is "-o into a missing folder" 5 "ファイルを保存できません" report "$sample" -o "$work/none/x.txt"
mkdir "$work/dir.txt"
status_is "-o onto a folder" 5 "" chart "$sample" -o "$work/dir.txt"
check "-o failure keeps folder" test -d "$work/dir.txt"
# A folder named as the output, however written, and a closed standard input:
# the real reason.
mkdir -p "$work/sub"
for out in . .. sub/ sub/. "$work/sub"; do
  (cd "$work" && "$cli" csv "$sample" -o "$out" 2>"$work/err"); got=$?
  check "-o $out: status 5" test "$got" -eq 5
  check "-o $out: it is a folder" grep -qF "ファイルを保存できません (is a folder: give a file name)" "$work/err"
done
status_is "chart -o an existing folder/" 5 "ファイルを保存できません (is a folder: give a file name)" chart "$sample" -o "$work/sub/"
"$cli" report - <&- 2>"$work/err"; got=$?
check "report - with the standard input closed: status 2" test "$got" -eq 2
check "report - with the standard input closed: says so" grep -qF -- "-: ファイルを読み込めません (the standard input is closed)" "$work/err"
"$cli" report "$sample" >/dev/full 2>/dev/null; [ $? -eq 5 ] || { echo "FAIL: /dev/full stdout"; failures=$((failures + 1)); }

# A name that cannot be written (row of the bad-input table (docs/bad-input.md)): every
# command that writes says so with status 5 and leaves what was there.
printf 'a file, not a folder' >"$work/plain"
commands=("report $sample" "chart $sample" "csv $sample")
[ -x "$(dirname "$cli")/murelka-graph" ] && commands+=("graph $sample --item SunAmp")
for cmd in "${commands[@]}"; do
  for target in "$work/none/out" "$work/plain/out"; do
    # shellcheck disable=SC2086
    status_is "$cmd -o $target" 5 "ファイルを保存できません" $cmd -o "$target"
  done
done
check "a file in the way is kept" test "$(cat "$work/plain")" = "a file, not a folder"
# A full disk: a small file system filled up, holding a file of each name.
mkdir "$full"
if mount -t tmpfs -o size=64k murelka-full "$full" 2>/dev/null; then
  for name in report.txt chart.txt data.csv graph.bmp a.txt.report.txt; do printf 'old %s\r\n' "$name" >"$full/$name"; done
  head -c 1048576 /dev/zero >"$full/filler" 2>/dev/null
  cp "$sample" "$work/a.txt"; cp "$sample" "$work/b.txt"
  status_is "batch onto a full disk" 5 "a.txt.report.txt: .*No space left on device" report "$work/a.txt" "$work/b.txt" -o "$full"
  status_is "report onto a full disk" 5 "No space left on device" report "$sample" -o "$full/report.txt"
  status_is "chart onto a full disk" 5 "No space left on device" chart "$sample" -o "$full/chart.txt"
  status_is "csv onto a full disk" 5 "No space left on device" csv "$sample" -o "$full/data.csv"
  if [ -x "$(dirname "$cli")/murelka-graph" ]; then
    status_is "graph onto a full disk" 5 "No space left on device" graph "$sample" --item SunAmp -o "$full/graph.bmp"
  fi
  for name in report.txt chart.txt data.csv graph.bmp a.txt.report.txt; do
    check "$name on the full disk kept" test "$(cat "$full/$name")" = "$(printf 'old %s\r\n' "$name")"
  done
  check "no temporary file on the full disk" test "$(ls -A "$full" | tr '\n' ' ')" = "a.txt.report.txt chart.txt data.csv filler graph.bmp report.txt "
  umount -l "$full"
else
  echo "skipped: full disk (cannot mount a small file system here)"
fi
# A device is written into, never replaced by a file (as root, a rename over
# /dev/null would put a regular file in its place).
if mknod "$work/null" c 1 3 2>/dev/null && mknod "$work/full-device" c 1 7 2>/dev/null; then
  status_is "-o a null device" 0 "" report "$sample" -o "$work/null"
  status_is "-o a full device" 5 "No space left on device" csv "$sample" -o "$work/full-device"
  check "devices stay devices" test -c "$work/null" -a -c "$work/full-device"
else
  echo "skipped: devices (cannot make device nodes here)"
fi

# A user who may not create files in a folder (the tests run as root: the
# checks run murelka-cli as nobody). A file there that the user may write is
# written in place; a dump the user may not read and a new file in that folder
# are refused with the system's reason, leaving everything as it was.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  chmod 755 "$work"
  mkdir -m 755 "$work/locked"
  cp "$sample" "$work/locked/dump.txt"
  cp "$sample" "$work/locked/secret.txt"; chmod 600 "$work/locked/secret.txt"
  for name in mine.txt dump.txt.report.txt; do
    printf 'old\r\n' >"$work/locked/$name"; chown 65534:65534 "$work/locked/$name"
  done
  printf 'old\r\n' >"$work/locked/roots.txt"
  inode="$(stat -c %i "$work/locked/mine.txt")"
  run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  status_is "a writable file in a locked folder" 0 "" report "$work/locked/dump.txt" -o "$work/locked/mine.txt"
  check "a writable file in a locked folder: the report" cmp "$work/locked/mine.txt" "$golden/sample2.report.txt"
  check "a writable file in a locked folder: the same file" test "$(stat -c %i:%u "$work/locked/mine.txt")" = "$inode:65534"
  status_is "a writable report in a locked folder (batch)" 0 "" report "$work/locked/dump.txt" -o "$work/locked"
  check "a writable report in a locked folder: the report" \
    cmp "$work/locked/dump.txt.report.txt" "$golden/sample2.report.txt"
  status_is "an unreadable dump" 2 "secret.txt: ファイルを読み込めません (Permission denied)" report "$work/locked/secret.txt"
  status_is "a new file in a locked folder" 5 "new.txt: ファイルを保存できません (Permission denied)" \
    csv "$work/locked/dump.txt" -o "$work/locked/new.txt"
  status_is "a file of root's in a locked folder" 5 "roots.txt: ファイルを保存できません (Permission denied)" \
    chart "$work/locked/dump.txt" -o "$work/locked/roots.txt"
  run_as=()
  check "a locked folder: nothing else written" test "$(ls -A "$work/locked" | tr '\n' ' ')" = \
    "dump.txt dump.txt.report.txt mine.txt roots.txt secret.txt "
  check "a locked folder: root's file kept" test "$(cat "$work/locked/roots.txt")" = "$(printf 'old\r\n')"
else
  echo "skipped: permissions (needs root to become nobody)"
fi

# Bad dumps (rows of the bad-input table (docs/bad-input.md)): rejected ones get status 3
# and the message; the others are analysed.
printf 'Dear friend,\r\nthis is a letter, not a dump.\r\n' >"$work/letter.txt"
head -c 4000 "$cli" >"$work/binary.bin"  # a program, not text
{ head -n 6 "$sample"; printf '\r\n'; tail -n 6 "$sample"; } >"$work/blank-line.txt"
tr -d '\r' <"$sample" >"$work/lf-only.txt"
sed '1s/ 00\r$/\r/' "$sample" >"$work/nine.txt"
for i in 1 2 3 4 5 6 7 8 9 10 11; do cat "$sample"; done >"$work/22-frames.txt"
status_is "not a dump" 3 "データが正しくありません｡" report "$work/letter.txt"
status_is "a binary file" 3 "データが正しくありません｡" report "$work/binary.bin"
status_is "a blank line" 3 "データが正しくありません｡" report "$work/blank-line.txt"
{ cat "$sample"; printf '\r\n\r\n'; } >"$work/blank-end.txt"
status_is "blank lines at the end" 0 "" csv "$work/blank-end.txt"
check "blank lines at the end: two frames" test "$(wc -l <"$work/stdout")" -eq 3
check "LF-only line ends: the sample's report" cmp <("$cli" report "$work/lf-only.txt") "$golden/sample2.report.txt"
status_is "a line of nine numbers" 0 "" csv "$work/nine.txt"
check "nine numbers: two frames" test "$(wc -l <"$work/stdout")" -eq 3
status_is "more than 20 frames" 0 "" csv "$work/22-frames.txt"
check "more than 20 frames: the first 20" test "$(wc -l <"$work/stdout")" -eq 21

# Exit statuses.
printf '9C036308015B00010000\r\n' >"$work/bad.txt"
bad_says() {  # what stderr says of a copy of bad.txt named $1: the rejection and why
  printf '%s\n' "murelka-cli: $1: データが正しくありません｡" \
    "$1:1: error: データ1が1行しかありません（1データは6行）" \
    "$1:1:3: error: 3文字目が空白ではありません（数と数の間は空白1つ）" \
    "$1:1:6: error: 6文字目が空白ではありません（数と数の間は空白1つ）" \
    "$1:1:19: warning: 数が1個しかありません（1行に10個。10個目の数として行末の「00」が読まれます）"
}
printf '\r\n\r\n' >"$work/empty-frames.txt"
head -c 1048577 /dev/zero | tr '\0' 'A' >"$work/large.txt"
status_is "no command" 1 "usage" 
status_is "unknown command" 1 "usage" frobnicate "$sample"
status_is "unknown option" 1 "unknown option" report "$sample" --fast
status_is "-o twice" 1 "-o is given twice" report "$sample" -o "$work/o1" -o "$work/o2"
status_is "-o with an empty name" 1 "-o needs a file name" report "$sample" -o ''
script -qec "'$cli' report '$sample' -o -" /dev/null >"$work/tty-report" 2>&1
check "report -o - on a terminal: UTF-8" grep -q 'データ 1' "$work/tty-report"
cp "$sample" "$work/-d.txt"
status_is "-- ends the options" 0 "" report -- "$work/-d.txt"
(cd "$work" && "$cli" report -- -d.txt >"$work/dash.txt" 2>/dev/null)
check "-- ends the options: a name that begins with -" cmp "$work/dash.txt" "$golden/sample2.report.txt"
status_is "unknown item" 1 "SunAngle" chart "$sample" --item Nope
status_is "missing dump" 2 "No such file" report "$work/nothing.txt"
status_is "too large" 2 "too large" report "$work/large.txt"
status_is "rejected" 3 "データが正しくありません｡" report "$work/bad.txt"
status_is "no frame" 4 "" csv "$work/empty-frames.txt"
status_is "help" 0 "" --help
status_is "version" 0 "" --version

# Several dumps: one report each, the worst status, every failure named.
mkdir "$work/out"
cp "$sample" "$work/a.txt"; cp "$sample" "$work/b.txt"
status_is "batch" 3 "bad.txt" report "$work/a.txt" "$work/bad.txt" "$work/b.txt" -o "$work/out"
check "batch a" cmp "$work/out/a.txt.report.txt" "$golden/sample2.report.txt"
check "batch b" cmp "$work/out/b.txt.report.txt" "$golden/sample2.report.txt"
check "batch no file for the bad dump" test ! -e "$work/out/bad.txt.report.txt"
# A long batch: every failure is named once, in the order of the dumps, and
# every report is whole.
mkdir "$work/many" "$work/many-out"
expected_err=""
for i in $(seq -w 1 150); do
  if [ $((10#$i % 23)) -eq 0 ]; then
    cp "$work/bad.txt" "$work/many/d$i.txt"
    expected_err+="$(bad_says "$work/many/d$i.txt")"$'\n'
  elif [ $((10#$i % 37)) -eq 0 ]; then
    expected_err+="murelka-cli: $work/many/d$i.txt: ファイルを読み込めません (No such file or directory)"$'\n'
  else
    cp "$sample" "$work/many/d$i.txt"
  fi
done
names=(); for i in $(seq -w 1 150); do names+=("$work/many/d$i.txt"); done
status_is "long batch" 3 "" report "${names[@]}" -o "$work/many-out"
check "long batch: failures in order" test "$(cat "$work/err")"$'\n' = "$expected_err"
check "long batch: one report per good dump" test "$(ls "$work/many-out" | wc -l)" -eq $((150 - 6 - 4))
for report in "$work/many-out"/*; do
  cmp -s "$report" "$golden/sample2.report.txt" || { echo "FAIL: long batch: $report"; failures=$((failures + 1)); }
done
# Reports waiting to be put in place do not each hold an open file: a batch of
# more reports than the process may open files at once.
mkdir "$work/few-in" "$work/few-out"
fewnames=(); for i in $(seq -w 1 100); do cp "$sample" "$work/few-in/d$i.txt"; fewnames+=("$work/few-in/d$i.txt"); done
( ulimit -n 32 && exec "$cli" report "${fewnames[@]}" -o "$work/few-out" ) 2>"$work/err"
check "batch under a low open-file limit: status" test $? -eq 0
check "batch under a low open-file limit: every report" test "$(ls "$work/few-out" | wc -l)" -eq 100
check "batch under a low open-file limit: nothing said" test ! -s "$work/err"
status_is "batch needs a folder" 1 "DIR" report "$work/a.txt" "$work/b.txt"
# A report that cannot be put in place (a folder in the way) is named; the
# others are in place.
mkdir -p "$work/inway/x.txt.report.txt"
cp "$sample" "$work/x.txt"
status_is "batch with a folder in the way" 5 "inway/x.txt.report.txt: ファイルを保存できません (Is a directory)" \
  report "$work/a.txt" "$work/x.txt" -o "$work/inway"
check "batch with a folder in the way: the other report" cmp "$work/inway/a.txt.report.txt" "$golden/sample2.report.txt"

# Reports of different dumps that would share a name (rows of docs/bad-input.md's
# bad-input table): refused before anything is read or written, the dumps
# named. The same file named twice is read and written once.
mkdir -p "$work/same/a" "$work/same/b" "$work/same/out" "$work/same/twice"
cp "$sample" "$work/same/a/d1.txt"; cp "$sample" "$work/same/b/d1.txt"
status_is "same-name batch" 1 "same/out/d1.txt.report.txt: the report of $work/same/a/d1.txt and $work/same/b/d1.txt at once" \
  report "$work/same/a/d1.txt" "$work/a.txt" "$work/same/b/d1.txt" -o "$work/same/out"
check "same-name batch: nothing written" test -z "$(ls -A "$work/same/out")"
status_is "the same dump twice" 0 "" report "$work/same/a/d1.txt" "$work/same/./a/d1.txt" -o "$work/same/twice"
check "the same dump twice: one report" test "$(ls -A "$work/same/twice")" = "d1.txt.report.txt"
status_is "a bad dump twice" 3 "" report "$work/bad.txt" "$work/a.txt" "$work/bad.txt" -o "$work/same/twice"
check "a bad dump twice: named once" test "$(cat "$work/err")" = "$(bad_says "$work/bad.txt")"
# The same batch run twice in one folder: the pattern now also takes the first
# run's reports, which are skipped with a note (as a CSV table or a picture
# named as a dump is); the dumps are reported again, status 0.
mkdir "$work/again"; cp "$sample" "$work/again/d1.txt"; cp "$sample" "$work/again/d2.txt"
(cd "$work/again" && "$cli" report ./*.txt -o . && "$cli" csv ./*.txt -o table.csv.txt) 2>"$work/err"
check "a batch: the first run" test "$(ls "$work/again" | tr '\n' ' ')" = "d1.txt d1.txt.report.txt d2.txt d2.txt.report.txt table.csv.txt "
(cd "$work/again" && "$cli" report ./*.txt -o .) 2>"$work/err"
check "a batch run again: status 0" test $? -eq 0
check "a batch run again: the reports and the table skipped, each with a note" test "$(cat "$work/err")" = \
"murelka-cli: ./d1.txt.report.txt: one of murelka's own files (a report), not a dump; skipped
murelka-cli: ./d2.txt.report.txt: one of murelka's own files (a report), not a dump; skipped
murelka-cli: ./table.csv.txt: one of murelka's own files (a CSV table), not a dump; skipped"
check "a batch run again: the same reports, no report of a report" \
  test "$(ls "$work/again" | tr '\n' ' ')" = "d1.txt d1.txt.report.txt d2.txt d2.txt.report.txt table.csv.txt "
check "a batch run again: the report" cmp "$work/again/d1.txt.report.txt" "$golden/sample2.report.txt"
status_is "only own files named" 1 "no dump to read" csv "$work/again/d1.txt.report.txt"
# Named twice by different names (the standard input and its own name): the
# later name is said to be left out, and why.
mkdir "$work/same/stdin"
"$cli" report - "$work/same/a/d1.txt" -o "$work/same/stdin" <"$work/same/a/d1.txt" 2>"$work/err"
check "a dump as - and by its name: status 0" test $? -eq 0
check "a dump as - and by its name: the name left out is said" test "$(cat "$work/err")" = \
  "murelka-cli: $work/same/a/d1.txt: the same file as -, which is read once, under that name; this name is left out"
check "a dump as - and by its name: one report" test "$(ls -A "$work/same/stdin")" = "-.report.txt"

# An output that is one of the dumps (same file, or the same name not there
# yet): refused with status 1, the dump named, nothing written; in a batch
# every dump is looked at.
mkdir "$work/onto" "$work/onto-batch" "$work/onto-new"
cp "$sample" "$work/onto/d.txt"; ln "$work/onto/d.txt" "$work/onto/hard.txt"; ln -s d.txt "$work/onto/link.txt"
cp "$sample" "$work/onto-batch/a.txt.report.txt"
onto_cases=(  # command | dumps | -o | the dump named
  "report|$work/onto/d.txt|$work/onto/d.txt|$work/onto/d.txt"
  "chart|$work/onto/d.txt|$work/onto/./d.txt|$work/onto/d.txt"
  "csv|$work/onto/hard.txt|$work/onto/d.txt|$work/onto/hard.txt"
  "report|$work/a.txt $work/onto-batch/a.txt.report.txt|$work/onto-batch|$work/onto-batch/a.txt.report.txt"
  "report|$work/onto-new/a.txt.report.txt $work/a.txt|$work/onto-new|$work/onto-new/a.txt.report.txt")
[ -x "$(dirname "$cli")/murelka-graph" ] && onto_cases+=("graph --item SunAmp|$work/onto/d.txt|$work/onto/link.txt|$work/onto/d.txt")
for case in "${onto_cases[@]}"; do
  IFS='|' read -r cmd dumps target named <<<"$case"
  before="$(ls -Al --time-style=+%s.%N "$work/onto" "$work/onto-batch" "$work/onto-new")"
  # shellcheck disable=SC2086
  status_is "output onto the input: $cmd $dumps -o $target" 1 "$named: the output would replace this dump" $cmd $dumps -o "$target"
  check "output onto the input: $cmd -o $target: nothing written" \
    test "$(ls -Al --time-style=+%s.%N "$work/onto" "$work/onto-batch" "$work/onto-new")" = "$before"
done
check "output onto the input: the dump kept" cmp "$work/onto/d.txt" "$sample"
# The standard output appended to the dump (`>>`, or a descriptor opened on it).
for cmd in report chart csv check tidy; do
  "$cli" $cmd "$work/onto/d.txt" >>"$work/onto/d.txt" 2>"$work/err"
  check "the standard output is the dump: $cmd refused" test $? -eq 1
  check "the standard output is the dump: $cmd says so" grep -q "d.txt: the standard output is this dump" "$work/err"
done
"$cli" report "$work/onto/link.txt" 1<>"$work/onto/hard.txt" 2>/dev/null
check "the standard output is the dump by another name: refused" test $? -eq 1
check "the standard output is the dump: kept" cmp "$work/onto/d.txt" "$sample"
"$cli" report - <"$work/onto/d.txt" >>"$work/onto/d.txt" 2>"$work/err"
check "the standard output is the dump read from the standard input: refused" test $? -eq 1
check "the standard output is the dump read from the standard input: kept" cmp "$work/onto/d.txt" "$sample"
(cd "$work/onto" && "$cli" report - <"$sample" >>./- 2>/dev/null)
check "a file named - is not the standard input" test $? -eq 0

# A link that leads to a name not there yet stays a link: the file is made
# where it leads; a loop of links is a reason, not a replaced link.
mkdir "$work/links"; ln -s made.txt "$work/links/dangling"; ln -s loop2 "$work/links/loop1"; ln -s loop1 "$work/links/loop2"
status_is "-o a link to a new name" 0 "" report "$sample" -o "$work/links/dangling"
check "-o a link to a new name: still a link, its file made" test -L "$work/links/dangling" -a -s "$work/links/made.txt"
status_is "-o a loop of links" 5 "Too many levels of symbolic links" report "$sample" -o "$work/links/loop1"
check "-o a loop of links: the links kept" test -L "$work/links/loop1" -a -L "$work/links/loop2"

# A batch ended by a signal (here while it waits to read a pipe nobody
# writes). The reports written so far have no name yet (O_TMPFILE): the batch
# holds them open, nothing is seen in the folder, and nothing is left after any
# ending, SIGKILL included. Where files cannot be unnamed (preloaded), they are
# named temporary files, removed on every signal that ends the program by
# default. (Job control, so that a background job does not ignore SIGINT and
# SIGQUIT.)
mkdir "$work/int" "$work/int/out"; cp "$sample" "$work/int/a.txt"; mkfifo "$work/int/b.txt"
for _ in $(seq 300); do printf '%s\n' "$work/int/a.txt"; done >"$work/int/list"
mapfile -t many <"$work/int/list"
for i in "${!many[@]}"; do cp "$sample" "$work/int/m$i.txt"; many[i]="$work/int/m$i.txt"; done
unnamed_open() { ls -l "/proc/$1/fd" 2>/dev/null | grep -c "$work/int/out/#.* (deleted)"; }
ulimit -c 0  # SIGQUIT and others would leave a core
set -m
"$cli" report "${many[@]}" "$work/int/b.txt" -o "$work/int/out" 2>/dev/null &
batch=$!
for _ in $(seq 200); do [ "$(unnamed_open "$batch")" -eq 300 ] && break; sleep 0.05; done
check "a batch waiting on a pipe: 300 reports written without a name" test "$(unnamed_open "$batch")" -eq 300
check "a batch waiting on a pipe: nothing in the folder" test -z "$(ls -A "$work/int/out")"
kill -KILL "$batch"; wait "$batch"
check "a batch ended by SIGKILL: ended by it" test $? -eq 137
check "a batch ended by SIGKILL: no file left" test -z "$(ls -A "$work/int/out")"
rm -f "$work/int/out"/*
if [ -f "$no_unnamed" ]; then
  for sig in INT TERM HUP PIPE QUIT USR1 USR2 ALRM XCPU XFSZ VTALRM PROF PWR RTMIN; do
    LD_PRELOAD="$no_unnamed" ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" \
      "$preloadable" report "$work/int/a.txt" "$work/int/b.txt" -o "$work/int/out" 2>/dev/null &
    batch=$!
    for _ in $(seq 100); do ls "$work/int/out" | grep -q 'a.txt.report.txt.' && break; sleep 0.05; done
    check "SIG$sig: a batch waiting on a pipe holds a named temporary file" sh -c "ls '$work/int/out' | grep -q 'a.txt.report.txt.'"
    kill -s "$sig" "$batch"; wait "$batch"
    check "SIG$sig: the batch is ended by it" test $? -eq $((128 + $(kill -l "$sig")))
    check "SIG$sig: no temporary file left" test -z "$(ls -A "$work/int/out")"
    rm -f "$work/int/out"/*  # each case by itself
  done
fi
set +m
# The realistic case: the messages (a warning for each dump) piped into head,
# which leaves after the first line; a later message ends the batch by
# SIGPIPE. No temporary file is left beside the reports.
sed '2s/ B0\r$/\r/' "$sample" >"$work/int/warned.txt"
piped=(); for i in $(seq 0 1999); do cp "$work/int/warned.txt" "$work/int/m$i.txt"; piped+=("$work/int/m$i.txt"); done
for preload in "" "$no_unnamed"; do
  [ -n "$preload" ] && [ ! -f "$preload" ] && continue
  program="$cli"; [ -n "$preload" ] && program="$preloadable"
  LD_PRELOAD="$preload" ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" \
    "$program" report "${piped[@]}" -o "$work/int/out" 2>&1 | head -n1 >/dev/null
  check "a batch piped into head${preload:+ (named temporary files)}: no temporary file left" \
    test -z "$(ls -A "$work/int/out" | grep -v '\.report\.txt$')"
  rm -f "$work/int/out"/*
done

# One dump with -o naming a folder: its report goes into the folder as in a batch.
mkdir "$work/one-out"
status_is "one dump into a folder" 0 "" report "$sample" -o "$work/one-out"
check "one dump into a folder: the report" cmp "$work/one-out/sample2.txt.report.txt" "$golden/sample2.report.txt"

# A flush of the disk that fails: no report replaces its old one, each is
# named, status 5, and no temporary file is left.
if [ -f "$failing_syncfs" ]; then
  mkdir "$work/flush"
  printf 'old a\r\n' >"$work/flush/a.txt.report.txt"
  LD_PRELOAD="$failing_syncfs" ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" \
    "$preloadable" report "$work/a.txt" "$work/b.txt" -o "$work/flush" 2>"$work/err"
  check "failed flush: status 5" test $? -eq 5
  check "failed flush: every report named" test "$(cat "$work/err")" = \
    "murelka-cli: $work/flush/a.txt.report.txt: ファイルを保存できません (Input/output error)
murelka-cli: $work/flush/b.txt.report.txt: ファイルを保存できません (Input/output error)"
  check "failed flush: the old report kept" test "$(cat "$work/flush/a.txt.report.txt")" = "$(printf 'old a\r\n')"
  check "failed flush: nothing else" test "$(ls -A "$work/flush")" = "a.txt.report.txt"
else
  echo "skipped: failed flush (no library to preload)"
fi

# The picture command hands over to murelka-graph beside murelka-cli (built with the windows).
if [ -x "$(dirname "$cli")/murelka-graph" ]; then
  status_is "graph" 0 "" graph "$sample" --item BatTemp -o "$work/g.bmp"
  check "graph is a 24-bit BMP" test "$(head -c 2 "$work/g.bmp")" = "BM"
  head -n 6 "$sample" >"$work/one.txt"
  status_is "graph of one frame" 4 "データ数が２個以上のファイルを選択して下さい。" graph "$work/one.txt" --item SunAmp -o "$work/one.bmp"
  check "no picture for one frame" test ! -e "$work/one.bmp"
  status_is "graph with an unknown item" 1 "" graph "$sample" --item ButTemp -o "$work/x.bmp"
  status_is "graph of a cw copy" 0 "" graph "$cw" --item KouTemp1 -o "$work/cw.bmp"
  check "graph of a cw copy is a picture" test "$(head -c 2 "$work/cw.bmp")" = "BM"
  status_is "graph of an item a cw copy lacks" 4 "「＋５Ｖ安定化電圧」はこの記録にありません" graph "$cw" --item Vol5 -o "$work/cw5.bmp"
  check "graph of an item a cw copy lacks: no picture" test ! -e "$work/cw5.bmp"
  status_is "trend over a dump and a cw copy" 0 "" trend "$sample" "$cw" --item BatTemp -o "$work/cwtrend.png"
  status_is "trend of an item no cw copy holds" 4 "no dump holds a value of Vol5" trend "$cw" --item Vol5 -o "$work/cwtrend5.png"
  # -o - is the standard output, unless that is a terminal; item names in any case.
  mkdir "$work/dash"
  (cd "$work/dash" && "$cli" graph "$sample" --item battemp -o - >"$work/stdout.bmp")
  check "graph -o - into a pipe or file: status" test $? -eq 0
  check "graph -o - into a pipe or file: the picture" cmp "$work/stdout.bmp" "$work/g.bmp"
  (cd "$work/dash" && script -qec "'$cli' graph '$sample' --item BatTemp -o -" /dev/null >"$work/tty" 2>&1)
  check "graph -o - on a terminal: status 1" test $? -eq 1
  check "graph -o - on a terminal: said" grep -q "not written to a terminal" "$work/tty"
  check "graph -o - on a terminal: no picture" sh -c "! grep -qa '^BM' '$work/tty'"
  check "graph -o -: no file named -" test -z "$(ls -A "$work/dash")"
  check "murelka-graph draws without the widgets library" \
    sh -c "! readelf -d '$(dirname "$cli")/murelka-graph' | grep -q 'libQt6Widgets'"
fi

# What is wrong with a dump, in the form compilers use: check on the standard
# output, the other commands on stderr after the rejection message (errors) or
# beside an accepted dump's output (warnings).
sed '1s/ /,/g' "$sample" >"$work/commas.txt"
sed '2s/F7/G7/' "$sample" >"$work/g7.txt"
"$cli" check "$sample" "$work/commas.txt" "$work/g7.txt" >"$work/check.out" 2>"$work/err"
check "check: 3 when one dump is rejected" test $? -eq 3
check "check: the findings and a summary per dump" test "$(cat "$work/check.out")" = \
"$sample: 解析できます（データ2個、警告0件）
$work/commas.txt:1:3: error: 3文字目が空白ではありません（数と数の間は空白1つ）
$work/commas.txt:1:6: error: 6文字目が空白ではありません（数と数の間は空白1つ）
$work/commas.txt: データが正しくありません｡（エラー2件、警告0件）
$work/g7.txt:2:10: warning: 「G7」は2桁の16進数ではありません（07と読まれます。00〜FFで書いてください）
$work/g7.txt: 解析できます（データ2個、警告1件）"
status_is "check: warnings only" 0 "" check "$sample" "$work/g7.txt"
status_is "check: a dump that cannot be read" 2 "" check "$sample" "$work/nothing.txt"
check "check: names the dump that cannot be read" grep -q "nothing.txt: ファイルを読み込めません (No such file" "$work/stdout"
status_is "check takes no -o" 1 "usage" check "$sample" -o "$work/x"
# What the other commands cannot analyse, check does not pass either.
: >"$work/zero.txt"; printf 'HI HI\r\n' >"$work/hi-only.txt"
status_is "check: nothing to analyse" 4 "" check "$work/zero.txt" "$work/hi-only.txt"
check "check: nothing to analyse, said" test "$(cat "$work/stdout")" = \
"$work/zero.txt: 解析できるデータがありません。（警告0件）
$work/hi-only.txt:1: warning: HIの後に数がありません（解析するデータがありません）
$work/hi-only.txt: 解析できるデータがありません。（警告1件）"
for args in "check $sample" --help --version; do
  # shellcheck disable=SC2086
  "$cli" $args >/dev/full 2>"$work/err"
  check "$args into a full output: status 5" test $? -eq 5
  check "$args into a full output: said" grep -q "cannot write the output" "$work/err"
done
# Control characters of a dump (an escape sequence in a cell) are not passed to the terminal.
sed "1s/^9C/$(printf '\033')]/" "$sample" >"$work/esc.txt"
"$cli" check "$work/esc.txt" >"$work/esc.out" 2>&1
check "check: control characters shown" grep -qF '「\x1B]」' "$work/esc.out"
check "check: control characters not sent" test "$(tr -cd '\033' <"$work/esc.out" | wc -c)" -eq 0
"$cli" report "$sample" -o "$work/nowhere/$(printf '\033')[31mRED" 2>"$work/esc.err"
check "a name that cannot be written: control characters shown, not sent" \
  sh -c "grep -qF '\\x1B[31mRED' '$work/esc.err' && test \"\$(tr -cd '\\033' <'$work/esc.err' | wc -c)\" -eq 0"
# On a terminal the CSV's dump column is shown escaped too (in a file it is the name as given).
if command -v script >/dev/null; then
  escname="$work/$(printf '\033')[2Jname.txt"
  cp "$sample" "$escname"
  script -qec "'$cli' csv '$sample' '$escname'" /dev/null >"$work/csv-tty.out"
  check "csv on a terminal: control characters shown" grep -qF '\x1B[2Jname.txt' "$work/csv-tty.out"
  check "csv on a terminal: control characters not sent" test "$(tr -cd '\033' <"$work/csv-tty.out" | wc -c)" -eq 0
  check "csv into a file: the name as given" grep -qF "$escname" <("$cli" csv "$sample" "$escname")
  rm -f "$escname"
fi
"$cli" report "$work/$(printf '\302\203A').txt" 2>"$work/cp932.err"
check "a name in code page 932 is said in UTF-8" grep -q "ﾂア.txt: ファイルを読み込めません" "$work/cp932.err"
# shellcheck disable=SC2046
"$cli" check "$sample" $(seq -f "$work/missing%g.txt" 200) >/dev/full 2>"$work/err"
check "check into a full output: the first failure's reason" grep -q "No space left on device" "$work/err"
for cmd in report chart csv; do
  status_is "$cmd of a rejected dump" 3 "" $cmd "$work/commas.txt"
  check "$cmd of a rejected dump: the message, then why" test "$(cat "$work/err")" = \
"murelka-cli: $work/commas.txt: データが正しくありません｡
$work/commas.txt:1:3: error: 3文字目が空白ではありません（数と数の間は空白1つ）
$work/commas.txt:1:6: error: 6文字目が空白ではありません（数と数の間は空白1つ）"
  status_is "$cmd of a dump with a warning" 0 "" $cmd "$work/g7.txt"
  check "$cmd of a dump with a warning: on stderr" test "$(cat "$work/err")" = \
"$work/g7.txt:2:10: warning: 「G7」は2桁の16進数ではありません（07と読まれます。00〜FFで書いてください）"
done
if [ -x "$(dirname "$cli")/murelka-graph" ]; then
  status_is "graph of a rejected dump" 3 "" graph "$work/commas.txt" --item SunAmp -o "$work/c.bmp"
  check "graph of a rejected dump: why" grep -q "commas.txt:1:3: error:" "$work/err"
fi

# "-" is the standard input.
check "report -" cmp <("$cli" report - <"$sample") "$golden/sample2.report.txt"
check "report - from a pipe" cmp <(cat "$sample" | "$cli" report -) "$golden/sample2.report.txt"
check "csv -" cmp <("$cli" csv - <"$sample") "$golden/sample2.csv"
check "chart -" cmp <("$cli" chart - <"$sample") "$golden/sample2.chart.txt"
# Pipes stay readable for scripts (the windows refuse them; the command line does not).
check "a dump through process substitution" cmp <("$cli" report <(cat "$sample")) "$golden/sample2.report.txt"
check "check -" test "$("$cli" check - <"$work/commas.txt" | tail -n 1)" = "-: データが正しくありません｡（エラー2件、警告0件）"

# On a terminal without -o or --utf8, report and chart write UTF-8 (the
# terminal turns each LF into CR LF, hence the CRs dropped on both sides).
if command -v script >/dev/null; then
  check "report on a terminal: UTF-8" cmp <(script -qec "'$cli' report '$sample'" /dev/null | tr -d '\r') \
    <(iconv -f CP932 -t UTF-8 "$golden/sample2.report.txt" | tr -d '\r')
  check "chart on a terminal: UTF-8" cmp <(script -qec "'$cli' chart '$sample'" /dev/null | tr -d '\r') \
    <(iconv -f CP932 -t UTF-8 "$golden/sample2.chart.txt" | tr -d '\r')
  script -qec "'$cli' report '$sample' -o '$work/tty.txt'" /dev/null >/dev/null
  check "report -o from a terminal: code page 932" cmp "$work/tty.txt" "$golden/sample2.report.txt"
fi

# tidy: a capture of sixteen numbers a line under a date line gives the sample's
# bytes; one that cannot be tidied gets status 3, its reasons, and no file.
{ echo "2026/12/13 08:00 JA1XYZ"; tr -d '\r' <"$sample" | tr '\n' ' ' | xargs -n16 echo; } >"$work/capture.txt"
check "tidy: the sample's bytes" cmp <("$cli" tidy "$work/capture.txt" 2>/dev/null) "$sample"
status_is "tidy: the skipped date line" 0 "capture.txt:1: warning: 数のない行を飛ばしました（「2026/12/13 08:00 JA1" tidy "$work/capture.txt" -o "$work/tidied.txt"
check "tidy: a longer line quoted with an ellipsis" grep -qF "（「2026/12/13 08:00 JA1…」）" "$work/err"
check "tidy -o: the sample's bytes" cmp "$work/tidied.txt" "$sample"
check "tidy - : the sample's bytes" cmp <("$cli" tidy - <"$work/capture.txt" 2>/dev/null) "$sample"
{ cat "$work/capture.txt"; echo "9C 03"; } >"$work/uneven.txt"
status_is "tidy: numbers that make no whole frame" 3 "uneven.txt:10:1: error: ここからの2個の数は1データ" tidy "$work/uneven.txt" -o "$work/uneven-out.txt"
check "tidy: nothing written when refused" test ! -e "$work/uneven-out.txt"

if [ "$failures" -ne 0 ]; then echo "$failures failed"; exit 1; fi
echo "murelka-cli: all checks passed"
