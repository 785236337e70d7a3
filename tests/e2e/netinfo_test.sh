#!/usr/bin/env bash
# NetInfo end to end: the counters Vantorix shows are this machine's live ones. Between two ICMP
# queries the system `ping` sends a known number of echoes to 127.0.0.1, and the "Echo Replies"
# received counter must have grown by at least that many (other programs may add more; Wine shifts
# the ICMP output counters on recent kernels, so "Sent" is not looked at). The IP group (which
# Wine's MIB-II agent does not serve) and the TCP group show counters that are not all zero. And
# "ICMP Statistics" in a Ping or TraceRoute client turns it into NetInfo showing the ICMP rows at once.
. "$(dirname "$0")/lib.sh"

ECHOES=20

# rows_of TITLE: the rows of the first list view of the window titled TITLE, "\r" removed.
rows_of() { vx_driver cells "$1" 0 | tr -d '\r'; }

# wait_rows TITLE N: waits up to 20 s until that window's list shows N rows.
wait_rows() {
  local i
  for i in $(seq 1 200); do
    [ "$(rows_of "$1" | grep -c .)" = "$2" ] && return 0
    sleep 0.1
  done
  echo "rows now:"; rows_of "$1"
  return 1
}

# query INFO: starts Vantorix with NetInfo showing INFO, prints the rows, ends the program.
query() {
  vx_start "Client=NetInfo?Info=$1?Activate"
  local pid=$VX_LAST_PID rows=$2
  vx_wait_main >/dev/null || return 1
  vx_driver wait NetInfo 20000 || { echo "no NetInfo window"; return 1; }
  wait_rows NetInfo "$rows" >&2 || return 1
  rows_of NetInfo
  vx_driver close VantorixWnd >/dev/null
  vx_wait_exit "$pid" 30
}

# cell ROWS LABEL COLUMN: the cell of the row labelled LABEL (columns counted from 1).
cell() { awk -F'\t' -v l="$2" -v c="$3" '$1 == l { print $c }' <<<"$1"; }

vx_reg_reset

before=$(query "ICMP Statistics" 13)
check "first ICMP query shows 13 rows" test "$(grep -c . <<<"$before")" = 13
check "ICMP rows have three columns" test "$(awk -F'\t' 'NF != 3' <<<"$before" | wc -l)" = 0
replies0=$(cell "$before" "Echo Replies" 2)
check "Echo Replies received is a number ($replies0)" grep -Eq '^-?[0-9]+$' <<<"$replies0"

send_echoes() { ping -c "$ECHOES" -i 0.01 -W 1 -q 127.0.0.1 >/dev/null; }
check "the system ping sends $ECHOES echoes to 127.0.0.1 and gets the replies" send_echoes

after=$(query "ICMP Statistics" 13)
replies1=$(cell "$after" "Echo Replies" 2)
grown=$((replies1 - replies0))
check "Echo Replies received grew by at least $ECHOES ($replies0 -> $replies1)" test "$grown" -ge "$ECHOES"
check "the labels are the ICMP rows in order" test "$(cut -f1 <<<"$after" | paste -sd,)" = \
  "Messages,Errors,Destination Unreachable,Time Exceeded,Parameter Problems,Source Quenches,Redirects,Echos,Echo Replies,Timestamps,Timestamp Replies,Address Masks,Address Mask Replies"

ip=$(query "IP Statistics" 17)
check "IP shows 17 rows of two columns" test "$(awk -F'\t' 'NF == 2' <<<"$ip" | wc -l)" = 17
packets=$(cell "$ip" "Packets Received" 2)
check "IP Packets Received is not zero ($packets)" test "${packets:-0}" != 0
requests=$(cell "$ip" "Output Requests" 2)
check "IP Output Requests is a number above zero ($requests)" test "${requests:-0}" -gt 0

tcp=$(query "TCP Statistics" 8)
check "TCP shows 8 rows of two columns" test "$(awk -F'\t' 'NF == 2' <<<"$tcp" | wc -l)" = 8
check "TCP counters are not all zero" test "$(awk -F'\t' '$2 != 0' <<<"$tcp" | wc -l)" -gt 0

udp=$(query "UDP Statistics" 4)
check "UDP shows 4 rows" test "$(cut -f1 <<<"$udp" | paste -sd,)" = "Datagrams Received,No Ports,Receive Errors,Datagrams Sent"

# ---- "ICMP Statistics" (33374) in a Ping and in a TraceRoute client ----------------------------
for kind in Ping TraceRoute; do
  vx_start "Client=$kind"
  pid=$VX_LAST_PID
  vx_wait_main >/dev/null
  check "$kind window" vx_driver wait "$kind" 20000
  check "ICMP Statistics command posted to $kind" vx_driver command "$kind" 33374
  check "the $kind client became NetInfo" vx_driver wait NetInfo 20000
  check "and shows the 13 ICMP rows at once" wait_rows NetInfo 13
  check "the $kind window is gone (transformed, not a new client)" test "$(vx_driver count "$kind" | tr -d '\r')" = 0
  vx_driver close VantorixWnd >/dev/null
  vx_wait_exit "$pid" 30
  check "Vantorix ended (rc $VX_RC)" test "$VX_RC" = 0
done

# The layout of each group is kept in its own key.
check "ICMP widths kept under Columns 1" test "$(vx_reg_query NetInfo "Columns 1")" = "299;150;150;"
check "the others' under Columns 2" test "$(vx_reg_query NetInfo "Columns 2")" = "299;150;"
vx_reg_reset
vx_done
