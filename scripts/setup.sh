#!/usr/bin/env bash
# Installs what the build, the tests and the window need. Does nothing when
# everything is there already.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev lld
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  libsdl2-dev libx11-dev libpulse-dev libadplug-dev libspeexdsp-dev libfluidsynth-dev libfftw3-dev timgm6mb-soundfont pkg-config xvfb xauth
  xfonts-base xfonts-75dpi
  # Sound files made by other programs, for the tests on them.
  sox abcmidi freepats fluid-soundfont-gm
  # A sound server of its own for the window's sound tests.
  pulseaudio pulseaudio-utils
)

# One query for all of them: a start that finds everything there stays quick.
mapfile -t installed < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  awk '$NF == "installed" && $(NF - 1) == "ok" { print $1 }')
missing=()
for p in "${packages[@]}"; do
  [[ " ${installed[*]} " == *" $p "* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
