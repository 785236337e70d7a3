# Inside the namespace of portscan_netns_test.sh: peers on 10.98.0.2, then unattended scans.
. "$(dirname "$0")/lib.sh"
A=10.98.0.2
peer_pids=()
stop_peers() { local p; for p in "${peer_pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done; }
trap 'stop_peers; vx_cleanup' EXIT

printf '#!/bin/sh\nprintf "220 vxscan ns ready\\r\\n"\n' >"$VX_DIR/banner.sh"
chmod +x "$VX_DIR/banner.sh"
socat "TCP-LISTEN:2121,bind=$A,reuseaddr,fork" "EXEC:$VX_DIR/banner.sh" </dev/null >/dev/null 2>&1 &
peer_pids+=($!)
# Listens, but the rule drops every packet on the way in.
socat "TCP-LISTEN:7071,bind=$A,reuseaddr,fork" "EXEC:$VX_DIR/banner.sh" </dev/null >/dev/null 2>&1 &
peer_pids+=($!)
python3 -c '
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind((sys.argv[1], 7))
while True:
    _, peer = s.recvfrom(65535)
    s.sendto(b"vxscan udp reply\r\n", peer)
' "$A" </dev/null >/dev/null 2>&1 &
peer_pids+=($!)
# The namespace's name server: reads every query and answers none.
python3 -c '
import socket
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 53))
while True:
    s.recvfrom(65535)
' </dev/null >/dev/null 2>&1 &
peer_pids+=($!)
listening() { ss -Hltn | grep -q "$A:2121" && ss -Hlun | grep -q "$A:7 " && ss -Hlun | grep -q "127.0.0.1:53 "; }
vx_until 10 listening

printf '%-12s%-20s\r\n' 2121/tcp "[WAIT FOR DATA]" 7071/tcp "[WAIT FOR DATA]" >"$VX_DIR/PortScanner.dat"
vx_reg_reset

scan() { # NAME COMMAND-LINE-REST: an unattended run; its seconds go to SCAN_SECS
  local out start
  out=$(vx_winpath "$1")
  start=$(date +%s.%N)
  vx_start "Client=PortScanner?Activate?Output File=$out?Output Type=Semicolon Delimited File?Quit Vantorix?$2"
  vx_wait_exit "$VX_LAST_PID" 90
  SCAN_SECS=$(echo "$(date +%s.%N) - $start" | bc)
  [ "$VX_RC" = 0 ] || echo "scan $1 ended with $VX_RC" >&2
}

scan named.txt "Address=scanhost.vxscan.test?Port=2121/tcp,2122/tcp,7071/tcp,7/udp?Tasks=4?Timeout=3?Delay=0?Resolve Hostnames=1?Resolve Services=0"
check "results file of the named host" test -s "$VX_DIR/named.txt"
expected=$(printf '%s\n' "$A;scanhost.vxscan.test;2121;tcp;;\"220 vxscan ns ready\"0D0A" \
  "$A;scanhost.vxscan.test;7;udp;;\"vxscan udp reply\"0D0A" | sort)
got=$(scan_rows named.txt | sort)
check "the open ports, not the closed or the filtered one ($got)" test "$got" = "$expected"
check "the filtered port held the run until its timeout (${SCAN_SECS}s)" test "$(echo "$SCAN_SECS >= 3" | bc)" = 1
check "the host line names the host" grep -q "^Host: scanhost.vxscan.test"$'\r'"$" "$VX_DIR/named.txt"

scan unknown.txt "Address=nohost.vxscan.test?Port=2121/tcp?Tasks=4?Timeout=3?Delay=0"
check "a name that cannot be resolved: the run ends, no rows" test -z "$(scan_rows unknown.txt)"
check "and its file is written" grep -q "^Address;Host;Port" "$VX_DIR/unknown.txt"

# A mistyped name with a range of ports: the name is looked up once. Each port asking again, one
# lookup at a time and each as long as the resolver's time-out, took hours.
scan typo.txt "Address=typo.vxscan.test?Port=1-2000?Tasks=50?Timeout=1?Delay=0?Resolve Hostnames=0?Resolve Services=0"
check "a name the server never answers, 2000 ports: the run ends (rc $VX_RC)" test "$VX_RC" = 0
check "within a minute (${SCAN_SECS}s)" test "$(echo "$SCAN_SECS < 60" | bc)" = 1
check "with no rows" test -z "$(scan_rows typo.txt)"
vx_done
