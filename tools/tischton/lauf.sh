#!/usr/bin/env bash
# lauf.sh BUILD SECONDS [BUSY_THREADS [MS@S ...]]: the game in the window,
# through the start menu into a new game's town, there for SECONDS, with
# default settings; its sound through a
# PulseAudio server of its own with a null sink (played on the system's
# clock), recorded from the sink's monitor and set against what the program
# made (vergleich). BUSY_THREADS busy loops load the machine meanwhile;
# each MS@S holds the program (kill -STOP) MS milliseconds, S seconds in.
# Needs a display (xvfb-run) and the distribution's pulseaudio and
# pulseaudio-utils (scripts/setup.sh). Fails when the server does not
# start or nothing was heard; prints the figures.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
busy=${3:-0}
stops=("${@:4}")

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
  -L "module-null-sink sink_name=probe rate=48000 channels=2" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$tmp/run/native" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do pactl info > /dev/null 2>&1 && break; sleep 0.1; done
if ! pactl info > /dev/null 2>&1; then
  echo "lauf.sh: the PulseAudio server did not start" >&2
  cat "$tmp/pulse.log" >&2 || true
  exit 1
fi

parecord -d probe.monitor --rate=48000 --channels=2 --format=s16le --file-format=wav "$tmp/heard.wav" &
recorder=$!
pids+=($recorder)

"$build/tools/mkdemo/mkdemo" "$tmp/demo" > /dev/null
# One merchant, as the game's tests start it (tests/game/programm/e2e/spiellauf.cpp).
name() {
  for _ in $(seq 22); do printf 'key Backspace\nwait 60\n'; done
  printf 'type %s\nwait 300\nkey Enter\nwait 800\n' "$1"
}
click() { printf 'move %d %d\nwait 300\nclick left\nwait %d\n' "$1" "$2" "$3"; }
{
  printf 'wait 6000\nmove 300 200\nwait 300\n'
  click 300 170 5000
  printf 'type 1\nwait 300\nkey Enter\nwait 1000\n'
  name Clara
  printf 'wait 4000\n'
  name Moewe
  printf 'wait 1500\n'
  click 162 279 2000
  click 320 233 2000
  printf 'wait %d\nsound %s\nclose\nwait 1500\nkey Enter\nwait 3000\n' $((seconds * 1000)) "$tmp/made.wav"
} > "$tmp/script.txt"

for _ in $(seq "$busy"); do
  (while :; do :; done) &
  pids+=($!)
done

(cd "$tmp/demo" && TARQ_HOST=window TARQ_INPUT="$tmp/script.txt" exec "$build/game/game" > "$tmp/program.log" 2>&1) &
program=$!
pids+=($program)
for stop in "${stops[@]}"; do
  (sleep "${stop#*@}"; kill -STOP "$program"; sleep "$(awk -v ms="${stop%@*}" 'BEGIN { print ms / 1000 }')"
   kill -CONT "$program") &
done
# The server's view of the stream halfway: the lag it adds.
sleep $((30 + seconds / 2))
pactl list sink-inputs | grep -i latency | sed 's/^[[:space:]]*/server: /' || true
# The program ends by the script; a safety stop should it hang.
for _ in $(seq $((seconds + 120))); do kill -0 "$program" 2> /dev/null || break; sleep 1; done
kill "$program" 2> /dev/null || true
wait "$program" || true
sleep 0.5
kill -INT "$recorder"
wait "$recorder" || true
if [ ! -s "$tmp/made.wav" ]; then
  echo "lauf.sh: the program kept no sound" >&2
  cat "$tmp/program.log" >&2
  exit 1
fi
"$build/tools/tischton/tischton_vergleich" "$tmp/heard.wav" "$tmp/made.wav"
