#!/usr/bin/env bash
# Time to open the options dialog, warm: from the Options command posted to the main window until
# "Vantorix Options" is shown, median of 20 after 3 rounds of warming up (each round closes it
# again, so every round builds the dialog and its six pages anew). Reports; never fails on a
# figure. Usage: bench/options_bench.sh [build/win64/bin]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build/win64/bin}" && pwd)
. "$root/scripts/wine-session.sh"
VANTORIX_KEEPALIVE_EXE=$bin/vxdriver.exe wine_session_start >/dev/null || exit 1
dir=$(mktemp -d)
trap 'wine_session_stop; rm -rf "$dir"' EXIT
cp "$bin/Vantorix.exe" "$dir/"
w=$VANTORIX_WINE64
"$w" "$bin/vxdriver.exe" reg delete >/dev/null 2>&1
"$w" "$dir/Vantorix.exe" &
"$w" "$bin/vxdriver.exe" wait VantorixWnd 30000 || { echo "no main window"; exit 1; }
"$w" "$bin/vxdriver.exe" timeopen VantorixWnd 33202 "Vantorix Options" 3 >/dev/null # warm up
echo "Options command to dialog shown (warm): $("$w" "$bin/vxdriver.exe" timeopen VantorixWnd 33202 "Vantorix Options" 20 | tr -d '\r') ms"
"$w" "$bin/vxdriver.exe" command VantorixWnd 32700 >/dev/null
