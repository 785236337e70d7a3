# Shared helpers of the end-to-end tests. Each test script is run by CTest with the build's bin
# directory as its argument, inside the Wine session of the test run (scripts/wine-session.sh);
# run alone, it makes a session of its own. Vantorix runs from a temporary copy of its directory.
set -uo pipefail
VX_BIN=$(cd "${1:?usage: $0 BIN_DIR}" && pwd)
VX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$VX_ROOT/scripts/wine-session.sh"
if [ -n "${VANTORIX_WINE_ENV:-}" ] && [ -f "$VANTORIX_WINE_ENV" ]; then
  . "$VANTORIX_WINE_ENV"
  vx_own_session=0
else
  wine_session_start >/dev/null || exit 1
  vx_own_session=1
fi
VX_WINE=$VANTORIX_WINE64
VX_DIR=$(mktemp -d /tmp/vantorix-e2e.XXXXXX)
cp "$VX_BIN/Vantorix.exe" "$VX_DIR/"
vx_pids=()

vx_cleanup() {
  # Close every main window this test may have left, then wait for our own processes.
  "$VX_WINE" "$VX_BIN/vxdriver.exe" close VantorixWnd >/dev/null 2>&1
  local p
  for p in "${vx_pids[@]}"; do
    for _ in $(seq 1 100); do kill -0 "$p" 2>/dev/null || break; sleep 0.05; done
    kill "$p" 2>/dev/null
  done
  rm -rf "$VX_DIR"
  [ "$vx_own_session" = 1 ] && wine_session_stop
}
trap vx_cleanup EXIT

# Windows path of a file in the test's program directory.
vx_winpath() { echo "Z:${VX_DIR//\//\\}\\$1"; }

vx_driver() { "$VX_WINE" "$VX_BIN/vxdriver.exe" "$@"; }

# Registry helpers on HKCU\Software\Ostrel\Vantorix.
VX_KEY='HKCU\Software\Ostrel\Vantorix'
vx_reg_reset() { "$VX_WINE" reg delete "$VX_KEY" /f >/dev/null 2>&1; return 0; }
vx_reg_dword() { "$VX_WINE" reg add "$VX_KEY\\$1" /v "$2" /t REG_DWORD /d "$3" /f >/dev/null 2>&1; }
vx_reg_sz() { "$VX_WINE" reg add "$VX_KEY\\$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null 2>&1; }
# Prints the data of one value ("" when missing).
vx_reg_query() {
  local out
  if [ -z "$2" ]; then
    out=$("$VX_WINE" reg query "$VX_KEY\\$1" /ve 2>/dev/null)
  else
    out=$("$VX_WINE" reg query "$VX_KEY\\$1" /v "$2" 2>/dev/null)
  fi
  printf '%s\n' "$out" | tr -d '\r' | grep -E 'REG_' | sed -E 's/^ *[^ ].*REG_[A-Z_]+ *//' | head -n1
}

# Starts Vantorix in the background with the given command line; its PID goes to vx_pids.
vx_start() {
  "$VX_WINE" "$VX_DIR/Vantorix.exe" "$@" >"$VX_DIR/stdout.$$.$RANDOM" 2>&1 &
  vx_pids+=($!)
  VX_LAST_PID=$!
}

# Runs Vantorix in the foreground (for starts that end by themselves), at most $1 seconds.
vx_run() {
  local secs=$1; shift
  timeout "$secs" "$VX_WINE" "$VX_DIR/Vantorix.exe" "$@"
}

# Waits for a main window; on failure shows what the program traced and which Wine processes run.
vx_wait_main() {
  vx_driver wait VantorixWnd 30000 && return 0
  echo "no main window after 30 s; trace and processes follow"
  cat "$VX_DIR/Vantorix.trace" 2>/dev/null
  ps -eo pid,etime,args | grep -E '\.exe|wine' | grep -v grep
  return 1
}

vx_wait_exit() { # PID SECONDS: waits for the process; its exit code goes to VX_RC ("timeout" if none)
  # Not in a command substitution: only this shell can collect its child's exit code.
  local pid=$1 secs=$2 i
  VX_RC=timeout
  for i in $(seq 1 $((secs * 20))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      VX_RC=$?
      return 0
    fi
    sleep 0.05
  done
}

# check DESCRIPTION COMMAND... and check_done, shared with the peers' self-test.
. "$VX_ROOT/tests/check.sh"
vx_done() { check_done; }
