#!/usr/bin/env bash
# Sets up, builds, writes the demo installation and runs its start script.
# Words given to it go on to the game ("ENG" for the English texts).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release
cmake --build build/release -j "$(nproc)"
demo=${TARQ_DEMO:-build/demo}
build/release/tools/mkdemo/mkdemo "$demo"
exec scripts/start.sh "$demo" build/release "$@"
