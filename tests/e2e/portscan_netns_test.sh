#!/usr/bin/env bash
# The PortScanner in a network namespace of its own (vxscan-e2e<PID>, 10.98.0.2): a host name from
# the namespace's hosts file, a banner port, a closed port, a port whose packets a rule drops (the
# probe ends by its Timeout, without a row), a UDP service, and names that cannot be resolved
# because the name server never answers.
# Wine networks in the namespace of its wineserver, so the whole Wine session runs in there
# (portscan_netns.inc.sh).
set -uo pipefail
BIN=$(cd "${1:?usage: $0 BIN_DIR}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
NS=vxscan-e2e$$ # unique per run: two runs on one machine never share it
cleanup() {
  ip netns del "$NS" 2>/dev/null
  rm -rf "/etc/netns/$NS"
}
trap cleanup EXIT
cleanup
mkdir -p "/etc/netns/$NS" || exit 1
printf '127.0.0.1 localhost\n10.98.0.2 scanhost.vxscan.test\n' >"/etc/netns/$NS/hosts"
# Names outside the hosts file go to a name server inside the namespace that never answers
# (portscan_netns.inc.sh starts it): each such lookup fails after the resolver's time-out, as with
# a mistyped name on a real network, and nothing leaves the namespace.
printf 'nameserver 127.0.0.1\noptions timeout:2 attempts:1\n' >"/etc/netns/$NS/resolv.conf"
printf 'hosts: files dns\n' >"/etc/netns/$NS/nsswitch.conf"
ip netns add "$NS" || exit 1
ip -n "$NS" link set lo up
ip -n "$NS" addr add 10.98.0.2/32 dev lo
ip netns exec "$NS" nft -f - <<'NFT' || exit 1
add table inet vxscan
add chain inet vxscan input { type filter hook input priority 0; }
add rule inet vxscan input ip daddr 10.98.0.2 tcp dport 7071 drop
NFT
# A session of its own in there: not the caller's wineserver, display or keep-alive.
ip netns exec "$NS" env -u VANTORIX_WINE_ENV -u DISPLAY -u WINEPREFIX \
  VANTORIX_KEEPALIVE_EXE="$BIN/vxdriver.exe" bash "$HERE/portscan_netns.inc.sh" "$BIN"
