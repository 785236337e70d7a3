#!/usr/bin/env bash
# The 255-client limit: 255 client threads open at once, a 256th request creates nothing and
# leaves a trace line, and Exit ends every one of them and then the program with exit code 0.
. "$(dirname "$0")/lib.sh"

count() { vx_driver list VantorixFrame | tr -d '\r' | grep -c '^Time$'; }
all_open() { [ "$(count)" = 255 ]; }

vx_reg_reset
vx_reg_dword Diagnostic "Program Trace" 1
vx_start
first=$VX_LAST_PID
check "main window" vx_wait_main
vx_driver command VantorixWnd 32957 255 >/dev/null
check "255 clients open" vx_until 240 all_open
vx_driver send VantorixWnd 0x111 32957 0 >/dev/null
check "the 256th creates nothing" test "$(count)" = 255
check "the 256th leaves a trace line" grep -q 'CVantorixWnd::NewClient() (#[0-9]*: Internal Error)' "$VX_DIR/Vantorix.trace"
vx_driver command VantorixWnd 32700
vx_wait_exit "$first" 90
check "ending 255 clients and the program exits with 0" test "$VX_RC" = 0
vx_done
