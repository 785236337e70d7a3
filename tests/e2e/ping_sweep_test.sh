#!/usr/bin/env bash
# Wide Ping sweeps, in a network namespace of this test's own that has only its loopback (its own
# kernel answers every 127.x address; nothing else can answer or be reached), with a wineserver and
# prefix of its own there: 4,096 addresses (127.0.0.0/20), one echo each, with Tasks 100 and with
# Tasks 10 and Delay 0, must list exactly the hosts the kernel answers (fping tells which), not a row
# lost; a hundred echoes at once once overflowed the engine's socket and lost most of the replies.
. "$(dirname "$0")/lib.sh"

ns=vxsweep$$
ns_prefix=$(mktemp -d /tmp/vxsweep-prefix.XXXXXX)
in_ns() { ip netns exec "$ns" env WINEPREFIX="$ns_prefix/prefix" "$@"; }
ns_keepalive=""
ns_cleanup() {
  [ -n "$ns_keepalive" ] && kill "$ns_keepalive" 2>/dev/null
  in_ns "$VANTORIX_WINESERVER" -k 2>/dev/null
  in_ns "$VANTORIX_WINESERVER" -w 2>/dev/null
  rm -rf "$ns_prefix"
  ip netns del "$ns" 2>/dev/null
  vx_cleanup
}
trap ns_cleanup EXIT
ip netns add "$ns" || { echo "cannot make a namespace"; exit 1; }
ip -n "$ns" link set lo up
mkdir -p "$ns_prefix/prefix"
in_ns "$VANTORIX_WINESERVER" -p
in_ns "$VX_WINE" wineboot -i >/dev/null 2>&1
in_ns "$VX_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
in_ns "$VX_WINE" "$VX_BIN/vxdriver.exe" keepalive VantorixKeepAlive >/dev/null 2>&1 &
ns_keepalive=$!
ping_launch() { in_ns timeout 240 "$VX_WINE" "$VX_DIR/Vantorix.exe" "$1"; }

# The hosts this kernel answers, as the reference tool finds them (given as a range, since fping
# leaves out the first and last address of a block given with a prefix length).
want=$(in_ns fping -a -r 1 -i 1 -g 127.0.0.0 127.0.15.255 2>/dev/null | sort -V)
check "fping finds the namespace's loopback hosts ($(wc -l <<<"$want"))" test "$(wc -l <<<"$want")" -ge 4094

for tasks in 100 10; do
  out="sweep$tasks.txt"
  t0=$EPOCHREALTIME
  ping_run "$out" "Hosts File" Address=127.0.0.0-127.0.15.255 Packets=1 Delay=0 Timeout=3 "Tasks=$tasks" \
    "Resolve Hostnames=FALSE"
  echo "Tasks $tasks: the run took $(bc -l <<<"$EPOCHREALTIME - $t0" | cut -c1-5) s"
  got=$(tr -d '\r' <"$VX_DIR/$out" | awk '/^127\./ {print $1}' | sort -V)
  check "4,096 addresses with Tasks $tasks: every answering host listed once ($(wc -l <<<"$got") rows)" \
    test "$got" = "$want"
  [ "$got" = "$want" ] || diff <(echo "$want") <(echo "$got") | head -n 5
done
vx_done
