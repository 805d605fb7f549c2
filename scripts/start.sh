#!/usr/bin/env bash
# The installation's start script: runs the launcher and, by its exit code,
# the game (16), the setup program (20) or nothing (10); then back to the
# launcher. Nothing here practises a sea battle (14) or shows the slideshow
# (18): the script says so and returns to the launcher. Any other code is a
# failure of the launcher and ends the script with that code.
# Usage: start.sh <installation> <build dir> [game arguments...]
set -u
inst=$(cd "$1" && pwd)
bin=$(cd "$2" && pwd)
shift 2
cd "$inst"

launcher="$bin/launcher/launcher"
game="$bin/game/game"
setup="$bin/setup/setup"

# Runs a program of the installation, or says that it is not there.
run() {
  local program=$1 what=$2
  shift 2
  if [ -x "$program" ]; then
    "$program" "$@"
  else
    echo "$what is not available."
  fi
}

if [ ! -x "$launcher" ]; then
  echo "No launcher at $launcher." >&2
  exit 1
fi
while true; do
  "$launcher"
  code=$?
  # The launcher ends its last line without a line break.
  echo
  case $code in
    16) run "$game" "The game" "$@" ;;
    20) run "$setup" "The setup program" ;;
    14) echo "Practising a sea battle is not available." ;;
    18) echo "The slideshow is not available." ;;
    10) exit 0 ;;
    *) echo "The launcher ended with code $code."; exit "$code" ;;
  esac
done
