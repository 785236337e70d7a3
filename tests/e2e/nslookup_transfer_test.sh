#!/usr/bin/env bash
# NSLookUp end to end against the BIND test server, the answers that need more than one UDP
# datagram: the truncated TXT answer fetched again over TCP, a query over TCP, and zone transfers
# in many-records and one-record messages.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/query_lib.sh"
peer_start dns || exit 1
. "$(dirname "$0")/nslookup_lib.sh"

vx_reg_reset
vx_reg_dword NSLookUp "Unattended Time-out" 3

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

# A transfer longer than the pane shows: the pane's limit guards against floods, and a zone's
# records are data, so every one reaches the results file and the transfer ends at its SOA.
SERVER=$DNS lookup axfr_large.txt large.test "AXFR - Transfer of an entire zone"
out=$(body axfr_large.txt)
check "a 1.3 MB transfer ended (rc $RUN_RC)" test "$RUN_RC" = 0
check "every one of its 6000 TXT records is in the results file" \
  test "$(grep -c '^    t[0-9]*\.large\.test, TXT, "x\{200\}"$' <<<"$out")" = 6000
check "and the transfer's total" grep -qx 'Received a total of 6004 records' <<<"$out"
check "nothing says the rest was not read" test -z "$(grep 'the rest was not read' <<<"$out")"

[ -n "${KEEP_RESULTS:-}" ] && cp "$VX_DIR"/*.txt "$KEEP_RESULTS"/
vx_done
