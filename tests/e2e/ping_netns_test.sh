#!/usr/bin/env bash
# Ping of hosts that do not answer as loopback does, in network namespaces of this test's own: the
# program runs in namespace A (with a wineserver and prefix of its own there, since Wine's traffic
# leaves from the wineserver's namespace, and name lookups there fail without a route, so no query
# leaves this machine either); namespace B, behind a veth pair, holds 10.99.1.2, which
# drops every echo request, and 10.99.1.3, which refuses them with an ICMP error. Nothing leaves
# the two namespaces, and both go when the test ends, whatever happens.
. "$(dirname "$0")/lib.sh"

ns_a=vxping-a$$
ns_b=vxping-b$$
if_a=vxpa$$
if_b=vxpb$$
ns_prefix=$(mktemp -d /tmp/vxping-prefix.XXXXXX)

in_a() { ip netns exec "$ns_a" env WINEPREFIX="$ns_prefix/prefix" "$@"; }

ns_keepalive=""
ns_cleanup() {
  [ -n "$ns_keepalive" ] && kill "$ns_keepalive" 2>/dev/null
  in_a "$VANTORIX_WINESERVER" -k 2>/dev/null
  in_a "$VANTORIX_WINESERVER" -w 2>/dev/null
  rm -rf "$ns_prefix"
  ip netns del "$ns_a" 2>/dev/null
  ip netns del "$ns_b" 2>/dev/null
  vx_cleanup
}
trap ns_cleanup EXIT

ip netns add "$ns_a" && ip netns add "$ns_b" || { echo "cannot make namespaces"; exit 1; }
ip link add "$if_a" type veth peer name "$if_b"
ip link set "$if_a" netns "$ns_a"
ip link set "$if_b" netns "$ns_b"
ip -n "$ns_a" addr add 10.99.1.1/24 dev "$if_a"
ip -n "$ns_b" addr add 10.99.1.2/24 dev "$if_b"
ip -n "$ns_b" addr add 10.99.1.3/24 dev "$if_b"
ip -n "$ns_b" addr add 10.99.1.4/24 dev "$if_b"
# A small link: an echo of 1400 data bytes must be fragmented to cross it.
ip -n "$ns_a" link set "$if_a" mtu 1280
ip -n "$ns_b" link set "$if_b" mtu 1280
for ns in "$ns_a" "$ns_b"; do
  ip -n "$ns" link set lo up
done
ip -n "$ns_a" link set "$if_a" up
ip -n "$ns_b" link set "$if_b" up
ip netns exec "$ns_b" nft -f - <<'NFT'
table inet vxping {
  chain input {
    type filter hook input priority 0;
    ip daddr 10.99.1.2 icmp type echo-request drop
    ip daddr 10.99.1.3 icmp type echo-request reject with icmp type host-unreachable
  }
}
NFT

mkdir -p "$ns_prefix/prefix"
in_a "$VANTORIX_WINESERVER" -p
in_a "$VX_WINE" wineboot -i >/dev/null 2>&1
in_a "$VX_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
in_a "$VX_WINE" "$VX_BIN/vxdriver.exe" keepalive VantorixKeepAlive >/dev/null 2>&1 &
ns_keepalive=$!

# Pings run in the namespace's own prefix.
ping_launch() { in_a timeout 120 "$VX_WINE" "$VX_DIR/Vantorix.exe" "$1"; }

for impl in "Raw Sockets" ICMP.DLL; do
  f="silent_${impl%% *}.txt"
  ping_run "$f" "Text File" Address=10.99.1.2 Packets=3 Timeout=1 Delay=50 "Resolve Hostnames=FALSE" \
    "ICMP Implementation=$impl"
  got=$(icmp_rows "$f")
  want=$(printf '#%d 10.99.1.2 (): Request Timed Out, ttl=, 0.0 ms\n' 1 2 3; printf '\nOut 3, in 0, loss 100%%')
  check "silent host over $impl: Request Timed Out rows and 100% loss" test "$got" = "$want"
  [ "$got" = "$want" ] || echo "$got"
done

# A refusal quotes our echo request: with one host it is the answer and is shown; with several
# hosts only echo replies count, so the refusing host ends up timed out.
ping_run refused.txt "Semicolon Delimited File" Address=10.99.1.3 Packets=1 Timeout=1 "Resolve Hostnames=FALSE"
got=$(icmp_rows refused.txt | sed -E 's/;[0-9]+\.[0-9]$/;T/')
want=$(printf '#;Address;Host;Response Type;TTL;Response Time (ms);\n1;10.99.1.3;;Host Unreachable;64;T\n')
check "an ICMP error quoting our echo is matched and shown for one host" test "$(head -n2 <<<"$got")" = "$want"
[ "$(head -n2 <<<"$got")" = "$want" ] || echo "$got"

ping_run several.txt "Text File" "Address=10.99.1.3,10.99.1.1" Packets=2 Timeout=1 Delay=50 "Resolve Hostnames=FALSE"
got=$(icmp_rows several.txt | sed -E 's/[0-9]+\.[0-9] ms/T ms/')
want=$(printf '#1 10.99.1.3 (): Request Timed Out, ttl=, T ms\n#2 10.99.1.1 (): Echo Reply, ttl=64, T ms\n')
check "with several hosts an ICMP error is no answer" test "$(head -n2 <<<"$got")" = "$want"
[ "$(head -n2 <<<"$got")" = "$want" ] || echo "$got"
# Don't Fragment (raw sockets: the system library ignores the flag): an echo too big for the link
# cannot leave and says why; without the flag it is fragmented and answered.
ping_run df.txt "Semicolon Delimited File" Address=10.99.1.4 Packets=1 Timeout=1 "Packet Size=1400" \
  "Don't Fragment=TRUE" "Resolve Hostnames=FALSE" "ICMP Implementation=Raw Sockets"
got=$(icmp_rows df.txt | sed -n 2p)
check "Don't Fragment with an echo too big for the link: Message too long ($got)" \
  test "$got" = "1;10.99.1.4;;Message too long;;0.0"
ping_run nodf.txt "Semicolon Delimited File" Address=10.99.1.4 Packets=1 Timeout=1 "Packet Size=1400" \
  "Don't Fragment=FALSE" "Resolve Hostnames=FALSE"
got=$(icmp_rows nodf.txt | sed -n 2p | sed -E 's/;[0-9]+\.[0-9]$/;T/')
check "the same echo without Don't Fragment is answered ($got)" test "$got" = "1;10.99.1.4;;Echo Reply;64;T"

# A name that cannot be resolved, in a list with a host that answers: "Unavailable", and no echo.
ping_run names.txt "Text File" "Address=127.0.0.1, no-such-host.invalid" Packets=2 Timeout=2 Delay=50 \
  "Resolve Hostnames=TRUE"
got=$(icmp_rows names.txt | sed -E 's/[0-9]+\.[0-9]( ms|\/)/T\1/g; s/(times \(min\/avg\/max\) ).*/\1T/')
want=$(printf '#1 127.0.0.1 (localhost): Echo Reply, ttl=64, T ms\n#2 Unavailable (no-such-host.invalid): , ttl=, T ms\n\nOut 1, in 1, loss 0%%, times (min/avg/max) T')
check "an unresolvable name is Unavailable and gets no echo" test "$got" = "$want"
[ "$got" = "$want" ] || echo "$got"

# A host file of binary junk: every line is a name that cannot be resolved; the run ends and says so.
# The junk comes from a printed seed: VX_JUNK_SEED repeats a failing run's file.
: "${VX_JUNK_SEED:=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}"
echo "junk host file: seed $VX_JUNK_SEED (VX_JUNK_SEED)"
python3 -c 'import random, sys; random.seed(int(sys.argv[1])); sys.stdout.buffer.write(bytes(random.randrange(256) for _ in range(3000)))' "$VX_JUNK_SEED" |
  tr '\n#' 'xy' | fold -w 60 >"$VX_DIR/junk.txt"
printf '\0\1\2\377\r\n127.0.0.1\r\n' >>"$VX_DIR/junk.txt"
ping_run junk_out.txt "Hosts File" "Address=$(vx_winpath junk.txt)" Packets=1 Timeout=1 Tasks=20 "Resolve Hostnames=FALSE"
check "a host file of binary junk: the run ends and its answering host is listed" \
  grep -aq '^127\.0\.0\.1 ' "$VX_DIR/junk_out.txt"
vx_done
