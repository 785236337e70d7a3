#!/usr/bin/env bash
# The options dialog in the running program: each client's Options command opens it at that
# client's page, a second command brings up the same dialog, Tab and Control+Tab work inside it
# (real key strokes through the message loop), Cancel stores nothing, and OK reaches a client that
# is already open (a new ICMP data filler is what the next Ping sends). Saves a screenshot of each
# tab under build/screenshots/options/.
. "$(dirname "$0")/lib.sh"
out=$(cd "$VX_BIN/.." && pwd)/screenshots/options
mkdir -p "$out"
rm -f "$out"/*.bmp "$out"/*.png

dlg="Vantorix Options"
read_ctl() { vx_driver read "$dlg" "$1" | tr -d '\r'; }
is() { test "$("${@:2}" | tr -d '\r')" = "$1"; } # is WANTED COMMAND...: the command prints WANTED
focus_id() { vx_driver focus "$dlg" | tr -d '\r' | cut -d' ' -f1; }

vx_reg_reset
vx_reg_dword Diagnostic "Network Trace" 1
vx_reg_dword Settings "Always On Top" 0
vx_start "Client=Ping?Address=127.0.0.1?Packets=1?Packet Size=16?Timeout=2?TopLeftX=120?TopLeftY=80"
first=$VX_LAST_PID
check "main window" vx_wait_main
check "Ping opens" vx_driver wait "Ping - 127.0.0.1" 20000
for kind in WhoIs PortScanner; do
  vx_driver copydata VantorixWnd 100 "Client=$kind?TopLeftX=160?TopLeftY=120" >/dev/null
  vx_until 20 test -n "$(frame_title $kind)"
done

# ---- each client's Options command opens its page; a second one brings up the same dialog ------
for row in "Ping:0" "WhoIs:1" "PortScanner:2"; do
  kind=${row%%:*} page=${row##*:}
  title=$(frame_title "$kind")
  vx_driver command "$title" 33202
  check "$kind: Options opens" vx_driver wait "$dlg" 20000
  vx_until 10 is "$page" read_ctl 1100
  check "$kind: the dialog shows page $page ($(read_ctl 1100))" is "$page" read_ctl 1100
  vx_driver command "$title" 33202
  vx_driver send VantorixWnd 0 0 0 >/dev/null # the main window has handled the second request
  check "$kind: a second Options command brings up the same dialog" is 1 vx_driver count "$dlg"
  vx_driver press "$dlg" 2
  check "$kind: Cancel closes it" vx_driver gone "$dlg" 10000
done

# ---- Tab and Control+Tab, typed ----------------------------------------------------------------
ping=$(frame_title Ping)
vx_driver command "$ping" 33202
check "Options opens again" vx_driver wait "$dlg" 20000
vx_until 10 is 1110 focus_id
check "the General page's first control has the focus ($(focus_id))" is 1110 focus_id
vx_driver keys "$dlg" tab
vx_until 5 is 1111 focus_id
check "Tab moves to the history count ($(focus_id))" is 1111 focus_id
vx_driver keys "$dlg" shift+tab
vx_until 5 is 1110 focus_id
check "Shift+Tab moves back ($(focus_id))" is 1110 focus_id
vx_driver keys "$dlg" ctrl+shift+tab
vx_until 5 is 5 read_ctl 1100
check "Control+Shift+Tab from General shows File Locations ($(read_ctl 1100))" is 5 read_ctl 1100
vx_driver keys "$dlg" ctrl+tab
vx_until 5 is 0 read_ctl 1100
check "Control+Tab from File Locations wraps to General ($(read_ctl 1100))" is 0 read_ctl 1100

# Screenshots of the six tabs.
for page in 0 1 2 3 4 5; do
  vx_until 5 is "$page" read_ctl 1100
  check "screenshot of tab $page" vx_driver shot "$dlg" "Z:${out//\//\\}\\options-$page.bmp"
  vx_driver keys "$dlg" ctrl+tab
done

# ---- Cancel stores nothing ----------------------------------------------------------------------
vx_driver settext "$dlg" 1111 7
vx_driver settext "$dlg" 1135 0x5A
vx_driver press "$dlg" 2
check "Cancel closes the dialog" vx_driver gone "$dlg" 10000
check "Cancel stored no history count" test -z "$(vx_reg_query Settings "History Items")"
check "Cancel stored no filler" test -z "$(vx_reg_query Settings "ICMP Data Filler")"

# ---- OK reaches the open Ping client: the next run sends the new filler ------------------------
trace="$VX_DIR/Network.trace"
vx_driver command "$ping" 33200
vx_until 20 grep -q 'Echo Reply\|bytes' "$trace"
vx_until 20 is "127.0.0.1" vx_driver read "$ping" 2001
check "before OK the echo data is the default filler (no ZZZZ)" bash -c "! grep -q ZZZZZZZZ '$trace'"
vx_driver command "$ping" 33202
check "Options opens for OK" vx_driver wait "$dlg" 20000
vx_driver settext "$dlg" 1135 0x5A
vx_driver settext "$dlg" 1111 45
vx_driver press "$dlg" 1
check "OK closes the dialog" vx_driver gone "$dlg" 10000
check "OK stored the filler ($(vx_reg_query Settings "ICMP Data Filler"))" \
  test "$(vx_reg_query Settings "ICMP Data Filler")" = 0x5A
check "OK stored the history count clamped ($(vx_reg_query Settings "History Items"))" \
  test "$(vx_reg_query Settings "History Items")" = 0x1e
check "Always On Top was written when the dialog closed" test "$(vx_reg_query Settings "Always On Top")" = 0x0
vx_driver command "$ping" 33200
vx_until 20 grep -q ZZZZZZZZ "$trace"
check "the next Ping sends the new filler" grep -q ZZZZZZZZ "$trace"

python3 "$(dirname "$0")/bmp2png.py" "$out"/*.bmp && rm -f "$out"/*.bmp
check "six screenshots" test "$(ls "$out"/*.png 2>/dev/null | wc -l)" = 6
vx_driver command VantorixWnd 32700
vx_wait_exit "$first" 20
check "ends with 0" test "$VX_RC" = 0
vx_done
