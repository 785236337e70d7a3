#!/usr/bin/env bash
# Time client end to end against servers of ours that answer wrongly: no bad answer may reach the
# clock, each is named in the results file; then an unknown service, and the interactive client's
# menu commands and what they keep.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/query_lib.sh"
peer_start ntp time badtime || exit 1
. "$(dirname "$0")/time_lib.sh"

vx_reg_reset
vx_reg_dword Time "Unattended Time-out" 3
vx_reg_dword Diagnostic "Program Trace" 1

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
vx_reg_dword Time "Unattended Time-out" 1 # this run ends by the limit: 1 s
run_to_file stranger.txt "Client=Time?Server=$(bad 4)?Service=SNTP?Synchronize Clock"
vx_reg_dword Time "Unattended Time-out" 3
check "stranger run ended (rc $RUN_RC)" test "$RUN_RC" = 0
check "the other port's datagram is ignored" grep -qxF \
  "Ignored a datagram from $(bad 4):1123, not from the time server" <(body stranger.txt)
check "the other address's datagram is ignored" grep -qxF \
  "Ignored a datagram from $(bad 9):1123, not from the time server" <(body stranger.txt)
check "the query ended by silence" grep -qxF "No reply from $(bad 4):123 within 1 seconds, query ended" \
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
round_trip_shown() { grep -q "^Round Trip" <<<"$(pane "$t")"; }
vx_until 10 round_trip_shown
check "the SNTP query ran ($(pane "$t" | grep ^Delta))" grep -q "^Stratum Level $PEER_NTP_STRATUM" <<<"$(pane "$t")"
vx_driver close VantorixWnd >/dev/null 2>&1
vx_wait_exit "$main" 30
check "the program ends cleanly (rc $VX_RC)" test "$VX_RC" = 0
check "service saved" test "$(vx_reg_query Time Service)" = SNTP
check "protocol setting untouched by SNTP" test "$(vx_reg_query Time Protocol)" = TCP
check "synchronize saved" test "$(vx_reg_query Time "Synchronize Local Clock")" = 0x1
vx_done
