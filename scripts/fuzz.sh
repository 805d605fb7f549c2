#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a few seconds each, with a
# fixed seed so that a run can be repeated (TARQ_FUZZ_SEED picks another).
set -euo pipefail
build=${1:-build/fuzz}
seconds=${2:-5}
corpus_root=$(dirname "$0")/../fuzz/corpus
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  work=$(mktemp -d)
  seeds=()
  [ -d "$corpus_root/$name" ] && seeds=("$corpus_root/$name")
  echo "fuzz $name for ${seconds}s"
  "$target" -seed="${TARQ_FUZZ_SEED:-1}" -max_total_time="$seconds" -rss_limit_mb=2048 "$work" "${seeds[@]}" > "$work.log" 2>&1 \
    || { tail -50 "$work.log"; exit 1; }
  rm -rf "$work" "$work.log"
done
