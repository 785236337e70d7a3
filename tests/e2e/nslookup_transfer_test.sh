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

[ -n "${KEEP_RESULTS:-}" ] && cp "$VX_DIR"/*.txt "$KEEP_RESULTS"/
vx_done
