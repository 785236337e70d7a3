#!/usr/bin/env bash
# Finger end to end: unattended runs against in.fingerd on loopback write their results files; the
# request bytes are checked at the server; several hosts get session headers; a server that
# accepts and never answers is ended by the silence limit of an unattended run, or by Stop.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/query_lib.sh"
peer_start finger qotd || exit 1

vx_reg_reset
vx_reg_dword Finger "Unattended Time-out" 3

# One user.
run_to_file finger1.txt "Client=Finger?Server=$PEER_FINGER_ADDR?Query=$PEER_FINGER_USER"
check "the run ended the program (rc $RUN_RC)" test "$RUN_RC" = 0
check "results file written" test -s "$VX_DIR/finger1.txt"
out=$(body finger1.txt)
check "title line names the output type" title_is finger1.txt "Text File"
check "header lines" test "$(printf '%s\n' "$out" | sed -n 1,4p)" = \
  "$(printf 'Server: %s\nQuery: %s\nVerbose: No\n' "$PEER_FINGER_ADDR" "$PEER_FINGER_USER")"
check "the server's answer is in the file" grep -q "Login: $PEER_FINGER_USER" <<<"$out"
check "the plan is in the file" grep -q "Testing Finger over loopback." <<<"$out"
check "no session header for one host" bash -c "! grep -q '#Querying' <<<\"\$0\"" "$out"
check "CR LF line ends throughout" crlf_only finger1.txt
check "the request was the user and CR LF" \
  test "$(tail -n1 "$PEER_FINGER_REQUESTS" | od -An -c | tr -s ' ')" = " v x f i n g e r \r \n"

# An empty verbose query sends "/W " and CR LF.
: >"$PEER_FINGER_REQUESTS"
run_to_file finger2.txt "Client=Finger?Server=$PEER_FINGER_ADDR?Query=?Verbose=TRUE"
check "verbose run ended (rc $RUN_RC)" test "$RUN_RC" = 0
check "an empty verbose query is /W and CR LF" \
  test "$(od -An -c "$PEER_FINGER_REQUESTS" | tr -s ' ')" = " / W \r \n"
check "the verbose header says Yes" grep -q "^Verbose: Yes$" <(body finger2.txt)
check "the verbose setting was kept" test "$(vx_reg_query Finger Verbose)" = 0x1

# Two hosts: each gets its session header, with a blank line before the second.
run_to_file finger3.txt \
  "Client=Finger?Server=$PEER_FINGER_ADDR,me?Query=$PEER_FINGER_USER?Verbose=FALSE"
out=$(body finger3.txt)
headers=$(grep -n '^#Querying server' <<<"$out")
check "two session headers ($headers)" test "$(wc -l <<<"$headers")" = 2
check "first header" grep -q "^#Querying server $PEER_FINGER_ADDR:79 ($PEER_FINGER_USER)$" <<<"$out"
# Only a host box that is "me" or "myself" as a whole becomes 127.0.0.1; an item of a list stays
# as it was typed.
check "the list's me stays me in the second" grep -q "^#Querying server me:79 ($PEER_FINGER_USER)$" <<<"$out"
second=$(sed -n 2p <<<"$headers" | cut -d: -f1)
check "a blank line before the second header" test -z "$(sed -n "$((second - 1))p" <<<"$out")"
check "the refused second host is reported in the file" grep -q "Windows Socket Error" <<<"$out"

# A server that accepts and never answers: an unattended run ends the query after the silence
# limit (from here on 1 s: these runs only wait for it).
vx_reg_dword Finger "Unattended Time-out" 1
start=$SECONDS
run_to_file finger4.txt "Client=Finger?Server=$PEER_QOTD_SILENT_ADDR:17?Query=x"
check "the silent server did not keep the client (rc $RUN_RC, $((SECONDS - start)) s)" test "$RUN_RC" = 0
check "the silence is reported in the file" \
  grep -q "^No reply from $PEER_QOTD_SILENT_ADDR:17 within 1 seconds, query ended$" <(body finger4.txt)

# Interactive: the same silent server runs until Stop. An unattended Quit Client run, started after
# it against the same server, ends by its silence limit (its results file says so) and closes its
# client: the limit has then passed for the interactive run as well, which must still be connected.
t="Finger - $PEER_QOTD_SILENT_ADDR:17"
silent_server_runs "$t" "^Connected to $PEER_QOTD_SILENT_ADDR:17" \
  "Client=Finger?Server=$PEER_QOTD_SILENT_ADDR:17?Query=z?Activate" \
  "Client=Finger?Server=$PEER_QOTD_SILENT_ADDR:17?Query=y?Activate"
main=$SILENT_MAIN
vx_driver send "$t" 0x111 33201 0 >/dev/null
not_connected() { ! grep -q "^Connected" <<<"$(status "$t")"; }
check "Stop ended the query" vx_until 10 not_connected
vx_driver close VantorixWnd >/dev/null 2>&1
vx_wait_exit "$main" 30
check "the program ends cleanly (rc $VX_RC)" test "$VX_RC" = 0
vx_done
