# Helpers of the query clients' end-to-end tests (Finger, QoD, WhoIs): source after lib.sh. Starts
# nothing by itself; the tests start the peers they need with peer_start.
. "$VX_ROOT/tests/peers/peers.sh"
trap 'peer_stop_all; vx_cleanup' EXIT

# run_to_file NAME COMMAND-LINE: one unattended run (Activate, Output File, Quit Vantorix) into
# the program folder's file NAME; RUN_RC is the program's exit code ("timeout" after 120 s).
run_to_file() {
  local name=$1 file
  file=$(vx_winpath "$name")
  rm -f "$VX_DIR/$name"
  vx_start "$2?Activate?Output File=$file?Quit Vantorix"
  vx_wait_exit "$VX_LAST_PID" 120
  RUN_RC=$VX_RC
}
# silent_server_runs TITLE BUSY INTERACTIVE UNATTENDED: against a server that never answers, an
# interactive run (command line INTERACTIVE, window TITLE) runs until Stop. An unattended Quit
# Client run started after it (UNATTENDED) ends by its silence limit, its results file saying so,
# and closes its client: the limit has then passed for the interactive run as well, whose status
# must still match BUSY. The interactive client stays open; its program's PID is SILENT_MAIN.
silent_server_runs() {
  local t=$1 busy=$2
  silent_busy() { grep -q "$busy" <<<"$(status "$t")"; }
  silent_one_window() { test "$(vx_driver count "$t" | tr -d '\r')" = 1; }
  silent_reported() { grep -q "^No reply from .* within 1 seconds" "$VX_DIR/quit.txt" 2>/dev/null; }
  vx_start "$3"
  SILENT_MAIN=$VX_LAST_PID
  check "interactive client opens" vx_driver wait "$t" 20000
  check "and is busy ($busy)" vx_until 20 silent_busy
  rm -f "$VX_DIR/quit.txt"
  vx_run 20 "$4?Output File=$(vx_winpath quit.txt)?Quit Client"
  check "an unattended Quit Client run ended by its silence limit" vx_until 20 silent_reported
  check "and closed its client" vx_until 20 silent_one_window
  # Looked at until it answers: one look may find the status bar's window busy under load.
  check "the interactive run is still busy after the limit ($(status "$t"))" vx_until 10 silent_busy
}

# The results file NAME after its two title lines and the blank line, without CRs.
body() { tr -d '\r' <"$VX_DIR/$1" | sed -n '4,$p'; }
# Every line of the results file NAME ends in CR LF.
crlf_only() { LC_ALL=C awk '!/\r$/ { bad = 1 } END { exit bad }' "$VX_DIR/$1"; }
# The first title line: "# <long date and time>: TITLE".
title_is() { # NAME TITLE
  grep -q "^# .*, .* [0-9][0-9]:[0-9][0-9]:[0-9][0-9]: $2\$" <(head -n1 "$VX_DIR/$1" | tr -d '\r')
}
