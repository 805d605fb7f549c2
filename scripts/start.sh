#!/usr/bin/env bash
# The installation's start script: runs the launcher and, by its exit code,
# the game, the setup program or nothing; then back to the launcher.
# Usage: start.sh <installation> <build dir> [game arguments...]
set -u
inst=$(cd "$1" && pwd)
bin=$(cd "$2" && pwd)
shift 2
cd "$inst"

launcher="$bin/launcher/launcher"
game="$bin/game/game"
setup="$bin/setup/setup"

while true; do
  if [ -x "$launcher" ]; then
    "$launcher"
    code=$?
  else
    code=16
  fi
  case $code in
    16) "$game" "$@" ;;
    20)
      if [ -x "$setup" ]; then "$setup"; else echo "The setup program is not available."; fi ;;
    14) echo "Practising a sea battle is not available." ;;
    10) exit 0 ;;
    *) echo "The launcher ended with code $code."; exit "$code" ;;
  esac
  [ -x "$launcher" ] || exit 0
done
