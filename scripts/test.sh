#!/usr/bin/env bash
# Sets up, builds with the sanitizers and runs every test, the benchmarks once
# as a smoke run, and each fuzz target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
jobs=$(nproc)

cmake --preset ci
cmake --build build/ci -j "$jobs"
# Window tests need a display: give them a virtual one.
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build/ci --output-on-failure -j "$jobs" --timeout 600

# Each benchmark once as a smoke run; the battle minute draws thousands of
# frames and takes many minutes under the sanitizers, so it is left to the
# release build (build/release/bench/benchmarks).
if [ -x build/ci/bench/benchmarks ]; then
  build/ci/bench/benchmarks --benchmark_min_time=0.01 --benchmark_filter='^(BM_|Spieljahr|Vorlauf)' > /dev/null
fi

if [ -d fuzz ] && ls fuzz/fuzz_*.cpp > /dev/null 2>&1; then
  cmake --preset fuzz > /dev/null
  # Only the fuzz targets: the programs are built and tested above.
  cmake --build build/fuzz -j "$jobs" --target $(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
  scripts/fuzz.sh build/fuzz "${TARQ_FUZZ_SECONDS:-5}"
fi
echo "all tests passed"
