#!/usr/bin/env bash
# murelka-listen with real parts: a private PulseAudio server (its own runtime
# folder and home, a null sink; nothing of a user's session is touched), a
# made beacon played into the sink with paplay, the listener on the sink's
# monitor (through a remapped source: Qt Multimedia lists no monitors, only
# inputs, as a sound card's is). Skipped (77) only where the server cannot start.
# The listening window's tests (listening_window_tests) run inside it too.
set -u
listen="$1"; cli="$2"; signal="$3"; window="$4"
work="$(mktemp -d)"
pa=""
cleanup() {
  [ -n "$pa" ] && kill "$pa" 2>/dev/null && wait "$pa" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {  # check NAME COMMAND...: the command must succeed
  local name="$1"; shift
  if ! "$@"; then echo "FAIL: $name"; failures=$((failures + 1)); fi
}
mkdir -m 700 "$work/run" "$work/home" "$work/rec"
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home"
unset PULSE_SERVER PULSE_COOKIE DISPLAY
cd "$work"

# No sound server at all: no audio input, and the command says so.
"$listen" >out.txt 2>err.txt; status=$?
check "no audio input: status 4" test "$status" -eq 4
check "no audio input: murelka-cli listen says it too" sh -c "'$cli' listen 2>&1 | grep -q 'no audio input'"
check "no audio input: said" grep -q "no audio input (connect the receiver to the sound card's input)" err.txt
check "no audio input: the window's command says so" \
  env LISTEN_NO_SERVER=1 QT_QPA_PLATFORM=offscreen "$window" --gtest_filter='ListeningWindowNoInput.*' --gtest_brief=1

command -v pulseaudio >/dev/null && command -v paplay >/dev/null && command -v pactl >/dev/null \
  || { echo "SKIP: pulseaudio, paplay or pactl is not installed"; exit 77; }
pulseaudio --exit-idle-time=-1 --daemonize=no --system=false -n --load="module-null-sink sink_name=test" \
  --load="module-remap-source master=test.monitor source_name=receiver" --load=module-native-protocol-unix \
  >pulse.log 2>&1 &
pa=$!
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { echo "SKIP: the private PulseAudio server did not start:"; cat pulse.log; exit 77; }

check "--inputs lists the receiver's input" sh -c "'$listen' --inputs | cut -f1 | grep -qx receiver"
check "murelka-cli listen --inputs: the same" cmp <("$cli" listen --inputs) <("$listen" --inputs)

# Two short frames at 20 dB: the copy is the keyed text, live and saved, and
# the kept recording decodes to the same copy.
"$signal" --frames 2 --groups 6 --wpm 25 --snr 20 --tone 800 --seed 5 --lead 2 --tail 3 --keyed keyed.txt beacon.wav \
  || { echo "FAIL: the signal generator"; exit 1; }
"$listen" --input receiver --folder rec >live.txt 2>live.err & listener=$!
sleep 1
paplay -d test beacon.wav
sleep 1.5
kill -INT "$listener"; wait "$listener"; status=$?
check "listening: status 0 after Ctrl-C" test "$status" -eq 0
recording="$(sed -n 's/^# recording: //p' live.txt)"; copy="$(sed -n 's/^# copy: //p' live.txt)"
check "listening: a FLAC recording named by the start time" sh -c "echo '$recording' | grep -qE '^rec/FO-29_20[0-9]{2}-[01][0-9]-[0-3][0-9]T[0-2][0-9]-[0-5][0-9]-[0-5][0-9]Z\\.flac\$'"
check "listening: the copy beside it" test "$copy" = "${recording%.flac}.txt"
bare() { tr -d ' \n'; }  # the keyed text has neither blanks nor line ends
check "listening: the live copy is the played text" cmp <(grep -v '^#' live.txt | bare) <(bare <keyed.txt)
check "listening: the live copy, a frame a line" test "$(grep -c '^HI HI' live.txt)" -eq 2
check "listening: the saved copy is the played text" cmp <(tail -n +2 "$copy" | bare) <(bare <keyed.txt)
check "listening: the saved copy's heading" grep -q "^# ${recording#rec/}, 0:[0-9][0-9], tone 80[0-9] Hz" "$copy"
check "listening: the recording decodes to the same copy" cmp <("$cli" morse "$recording" | tail -n +2) <(tail -n +2 "$copy")

# Stopped in the middle: killed outright (a crash), the recording still opens.
"$listen" --input receiver --folder rec --wav >killed.txt 2>/dev/null & listener=$!
paplay -d test beacon.wav & player=$!
sleep 6; kill -KILL "$listener"; wait "$listener" 2>/dev/null; kill "$player"; wait "$player" 2>/dev/null
killed="$(sed -n 's/^# recording: //p' killed.txt)"
check "killed: a WAV recording" sh -c "echo '$killed' | grep -q '\\.wav\$'"
check "killed: the recording opens, at least 3 s of it" \
  sh -c "test \"\$(soxi -D '$killed' | cut -d. -f1)\" -ge 3"

# --events, for the window: a folder whose name holds a line end and a '%'
# stays on the event lines (escaped), and nothing else comes but events.
odd=$'rec/odd\nna%me'; mkdir -p "$odd"
"$listen" --events --input receiver --folder "$odd" >events.txt 2>/dev/null & listener=$!
sleep 2; kill -INT "$listener"; wait "$listener"
check "--events: the recording's path escaped" grep -qE '^recording rec/odd%0Ana%25me/FO-29_[-0-9T]+Z\.flac$' events.txt
check "--events: the copy's path escaped" grep -qE '^copy rec/odd%0Ana%25me/FO-29_[-0-9T]+Z\.txt$' events.txt
check "--events: event lines only" sh -c "! grep -vE '^(recording|copy|problem|char|frame HI|column|track|estimate) ' events.txt"

# The listening window: a played beacon copied live, stopped in the middle,
# nothing heard, and at last its input unloaded (the sink is loaded again after).
"$signal" --text "HI HI 8A 03 88 D5 41 7C 20 9E 55 60 63 5B 2C 7A 8E 80 9A 3A 94 9C A0 9B A3 24 HI HI 8B 03" \
  --wpm 35 --snr 20 --tone 700 --seed 3 --lead 2 --tail 3 --keyed full-keyed.txt full.wav \
  || { echo "FAIL: the signal generator"; exit 1; }
check "the listening window" env LISTEN_FULL_WAV="$work/full.wav" LISTEN_FULL_KEYED="$work/full-keyed.txt" \
  LISTEN_SHORT_WAV="$work/beacon.wav" LISTEN_SHORT_KEYED="$work/keyed.txt" QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
  "$window" --gtest_filter='ListeningWindowTest.*' --gtest_brief=1
pactl load-module module-null-sink sink_name=test >/dev/null
pactl load-module module-remap-source master=test.monitor source_name=receiver >/dev/null

# The input disappears while listening: a message, the recording kept.
"$listen" --input receiver --folder rec >gone.txt 2>gone.err & listener=$!
paplay -d test beacon.wav & player=$!
sleep 6
pactl unload-module module-null-sink
for _ in $(seq 100); do kill -0 "$listener" 2>/dev/null || break; sleep 0.1; done
kill -0 "$listener" 2>/dev/null && { kill -INT "$listener"; echo "FAIL: the listener went on after its input had gone"; failures=$((failures + 1)); }
wait "$listener"; status=$?; wait "$player" 2>/dev/null
check "input gone: status 0" test "$status" -eq 0
check "input gone: said" grep -q "the input .* has gone; the recording so far is kept" gone.err
check "input gone: no noise of the sound server's library" sh -c "! grep -q 'pa_stream\|Stream error' gone.err"
gone="$(sed -n 's/^# recording: //p' gone.txt)"
check "input gone: the recording opens, at least 3 s of it" sh -c "test \"\$(soxi -D '$gone' | cut -d. -f1)\" -ge 3"
check "input gone: the copy saved" test -f "${gone%.flac}.txt"

if [ "$failures" -eq 0 ]; then echo "all listening checks passed"; else cat live.err gone.err 2>/dev/null; fi
exit $((failures > 0))
