#!/usr/bin/env bash
# Sets up, builds what playing needs, writes the demo installation and runs
# its start script. Words given to it go on to the game ("ENG" for the
# English texts). CMAKE_BUILD_PARALLEL_LEVEL sets how many jobs the build
# runs at once (default: one a processor).
set -euo pipefail
cd "$(dirname "$0")/.."

# Without a display the programs would have no input to play with.
if [ -z "${DISPLAY:-}" ] && [ -z "${TARQ_INPUT:-}" ] && [ "${TARQ_HOST:-}" != headless ]; then
  echo "play.sh: no display and no input script, nothing to play with: run it with a display (DISPLAY) or give TARQ_INPUT a script" >&2
  exit 2
fi

say() { echo "play.sh: $*"; }

say "checking the packages the build needs"
scripts/setup.sh
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# Configured when there is no build file yet, and again when the presets
# changed since it was written: the build configures itself again when a
# CMake file changed, never for the presets.
if { [ ! -f build/release/build.ninja ] || [ CMakePresets.json -nt build/release/build.ninja ]; } &&
  ! configured=$(cmake --preset release 2>&1); then
  echo "$configured" >&2
  exit 1
fi
# The first build compiles some 360 files, about 11 minutes of processor time.
if [ ! -x build/release/game/game ]; then
  say "first build of the game, the setup program, the launcher and the demo: about $(((11 + jobs - 1) / jobs)) minutes with $jobs jobs at once (CMAKE_BUILD_PARALLEL_LEVEL sets them); later runs build only what changed"
else
  say "building what changed since the last run"
fi
cmake --build build/release -j "$jobs" --target game setup launcher mkdemo
demo=${TARQ_DEMO:-build/demo}
# The texts the game opens by their bare names in the language it speaks:
# English when its last word holds ENG, as the game itself decides.
sprache=DEU
case ${*: -1} in *[Ee][Nn][Gg]*) [ $# -le 2 ] && sprache=ENG ;; esac
# Written anew only when it is missing, when the generator was built since,
# or for another language or card: a second start goes straight on.
mkdemo=build/release/tools/mkdemo/mkdemo
stamp=build/release/demo-written
wanted="$(realpath -m "$demo") $sprache ${TARQ_CARD:-}"
if [ -d "$demo" ] && [ "$stamp" -nt "$mkdemo" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
  say "the demo installation in $demo is up to date"
else
  say "writing the demo installation to $demo (saved games and settings stay as they are)"
  rm -f "$stamp"
  "$mkdemo" "$demo" "$sprache"
  echo "$wanted" > "$stamp"
fi
say "starting the launcher"
exec scripts/start.sh "$demo" build/release "$@"
