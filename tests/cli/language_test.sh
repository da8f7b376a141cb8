#!/usr/bin/env bash
# The language of every murelka-cli command under the user's settings and
# --lang: Japanese (today's bytes where a golden file has them) for LANG=C,
# ja_JP and no setting; English (and nothing but ASCII in its texts) for
# de_DE, LANGUAGE=en and --lang en. The helpers (murelka-graph, murelka-morse,
# murelka-listen) are given the language murelka-cli chose.
set -u
cli="$1"; root="$2"; signal="$3"
golden="$root/tests/data"
sample="$root/samples/sample2.txt"; cw="$root/samples/cw-sample.txt"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

printf '9C-03 63 08 01 5B 00 01 00 00\r\n' >"$work/bad.txt"
head -n 6 "$sample" >"$work/one.txt"
{ echo "Pass of FO-29 at night, 2026-12-13"; cat "$sample"; } >"$work/capture.txt"
# A capture whose line 3 lost its last number to line 4, signed off with "73".
tr -d '\r' <"$sample" >"$work/lf.txt"
l3="$(sed -n 3p "$work/lf.txt")"
{ sed -n 1,2p "$work/lf.txt"; echo "${l3% *}"; echo "${l3##* } $(sed -n 4p "$work/lf.txt")"
  sed -n '5,$p' "$work/lf.txt"; echo 73; } >"$work/odd.txt"
# A beacon of one frame, keyed cleanly, and a few seconds of noise without one.
frame="HI HI 8E AE 89 49 00 0B 53 C9 1A 38 F7 4B 3A B1 8A 75 14 EC 23 5C 00 0D BA FF"
"$signal" --text "$frame" --snr 20 --tone 740 "$work/beacon.wav" >/dev/null || { echo "FAIL: the signal generator"; exit 1; }
sox -n -r 8000 "$work/quiet.wav" synth 5 whitenoise vol 0.3 || { echo "FAIL: sox"; exit 1; }
# No sound server: listening finds no audio input, in every language.
export PULSE_SERVER=unix:/nonexistent XDG_RUNTIME_DIR="$work"

# setting (env assignments) | extra arguments | the language expected
settings=(
  "LANG=C||ja"
  "LANG=C.UTF-8||ja"
  "LANG=POSIX||ja"
  "||ja"
  "LANG=ja_JP.UTF-8||ja"
  "LANG=de_DE.UTF-8||en"
  "LANGUAGE=en LANG=ja_JP.UTF-8||en"
  "LANG=de_DE.UTF-8|--lang ja|ja"
  "LANG=ja_JP.UTF-8|--lang en|en"
  "LANG=C|--lang en_US|en"
)
# name | stream (out, err, or a file name in $work) | arguments | Japanese text | English text.
# The texts are what the output must hold; "GOLDEN:FILE": the Japanese output is FILE byte for byte.
commands=(
  "report|out|report $sample|GOLDEN:sample2.report.txt|  Spin period                25274.0 [msec]"
  "chart|out|chart $sample|GOLDEN:sample2.chart.txt|Spin period (# 1sec)"
  "item chart by CSV name|out|chart $sample --item SOLAR_CELL_CURRENT --utf8|GOLDEN:sample2.SunAmp.utf8.txt|Solar cell current (# 50mA)"
  "csv: the same columns in every language|out|csv $sample|GOLDEN:sample2.csv|GOLDEN:sample2.csv"
  "check of a good dump|out|check $sample|解析できます（データ2個、警告0件）|can be analysed (frames: 2, warnings: 0)"
  "check of a bad dump|out|check $work/bad.txt|データが正しくありません｡（エラー|The dump is not valid. (errors: "
  "check's findings|out|check $work/bad.txt|3文字目が空白ではありません|character 3 is not a blank"
  "report of a bad dump|err|report $work/bad.txt|データが正しくありません｡|The dump is not valid."
  "missing dump|err|report $work/missing.txt|ファイルを読み込めません (No such file or directory)|cannot read the file (No such file or directory)"
  "unwritable output|err|chart $sample -o $work/no/such/folder|ファイルを保存できません|cannot save the file"
  "cw findings|err|report $cw -o $work/cw.txt|最初のHIより前の行は読み飛ばします|skipped the lines before the first HI"
  "cw item it lacks|err|chart $cw --item Vol5|「＋５Ｖ安定化電圧」はこの記録にありません|'+5V regulated voltage' is not in this file"
  "tidy|err|tidy $work/capture.txt -o $work/tidied.txt|数のない行を飛ばしました|skipped a line without numbers"
  "tidy's count of numbers|err|tidy $work/odd.txt -o $work/tidied.txt|数が9個です（前後の行は10個|9 numbers (the lines around hold 10"
  "tidy's sign-off|err|tidy $work/odd.txt -o $work/tidied.txt|データの後の短い行を飛ばしました（「73」|skipped a short line after the data ('73'"
  "help|out|--help|バッテリ端子電圧|Battery voltage"
  "help of the recordings|out|--help|--raw-rate HZ  morse|--raw-rate HZ  morse"
  "morse: the same copy in every language|out|morse $work/beacon.wav|$frame|$frame"
  "report of a recording|out|report $work/beacon.wav --utf8| データ 1| Frame 1"
  "a recording without a beacon|err|report $work/quiet.wav|quiet.wav: no beacon found|quiet.wav: no beacon found"
)
# Listening, where murelka-listen is built (with the windows).
if [ -x "$(dirname "$cli")/murelka-listen" ]; then
  commands+=("listen without audio|err|listen --inputs|no audio input|no audio input")
fi
# The picture commands, where murelka-graph is built (with the windows).
if [ -x "$(dirname "$cli")/murelka-graph" ]; then
  commands+=(
    "graph of one frame|err|graph $work/one.txt --item Spin -o $work/one.bmp|データ数が２個以上のファイルを選択して下さい。|Choose a file of two frames or more."
    "graph|graph.svg|graph $sample --item spin_period -o $work/graph.svg|縦軸：最大値に対する比率|Up: ratio to the greatest value"
    "graph of both signs|graph.svg|graph $golden/twenty_frames.txt --item BatAmp -o $work/graph.svg|縦軸：絶対値の最大値に対する比率|Up: ratio to the greatest absolute value"
    "trend|trend.svg|trend $sample --item Battery_Voltage_V -o $work/trend.svg|ダンプの更新日時 (UTC)|Time the dump was modified (UTC)"
  )
fi
for setting in "${settings[@]}"; do
  IFS='|' read -r assignments options language <<<"$setting"
  for command in "${commands[@]}"; do
    IFS='|' read -r name stream arguments japanese english <<<"$command"
    expected="$japanese"; [ "$language" = en ] && expected="$english"
    rm -f "$work/out" "$work/err" "$work"/*.svg
    # shellcheck disable=SC2086 # the arguments are words
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG $assignments "$cli" $options $arguments >"$work/out" 2>"$work/err"
    output="$work/$stream"
    # A picture's texts, tags left out: Qt writes a text in runs of one script each.
    if [[ "$stream" == *.svg ]] && [ -s "$output" ]; then
      tr -d '\n' <"$output" | sed 's/<[^>]*>//g' >"$work/svgtext"; output="$work/svgtext"
    fi
    label="$name [${assignments:-no setting}${options:+ $options}]"
    if [ ! -s "$output" ]; then fail "$label: no output"; cat "$work/err"; continue; fi
    if [[ "$expected" == GOLDEN:* ]]; then
      cmp -s "$output" "$golden/${expected#GOLDEN:}" || fail "$label: not the bytes of ${expected#GOLDEN:}"
    elif ! grep -qF -- "$expected" "$output"; then
      fail "$label: lacks '$expected'"; head -c 400 "$output"; echo
    fi
    # English texts are ASCII (a picture's file is not looked at: fonts and such).
    if [ "$language" = en ] && [[ "$stream" != *.svg ]] && [[ "$english" != GOLDEN:* ]] &&
      LC_ALL=C grep -q $'[\x80-\xff]' "$output"; then
      fail "$label: Japanese in the English output"; LC_ALL=C grep -n $'[\x80-\xff]' "$output" | head -n 3
    fi
    if [ "$language" = en ] && [[ "$stream" == *.svg ]] && grep -q 'ダンプ\|縦軸\|周期\|電圧' "$output"; then
      fail "$label: Japanese in the English picture"
    fi
  done
done
# An English report is UTF-8 even into a file (plain ASCII); --lang takes no other language.
env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 "$cli" report "$sample" -o "$work/en.txt"
LC_ALL=C grep -q $'[\x80-\xff]' "$work/en.txt" && fail "the English report file is not ASCII"
"$cli" --lang xx report "$sample" >/dev/null 2>"$work/err"; status=$?
[ "$status" -eq 1 ] && grep -q "unknown language 'xx'" "$work/err" || fail "--lang xx: status $status"
"$cli" report "$sample" --lang >/dev/null 2>"$work/err"; status=$?
[ "$status" -eq 1 ] && grep -q -- "--lang needs a language" "$work/err" || fail "--lang without a language: status $status"
# After --, --lang is a dump's name.
"$cli" --lang en report -- --lang >/dev/null 2>"$work/err"
grep -q "^murelka-cli: --lang: cannot read the file" "$work/err" || { fail "--lang after --"; cat "$work/err"; }
[ "$failures" -eq 0 ] && echo "languages: ${#settings[@]} settings x ${#commands[@]} commands" || exit 1
