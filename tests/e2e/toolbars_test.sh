#!/usr/bin/env bash
# The user's bars under Wine: a stored layout comes back (and what a hand-edited store holds that
# cannot be right is left out), a bar hidden by its command stays hidden after a restart, a deleted
# bar's values go at the next save, and a Ping whose host field is on no bar still takes "Address="
# from its command line and runs.
. "$(dirname "$0")/lib.sh"

custom() { vx_reg_dword Ping-Custom "Bar#$1 ID" "$2"; vx_reg_sz Ping-Custom "Bar#$1 Name" "$3"; vx_reg_sz Ping-Custom "Bar#$1 Controls" "$4"; }
on_bars() { vx_driver button Ping "$1" >/dev/null; }

# ---- The host field on no bar: "Address=" still reaches the run ----------------------------------
vx_reg_reset
custom 1 400 Standard "33200;0;0|33201;0;0"
ping_run nohost.txt "Text File" Address=127.0.0.1 Packets=1 Timeout=2
check "the run without a host field pinged 127.0.0.1" grep -q "^#1 127.0.0.1 .*Echo Reply" "$VX_DIR/nohost.txt"
check "its layout was kept" test "$(vx_reg_query Ping-Custom 'Bar#1 Controls')" = "33200;0;0|33201;0;0"

# ---- A stored layout, with values that cannot be right ------------------------------------------
vx_reg_reset
custom 1 400 Mine "2001;150;1|0;0;0|33200;0;0"
custom 3 402 Spare ""
custom 4 -300 Font "33201;0;0" # 33600 - 300 would be the Font command
custom 5 404 Wide "2050;100000;1"
vx_start
first=$VX_LAST_PID
check "main window" vx_wait_main
vx_driver copydata VantorixWnd 100 "Client=Ping" >/dev/null
check "Ping opens" vx_driver wait Ping 20000
check "Go is on the restored bar" vx_until 10 on_bars 33200
check "Stop is on no bar (only the bad bar had it)" test "$(on_bars 33201; echo $?)" = 1
check "the empty bar shows its placeholder" on_bars 34101
check "Help Topics of the default bar is not there" test "$(on_bars 57667; echo $?)" = 1

# Hide the spare bar through its command, then close: the layout is saved.
vx_driver send Ping 273 34002 0 >/dev/null
vx_driver command Ping 32700 >/dev/null
check "Ping closes" vx_driver gone Ping 10000
check "the bar with id -300 is gone from the store" test -z "$(vx_reg_query Ping-Custom 'Bar#4 ID')"
check "the restored bar is saved as it was" \
  test "$(vx_reg_query Ping-Custom 'Bar#1 Controls')" = "2001;150;1|0;0;0|33200;0;0"
check "the wide field was clamped" test "$(vx_reg_query Ping-Custom 'Bar#5 Controls')" = "2050;600;1"
order=$(for i in 0 1 2; do vx_reg_query "Ping-Bar$i" BarID; done | tr '\n' ' ')
check "three bars in order ($order)" test "$order" = "0x190 0x192 0x194 "
check "the spare bar is stored hidden" test "$(vx_reg_query Ping-Bar1 Visible)" = 0x0

# ---- After a restart the hidden bar stays hidden ------------------------------------------------
vx_driver copydata VantorixWnd 100 "Client=Ping" >/dev/null
check "Ping opens again" vx_driver wait Ping 20000
check "Go is back" vx_until 10 on_bars 33200
vx_driver command Ping 32700 >/dev/null
check "Ping closes again" vx_driver gone Ping 10000
check "the spare bar is still hidden" test "$(vx_reg_query Ping-Bar1 Visible)" = 0x0

# ---- The customize dialog: New and Reset All survive a restart; screenshots ---------------------
out=$(cd "$VX_BIN/.." && pwd)/screenshots/toolbars
mkdir -p "$out"
winfile() { winepath -w "$out/$1" 2>/dev/null || echo "Z:${out//\//\\}\\$1"; }
vx_driver copydata VantorixWnd 100 "Client=Ping" >/dev/null
check "Ping opens for customising" vx_driver wait Ping 20000
check "its bars are there" vx_until 10 on_bars 33200
vx_driver command Ping 34100 >/dev/null
check "Customize opens the dialog" vx_driver wait "Customize Toolbar" 10000
check "screenshot of the Commands page" vx_until 10 vx_driver shot "Customize Toolbar" "$(winfile commands.bmp)"
vx_driver keys "Customize Toolbar" ctrl+tab >/dev/null
check "New makes a bar" vx_driver click "Customize Toolbar" 4821
check "the new bar shows its placeholder" vx_until 10 on_bars 34101
check "screenshot of the Toolbars page" vx_driver shot "Customize Toolbar" "$(winfile toolbars.bmp)"
vx_driver close "Customize Toolbar" >/dev/null
check "screenshot of the customised bars" vx_until 10 vx_driver shot Ping "$(winfile bars.bmp)"
vx_driver command Ping 32700 >/dev/null
check "Ping closes after New" vx_driver gone Ping 10000
check "the new bar took the first free id, 401" test "$(vx_reg_query Ping-Custom 'Bar#2 ID')" = 0x191
check "and is named New Toolbar" test "$(vx_reg_query Ping-Custom 'Bar#2 Name')" = "New Toolbar"
for f in commands toolbars bars; do
  check "$f screenshot holds a picture" python3 "$(dirname "$0")/bmp2png.py" --check "$out/$f.bmp"
done

vx_driver copydata VantorixWnd 100 "Client=Ping" >/dev/null
check "Ping opens for Reset All" vx_driver wait Ping 20000
check "the new bar is back after the restart" vx_until 10 on_bars 34101
vx_driver command Ping 34100 >/dev/null
check "the dialog opens again" vx_driver wait "Customize Toolbar" 10000
vx_driver keys "Customize Toolbar" ctrl+tab >/dev/null
check "Reset All" vx_driver click "Customize Toolbar" 4825
check "the default bars are back (Help Topics)" vx_until 10 on_bars 57667
vx_driver close "Customize Toolbar" >/dev/null
vx_driver command Ping 32700 >/dev/null
check "Ping closes after Reset All" vx_driver gone Ping 10000
check "only the two default bars are stored" test "$(vx_reg_query Ping-Summary Bars)" = 0x2
check "the user's bars are gone from the store" test -z "$(vx_reg_query Ping-Custom 'Bar#5 ID')$(vx_reg_query Ping-Custom 'Bar#3 ID')"

vx_driver command VantorixWnd 32700
vx_wait_exit "$first" 20
check "ends with 0" test "$VX_RC" = 0
vx_done
