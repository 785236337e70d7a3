#!/usr/bin/env bash
# The end of a client's run: "Quit Client" closes the client when its run ends, "Quit Vantorix" ends
# the whole program, and neither acts before the run has ended.
#
# The runs are empty: an address input without a single target (a reversed range, a host file with
# no valid line) makes the view base end the run at once, before any derived view would send
# anything. So these runs touch no network, whatever the kind's own queries do. Go is posted as the
# Go command (Enter), since starting by itself ("Activate") is the derived views' part.
. "$(dirname "$0")/lib.sh"


vx_reg_reset
printf '# no host in here\r\n\r\n   \r\n#!END SCAN\r\nafter.the.end\r\n' >"$VX_DIR/empty_hosts.txt"
empty_file=$(vx_winpath empty_hosts.txt)

vx_start 'Client=Ping?Address=10.0.0.3-10.0.0.1?Quit Client'
first=$VX_LAST_PID
check "main window" vx_wait_main
check "client with Quit Client opens" vx_driver wait "Ping - 10.0.0.3-10.0.0.1" 20000
vx_run 20 "Client=Time?Server=10.0.0.9-10.0.0.1"
check "a second client without quit keys" vx_driver wait "Time - 10.0.0.9-10.0.0.1" 20000
sleep 0.5
check "no run, no close" vx_driver wait "Ping - 10.0.0.3-10.0.0.1" 100

# Go: the reversed range is no valid input; the run ends at once and the client closes.
vx_driver command "Ping - 10.0.0.3-10.0.0.1" 33200
check "Quit Client closed the client when its run ended" vx_driver gone "Ping - 10.0.0.3-10.0.0.1" 20000
check "the program lives on" kill -0 "$first"
check "the other client stays" test "$(frames)" = "Time - 10.0.0.9-10.0.0.1"

# A client without quit keys stays after its run and shows why the run had nothing to do.
pane_is() { test "$(pane "$1")" = "$2"; }
vx_driver command "Time - 10.0.0.9-10.0.0.1" 33200
vx_until 10 pane_is "Time - 10.0.0.9-10.0.0.1" "10.0.0.9-10.0.0.1 is not a valid address range"
check "a client without Quit Client stays after its run" vx_driver wait "Time - 10.0.0.9-10.0.0.1" 100
text=$(pane "Time - 10.0.0.9-10.0.0.1")
check "the run's error is in its text pane ($text)" test "$text" = "10.0.0.9-10.0.0.1 is not a valid address range"

vx_run 20 "Client=Time?Server=$empty_file"
check "a client for the empty host file" vx_driver wait "Time - $empty_file" 20000
vx_driver command "Time - $empty_file" 33200
vx_until 10 pane_is "Time - $empty_file" "No valid input data found in $empty_file"
text=$(pane "Time - $empty_file")
check "a host file without a valid line is no valid input ($text)" test "$text" = "No valid input data found in $empty_file"

# Quit Vantorix: a host file without a valid line; the run ends and with it the whole program,
# the other client included.
vx_run 20 "Client=Ping?Address=$empty_file?Quit Vantorix"
check "client with Quit Vantorix opens" vx_driver wait "Ping - $empty_file" 20000
sleep 0.5
check "no run, no end" kill -0 "$first"
vx_driver command "Ping - $empty_file" 33200
vx_wait_exit "$first" 30
check "Quit Vantorix ended the program with 0 (rc $VX_RC)" test "$VX_RC" = 0
check "no client window left" test -z "$(frames)"
check "no main window left" vx_driver gone VantorixWnd 5000
vx_done
