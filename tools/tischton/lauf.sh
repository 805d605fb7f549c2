#!/usr/bin/env bash
# lauf.sh BUILD SECONDS [BUSY_THREADS [MS@S ...]]: the game in the window,
# through the start menu into a new game's town, there for SECONDS, with
# default settings; its sound through a
# PulseAudio server of its own with a null sink (played on the system's
# clock), recorded from the sink's monitor and set against what the program
# made (vergleich); a game that does not reach the town within the script's
# waits, on a busy machine, is run again with longer ones. BUSY_THREADS busy loops load the machine meanwhile;
# each MS@S holds the program (kill -STOP) MS milliseconds, S seconds in,
# each server:MS@S the sound server.
# Needs a display (xvfb-run) and the distribution's pulseaudio and
# pulseaudio-utils (scripts/setup.sh). Prints the figures and fails, saying
# why, when the server does not start, the program kept or made no sound,
# nothing was heard, the sound was not what the program made over the whole
# run (four in five stretches of it found, half beside other work, where
# the program's own cuts fade) or off its pitch, or there were
# silences or jumps from the first 10 s on: none where the machine gave
# threads beside the program their core on time throughout and a core stood
# idle (cuts shorter than 5 ms at most 5 ms in all), else (other work beside
# the run, or the busy loops) only sound lost: none longer than the
# threads' longest wait and 2 s, all together no more than what they lost
# in long waits and half the time judged.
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
  -L "module-null-sink sink_name=probe rate=48000 channels=2" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$tmp/run/native" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do pactl info > /dev/null 2>&1 && break; sleep 0.1; done
if ! pactl info > /dev/null 2>&1; then
  echo "tischton: FAILED: the PulseAudio server did not start, nothing can be judged" >&2
  cat "$tmp/pulse.log" >&2 || true
  exit 1
fi

# The recorder with the server's own buffers, whatever the program is given.
env -u PULSE_LATENCY_MSEC parecord -d probe.monitor --rate=48000 --channels=2 --format=s16le --file-format=wav "$tmp/heard.wav" &
recorder=$!
pids+=($recorder)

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

# The machine's cores busy and idle so far (in ticks).
cpu_ticks() { awk '/^cpu /{ print $2 + $3 + $4 + $7 + $8 + $9, $5 + $6 }' /proc/stat; }
read -r busy_from idle_from < <(cpu_ticks)
"$build/tools/tischton/tischton_probe" > "$tmp/probe.txt" &
probe=$!
pids+=($probe)
(cd "$tmp/demo" && TARQ_HOST=window TARQ_INPUT="$tmp/script.txt" exec "$build/game/game" > "$tmp/program.log" 2>&1) &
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
read -r busy_to idle_to < <(cpu_ticks)
kill -TERM "$probe"
wait "$probe" || true
read -r late lost < "$tmp/probe.txt"
sleep 0.5
kill -INT "$recorder"
wait "$recorder" || true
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
# Judged from 10 s on: a machine that gave the probe's threads their core
# within 15 ms at every wake, a whole core idle on average, promises no
# silence and no jump there. On one that kept them waiting longer (a
# moment's work beside the run takes every core, which an average hides),
# or whose cores were all taken, how smooth the sound stays is the
# machine's doing (a silence passes through the server's main thread, at no
# raised priority, and waits there longer than the probes: 255 ms beside
# probes late at most 157 ms, at a load of 30): only sound lost is judged,
# a silence or jump longer than 2 s and the probes' worst wait, all of them
# together longer than what the probes lost and half the time judged, or
# less than half the sound found (the program's own cuts, faded, leave
# stretches that match nothing: 4 of 7 found among 190 cuts at that load;
# with fewer than 20 stretches free of cuts, the silences alone judge).
judged_from=10
cores=$(grep -c '^cpu[0-9]' /proc/stat)
spare=$(( 100 * cores * (idle_to - idle_from) / (busy_to - busy_from + idle_to - idle_from + 1) ))
longest=0 all=5 found=80
if [ "$late" -ge 15 ] || [ "$spare" -lt 100 ]; then
  longest=$(( late + 2000 )) all=$(( lost + (seconds - judged_from) * 500 + 5 )) found=50
fi
printf "the machine's cores idle %d.%02d of %d, the probe threads woke at worst %d ms late and lost %d ms in waits over 50 ms:\n" \
  $((spare / 100)) $((spare % 100)) "$cores" "$late" "$lost"
printf "judged %s from %d s: silences and jumps at most %d ms long, %d ms in all\n" \
  "$([ "$longest" -eq 0 ] && echo strictly || echo 'against the load')" $judged_from "$longest" "$all"
"$build/tools/tischton/tischton_vergleich" "$tmp/heard.wav" "$tmp/made.wav" $judged_from "$longest" "$all" "$found"
