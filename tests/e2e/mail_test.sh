#!/usr/bin/env bash
# MailChecker end to end against Dovecot POP3 on loopback: a check of two accounts (one named
# with a "-") counts the messages and their sizes and marks every message new; a second check
# finds none new; a message delivered between checks is new; Mark Mail Read saves the notified
# list; Delete Message removes exactly the chosen message even after the server has numbered its
# messages anew; the password never reaches the results file, the traces or the session log.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/query_lib.sh"
. "$(dirname "$0")/mail_lib.sh"
peer_start pop3 || exit 1

vx_reg_reset
vx_reg_dword MailChecker "Unattended Time-out" 20
vx_reg_dword Diagnostic "Program Trace" 1
vx_reg_dword Diagnostic "Network Trace" 1
# A sound of its own and no tray flash: the notification's seam is the program trace.
vx_reg_dword MailChecker "Play Sound File" 1
pw=$PEER_POP3_PASSWORD
mail_account 1 1 home-pop "$PEER_POP3_ADDR" 110 alice "$pw"
mail_account 2 1 work "$PEER_POP3_ADDR" 110 bob "$pw"
mail_account 3 0 spare "$PEER_POP3_ADDR" 110 empty "$pw"
vx_reg_dword MailChecker Accounts 3

alice=$(mail_server alice)
bob=$(mail_server bob)
size_of() { awk '{ split($0, a, "|"); split(a[1], f, " "); s += f[3] } END { print s + 0 }' <<<"$1"; }

# ---- First check: every message is new.
run_to_file check1.txt "Client=MailChecker"
check "the first check ended the program (rc $RUN_RC)" test "$RUN_RC" = 0
check "home-pop: 5 new of 5, size $(size_of "$alice")" \
  test "$(mail_status home-pop)" = "home-pop|5|5|$(size_of "$alice")"
check "work: 2 new of 2, size $(size_of "$bob")" test "$(mail_status work)" = "work|2|2|$(size_of "$bob")"
check "the unticked account was not checked" bash -c "! grep -q '^spare|' '$VX_DIR/MailChecker.da2'"
expected=$( (awk '{ print "home-pop|" $2 }' <<<"$alice"; awk '{ print "work|" $2 }' <<<"$bob") | sort)
check "the notified list holds every message under its full account name" \
  test "$(sort "$VX_DIR/MailChecker.dat")" = "$expected"
check "the notified list has LF line ends" bash -c "! grep -q $'\r' '$VX_DIR/MailChecker.dat'"
out=$(tr -d '\r' <"$VX_DIR/check1.txt")
check "the results file shows the session with the password masked" grep -qx "PASS SSSssst" <<<"$out"
check "each account has its session header" \
  test "$(grep -c "^#Querying server $PEER_POP3_ADDR:110" <<<"$out")" = 2
check "the dot-stuffed header block came through" grep -q "^Subject: Dotted lines" <<<"$out"
check "the sound was played for the new mail" grep -q "PlayMailSound() (#[0-9]*: default beep)" "$VX_DIR/Vantorix.trace"

# ---- Second check: nothing new; the account list starts from the status file.
run_to_file check2.txt "Client=MailChecker"
check "second check ended (rc $RUN_RC)" test "$RUN_RC" = 0
check "home-pop: none new" test "$(mail_status home-pop)" = "home-pop|0|5|$(size_of "$alice")"
check "work: none new" test "$(mail_status work)" = "work|0|2|$(size_of "$bob")"

# ---- A message delivered between checks is new, and only that one; the "Account" key checks the
# named account for that run only.
printf 'From: Late Sender <late@vantorix.test>\r\nSubject: Arrived later\r\nDate: Wed, 9 Dec 2026 12:00:00 +0000\r\n\r\nLate.\r\n' \
  >"$VX_DIR/late.eml"
peer_pop3_deliver bob "$VX_DIR/late.eml"
bob=$(mail_server bob)
run_to_file check3.txt "Client=MailChecker?Account=work,spare"
check "third check ended (rc $RUN_RC)" test "$RUN_RC" = 0
check "work: 1 new of 3" test "$(mail_status work)" = "work|1|3|$(size_of "$bob")"
check "spare (named in the task) was checked: empty mailbox" test "$(mail_status spare)" = "spare|0|0|0"
check "home-pop was not checked this time (its line stands)" \
  test "$(mail_status home-pop)" = "home-pop|0|5|$(size_of "$alice")"
check "the task's account choice was not stored" \
  test "$(vx_reg_query MailChecker "Account 1" | cut -c1-2)$(vx_reg_query MailChecker "Account 3" | cut -c1-2)" = "1|0|"

# ---- Interactive: Mark Mail Read, then a check finds nothing new; Delete after renumbering.
t="MailChecker"
peer_pop3_deliver bob "$VX_DIR/late.eml"
vx_start "Client=MailChecker?Activate"
main=$VX_LAST_PID
vx_wait_main >/dev/null
check "the client opens" vx_driver wait "$t" 20000
rows() { vx_driver cells "$t" 0 | tr -d '\r'; }
accounts() { vx_driver cells "$t" 1 | tr -d '\r'; }
account_row_is() { grep -qx "$1" <<<"$(accounts)"; }
check "the check found the second late message" vx_until 30 account_row_is "work	1	4	$(size_of "$(mail_server bob)")"
newest=$(mail_server bob | tail -n1 | awk '{ print $2 }')
check "before Mark Mail Read the list file lacks the newest message" bash -c "! grep -qx 'work|$newest' '$VX_DIR/MailChecker.dat'"
vx_driver command "$t" 33369 >/dev/null
has_newest() { grep -qx "work|$newest" "$VX_DIR/MailChecker.dat"; }
check "Mark Mail Read wrote the notified list" vx_until 10 has_newest
vx_driver command "$t" 33200 >/dev/null
check "a check after Mark Mail Read finds nothing new" vx_until 30 account_row_is "work	0	4	$(size_of "$(mail_server bob)")"
check "home-pop listed in the same check" vx_until 30 account_row_is "home-pop	0	5	$(size_of "$alice")"

# Delete message 1, then the row that showed message 3 (the server now calls it message 2).
subject_row() { rows | awk -F'\t' -v s="$1" '$3 == s { print NR - 1; exit }'; }
check "the message list shows the third message" test -n "$(subject_row "Third message")"
vx_driver select "$t" 0 "$(subject_row "First note")" >/dev/null
vx_driver command "$t" 33368 >/dev/null
# Read from the server only once the row has gone (the client's session holds the mailbox until
# then), and only a listing that came back counts.
gone_from_server() { local s; s=$(mail_server alice) && [ -n "$s" ] && ! grep -q "|$1\$" <<<"$s"; }
first_gone() { [ -z "$(subject_row "First note")" ] && gone_from_server "First note"; }
check "Delete Message removed the first message (row and server)" vx_until 30 first_gone
vx_driver select "$t" 0 "$(subject_row "Third message")" >/dev/null
vx_driver command "$t" 33368 >/dev/null
third_gone() { [ -z "$(subject_row "Third message")" ] && gone_from_server "Third message"; }
check "the second Delete removed the message the row showed" vx_until 30 third_gone
left=$(mail_server alice | cut -d'|' -f2 | paste -sd,)
check "exactly the two chosen messages are gone ($left)" test "$left" = "Dotted lines,Fourth message,A large message"

# Get Headers of a message shows its header block in the details pane.
vx_driver select "$t" 0 "$(subject_row "Dotted lines")" >/dev/null
vx_driver command "$t" 33367 >/dev/null
details_show() { grep -q "^Subject: Dotted lines" <<<"$(vx_driver text "$t" RICHEDIT50W 1 | tr -d '\r')"; }
check "Get Headers shows the header block" vx_until 30 details_show

log=$(vx_driver text "$t" RICHEDIT50W 0 | tr -d '\r')
check "the session log shows the masked PASS" grep -qx "PASS SSSssst" <<<"$log"
check "the session log never shows the password" bash -c "! grep -qF \"\$1\" <<<\"\$0\"" "$log" "$pw"

vx_driver close VantorixWnd >/dev/null 2>&1
vx_wait_exit "$main" 30
check "the program ends cleanly (rc $VX_RC)" test "$VX_RC" = 0

# ---- The password never reaches a file the program wrote.
for f in check1.txt check2.txt check3.txt Vantorix.trace Network.trace; do
  check "no password in $f" bash -c "! grep -qF '$pw' '$VX_DIR/$f'"
done
hex=$(printf '%s' "$pw" | od -An -tx1 | tr -d ' \n')
check "no password in the network trace in hex either" bash -c "! tr -d ' \r\n' <'$VX_DIR/Network.trace' | grep -qi '$hex'"
vx_done
