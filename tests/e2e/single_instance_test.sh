#!/usr/bin/env bash
# Single instance: a second start hands its command line over (tag 100) and ends; with
# "Multiple Instances" both run.
. "$(dirname "$0")/lib.sh"

vx_reg_reset
vx_reg_dword Diagnostic "Program Trace" 1
vx_start
first=$VX_LAST_PID
check "first instance up" vx_wait_main

vx_run 20
check "second start without arguments ends with 0" test $? = 0
check "still one main window" test "$(vx_driver count VantorixWnd | tr -d '\r')" = 1
check "first instance got nothing" bash -c '! grep -q OnStartClient "$1"' _ "$VX_DIR/Vantorix.trace"

vx_run 20 'Client=Finger?Address=127.0.0.1'
check "second start with arguments ends with 0" test $? = 0
check "first instance got exactly the text" grep -qF 'OnStartClient() (#' "$VX_DIR/Vantorix.trace"
check "handed-over line is intact" grep -qE 'OnStartClient\(\) \(#[0-9]+: Client=Finger\?Address=127\.0\.0\.1\)'$'\r''$' \
  "$VX_DIR/Vantorix.trace"

# Hostile hand-overs: another tag, no terminating zero. Ignored, nothing crashes.
check "other tag refused" test "$(vx_driver copydata VantorixWnd 7 'Client=Ping' | tr -d '\r')" = 0
check "unterminated text refused" test "$(vx_driver copydata VantorixWnd 100 'Client=Ping' noterm | tr -d '\r')" = 0
check "own tag accepted" test "$(vx_driver copydata VantorixWnd 100 'Client=Ping' | tr -d '\r')" = 1
check "first instance still alive" kill -0 "$first"

vx_reg_dword Diagnostic "Multiple Instances" 1
vx_start
check "with Multiple Instances two main windows run" bash -c \
  'for i in $(seq 1 100); do [ "$("$0" "$1" count VantorixWnd | tr -d "\r")" = 2 ] && exit 0; sleep 0.1; done; exit 1' \
  "$VX_WINE" "$VX_BIN/vxdriver.exe"
vx_driver close VantorixWnd
vx_wait_exit "$first" 10
check "first ends with 0" test "$VX_RC" = 0
vx_wait_exit "$VX_LAST_PID" 10
check "second ends with 0" test "$VX_RC" = 0
vx_done
