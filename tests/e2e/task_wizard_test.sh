#!/usr/bin/env bash
# The Task Wizard end to end, driven like a user: Add Task runs the wizard through its pages and
# adds a Ping once at a time a few seconds ahead, which the scheduler then runs (its results file
# appears); Properties of that task changes its time and keeps its last run; a second Scheduler
# request brings up the open one; an Add cancelled after looking at the weekly and monthly pages
# writes nothing. Each page is captured under
# build/screenshots/wizard/ so it can be looked at.
. "$(dirname "$0")/lib.sh"
out=$(cd "$VX_BIN/.." && pwd)/screenshots/wizard
mkdir -p "$out"
rm -f "$out"/*.bmp "$out"/*.png

vx_reg_reset
vx_reg_dword Diagnostic "Program Trace" 1

W="Task Wizard"
NEXT=12324
BACK=12323
FINISH=12325
CANCEL=2
crlf() { sed 's/$/\r/'; }
# An empty task pair, so the new task is number 1.
printf '# Scheduler Configuration File\n# Last Update: Sunday, January 04, 2026 10:00:00\n#\n' | crlf >"$VX_DIR/Scheduler.dat"
cp "$VX_DIR/Scheduler.dat" "$VX_DIR/Scheduler.da2"

shoot() { # NAME: the wizard as it stands
  local file
  file=$(winepath -w "$out/$1.bmp" 2>/dev/null || echo "Z:${out//\//\\}\\$1.bmp")
  check "screenshot of the $1 page" vx_until 10 vx_driver shot "$W" "$file"
  check "the $1 capture shows a window, not one colour" python3 "$(dirname "$0")/bmp2png.py" --check "$out/$1.bmp"
}
drive() { vx_driver "$1" "$W" "${@:2}" >/dev/null || echo "  (driver: $* failed)"; }
wizard_open() { vx_driver wait "$W" 20000; }
wizard_gone() { vx_driver gone "$W" 20000; }
task_line() { grep -a '^1 ' "$VX_DIR/Scheduler.dat" | tr -d '\r'; }
status_line() { grep -a '^1 ' "$VX_DIR/Scheduler.da2" | tr -d '\r'; }

vx_start
vx_wait_main || exit 1
vx_driver copydata VantorixWnd 100 "Client=Scheduler?TopLeftX=120?TopLeftY=80" >/dev/null
scheduler_open() { frames | grep -q '^Scheduler'; }
check "the Scheduler window opens" vx_until 30 scheduler_open
title=$(frames | grep '^Scheduler' | head -1)
manager() { vx_driver cells "$title" 0 | tr -d '\r'; }
has_add_row() { manager | grep -q '^Add Task'; }
check "the Task Manager shows its Add Task row" vx_until 20 has_add_row
# A second Scheduler request brings up this one: a second window's deletes would renumber the tasks
# this one shows. (Checked at the end, long after a second window would have shown itself.)
handle=$(vx_driver hwnd "$title" | tr -d '\r')
vx_driver copydata VantorixWnd 100 "Client=Scheduler" >/dev/null

# ---- Add: the whole wizard --------------------------------------------------------------------
vx_driver command "$title" 33338 >/dev/null
check "Add Task opens the wizard" wizard_open
shoot welcome
check "welcome: Back is greyed" grep -q disabled <<<"$(vx_driver read "$W" $BACK)"
drive click $NEXT
check "client page: Ping is the default client" test "$(vx_driver read "$W" 1072 | tr -d '\r')" = Ping
drive settext 1081 "Wizard ping"
check "client page: Daily is chosen" test "$(vx_driver read "$W" 1060 | tr -d '\r')" = checked
shoot client
drive click $NEXT
# Once at a moment a little ahead, on that moment's date (so midnight cannot move it a day on).
due=$(($(date +%s) + 45))
due_time=$(date -d "@$due" +%H:%M:%S)
due_date=$(date -d "@$due" +%m/%d/%Y)
drive click 1060
check "daily page: the time is set" vx_driver settime "$W" 1079 "$due_time"
check "daily page: the date is set" vx_driver settime "$W" 1080 "$due_date"
shoot daily
drive click $NEXT
result="$(vx_winpath wizard.txt)"
add_parameter() { # KEY VALUE FORM(list|text|number)
  drive choose 1072 "$1"
  case $3 in
    list) drive choose 1073 "$2" ;;
    text) drive settext 1081 "$2" ;;
    number) drive settext 1082 "$2" ;;
  esac
  drive click 1087
}
add_parameter Activate TRUE list
add_parameter Address 127.0.0.1 text
add_parameter Packets 1 number
add_parameter "Output File" "$result" text
add_parameter "Output Type" "Text File" list
add_parameter "Quit Vantorix" FALSE list
add_parameter "Quit Client" TRUE list
drive choose 1072 Address
check "parameters page: a key in the list turns Add into Update" \
  test "$(vx_driver read "$W" 1087 | tr -d '\r')" = "Upd&ate"
listed=$(vx_driver read "$W" 1089 | tr -d '\r')
echo "$listed" | sed 's/^/  | /'
check "parameters page lists the items in order" test "$listed" = "Activate=TRUE
Address=127.0.0.1
Packets=1
Output File=$result
Output Type=Text File
Quit Vantorix=FALSE
Quit Client=TRUE"
shoot parameters
# The moment is set again just before Finish: a loaded machine can take longer over the parameters
# than any margin allows, and a moment already past would wait for tomorrow.
drive click $BACK
due=$(($(date +%s) + 30))
due_time=$(date -d "@$due" +%H:%M:%S)
due_date=$(date -d "@$due" +%m/%d/%Y)
check "daily page again: the time is set anew" vx_driver settime "$W" 1079 "$due_time"
check "daily page again: the date is set anew" vx_driver settime "$W" 1080 "$due_date"
drive click $NEXT
drive click $FINISH
check "Finish closes the wizard" wizard_gone
line=$(task_line)
echo "  | $line"
check "the task is written with its name, schedule and command" test "$line" = \
  "1 \"Wizard ping\" \"Daily?Time=$due_time?Every Day?Date=$due_date\" \"Client=Ping?Activate=TRUE?Address=127.0.0.1?Packets=1?Output File=$result?Output Type=Text File?Quit Vantorix=FALSE?Quit Client=TRUE\""
check "its status is OK" test "$(status_line)" = '1 "Status=OK"'
listed_task() { manager | grep -q "^Wizard ping	Client=Ping"; }
check "the Task Manager lists the new task" vx_until 20 listed_task
check "the scheduler runs it: its results file appears" vx_until 120 test -s "$VX_DIR/wizard.txt"
check "its results file holds the ping" grep -qa "127.0.0.1" "$VX_DIR/wizard.txt"
started() { events | grep -qF "1|Wizard ping|Task started|\"Daily?Time=$due_time"; }
check "its start is logged" vx_until 20 started
ran() { grep -qE '^1 "Status=OK\?Last Run=[0-9/]{10} [0-9:]{8}"$' <<<"$(status_line)"; }
check "its status records the run" vx_until 20 ran
last_run=$(status_line)

# ---- Properties: change the time --------------------------------------------------------------
vx_driver select "$title" 0 1 >/dev/null
vx_driver command "$title" 33340 >/dev/null
check "Properties opens the wizard" wizard_open
check "Properties starts at the client page with the task's name" \
  test "$(vx_driver read "$W" 1081 | tr -d '\r')" = "Wizard ping"
check "Properties: Back is greyed on its first page" grep -q disabled <<<"$(vx_driver read "$W" $BACK)"
drive click $NEXT
drive settime 1079 07:08:09
drive click $NEXT
drive click $FINISH
check "Finish closes the wizard" wizard_gone
line=$(task_line)
echo "  | $line"
check "the new time is written, the rest as it was" test "$line" = \
  "1 \"Wizard ping\" \"Daily?Time=07:08:09?Every Day?Date=$due_date\" \"Client=Ping?Activate=TRUE?Address=127.0.0.1?Packets=1?Output File=$result?Output Type=Text File?Quit Vantorix=FALSE?Quit Client=TRUE\""
check "the status keeps its last run ($last_run)" test "$(status_line)" = "$last_run"
next_run_0708() { manager | grep -qE "^Wizard ping	[^	]*	[0-9/]{10} 07:08:09	"; }
check "the Task Manager shows the next run at the new time" vx_until 20 next_run_0708

# ---- Weekly and monthly pages, then Cancel -----------------------------------------------------
before=$(cat "$VX_DIR/Scheduler.dat")
vx_driver command "$title" 33338 >/dev/null
check "Add Task opens the wizard again" wizard_open
drive click $NEXT
drive click 1061
drive click $NEXT
check "weekly page: every 1 week" test "$(vx_driver read "$W" 1081 | tr -d '\r')" = 1
shoot weekly
drive click $BACK
drive click 1062
drive click $NEXT
shoot monthly
drive click $CANCEL
check "Cancel closes the wizard" wizard_gone
check "Cancel writes nothing" test "$(cat "$VX_DIR/Scheduler.dat")" = "$before"

check "still one Scheduler window" test "$(vx_driver count "$title" | tr -d '\r')" = 1
check "the same Scheduler window" test "$(vx_driver hwnd "$title" | tr -d '\r')" = "$handle"

python3 "$(dirname "$0")/bmp2png.py" "$out"/*.bmp && rm -f "$out"/*.bmp
check "six wizard screenshots" test "$(ls "$out"/*.png | wc -l)" = 6

vx_driver close VantorixWnd >/dev/null
vx_wait_exit "$VX_LAST_PID" 30
check "the program ends when closed (rc $VX_RC)" test "$VX_RC" = 0
vx_done
