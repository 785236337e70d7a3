#!/usr/bin/env bash
# Ping figures against the reference tools, inside a network namespace of the benchmark's own (its
# own loopback, answered by its own kernel stack, and its own wineserver there):
#   RTT accuracy: median round trip of 50 echoes to 127.0.0.1, Vantorix (raw sockets) beside the
#                 system ping in the same run, and the difference;
#   sweep:        127.0.0.1-127.0.0.254, Packets 1, Tasks 100, against fping -c1 -g of the same range,
#                 as a time ratio (Vantorix's start and end subtracted, measured by an empty run).
# Reports; never fails on a figure. Usage: bench/ping_bench.sh [build/win64/bin]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build/win64/bin}" && pwd)
command -v fping >/dev/null && command -v ping >/dev/null || { echo "needs ping and fping: scripts/setup.sh"; exit 1; }
. "$root/scripts/wine-session.sh"
VANTORIX_KEEPALIVE_EXE=$bin/vxdriver.exe wine_session_start >/dev/null || exit 1

ns=vxping-bench$$
dir=$(mktemp -d /tmp/vxping-bench.XXXXXX)
keepalive=""
cleanup() {
  [ -n "$keepalive" ] && kill "$keepalive" 2>/dev/null
  ip netns exec "$ns" env WINEPREFIX="$dir/prefix" "$VANTORIX_WINESERVER" -k 2>/dev/null
  ip netns exec "$ns" env WINEPREFIX="$dir/prefix" "$VANTORIX_WINESERVER" -w 2>/dev/null
  ip netns del "$ns" 2>/dev/null
  rm -rf "$dir"
  wine_session_stop
}
trap cleanup EXIT
ip netns add "$ns" || exit 1
ip -n "$ns" link set lo up
in_ns() { ip netns exec "$ns" env WINEPREFIX="$dir/prefix" "$@"; }
mkdir -p "$dir/prefix"
cp "$bin/Vantorix.exe" "$dir/"
in_ns "$VANTORIX_WINESERVER" -p
in_ns "$VANTORIX_WINE64" wineboot -i >/dev/null 2>&1
# As in every test prefix: unmanaged windows, or each closing window costs seconds.
in_ns "$VANTORIX_WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
# A window that lives for the whole benchmark, or Wine's desktop restarts between runs (seconds).
in_ns "$VANTORIX_WINE64" "$bin/vxdriver.exe" keepalive VantorixKeepAlive >/dev/null 2>&1 &
keepalive=$!
win() { echo "Z:${dir//\//\\}\\$1"; }
vx() {
  local s; s=$(now)
  in_ns timeout 300 "$VANTORIX_WINE64" "$dir/Vantorix.exe" "$1"
  [ -n "${PING_BENCH_VERBOSE:-}" ] && echo "  run took $(echo "$(now) - $s" | bc -l) s: $1" >&2
}
now() { date +%s.%N; }
median() { sort -g | awk '{a[NR]=$1} END {if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

# ---- RTT: 50 echoes each, interleaved in one run -------------------------------------------------
vx "Client=Ping?Address=127.0.0.1?Packets=50?Delay=20?Timeout=2?Resolve Hostnames=FALSE?Output File=$(win rtt.txt)?Output Type=Semicolon Delimited File?Activate?Quit Vantorix"
vx_median=$(tr -d '\r' <"$dir/rtt.txt" | awk -F';' '$4 == "Echo Reply" {print $6}' | median)
sys_median=$(in_ns ping -n -c 50 -i 0.02 127.0.0.1 | sed -n 's/.*time=\([0-9.]*\) ms.*/\1/p' | median)
printf 'RTT to 127.0.0.1, median of 50: Vantorix %.3f ms, ping %.3f ms, difference %+.3f ms\n' \
  "$vx_median" "$sys_median" "$(echo "$vx_median - $sys_median" | bc -l)"

# ---- Sweep -----------------------------------------------------------------------------------------
t0=$(now)
vx "Client=Ping?Address=127.0.0.1?Packets=1?Resolve Hostnames=FALSE?Activate?Quit Vantorix" # start and end
t1=$(now)
vx "Client=Ping?Address=127.0.0.1-127.0.0.254?Packets=1?Tasks=100?Delay=0?Timeout=2?Resolve Hostnames=FALSE?Output File=$(win sweep.txt)?Output Type=Hosts File?Activate?Quit Vantorix"
t2=$(now)
in_ns fping -q -c1 -g 127.0.0.1 127.0.0.254 2>/dev/null
t3=$(now)
answered=$(grep -c '^127\.' "$dir/sweep.txt")
overhead=$(echo "$t1 - $t0" | bc -l)
sweep=$(echo "$t2 - $t1" | bc -l)
net=$(echo "$sweep - $overhead" | bc -l)
fp=$(echo "$t3 - $t2" | bc -l)
printf 'Sweep 127.0.0.1-127.0.0.254 (%d answered): Vantorix %.3f s (%.3f s without its %.3f s start and end), fping %.3f s\n' \
  "$answered" "$sweep" "$net" "$overhead" "$fp"
printf 'Sweep time ratio Vantorix/fping: %.2f (whole run %.2f)\n' "$(echo "$net / $fp" | bc -l)" "$(echo "$sweep / $fp" | bc -l)"
