#!/usr/bin/env bash
# Recordings through murelka-cli, end to end: every kind of file decodes, the
# standard input, a channel, the round trip to the report, and bad recordings.
set -u
cli="$1"; signal="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check NAME COMMAND...: the command must succeed
  local name="$1"; shift
  if ! "$@"; then echo "FAIL: $name"; failures=$((failures + 1)); fi
}
status_is() {  # status_is NAME EXPECTED STDERR_PATTERN ARGS...
  local name="$1" expected="$2" pattern="$3"; shift 3
  timeout 120 "$cli" "$@" >"$work/stdout" 2>"$work/err"; local got=$?
  if [ "$got" -ne "$expected" ]; then echo "FAIL: $name: exit $got, expected $expected"; cat "$work/err"; failures=$((failures + 1)); return; fi
  if [ -n "$pattern" ] && ! grep -q -- "$pattern" "$work/err"; then
    echo "FAIL: $name: stderr lacks '$pattern'"; cat "$work/err"; failures=$((failures + 1))
  fi
}
cd "$work"

# Two frames keyed cleanly (10 dB in 2,500 Hz): the copy is the keyed text.
frame1="HI HI 8E AE 89 49 00 0B 53 C9 1A 38 F7 4B 3A B1 8A 75 14 EC 23 5C 00 0D BA FF"
frame2="HI HI E2 B4 41 67 B7 69 BF C0 F5 DF 2A 8C E3 7F 95 31 A9 D1 EC CA 3C 33 A6 F0"
printf '%s\n%s\n' "$frame1" "$frame2" >keyed.txt
"$signal" --text "$frame1
$frame2" --snr 10 --tone 740 clean.wav || { echo "FAIL: the signal generator"; exit 1; }

status_is "morse of a clean recording" 0 "" morse clean.wav -o copy.txt
check "the copy opens with its heading line" grep -q '^# clean.wav, 1:40, tone 74[0-9] Hz (drift 7[34][0-9]-7[45][0-9] Hz), 20 wpm, SNR [0-9]* dB in 2,500 Hz$' copy.txt
check "the copy is the keyed text" cmp <(tail -n +2 copy.txt) keyed.txt
check "the round trip: the report of the recording is the report of the keyed text" \
  cmp <("$cli" report clean.wav 2>&1) <("$cli" report keyed.txt 2>&1)
check "check takes a recording" sh -c "'$cli' check clean.wav | grep -q '^clean.wav: 解析できます（データ2個、警告0件）'"
check "csv of a recording and a dump" test "$("$cli" csv clean.wav keyed.txt | grep -c '^clean.wav,')" = 2

# Every kind of file, and the standard input (WAV, FLAC, and the others too).
sox clean.wav -b 8 -e unsigned-integer u8.wav; sox clean.wav -b 24 s24.wav; sox clean.wav -b 32 s32.wav
sox clean.wav -e floating-point -b 32 f32.wav; sox clean.wav -e floating-point -b 64 f64.wav
sox clean.wav c.flac; sox clean.wav c.ogg; sox clean.wav -C 128 c.mp3; opusenc --quiet clean.wav c.opus
sox clean.wav -r 48000 r48.wav; sox clean.wav -r 192000 r192.wav; sox clean.wav -c 2 stereo.wav
sox -n -r 8000 noise.wav synth 100 whitenoise vol 0.3; sox -M noise.wav clean.wav beacon-right.wav
for f in u8.wav s24.wav s32.wav f32.wav f64.wav c.flac c.ogg c.mp3 c.opus r48.wav r192.wav stereo.wav; do
  mv "$f" "kind-$f.data"  # told by content, not by name
  check "every kind of file: $f" cmp <("$cli" morse "kind-$f.data" | tail -n +2) keyed.txt
done
for f in clean.wav kind-c.flac.data kind-c.ogg.data kind-c.mp3.data kind-c.opus.data; do
  # From a pipe the frames come as they are copied and the # line last.
  check "the standard input, a pipe: $f" cmp <(cat "$f" | "$cli" morse - | grep -v '^#') keyed.txt
done
check "a pipe: the # line comes last" sh -c "cat clean.wav | '$cli' morse - | tail -n 1 | grep -q '^# (standard input), 1:40, tone 74[0-9] Hz'"
sox clean.wav -t raw raw.s16
check "--raw-rate: headerless samples through a pipe" cmp <(cat raw.s16 | "$cli" morse --raw-rate 8000 - | grep -v '^#') keyed.txt
check "--raw-rate: a headerless file" cmp <("$cli" morse --raw-rate 8000 raw.s16 | tail -n +2) keyed.txt
status_is "--raw-rate out of range" 1 "--raw-rate 4000: 8000 to 192000 samples a second" morse --raw-rate 4000 -

# Live from a pipe, as from arecord (a WAV header whose lengths are unknown):
# the samples are written quickly up to a point and then held back. Frame 1
# ends at lead + its Morse length; its line must come while the input is held
# 1.5 s past its end (before the next frame's H can be decided), and Ctrl-C in
# frame 2 must print what was copied so far, with status 0.
cat >pace.py <<'PY'
import os, struct, sys, time
data = open(sys.argv[1], 'rb').read()
start = data.find(b'data') + 8
head = bytearray(data[:start])
head[4:8] = struct.pack('<I', 0x7FFFF000 + 36); head[start - 4:start] = struct.pack('<I', 0x7FFFF000)
hold = start + int(float(sys.argv[2]) * 8000) * 2
out = sys.stdout.buffer
out.write(bytes(head)); out.write(data[start:hold]); out.flush()
for _ in range(1200):  # until the go file appears, at most 2 minutes
    if os.path.exists(sys.argv[3]): break
    time.sleep(0.1)
out.write(data[hold:]); out.flush()
PY
frame_end="$(python3 - "$frame1" <<'PY'
import sys
code = {'H': '....', 'I': '..', '0': '-----', '1': '.----', '2': '..---', '3': '...--', '4': '....-', '5': '.....',
        '6': '-....', '7': '--...', '8': '---..', '9': '----.', 'A': '.-', 'B': '-...', 'C': '-.-.', 'D': '-..',
        'E': '.', 'F': '..-.'}
units = 0
for w, word in enumerate(sys.argv[1].split()):
    units += 7 if w else 0
    for c, ch in enumerate(word):
        units += (3 if c else 0) + sum(1 if e == '.' else 3 for e in code[ch]) + len(code[ch]) - 1
print(1 + units * 1.2 / 20)  # the lead, then 1.2 / wpm seconds a unit
PY
)"
live() {  # live HOLD_SECONDS: the CLI reading the paced pipe in the background
  rm -f go live.out; mkfifo -m 600 live.fifo 2>/dev/null
  python3 pace.py clean.wav "$1" go >live.fifo & pacer=$!
  "$cli" morse - <live.fifo >live.out 2>live.err & reader=$!
}
first_line() {  # waits up to a minute for the first frame line
  for _ in $(seq 600); do grep -q '^HI' live.out 2>/dev/null && return 0; sleep 0.1; done; return 1
}
live "$(python3 -c "print($frame_end + 1.5)")"
check "live: frame 1's line while the input is held" first_line
touch go; wait "$reader"; live_status=$?; wait "$pacer"
check "live: status 0 at the end" test "$live_status" -eq 0
check "live: the whole copy" cmp <(grep -v '^#' live.out) keyed.txt
live "$(python3 -c "print($frame_end + 15)")"
check "live, Ctrl-C: frame 1 first" first_line
sleep 3; kill -INT "$reader"; wait "$reader"; live_status=$?; kill "$pacer" 2>/dev/null; wait "$pacer" 2>/dev/null
check "live, Ctrl-C: status 0" test "$live_status" -eq 0
check "live, Ctrl-C: frame 1 whole" cmp <(head -n 1 live.out) <(head -n 1 keyed.txt)
check "live, Ctrl-C: frame 2 begun, as far as it was heard" \
  sh -c "sed -n 2p live.out | grep -q '^HI HI E2 B4 41' && test \$(sed -n 2p live.out | wc -w) -lt 26"
check "live, Ctrl-C: the # line last" sh -c "tail -n 1 live.out | grep -q '^# (standard input), 1:0[0-9], tone 74[0-9] Hz'"
# A recording named as a pipe is told by its content too, its bytes read once.
check "a recording through process substitution" cmp <(timeout 120 "$cli" morse <(cat clean.wav) | tail -n +2) keyed.txt
check "report of a recording through process substitution" \
  cmp <(timeout 120 "$cli" report <(cat clean.wav) 2>&1) <("$cli" report keyed.txt 2>&1)
mkfifo named.fifo
(cat clean.wav >named.fifo &)
check "a recording through a named FIFO" cmp <(timeout 120 "$cli" morse named.fifo | tail -n +2) keyed.txt
(cat keyed.txt >named.fifo &)
check "a copy through a named FIFO is still read as a copy" \
  cmp <(timeout 120 "$cli" report named.fifo 2>&1) <("$cli" report keyed.txt 2>&1)
check "the standard input, a file" cmp <("$cli" morse - <clean.wav | tail -n +2) keyed.txt
check "the standard input: its heading" sh -c "cat clean.wav | '$cli' report - >/dev/null"
check "--channel 2 of a stereo recording" cmp <("$cli" morse --channel 2 beacon-right.wav | tail -n +2) keyed.txt
status_is "--channel past the recording's channels" 2 "no channel 3 (the recording has 2 channels)" morse --channel 3 beacon-right.wav
status_is "--tone out of range" 1 "--tone 100: 200 to 3000 Hz" morse --tone 100 clean.wav
check "--tone and --wpm given" cmp <("$cli" morse --tone 740 --wpm 20 clean.wav | tail -n +2) keyed.txt

# Bad recordings: each a clear message and its status, nothing written, no hang.
python3 - <<'PY'
import struct
def wav(name, data, size=None, rate=8000):
    size = len(data) if size is None else size
    head = b'RIFF' + struct.pack('<I', (36 + size) & 0xffffffff) + b'WAVE' + b'fmt ' + \
        struct.pack('<IHHIIHH', 16, 1, 1, rate, rate * 2, 2, 16) + b'data' + struct.pack('<I', size)
    open(name, 'wb').write(head + data)
wav('zero.wav', b'')
wav('one.wav', b'\x00\x10')
wav('claims-2^32.wav', b'\x10\x00' * 8000, size=0xFFFFFFFF)
wav('dc.wav', struct.pack('<h', 12000) * 8000 * 20)
open('truncated.wav', 'wb').write(open('clean.wav', 'rb').read()[:20])
wav('sparse.wav', b'', size=2**31 - 100, rate=48000)
wav('rate.wav', b'\x00\x10' * 100, rate=4000)
PY
truncate -s 2G sparse.wav
sox clean.wav clipped.wav gain 40 2>/dev/null
searched="no beacon found (tones 200-3000 Hz, speeds 8-40 wpm, "
while IFS='|' read -r name status pattern; do
  status_is "bad recording: $name" "$status" "$pattern" morse "$name" -o out.txt
  check "bad recording: $name: nothing written" test ! -e out.txt
done <<ROWS
truncated.wav|2|not a recording that can be read (Error in WAV/W64/RF64 file. Malformed 'fmt ' chunk.)
zero.wav|4|zero.wav: the recording holds no samples; no beacon
one.wav|4|$searched
claims-2^32.wav|4|${searched}0:01 searched
dc.wav|4|${searched}0:20 searched
noise.wav|4|${searched}1:40 searched; the best candidate's SNR -[0-9]* dB in 2,500 Hz)
sparse.wav|4|${searched}6:12:50 searched
rate.wav|2|a sample rate of 4000 Hz (8,000 to 192,000 Hz are read)
keyed.txt|2|keyed.txt: ファイルを読み込めません (not a recording: neither WAV, FLAC, Ogg nor MP3 by its first bytes)
missing.wav|2|missing.wav: ファイルを読み込めません (No such file or directory)
ROWS
check "full-scale clipping still decodes" cmp <("$cli" morse clipped.wav | tail -n +2) keyed.txt
status_is "report of a recording without a beacon" 4 "noise.wav: no beacon found" report noise.wav -o out.txt
check "report of a recording without a beacon: nothing written" test ! -e out.txt
status_is "morse onto its recording" 1 "would replace" morse clean.wav -o clean.wav
status_is "some recordings without a beacon: the worst status" 4 "noise.wav" morse clean.wav noise.wav -o two.txt
check "some recordings without a beacon: the copies of the others" cmp <(tail -n +2 two.txt) keyed.txt

# The waterfall, headless: PNG or SVG, its size from the recording's length
# (a pixel every 50 ms, a pixel every 10 Hz), the copied characters in it.
status_is "waterfall as PNG" 0 "" waterfall clean.wav -o w.png
check "waterfall as PNG: its size" sh -c "file w.png | grep -q 'PNG image data, 2[0-9][0-9][0-9] x 361'"
status_is "waterfall as SVG" 0 "" waterfall beacon-right.wav --channel 2 -o w.svg
check "waterfall as SVG: the title and the characters as text" \
  sh -c "grep -q '<title>beacon-right.wav, 1:40: tone 74[0-9] Hz' w.svg && test \$(grep -c '>[0-9A-FHI?]</text>' w.svg) -ge 100"
status_is "waterfall of noise: the picture, and no beacon said" 0 "noise.wav: no beacon found" waterfall noise.wav -o n.png
check "waterfall of noise: the picture" test -s n.png
status_is "waterfall of a dump" 2 "not a recording" waterfall keyed.txt -o k.png
status_is "waterfall without -o" 1 "-o FILE is missing" waterfall clean.wav
status_is "waterfall onto its recording" 1 "would replace" waterfall clean.wav -o clean.wav

[ "$failures" -eq 0 ] && echo "all recording checks passed"
exit $((failures > 0))
