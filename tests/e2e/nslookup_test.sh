#!/usr/bin/env bash
# NSLookUp end to end against the BIND test server: a query of every type over UDP into results
# files (text, semicolon-delimited, hosts), the truncated TXT answer fetched again over TCP, zone
# transfers in many-records and one-record messages, and a hostile responder of ours: pointer
# loops, pointers past the end, cut records, huge counts, replies with other IDs. Then the system
# resolver on local names, an unknown "Type Of Search" in an unattended run, and an interactive
# client that stays usable after a pointer loop.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/query_lib.sh"
peer_start dns dnsbad || exit 1
DNS=$PEER_DNS_ADDR
BAD=$PEER_DNSBAD_ADDR

vx_reg_reset
vx_reg_dword NSLookUp "Unattended Time-out" 3

# The answer text of results file NAME: what follows the header's blank line, sorted (a server
# may order the records of a set differently each time).
answer() { body "$1" | sed '1,/^$/d' | LC_ALL=C sort; }
sorted() { LC_ALL=C sort; }
# lookup FILE QUERY TYPE [MORE KEYS]: one unattended query of the test server.
lookup() {
  run_to_file "$1" "Client=NSLookUp?Server=${SERVER:-$DNS}?Query=$2?Type Of Search=$3${4:+?$4}"
}
# same FILE EXPECTED: the answer of FILE is EXPECTED (lines, order free).
same() {
  local got want
  got=$(answer "$1")
  want=$(sorted <<<"$2")
  [ "$got" = "$want" ] && return 0
  diff <(echo "$want") <(echo "$got") | head -20
  return 1
}

# ---- Every type over UDP ------------------------------------------------------------------------
while IFS='|' read -r type query expected; do
  [ -n "$type" ] || continue
  f="type_${type%% *}.txt"
  lookup "$f" "$query" "$type"
  check "$type: run ended (rc $RUN_RC)" test "$RUN_RC" = 0
  check "$type: answer" same "$f" "$(printf '%b' "$expected")"
done <<'EOF'
A - Address|www.vantorix.test|Answer Section:\n    www.vantorix.test, A, 127.0.0.80\n    www.vantorix.test, A, 127.0.0.81
AAAA - IPv6 address|v6.vantorix.test|Answer Section:\n    v6.vantorix.test, AAAA, 2001:DB8:0:0:8:800:200C:417A
ALL - All records|spf.vantorix.test|Answer Section:\n    spf.vantorix.test, TXT, "v=spf1 -all"\n    spf.vantorix.test, UNDEFINED (99)
CNAME - Canonical name for an alias|alias.vantorix.test|Answer Section:\n    alias.vantorix.test, CNAME, www.vantorix.test
HINFO - Host information|host.vantorix.test|Answer Section:\n    host.vantorix.test, HINFO, "PDP-11/70" "UNIX V7"
MAILB - Mailbox related records|mbox.vantorix.test|- RCODE=NOT IMPLEMENTED: The name server does not support the requested kind of query
MB - Mailbox domain name|mbox.vantorix.test|Answer Section:\n    mbox.vantorix.test, MB, mail.vantorix.test\nAdditional Records Section:\n    mail.vantorix.test, A, 127.0.0.25
MG - Mail group member|group.vantorix.test|Answer Section:\n    group.vantorix.test, MG, alice.vantorix.test\n    group.vantorix.test, MG, bob.vantorix.test
MINFO - Mailbox or mail list information|list.vantorix.test|Answer Section:\n    list.vantorix.test, MINFO, owner.vantorix.test, errors.vantorix.test
MR - Mail rename domain name|renamed.vantorix.test|Answer Section:\n    renamed.vantorix.test, MR, newname.vantorix.test
MX - Mail exchange|vantorix.test|Answer Section:\n    vantorix.test, MX, 10, mail.vantorix.test\n    vantorix.test, MX, 20, mail2.vantorix.test\nAdditional Records Section:\n    mail.vantorix.test, A, 127.0.0.25\n    mail2.vantorix.test, A, 127.0.0.26
NS - Authoritative name server|vantorix.test|Answer Section:\n    vantorix.test, NS, ns1.vantorix.test\n    vantorix.test, NS, ns2.vantorix.test\nAdditional Records Section:\n    ns1.vantorix.test, A, 127.0.0.53\n    ns2.vantorix.test, A, 127.0.0.54
PTR - Domain name pointer|127.0.0.80|Answer Section:\n    80.0.0.127.in-addr.arpa, PTR, www.vantorix.test\n    80.0.0.127.in-addr.arpa, PTR, vantorix.test
RP - Responsible Person|admin.vantorix.test|Answer Section:\n    admin.vantorix.test, RP, hostmaster.vantorix.test, info.vantorix.test
SOA - Start of a zone of authority|vantorix.test|Answer Section:\n    vantorix.test, SOA, ns1.vantorix.test, hostmaster.vantorix.test (Serial=2024010101, Refresh=1h, Retry=15m, Expire=7d, Minimum=1d1h1m1s)
TXT - Text strings|info.vantorix.test|Answer Section:\n    info.vantorix.test, TXT, "Responsible: the Vantorix test team", "Second string", ""
WKS - Well known service description|wks.vantorix.test|Answer Section:\n    wks.vantorix.test, WKS, 127.0.0.12, Protocol=6
EOF

check "the header names server, query, type and settings" test "$(body type_MX.txt | sed -n 1,7p)" = \
  "$(printf 'Server: %s\nQuery: vantorix.test\nType of Search: MX - Mail exchange\nProtocol: UDP\nVerbose: No\nRecursion Desired: Yes\n' "$DNS")"
check "title line" title_is type_A.txt "Text File"
check "CR LF line ends" crlf_only type_MX.txt
check "the PTR query for a dotted address asked for the reverse name" \
  grep -qi "query: 80.0.0.127.IN-ADDR.ARPA IN PTR" "$PEER_DNS_LOG"
check "each query its own ID" test "$(grep -c 'query: ' "$PEER_DNS_LOG")" -ge 17

# Verbose, with the TTL example and the ID printed unsigned.
lookup verbose.txt ttl.vantorix.test "A - Address" "Verbose"
vx_reg_dword NSLookUp Verbose 0 # the task key is kept as the setting, like the menu item
out=$(body verbose.txt)
check "verbose header" grep -qE '^   ID=[0-9]+, QR=Response, Opcode=QUERY, RCODE=NO ERROR$' <<<"$out"
check "verbose TTL" grep -qx '    Type=A, Class=1, TTL=90061 (1 Day 1 Hour 1 Minute 1 Second), RDLENGTH=4' <<<"$out"
check "verbose data" grep -qx '    IP Address=127.0.0.90' <<<"$out"

# Semicolon-delimited and hosts-file results.
lookup semi.txt www.vantorix.test "A - Address" "Output Type=Semicolon Delimited File"
check "semicolon title" title_is semi.txt "Semicolon Delimited File"
check "semicolon lines only" same semi.txt \
  "$(printf 'www.vantorix.test;A;127.0.0.80;www.vantorix.test\nwww.vantorix.test;A;127.0.0.81;www.vantorix.test')"
lookup hosts.txt www.vantorix.test "A - Address" "Output Type=Hosts File"
check "hosts-file lines" test "$(tr -d '\r' <"$VX_DIR/hosts.txt" | sed -n '4,$p' | sorted)" = \
  "$(printf '127.0.0.80               www.vantorix.test\n127.0.0.81               www.vantorix.test')"

# ---- Truncation and TCP -------------------------------------------------------------------------
lookup big.txt big.vantorix.test "TXT - Text strings"
check "the truncated TXT set arrived whole over TCP" test "$(answer big.txt | grep -c '^    big.vantorix.test, TXT, "big-')" = 24
check "the server saw the question over TCP" grep -qE 'query: big.vantorix.test IN TXT \+[^ ]*T' "$PEER_DNS_LOG"
check "the header still says UDP, the protocol chosen" grep -qx 'Protocol: UDP' <(body big.txt)
lookup tcp.txt www.vantorix.test "A - Address" "Protocol=TCP"
check "a TCP query" same tcp.txt "$(printf 'Answer Section:\n    www.vantorix.test, A, 127.0.0.80\n    www.vantorix.test, A, 127.0.0.81')"

# ---- Zone transfers -----------------------------------------------------------------------------
for SERVER in "$PEER_DNS_ADDR" "$PEER_DNS_ONE_ADDR"; do
  lookup "axfr_$SERVER.txt" vantorix.test "AXFR - Transfer of an entire zone" "Protocol=UDP"
  out=$(body "axfr_$SERVER.txt")
  check "AXFR from $SERVER ended (rc $RUN_RC)" test "$RUN_RC" = 0
  check "AXFR from $SERVER: the title line" grep -qx 'Resource records for this zone:' <<<"$out"
  check "AXFR from $SERVER: 59 records listed" test "$(grep -c '^    [^ ]*vantorix.test, ' <<<"$out")" = 59
  check "AXFR from $SERVER: the total" grep -qx 'Received a total of 59 records' <<<"$out"
  check "AXFR from $SERVER: over TCP whatever the protocol setting" grep -qx 'Protocol: TCP' <<<"$out"
done
unset SERVER
SERVER=$DNS lookup axfr_list.txt vantorix.test "AXFR - Transfer of an entire zone" \
  "Output Type=Semicolon Delimited File"
check "AXFR as semicolon lines: every record" test "$(answer axfr_list.txt | grep -c ';')" = 59

# ---- A hostile responder ------------------------------------------------------------------------
SERVER=$BAD
while IFS='|' read -r kind pattern; do
  [ -n "$kind" ] || continue
  lookup "bad_$kind.txt" "$kind.bad.test" "A - Address"
  check "$kind: run ended (rc $RUN_RC)" test "$RUN_RC" = 0
  check "$kind: $pattern" grep -qE "$pattern" <(body "bad_$kind.txt")
done <<'EOF'
loop|^- Malformed reply: too many compression pointers in a name \(pointer loop\)
past|^- Malformed reply: a compression pointer points beyond the message end
cut|^- Reply truncated: 0 of 1 records received
badlen|^- Malformed reply: record data does not match the layout of its type
label|^- Malformed reply: a label is longer than 63 characters or of an unknown type
huge|^- Reply truncated: 1 of 196605 records received
wrongid|^    wrongid.bad.test, A, 127.0.0.1$
short|^    short.bad.test, A, 127.0.0.1$
tc|^    tc.bad.test, A, 127.0.0.2$
onlywrong|^No reply from 127.0.0.80:53 within 3 seconds, query ended$
EOF
check "wrongid: the forged reply was not shown" bash -c '! grep -q 127.0.0.66 "$0"' "$VX_DIR/bad_wrongid.txt"
check "onlywrong: no forged reply shown" bash -c '! grep -qE "127.0.0.6[67]" "$0"' "$VX_DIR/bad_onlywrong.txt"
check "tc: asked again over TCP" grep -q "tcp from .* kind tc" "$PEER_DNSBAD_LOG"
lookup bad_split.txt split.bad.test "A - Address" "Protocol=TCP"
check "a TCP reply in pieces is put together" grep -qx '    split.bad.test, A, 127.0.0.1' <(body bad_split.txt)
unset SERVER

# ---- System resolver ----------------------------------------------------------------------------
run_to_file resolver.txt "Client=NSLookUp?Query=localhost?Type Of Search=Use Winsock Function GetHostByX"
out=$(body resolver.txt)
check "resolver: no server line" bash -c '! grep -q "^Server:" <<<"$0"' "$out"
check "resolver: host name" grep -qx 'Hostname: localhost' <<<"$out"
check "resolver: address" grep -qx 'IP Address: 127.0.0.1' <<<"$out"
run_to_file resolver_rev.txt "Client=NSLookUp?Query=127.0.0.1?Type Of Search=Use Winsock Function GetHostByX"
check "resolver: reverse lookup of 127.0.0.1" grep -qx 'Hostname: localhost' <(body resolver_rev.txt)
run_to_file resolver_semi.txt \
  "Client=NSLookUp?Query=localhost?Type Of Search=Use Winsock Function GetHostByX?Output Type=Semicolon Delimited File"
check "resolver: semicolon line" grep -qE '^Default DNS Server;localhost;A;127\.0\.0\.1' <(body resolver_semi.txt)

# ---- An unknown type of search in an unattended run ---------------------------------------------
run_to_file unknown.txt "Client=NSLookUp?Server=$DNS?Query=unknown-type.vantorix.test?Type Of Search=MX"
check "unknown type: the run ended by itself (rc $RUN_RC)" test "$RUN_RC" = 0
check "unknown type: said in the results file" \
  grep -qx 'Unknown Type Of Search "MX" (did you mean "MX - Mail exchange"?)' <(body unknown.txt)
check "unknown type: nothing was asked" bash -c '! grep -q "unknown-type" "$0"' "$PEER_DNS_LOG"

# ---- The List and Address views ------------------------------------------------------------------
t="NSLookUp - $DNS"
vx_start "Client=NSLookUp?Server=$DNS?Query=vantorix.test,www.vantorix.test?Type Of Search=A - Address?Activate"
main=$VX_LAST_PID
check "a client with two queries opens" vx_driver wait "$t" 20000
for _ in $(seq 1 40); do [ "$(vx_driver cells "$t" 0 | wc -l)" -ge 3 ] && break; sleep 0.25; done
vx_driver command "$t" 59410 # the List view shows the rows at once
sleep 0.5
rows=$(vx_driver cells "$t" 0 | tr -d '\r' | sorted)
check "List view: one row per record" test "$rows" = "$(printf '%s\tvantorix.test\tA\t127.0.0.80\n%s\twww.vantorix.test\tA\t127.0.0.80\n%s\twww.vantorix.test\tA\t127.0.0.81' "$DNS" "$DNS" "$DNS")"
vx_driver command "$t" 33233
sleep 0.5
rows=$(vx_driver cells "$t" 1 | tr -d '\r' | sorted)
check "Address view: each address once, with its names" test "$rows" = \
  "$(printf '127.0.0.80\tvantorix.test,www.vantorix.test\n127.0.0.81\twww.vantorix.test')"
check "two session headers in the pane" test "$(grep -c "^#Querying server $DNS:53" <<<"$(pane "$t")")" = 2
vx_driver close VantorixWnd >/dev/null 2>&1
vx_wait_exit "$main" 30
check "the Address view was saved (rc $VX_RC)" test "$(vx_reg_query NSLookUp View)" = 0x3

# ---- Interactive: a pointer loop, then the next run ---------------------------------------------
t="NSLookUp - $BAD"
vx_start "Client=NSLookUp?Server=$BAD?Query=loop.bad.test?Type Of Search=A - Address?Activate"
main=$VX_LAST_PID
check "interactive client opens" vx_driver wait "$t" 20000
for _ in $(seq 1 40); do grep -q "Malformed" <<<"$(pane "$t")" && break; sleep 0.25; done
check "the loop is reported in the pane" grep -q "^- Malformed reply: too many compression pointers" <<<"$(pane "$t")"
vx_driver command "$t" 33200
sleep 1
check "the next run works as well" test "$(grep -c "^- Malformed reply" <<<"$(pane "$t")")" -ge 1
check "the client still answers" vx_driver wait "$t" 2000
vx_driver command "$t" 59410
vx_driver close VantorixWnd >/dev/null 2>&1
vx_wait_exit "$main" 30
check "the program ends cleanly (rc $VX_RC)" test "$VX_RC" = 0
check "the view chosen was saved" test "$(vx_reg_query NSLookUp View)" = 0x2
check "the type was saved" test "$(vx_reg_query NSLookUp "Type Of Search")" = "A - Address"
[ -n "${KEEP_RESULTS:-}" ] && cp "$VX_DIR"/*.txt "$KEEP_RESULTS"/
vx_done
