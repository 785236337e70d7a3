#!/usr/bin/env bash
# The PortScanner against real ports on 127.0.0.200 (tests/peers "scan"): banner ports, a silent
# port, closed ports, a UDP service and a silent UDP port. Unattended runs ("Activate", "Output
# File", "Quit Vantorix") write their results file, which is compared line by line.
. "$(dirname "$0")/lib.sh"
. "$VX_ROOT/tests/peers/peers.sh"
trap 'peer_stop_all; vx_cleanup' EXIT
peer_start scan || exit 1
A=$PEER_SCAN_ADDR

vx_reg_reset
# Banner ports wait for the peer to talk; the UDP service gets a payload, the silent UDP port an
# empty datagram (the default).
{
  printf '# PortScanner Configuration File\r\n#\r\n'
  for p in $PEER_SCAN_BANNER_PORTS; do printf '%-12s%-20s\r\n' "$p/tcp" "[WAIT FOR DATA]"; done
  printf '%-12s%-20s%s\r\n' "$PEER_SCAN_UDP_PORT/udp" "[SEND DATA]" '"hello"0D0A'
  printf '%-12s%-20s\r\n' "$PEER_SCAN_SILENT_PORT/tcp" "[WAIT FOR DATA]"
} | sort -t/ -k1,1n >"$VX_DIR/PortScanner.dat"

# Unattended scan; prints the result lines of the output file (header and parameters left out).
scan() { # NAME COMMAND-LINE-REST [OUTPUT-TYPE]
  local name=$1 rest=$2 type=${3:-Semicolon Delimited File} out
  out=$(vx_winpath "$name")
  rm -f "$VX_DIR/$name"
  vx_start "Client=PortScanner?Activate?Output File=$out?Output Type=$type?Quit Vantorix?$rest"
  vx_wait_exit "$VX_LAST_PID" 120
  [ "$VX_RC" = 0 ] || echo "scan $name ended with $VX_RC" >&2
}

# Ports open on every address (listeners on the wildcard address) also answer on ours.
wildcard_ports() {
  ss -Hltn | awk '{print $4}' | grep -E '^(0\.0\.0\.0|\*|\[::\]):[0-9]+$' | sed 's/.*://' | sort -un
}

# 1. Ports 1-1024 (both protocols) plus the test's own ports above 1024.
scan full.txt "Address=$A?Port=1-1024?Tasks=100?Timeout=2?Delay=0?Resolve Hostnames=0?Resolve Services=0"
check "full scan wrote its results file" test -s "$VX_DIR/full.txt"
{
  for p in $PEER_SCAN_BANNER_PORTS; do
    [ "$p" -le 1024 ] && printf '%s;;%s;tcp;;"220 vxscan %s ready"0D0A\n' "$A" "$p" "$p"
  done
  for p in $(wildcard_ports); do [ "$p" -le 1024 ] && printf '%s;;%s;tcp;;\n' "$A" "$p"; done
  printf '%s;;%s;udp;;"vxscan udp reply"0D0A\n' "$A" "$PEER_SCAN_UDP_PORT"
} | sort >"$VX_DIR/expected_full"
scan_rows full.txt | sort >"$VX_DIR/got_full"
check "ports 1-1024: exactly the open ports with their banners" diff "$VX_DIR/expected_full" "$VX_DIR/got_full"
check "the parameters head the file" grep -q "^Port Range: 1-1024"$'\r'"$" "$VX_DIR/full.txt"
check "Tasks line" grep -q "^Tasks: 100"$'\r'"$" "$VX_DIR/full.txt"

# 2. A port list: protocols per item, the silent TCP port listed without data after the timeout,
# the silent UDP port not at all, service names through the lookups.
list="$PEER_SCAN_SILENT_PORT/tcp,2121/tcp,$PEER_SCAN_UDP_PORT/udp,$PEER_SCAN_UDP_SILENT_PORT/udp,2122"
scan list.txt "Address=$A?Port=$list?Tasks=5?Timeout=1?Delay=0?Resolve Hostnames=0?Resolve Services=1"
scan_rows list.txt | sort >"$VX_DIR/got_list"
# Service names as the program sees them: from the services file of the Wine prefix.
svc() {
  local n
  n=$(tr -d '\r' <"$WINEPREFIX/drive_c/windows/system32/drivers/etc/services" 2>/dev/null | awk -v k="$1" '$2 == k {print $1; exit}')
  echo "${n:-Unavailable}"
}
{
  printf '%s;;%s;tcp;%s;\n' "$A" "$PEER_SCAN_SILENT_PORT" "$(svc "$PEER_SCAN_SILENT_PORT/tcp")"
  printf '%s;;2121;tcp;%s;"220 vxscan 2121 ready"0D0A\n' "$A" "$(svc 2121/tcp)"
  printf '%s;;%s;udp;%s;"vxscan udp reply"0D0A\n' "$A" "$PEER_SCAN_UDP_PORT" "$(svc "$PEER_SCAN_UDP_PORT/udp")"
} | sort >"$VX_DIR/expected_list"
check "port list: silent port without data, UDP service with its name" diff "$VX_DIR/expected_list" "$VX_DIR/got_list"

# 3. The text form of a results file.
scan text.txt "Address=$A?Port=2121/tcp,2122/tcp?Tasks=2?Timeout=2?Delay=0?Resolve Hostnames=0?Resolve Services=0" "Text File"
check "text results: parameters, then one line per open port" diff <(sed -n '4,$p' "$VX_DIR/text.txt" | tr -d '\r') <(printf '%s\n' \
  "Host: $A" "Port: 2121/tcp,2122/tcp" "Tasks: 2" "Timeout: 2 secs" "Delay: 0 ms" "Resolve Hostnames: No" \
  "Resolve Services: No" "$A (): Port=2121, protocol=tcp, service=, data=\"220 vxscan 2121 ready\"0D0A")

# 4. Stop in the middle: a slow scan (Delay) is stopped; the program stays, the client is idle.
vx_start "Client=PortScanner?Address=$A?Port=1-60000?Tasks=3?Timeout=1?Delay=200?Resolve Hostnames=0?Resolve Services=0"
pid=$VX_LAST_PID
check "client opens" vx_driver wait "PortScanner - $A" 30000
buttons_are() { # GO STOP: the states of the Go and Stop buttons
  test "$(vx_driver button "PortScanner - $A" 33200 | tr -d '\r') $(vx_driver button "PortScanner - $A" 33201 | tr -d '\r')" = "$1 unchecked $2 unchecked"
}
vx_driver command "PortScanner - $A" 33200
check "the scan runs" vx_until 20 buttons_are disabled enabled
vx_driver send "PortScanner - $A" 0x111 33201 0 >/dev/null
check "Stop ends it" vx_until 20 buttons_are enabled disabled
check "the program lives on after Stop" kill -0 "$pid"
vx_driver command "PortScanner - $A" 32700
check "the client closes" vx_driver gone "PortScanner - $A" 10000
vx_driver close VantorixWnd >/dev/null
vx_wait_exit "$pid" 30
check "the program ended cleanly (rc $VX_RC)" test "$VX_RC" = 0
vx_done
