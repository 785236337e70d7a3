# Inside the source namespace of traceroute_test.sh: TraceRoute runs over the namespace chain.
. "$(dirname "$0")/lib.sh"
vx_reg_reset

trace() { # OUT TYPE KEYS...: an unattended trace with a run-end results file
  vx_reg_reset # each run from the defaults: a run keeps its parameters for the next
  vx_start "$(icmp_command TraceRoute "$@")"
  vx_wait_exit "$VX_LAST_PID" 90
  [ "$VX_RC" = 0 ] || echo "trace $1 ended with $VX_RC"
}
# The lines after the parameter lines, times masked.
rows() {
  icmp_rows "$1" |
    sed -E 's/, [0-9]+\.[0-9] ms$/, T ms/; s/;[0-9]+\.[0-9]$/;T/; s/(times \(min\/avg\/max\) ).*/\1T/'
}
expect_rows() { # DESCRIPTION FILE EXPECTED
  local got
  got=$(rows "$2")
  check "$1" test "$got" = "$3"
  [ "$got" = "$3" ] || printf 'got:\n%s\n' "$got"
}

r1='10.97.1.2 (r1.vxtr.test): TTL Exceeded in Transit, ttl=64, T ms'
r2='10.97.2.2 (r2.vxtr.test): TTL Exceeded in Transit, ttl=63, T ms'
dst='10.97.3.2 (dst.vxtr.test): Echo Reply, ttl=62, T ms'

# Default parameters (Tasks 5): hops 4 and 5 are out before hop 3 answers; they leave no line and
# their echoes leave the totals.
trace default.txt "Text File" Address=10.97.3.2
expect_rows "default trace: each router, then Echo Reply at the destination" default.txt \
  "$(printf '#1 %s\n#2 %s\n#3 %s\n\nOut 3, in 3, loss 0%%, times (min/avg/max) T' "$r1" "$r2" "$dst")"
check "the header names the trace's parameters" \
  grep -q "^Host: 10.97.3.2"$'\r'"$" "$VX_DIR/default.txt"
check "the header has Start Hop and End Hop" \
  bash -c "tr -d '\r' <'$VX_DIR/default.txt' | grep -A1 '^Start Hop: 1$' | grep -q '^End Hop: 30$'"

trace semicolon.txt "Semicolon Delimited File" Address=dst.vxtr.test "Start Hop=2"
expect_rows "Start Hop 2, semicolon file: numbered from 1 in the file, starting at the second router" \
  semicolon.txt "$(printf '%s\n' '#;Address;Host;Response Type;TTL;Response Time (ms);' \
    '1;10.97.2.2;r2.vxtr.test;TTL Exceeded in Transit;63;T' '2;10.97.3.2;dst.vxtr.test;Echo Reply;62;T' '' \
    'Out 2, in 2, loss 0%, times (min/avg/max) T')"

trace endhop.txt "Text File" Address=10.97.3.2 "End Hop=1"
expect_rows "End Hop 1: one router, no Echo Reply" endhop.txt \
  "$(printf '#1 %s\n\nOut 1, in 1, loss 0%%, times (min/avg/max) T' "$r1")"

# Hop 2 on the way to 10.97.3.3 never answers: two echoes time out, the trace goes on.
trace silent.txt "Text File" Address=10.97.3.3 Timeout=1 Packets=2 Delay=100
expect_rows "a silent router: Request Timed Out, and the trace goes on" silent.txt \
  "$(printf '#1 %s\n#2  (): Request Timed Out, ttl=, T ms\n#3 10.97.3.3 (quiet.vxtr.test): Echo Reply, ttl=62, T ms\n\nOut 4, in 2, loss 50%%, times (min/avg/max) T' "$r1")"

trace advanced.txt "Semicolon Delimited File" Address=10.97.3.2 Mode=Advanced Packets=2 Delay=0
got=$(rows advanced.txt | sed -n 2,4p | cut -d';' -f1-5,10-13)
want=$(printf '%s\n' "1;10.97.1.2;r1.vxtr.test;TTL Exceeded in Transit;64;2;2;0%" \
  "2;10.97.2.2;r2.vxtr.test;TTL Exceeded in Transit;63;2;2;0%" "3;10.97.3.2;dst.vxtr.test;Echo Reply;62;2;2;0%")
check "Advanced view: Packets echoes per hop, counted per hop" test "$got" = "$want"
[ "$got" = "$want" ] || printf 'got:\n%s\n' "$got"

trace dll.txt "Text File" Address=10.97.3.2 "ICMP Implementation=ICMP.DLL" Timeout=2
got=$(rows dll.txt | sed -E 's/ttl=[0-9]+/ttl=N/')
want=$(printf '#1 %s\n#2 %s\n#3 %s\n\nOut 3, in 3, loss 0%%, times (min/avg/max) T' "$r1" "$r2" "$dst" | sed -E 's/ttl=[0-9]+/ttl=N/')
check "the system ICMP library traces the same route" test "$got" = "$want"
[ "$got" = "$want" ] || printf 'got:\n%s\n' "$got"

trace noname.txt "Text File" Address=nohost.vxtr.test
expect_rows "a name that cannot be resolved: an Unavailable row, the run ends" noname.txt \
  "$(printf '#1 Unavailable (nohost.vxtr.test): , ttl=, T ms\n\nOut 0, in 0, loss 0%%')"

# Interactive: the report list itself. With Tasks 5 the rows of hops 4 and 5 appear and go again.
list_rows() { vx_driver cells "$1" 0 | tr -d '\r'; }
go_is() { test "$(vx_driver button "$1" 33200 | tr -d '\r')" = "$2 unchecked"; }
wait_rows() { # TITLE LAST-ROW-PATTERN: waits until the last row matches and the run has ended
  local i got=""
  for i in $(seq 1 100); do
    got=$(list_rows "$1")
    if tail -n1 <<<"$got" | grep -q "$2" && go_is "$1" enabled; then
      list_rows "$1"
      return 0
    fi
    sleep 0.2
  done
  echo "$got"
}
vx_reg_reset
vx_start "Client=TraceRoute?Address=10.97.3.2?Activate"
vx_wait_main
got=$(wait_rows "TraceRoute - 10.97.3.2" 'Echo Reply' | cut -f1-4)
want=$(printf '1\t10.97.1.2\tr1.vxtr.test\tTTL Exceeded in Transit\n2\t10.97.2.2\tr2.vxtr.test\tTTL Exceeded in Transit\n3\t10.97.3.2\tdst.vxtr.test\tEcho Reply')
check "Tasks 5 on a 3-hop route leaves exactly 3 rows" test "$got" = "$want"
[ "$got" = "$want" ] || printf 'got:\n%s\n' "$got"
vx_driver close VantorixWnd
vx_wait_exit "$VX_LAST_PID" 30

vx_reg_reset
vx_start "Client=TraceRoute?Address=10.97.3.2?Start Hop=2?Activate"
vx_wait_main
got=$(wait_rows "TraceRoute - 10.97.3.2" 'Echo Reply' | cut -f1-2)
check "Start Hop 2: the first row is #2, the second router ($got)" \
  test "$got" = "$(printf '2\t10.97.2.2\n3\t10.97.3.2')"
vx_driver close VantorixWnd
vx_wait_exit "$VX_LAST_PID" 30

# The tool bar follows the run: Go grey and Stop live while the silent hop is waited for, then back.
vx_reg_reset
vx_start "Client=TraceRoute?Address=10.97.3.3?Timeout=2?Packets=2?Delay=100"
vx_wait_main
vx_driver wait "TraceRoute - 10.97.3.3" 20000
check "idle: Go enabled, Stop disabled" test "$(vx_driver button "TraceRoute - 10.97.3.3" 33200 | tr -d '\r') $(vx_driver button "TraceRoute - 10.97.3.3" 33201 | tr -d '\r')" = "enabled unchecked disabled unchecked"
vx_driver command "TraceRoute - 10.97.3.3" 33200
vx_until 10 go_is "TraceRoute - 10.97.3.3" disabled
check "running: Go disabled, Stop enabled" test "$(vx_driver button "TraceRoute - 10.97.3.3" 33200 | tr -d '\r') $(vx_driver button "TraceRoute - 10.97.3.3" 33201 | tr -d '\r')" = "disabled unchecked enabled unchecked"
wait_rows "TraceRoute - 10.97.3.3" 'Echo Reply' >/dev/null
check "after the run: Go enabled, Stop disabled" test "$(vx_driver button "TraceRoute - 10.97.3.3" 33200 | tr -d '\r') $(vx_driver button "TraceRoute - 10.97.3.3" 33201 | tr -d '\r')" = "enabled unchecked disabled unchecked"
vx_driver close VantorixWnd
vx_wait_exit "$VX_LAST_PID" 30

# Traced by name, every hop starts once the name is resolved: with the first router silent for
# its whole Timeout, the later hops and the destination answer while it is still waited for.
vx_reg_reset
vx_start "Client=TraceRoute?Address=late.vxtr.test?Timeout=30?Resolve Hostnames=FALSE?Activate"
vx_wait_main
hops_before_first() { # the destination's row is there while hop 1 still waits (the run goes on)
  list_rows "TraceRoute - late.vxtr.test" | grep -q $'^3\t10.97.3.4\t.*Echo Reply' &&
    go_is "TraceRoute - late.vxtr.test" disabled
}
vx_until 20 hops_before_first
check "by name, hops 2 and 3 answer while the silent first hop is still waited for" hops_before_first
list_rows "TraceRoute - late.vxtr.test"
vx_driver close VantorixWnd
vx_wait_exit "$VX_LAST_PID" 30

# A first hop beyond the last: nothing to trace, and the user is told why.
vx_reg_reset
vx_start "Client=TraceRoute?Address=10.97.3.2?Start Hop=5?End Hop=3?Activate"
vx_wait_main
vx_driver wait Vantorix 15000
got=$(vx_driver text Vantorix STATIC 1 | tr -d '\r')
check "Start Hop beyond End Hop says so ($got)" \
  test "$got" = "Start Hop 5 is beyond End Hop 3: there is no hop to trace."
check "and lists nothing" test -z "$(list_rows "TraceRoute - 10.97.3.2")"
vx_driver close VantorixWnd
vx_wait_exit "$VX_LAST_PID" 30
vx_done
