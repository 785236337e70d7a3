#!/usr/bin/env bash
# TraceRoute over a real route: a chain of network namespaces with two routers (traceroute_netns.sh).
# Wine sends from the namespace of its wineserver, so a whole Wine session of its own runs in the
# source namespace (traceroute_test.inc.sh). Every namespace goes when the test ends.
set -uo pipefail
BIN=$(cd "${1:?usage: $0 BIN_DIR}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/traceroute_netns.sh"
trap tr_chain_down EXIT
tr_chain_up || { echo "cannot build the namespace chain"; exit 1; }
ip netns exec "$TR_SRC" env -u VANTORIX_WINE_ENV -u DISPLAY -u WINEPREFIX \
  VANTORIX_KEEPALIVE_EXE="$BIN/vxdriver.exe" bash "$HERE/traceroute_test.inc.sh" "$BIN"
