#!/usr/bin/env bash
# Start-to-exit time of an unattended one-echo Ping (Client=Ping, Packets 1, Quit Vantorix) against
# the floor of any windowed program under this Wine: barewindow_winbench.exe, which opens one
# window, lets it paint and exits. Both are started the same way in one warm session, in rounds
# taken in turns (START_BENCH_ROUNDS, default 10, after one warm-up of each); prints the median and
# best of each, their difference and ratio. START_BENCH_BEFORE names another build's Vantorix.exe
# (an earlier commit's), which then takes its turn in the same rounds: a change's figures before
# and after. Reports; never fails on a figure.
# Usage: bench/start_bench.sh [build/win64/bin]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build/win64/bin}" && pwd)
rounds=${START_BENCH_ROUNDS:-10}
. "$root/scripts/wine-session.sh"
VANTORIX_KEEPALIVE_EXE=$bin/vxdriver.exe wine_session_start >/dev/null || exit 1
dir=$(mktemp -d /tmp/vxstart-bench.XXXXXX)
trap 'wine_session_stop; rm -rf "$dir"' EXIT
# The program keeps its data files beside itself: a copy of its own, as a user's would be.
cp "$bin/Vantorix.exe" "$bin/barewindow_winbench.exe" "$dir/"
before=${START_BENCH_BEFORE:-}
if [ -n "$before" ]; then
  mkdir -p "$dir/before"
  cp "$before" "$dir/before/Vantorix.exe"
fi
now() { date +%s.%N; }
median() { sort -g | awk '{a[NR]=$1} END {if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
# timed FILE EXE [ARGS]: one start to exit; its seconds go to FILE. A failed run is said and not counted.
timed() {
  local out=$1 start rc
  shift
  start=$(now)
  timeout 120 "$VANTORIX_WINE64" "$@" >/dev/null 2>&1
  rc=$?
  if [ "$rc" != 0 ]; then
    echo "run failed ($rc): $*" >&2
    return
  fi
  echo "$(now) - $start" | bc -l >>"$out"
}
ping_line="Client=Ping?Address=127.0.0.1?Packets=1?Resolve Hostnames=FALSE?Activate?Quit Vantorix"
bare() { timed "$1" "$dir/barewindow_winbench.exe"; }
ping1() { timed "$1" "$dir/Vantorix.exe" "$ping_line"; }
ping_before() { [ -z "$before" ] || timed "$1" "$dir/before/Vantorix.exe" "$ping_line"; }
bare /dev/null
ping1 /dev/null
ping_before /dev/null
: >"$dir/bare"
: >"$dir/ping"
: >"$dir/ping_before"
for ((i = 0; i < rounds; i++)); do
  bare "$dir/bare"
  ping1 "$dir/ping"
  ping_before "$dir/ping_before"
done
[ -s "$dir/bare" ] && [ -s "$dir/ping" ] || { echo "no complete runs"; exit 1; }
bm=$(median <"$dir/bare")
pm=$(median <"$dir/ping")
bb=$(sort -g "$dir/bare" | head -1)
pb=$(sort -g "$dir/ping" | head -1)
printf 'bare window program, start to exit: median %.3f s, best %.3f s (%d runs)\n' "$bm" "$bb" "$(wc -l <"$dir/bare")"
printf 'one-echo Ping, start to exit:       median %.3f s, best %.3f s (%d runs)\n' "$pm" "$pb" "$(wc -l <"$dir/ping")"
printf 'difference (medians): %.3f s; ratio Ping/bare window: %.2f\n' "$(echo "$pm - $bm" | bc -l)" \
  "$(echo "$pm / $bm" | bc -l)"
if [ -s "$dir/ping_before" ]; then
  qm=$(median <"$dir/ping_before")
  printf 'one-echo Ping of the earlier build:  median %.3f s, best %.3f s (%d runs); difference to the bare window %.3f s\n' \
    "$qm" "$(sort -g "$dir/ping_before" | head -1)" "$(wc -l <"$dir/ping_before")" "$(echo "$qm - $bm" | bc -l)"
fi
