#!/usr/bin/env bash
# lauf.sh BUILD SECONDS [BUSY_THREADS [MS@S ...]]: the game in the window,
# through the start menu into a new game's town, there for SECONDS, with
# default settings; its sound through a
# PulseAudio server of its own with a null sink (played on the system's
# clock), beside a control tone fed as the window's sound is (kontrolle, on
# a channel of its own), recorded from the sink's monitor and set against
# what the program made (vergleich); a game that does not reach the town within the script's
# waits, on a busy machine, is run again with longer ones. BUSY_THREADS busy loops load the machine meanwhile;
# each MS@S holds the program (kill -STOP) MS milliseconds, S seconds in,
# each server:MS@S the sound server.
# Needs a display (xvfb-run) and the distribution's pulseaudio and
# pulseaudio-utils (scripts/setup.sh). Prints the figures and fails, saying
# why, when the server does not start, the program kept or made no sound,
# nothing was heard, the sound was not what the program made over the whole
# run (four in five stretches of it found) or off its pitch, or from the
# first 10 s on there were silences or jumps of the program's, however busy
# the machine: cuts the control tone does not show (none of 5 ms or more,
# shorter ones at most 5 ms in all); the server's, which it shows, are
# printed.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
busy=${3:-0}
stops=("${@:4}")
# The way into town waits on the real clock: how many times the waits below.
slow=${TISCHTON_SLOW:-1}

tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -CONT "$p" 2>/dev/null || true; kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# A server of this run alone, also as root and without a desktop session.
export HOME=$tmp XDG_RUNTIME_DIR=$tmp/run PULSE_RUNTIME_PATH=$tmp/run PULSE_STATE_PATH=$tmp/state
export PULSE_SERVER=unix:$tmp/run/native
mkdir -p "$tmp/run" "$tmp/state"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=file:"$tmp/pulse.log" \
  -L "module-null-sink sink_name=probe rate=48000 channels=3 channel_map=front-left,front-right,aux0" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$tmp/run/native" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do pactl info > /dev/null 2>&1 && break; sleep 0.1; done
if ! pactl info > /dev/null 2>&1; then
  echo "tischton: FAILED: the PulseAudio server did not start, nothing can be judged" >&2
  cat "$tmp/pulse.log" >&2 || true
  exit 1
fi

# The recorder and the control with the server's own buffers, whatever the
# program is given.
env -u PULSE_LATENCY_MSEC parecord -d probe.monitor --rate=48000 --channels=3 \
  --channel-map=front-left,front-right,aux0 --format=s16le --file-format=wav "$tmp/heard.wav" &
recorder=$!
pids+=($recorder)
env -u PULSE_LATENCY_MSEC "$build/tools/tischton/tischton_kontrolle" &
control=$!
pids+=($control)

# The tests' demo installation where the build made one (the generator
# takes seconds under the sanitizers), else a new one.
if [ -f "$build/tests/demo/tarq.ini" ]; then
  cp -r "$build/tests/demo" "$tmp/demo"
else
  "$build/tools/mkdemo/mkdemo" "$tmp/demo" > /dev/null
fi
# One merchant, as the game's tests start it (tests/game/programm/e2e/spiellauf.cpp).
w() { printf 'wait %d\n' $(($1 * slow)); }
name() {
  for _ in $(seq 22); do printf 'key Backspace\n'; w 60; done
  printf 'type %s\n' "$1"; w 300
  printf 'key Enter\n'; w 800
}
click() { printf 'move %d %d\n' "$1" "$2"; w 300; printf 'click left\n'; w "$3"; }
{
  w 6000
  printf 'move 300 200\n'; w 300
  click 300 170 5000
  printf 'type 1\n'; w 300
  printf 'key Enter\n'; w 1000
  name Clara
  w 4000
  name Moewe
  w 1500
  click 162 279 2000
  click 320 233 2000
  printf 'wait %d\nsound %s\nclose\nwait 1500\nkey Enter\nwait 3000\n' $((seconds * 1000)) "$tmp/made.wav"
} > "$tmp/script.txt"

for _ in $(seq "$busy"); do
  (while :; do :; done) &
  pids+=($!)
done

(cd "$tmp/demo" && TARQ_HOST=window TARQ_INPUT="$tmp/script.txt" TARQ_SOUND_LOG="$tmp/sound.log" exec "$build/game/game" > "$tmp/program.log" 2>&1) &
program=$!
pids+=($program)
server=${pids[0]}
for stop in "${stops[@]}"; do
  held=$program
  [ "${stop#server:}" != "$stop" ] && held=$server stop=${stop#server:}
  (sleep "${stop#*@}"; kill -STOP "$held"; sleep "$(awk -v ms="${stop%@*}" 'BEGIN { print ms / 1000 }')"
   kill -CONT "$held") &
done
# The server's view of the stream halfway: the lag it adds.
sleep $((30 * slow + seconds / 2))
pactl list sink-inputs | grep -i latency | sed 's/^[[:space:]]*/server: /' || true
# The program ends by the script; a safety stop should it hang.
for _ in $(seq $((seconds + 120 * slow))); do kill -0 "$program" 2> /dev/null || break; sleep 1; done
kill "$program" 2> /dev/null || true
wait "$program" || true
sleep 0.5
kill -INT "$recorder"
wait "$recorder" || true
kill -TERM "$control"
wait "$control" || true
if [ ! -s "$tmp/made.wav" ]; then
  echo "tischton: FAILED: the program kept no sound file, nothing can be judged" >&2
  cat "$tmp/program.log" >&2
  exit 1
fi
# Nothing but zeros: the game stayed in the start menu, which plays no
# music, as the machine was too busy to show it within the waits (the menu
# takes no click while its entries fade in). Again with waits twice as
# long, up to four times.
if [ "$(tail -c +45 "$tmp/made.wav" | tr -d '\0' | head -c 1 | wc -c)" -eq 0 ] && [ "$slow" -lt 4 ]; then
  echo "tischton: the game did not reach the town within the waits; again with waits $((slow * 2)) times as long"
  cleanup
  trap - EXIT
  TISCHTON_SLOW=$((slow * 2)) exec "$0" "$@"
fi
# Judged from 10 s on, as the server's buffers settle; where the judge fails,
# what the queue saw tells the cuts apart, and how far the window's stream's
# buffer grew beyond the control's.
if ! "$build/tools/tischton/tischton_vergleich" "$tmp/heard.wav" "$tmp/made.wav" 10 "$tmp/sound.log"; then
  echo "the sound log:"
  cat "$tmp/sound.log" 2> /dev/null || true
  exit 1
fi
