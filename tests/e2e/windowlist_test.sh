#!/usr/bin/env bash
# The Window List in the running program: its rows (a client in the background by its kind, never
# the list itself), the row it selects after the last row's client ended, a click that switches
# (and closes the list with Close On Switch), Ctrl+W bringing up the one Window List instead of a
# second, and "Close On Start=0" on its command line keeping it open after New without changing
# the stored setting.
. "$(dirname "$0")/lib.sh"

WL=WindowList
rows() { vx_driver cells "$WL" 0 | tr -d '\r'; }
has_rows() { [ "$(rows)" = "$1" ]; }
selected_is() { [ "$(vx_driver selected "$WL" 0 | tr -d '\r')" = "$1" ]; }
front_is() { [ "$(vx_driver front | tr -d '\r')" = "$1" ]; }
topmost_is() { [ "$(vx_driver topmost "$WL" | tr -d '\r')" = "$1" ]; }
start_client() { vx_driver copydata VantorixWnd 100 "$1" >/dev/null; }
frame_count_is() { [ "$(vx_driver count "$1" | tr -d '\r')" = "$2" ]; }
# Sends a message and waits until it has been handled (its result is not wanted).
send() { vx_driver send "$@" >/dev/null; }

# settle: the Window List's thread has handled every message posted to it so far, and whatever
# those posted in turn. Always On Top is toggled twice, each time waiting for the frame to show it:
# a close already on its way is carried out before the second toggle, which then never shows.
settle() {
  local was
  was=$(vx_driver topmost "$WL" | tr -d '\r')
  vx_driver command "$WL" 33207 >/dev/null && vx_until 10 topmost_is $((1 - was)) &&
    vx_driver command "$WL" 33207 >/dev/null && vx_until 10 topmost_is "$was"
}

vx_reg_reset
vx_reg_dword Diagnostic "Program Trace" 1
vx_start 'Client=Finger?Address=one?TopLeftX=60?TopLeftY=100'
first=$VX_LAST_PID
check "main window" vx_wait_main
check "first client" vx_driver wait "Finger - one" 20000
# Started one after the other: the list shows them in that order.
start_client 'Client=Finger?Address=two?TopLeftX=90?TopLeftY=130'
start_client 'Client=QoD?Address=quiet?Run In Background'
start_client 'Client=Ping?Address=three?TopLeftX=120?TopLeftY=160'
start_client 'Client=Finger?Address=four?TopLeftX=150?TopLeftY=190'
# A limit, not a wait: on a loaded machine one start was seen to take over 20 s.
for t in "Finger - two" "QoD - quiet" "Ping - three" "Finger - four"; do
  check "client $t" vx_driver wait "$t" 60000
done

# Away from the screen's middle, where the pointer rests: hovering selects rows (track select).
start_client 'Client=WindowList?TopLeftX=700?TopLeftY=560'
check "Window List opens" vx_driver wait "$WL" 20000
five=$(printf '%s\n' "Finger - one" "Finger - two" "QoD - Running in background" "Ping - three" "Finger - four")
check "five rows: every other client, the background one by its kind, never the list itself" \
  vx_until 20 has_rows "$five"

# Del on the last row ends its client; the main window then has the list refreshed, and the
# remembered row, gone now, becomes the new last row.
check "the last row can be selected" vx_driver select "$WL" 0 4
check "the last row is selected" selected_is 4
check "Del typed into the Window List" vx_driver keys "$WL" delete
check "Del ended the last row's client" vx_driver gone "Finger - four" 20000
four=$(printf '%s\n' "Finger - one" "Finger - two" "QoD - Running in background" "Ping - three")
check "four rows remain" vx_until 20 has_rows "$four"
check "the refresh selected the new last row" vx_until 10 selected_is 3
check "F5 typed into the Window List" vx_driver keys "$WL" f5
check "F5 keeps the selected row" vx_until 10 selected_is 3

# A click switches to the row's client; with Close On Switch (stored on by default) the list goes.
check "click on the first row" vx_driver clickrow "$WL" 0 0
check "the clicked row's client is in front" vx_until 10 front_is "Finger - one"
check "Close On Switch closed the Window List" vx_driver gone "$WL" 10000
check "Close On Switch is stored on" test "$(vx_reg_query WindowList "Close On Switch")" = 0x1

# Switched off from the menu, the list stays after the click.
start_client 'Client=WindowList'
check "Window List opens again" vx_driver wait "$WL" 20000
check "the rows are there" vx_until 20 has_rows "$four"
check "Close On Switch toggled off" send "$WL" 0x0111 33213 0
check "click on the second row" vx_driver clickrow "$WL" 0 1
check "the clicked row's client is in front" vx_until 10 front_is "Finger - two"
check "the Window List handled what followed the click" settle
check "without Close On Switch the Window List stays" frame_count_is "$WL" 1

# Ctrl+W in a client brings up the one Window List, the same window, instead of making another.
handle=$(vx_driver hwnd "$WL" | tr -d '\r')
check "Ctrl+W typed into a client" vx_driver keys "Finger - one" ctrl+w
check "the Window List is in front" vx_until 10 front_is "$WL"
check "still one Window List" frame_count_is "$WL" 1
check "the same Window List" test "$(vx_driver hwnd "$WL" | tr -d '\r')" = "$handle"
check "the more ... request brings up the same one" send VantorixWnd 0x800A 32719 0
check "still the same Window List" test "$(vx_driver hwnd "$WL" | tr -d '\r')" = "$handle"
vx_driver command "$WL" 32700 >/dev/null
check "Window List closed" vx_driver gone "$WL" 10000
check "the menu's Close On Switch is stored" test "$(vx_reg_query WindowList "Close On Switch")" = 0x0

# New from the Window List: with Close On Start stored on, the list goes; started with
# "Close On Start=0" it stays, and the stored setting is what it was.
vx_reg_dword WindowList "Close On Launch" 1
for case in "Client=WindowList|0" "Client=WindowList?Close On Start=0|1"; do
  line=${case%|*} stays=${case#*|}
  start_client "$line"
  check "$line: Window List opens" vx_driver wait "$WL" 20000
  # Sent: when it returns the new client is asked for and any close of the list is posted.
  check "$line: New Finger" send "$WL" 0x0111 32953 0
  check "$line: the new client opened" vx_driver wait "Finger" 20000
  if [ "$stays" = 1 ]; then
    check "$line: the Window List handled what followed New" settle
    check "$line: the Window List stays after New" frame_count_is "$WL" 1
    vx_driver command "$WL" 32700 >/dev/null
  fi
  check "$line: Window List gone" vx_driver gone "$WL" 10000
  vx_driver command "Finger" 32700 >/dev/null
  check "$line: the new client closed" vx_driver gone "Finger" 10000
  check "$line: Close On Launch stays stored on" test "$(vx_reg_query WindowList "Close On Launch")" = 0x1
done

vx_driver command VantorixWnd 32700
vx_wait_exit "$first" 20
check "ends with 0" test "$VX_RC" = 0
vx_done
