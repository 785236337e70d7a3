#!/usr/bin/env bash
# Bad surroundings: settings of the wrong type, a trace file that cannot be created, no display.
. "$(dirname "$0")/lib.sh"

# "Program Trace" stored as a string reads as its default (off): no trace file.
vx_reg_reset
vx_reg_sz Diagnostic "Program Trace" 1
vx_start
check "starts with a wrongly typed flag" vx_wait_main
vx_driver close VantorixWnd
vx_wait_exit "$VX_LAST_PID" 10
check "ends with 0" test "$VX_RC" = 0
check "no trace written for a string flag" test ! -e "$VX_DIR/Vantorix.trace"

# A trace file that cannot be created (a directory holds its name): lines are dropped, the
# program runs on and ends normally.
vx_reg_dword Diagnostic "Program Trace" 1
mkdir "$VX_DIR/Vantorix.trace"
vx_start
check "starts although the trace cannot be created" vx_wait_main
vx_driver close VantorixWnd
vx_wait_exit "$VX_LAST_PID" 10
check "ends with 0 without its trace" test "$VX_RC" = 0
rmdir "$VX_DIR/Vantorix.trace"

# No display at all: the program says so and ends instead of living on without a window.
nodisp=$(mktemp -d /tmp/vantorix-nodisplay.XXXXXX)
out=$(env -u DISPLAY WINEPREFIX="$nodisp/prefix" WINEDEBUG=-all \
      WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d" \
      timeout 120 "$VX_WINE" "$VX_DIR/Vantorix.exe" 2>&1)
rc=$?
WINEPREFIX="$nodisp/prefix" "$VANTORIX_WINESERVER" -k 2>/dev/null
WINEPREFIX="$nodisp/prefix" "$VANTORIX_WINESERVER" -w 2>/dev/null
rm -rf "$nodisp"
check "no display: ends by itself with a failure code (rc=$rc)" test "$rc" = 1
check "no display: says why" grep -q "cannot create its main window" <<<"$out"
vx_done
