#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for a bounded time (seconds, default 10)
# on its corpus in fuzz/corpus/<name>. Any crash fails the run.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-10}
bdir=$root/build/fuzz
ls "$root"/fuzz/*_fuzz.cpp >/dev/null 2>&1 || { echo "no fuzzers"; exit 0; }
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
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/ 2>/dev/null
  echo "fuzz: $name for ${secs}s"
  if ! "$bdir/$name" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
       "$work" >"$bdir/$name.log" 2>&1; then
    echo "fuzz: $name FAILED"; tail -n 40 "$bdir/$name.log"; rc=1
  fi
  rm -rf "$work"
done
exit $rc
