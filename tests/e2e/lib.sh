# Shared helpers of the end-to-end tests. Each test script is run by CTest with the build's bin
# directory as its argument, inside the Wine session of the test run (scripts/wine-session.sh), in
# the lane CTest gave it (scripts/lane-run); run alone, it makes a session of its own. Vantorix
# runs from a temporary folder of its own (its trace and data files are written beside it).
# VX_TIMES=1 prints, to stderr, the time since the script's start at each step of the harness.
set -uo pipefail
VX_T0=${EPOCHREALTIME/./}
vx_time() { # WHAT: one timestamped line when VX_TIMES is set
  [ -n "${VX_TIMES:-}" ] || return 0
  local t=$((${EPOCHREALTIME/./} - VX_T0))
  printf 'vx-time %4d.%03d %s\n' $((t / 1000000)) $((t % 1000000 / 1000)) "$*" >&2
}
VX_BIN=$(cd "${1:?usage: $0 BIN_DIR}" && pwd)
VX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$VX_ROOT/scripts/wine-session.sh"
if wine_session_join; then
  vx_own_session=0
else
  wine_session_start >/dev/null || exit 1
  vx_own_session=1
fi
VX_WINE=$VANTORIX_WINE64
VX_DIR=$(mktemp -d /tmp/vantorix-e2e.XXXXXX)
# A hard link where the file system allows it: the program is never written to.
ln "$VX_BIN/Vantorix.exe" "$VX_DIR/" 2>/dev/null || cp "$VX_BIN/Vantorix.exe" "$VX_DIR/"
vx_pids=()

# vx_kill_strays: kills every Vantorix.exe of this lane's prefix. A test that CTest stopped at its
# time limit never ran its clean-up; a program it left behind would take the next test's second
# start and answer in its place.
vx_kill_strays() {
  local p first
  for p in $(pgrep -if 'vantorix\.exe'); do
    # A Wine process's first argument is its program (padded with blanks). A process of another
    # lane may end between pgrep and this read: then it is no stray of ours.
    first=""
    { IFS= read -r -d '' first <"/proc/$p/cmdline"; } 2>/dev/null || [ -n "$first" ] || continue
    [[ ${first,,} =~ vantorix\.exe\ *$ ]] || continue
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    kill -9 "$p" 2>/dev/null
  done
  return 0
}
vx_kill_strays
vx_time "session joined"

vx_cleanup() {
  # Close every main window this test may have left, then wait for our own processes.
  "$VX_WINE" "$VX_BIN/vxdriver.exe" close VantorixWnd >/dev/null 2>&1
  local p
  for p in "${vx_pids[@]}"; do
    for _ in $(seq 1 100); do kill -0 "$p" 2>/dev/null || break; sleep 0.05; done
    kill "$p" 2>/dev/null
  done
  vx_kill_strays
  rm -rf "$VX_DIR"
  [ "$vx_own_session" = 1 ] && wine_session_stop
}
trap vx_cleanup EXIT

# Windows path of a file in the test's program directory.
vx_winpath() { echo "Z:${VX_DIR//\//\\}\\$1"; }

vx_driver() {
  local rc
  vx_time "driver $1 ${2:-}"
  "$VX_WINE" "$VX_BIN/vxdriver.exe" "$@"
  rc=$?
  vx_time "driver $1 done ($rc)"
  return $rc
}

# vx_until SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds (0) or
# SECONDS have passed (1, after one last try).
vx_until() {
  local limit=$((${EPOCHREALTIME/./} + $1 * 1000000))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "${EPOCHREALTIME/./}" -lt "$limit" ] || { "$@" >/dev/null 2>&1; return; }
    sleep 0.1
  done
}

# Registry helpers on HKCU\Software\Ostrel\Vantorix, through the driver (reg.exe takes about
# twice as long to start).
vx_reg_reset() { vx_driver reg delete >/dev/null 2>&1; return 0; }
vx_reg_dword() { vx_driver reg dword "$1" "$2" "$3" >/dev/null 2>&1; }
vx_reg_sz() { vx_driver reg sz "$1" "$2" "$3" >/dev/null 2>&1; }
# Prints the data of one value ("" when missing; the key's default value when NAME is empty).
vx_reg_query() { vx_driver reg query "$1" "$2" 2>/dev/null | tr -d '\r'; }

# Starts Vantorix in the background with the given command line; its PID goes to vx_pids.
vx_start() {
  vx_time "start $*"
  "$VX_WINE" "$VX_DIR/Vantorix.exe" "$@" >"$VX_DIR/stdout.$$.$RANDOM" 2>&1 &
  vx_pids+=($!)
  VX_LAST_PID=$!
}

# Runs Vantorix in the foreground (for starts that end by themselves), at most $1 seconds.
vx_run() {
  local secs=$1 rc; shift
  vx_time "run $*"
  timeout "$secs" "$VX_WINE" "$VX_DIR/Vantorix.exe" "$@"
  rc=$?
  vx_time "run done ($rc)"
  return $rc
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
      vx_time "exit of $pid seen ($VX_RC)"
      return 0
    fi
    sleep 0.05
  done
}

# The titles of the open client frames, sorted, one a line.
frames() { vx_driver list VantorixFrame | tr -d '\r' | sort; }
# frame_title KIND: the title of the open frame of that kind (its name, maybe " - " and more).
frame_title() { vx_driver list VantorixFrame | tr -d '\r' | grep -E "^$1( - .*)?\$" | head -n1; }
# The text of the first rich edit / status bar inside the window titled $1, without CRs.
pane() { vx_driver text "$1" RICHEDIT50W | tr -d '\r'; }
status() { vx_driver text "$1" msctls_statusbar32 | tr -d '\r'; }
# The result rows of the PortScanner's semicolon-delimited results file NAME, without CRs.
scan_rows() { sed -n '/^Address;Host;Port;Protocol;Service;Data;/,$p' "$VX_DIR/$1" | tail -n +2 | tr -d '\r'; }

# icmp_command CLIENT OUT TYPE KEYS...: the command line of an unattended Ping or TraceRoute run
# with the given extra keys that writes results file OUT (a name in the program directory).
icmp_command() {
  local client=$1 out=$2 type=$3; shift 3
  local keys
  keys=$(IFS='?'; echo "$*")
  echo "Client=$client?$keys?Output File=$(vx_winpath "$out")?Output Type=$type?Activate?Quit Vantorix"
}
# ping_launch COMMAND-LINE: how a script starts a Ping run and waits for its end (here: in this
# session, for up to 120 s); a script that runs the program elsewhere defines its own.
ping_launch() { vx_run 120 "$1"; }
# ping_run OUT TYPE KEYS...: one unattended Ping into OUT, its exit code checked.
ping_run() {
  ping_launch "$(icmp_command Ping "$@")"
  local rc=$?
  check "the run writing $1 ends with 0 (rc $rc)" test "$rc" = 0
}
# icmp_rows NAME: the lines of an ICMP results file after its parameter lines, without CRs.
icmp_rows() { tr -d '\r' <"$VX_DIR/$1" | sed -n '/^Mode: /,$p' | sed 1,2d; }

# check DESCRIPTION COMMAND... and check_done, shared with the peers' self-test.
. "$VX_ROOT/tests/check.sh"
vx_done() { check_done; }

# The event log's records (Scheduler.log in the program directory) in file order, one a line:
# code|name|text1|text2|text3. Read here with a reader of the tests' own, so a fault in the
# program's reader cannot hide one in its writer.
events() {
  python3 - "$VX_DIR/Scheduler.log" <<'PY'
import struct, sys
try:
    data = open(sys.argv[1], 'rb').read()
except OSError:
    sys.exit(0)
def text(b):
    return b.split(b'\0', 1)[0].decode('latin-1')
for i in range(0, len(data) - 1023, 1024):
    r = data[i:i + 1024]
    t, code = struct.unpack('<II', r[:8])
    print('|'.join([str(code), text(r[8:64]), text(r[64:384]), text(r[384:704]), text(r[704:1024])]))
PY
}
