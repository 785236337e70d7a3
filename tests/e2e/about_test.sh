#!/usr/bin/env bash
# The About and Diagnostics dialogs in the running program (as root, so raw sockets work): the
# report holds every line in order with the time-to-live option supported and no empty line at the
# end, "Copy Info" puts the same text on the clipboard, each command brings up the one open dialog,
# "Program trace" switched on in the dialog makes the next traced operation write its line without
# a restart, Cancel stores nothing, "Allow Multiple Instances" counts from the next start on, and
# Help without the help page says so. Screenshots of both dialogs go to build/screenshots/dialogs/.
. "$(dirname "$0")/lib.sh"
out=$(cd "$VX_BIN/.." && pwd)/screenshots/dialogs
mkdir -p "$out"
rm -f "$out"/*.bmp "$out"/*.png

about="About Vantorix"
diag="Vantorix Diagnostics"
is() { test "$("${@:2}" | tr -d '\r')" = "$1"; } # is WANTED COMMAND...: the command prints WANTED
# A text as lines: CR LF (printed by the driver as CR CR LF) and a lone CR (a rich edit's paragraph
# end) each end one line.
lines() { perl -pe 's/\r*\n/\n/g; s/\r/\n/g'; }
report() { vx_driver text "$about" RICHEDIT50W | lines; }
clip() { vx_driver clipboard | lines; }
trace="$VX_DIR/Vantorix.trace"

vx_reg_reset
vx_start "Client=Ping?TopLeftX=120?TopLeftY=80"
check "main window" vx_wait_main
check "Ping opens" vx_driver wait "Ping" 20000
check "no program trace while the switch is off" test ! -e "$trace"

# ---- About: one dialog, the report of this machine ------------------------------------------------
vx_driver command Ping 33203
check "About opens" vx_driver wait "$about" 20000
vx_driver command Ping 33203
vx_driver send VantorixWnd 0 0 0 >/dev/null # the main window has handled the second request
check "a second About command brings up the same dialog" is 1 vx_driver count "$about"
vx_until 10 test -n "$(report | grep DLL)"

version=$(sed -n 's/^#define VANTORIX_VERSION_TEXT "\(.*\)"$/\1/p' "$VX_ROOT/src/platform/Version.h")
build=$(sed -n 's/^#define VANTORIX_BUILD_NUMBER \(.*\)$/\1/p' "$VX_ROOT/src/platform/Version.h")
date=$(sed -n 's/^#define VANTORIX_BUILD_DATE "\(.*\)"$/\1/p' "$VX_ROOT/src/platform/Version.h")
notice=$(sed -n 's/^#define VANTORIX_NOTICE_TEXT "\(.*\)"$/\1/p' "$VX_ROOT/src/platform/Version.h")
esc() { printf '%s' "$1" | sed 's/[][\.*^$()/]/\\&/g'; }
# One pattern per line of the report, in order.
patterns=(
  "^Vantorix Version $(esc "$version") Build $build \($(esc "$date")\)\$"
  "^$(esc "$notice")\$"
  '^$'
  '^Operating System:$'
  '^Windows Version [0-9]+\.[0-9]+ Build [0-9]+ .*$'
  '^$'
  '^Socket Stack:$'
  '^Socket Version: 1\.1$'
  '^Highest: [0-9]+\.[0-9]+$'
  '^Maximum Number of Sockets: [0-9]+$'
  '^Maximum UDP Datagram Size: [0-9]+$'
  '^Description: .+$'
  '^.*$'
  '^Raw sockets with IPPROTO_ICMP protocol are supported$'
  '^setsockopt\(\) \(level=IPPROTO_IP,optname=IP_TTL\) is supported$'
  '^$'
  "^DLL's:\$"
  '^ICMP\.DLL is supported$'
  '^INETMIB1\.DLL is supported$'
)
text=$(report)
mapfile -t got <<<"$text"
check "the report has ${#patterns[@]} lines (${#got[@]}):
$text" test "${#got[@]}" = "${#patterns[@]}"
for i in "${!patterns[@]}"; do
  check "report line $((i + 1)) \"${got[$i]}\" matches ${patterns[$i]}" \
    grep -Eq -- "${patterns[$i]}" <<<"${got[$i]}"
done
# The driver ends what it prints with one line feed of its own; before it comes the report's last letter.
last=$(vx_driver text "$about" RICHEDIT50W | tr -d '\r' | tail -c 2 | head -c 1)
check "the report ends with its last line, not a line break ('$last')" test "$last" = d

# ---- Copy Info: the same text on the clipboard ------------------------------------------------------
vx_driver press "$about" 1171
vx_until 10 test "$(clip)" = "$text"
check "Copy Info puts the report on the clipboard" test "$(clip)" = "$text"

check "About screenshot" vx_driver shot "$about" "Z:${out//\//\\}\\about.bmp"

# ---- Help without the help page beside the program: a message box says so -------------------------
vx_driver press "$about" 9 # IDHELP
check "About's Help says the help page is missing" vx_driver wait "Vantorix Help" 20000
vx_driver close "Vantorix Help"
check "the message box closes" vx_driver gone "Vantorix Help" 10000
vx_driver command Ping 57667
check "Help Topics says the help page is missing" vx_driver wait "Vantorix Help" 20000
vx_driver close "Vantorix Help"
vx_driver gone "Vantorix Help" 10000
vx_driver press "$about" 2
check "Close closes About" vx_driver gone "$about" 10000

# ---- Diagnostics: one dialog, the stored switches, Cancel stores nothing -----------------------------
vx_driver command Ping 33211
check "Diagnostics opens" vx_driver wait "$diag" 20000
vx_driver command Ping 33211
vx_driver send VantorixWnd 0 0 0 >/dev/null
check "a second Diagnostics command brings up the same dialog" is 1 vx_driver count "$diag"
for id in 1160 1161 1162 1163 1164; do
  check "switch $id shows its stored value (off)" is unchecked vx_driver read "$diag" "$id"
done
check "Diagnostics screenshot" vx_driver shot "$diag" "Z:${out//\//\\}\\diagnostics.bmp"
vx_driver check "$diag" 1161 1
vx_until 5 is checked vx_driver read "$diag" 1161
vx_driver press "$diag" 2
check "Cancel closes Diagnostics" vx_driver gone "$diag" 10000
check "Cancel stored nothing" test -z "$(vx_reg_query Diagnostic "Network Trace")"

# ---- OK: the program trace starts with the next traced operation, no restart -----------------------
vx_reg_dword Diagnostic "Disable High Resolution Timers" 1
vx_driver command Ping 33211
check "Diagnostics opens again" vx_driver wait "$diag" 20000
check "a stored switch shows checked" is checked vx_driver read "$diag" 1164
vx_driver check "$diag" 1160 1
vx_driver check "$diag" 1162 1
vx_until 5 is checked vx_driver read "$diag" 1162
vx_driver press "$diag" 1
check "OK closes Diagnostics" vx_driver gone "$diag" 10000
check "OK stored Program Trace" is 0x1 vx_reg_query Diagnostic "Program Trace"
check "OK stored Multiple Instances" is 0x1 vx_reg_query Diagnostic "Multiple Instances"
check "OK kept the timer switch" is 0x1 vx_reg_query Diagnostic "Disable High Resolution Timers"
check "OK stored the others as 0" is 0x0 vx_reg_query Diagnostic "No OLE"
vx_driver copydata VantorixWnd 100 "Client=Time?TopLeftX=160?TopLeftY=120" >/dev/null
vx_until 20 grep -q "CSDIThread::InitInstance" "$trace"
check "the next client's start is traced without a restart" grep -q "CSDIThread::InitInstance" "$trace"

# ---- Allow Multiple Instances: the running instance stays as it is, the next start runs apart -------
vx_start "Client=QoD?TopLeftX=200?TopLeftY=160"
second=$VX_LAST_PID
vx_until 20 is 2 vx_driver count VantorixWnd
check "the next start runs as an instance of its own" is 2 vx_driver count VantorixWnd
kill "$second" 2>/dev/null # the strays of this prefix are ended by the clean-up

python3 "$(dirname "$0")/bmp2png.py" "$out"/*.bmp && rm -f "$out"/*.bmp
vx_done
