#!/usr/bin/env bash
# The random player's long run (tools/zufallsspieler) over many seeds, at
# most TARQ_ZUFALL_JOBS (2 unless set) programs at a time, each on its own
# copy of a demo installation. The game's seeds start in turn from the new
# games of one to four players, from worlds that earlier seeds left in their
# autosave, and from such worlds staged (tools/zufallsspieler/stufe.cpp) in
# port, with a manufactory, at sea, in a quest, before a sea battle and with
# ships to repair. Each run's report goes to <out>/<program>-<seed>.txt, a
# fault's screenshot beside it; the sums are printed at the end. A run is
# faulty when the player reports a fault, a sanitizer reports, the engine
# ends with a fatal error, the run ends without its report (a signal) or
# with an exit code that is none of the program's own ends. With a last
# argument N, one step in N closes the window and answers yes (the run ends
# there): the game's autosave, written by the close or kept, must load and
# hold the newest world the run passed where the player could save; the
# closes' figures, and where they landed, are summed per program.
#
#   scripts/zufallslauf.sh BUILD OUT [game seeds] [other seeds] [virtual minutes] [closes]
set -uo pipefail
build=$(cd "$1" && pwd)
out=$(mkdir -p "$2" && cd "$2" && pwd)
spiele=${3:-200}
andere=${4:-50}
minuten=${5:-60}
schliessen=${6:-0}
jobs=${TARQ_ZUFALL_JOBS:-2}
start=$(cd "$(dirname "$0")/../tools/zufallsspieler/start" && pwd)
demo=$out/demo
welten=$out/welten
rm -rf "$demo" && mkdir -p "$welten"
"$build/tools/mkdemo/mkdemo" "$demo" > /dev/null || exit 1

lauf() {  # program seed
  local programm=$1 saat=$2 ort args=()
  ort=$(mktemp -d)
  cp -r "$demo"/. "$ort"/
  if [ "$programm" = spiel ]; then
    local welt stufen=(neu weiter hafen werkstatt see quest schlacht werft) art
    art=${stufen[saat % 8]}
    welt=$(ls "$welten" 2> /dev/null | sort | awk -v n="$saat" 'NF { a[NR] = $0 } END { if (NR) print a[n % NR + 1] }')
    [ -z "$welt" ] && art=neu
    if [ "$art" = neu ]; then
      args=(--start "$start/neu$((saat % 4 + 1)).txt")
    else
      mkdir -p "$ort/SAVE/DEU" && cp "$welten/$welt" "$ort/SAVE/DEU/SAVE000.SAV"
      if [ "$art" != weiter ]; then
        (cd "$ort" && "$build/tools/zufallsspieler/zufallsspieler_stufe" "$art" SAVE/DEU/SAVE000.SAV SAVE/DEU/SAVE000.SAV) \
          || art="$art-failed"
      fi
      args=(--start "$start/weiter.txt")
    fi
    echo "start: $art $welt" > "$out/$programm-$saat.txt"
  fi
  (cd "$ort" && "$build/tools/zufallsspieler/zufallsspieler_$programm" --saat "$saat" --minuten "$minuten" \
    --fehlerbild "$out/$programm-$saat.png" --schliessen "$schliessen" "${args[@]}" >> "$out/$programm-$saat.txt" 2>&1)
  echo "exit $?" >> "$out/$programm-$saat.txt"
  [ -f "$ort/SAVE/DEU/SAVE000.SAV" ] && cp "$ort/SAVE/DEU/SAVE000.SAV" "$welten/welt-$saat.sav"
  rm -rf "$ort"
}
export -f lauf
export build out start demo welten minuten schliessen

{
  for s in $(seq 1 "$andere"); do echo "setup $s"; echo "launcher $s"; done
  for s in $(seq 1 "$spiele"); do echo "spiel $s"; done
} | xargs -P "$jobs" -L 1 bash -c 'lauf "$@"' _

# The kinds of fault in a run's report, one a line.
fehlerarten() {
  local f=$1 code
  code=$(sed -n 's/^exit \([0-9]*\)$/\1/p' "$f" | tail -n 1)
  code=${code:-0}
  grep -aq '^FAULT' "$f" && echo player
  grep -aqE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: [A-Za-z]*Sanitizer' "$f" && echo sanitizer
  grep -a '^ ERROR: ' "$f" | grep -aqv '^ ERROR:  Programm normal beendet' && echo fatal
  grep -aq '^zufallsspieler: seed' "$f" || echo noreport
  [ "$code" -ge 128 ] && echo signal
  [ "$code" -ne 0 ] && ! grep -aq "^end: exit code $code, the program's own end" "$f" && echo exitcode
  true
}

for p in spiel setup launcher; do
  for f in "$out"/$p-*.txt; do
    [ -f "$f" ] || continue
    arten=$(fehlerarten "$f" | tr '\n' ' ')
    echo "faults: ${arten:-none}$(grep -aq '^close: step' "$f" && echo ' (after a close)')"
    [ -n "$arten" ] && echo "faulty run: $f: $arten" >&2
  done > "$out/$p.fehler" 2> "$out/$p.liste"
  cat "$out"/$p-*.txt "$out/$p.fehler" 2> /dev/null | awk -v p=$p '
    /^zufallsspieler:/ { n++
      for (i = 2; i < NF; i++) {
        w = $(i + 1); sub(/,$/, "", w)
        if (w == "steps") steps += $i
        if (w == "virtual") min += $i
        if (w == "days") days += $i
        if (w == "sea") battles += $i
        if (w == "quest") quests += $i
        if (w == "saves" && $(i + 2) == "written,") saves += $i
        if (w == "checked") checked += $i
        if (w == "saves" && $(i + 2) == "in") inport += $i
        if (w == "loaded") loaded += $i
      } }
    /^start:/ { starts[$2]++ }
    /^screens:/ { for (i = 2; i <= NF; i++) seen[$i] = 1 }
    /^FAULT.*(is refused|does not load back)/ { refused++ }
    /^FAULT.*(loads another world|saves back differently)/ { differ++ }
    /^faults:/ { runs++; if ($2 != "none") { faulty++; if ($0 ~ /sanitizer|fatal|noreport|signal|exitcode/) abnormal++ } }
    /^close: step/ { closes++ }
    /^close: in / { where[substr($0, 11)]++ }
    /^close: answered no/ { answeredno++ }
    /^close: autosave kept/ { kept++ }
    /^close: autosave written/ { written++ }
    /^close: the newest save point was a transaction/ { transaction++ }
    /^close: the newest save point was a place left by a hot key/ { hotkey++ }
    /^close: [0-9]+ transactions finished in a place were save points/ { points += $2; hotpoints += $11 }
    /^FAULT.*the close wrote.*is refused/ { written++; crefused++ }
    /^FAULT.*the close (wrote|kept) holds an older world/ { if ($0 ~ /wrote/) written++; else kept++; colder++ }
    /^FAULT.*the close (wrote|kept) holds a world the run passed at no/ { if ($0 ~ /wrote/) written++; else kept++; cunseen++ }
    /^FAULT.*the close (wrote|kept): / { if ($0 ~ /wrote/) written++; else kept++; cother++ }
    /^faults:.*after a close/ { if ($0 ~ /sanitizer|fatal|noreport|signal|exitcode/) cabnormal++ }
    END { for (s in seen) screens++
          printf "%s: %d runs, %d steps, %.1f virtual hours, %d different screens, %d days, %d sea battles, %d quest scripts\n",
          p, runs, steps, min / 60, screens, days, battles, quests
          printf "  saves: %d written by the program, %d checked; %d made in port by the player, %d loaded back; %d refused, %d differing\n",
          saves, checked, inport, loaded, refused, differ
          printf "  %d faulty runs, %d of them abnormal ends (sanitizer, fatal error, signal, no report, exit code)\n", faulty, abnormal
          if (closes) printf "  windows closed: %d (%d answered no); autosaves by close: %d written, %d loaded, %d refused, %d kept; %d older than the newest save point, %d of no save point, %d other faults; %d abnormal ends after a close\n",
            closes, answeredno, written, written - crefused - cother, crefused, kept, colder, cunseen, cother, cabnormal
          if (closes) printf "  closes whose newest save point was a transaction finished in a place: %d (%d left by a hot key)\n", transaction, hotkey
          if (closes) printf "  transactions finished in a place noted as save points before the closes: %d, %d of them left by a hot key\n", points, hotpoints
          for (w in where) printf "  closes in %s: %d\n", w, where[w]
          for (s in starts) printf "  start %s: %d\n", s, starts[s] }'
  cat "$out/$p.liste"
done
