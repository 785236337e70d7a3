#!/usr/bin/env bash
# Time client end to end: Time and Daytime over TCP and UDP and SNTP against real servers on this
# machine (so every offset is within a second of zero), the clock setting as the program trace
# records it (Wine refuses any real change with error 1314, and the program must say so), the
# "Offset" setting, and servers of ours that answer wrongly: no bad answer may reach the clock.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/query_lib.sh"
peer_start ntp time badtime || exit 1
bad() { _peer_badtime_addr "$1"; }

# The lines of results file NAME under the session header of ADDR:PORT, up to the next header.
section() {
  body "$1" | awk -v h="#Querying server $2" '$0 == h { on = 1; next } /^#Querying server / { on = 0 } on'
}
# The UTC seconds of every clock change the program asked for since the trace was emptied.
clock_targets() {
  tr -d '\r' <"$VX_DIR/Vantorix.trace" 2>/dev/null | sed -nE 's/.*SetLocalTime .* UTC ([0-9]+)\.[0-9]+ s, error ([0-9]+).*/\1 \2/p'
}
clear_trace() { rm -f "$VX_DIR/Vantorix.trace"; }
# Succeeds when $1 is within $3 seconds of $2.
near() { local d=$(($1 - $2)); [ "${d#-}" -le "$3" ]; }
# When results file NAME was last written (seconds since 1970).
written() { stat -c %Y "$VX_DIR/$1"; }
# The "Server Date & Time" line of file NAME is within 3 s of the moment the file was written
# (Wine's local zone is the host's).
server_time_is_now() {
  "$PEER_PYTHON" - "$VX_DIR/$1" <<'PY'
import re, sys, time
text = open(sys.argv[1], encoding="utf-8", newline="").read()
m = re.search(r"^Server Date & Time: (.*)\r$", text, re.M)
t = time.mktime(time.strptime(m.group(1), "%A, %B %d, %Y, %H:%M:%S")) if m else 0
import os
written = os.path.getmtime(sys.argv[1])
sys.exit(0 if abs(written - t) < 3 else 1)
PY
}

vx_reg_reset
vx_reg_dword Time "Unattended Time-out" 3
vx_reg_dword Diagnostic "Program Trace" 1

# ---- Time over TCP and UDP ---------------------------------------------------------------------
for proto in TCP UDP; do
  f=time_${proto}.txt
  run_to_file "$f" "Client=Time?Server=$PEER_TIME_ADDR?Service=Time?Protocol=$proto"
  check "Time/$proto run ended (rc $RUN_RC)" test "$RUN_RC" = 0
  check "Time/$proto title line" title_is "$f" "Text File"
  check "Time/$proto header lines" test "$(body "$f" | sed -n 1,5p)" = "Server: $PEER_TIME_ADDR
Service: Time
Protocol: $proto
Synchronize Local Clock: No"
  check "Time/$proto delta within a second ($(body "$f" | grep ^Delta))" \
    grep -Eq '^Delta \(Running (fast|slow)\): 0 days, 00:00:0[01]$' <(body "$f")
  check "Time/$proto server time is now" server_time_is_now "$f"
  check "Time/$proto round trip line" grep -Eq '^Round Trip Time [0-9]+ ms$' <(body "$f")
  check "Time/$proto CR LF line ends" crlf_only "$f"
  check "Time/$proto reached the server" grep -q "time ${proto,,} $PEER_TIME_ADDR:37 from" "$PEER_TIME_LOG"
done

# ---- Daytime over TCP and UDP: the server's line as it sent it ----------------------------------
for proto in TCP UDP; do
  f=daytime_${proto}.txt
  run_to_file "$f" "Client=Time?Server=$PEER_TIME_ADDR?Service=Daytime?Protocol=$proto?Synchronize Clock"
  check "Daytime/$proto run ended (rc $RUN_RC)" test "$RUN_RC" = 0
  sent=$(grep "daytime ${proto,,} " "$PEER_TIME_LOG" | tail -n1 | sed -E "s/.* sent '(.*)\\\\r\\\\n'$/\\1/")
  check "Daytime/$proto text is the server's ($sent)" test "$(body "$f" | sed -n '6,$p')" = "$sent"
  check "Daytime/$proto never sets the clock" test "$(body "$f" | sed -n 4p)" = "Synchronize Local Clock: No"
done

# ---- SNTP against chrony, asked for TCP: it goes over UDP all the same --------------------------
vx_reg_sz Time Protocol TCP
run_to_file sntp.txt "Client=Time?Server=$PEER_NTP_ADDR?Service=SNTP?Protocol=TCP?Synchronize Clock=FALSE"
check "SNTP run ended (rc $RUN_RC)" test "$RUN_RC" = 0
check "SNTP header says UDP" test "$(body sntp.txt | sed -n 3p)" = "Protocol: UDP"
check "SNTP server lines" grep -q "^Stratum Level $PEER_NTP_STRATUM (Secondary reference)$" <(body sntp.txt)
check "SNTP mode 4" grep -Eq '^Leap Indicator [012], NTP Version [0-9], Mode 4$' <(body sntp.txt)
check "SNTP delta below a second ($(body sntp.txt | grep ^Delta))" \
  grep -Eq '^Delta \(Running (slow|Fast)\): [0-9]+\.[0-9]{3} ms$' <(body sntp.txt)
check "SNTP server time is now" server_time_is_now sntp.txt
check "SNTP round trip line" grep -Eq '^Round Trip Time [0-9]+ ms$' <(body sntp.txt)
check "the protocol setting stays TCP" test "$(vx_reg_query Time Protocol)" = TCP

# ---- Setting the clock: what the program asks for, and what it says -----------------------------
# The offset "-1:00" asks for an hour before the server's time; Wine refuses (1314): said plainly.
clear_trace
vx_reg_sz Time Offset "-1:00"
run_to_file sync_minus.txt "Client=Time?Server=$PEER_NTP_ADDR?Service=SNTP?Synchronize Clock"
now=$(written sync_minus.txt)
read -r target error <<<"$(clock_targets | tail -n1)"
check "one clock change asked for ($(clock_targets | wc -l))" test "$(clock_targets | wc -l)" = 1
check "an hour before now (${target:-none} vs $now)" near "${target:-0}" $((now - 3600)) 3
check "Wine refused it with 1314 ($error)" test "$error" = 1314
check "the failure is reported" grep -q '^Call to SetSystemTime Failed (1314)$' <(body sync_minus.txt)
check "the output says the clock was not set and why" grep -q \
  '^Local clock not set: the program does not hold the privilege to change the system time (error 1314)$' \
  <(body sync_minus.txt)
check "no success claimed" bash -c '! grep -q "synchronized with time server" "$0"' "$VX_DIR/sync_minus.txt"

# A typed offset that is not sign, hour, ":" and minutes is not misread: "0:00", said so.
for off in "+10:00" "1:00" ""; do
  clear_trace
  vx_reg_sz Time Offset "$off"
  run_to_file sync_bad.txt "Client=Time?Server=$PEER_NTP_ADDR?Service=SNTP?Synchronize Clock"
  read -r target error <<<"$(clock_targets | tail -n1)"
  check "offset '$off' is reported as not understood" \
    grep -q "^The \"Offset\" setting \"$off\" is not a sign, one hour digit" <(body sync_bad.txt)
  check "offset '$off': the clock target is now (${target:-none})" near "${target:-0}" "$(written sync_bad.txt)" 3
done
# With no offset the change is within Wine's tolerance of the current time, so it succeeds.
clear_trace
vx_reg_sz Time Offset "0:00"
run_to_file sync_ok.txt "Client=Time?Server=$PEER_NTP_ADDR?Service=SNTP?Synchronize Clock?Scheduler Task=5"
check "in-tolerance change succeeds ($(clock_targets))" test "$(clock_targets | cut -d' ' -f2)" = 0
check "and says so" grep -q '^Local clock synchronized with time server$' <(body sync_ok.txt)
check "the task's event is logged" grep -q 'task 5: Local clock synchronized with time server' "$VX_DIR/Vantorix.trace"

# ---- Bad SNTP answers, one run over the whole list, the clock asked to follow ----------------------
clear_trace
vx_reg_sz Time Offset "0:00"
list=$(bad 0),$(bad 1),$(bad 2),$(bad 3),$(bad 5),$(bad 6),$(bad 7),$(bad 9)
run_to_file bad_sntp.txt "Client=Time?Server=$list?Service=SNTP?Synchronize Clock"
check "bad SNTP run ended (rc $RUN_RC)" test "$RUN_RC" = 0
expect_in() { # N TEXT: section of bad address N holds the line TEXT
  check "$(bad "$1"): $2" grep -qxF "$2" <(section bad_sntp.txt "$(bad "$1"):123")
}
notset='Local clock not set: the time server'"'"'s reply was rejected'
expect_in 0 "The time server's reply was rejected: the server refused to serve the time (stratum 0, kiss code \"RATE\")"
expect_in 0 "$notset"
expect_in 1 "LI=3, This server is not properly synchronized"
expect_in 1 "Synchronize procedure aborted!"
expect_in 1 "Local clock not set: the server is not properly synchronized (leap indicator 3)"
expect_in 2 "The time server's reply was rejected: the reply's transmit time is zero"
expect_in 3 "The time server's reply was rejected: the reply does not answer the request that was sent (its originate time differs)"
expect_in 5 "Received a corrupted response from time server"
expect_in 6 "Received a corrupted response from time server"
expect_in 6 "$notset"
expect_in 9 "The time server's reply was rejected: the reply is not a server reply (mode 3)"
check "$(bad 7): inconsistent times refused" grep -q "^Local clock not set: the server's timestamps do not fit" \
  <(section bad_sntp.txt "$(bad 7):123")
check "no bad answer asked for a clock change ($(clock_targets))" test -z "$(clock_targets)"
check "no bad answer claimed success" bash -c '! grep -q "synchronized with time server" "$0"' "$VX_DIR/bad_sntp.txt"

# An answer from elsewhere is ignored and named; the server's own never comes: the silence limit.
run_to_file stranger.txt "Client=Time?Server=$(bad 4)?Service=SNTP?Synchronize Clock"
check "stranger run ended (rc $RUN_RC)" test "$RUN_RC" = 0
check "the other port's datagram is ignored" grep -qxF \
  "Ignored a datagram from $(bad 4):1123, not from the time server" <(body stranger.txt)
check "the other address's datagram is ignored" grep -qxF \
  "Ignored a datagram from $(bad 9):1123, not from the time server" <(body stranger.txt)
check "the query ended by silence" grep -qxF "No reply from $(bad 4):123 within 3 seconds, query ended" \
  <(body stranger.txt)
check "no clock change from a stranger ($(clock_targets))" test -z "$(clock_targets)"

# A good answer an hour ahead (give or take the round trip's asymmetry, a few milliseconds): shown in
# seconds, and Wine refuses the change: reported.
run_to_file ahead.txt "Client=Time?Server=$(bad 8)?Service=SNTP?Synchronize Clock"
check "an hour ahead is 'Running slow' in seconds ($(body ahead.txt | grep ^Delta))" \
  grep -Eq '^Delta \(Running slow\): (3599\.99|3600\.00)[0-9]{4} seconds$' <(body ahead.txt)
read -r target error <<<"$(clock_targets | tail -n1)"
check "the change asked for is an hour ahead" near "${target:-0}" $(($(written ahead.txt) + 3600)) 3
check "and was refused with 1314 ($error)" test "$error" = 1314

# ---- Bad Time answers ----------------------------------------------------------------------------
clear_trace
run_to_file bad_time.txt "Client=Time?Server=$(bad 0),$(bad 1),$(bad 2)?Service=Time?Protocol=TCP?Synchronize Clock"
check "bad Time run ended (rc $RUN_RC)" test "$RUN_RC" = 0
check "a zero time is rejected" grep -qxF "The time server's reply was rejected: the server sent a time of zero" \
  <(section bad_time.txt "$(bad 0):37")
check "two bytes are a corrupted reply" grep -qxF "Received a corrupted response from time server" \
  <(section bad_time.txt "$(bad 1):37")
check "90 s ahead runs slow by 00:01:30" grep -Eq '^Delta \(Running slow\): 0 days, 00:01:(29|30|31)$' \
  <(section bad_time.txt "$(bad 2):37")
check "only the 90 s answer asked for a change ($(clock_targets))" test "$(clock_targets | wc -l)" = 1
read -r target error <<<"$(clock_targets | tail -n1)"
check "90 s ahead of now" near "${target:-0}" $(($(written bad_time.txt) + 90)) 3
check "refused by Wine and said so" grep -q '^Local clock not set: .*(error 1314)$' <(section bad_time.txt "$(bad 2):37")
run_to_file bad_time_udp.txt "Client=Time?Server=$(bad 1)?Service=Time?Protocol=UDP"
check "a short datagram is a corrupted reply" grep -qxF "Received a corrupted response from time server" \
  <(body bad_time_udp.txt)

# A service nobody knows is named, and the one in use says which it is.
run_to_file unknown.txt "Client=Time?Server=$PEER_TIME_ADDR?Service=NTP?Protocol=TCP"
check "an unknown service is named" grep -qxF \
  'Unknown service "NTP" (Time, Daytime or SNTP), the Time service was used' <(body unknown.txt)
check "and the Time service answered" grep -q '^Delta (Running' <(body unknown.txt)

# ---- Interactive: the menu commands and what they keep ---------------------------------------------
t="Time - $PEER_NTP_ADDR"
vx_start "Client=Time?Server=$PEER_NTP_ADDR?Service=Time?Protocol=TCP?Synchronize Clock=FALSE"
main=$VX_LAST_PID
check "interactive client opens" vx_driver wait "$t" 20000
vx_driver command "$t" 33321 # SNTP
vx_driver command "$t" 33313 # UDP: disabled for SNTP, ignored
vx_driver command "$t" 33322 # Synchronize on
vx_driver command "$t" 33320 # Daytime
vx_driver command "$t" 33322 # disabled for Daytime, ignored
vx_driver command "$t" 33321 # SNTP again
vx_driver command "$t" 33200 # Go
for _ in $(seq 1 40); do grep -q "^Round Trip" <<<"$(pane "$t")" && break; sleep 0.25; done
check "the SNTP query ran ($(pane "$t" | grep ^Delta))" grep -q "^Stratum Level $PEER_NTP_STRATUM" <<<"$(pane "$t")"
vx_driver close VantorixWnd >/dev/null 2>&1
vx_wait_exit "$main" 30
check "the program ends cleanly (rc $VX_RC)" test "$VX_RC" = 0
check "service saved" test "$(vx_reg_query Time Service)" = SNTP
check "protocol setting untouched by SNTP" test "$(vx_reg_query Time Protocol)" = TCP
check "synchronize saved" test "$(vx_reg_query Time "Synchronize Local Clock")" = 0x1
vx_done
