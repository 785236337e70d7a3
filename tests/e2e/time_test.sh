#!/usr/bin/env bash
# Time client end to end: Time and Daytime over TCP and UDP and SNTP against real servers on this
# machine (so every offset is within a second of zero), the clock setting as the program trace
# records it (Wine refuses any real change with error 1314, and the program must say so), the
# "Offset" setting. Servers of ours that answer wrongly, and the interactive client, are in
# time_bad_test.sh.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/query_lib.sh"
peer_start ntp time finger || exit 1
. "$(dirname "$0")/time_lib.sh"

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

# ---- The same against inetd's built-in services, a server that is not ours -----------------------
# Over TCP only: openbsd-inetd's datagram services drop every request from a loopback address (a
# guard against spoofed loops), so over UDP they never answer a test.
for proto in TCP; do
  f=inetd_time_${proto}.txt
  run_to_file "$f" "Client=Time?Server=$PEER_FINGER_ADDR?Service=Time?Protocol=$proto"
  check "inetd Time/$proto run ended (rc $RUN_RC)" test "$RUN_RC" = 0
  check "inetd Time/$proto delta within a second ($(body "$f" | grep ^Delta))" \
    grep -Eq '^Delta \(Running (fast|slow)\): 0 days, 00:00:0[01]$' <(body "$f")
  check "inetd Time/$proto server time is now" server_time_is_now "$f"
  f=inetd_daytime_${proto}.txt
  run_to_file "$f" "Client=Time?Server=$PEER_FINGER_ADDR?Service=Daytime?Protocol=$proto"
  check "inetd Daytime/$proto run ended (rc $RUN_RC)" test "$RUN_RC" = 0
  check "inetd Daytime/$proto text is inetd's date line ($(body "$f" | sed -n 6p))" \
    grep -Eq '^[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}$' <(body "$f" | sed -n 6p)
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
sync_logged() { events | grep -q '^5||Local clock synchronized with time server|'; }
check "the task's event is in the event log" sync_logged
vx_done
