#!/usr/bin/env bash
# The scheduler end to end, in one run of the program with a task file written here: an OnStart
# Ping runs at start and logs "Task started" and "Task finished" to Scheduler.log; a task due every
# minute runs once within the next minute and is requeued for the following one; disabled tasks
# never run; the Scheduler window lists the tasks with their next runs and the log's rows.
. "$(dirname "$0")/lib.sh"

vx_reg_reset
vx_reg_dword Diagnostic "Program Trace" 1
vx_reg_dword Scheduler "Flash Tray Icon" 1

ping_cmd() { # OUTPUT-FILE: an unattended one-echo Ping writing that file and closing itself
  echo "Client=Ping?Address=127.0.0.1?Packets=1?Timeout=2?Output File=$(vx_winpath "$1")?Output Type=Text File?Activate?Quit Client"
}
crlf() { sed 's/$/\r/'; }

{
  echo "# Scheduler Configuration File"
  echo "# Last Update: Sunday, January 04, 2026 10:00:00"
  echo "#"
  echo "1 \"Boot ping\" \"OnStart\" \"$(ping_cmd boot.txt)\""
  echo "2 \"Minute ping\" \"Daily?Minutes=1?Every Day?Date=01/01/2020\" \"$(ping_cmd minute.txt)\""
  echo "3 \"Never\" \"Daily?Minutes=1?Every Day?Date=01/01/2020\" \"$(ping_cmd never.txt)\""
  echo "4 \"Boot off\" \"OnStart\" \"$(ping_cmd bootoff.txt)\""
} | crlf >"$VX_DIR/Scheduler.dat"
{
  echo "# Scheduler Configuration File"
  echo "# Last Update: Sunday, January 04, 2026 10:00:00"
  echo "#"
  echo '1 "Status=OK"'
  echo '2 "Status=OK"'
  echo '3 "Status=Disabled"'
  echo '4 "Status=Disabled"'
} | crlf >"$VX_DIR/Scheduler.da2"

count_events() { events | grep -c -F -- "$1"; }
has_event() { events | grep -q -F -- "$1"; }

start=$(date +%s)
vx_start
vx_wait_main || exit 1

# ---- The OnStart task ---------------------------------------------------------------------------
check "the OnStart Ping wrote its results file" vx_until 30 test -s "$VX_DIR/boot.txt"
check "the OnStart task's end is logged" vx_until 30 has_event "1|Boot ping|Task finished|OnStart|Client=Ping"
check "\"Task started\" for the OnStart task, with schedule and command in quotes, exactly once" \
  test "$(count_events "1|Boot ping|Task started|\"OnStart\"|\"Client=Ping?Address=127.0.0.1")" = 1
last_run=$(grep -a '^1 ' "$VX_DIR/Scheduler.da2" | tr -d '\r')
check "the OnStart task's status records its run ($last_run)" \
  grep -qE '^1 "Status=OK\?Last Run=[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}"$' <<<"$last_run"

# ---- The Scheduler window -----------------------------------------------------------------------
vx_driver command VantorixWnd 32968 >/dev/null
scheduler_open() { frames | grep -q '^Scheduler'; }
check "the Scheduler window opens" vx_until 30 scheduler_open
title=$(frames | grep '^Scheduler' | head -1)
manager() { vx_driver cells "$title" 0 | tr -d '\r'; }
tasklog() { vx_driver cells "$title" 1 | tr -d '\r'; }
manager_full() { [ "$(manager | wc -l)" -ge 5 ]; }
check "the Task Manager lists the tasks" vx_until 20 manager_full
rows=$(manager)
echo "$rows" | sed 's/^/  | /'
check "first row: Add Task" test "$(sed -n 1p <<<"$rows" | cut -f1)" = "Add Task"
row() { sed -n "$1p" <<<"$rows"; }
check "OnStart task: runs when the program starts, with its last run and OK" \
  grep -qE "^Boot ping	Client=Ping\?Address=127\.0\.0\.1\?[^	]*	When Vantorix starts	[0-9/]{10} [0-9:]{8}	OK$" <<<"$(row 2)"
check "minute task: its next run at a whole minute, no last run yet, OK" \
  grep -qE "^Minute ping	Client=Ping[^	]*	[0-9/]{10} [0-9]{2}:[0-9]{2}:00		OK$" <<<"$(row 3)"
check "disabled timed task: no next run, Disabled" grep -qE "^Never	Client=Ping[^	]*			Disabled$" <<<"$(row 4)"
check "disabled OnStart task: no next run, Disabled" grep -qE "^Boot off	Client=Ping[^	]*			Disabled$" <<<"$(row 5)"

# ---- The task due every minute ------------------------------------------------------------------
check "the minute task runs within the next minute (and a timer tick)" vx_until 100 test -s "$VX_DIR/minute.txt"
check "its start is logged" vx_until 10 has_event "2|Minute ping|Task started|\"Daily?Minutes=1?Every Day?Date=01/01/2020\"|\"Client=Ping"
requeued=$(events | grep -F "2|Minute ping|Task requeued for " | head -1)
check "it is requeued for a whole minute ($requeued)" \
  grep -qE '^2\|Minute ping\|Task requeued for [0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:00\|\|$' <<<"$requeued"
check "it ran once so far" test "$(count_events "2|Minute ping|Task started")" = 1
check "its status records the run" \
  grep -qaE '^2 "Status=OK\?Last Run=[0-9/]{10} [0-9:]{8}"' "$VX_DIR/Scheduler.da2"
check "its end is logged" vx_until 30 has_event "2|Minute ping|Task finished"
check "the disabled timed task never ran" test ! -e "$VX_DIR/never.txt"
check "the disabled OnStart task never ran" test ! -e "$VX_DIR/bootoff.txt"
no_disabled_events() { ! events | grep -qE '^(3|4)\|'; }
check "nothing was logged for the disabled tasks" no_disabled_events
check "the OnStart task ran once in this run" test "$(count_events "1|Boot ping|Task started")" = 1

# The main window refreshes the Scheduler window after the due check; its Task Log shows the rows.
tasklog_has_requeue() { tasklog | grep -q 'Task requeued for'; }
check "the Task Log shows the requeue" vx_until 20 tasklog_has_requeue
log_rows=$(tasklog)
echo "$log_rows" | sed 's/^/  | /'
check "Task Log rows in time order: the OnStart start first" \
  grep -qE "^[0-9/]{10} [0-9:]{8}	1	Boot ping	Task started	\"OnStart\"	\"Client=Ping" <<<"$(sed -n 1p <<<"$log_rows")"
check "Task Log has the minute task's start" grep -qE "	2	Minute ping	Task started	" <<<"$log_rows"
check "Task Log has the minute task's requeue" \
  grep -qE "	2	Minute ping	Task requeued for [0-9/]{10} [0-9:]{8}		$" <<<"$log_rows"

vx_driver close VantorixWnd >/dev/null
vx_wait_exit "$VX_LAST_PID" 30
check "the program ends when closed (rc $VX_RC)" test "$VX_RC" = 0
echo "wall time: $(( $(date +%s) - start )) s"
vx_done
