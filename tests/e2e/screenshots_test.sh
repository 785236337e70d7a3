#!/usr/bin/env bash
# Opens one window of every kind and saves a screenshot of each under build/screenshots/, so that
# menus, bars and address fields can be looked at (the Window List last, with two clients open for it
# to list). Checks that each window opened and was captured, and that each capture shows a window
# (many colours, none covering nearly all of it).
. "$(dirname "$0")/lib.sh"
out=$(cd "$VX_BIN/.." && pwd)/screenshots
mkdir -p "$out"
rm -f "$out"/*.bmp "$out"/*.png

has_frame() { [ -n "$(frame_title "$1")" ]; }

vx_reg_reset
vx_start
first=$VX_LAST_PID
check "main window" vx_wait_main
kept=()
for kind in Ping TraceRoute Finger WhoIs QoD NSLookUp Time PortScanner NetInfo MailChecker Scheduler WindowList; do
  vx_driver copydata VantorixWnd 100 "Client=$kind?TopLeftX=120?TopLeftY=80" >/dev/null
  # The title is the kind, or the kind and what its first field shows (WhoIs names its server).
  vx_until 20 has_frame "$kind"
  title=$(frame_title "$kind")
  check "$kind window opens ($title)" test -n "$title"
  # The view may still set its first field, and with it the title, while the capture looks for the
  # window: each try takes the title shown at that moment.
  file=$(winepath -w "$out/$kind.bmp" 2>/dev/null || echo "Z:${out//\//\\}\\$kind.bmp")
  shoot() { local t; t=$(frame_title "$1") && [ -n "$t" ] && vx_driver shot "$t" "$2"; }
  check "$kind screenshot" vx_until 10 shoot "$kind" "$file"
  title=$(frame_title "$kind")
  check "$kind screenshot holds a window, not one colour" python3 "$(dirname "$0")/bmp2png.py" --check "$out/$kind.bmp"
  # Ping and Finger stay open until the Window List, the last, has been captured with their rows.
  case $kind in
    Ping | Finger) kept+=("$title") ;;
    *)
      vx_driver command "$title" 32700 >/dev/null
      vx_driver gone "$title" 10000
      ;;
  esac
done
for title in "${kept[@]}"; do vx_driver command "$title" 32700 >/dev/null; done
python3 "$(dirname "$0")/bmp2png.py" "$out"/*.bmp && rm -f "$out"/*.bmp
check "twelve screenshots" test "$(ls "$out"/*.png | wc -l)" = 12
vx_driver command VantorixWnd 32700
vx_wait_exit "$first" 20
check "ends with 0" test "$VX_RC" = 0
vx_done
