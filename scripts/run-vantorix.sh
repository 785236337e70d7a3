#!/usr/bin/env bash
# Runs the built Vantorix under Wine as a user's own program: from a folder of the user's
# (VANTORIX_HOME, default ~/Vantorix) that holds a copy of the program, with the data files it
# keeps beside itself ("PortScanner.dat", "Scheduler.dat", "Scheduler.log", traces) as on
# Windows, and a Wine prefix that lasts (VANTORIX_HOME/wine), so settings, tasks, mail accounts
# and results written to C: survive from one start to the next. Arguments are Vantorix's own
# command line. Without a display it runs on a virtual one (Xvfb) that ends with it.
# VANTORIX_BIN names the built program's folder (default build/win64/bin).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${VANTORIX_BIN:-$root/build/win64/bin}
home=${VANTORIX_HOME:-$HOME/Vantorix}
[ -f "$bin/Vantorix.exe" ] || { echo "run: no $bin/Vantorix.exe; build it first (scripts/start.sh)" >&2; exit 1; }
mkdir -p "$home/program"
# The program's own files are refreshed at each start; everything else in the folder is the user's.
for f in "$bin"/Vantorix.exe "$bin"/*.htm "$bin"/*.html; do
  [ -f "$f" ] && cp -f "$f" "$home/program/"
done
. "$root/scripts/wine-session.sh"
export WINEPREFIX=$home/wine WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
# No Mono/Gecko install prompts, no menu entries written into the user's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
xdir=""
if [ -z "${DISPLAY:-}" ]; then
  xdir=$(mktemp -d)
  trap '[ -f "$xdir/xvfb.pid" ] && kill "$(cat "$xdir/xvfb.pid")" 2>/dev/null; rm -rf "$xdir"' EXIT
  _wine_lane_display "$xdir" 1
  export DISPLAY=":$(cat "$xdir/display")"
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "run: making the Wine prefix $WINEPREFIX (once; this takes a while)"
  "$VANTORIX_WINE64" wineboot -i >/dev/null 2>&1 || true
fi
echo "Vantorix runs from $home/program (display $DISPLAY); it lives in the tray until a client is opened. Ctrl+C ends it."
rc=0
"$VANTORIX_WINE64" "$home/program/Vantorix.exe" "$@" || rc=$?
exit $rc
