#!/usr/bin/env bash
# Ping figures against the reference tools, inside a network namespace of the benchmark's own (its
# own loopback, answered by its own kernel stack, and its own wineserver there):
#   RTT accuracy: median round trip to 127.0.0.1 over 5 rounds of 10 echoes, Vantorix (raw
#                 sockets) and the system ping taking turns, and the difference;
#   sweep:        127.0.0.1-127.0.0.254, one echo each, Delay 0 with Tasks 100 and with Tasks 10,
#                 against fping -q -i 1 -c 1 -g of the same range (matched pacing: 1 ms between
#                 hosts), in rounds taken in turns (PING_BENCH_ROUNDS, default 3), the best of each;
#                 prints the whole run's ratio (start to exit) and the sweep alone's (timed inside
#                 one open program from Go to the run's end, so start and exit are not in it).
#   PING_BENCH_RTT=0 skips the RTT part.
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

# ---- RTT: 5 rounds of 10 echoes each, the two tools taking turns ---------------------------------
if [ "${PING_BENCH_RTT:-1}" != 0 ]; then
: >"$dir/rtt_vx.txt"; : >"$dir/rtt_ping.txt"
for round in 1 2 3 4 5; do
  vx "Client=Ping?Address=127.0.0.1?Packets=10?Delay=20?Timeout=2?Resolve Hostnames=FALSE?Output File=$(win rtt.txt)?Output Type=Semicolon Delimited File?Activate?Quit Vantorix"
  tr -d '\r' <"$dir/rtt.txt" | awk -F';' '$4 == "Echo Reply" {print $6}' >>"$dir/rtt_vx.txt"
  in_ns ping -n -c 10 -i 0.02 127.0.0.1 | sed -n 's/.*time=\([0-9.]*\) ms.*/\1/p' >>"$dir/rtt_ping.txt"
done
vx_median=$(median <"$dir/rtt_vx.txt")
sys_median=$(median <"$dir/rtt_ping.txt")
printf 'RTT to 127.0.0.1, median of %d and %d echoes: Vantorix %.3f ms, ping %.3f ms, difference %+.3f ms\n' \
  "$(wc -l <"$dir/rtt_vx.txt")" "$(wc -l <"$dir/rtt_ping.txt")" "$vx_median" "$sys_median" \
  "$(echo "$vx_median - $sys_median" | bc -l)"
fi

# ---- Sweep: 127.0.0.1-127.0.0.254, one echo each, against fping with matched pacing --------------
# Whole run: every round runs, in turn, fping -q -i 1 -c 1 -g (one echo per host, 1 ms between
# hosts), unattended Vantorix runs (start to exit) with Delay 0 and Tasks 100, then Tasks 10, and an
# unattended one-echo Ping of 127.0.0.1 (what the program's start and exit alone cost, shown beside).
# Sweep alone: one program stays open with the sweep's parameters; each round sets Tasks, posts Go
# and times until the host field is enabled again (vxdriver timerun, polling with a millisecond's
# sleep), in turns with fping, so the program's start and exit are not in the figure at all. The
# best of the rounds is taken for each.
best() { sort -g | head -n1; }
rounds=${PING_BENCH_ROUNDS:-3}
for f in fping t100 t10 empty a100 a10 afping; do : >"$dir/$f"; done
sweep_cmd() { # TASKS
  echo "Client=Ping?Address=127.0.0.1-127.0.0.254?Packets=1?Tasks=$1?Delay=0?Timeout=2?Resolve Hostnames=FALSE?Output File=$(win "sweep$1.txt")?Output Type=Hosts File?Activate?Quit Vantorix"
}
timed_fping() { local s; s=$(now); in_ns fping -q -i 1 -c 1 -g 127.0.0.1 127.0.0.254 2>/dev/null; echo "$(now) - $s" | bc -l; }
for round in $(seq 1 "$rounds"); do
  timed_fping >>"$dir/fping"
  t1=$(now); vx "$(sweep_cmd 100)"
  t2=$(now); vx "$(sweep_cmd 10)"
  t3=$(now); vx "Client=Ping?Address=127.0.0.1?Packets=1?Resolve Hostnames=FALSE?Activate?Quit Vantorix"
  t4=$(now)
  echo "$t2 - $t1" | bc -l >>"$dir/t100"
  echo "$t3 - $t2" | bc -l >>"$dir/t10"
  echo "$t4 - $t3" | bc -l >>"$dir/empty"
  for t in 100 10; do
    n=$(grep -c '^127\.' "$dir/sweep$t.txt" 2>/dev/null)
    [ "${n:-0}" = 254 ] || echo "  round $round, Tasks $t: $n of 254 hosts answered" >&2
  done
done
title="Ping - 127.0.0.1-127.0.0.254"
in_ns "$VANTORIX_WINE64" "$dir/Vantorix.exe" "Client=Ping?Address=127.0.0.1-127.0.0.254?Packets=1?Tasks=100?Delay=0?Timeout=2?Resolve Hostnames=FALSE" >/dev/null 2>&1 &
vxpid=$!
drv() { in_ns "$VANTORIX_WINE64" "$bin/vxdriver.exe" "$@"; }
drv wait "$title" 30000 >/dev/null 2>&1 || echo "  no Ping window for the sweep alone" >&2
alone() { # TASKS: one timed run in the open program, in ms
  drv settext "$title" 2050 "$1" >/dev/null 2>&1
  drv timerun "$title" 2001 1 | tr -d '\r' | sed -n 's/.*median \([0-9.]*\).*/\1/p'
}
for round in $(seq 1 "$rounds"); do
  alone 100 >>"$dir/a100"
  timed_fping >>"$dir/afping"
  alone 10 >>"$dir/a10"
done
drv close VantorixWnd >/dev/null 2>&1
wait "$vxpid"
fp=$(best <"$dir/fping")
afp=$(best <"$dir/afping")
empty=$(best <"$dir/empty")
printf 'Sweep 127.0.0.1-127.0.0.254, one echo each, best of %s rounds taken in turns:\n' "$rounds"
printf '  fping -q -i 1 -c 1 -g: %.3f s (%.3f s in the sweep-alone rounds); Vantorix start and exit (one-echo Ping, unattended): %.3f s\n' "$fp" "$afp" "$empty"
for t in 100 10; do
  whole=$(best <"$dir/t$t")
  a=$(best <"$dir/a$t")
  printf '  Vantorix Delay 0 Tasks %-3s whole run %.3f s, ratio %.2f; sweep alone (Go to the end, in the open program) %.3f s, ratio %.2f, %.2f ms per echo\n' \
    "$t" "$whole" "$(echo "$whole / $fp" | bc -l)" "$(echo "$a / 1000" | bc -l)" "$(echo "$a / 1000 / $afp" | bc -l)" "$(echo "$a / 254" | bc -l)"
done
