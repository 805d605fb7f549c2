#!/usr/bin/env bash
# Sets up, builds, writes the demo installation and runs its start script.
# Words given to it go on to the game ("ENG" for the English texts).
set -euo pipefail
cd "$(dirname "$0")/.."

# Without a display the programs would have no input to play with.
if [ -z "${DISPLAY:-}" ] && [ -z "${TARQ_INPUT:-}" ] && [ "${TARQ_HOST:-}" != headless ]; then
  echo "play.sh: no display and no input script, nothing to play with: run it with a display (DISPLAY) or give TARQ_INPUT a script" >&2
  exit 2
fi

scripts/setup.sh
cmake --preset release
cmake --build build/release -j "$(nproc)"
demo=${TARQ_DEMO:-build/demo}
# The texts the game opens by their bare names in the language it speaks:
# English when its last word holds ENG, as the game itself decides.
sprache=DEU
case ${*: -1} in *[Ee][Nn][Gg]*) [ $# -le 2 ] && sprache=ENG ;; esac
build/release/tools/mkdemo/mkdemo "$demo" "$sprache"
exec scripts/start.sh "$demo" build/release "$@"
