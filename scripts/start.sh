#!/usr/bin/env bash
# Installs what is missing, builds the Windows program and starts it under Wine.
# Arguments, if any, are Vantorix's own command line (for example "Client=Ping?Address=127.0.0.1"),
# which it runs as an unattended second start would. Without a display it runs on a virtual one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$(nproc)" --target Vantorix
. scripts/wine-session.sh
# A private prefix, like the tests, unless WINEPREFIX is given; settings then live only for this run.
if [ -z "${WINEPREFIX:-}" ]; then
  wine_session_start
  trap wine_session_stop EXIT
elif [ -z "${DISPLAY:-}" ]; then
  echo "start: no display; run with xvfb-run or unset WINEPREFIX" >&2
  exit 1
fi
echo "Vantorix runs (display $DISPLAY); it lives in the tray until a client is opened. Ctrl+C ends it."
"$VANTORIX_WINE64" "$root/build/win64/bin/Vantorix.exe" "$@"
