#!/usr/bin/env bash
# Full TCP connect scan of one address, ports 1-65535, 100 probes in flight, under Wine: the
# PortScanner (unattended run, a port file of 65535 "N/tcp" lines) against the plain connect loop
# (bench/connectloop_winbench.cpp, the floor of this system) and, when it is installed, nmap -sT at
# the same parallelism. Prints the times, the ratios, and the peak of open sockets and private
# memory of the PortScanner's process. Reports; never fails on a figure.
# Runs in a network namespace of its own (vxscan-bench, 10.98.1.2), removed afterwards.
# PORTSCAN_BENCH_ROUNDS (default 2) rounds, each figure the best of them. PORTSCAN_BENCH_BEFORE
# names another build's Vantorix.exe (an earlier commit's), which then scans in the same rounds,
# taking turns with this one, and gets the same lines: a change's figures before and after.
# Usage: bench/portscan_bench.sh [BIN_DIR]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build/win64/bin}" && pwd)
NS=vxscan-bench
A=10.98.1.2

if [ "${2:-}" != --inside ]; then
  cleanup() { ip netns del "$NS" 2>/dev/null; }
  trap cleanup EXIT
  cleanup
  ip netns add "$NS" || exit 1
  ip -n "$NS" link set lo up
  ip -n "$NS" addr add "$A/32" dev lo
  before=""
  [ -n "${PORTSCAN_BENCH_BEFORE:-}" ] && before=$(realpath "$PORTSCAN_BENCH_BEFORE")
  ip netns exec "$NS" env -u VANTORIX_WINE_ENV -u DISPLAY -u WINEPREFIX PORTSCAN_BENCH_BEFORE="$before" \
    bash "$0" "$bin" --inside
  exit $?
fi

# ---- inside the namespace ----------------------------------------------------------------------
. "$root/scripts/wine-session.sh"
VANTORIX_KEEPALIVE_EXE=$bin/vxdriver.exe wine_session_start >/dev/null || exit 1
dir=$(mktemp -d /tmp/vxscan-bench.XXXXXX)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wine_session_stop; rm -rf "$dir"' EXIT
for p in 22 80 443 8080; do
  socat "TCP-LISTEN:$p,bind=$A,reuseaddr,fork" EXEC:true </dev/null >/dev/null 2>&1 &
  pids+=($!)
done
sleep 0.5
# Each program from a folder of its own: the data files and the trace are kept beside it.
mkdir -p "$dir/after" "$dir/before"
cp "$bin/Vantorix.exe" "$dir/after/"
[ -n "${PORTSCAN_BENCH_BEFORE:-}" ] && cp "$PORTSCAN_BENCH_BEFORE" "$dir/before/Vantorix.exe"
# The program trace names the most sockets the view had open at once.
"$VANTORIX_WINE64" reg add 'HKCU\Software\Ostrel\Vantorix\Diagnostic' /v 'Program Trace' /t REG_DWORD /d 1 /f >/dev/null 2>&1
seq 1 65535 | sed 's|$|/tcp|' >"$dir/tcp.txt"
winpath() { echo "Z:${1//\//\\}"; }
now() { date +%s.%N; }

# One unattended scan by the program of folder $dir/WHO; prints its seconds; the peaks of sockets
# and private memory seen while it ran are added to $dir/WHO/peaks.OUTPUT (one line a scan, so a
# later scan never hides an earlier one's).
scan() { # WHO PORT-FIELD OUTPUT
  local who=$1 start pid n kb PEAK_SOCKETS=0 PEAK_PRIVATE_KB=0
  shift
  start=$(now)
  "$VANTORIX_WINE64" "$dir/$who/Vantorix.exe" "Client=PortScanner?Address=$A?Port=$1?Tasks=100?Timeout=5?Delay=0?Resolve Hostnames=0?Resolve Services=0?Activate?Output File=$(winpath "$dir/$who/$2")?Output Type=Semicolon Delimited File?Quit Vantorix" >/dev/null 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    # Under Wine the sockets live in the wineserver: count the namespace's TCP sockets that are
    # neither listening nor closed.
    n=$(ss -Htan | awk '$1 != "LISTEN" && $1 != "TIME-WAIT"' | wc -l)
    [ "$n" -gt "$PEAK_SOCKETS" ] && PEAK_SOCKETS=$n
    kb=$(awk '/^RssAnon:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    [ -n "$kb" ] && [ "$kb" -gt "$PEAK_PRIVATE_KB" ] && PEAK_PRIVATE_KB=$kb
    sleep 0.1
  done
  wait "$pid"
  echo "$PEAK_SOCKETS $PEAK_PRIVATE_KB" >>"$dir/$who/peaks.$2"
  grep -a 'sockets were open' "$dir/$who/Vantorix.trace" >>"$dir/$who/view-peaks" 2>/dev/null
  echo "$(now) - $start" | bc
}

# Other work on the machine moves every figure: each is the best of two rounds, the connect loop,
# the scan, the program's empty run and nmap taking turns.
loop() { "$VANTORIX_WINE64" "$bin/connectloop_winbench.exe" "$A" 1 65535 100 | tr -d '\r'; }
secs_of() { echo "$1" | sed -E 's/.* ([0-9.]+) s,.*/\1/'; }
min() { if [ -z "$1" ]; then echo "$2"; else echo "if ($1 < $2) $1 else $2" | bc; fi; }
nmap_scan() {
  local start
  start=$(now)
  nmap -sT -p- --min-parallelism 100 --max-parallelism 100 -n -Pn "$A" >/dev/null 2>&1
  echo "$(now) - $start" | bc
}
whos=(after)
[ -n "${PORTSCAN_BENCH_BEFORE:-}" ] && whos=(after before)
declare -A full idle
floor="" nm=""
for ((round = 1; round <= ${PORTSCAN_BENCH_ROUNDS:-2}; round++)); do
  floor_line=$(loop)
  echo "$floor_line"
  floor=$(min "$floor" "$(secs_of "$floor_line")")
  # The two programs swap places every round, so neither always follows the connect loop.
  order=("${whos[@]}")
  [ $((round % 2)) = 0 ] && [ ${#whos[@]} = 2 ] && order=(before after)
  for who in "${order[@]}"; do
    full[$who]=$(min "${full[$who]:-}" "$(scan "$who" "$(winpath "$dir/tcp.txt")" full.txt)")
    idle[$who]=$(min "${idle[$who]:-}" "$(scan "$who" "1/tcp" idle.txt)")
  done
  command -v nmap >/dev/null && nm=$(min "$nm" "$(nmap_scan)")
done
printf 'connect loop (the floor): %.2f s\n' "$floor"
for who in "${whos[@]}"; do
  label=PortScanner
  [ ${#whos[@]} = 2 ] && label="PortScanner ($who)"
  f=${full[$who]} i=${idle[$who]}
  # The peaks of the full scans (the 1-port runs have their own file).
  peak_sockets=$(awk '$1 > m { m = $1 } END { print m + 0 }' "$dir/$who/peaks.full.txt")
  peak_kb=$(awk '$2 > m { m = $2 } END { print m + 0 }' "$dir/$who/peaks.full.txt")
  rows=$(grep -c ';tcp;' "$dir/$who/full.txt")
  net=$(echo "$f - $i" | bc)
  printf '%s: 65535 ports, %s open, %.2f s (start and end of the program: %.2f s, scan alone %.2f s)\n' \
    "$label" "$rows" "$f" "$i" "$net"
  view_peak=$(sed -E 's/.*at most ([0-9]+) sockets.*/\1/' "$dir/$who/view-peaks" 2>/dev/null | sort -n | tail -1)
  printf '%s peak during the full scans: %s sockets open (the view'"'"'s count; %d TCP sockets seen by ss), %d KB private memory\n' \
    "$label" "${view_peak:-?}" "$peak_sockets" "$peak_kb"
  printf '%s ratio to the connect loop: %.2f (scan alone %.2f)\n' "$label" "$(echo "$f / $floor" | bc -l)" \
    "$(echo "$net / $floor" | bc -l)"
  if [ -n "$nm" ]; then
    printf '%s ratio to nmap -sT (%.2f s): %.2f\n' "$label" "$nm" "$(echo "$f / $nm" | bc -l)"
  fi
done
command -v nmap >/dev/null || echo "nmap is not installed: no comparison with it"
