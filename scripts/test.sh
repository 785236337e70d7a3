#!/usr/bin/env bash
# Runs every test: native unit tests (plain and under ASan/UBSan), the fuzzers for a bounded time,
# the Windows build's tests and end-to-end tests under Wine, and the 32-bit compile.
# Installs what is missing first. Ends with the time of each phase, the ten slowest tests and one
# summary line "N passed, N failed".
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ -z "${VANTORIX_TEST_ISOLATED:-}" ]; then
  bash scripts/setup.sh || exit 1
  # The tests look up names that must not exist (".invalid") and names of their own; none of those
  # lookups may leave the machine. As root, the run goes on in a private mount namespace in which
  # host names come from /etc/hosts alone and the resolver points at the loopback: a name that is
  # not there fails at once ("host not found"), and no query reaches the machine's name server.
  if [ "$(id -u)" = 0 ] && command -v unshare >/dev/null; then
    export VANTORIX_TEST_ISOLATED=1
    exec unshare --mount --propagation private bash -c '
      etc=$(mktemp -d /tmp/vantorix-etc.XXXXXX)
      sed -E "s/^hosts:.*/hosts: files/" /etc/nsswitch.conf >"$etc/nsswitch.conf"
      grep -q "^hosts:" "$etc/nsswitch.conf" || echo "hosts: files" >>"$etc/nsswitch.conf"
      printf "nameserver 127.0.0.1\noptions timeout:1 attempts:1\n" >"$etc/resolv.conf"
      mount --bind "$etc/nsswitch.conf" /etc/nsswitch.conf &&
        mount --bind "$etc/resolv.conf" /etc/resolv.conf || exit 1
      exec bash "$0" "$@"' "$0" "$@"
  fi
  echo "test.sh: not root: name lookups of the tests use this machine's resolver" >&2
fi

jobs=$(nproc)
log_dir=$root/build/test-logs
rm -rf "$log_dir"
mkdir -p "$log_dir"
passed=0
failed=0
status=0
timings=()
run_start=$SECONDS

# The compilers go through ccache when it is there: its cache (ccache's own place, or CCACHE_DIR)
# outlives the clone, and a run with an empty cache only fills it. Paths below the clone are
# hashed relative to it, so a fresh clone in the same place hits.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$root
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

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

# background_phases NAME COMMAND ; NAME COMMAND ...: runs the given phases one after the other
# behind the caller's back, at low priority, each into its own log (CPU work that fits beside the
# mostly waiting Wine phase). background_wait collects their times and failures and shows the log
# of each that failed.
bg_pid=
background_phases() {
  (
    # The phases may be shell functions (build), which nice cannot start: lower this subshell.
    renice -n 10 -p "$BASHPID" >/dev/null 2>&1
    while [ $# -gt 0 ]; do
      local name=$1 t0=$SECONDS args=() rc
      shift
      while [ $# -gt 0 ] && [ "$1" != ";" ]; do args+=("$1"); shift; done
      [ $# -gt 0 ] && shift
      "${args[@]}" >"$log_dir/phase-${name// /_}.log" 2>&1
      rc=$?
      echo "$name|$((SECONDS - t0))|$rc" >>"$log_dir/background-phases"
    done
  ) &
  bg_pid=$!
}
background_wait() {
  local name secs rc
  [ -n "$bg_pid" ] || return 0
  wait "$bg_pid"
  while IFS='|' read -r name secs rc; do
    echo "=== $name (beside the Wine phase)"
    if [ "$rc" != 0 ]; then
      tail -n 60 "$log_dir/phase-${name// /_}.log"
      echo "=== $name FAILED"
      status=1
    else
      tail -n 3 "$log_dir/phase-${name// /_}.log"
    fi
    timings+=("$name: $secs s (beside the Wine phase)")
  done <"$log_dir/background-phases"
}

# slowest N: the N slowest tests of every CTest run of this script, slowest first.
slowest() {
  cat "$log_dir"/ctest-*.log 2>/dev/null |
    sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) [ .*]*[A-Za-z* ]+ +([0-9.]+) sec$/\2 \1/p' |
    sort -rn | head -n "$1" | awk '{ printf "  %7.1f s  %s\n", $1, $2 }'
}

# counts LOG: prints "total failed" from CTest's summary line, or nothing.
counts() {
  grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$1" | tail -n1 |
    sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2 \1/'
}

# failed_tests PRESET: the names of the tests that failed in the preset's last CTest run.
failed_tests() {
  sed -n 's/^[0-9]*:\(.*\)$/\1/p' "build/$1/Testing/Temporary/LastTestsFailed.log" 2>/dev/null
}

# run_ctest PRESET [retry]: runs CTest and adds its counts to the totals. With "retry", tests that
# failed are run once more on their own; one that passes then counts as passed but is named in the
# summary, so an intermittent fault stays visible without sinking the whole run.
rerun_passed=()
run_ctest() {
  local out=$log_dir/ctest-$1.log rc
  ctest --preset "$1" -j "${ctest_jobs:-$jobs}" 2>&1 | tee "$out"
  rc=${PIPESTATUS[0]}
  local c total fail
  c=$(counts "$out")
  if [ -z "$c" ]; then
    [ "$rc" -ne 0 ] && failed=$((failed + 1))
    return "$rc"
  fi
  read -r total fail <<<"$c"
  if [ "$fail" -gt 0 ] && [ "${2:-}" = retry ]; then
    local first_failed
    first_failed=$(failed_tests "$1")
    echo "=== re-running the $fail failed test(s) once"
    ctest --preset "$1" --rerun-failed 2>&1 | tee "$out.rerun"
    rc=${PIPESTATUS[0]}
    local again still t
    again=$(counts "$out.rerun")
    if [ -n "$again" ]; then
      still=$(cut -d' ' -f2 <<<"$again")
      local still_failed=""
      [ "$still" -gt 0 ] && still_failed=$(failed_tests "$1")
      while IFS= read -r t; do
        [ -n "$t" ] && ! grep -qxF -- "$t" <<<"$still_failed" && rerun_passed+=("$t")
      done <<<"$first_failed"
      fail=$still
    fi
  fi
  passed=$((passed + total - fail))
  failed=$((failed + fail))
  return "$rc"
}

build() { cmake --preset "$1" "${launcher[@]}" >"$log_dir/configure-$1.log" 2>&1 ||
            { cat "$log_dir/configure-$1.log"; return 1; }
          cmake --build --preset "$1" -j "$jobs"; }

# Cheap and first: an include against the layers (DESIGN.md §2) fails the run before any build.
phase "layering check" bash scripts/check-layers.sh
phase "native build" build native
phase "native tests" run_ctest native
phase "native-asan build" build native-asan
phase "native-asan tests" run_ctest native-asan
phase "win64 build" build win64
background_phases "win32 build (compile only)" build win32 ";" \
  "fuzzers" env VANTORIX_CCACHE="${launcher[*]}" bash scripts/fuzz.sh "${VANTORIX_FUZZ_SECONDS:-10}"
. scripts/wine-session.sh
wine_tests() {
  # Lanes: the tests that need a display or the peers run as many at a time as tests/lanes.json
  # names lanes, one in each. Three on two cores: a lane's test mostly waits on its peers, its
  # timers and Wine's start and end of programs (about half of both cores went unused with two).
  local lanes
  lanes=$(grep -o '"id"' tests/lanes.json | wc -l)
  VANTORIX_KEEPALIVE_EXE=$root/build/win64/bin/vxdriver.exe wine_session_start "$lanes" || return 1
  # Test peers (servers on loopback) are started and stopped by the tests that use them, in
  # their lane's network namespace.
  # One test more than there are lanes: the lanes' tests mostly wait, and a core test under Wine
  # (CPU work) fits beside them.
  ctest_jobs=$((lanes + 1)) run_ctest win64 retry
  local rc=$?
  wine_session_stop
  return $rc
}
phase "win64 tests (Wine)" wine_tests
background_wait

echo
echo "Phase times:"
printf '  %s\n' "${timings[@]}"
echo "  whole run: $((SECONDS - run_start)) s"
echo
echo "Slowest tests:"
slowest 10
[ $status -ne 0 ] && [ $failed -eq 0 ] && failed=1
if [ ${#rerun_passed[@]} -gt 0 ]; then
  echo
  echo "Failed at first, passed when re-run (intermittent; look into them):"
  printf '  %s\n' "${rerun_passed[@]}"
fi
echo
echo "$passed passed, $failed failed"
exit $status
