#!/usr/bin/env bash
# NSLookUp end to end against the BIND test server: a query of every type over UDP into results
# files (text, semicolon-delimited, hosts). Truncation, TCP and zone transfers are in
# nslookup_transfer_test.sh; the hostile responder, the system resolver and the interactive client
# in nslookup_hostile_test.sh.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/query_lib.sh"
peer_start dns || exit 1
. "$(dirname "$0")/nslookup_lib.sh"

vx_reg_reset
vx_reg_dword NSLookUp "Unattended Time-out" 3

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
# BIND's query log holds no message IDs: what it shows is that every query reached the server.
check "each of the 17 queries reached the server" test "$(grep -c 'query: ' "$PEER_DNS_LOG")" -ge 17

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

# Several queries, and a server that refuses: the session separators and the error report go to the
# pane; a delimited or hosts file keeps data lines only.
lookup semi_many.txt "www.vantorix.test,mail.vantorix.test" "A - Address" "Output Type=Semicolon Delimited File"
check "several queries: semicolon lines only, no separators" same semi_many.txt \
  "$(printf 'www.vantorix.test;A;127.0.0.80;www.vantorix.test\nwww.vantorix.test;A;127.0.0.81;www.vantorix.test\nmail.vantorix.test;A;127.0.0.25;mail.vantorix.test')"
SERVER=127.0.0.3 lookup hosts_refused.txt "www.vantorix.test,mail.vantorix.test" "A - Address" "Output Type=Hosts File"
check "a refusing server: the hosts file holds no error text" \
  test -z "$(tr -d '\r' <"$VX_DIR/hosts_refused.txt" | sed -n '4,$p' | grep -v '^$')"

[ -n "${KEEP_RESULTS:-}" ] && cp "$VX_DIR"/*.txt "$KEEP_RESULTS"/
vx_done
