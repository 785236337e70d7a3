#!/usr/bin/env bash
# The view commands in the running program: "Use in" Ping from a WhoIs window turns that window
# into Ping, and with Shift a second window opens and the WhoIs window stays; Copy puts the field's
# selection on the clipboard; Find selects the matching row of a Ping list and Find Next moves on
# and reports the end; in a Finger reply Find selects the text and F3 moves on, Clear empties the
# pane, Edit File starts the configured editor with the file, the Font dialog's choice is applied
# and stored; a stored font is applied to a new window's pane and a malformed one gives the default.
. "$(dirname "$0")/lib.sh"
. "$VX_ROOT/tests/peers/peers.sh"
peer_start finger || exit 1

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

count_is() { [ "$(vx_driver count "$1" | tr -d '\r')" = "$2" ]; }

vx_reg_reset
# Smart WhoIs would choose the server itself and grey the server field.
vx_reg_dword WhoIs "Smart WhoIs" 0

# ---- Use in and Copy from a WhoIs window ----------------------------------------------------
vx_start 'Client=WhoIs?Server=ns1.example.net?TopLeftX=60?TopLeftY=100'
check "main window" vx_wait_main
W1="WhoIs - ns1.example.net"
check "WhoIs window" vx_driver wait "$W1" 20000
# F4 twice: the server field has the focus and its list is closed again.
check "focus into the server field" cmd "$W1" 33150
cmd "$W1" 33150
check "part of the server selected" vx_driver fieldsel "$W1" 2011 0 3
check "Copy" cmd "$W1" 57634
check "Copy put the selection on the clipboard" test "$(vx_driver clipboard | tr -d '\r')" = "ns1"
check "the whole server selected" vx_driver fieldsel "$W1" 2011 0 -1
check "Use in Ping" cmd "$W1" 33050
check "the WhoIs window turned into Ping with the host" vx_driver wait "Ping - ns1.example.net" 20000
check "no WhoIs window is left" vx_until 10 count_is "$W1" 0

vx_driver copydata VantorixWnd 100 'Client=WhoIs?Server=host2.example?TopLeftX=90?TopLeftY=130' >/dev/null
W2="WhoIs - host2.example"
check "second WhoIs window" vx_driver wait "$W2" 20000
cmd "$W2" 33150
cmd "$W2" 33150
vx_driver fieldsel "$W2" 2011 0 -1
check "Use in Ping with Shift" vx_driver shiftsend "$W2" $WM_COMMAND 33050 0
check "with Shift a new Ping window opens" vx_driver wait "Ping - host2.example" 20000
check "and the WhoIs window stays" count_is "$W2" 1

vx_driver copydata VantorixWnd 100 \
  'Client=Ping?Address=127.0.0.1-127.0.0.3?Packets=1?Activate=TRUE?TopLeftX=120?TopLeftY=160' >/dev/null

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

# ---- Find and F3 in a Finger reply, Clear, Edit File, Font ---------------------------------------
# The editor is a recorder that notes the command line it was started with, in this test's folder.
cp "$VX_BIN/vxrecorder.exe" "$VX_DIR/editor.exe"
vx_reg_sz Settings "Text Editor" "$(vx_winpath editor.exe)"
F="Finger - $PEER_FINGER_ADDR"
vx_driver copydata VantorixWnd 100 "Client=Finger?Server=$PEER_FINGER_ADDR?Query=$PEER_FINGER_USER?TopLeftX=180?TopLeftY=120" >/dev/null
check "Finger window" vx_driver wait "$F" 20000
check "Go" cmd "$F" 33200
check "the reply is in the pane" vx_until 30 grep -q "Testing Finger over loopback." <(pane "$F")
check "the run ended" vx_until 30 test "$(vx_driver button "$F" 33200 | tr -d '\r' | cut -d' ' -f1)" = enabled
sel() { vx_driver panesel "$F" | tr -d '\r'; }
# Searching starts at the selection: put it at the start. "lan" is in "Plan:" and in "plan.".
vx_driver panesel "$F" 0 0 >/dev/null
check "Find lan" find_text "$F" lan
check "the first match is selected" vx_until 10 grep -q " lan$" <(sel)
first=$(sel | cut -d' ' -f1)
check "close the Find dialog" close_find
check "F3" vx_driver keys "$F" f3
moved_past() { local s; s=$(sel); [ "${s##* }" = lan ] && [ "${s%% *}" -gt "$first" ]; }
check "F3 selected a later match ($first -> $(vx_until 10 moved_past; sel))" moved_past
check "Clear" cmd "$F" 33302
check "Clear emptied the pane" vx_until 10 test -z "$(pane "$F" | tr -d '[:space:]')"

check "Font opens the font dialog" vx_driver post "$F" $WM_COMMAND 33300 0
check "the Font dialog" vx_driver wait Font 10000
check "choose DejaVu Sans Mono" vx_driver choose Font 1136 "DejaVu Sans Mono"
check "OK" vx_driver press Font 1
check "the dialog closed" vx_driver gone Font 10000
check "the pane uses the chosen font" vx_until 10 test "$(vx_driver paneface "$F" | tr -d '\r')" = "DejaVu Sans Mono"
check "the font is stored for Finger" vx_until 10 grep -q ";DejaVu_Sans_Mono$" <(vx_reg_query Finger Font)


printf '127.0.0.1 localhost\r\n' >"$VX_DIR/hosts.txt"
check "the server field names a file" vx_driver settext "$F" 2011 "$(vx_winpath hosts.txt)"
# F4 twice: the server field has the focus and its list is closed again.
check "focus into the server field" cmd "$F" 33150
cmd "$F" 33150
F=$(frame_title Finger) # the title follows the field
check "Edit File" cmd "$F" 33318
check "the editor was started with the file" vx_until 20 grep -qF "hosts.txt" "$VX_DIR/recorder.txt"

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
