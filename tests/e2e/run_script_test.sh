#!/usr/bin/env bash
# The user's start (scripts/run-vantorix.sh) keeps what the program stores: its Wine prefix and
# program folder last from one start to the next, so a setting changed between starts is still
# there, and data files the program writes beside itself land in the user's folder.
. "$(dirname "$0")/lib.sh"

# A home of the test's own: the script's default folder (~/Vantorix) is what a user gets.
fakehome=$VX_DIR/home
home=$fakehome/Vantorix
userprefix=$home/wine
user_cleanup() {
  WINEPREFIX=$userprefix "$VANTORIX_WINESERVER" -k 2>/dev/null
  WINEPREFIX=$userprefix "$VANTORIX_WINESERVER" -w 2>/dev/null
  vx_cleanup
}
trap user_cleanup EXIT

# user_run: one start of the user's program in the background, its PID in user_pid.
user_run() {
  env -u VANTORIX_HOME HOME="$fakehome" VANTORIX_BIN="$VX_BIN" bash "$VX_ROOT/scripts/run-vantorix.sh" \
    >"$VX_DIR/run.$RANDOM" 2>&1 &
  user_pid=$!
}
as_user() { WINEPREFIX=$userprefix "$@"; }
user_reg() { as_user vx_driver reg query "$1" "$2" 2>/dev/null | tr -d '\r'; }
# user_session N: starts the program, waits for its main window, closes it and waits for the end.
user_session() {
  user_run
  # The first start makes the prefix, which takes a while on a loaded machine; until it exists
  # Wine cannot even look for the window.
  check "start $1: main window appears" vx_until 180 as_user vx_driver wait VantorixWnd 2000
  as_user vx_driver close VantorixWnd >/dev/null
  vx_wait_exit "$user_pid" 30
  check "start $1: ends with 0 ($VX_RC)" test "$VX_RC" = 0
  [ "$VX_RC" = 0 ] || cat "$VX_DIR"/run.*
}

user_session 1
check "the program was copied into the user's folder" test -f "$home/program/Vantorix.exe"
check "its first start wrote its settings" test "$(user_reg Version '')" = "3.0 beta 1"
# Between starts the user changes a setting and turns the program trace on.
as_user vx_driver reg sz Settings "Text Editor" 'D:\edit.exe' >/dev/null
as_user vx_driver reg dword Diagnostic "Program Trace" 1 >/dev/null
user_session 2
check "the setting changed between starts is kept" test "$(user_reg Settings 'Text Editor')" = 'D:\edit.exe'
check "the trace is written beside the program in the user's folder" test -s "$home/program/Vantorix.trace"
vx_done
