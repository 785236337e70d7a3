#!/usr/bin/env bash
# NSLookUp end to end against a hostile responder of ours: pointer loops, pointers past the end,
# cut records, huge counts, replies with other IDs. Then the system resolver on local names, an
# unknown "Type Of Search" in an unattended run, the List and Address views of a run against the
# BIND test server, and an interactive client that stays usable after a pointer loop.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/query_lib.sh"
peer_start dns dnsbad || exit 1
. "$(dirname "$0")/nslookup_lib.sh"
BAD=$PEER_DNSBAD_ADDR

vx_reg_reset
vx_reg_dword NSLookUp "Unattended Time-out" 3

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
EOF
# Only replies with other IDs: the run ends by the silence limit (1 s for this run, which only
# waits for it).
vx_reg_dword NSLookUp "Unattended Time-out" 1
lookup bad_onlywrong.txt onlywrong.bad.test "A - Address"
vx_reg_dword NSLookUp "Unattended Time-out" 3
check "onlywrong: run ended (rc $RUN_RC)" test "$RUN_RC" = 0
check "onlywrong: ended by the silence limit" \
  grep -qx "No reply from $BAD:53 within 1 seconds, query ended" <(body bad_onlywrong.txt)
check "wrongid: the forged reply was not shown" bash -c '! grep -q 127.0.0.66 "$0"' "$VX_DIR/bad_wrongid.txt"
check "onlywrong: no forged reply shown" bash -c '! grep -qE "127.0.0.6[67]" "$0"' "$VX_DIR/bad_onlywrong.txt"
check "tc: asked again over TCP" grep -q "tcp from .* kind tc" "$PEER_DNSBAD_LOG"
lookup bad_split.txt split.bad.test "A - Address" "Protocol=TCP"
check "a TCP reply in pieces is put together" grep -qx '    split.bad.test, A, 127.0.0.1' <(body bad_split.txt)
# A TCP server that closes without a reply, or after half of one: each end is said as it happened.
lookup bad_mute.txt mute.bad.test "A - Address" "Protocol=TCP"
check "TCP, closed without a byte: said so" \
  grep -qx -- "- The server closed the connection without sending a reply" <(body bad_mute.txt)
lookup bad_half.txt half.bad.test "A - Address" "Protocol=TCP"
check "TCP, closed after half a reply: said so" \
  grep -qE -- "^- The connection closed after [0-9]+ bytes, before the reply was complete$" <(body bad_half.txt)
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
# rows_are LIST EXPECTED: the rows of the LIST-th list view, sorted, are EXPECTED.
rows_are() { test "$(vx_driver cells "$t" "$1" | tr -d '\r' | sorted)" = "$2"; }
at_least_rows() { [ "$(vx_driver cells "$t" 0 | wc -l)" -ge 3 ]; }
vx_until 10 at_least_rows
vx_driver send "$t" 0x111 59410 0 >/dev/null # the List view shows the rows at once
want=$(printf '%s\tvantorix.test\tA\t127.0.0.80\n%s\twww.vantorix.test\tA\t127.0.0.80\n%s\twww.vantorix.test\tA\t127.0.0.81' "$DNS" "$DNS" "$DNS")
check "List view: one row per record" vx_until 10 rows_are 0 "$want"
rows_are 0 "$want" || vx_driver cells "$t" 0
vx_driver send "$t" 0x111 33233 0 >/dev/null
want=$(printf '127.0.0.80\tvantorix.test,www.vantorix.test\n127.0.0.81\twww.vantorix.test')
check "Address view: each address once, with its names" vx_until 10 rows_are 1 "$want"
rows_are 1 "$want" || vx_driver cells "$t" 1
check "two session headers in the pane" test "$(grep -c "^#Querying server $DNS:53" <<<"$(pane "$t")")" = 2
vx_driver close VantorixWnd >/dev/null 2>&1
vx_wait_exit "$main" 30
check "the Address view was saved (rc $VX_RC)" test "$(vx_reg_query NSLookUp View)" = 0x3

# ---- Interactive: a pointer loop, then the next run ---------------------------------------------
t="NSLookUp - $BAD"
vx_start "Client=NSLookUp?Server=$BAD?Query=loop.bad.test?Type Of Search=A - Address?Activate"
main=$VX_LAST_PID
check "interactive client opens" vx_driver wait "$t" 20000
loop_reported() { grep -q "^- Malformed reply: too many compression pointers" <<<"$(pane "$t")"; }
check "the loop is reported in the pane" vx_until 10 loop_reported
# Go again: the query reaches the responder a second time, and its answer is reported again.
queries_seen() { test "$(grep -c "kind loop" "$PEER_DNSBAD_LOG")" -ge "$1"; }
asked=$(grep -c "kind loop" "$PEER_DNSBAD_LOG")
vx_driver command "$t" 33200
check "the next run asks again" vx_until 10 queries_seen $((asked + 1))
check "the next run works as well" vx_until 10 loop_reported
check "the client still answers" vx_driver wait "$t" 2000
vx_driver command "$t" 59410
vx_driver close VantorixWnd >/dev/null 2>&1
vx_wait_exit "$main" 30
check "the program ends cleanly (rc $VX_RC)" test "$VX_RC" = 0
check "the view chosen was saved" test "$(vx_reg_query NSLookUp View)" = 0x2
check "the type was saved" test "$(vx_reg_query NSLookUp "Type Of Search")" = "A - Address"

# ---- Interactive: Stop during a TCP reply -------------------------------------------------------
vx_start "Client=NSLookUp?Server=$BAD?Query=stall.bad.test?Type Of Search=A - Address?Protocol=TCP?Activate"
main=$VX_LAST_PID
check "a stalled TCP query opens" vx_driver wait "$t" 20000
receiving() { grep -q "^Receiving data" <<<"$(status "$t")"; }
check "half the reply arrived" vx_until 15 receiving
vx_driver command "$t" 33201
stopped_said() { grep -qE -- "^- Stopped after [0-9]+ bytes, before the reply was complete$" <<<"$(pane "$t")"; }
check "Stop says how far the reply came" vx_until 10 stopped_said
check "Stop is not called a close by the server" bash -c '! grep -q "The connection closed" <<<"$0"' "$(pane "$t")"
vx_driver close VantorixWnd >/dev/null 2>&1
vx_wait_exit "$main" 30
[ -n "${KEEP_RESULTS:-}" ] && cp "$VX_DIR"/*.txt "$KEEP_RESULTS"/
vx_done
