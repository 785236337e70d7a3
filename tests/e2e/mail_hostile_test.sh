#!/usr/bin/env bash
# MailChecker against POP3 servers that misbehave (our own responder, tests/peers/pop3bad.py): an
# endless line, a listing without its end, a 10 MB listing, a close in mid-reply, no TOP, "-ERR"
# at each step and to QUIT, and a refused greeting. Every session ends with a clear line, the run
# goes on with the next account, and a real server's account checked last in the same run is
# still counted right.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/query_lib.sh"
. "$(dirname "$0")/mail_lib.sh"
peer_start pop3 pop3bad || exit 1

vx_reg_reset
vx_reg_dword MailChecker "Unattended Time-out" 3
faults=(endless noterm flood close notop err-user err-pass err-uidl err-top err-list err-quit)
n=0
names=
for f in "${faults[@]}"; do
  n=$((n + 1))
  mail_account "$n" 0 "bad-$f" "$PEER_POP3BAD_ADDR" "$PEER_POP3BAD_PORT" "$f" x
  names="$names,bad-$f"
done
n=$((n + 1)); mail_account "$n" 0 bad-greeting "$PEER_POP3BAD_ADDR" "$PEER_POP3BAD_ERR_PORT" u x
n=$((n + 1)); mail_account "$n" 0 good "$PEER_POP3_ADDR" 110 alice "$PEER_POP3_PASSWORD"
vx_reg_dword MailChecker Accounts "$n"

# Two sessions read 8 MiB each in the socket's 512-byte reads through the wineserver: about 15 s
# each on a quiet machine, several times that under load, hence the long wait.
start=$SECONDS
vx_start "Client=MailChecker?Account=${names#,},bad-greeting,good?Activate?Output File=$(vx_winpath hostile.txt)?Quit Vantorix"
vx_wait_exit "$VX_LAST_PID" 400
RUN_RC=$VX_RC
check "the run ended by itself (rc $RUN_RC, $((SECONDS - start)) s)" test "$RUN_RC" = 0
out=$(tr -d '\r' <"$VX_DIR/hostile.txt")
limit="The server's reply exceeds 8388608 bytes; the session was ended"
check "endless line and 10 MB listing: ended at the reply limit (twice)" test "$(grep -c "^$limit$" <<<"$out")" = 2
check "a listing without its end: the silence limit" \
  grep -q "^No reply from $PEER_POP3BAD_ADDR:$PEER_POP3BAD_PORT within 3 seconds, query ended$" <<<"$out"
check "a close in mid-reply is said" \
  grep -q "^The server closed the connection before the session was complete$" <<<"$out"
check "a refused QUIT ends the session" grep -q "^The server refused QUIT; the session was ended$" <<<"$out"
check "every -ERR is answered by QUIT" test "$(grep -c "^-ERR" <<<"$out")" -ge 7
check "the refused greeting is answered by QUIT" \
  grep -q "QUIT" <(grep "$PEER_POP3BAD_ADDR:$PEER_POP3BAD_ERR_PORT" "$PEER_POP3BAD_LOG")
for f in endless flood close notop err-top err-list; do
  check "bad-$f has its status line" grep -q "^bad-$f|" <(tr -d '\r' <"$VX_DIR/MailChecker.da2")
done
check "notop: the listed messages were not counted as recorded" \
  test "$(mail_status bad-notop | cut -d'|' -f2)" = 0
check "the real account after them was checked whole" \
  test "$(mail_status good | cut -d'|' -f2,3)" = "5|5"
check "the session that refused QUIT did not loop (one QUIT in its log)" \
  test "$(awk -v p="$PEER_POP3BAD_ADDR:$PEER_POP3BAD_PORT " 'index($0, p) != 1 { next }
    / USER / { on = ($0 ~ / USER err-quit$/) } on && / QUIT$/ { n++ } END { print n + 0 }' "$PEER_POP3BAD_LOG")" = 1
vx_done
