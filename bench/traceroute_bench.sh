#!/usr/bin/env bash
# TraceRoute against traceroute -I over the same route: the namespace chain of the end-to-end test
# (tests/e2e/traceroute_netns.sh: two routers, the destination at hop 3). Both run in the source
# namespace, Vantorix with a Wine session of its own there. Prints the median time of 10 traces each
# (TR_BENCH_ROUNDS), the two taking turns, and the ratio; Vantorix's runs are timed inside one
# program (Go to the end of the run), and an unattended run with the program's start and end is
# shown beside.
# Reports; never fails on a figure. Usage (as root): bench/traceroute_bench.sh [build/win64/bin]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build/win64/bin}" && pwd)
if [ "${2:-}" != inside ]; then
  command -v traceroute >/dev/null || { echo "needs traceroute: scripts/setup.sh"; exit 1; }
  TR_PREFIX=vxtrb
  . "$root/tests/e2e/traceroute_netns.sh"
  trap tr_chain_down EXIT
  tr_chain_up || { echo "cannot build the namespace chain"; exit 1; }
  ip netns exec "$TR_SRC" env -u VANTORIX_WINE_ENV -u DISPLAY -u WINEPREFIX bash "$0" "$bin" inside
  exit $?
fi

. "$root/scripts/wine-session.sh"
VANTORIX_KEEPALIVE_EXE=$bin/vxdriver.exe wine_session_start >/dev/null || exit 1
dir=$(mktemp -d /tmp/vxtr-bench.XXXXXX)
trap 'rm -rf "$dir"; wine_session_stop' EXIT
cp "$bin/Vantorix.exe" "$dir/"
win() { echo "Z:${dir//\//\\}\\$1"; }
now() { date +%s.%N; }
median() { sort -g | awk '{a[NR]=$1} END {if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
timed() { # prints the seconds the command took
  local s; s=$(now)
  "$@" >/dev/null 2>&1
  echo "$(now) - $s" | bc -l
}
vx() { timeout 120 "$VANTORIX_WINE64" "$dir/Vantorix.exe" "Client=TraceRoute?Resolve Hostnames=FALSE?$1?Output File=$(win out.txt)?Output Type=Text File?Activate?Quit Vantorix"; }

fast="Address=10.97.3.2?Delay=0?Packets=1?Tasks=5"
vx "$fast" # warm-up, and a check that the route is there
hops=$(tr -d '\r' <"$dir/out.txt" | grep -c '^#[0-9]')
last=$(tr -d '\r' <"$dir/out.txt" | grep '^#[0-9]' | tail -n1)
echo "Vantorix traced $hops hops; last: $last"

# The trace alone: one program, Go posted once a round, each run timed until its host field is
# enabled again (vxdriver timerun, which polls with a millisecond's sleep, never a busy Sleep(0)), so
# the program's start and end are not in the figure. Rounds alternate with traceroute -I.
rounds=${TR_BENCH_ROUNDS:-10}
"$VANTORIX_WINE64" "$dir/Vantorix.exe" "Client=TraceRoute?Resolve Hostnames=FALSE?$fast" >/dev/null 2>&1 &
vxpid=$!
"$VANTORIX_WINE64" "$bin/vxdriver.exe" wait "TraceRoute - 10.97.3.2" 30000
vxruns=() reference=()
for _ in $(seq 1 "$rounds"); do
  out=$("$VANTORIX_WINE64" "$bin/vxdriver.exe" timerun "TraceRoute - 10.97.3.2" 2001 1 | tr -d '\r')
  vxruns+=("$(sed -n 's/.*median \([0-9.]*\).*/\1/p' <<<"$out")")
  reference+=("$(timed traceroute -I -n -q 1 -w 2 10.97.3.2)")
done
# The default parameters (Delay 500 ms, Packets 5) for comparison, in the same program.
"$VANTORIX_WINE64" "$bin/vxdriver.exe" settext "TraceRoute - 10.97.3.2" 2056 500 >/dev/null 2>&1
"$VANTORIX_WINE64" "$bin/vxdriver.exe" settext "TraceRoute - 10.97.3.2" 2059 5 >/dev/null 2>&1
d=$("$VANTORIX_WINE64" "$bin/vxdriver.exe" timerun "TraceRoute - 10.97.3.2" 2001 3 | tr -d '\r' | sed -n 's/.*median \([0-9.]*\).*/\1/p')
"$VANTORIX_WINE64" "$bin/vxdriver.exe" close VantorixWnd >/dev/null 2>&1
wait "$vxpid"
echo "  Vantorix runs (Delay 0, Packets 1, Tasks 5), ms: ${vxruns[*]}" >&2
whole=()
for _ in 1 2 3; do whole+=("$(timed vx "$fast")"); done
v=$(printf '%s\n' "${vxruns[@]}" | median)
r=$(printf '%s\n' "${reference[@]}" | median)
w=$(printf '%s\n' "${whole[@]}" | median)
printf 'Trace of 3 hops, median of %d rounds taken in turns: Vantorix %.1f ms (Delay 0, Packets 1, Tasks 5), traceroute -I -n -q 1 %.1f ms; %.1f ms with Delay 500 and Packets 5\n' \
  "$rounds" "$v" "$(echo "$r * 1000" | bc -l)" "${d:-0}"
printf 'Time ratio Vantorix/traceroute: %.2f (an unattended run with start and end: %.3f s, ratio %.1f)\n' \
  "$(echo "$v / ($r * 1000)" | bc -l)" "$w" "$(echo "$w / $r" | bc -l)"
