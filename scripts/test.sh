#!/usr/bin/env bash
# Runs every test: native unit tests (plain and under ASan/UBSan), the fuzzers for a bounded time,
# the Windows build's tests and end-to-end tests under Wine, and the 32-bit compile.
# Installs what is missing first. Ends with one summary line "N passed, N failed".
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh || exit 1

jobs=$(nproc)
log_dir=$root/build/test-logs
mkdir -p "$log_dir"
passed=0
failed=0
status=0
timings=()

# phase NAME COMMAND...: runs one phase, records its time and whether it failed.
phase() {
  local name=$1; shift
  local t0=$SECONDS
  echo "=== $name"
  if ! "$@"; then
    echo "=== $name FAILED"
    status=1
  fi
  timings+=("$name: $((SECONDS - t0)) s")
}

# run_ctest PRESET: runs CTest and adds its counts to the totals.
run_ctest() {
  local out=$log_dir/ctest-$1.log rc
  ctest --preset "$1" -j "$jobs" 2>&1 | tee "$out"
  rc=${PIPESTATUS[0]}
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$out" | tail -n1)
  if [ -n "$line" ]; then
    local total fail
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
    fail=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")
    passed=$((passed + total - fail))
    failed=$((failed + fail))
  elif [ "$rc" -ne 0 ]; then
    failed=$((failed + 1))
  fi
  return "$rc"
}

build() { cmake --preset "$1" >"$log_dir/configure-$1.log" 2>&1 || { cat "$log_dir/configure-$1.log"; return 1; }
          cmake --build --preset "$1" -j "$jobs"; }

phase "native build" build native
phase "native tests" run_ctest native
phase "native-asan build" build native-asan
phase "native-asan tests" run_ctest native-asan
phase "fuzzers" bash scripts/fuzz.sh "${VANTORIX_FUZZ_SECONDS:-10}"
phase "win64 build" build win64
. scripts/wine-session.sh
wine_tests() {
  VANTORIX_KEEPALIVE_EXE=$root/build/win64/bin/vxdriver.exe wine_session_start || return 1
  # Test peers (servers on loopback) are started and stopped by the tests that use them.
  run_ctest win64
  local rc=$?
  wine_session_stop
  return $rc
}
phase "win64 tests (Wine)" wine_tests
phase "win32 build (compile only)" build win32

echo
echo "Phase times:"
printf '  %s\n' "${timings[@]}"
[ $status -ne 0 ] && [ $failed -eq 0 ] && failed=1
echo
echo "$passed passed, $failed failed"
exit $status
