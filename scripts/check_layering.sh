#!/usr/bin/env bash
# Nothing above host/ includes SDL or POSIX headers or calls the C runtime's
# platform functions directly: everything goes through host::. Every folder
# is a layer and includes only the layers below it.
set -u
cd "$(dirname "$0")/.."
product="audio engine video welt regeln oberflaeche battle quest town game setup launcher"
dirs=""
for d in $product tools; do [ -d "$d" ] && dirs="$dirs $d"; done
[ -n "$dirs" ] || exit 0
status=0

headers='^\s*#\s*include\s*[<"](SDL|SDL2/|unistd\.h|sys/|dirent\.h|fcntl\.h|pthread\.h|signal\.h|termios\.h|dlfcn\.h|strings\.h)'
if hits=$(grep -rnP --include='*.cpp' --include='*.h' "$headers" $dirs); then
  echo "platform headers above host/:"; echo "$hits"; status=1
fi

calls='(?<![\w:.>])(rand|srand|time|getenv|fopen|exit|system|signal|_exit|abort)\s*\(|std::(rand|srand|time|getenv|fopen|exit|system|signal)\b'
pdirs=""
for d in $product; do [ -d "$d" ] && pdirs="$pdirs $d"; done
if [ -n "$pdirs" ] && hits=$(grep -rnP --include='*.cpp' --include='*.h' "$calls" $pdirs | grep -vP '^\S+:\d+:\s*//'); then
  echo "runtime calls that must go through host:: :"; echo "$hits"; status=1
fi
# The layers from the bottom: a folder includes only folders before it (the
# three programs on top include none of each other).
layers="basis host audio engine video welt regeln oberflaeche battle quest town game setup launcher"
for d in $layers; do
  [ -d "$d" ] || continue
  hits=$(grep -rnoP --include='*.cpp' --include='*.h' '^\s*#\s*include\s*"\K[^/"]+(?=/)' "$d" |
    awk -F: -v own="$d" -v layers="$layers" '
      BEGIN { n = split(layers, l, " "); for (i = 1; i <= n; ++i) r[l[i]] = i; top = r["game"] }
      ($3 in r) && $3 != own && (r[$3] >= r[own] || (r[own] >= top && r[$3] >= top)) {
        print "include pointing up or across: " $1 ":" $2 " -> " $3 "/" }')
  [ -n "$hits" ] && { echo "$hits"; status=1; }
done
# Inside engine/ the parts are layers too: the platform at the bottom, the
# sound front-end and the screen model above it (neither includes the
# other), the start and stop of the game's and the setup's build on top.
engine_parts="platform:1 sound:2 graphics:2 start:3"
if [ -d engine ]; then
  hits=$(grep -rnoP --include='*.cpp' --include='*.h' '^\s*#\s*include\s*"engine/\K[^/"]+(?=/)' engine |
    awk -F: -v parts="$engine_parts" '
      BEGIN { n = split(parts, p, " "); for (i = 1; i <= n; ++i) { split(p[i], t, ":"); r[t[1]] = t[2] } }
      { split($1, w, "/"); own = w[2] }
      (own in r) && ($3 in r) && $3 != own && r[$3] >= r[own] {
        print "include pointing up or across inside engine/: " $1 ":" $2 " -> engine/" $3 "/" }')
  [ -n "$hits" ] && { echo "$hits"; status=1; }
  for f in engine/*; do
    [ "$f" = engine/CMakeLists.txt ] && continue
    case " $engine_parts " in *" ${f#engine/}:"*) ;; *) echo "engine part outside the order: $f"; status=1;; esac
  done
fi
# The launcher builds the engine less the units each build defines for
# itself (launcher/CMakeLists.txt): the units both builds compile, and the
# launcher's own, reach those only through engine/platform/nahtstelle.h.
own_build='"engine/(start/|sound/|platform/speicher\.h")'
if [ -d engine ] && hits=$(grep -rnP --include='*.cpp' --include='*.h' "^\s*#\s*include\s*$own_build" \
    engine/platform engine/graphics launcher 2>/dev/null | grep -v '^engine/platform/speicher\.cpp:'); then
  echo "a unit the launcher builds includes what only the game's build has (use nahtstelle.h):"; echo "$hits"; status=1
fi
for d in */; do
  d=${d%/}
  case " $layers tools tests bench fuzz scripts cmake build " in *" $d "*) ;; *)
    if ls "$d"/*.cpp "$d"/*.h > /dev/null 2>&1; then echo "folder outside the layers: $d"; status=1; fi;;
  esac
done
exit $status
