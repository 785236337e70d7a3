#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for a bounded time.
#   scripts/fuzz.sh [SECONDS]             each target for SECONDS (default 10) on a copy of its corpus
#                                         in fuzz/corpus/<name>; any crash fails the run (the tests'
#                                         bounded run: the repository is left as it is)
#   scripts/fuzz.sh --campaign SECONDS    each target for SECONDS, then the inputs that reached new
#                                         coverage are merged into fuzz/corpus/<name> (-merge=1);
#                                         prints executions and coverage per target. Outside CI.
# Crash inputs go to build/fuzz/artifacts/, never into the source tree.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
campaign=0
if [ "${1:-}" = --campaign ]; then campaign=1; shift; fi
secs=${1:-10}
bdir=$root/build/fuzz
ls "$root"/fuzz/*_fuzz.cpp >/dev/null 2>&1 || { echo "no fuzzers"; exit 0; }
mkdir -p "$bdir/artifacts"
# VANTORIX_CCACHE: extra CMake arguments of the caller (scripts/test.sh passes its ccache launcher).
# shellcheck disable=SC2086 # a list of arguments
cmake -S "$root" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DVANTORIX_BUILD_FUZZERS=ON -DVANTORIX_BUILD_TESTS=OFF \
  ${VANTORIX_CCACHE:-} >"$bdir.log" 2>&1 \
  || { cat "$bdir.log"; exit 1; }
cmake --build "$bdir" -j "$(nproc)" || exit 1
rc=0
for src in "$root"/fuzz/*_fuzz.cpp; do
  name=$(basename "$src" .cpp)
  corpus=$root/fuzz/corpus/${name%_fuzz}
  [ "$campaign" = 1 ] && mkdir -p "$corpus"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/ 2>/dev/null
  echo "fuzz: $name for ${secs}s"
  if ! "$bdir/$name" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$bdir/artifacts/$name-" "$work" >"$bdir/$name.log" 2>&1; then
    echo "fuzz: $name FAILED (crash input in $bdir/artifacts/)"; tail -n 40 "$bdir/$name.log"; rc=1
  elif [ "$campaign" = 1 ]; then
    before=$(find "$corpus" -type f | wc -l)
    "$bdir/$name" -merge=1 "$corpus" "$work" >"$bdir/$name.merge.log" 2>&1 || { echo "fuzz: $name merge failed"; rc=1; }
    after=$(find "$corpus" -type f | wc -l)
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$bdir/$name.log" | tail -n1)
    cov=$(grep -oE 'cov: [0-9]+' "$bdir/$name.log" | tail -n1)
    printf 'fuzz: %-28s %12s executions, %s, corpus %d -> %d inputs\n' "$name" "${execs:-?}" "${cov:-cov: ?}" "$before" "$after"
  fi
  rm -rf "$work"
done
exit $rc
