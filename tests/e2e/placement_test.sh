#!/usr/bin/env bash
# Window placement per kind: the stored value, the command-line corners, bad stored values, and
# clients that run in the background.
. "$(dirname "$0")/lib.sh"

rect() { vx_driver rect "$1" | tr -d '\r'; }
# open_and_rect LINE TITLE: opens a client through the running instance and prints its rectangle.
open_and_rect() {
  vx_driver copydata VantorixWnd 100 "$1" >/dev/null
  vx_driver wait "$2" 20000 || return 1
  # The frame exists before it has been placed and shown; on a loaded machine that can take a while.
  local r i
  for i in $(seq 1 50); do
    r=$(rect "$2")
    [ "${r##* }" = 1 ] && break
    sleep 0.1
  done
  sleep 0.2
  rect "$2"
  vx_driver command "$2" 32700 >/dev/null
  vx_driver gone "$2" 10000
}

vx_reg_reset
vx_reg_sz Ping Windowplacement "0;1;-1;-1;-1;-1;100;50;500;350"
vx_start
first=$VX_LAST_PID
check "main window" vx_wait_main

r=$(open_and_rect "Client=Ping" Ping)
check "stored placement used ($r)" test "$r" = "100 50 500 350 1"

r=$(open_and_rect "Client=Ping?TopLeftX=10?TopLeftY=20" Ping)
check "corner override keeps the stored size ($r)" test "$r" = "10 20 410 320 1"

r=$(open_and_rect "Client=Ping?TopLeftX=10?TopLeftY=20?BottomRightX=300?BottomRightY=200" Ping)
check "both corners given ($r)" test "$r" = "10 20 300 200 1"

# Closing saved the last placement: a plain start comes back there.
r=$(open_and_rect "Client=Ping" Ping)
check "placement saved at close ($r)" test "$r" = "10 20 300 200 1"

for bad in "1;2;x" "" "0;1;-1;-1;-1;-1;50000;50000;50600;50400" "0;0;-1;-1;-1;-1;5;5;630;410" "0, 1, -1"; do
  vx_reg_sz Ping Windowplacement "$bad"
  r=$(open_and_rect "Client=Ping" Ping)
  check "bad stored placement '$bad' falls back to the default ($r)" test "$r" = "5 5 630 410 1"
done

# The Window List's default differs.
r=$(open_and_rect "Client=WindowList" WindowList)
check "Window List default placement ($r)" test "$r" = "5 5 560 380 1"

# A client in the background: hidden, not activated, left out of the window menus.
vx_driver copydata VantorixWnd 100 "Client=Time?Run In Background" >/dev/null
check "background client exists" vx_driver wait Time 20000
sleep 0.3
check "background client is hidden" test "$(rect Time | cut -d' ' -f5)" = 0

vx_driver command VantorixWnd 32700
vx_wait_exit "$first" 20
check "ends with 0" test "$VX_RC" = 0
vx_done
