# Helpers of the query clients' end-to-end tests (Finger, QoD, WhoIs): source after lib.sh. Starts
# nothing by itself; the tests start the peers they need with peer_start.
. "$VX_ROOT/tests/peers/peers.sh"
trap 'peer_stop_all; vx_cleanup' EXIT

# The text of the first rich edit / status bar inside the window titled $1, without CRs.
pane() { vx_driver text "$1" RICHEDIT50W | tr -d '\r'; }
status() { vx_driver text "$1" msctls_statusbar32 | tr -d '\r'; }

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
# The results file NAME after its two title lines and the blank line, without CRs.
body() { tr -d '\r' <"$VX_DIR/$1" | sed -n '4,$p'; }
# Every line of the results file NAME ends in CR LF.
crlf_only() { LC_ALL=C awk '!/\r$/ { bad = 1 } END { exit bad }' "$VX_DIR/$1"; }
# The first title line: "# <long date and time>: TITLE".
title_is() { # NAME TITLE
  grep -q "^# .*, .* [0-9][0-9]:[0-9][0-9]:[0-9][0-9]: $2\$" <(head -n1 "$VX_DIR/$1" | tr -d '\r')
}
