#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build, TARQ_FUZZ_JOBS (all cores unless
# set) at a time, with the readers' memory limits.
#
# Short mode (under a minute each, CI): a fixed seed so that a run can be
# repeated (TARQ_FUZZ_SEED picks another); the committed corpus is read, not
# changed.
# Long mode (a minute or more each): the corpus under fuzz/corpus/<target>
# grows from run to run, a crash stays there as a regression input, and at
# the end each corpus is minimised to the inputs that add coverage. Each
# target's last statistics line goes to build/fuzz/logs/<target>.log.
#
# TARQ_FUZZ_ONLY="fuzz_a fuzz_b" runs only the targets named. The long mode's
# summary line also gives the execution that last added coverage, so a
# plateau shows.
#
#   scripts/fuzz.sh [build/fuzz] [seconds per target]
set -euo pipefail
build=${1:-build/fuzz}
seconds=${2:-5}
jobs=${TARQ_FUZZ_JOBS:-$(nproc)}
corpus_root=$(cd "$(dirname "$0")/.." && pwd)/fuzz/corpus
# Leaks the libraries make on damaged input are theirs (fuzz/lsan.supp).
export LSAN_OPTIONS="suppressions=$corpus_root/../lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
limits=(-rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=20)
logs=$build/logs
mkdir -p "$logs"

short_run() {
  local target=$1 name work seeds=()
  name=$(basename "$target")
  work=$(mktemp -d)
  [ -d "$corpus_root/$name" ] && seeds=("$corpus_root/$name")
  if ! "$target" -seed="${TARQ_FUZZ_SEED:-1}" -max_total_time="$seconds" "${limits[@]}" \
    "$work" "${seeds[@]}" > "$logs/$name.log" 2>&1; then
    echo "fuzz $name FAILED"; tail -50 "$logs/$name.log"; rm -rf "$work"; return 1
  fi
  echo "fuzz $name for ${seconds}s"
  rm -rf "$work"
}

long_run() {
  local target=$1 name corpus merged last_new status=0
  name=$(basename "$target")
  corpus=$corpus_root/$name
  mkdir -p "$corpus"
  "$target" -max_total_time="$seconds" "${limits[@]}" -print_final_stats=1 \
    -artifact_prefix="$corpus/" "$corpus" > "$logs/$name.log" 2>&1 || status=$?
  merged=$(mktemp -d)
  "$target" -merge=1 "${limits[@]}" "$merged" "$corpus" > "$logs/$name.merge.log" 2>&1 &&
    find "$corpus" -maxdepth 1 -type f ! -name 'crash-*' ! -name 'leak-*' ! -name 'timeout-*' \
      ! -name 'oom-*' -delete && cp "$merged"/* "$corpus"/ 2> /dev/null || true
  rm -rf "$merged"
  last_new=$(grep -E '^#[0-9]+.*NEW' "$logs/$name.log" | tail -1 | awk '{print $1}') || true
  echo "fuzz $name: $(grep -E '^#[0-9]+' "$logs/$name.log" | tail -1)" \
    "(last new coverage at ${last_new:-none})"
  [ "$status" -eq 0 ] || { echo "fuzz $name FAILED"; tail -50 "$logs/$name.log"; return 1; }
}

mode=short_run
[ "$seconds" -ge 60 ] && mode=long_run
export -f short_run long_run
export seconds corpus_root logs
export limits_text="${limits[*]}"
wanted() { [ -z "${TARQ_FUZZ_ONLY:-}" ] || [[ " $TARQ_FUZZ_ONLY " == *" $(basename "$1") "* ]]; }
ls "$build"/fuzz/fuzz_* | while read -r t; do if [ -x "$t" ] && wanted "$t"; then echo "$t"; fi; done |
  xargs -P "$jobs" -I{} bash -c 'limits=($limits_text); '"$mode"' "$1"' _ {}
