#!/usr/bin/env bash
# WhoIs end to end against the test WhoIs responders: Smart WhoIs server choice from a list that
# names only them, Domain Sweep over three suffixes, "server:port" entries, a query matched by two
# entries of one server, Get Server List and Add to Smart List, and misbehaving servers (binary
# bytes, an immediate close, 10 MiB without a line end, silence).
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/query_lib.sh"
peer_start whois || exit 1
gtld=$PEER_WHOIS_GTLD_ADDR cctld=$PEER_WHOIS_CCTLD_ADDR ip=$PEER_WHOIS_IP_ADDR list=$PEER_WHOIS_LIST_ADDR

# Every server the client could choose is one of the test responders: the lists are set before the
# first WhoIs client starts.
smart_list="$cctld:4343|.ca;$cctld|COCO-*;$cctld|COHO-*;$cctld|.de;$cctld|.co.uk;$gtld|.com;$gtld|.net;"
smart_list+="$gtld|.org;$ip|*-MNT;$ip|<IP Address>;$ip|*-RIPE;$ip|<A B>;"
setup_registry() {
  vx_reg_reset
  vx_reg_sz WhoIs "Smart WhoIs Server List" "$smart_list"
  vx_reg_sz WhoIs "Domain Sweep List" ".com;.net;.de;"
  vx_reg_sz WhoIs "Server List" \
    "Server=$list?Query=WhoIs-Servers?Smart WhoIs=FALSE?Domain Sweep=FALSE?Clear Output=TRUE?Activate=TRUE"
  vx_reg_dword WhoIs "Smart WhoIs" 1
  vx_reg_dword WhoIs "Domain Sweep" 0
  vx_reg_dword WhoIs "Unattended Time-out" 3
}
headers() { grep '^#Querying server' <(body "$1"); }
setup_registry

# Smart WhoIs: a .com name goes to the generic registry's server.
run_to_file w_com.txt "Client=WhoIs?Query=vantorix.com"
check "smart run ended (rc $RUN_RC)" test "$RUN_RC" = 0
check "title line" title_is w_com.txt "Text File"
check "client header lines" test "$(body w_com.txt | sed -n 1,5p)" = \
  "$(printf 'Server: \nQuery: vantorix.com\nSmart WhoIs: Yes\nDomain Sweep: No\n')"
check "one session header, for the .com server" test "$(headers w_com.txt)" = "#Querying server $gtld:43 (vantorix.com)"
check "the answer came from it" grep -q "^% gtld test WhoIs server at $gtld:43$" <(body w_com.txt)
check "the record" grep -q "Domain Name: VANTORIX.COM" <(body w_com.txt)
check "CR LF line ends" crlf_only w_com.txt
check "the request was the query and CR LF" grep -q "whois gtld $gtld:43 from .* got b'vantorix.com\\\\r\\\\n'" "$PEER_WHOIS_LOG"

# Domain Sweep over three suffixes, each to its own server.
run_to_file w_sweep.txt "Client=WhoIs?Query=vantorix?Domain Sweep=TRUE"
check "sweep run ended (rc $RUN_RC)" test "$RUN_RC" = 0
check "three swept queries in list order" test "$(headers w_sweep.txt)" = "$(printf '%s\n' \
  "#Querying server $gtld:43 (vantorix.com)" "#Querying server $gtld:43 (vantorix.net)" \
  "#Querying server $cctld:43 (vantorix.de)")"
check "each answered" test "$(grep -c '^   Domain Name: VANTORIX' <(body w_sweep.txt))" = 2
check "the .de answer" grep -q "^% cctld test WhoIs server at $cctld:43$" <(body w_sweep.txt)
check "the sweep flag of the task is not stored" test "$(vx_reg_query WhoIs "Domain Sweep")" = 0x0

# Domain Sweep with Smart WhoIs off: each swept name goes to every server of the host box, as
# every query does without the sweep.
run_to_file w_sweep_hosts.txt "Client=WhoIs?Server=$gtld,$cctld?Query=vantorix?Smart WhoIs=FALSE?Domain Sweep=TRUE"
check "sweep over two servers ended (rc $RUN_RC)" test "$RUN_RC" = 0
check "each swept name asked of both servers" test "$(headers w_sweep_hosts.txt)" = "$(printf '%s\n' \
  "#Querying server $gtld:43 (vantorix.com)" "#Querying server $cctld:43 (vantorix.com)" \
  "#Querying server $gtld:43 (vantorix.net)" "#Querying server $cctld:43 (vantorix.net)" \
  "#Querying server $gtld:43 (vantorix.de)" "#Querying server $cctld:43 (vantorix.de)")"
[ "$(headers w_sweep_hosts.txt)" ] || body w_sweep_hosts.txt | head -20

# A "server:port" entry, an address, and a query two entries of one server match.
run_to_file w_mixed.txt "Client=WhoIs?Query=vantorix.ca,192.0.2.7,Vera VX-MNT,nothing.example"
check "mixed run ended (rc $RUN_RC)" test "$RUN_RC" = 0
check "one server per query; the unmatched query is skipped" test "$(headers w_mixed.txt)" = "$(printf '%s\n' \
  "#Querying server $cctld:4343 (vantorix.ca)" "#Querying server $ip:43 (192.0.2.7)" \
  "#Querying server $ip:43 (Vera VX-MNT)")"
check "the :4343 entry was asked on 4343" grep -q "^% cctld test WhoIs server at $cctld:4343$" <(body w_mixed.txt)

# Smart WhoIs off: the typed server.
run_to_file w_plain.txt "Client=WhoIs?Server=$list?Query=WhoIs-Servers?Smart WhoIs=FALSE"
check "plain run ended (rc $RUN_RC)" test "$RUN_RC" = 0
check "no header for one server and query" test -z "$(headers w_plain.txt)"
check "the server list" grep -q "^$gtld *\.com \.net \.org$" <(body w_plain.txt)
check "the header says Smart WhoIs: No" grep -q "^Smart WhoIs: No$" <(body w_plain.txt)
check "the smart flag of the task is not stored" test "$(vx_reg_query WhoIs "Smart WhoIs")" = 0x1

# Misbehaving servers.
run_to_file w_binary.txt "Client=WhoIs?Server=$gtld?Query=!binary?Smart WhoIs=FALSE"
check "binary reply: run ended (rc $RUN_RC)" test "$RUN_RC" = 0
check "binary reply: the bytes after the zero byte arrived" grep -q "xyz{|}~" <(body w_binary.txt)
run_to_file w_close.txt "Client=WhoIs?Server=$gtld?Query=!close?Smart WhoIs=FALSE"
check "immediate close: run ended (rc $RUN_RC)" test "$RUN_RC" = 0
start=$SECONDS
run_to_file w_flood.txt "Client=WhoIs?Server=$gtld?Query=!flood?Smart WhoIs=FALSE"
check "flood: run ended (rc $RUN_RC, $((SECONDS - start)) s)" test "$RUN_RC" = 0
check "flood: the reply was cut and said so" \
  grep -q "^The reply exceeds 1048576 bytes; the rest was not read, query ended$" <(body w_flood.txt)
check "flood: the file holds no more than the limit" test "$(stat -c %s "$VX_DIR/w_flood.txt")" -lt 1100000
# A results file that cannot be written: the pane says so at once, the run goes on, and the
# earlier file stays as it was instead of a cut one. The program writes "<name>.tmp" first; here
# that name is a link to /dev/full, a disk that is always full (a file system mounted by the test
# would not be seen by the wineserver, which opens the files).
printf 'earlier results\r\n' >"$VX_DIR/w_full.txt"
ln -sf /dev/full "$VX_DIR/w_full.txt.tmp"
vx_start "Client=WhoIs?Server=$gtld?Query=!long?Smart WhoIs=FALSE?Activate?Output File=$(vx_winpath w_full.txt)"
full_main=$VX_LAST_PID
full_reported() { grep -q "^Cannot write to the file .*w_full.txt; the earlier file is kept$" <<<"$(pane "WhoIs - $gtld")"; }
check "a failed write is said in the pane" vx_until 30 full_reported
full_ended() { grep -q "^enabled" <<<"$(vx_driver button "WhoIs - $gtld" 33200)"; }
check "the run ends (Go is enabled again)" vx_until 30 full_ended
check "the whole reply is still shown" grep -q "^line 1023 x*$" <<<"$(pane "WhoIs - $gtld")"
check "the earlier results file is kept" test "$(cat "$VX_DIR/w_full.txt")" = $'earlier results\r'
check "no message window: the pane said it" test "$(vx_driver count Vantorix | tr -d '\r')" = 0
vx_driver close VantorixWnd >/dev/null 2>&1
vx_wait_exit "$full_main" 30
rm -f "$VX_DIR/w_full.txt.tmp"

# This run only waits for the silence limit: 1 s.
vx_reg_dword WhoIs "Unattended Time-out" 1
run_to_file w_silent.txt "Client=WhoIs?Server=$gtld?Query=!silent?Smart WhoIs=FALSE"
vx_reg_dword WhoIs "Unattended Time-out" 3
check "silence: run ended (rc $RUN_RC)" test "$RUN_RC" = 0
check "silence: reported" grep -q "^No reply from $gtld:43 within 1 seconds, query ended$" <(body w_silent.txt)

# A reply in Latin-1: the pane shows its letters through the system's code page (not as
# replacement characters), and the results file keeps the bytes as they came.
vx_start "Client=WhoIs?Server=$gtld?Query=!latin1?Smart WhoIs=FALSE?Activate?Output File=$(vx_winpath w_latin1.txt)"
latin_main=$VX_LAST_PID
latin_shown() { grep -q "^Name: Müller, José$" <<<"$(pane "WhoIs - $gtld")"; }
check "a Latin-1 reply shows its letters in the pane" vx_until 20 latin_shown
latin_saved() { LC_ALL=C grep -q $'^Name: M\xfcller, Jos\xe9\r$' "$VX_DIR/w_latin1.txt" 2>/dev/null; }
check "and its bytes are in the results file as received" vx_until 20 latin_saved
vx_driver close VantorixWnd >/dev/null 2>&1
vx_wait_exit "$latin_main" 30

# Interactive: the host box shows the chosen server; Get Server List; Add to Smart List.
vx_start "Client=WhoIs?Query=vantorix.de"
main=$VX_LAST_PID
check "the host box shows the server Smart WhoIs chose" vx_driver wait "WhoIs - $cctld" 20000
buttons_are() { # SMART SWEEP: the tool bar's two toggles, as "enabled checked" and the like
  test "$(vx_driver button "WhoIs - $cctld" 33305 | tr -d '\r')/$(vx_driver button "WhoIs - $cctld" 33311 | tr -d '\r')" = "$1/$2"
}
check "the Smart WhoIs button is checked, Domain Sweep not" vx_until 10 buttons_are "enabled checked" "enabled unchecked"
vx_driver send "WhoIs - $cctld" 0x111 33311 0 >/dev/null
check "Domain Sweep's button follows its command" vx_until 10 buttons_are "enabled checked" "enabled checked"
vx_driver send "WhoIs - $cctld" 0x111 33311 0 >/dev/null
vx_driver command "WhoIs - $cctld" 33323
check "Get Server List fills the host box" vx_driver wait "WhoIs - $list" 20000
list_shown() { grep -q "^$gtld *\.com \.net \.org$" <<<"$(pane "WhoIs - $list")"; }
check "and shows the list" vx_until 10 list_shown
# Sent, not posted: the command has been handled when the settings are read.
vx_driver send "WhoIs - $list" 0x111 33307 0 >/dev/null
check "Add to Smart List stored the pair at once" \
  test "$(vx_reg_query WhoIs "Smart WhoIs Server List")" = "${smart_list}$list|WhoIs-Servers;"
vx_driver send "WhoIs - $list" 0x111 33307 0 >/dev/null
check "the same pair is not added twice" \
  test "$(vx_reg_query WhoIs "Smart WhoIs Server List")" = "${smart_list}$list|WhoIs-Servers;"
vx_driver close VantorixWnd >/dev/null 2>&1
vx_wait_exit "$main" 30
check "the program ends cleanly (rc $VX_RC)" test "$VX_RC" = 0
check "Get Server List did not switch Smart WhoIs off for good" test "$(vx_reg_query WhoIs "Smart WhoIs")" = 0x1
check "the query history was stored" grep -q "WhoIs-Servers;" <<<"$(vx_reg_query WhoIs "Query List")"
vx_done
