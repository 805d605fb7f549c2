#!/usr/bin/env bash
# Sets up, builds with the sanitizers and runs every test, the benchmarks once
# as a smoke run, and each fuzz target for a few seconds. At the end it
# prints the CPU time (user and system) each phase took.
set -euo pipefail
cd "$(dirname "$0")/.."

# The CPU of the finished child processes, from the shell's own count
# (`times`, second line; run in this shell, not in a subshell that has no
# children yet), in seconds "user system".
zeiten=$(mktemp)
trap 'rm -f "$zeiten"' EXIT
kinder_cpu() {
  awk 'function s(t) { sub(/s$/, "", t); split(t, a, "m"); return a[1] * 60 + a[2] }
       NR == 2 { print s($1), s($2) }' "$zeiten"
}
phasen=()
times > "$zeiten"
bisher=$(kinder_cpu)
# Closes a phase: its CPU is what the children took since the last one.
phase() {
  local jetzt
  times > "$zeiten"
  jetzt=$(kinder_cpu)
  phasen+=("$(awk -v name="$1" -v a="$bisher" -v b="$jetzt" 'BEGIN {
    split(a, x, " "); split(b, y, " "); u = y[1] - x[1]; s = y[2] - x[2]
    printf "%-18s %9.1f %9.1f %9.1f", name, u, s, u + s }')")
  bisher=$jetzt
}

scripts/setup.sh
phase setup
# An eighth of the cores unless CMAKE_BUILD_PARALLEL_LEVEL says otherwise:
# on a virtual machine the jobs contend for what the cores share, so more of
# them cost CPU time for little wall time. On eight cores the tests took 455
# CPU seconds in 3:45 with two jobs, 599 in 2:28 with four, and one job a
# core half as much again as four; a fresh clone's whole run took 28.2
# CPU minutes in 31 with one job (the build 486 CPU seconds), 30.6 in 18
# with two (the build 604).
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(( ($(nproc) + 7) / 8 ))}

cmake --preset ci
cmake --build build/ci -j "$jobs"
phase "configure+build"
# Window tests need a display: give them a virtual one.
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build/ci --output-on-failure -j "$jobs" --timeout 600
phase tests

# Each benchmark once as a smoke run; the battle minute draws thousands of
# frames and takes many minutes under the sanitizers, so it is left to the
# release build (build/release/bench/benchmarks).
if [ -x build/ci/bench/benchmarks ]; then
  build/ci/bench/benchmarks --benchmark_min_time=0.01 --benchmark_filter='^(BM_|Spieljahr|Vorlauf)' > /dev/null
fi
phase "benchmark smoke"

if [ -d fuzz ] && ls fuzz/fuzz_*.cpp > /dev/null 2>&1; then
  cmake --preset fuzz > /dev/null
  # Only the fuzz targets: the programs are built and tested above.
  cmake --build build/fuzz -j "$jobs" --target $(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
  phase "fuzz build"
  # Every target replays its whole committed corpus, then mutates for three
  # seconds: a smoke run that keeps the whole check within half an hour of
  # CPU; the long runs (scripts/fuzz.sh with 60 seconds or more) search.
  TARQ_FUZZ_JOBS=${TARQ_FUZZ_JOBS:-$jobs} scripts/fuzz.sh build/fuzz "${TARQ_FUZZ_SECONDS:-3}"
  phase "fuzz run"
fi
echo "all tests passed"
echo "CPU seconds        user    system     total"
printf '%s\n' "${phasen[@]}"
awk '{ u += $(NF - 2); s += $(NF - 1) } END { printf "%-18s %9.1f %9.1f %9.1f (%.1f CPU-minutes)\n", "all", u, s, u + s, (u + s) / 60 }' \
  <<< "$(printf '%s\n' "${phasen[@]}")"
