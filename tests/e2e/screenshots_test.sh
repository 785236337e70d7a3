#!/usr/bin/env bash
# Opens one window of every kind and saves a screenshot of each under build/screenshots/, so that
# menus, bars and address fields can be looked at. Checks that each window opened and was captured.
. "$(dirname "$0")/lib.sh"
out=$(cd "$VX_BIN/.." && pwd)/screenshots
mkdir -p "$out"
rm -f "$out"/*.bmp "$out"/*.png

vx_reg_reset
vx_start
first=$VX_LAST_PID
check "main window" vx_wait_main
for kind in Ping TraceRoute Finger WhoIs QoD NSLookUp Time PortScanner NetInfo MailChecker Scheduler WindowList; do
  vx_driver copydata VantorixWnd 100 "Client=$kind?TopLeftX=120?TopLeftY=80" >/dev/null
  # The title carries the address field's text where a kind fills it by itself (NSLookUp's
  # system-resolver type shows "Default DNS Server"): find the one frame by its kind's name.
  t=
  for _ in $(seq 1 100); do
    t=$(vx_driver list VantorixFrame | tr -d '\r' | grep -m1 -E "^$kind( - |\$)")
    [ -n "$t" ] && break
    sleep 0.2
  done
  sleep 0.3
  t=$(vx_driver list VantorixFrame | tr -d '\r' | grep -m1 -E "^$kind( - |\$)")
  t=${t:-$kind}
  check "$kind window opens" vx_driver wait "$t" 20000
  check "$kind screenshot" vx_driver shot "$t" "$(winepath -w "$out/$kind.bmp" 2>/dev/null || echo "Z:${out//\//\\}\\$kind.bmp")"
  vx_driver command "$t" 32700 >/dev/null
  vx_driver gone "$t" 10000
done
python3 "$(dirname "$0")/bmp2png.py" "$out"/*.bmp && rm -f "$out"/*.bmp
check "twelve screenshots" test "$(ls "$out"/*.png | wc -l)" = 12
vx_driver command VantorixWnd 32700
vx_wait_exit "$first" 20
check "ends with 0" test "$VX_RC" = 0
vx_done
