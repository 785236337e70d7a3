#!/usr/bin/env bash
# Appending rows to a client's report list under Wine: time and memory with the view's batching on
# and off, beside a plain list-view control filled item by item (redraw on, and redraw off while
# adding). One process per way. Reports; never fails on a figure.
# Usage: bench/reportlist_bench.sh [BIN_DIR] [ROWS] [SLOW_ROWS]
#   ROWS (default 100000) for the batched ways; SLOW_ROWS (default ROWS) for the ways that update
#   the control per row, which take minutes at 100,000 rows under Wine.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build/win64/bin}" && pwd)
rows=${2:-100000}
slow=${3:-$rows}
. "$root/scripts/wine-session.sh"
if [ -n "${VANTORIX_WINE_ENV:-}" ] && [ -f "$VANTORIX_WINE_ENV" ]; then
  . "$VANTORIX_WINE_ENV"
else
  VANTORIX_KEEPALIVE_EXE=$bin/vxdriver.exe wine_session_start >/dev/null || exit 1
  trap wine_session_stop EXIT
fi
run() { "$VANTORIX_WINE64" "$bin/reportlist_winbench.exe" "$@" | tr -d '\r'; }
run batched "$rows"
run bulk "$rows"
run noredraw "$rows"
run unbatched "$slow"
run classic "$slow"
