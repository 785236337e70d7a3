#!/usr/bin/env bash
# Client start-up and memory: the time from a New request to the frame shown (warm, median of 20),
# and the resident memory added per open client with 1, 10 and 100 clients. Reports; never fails
# on a figure. Usage: bench/clients_bench.sh [build/win64/bin]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build/win64/bin}" && pwd)
. "$root/scripts/wine-session.sh"
VANTORIX_KEEPALIVE_EXE=$bin/vxdriver.exe wine_session_start >/dev/null || exit 1
trap wine_session_stop EXIT
dir=$(mktemp -d)
cp "$bin/Vantorix.exe" "$dir/"
w=$VANTORIX_WINE64
"$w" reg delete 'HKCU\Software\Ostrel\Vantorix' /f >/dev/null 2>&1
"$w" "$dir/Vantorix.exe" &
"$w" "$bin/vxdriver.exe" wait VantorixWnd 30000 || { echo "no main window"; exit 1; }
pid=$(pgrep -f "$dir/Vantorix.exe" | head -n1)
rss() { awk '/^VmRSS/ {print $2}' "/proc/$pid/status"; }

"$w" "$bin/vxdriver.exe" timenew 32951 3 >/dev/null # warm up
echo "New Ping to frame shown, median of 20: $("$w" "$bin/vxdriver.exe" timenew 32951 20 | tr -d '\r') ms"

base=$(rss)
opened=0
for n in 1 10 100; do
  while [ $opened -lt $n ]; do "$w" "$bin/vxdriver.exe" command VantorixWnd 32951 >/dev/null; opened=$((opened + 1)); done
  for _ in $(seq 1 300); do
    [ "$("$w" "$bin/vxdriver.exe" list VantorixFrame | wc -l)" -ge "$n" ] && break
    sleep 0.1
  done
  sleep 1
  now=$(rss)
  echo "clients: $n  resident: $((now / 1024)) MB  added per client: $(((now - base) / n)) kB"
done
"$w" "$bin/vxdriver.exe" command VantorixWnd 32700 >/dev/null
wait
rm -rf "$dir"
