#!/usr/bin/env bash
# A mail check of a 1,000-message mailbox against Dovecot on loopback: the time from the program's
# start to its exit (one unattended check, Quit Vantorix) and the client's peak memory (VmHWM of
# the Wine process, sampled), best of three rounds, beside the same run against an empty mailbox
# (the program's own start and end). Reports; never fails on a figure.
# Usage: bash scripts/lane-run bash bench/mail_check_bench.sh build/win64/bin
. "$(dirname "$0")/../tests/e2e/lib.sh"
. "$VX_ROOT/tests/e2e/query_lib.sh"
. "$VX_ROOT/tests/e2e/mail_lib.sh"
peer_start pop3 || exit 1
count=${MAIL_BENCH_MESSAGES:-1000}
for i in $(seq 1 "$count"); do
  printf 'From: Sender %d <s%d@vantorix.test>\r\nSubject: Bulk message %d\r\nDate: Thu, 10 Dec 2026 10:00:00 +0000\r\n\r\nBody of message %d.\r\n' \
    "$i" "$i" "$i" "$i" >"$VX_DIR/m$i.eml"
done
peer_pop3_deliver bulk "$VX_DIR"/m*.eml
rm -f "$VX_DIR"/m*.eml
vx_reg_reset
mail_account 1 1 bulk "$PEER_POP3_ADDR" 110 bulk "$PEER_POP3_PASSWORD"
mail_account 2 1 empty "$PEER_POP3_ADDR" 110 empty "$PEER_POP3_PASSWORD"
vx_reg_dword MailChecker Accounts 2
for account in empty bulk; do
  best_ms= best_kb=
  for round in 1 2 3; do
    rm -f "$VX_DIR/MailChecker.dat" "$VX_DIR/MailChecker.da2"
    t0=${EPOCHREALTIME/./}
    vx_start "Client=MailChecker?Account=$account?Activate?Quit Vantorix"
    peak=0
    while kill -0 "$VX_LAST_PID" 2>/dev/null; do
      kb=$(awk '/^VmHWM/ { print $2 }' "/proc/$VX_LAST_PID/status" 2>/dev/null)
      [ -n "$kb" ] && [ "$kb" -gt "$peak" ] && peak=$kb
      sleep 0.05
    done
    wait "$VX_LAST_PID"
    ms=$(((${EPOCHREALTIME/./} - t0) / 1000))
    line=$(tr -d '\r' <"$VX_DIR/MailChecker.da2" 2>/dev/null)
    echo "$account round $round: $ms ms start to exit, peak $((peak / 1024)) MB, status: $line"
    if [ -z "$best_ms" ] || [ "$ms" -lt "$best_ms" ]; then best_ms=$ms; fi
    if [ -z "$best_kb" ] || [ "$peak" -lt "$best_kb" ]; then best_kb=$peak; fi
  done
  echo "$account: best $best_ms ms start to exit, peak memory $((best_kb / 1024)) MB"
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
