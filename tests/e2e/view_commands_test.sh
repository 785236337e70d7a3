#!/usr/bin/env bash
# The view commands in the running program: Find selects the matching row of a Ping list and Find
# Next moves on and reports the end; a stored font is applied to a new window's pane and a
# malformed one gives the default.
. "$(dirname "$0")/lib.sh"

WM_COMMAND=0x111
cmd() { vx_driver send "$1" $WM_COMMAND "$2" 0 >/dev/null; }
selected_is() { [ "$(vx_driver selected "$1" 0 | tr -d '\r')" = "$2" ]; }
status_is() { [ "$(status "$1")" = "$2" ]; }
# Find: opens the dialog of the window titled $1, searches for $2 and leaves the dialog open.
find_text() {
  cmd "$1" 33308 && vx_driver wait Find 10000 && vx_driver settext Find 1190 "$2" &&
    vx_driver send Find $WM_COMMAND 1 0 >/dev/null
}
close_find() { vx_driver send Find $WM_COMMAND 2 0 >/dev/null && vx_driver gone Find 10000; }

vx_reg_reset

vx_start 'Client=Ping?Address=127.0.0.1-127.0.0.3?Packets=1?Activate=TRUE?TopLeftX=120?TopLeftY=160'
check "main window" vx_wait_main

# ---- Find in a Ping list -----------------------------------------------------------------------
P="Ping - 127.0.0.1-127.0.0.3"
check "Ping window" vx_driver wait "$P" 20000
three_rows() { [ "$(vx_driver cells "$P" 0 | tr -d '\r' | grep -c '127\.0\.0\.')" -ge 3 ]; }
check "three rows" vx_until 30 three_rows
check "Go is enabled again: the run ended" vx_until 30 test "$(vx_driver button "$P" 33200 | tr -d '\r' | cut -d' ' -f1)" = enabled
check "Find 127.0.0.2" find_text "$P" 127.0.0.2
check "the second row is selected" vx_until 10 selected_is "$P" 1
close_find
check "Find 127.0.0" find_text "$P" 127.0.0
close_find
# The search went on from the selected row: 127.0.0.2 matches itself again (a new text starts at
# the selection), then Find Next moves on to the third row and past the end. (Ping has no F3 key;
# the command is the same.)
check "the new text starts at the selected row" vx_until 10 selected_is "$P" 1
check "Find Next" cmd "$P" 33309
check "Find Next moved to the third row" vx_until 10 selected_is "$P" 2
check "Find Next again" cmd "$P" 33309
check "past the last match" vx_until 10 status_is "$P" "Passed the end of the file"
check "the last match stays selected" selected_is "$P" 2

# ---- A stored font is applied at the next start -------------------------------------------------
vx_reg_sz Finger Font "0;-16;0;0;0;700;0;0;0;0;3;2;1;49;Courier_New"
vx_driver copydata VantorixWnd 100 'Client=Finger?Address=fonthost?TopLeftX=210?TopLeftY=250' >/dev/null
check "Finger window for the font" vx_driver wait "Finger - fonthost" 20000
check "its pane uses the stored font" test "$(vx_driver paneface "Finger - fonthost" | tr -d '\r')" = "Courier New"
vx_reg_sz Finger Font "0;-11;0;0;0;400;0;0;0;0;3;2;1;34;This_face_name_is_much_longer_than_a_font_allows"
vx_driver copydata VantorixWnd 100 'Client=Finger?Address=badfont?TopLeftX=240?TopLeftY=280' >/dev/null
check "Finger window for a malformed font" vx_driver wait "Finger - badfont" 20000
check "a malformed font gives the default" \
  test "$(vx_driver paneface "Finger - badfont" | tr -d '\r')" = "Microsoft Sans Serif"

vx_done
