#!/usr/bin/env bash
# Client windows: starting from command lines and second starts, transform, close filters,
# "Terminate With Last Client", and a clean end of every client thread (the 255-client limit is
# client_limit_test.sh).
. "$(dirname "$0")/lib.sh"

# wait_frames EXPECTED: waits up to 20 s until the sorted frame titles equal EXPECTED (lines)
wait_frames() {
  local want=$1 i
  for i in $(seq 1 200); do
    [ "$(frames)" = "$want" ] && return 0
    sleep 0.1
  done
  echo "frames now:"; frames
  return 1
}

vx_reg_reset
vx_reg_dword Diagnostic "Program Trace" 1
vx_start 'Client=Ping?Address=127.0.0.1'
first=$VX_LAST_PID
check "Ping window from the command line" wait_frames "Ping - 127.0.0.1"

# An argument with a blank reaches the program as one double-quoted command line.
vx_run 20 'Client=Finger?Address=local host'
check "quoted second start opens a Finger window in the first process" \
  wait_frames "$(printf 'Finger - local host\nPing - 127.0.0.1')"
# The hand-over is a sent message: when the second start has ended, the first has handled it.
vx_run 20 'Client=ping?Address=x'
check "Client=ping opens nothing" wait_frames "$(printf 'Finger - local host\nPing - 127.0.0.1')"

# Transform Ping -> TraceRoute (33002): same window, new kind.
check "transform command posted" vx_driver command "Ping - 127.0.0.1" 33002
check "Ping became TraceRoute" wait_frames "$(printf 'Finger - local host\nTraceRoute - 127.0.0.1')"
check "the transformed client kept index 1 and took kind 152" \
  grep -q 'OnSetActiveClient() (#[0-9]*: client 1, kind 152)' "$VX_DIR/Vantorix.trace"

# Close All Like This (33325) from a Ping window closes only the Ping windows.
vx_run 20 'Client=Ping?Address=a'
vx_run 20 'Client=Ping?Address=b'
check "two more Ping windows" wait_frames "$(printf 'Finger - local host\nPing - a\nPing - b\nTraceRoute - 127.0.0.1')"
vx_driver command "Ping - a" 33325
check "Close All Like This closed only Ping windows" \
  wait_frames "$(printf 'Finger - local host\nTraceRoute - 127.0.0.1')"

# Hostile messages: unknown client indexes, a close filter that is no kind.
# Sent, not posted: each has been handled when the next line runs.
vx_driver send VantorixWnd 0x8003 200 0 >/dev/null
vx_driver send VantorixWnd 0x8009 999 0 >/dev/null
vx_driver send VantorixWnd 0x8004 12345 0 >/dev/null
check "unknown indexes and filters change nothing" wait_frames "$(printf 'Finger - local host\nTraceRoute - 127.0.0.1')"

# Left click on the tray icon: a kind name in the setting starts that kind; a name that is no
# kind starts a Window List.
vx_reg_sz Settings "Left Click On Tray Icon" "No Such Kind"
vx_driver post VantorixWnd 0x8001 1 0x202
check "tray click with an unknown name starts a Window List" \
  wait_frames "$(printf 'Finger - local host\nTraceRoute - 127.0.0.1\nWindowList')"
vx_driver command "WindowList" 32700
vx_reg_sz Settings "Left Click On Tray Icon" "QoD"
vx_driver post VantorixWnd 0x8001 1 0x202
check "tray click with a kind name starts that kind" \
  wait_frames "$(printf 'Finger - local host\nQoD\nTraceRoute - 127.0.0.1')"
vx_driver command "QoD" 32700
vx_reg_sz Settings "Left Click On Tray Icon" "Last Active Client"

# Exit from the tray menu's command: every client ends, then the program, with exit code 0.
vx_driver command VantorixWnd 32700
vx_wait_exit "$first" 20
check "program ends with 0 after Exit" test "$VX_RC" = 0
check "no client window left" wait_frames ""

# Terminate With Last Client: closing the last client ends the program.
vx_reg_dword Settings "Terminate With Last Client" 1
vx_start 'Client=Time'
first=$VX_LAST_PID
check "Time window" wait_frames "Time"
vx_driver command "Time" 32700
vx_wait_exit "$first" 20
check "closing the last client ends the program (rc 0)" test "$VX_RC" = 0
vx_reg_dword Settings "Terminate With Last Client" 0

vx_done
