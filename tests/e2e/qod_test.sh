#!/usr/bin/env bash
# Quote of the Day end to end: a quote over TCP and over UDP into results files, a host list with
# session headers, the protocol menu choice kept in the settings, and a UDP server that never
# answers: an unattended run ends it after the silence limit, an interactive one waits for Stop.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/query_lib.sh"
peer_start qotd || exit 1

# The last quote the server sent over PROTOCOL (tcp or udp), CRs removed.
last_quote() {
  "$PEER_PYTHON" - "$PEER_QOTD_LOG" "$1" <<'PY'
import ast, re, sys
sent = None
for line in open(sys.argv[1], encoding="utf-8", errors="replace"):
    m = re.search(r"qotd %s .* sent (.*)$" % sys.argv[2], line)
    if m:
        sent = ast.literal_eval(m.group(1))
sys.stdout.write((sent or "").replace("\r", ""))
PY
}

vx_reg_reset
vx_reg_dword QoD "Unattended Time-out" 3

run_to_file qod_tcp.txt "Client=QoD?Server=$PEER_QOTD_ADDR"
check "TCP run ended (rc $RUN_RC)" test "$RUN_RC" = 0
check "title line" title_is qod_tcp.txt "Text File"
check "server line and blank line" test "$(body qod_tcp.txt | sed -n 1,2p)" = "Server: $PEER_QOTD_ADDR"
quote=$(last_quote tcp)
check "the TCP quote is the file's text ($quote)" test "$(body qod_tcp.txt | sed -n '3,$p')" = "$quote"
check "CR LF line ends" crlf_only qod_tcp.txt
check "the TCP request was an empty line" grep -q "qotd tcp .* got b'\\\\r\\\\n' sent" "$PEER_QOTD_LOG"

run_to_file qod_udp.txt "Client=QoD?Server=$PEER_QOTD_ADDR?Protocol=UDP"
check "UDP run ended (rc $RUN_RC)" test "$RUN_RC" = 0
quote=$(last_quote udp)
check "the UDP quote is the file's text ($quote)" test "$(body qod_udp.txt | sed -n '3,$p')" = "$quote"
check "the UDP request was CR LF" grep -q "qotd udp .* got b'\\\\r\\\\n' sent" "$PEER_QOTD_LOG"
check "the protocol from the command line is kept" test "$(vx_reg_query QoD Protocol)" = UDP

# A host list over TCP: one quote per host, each under its header.
run_to_file qod_two.txt "Client=QoD?Server=$PEER_QOTD_ADDR,$PEER_QOTD_ADDR?Protocol=TCP"
out=$(body qod_two.txt)
check "two headers" test "$(grep -c "^#Querying server $PEER_QOTD_ADDR:17$" <<<"$out")" = 2
second=$(grep -n '^#Querying' <<<"$out" | sed -n 2p | cut -d: -f1)
check "a blank line before the second header" test -z "$(sed -n "$((second - 1))p" <<<"$out")"

# The silent UDP server: the unattended run ends by the silence limit and says so (from here on
# 1 s: these runs only wait for it).
vx_reg_dword QoD "Unattended Time-out" 1
start=$SECONDS
run_to_file qod_silent.txt "Client=QoD?Server=$PEER_QOTD_SILENT_ADDR?Protocol=UDP"
check "the silent UDP server did not keep the program (rc $RUN_RC, $((SECONDS - start)) s)" test "$RUN_RC" = 0
check "the silence is in the results file" \
  grep -q "^No reply from $PEER_QOTD_SILENT_ADDR:17 within 1 seconds, query ended$" <(body qod_silent.txt)
check "the datagram reached the silent server" grep -q "silent udp .* got b'\\\\r\\\\n'" "$PEER_QOTD_LOG"

# Interactive: the silent UDP query runs until Stop. An unattended Quit Client run started after it
# ends by its silence limit (its results file says so) and closes its client: the limit has then
# passed for the interactive run as well, which must still be querying.
t="QoD - $PEER_QOTD_SILENT_ADDR"
status_is() { grep -q "$1" <<<"$(status "$t")"; }
silent_server_runs "$t" "^Querying $PEER_QOTD_SILENT_ADDR:17" \
  "Client=QoD?Server=$PEER_QOTD_SILENT_ADDR?Protocol=UDP?Activate" \
  "Client=QoD?Server=$PEER_QOTD_SILENT_ADDR?Protocol=UDP?Activate"
main=$SILENT_MAIN
# The protocol menu: TCP for the next run.
vx_driver send "$t" 0x111 33201 0 >/dev/null
not_querying() { ! status_is "^Querying"; }
check "Stop ended the query" vx_until 10 not_querying
vx_driver command "$t" 33314
vx_driver command "$t" 33200
vx_until 10 status_is "^Connected"
check "the next run went over TCP ($(status "$t"))" status_is "^Connected to $PEER_QOTD_SILENT_ADDR:17"
check "the silent server accepted it" grep -q "silent tcp $PEER_QOTD_SILENT_ADDR:17 from" "$PEER_QOTD_LOG"
vx_driver close VantorixWnd >/dev/null 2>&1
vx_wait_exit "$main" 30
check "the program ends cleanly (rc $VX_RC)" test "$VX_RC" = 0
check "the protocol chosen in the menu was saved" test "$(vx_reg_query QoD Protocol)" = TCP
vx_done
