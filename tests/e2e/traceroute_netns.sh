# The route of the TraceRoute tests, shared by the end-to-end test and the benchmark: a chain of
# network namespaces joined by veth pairs, addresses that exist only inside them, forwarding on in
# the two routers. Source it, call tr_chain_up, and tr_chain_down when done (safe to call twice).
#
#   src 10.97.1.1 -- 10.97.1.2 r1 10.97.2.1 -- 10.97.2.2 r2 10.97.3.1 -- 10.97.3.2/.3 dst
#
# r1 answers hop 1 and r2 hop 2; the destination is hop 3 and answers with echo replies. r2 drops
# every packet to 10.97.3.3 that would expire there, so that hop is silent on the way to .3; r1
# does the same for 10.97.3.4, whose first hop is silent.
# /etc/netns/<src>/hosts names the routers; nothing resolves outside it.
TR_SRC=${TR_PREFIX:-vxtr}-src$$
TR_R1=${TR_PREFIX:-vxtr}-r1$$
TR_R2=${TR_PREFIX:-vxtr}-r2$$
TR_DST=${TR_PREFIX:-vxtr}-dst$$

tr_chain_down() {
  local ns
  for ns in "$TR_SRC" "$TR_R1" "$TR_R2" "$TR_DST"; do
    ip netns del "$ns" 2>/dev/null
    rm -rf "/etc/netns/$ns"
  done
}

# veth NS_A IF_A ADDR_A NS_B IF_B ADDR_B: a link between two namespaces.
tr_link() {
  ip link add "$2" type veth peer name "$5" || return 1
  ip link set "$2" netns "$1" && ip link set "$5" netns "$4" || return 1
  ip -n "$1" addr add "$3" dev "$2" && ip -n "$4" addr add "$6" dev "$5" || return 1
  ip -n "$1" link set "$2" up && ip -n "$4" link set "$5" up
}

tr_chain_up() {
  local ns
  tr_chain_down
  for ns in "$TR_SRC" "$TR_R1" "$TR_R2" "$TR_DST"; do
    ip netns add "$ns" || return 1
    ip -n "$ns" link set lo up
  done
  tr_link "$TR_SRC" vxts$$ 10.97.1.1/24 "$TR_R1" vxt1a$$ 10.97.1.2/24 || return 1
  tr_link "$TR_R1" vxt1b$$ 10.97.2.1/24 "$TR_R2" vxt2a$$ 10.97.2.2/24 || return 1
  tr_link "$TR_R2" vxt2b$$ 10.97.3.1/24 "$TR_DST" vxtd$$ 10.97.3.2/24 || return 1
  ip -n "$TR_DST" addr add 10.97.3.3/24 dev vxtd$$
  ip -n "$TR_DST" addr add 10.97.3.4/24 dev vxtd$$
  for ns in "$TR_R1" "$TR_R2"; do
    ip netns exec "$ns" sysctl -qw net.ipv4.ip_forward=1 || return 1
  done
  # The kernel spaces its ICMP errors to one destination (about one a second after a burst of a
  # few); runs in quick succession would then see a hop fall silent at random.
  for ns in "$TR_R1" "$TR_R2" "$TR_DST"; do
    ip netns exec "$ns" sysctl -qw net.ipv4.icmp_ratelimit=0 || return 1
  done
  ip -n "$TR_SRC" route add default via 10.97.1.2
  ip -n "$TR_R1" route add 10.97.3.0/24 via 10.97.2.2
  ip -n "$TR_R2" route add 10.97.1.0/24 via 10.97.2.1
  ip -n "$TR_DST" route add default via 10.97.3.1
  ip netns exec "$TR_R2" nft -f - <<'NFT' || return 1
table inet vxtr {
  chain pre {
    type filter hook prerouting priority 0;
    ip daddr 10.97.3.3 ip ttl 1 drop
  }
}
NFT
  ip netns exec "$TR_R1" nft -f - <<'NFT' || return 1
table inet vxtr {
  chain pre {
    type filter hook prerouting priority 0;
    ip daddr 10.97.3.4 ip ttl 1 drop
  }
}
NFT
  mkdir -p "/etc/netns/$TR_SRC" || return 1
  printf '%s\n' '127.0.0.1 localhost' '10.97.1.2 r1.vxtr.test' '10.97.2.2 r2.vxtr.test' \
    '10.97.3.2 dst.vxtr.test' '10.97.3.3 quiet.vxtr.test' \
    '10.97.3.4 late.vxtr.test' >"/etc/netns/$TR_SRC/hosts"
  # Nothing listens there: a name outside the hosts file fails at once, inside the namespace.
  printf 'nameserver 127.0.0.1\n' >"/etc/netns/$TR_SRC/resolv.conf"
}
