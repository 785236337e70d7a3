#!/usr/bin/env bash
# Self-test of the test peers (peers.sh): starts every peer, checks each with Debian's own clients
# (dig, chronyc, finger, socat) or a plain protocol exchange, stops them and checks that nothing is
# left behind. Needs root. Prints "ok: ..." / "FAILED: ..." lines; exits non-zero on a failure.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../check.sh"
. "$here/peers.sh"

work=$(mktemp -d /tmp/vantorix-peers-test.XXXXXX)
ns=vxpeers-test-$$
cleanup() {
  peer_stop_all
  ip netns del "$ns" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Aliases the machine has before the run must still be there afterwards; ours must be gone.
had_alias() {
  local list
  list=$(ip -4 -o addr show dev lo | awk '{print $4}')
  [[ $'\n'$list$'\n' == *$'\n'"$1/8"$'\n'* ]]
}
aliases_before=()
for a in "$PEER_DNS_ADDR" "$PEER_DNS_ONE_ADDR"; do had_alias "$a" && aliases_before+=("$a"); done

if ! peer_start dns ntp finger qotd time whois; then
  echo "FAILED: starting the peers"
  exit 1
fi
echo "ok: all peers started"
pids_running=$(peer_pids)
dir_used=$PEER_DIR

# none_alive PID...: none of these processes runs (a zombie that init has yet to reap has ended).
none_alive() {
  local p st
  for p in "$@"; do
    st=$(ps -o stat= -p "$p") || continue
    [[ $st == Z* ]] || { echo "  PID $p still runs: $(ps -o args= -p "$p")"; return 1; }
  done
  return 0
}
# has FILE TEXT: the file holds TEXT (fixed string).
has() { grep -qF -- "$2" "$1"; }
# same FILE EXPECTED_TEXT: the file holds exactly the text (printf escapes allowed).
same() { printf "$2" | cmp -s - "$1"; }

# ---- dns ---------------------------------------------------------------------------------------

DIG=(dig -p "$PEER_DNS_PORT" @"$PEER_DNS_ADDR" +norec +noedns +tries=1 +time=3)
z=$PEER_DNS_ZONE
# name, type, expected answers (dig +short, sorted, joined with " / ")
dns_cases=$(cat <<EOF
www.$z	A	127.0.0.80 / 127.0.0.81
ttl.$z	A	127.0.0.90
www.$z	AAAA	::1
v6.$z	AAAA	2001:db8::8:800:200c:417a
alias.$z	CNAME	www.$z.
host.$z	HINFO	"PDP-11/70" "UNIX V7"
mbox.$z	MB	mail.$z.
group.$z	MG	alice.$z. / bob.$z.
list.$z	MINFO	owner.$z. errors.$z.
renamed.$z	MR	newname.$z.
$z	MX	10 mail.$z. / 20 mail2.$z.
$z	NS	ns1.$z. / ns2.$z.
pointer.$z	PTR	www.$z.
80.0.0.127.in-addr.arpa	PTR	$z. / www.$z.
53.0.0.127.in-addr.arpa	PTR	ns1.$z.
admin.$z	RP	hostmaster.$z. info.$z.
$z	SOA	ns1.$z. hostmaster.$z. 2024010101 3600 900 604800 90061
info.$z	TXT	"Responsible: the Vantorix test team" "Second string" ""
quoted.$z	TXT	"say \"hi\"; semi;colon"
wks.$z	WKS	127.0.0.12 6 23 25 79
spf.$z	TYPE99	"v=spf1 -all"
EOF
)

dns_answer() { # PROTO_FLAG NAME TYPE
  "${DIG[@]}" "$1" +short "$2" "$3" | sort | awk 'NR > 1 { printf " / " } { printf "%s", $0 }'
}
dns_case() { # PROTO_FLAG NAME TYPE EXPECTED
  local got
  got=$(dns_answer "$1" "$2" "$3")
  [ "$got" = "$4" ] && return 0
  echo "  $3 $2: got [$got], expected [$4]"
  return 1
}
dns_flags() { # PROTO_FLAG NAME TYPE: the header says NOERROR and authoritative
  "${DIG[@]}" "$1" "$2" "$3" >"$work/dig.out" 2>&1
  has "$work/dig.out" "status: NOERROR" && grep -q '^;; flags: qr aa[ ;]' "$work/dig.out"
}
while IFS=$'\t' read -r name type expected; do
  for proto in +notcp +tcp; do
    label=UDP; [ "$proto" = +tcp ] && label=TCP
    check "dns $type $name over $label answers [$expected]" dns_case "$proto" "$name" "$type" "$expected"
    check "dns $type $name over $label is an authoritative NOERROR answer" dns_flags "$proto" "$name" "$type"
  done
done <<<"$dns_cases"

ttl_is() { [ "$("${DIG[@]}" +noall +answer "ttl.$z" A | awk '{print $2}')" = 90061 ]; }
check "dns TTL of ttl.$z is 90061 s (1 day 1 hour 1 minute 1 second)" ttl_is

truncated_udp() {
  "${DIG[@]}" +ignore "big.$z" TXT >"$work/big.udp"
  grep -q '^;; flags: qr aa tc[ ;]' "$work/big.udp"
}
check "dns TXT set big.$z over UDP (no EDNS) comes back truncated (TC)" truncated_udp
check "dns TXT set big.$z over TCP has all 24 strings" \
  test "$("${DIG[@]}" +tcp +short "big.$z" TXT | wc -l)" -eq 24
retried() { "${DIG[@]}" "big.$z" TXT >"$work/big.retry" && has "$work/big.retry" "Truncated, retrying in TCP mode"; }
check "dns dig retries the truncated answer over TCP by itself" retried

axfr() { # ADDR ZONE OUTPUT
  dig -p "$PEER_DNS_PORT" @"$1" "$2" AXFR >"$3" 2>&1
}
axfr_ok() { # OUTPUT RECORDS MESSAGES TYPES...
  local out=$1 records=$2 messages=$3 t
  shift 3
  has "$out" "XFR size: $records records (messages $messages," || { grep 'XFR size' "$out"; return 1; }
  [ "$(grep -v '^;' "$out" | awk 'NF >= 4 {print $4}' | head -n1)" = SOA ] || return 1
  [ "$(grep -v '^;' "$out" | awk 'NF >= 4 {print $4}' | tail -n1)" = SOA ] || return 1
  for t in "$@"; do
    awk -v t="$t" '!/^;/ && $4 == t { found = 1 } END { exit !found }' "$out" ||
      { echo "  no $t record"; return 1; }
  done
}
all_types=(A AAAA CNAME HINFO MB MG MINFO MR MX NS PTR RP SOA TXT WKS SPF)
zone_records=$(grep -cE '^[^;$ ]|^ +IN ' "$here/dns/vantorix.test.zone")
axfr "$PEER_DNS_ADDR" "$z" "$work/axfr.many"
check "dns AXFR of $z from $PEER_DNS_ADDR: every record in one message, SOA first and last" \
  axfr_ok "$work/axfr.many" $((zone_records + 1)) 1 "${all_types[@]}"
axfr "$PEER_DNS_ONE_ADDR" "$z" "$work/axfr.one"
check "dns AXFR of $z from $PEER_DNS_ONE_ADDR: one record per message" \
  axfr_ok "$work/axfr.one" $((zone_records + 1)) $((zone_records + 1)) "${all_types[@]}"
axfr "$PEER_DNS_ADDR" "$PEER_DNS_REVERSE_ZONE" "$work/axfr.rev"
check "dns AXFR of the reverse zone $PEER_DNS_REVERSE_ZONE" axfr_ok "$work/axfr.rev" 11 1 SOA NS PTR

refused() { # no recursion for names outside its zones
  "${DIG[@]}" +rec example.com A >"$work/dig.rec"
  has "$work/dig.rec" "status: REFUSED" && ! grep -q '^;; flags:.* ra[ ;]' "$work/dig.rec"
}
check "dns refuses names outside its zones and offers no recursion" refused
check "dns logs the queries it answered" has "$PEER_DNS_LOG" "query: www.$z IN A"

# ---- ntp ---------------------------------------------------------------------------------------

sntp_ok() {
  local out
  out=$("$PEER_PYTHON" "$here/peerd.py" sntp "$PEER_NTP_ADDR" --port "$PEER_NTP_PORT") || return 1
  echo "  $out"
  [[ $out =~ ^leap=0\ version=1\ mode=4\ stratum=$PEER_NTP_STRATUM\  ]] || return 1
  # The same clock on both sides: the offset is well under a second.
  awk -v o="${out##*offset=}" 'BEGIN { o += 0; exit !(o > -1 && o < 1) }'
}
check "ntp answers an SNTP request (server mode 4, stratum $PEER_NTP_STRATUM, offset under 1 s)" sntp_ok
tracking() {
  chronyc -n -h "$PEER_NTP_SOCKET" tracking >"$work/tracking" 2>&1 &&
    grep -Eq "^Stratum +: $PEER_NTP_STRATUM$" "$work/tracking" &&
    grep -Eq '^Leap status +: Normal' "$work/tracking"
}
check "ntp chronyc tracking reports stratum $PEER_NTP_STRATUM, leap status normal" tracking
check "ntp chronyd does not control the system clock" has "$PEER_NTP_LOG" "Disabled control of system clock"

# ---- finger ------------------------------------------------------------------------------------

fa=$PEER_FINGER_ADDR
u=$PEER_FINGER_USER
fingered() { # QUERY EXPECTED_TEXT...
  local q=$1
  shift
  timeout 10 finger $q >"$work/finger.out" 2>&1 || return 1
  for t in "$@"; do has "$work/finger.out" "$t" || { cat "$work/finger.out"; return 1; }; done
}
check "finger $u@$fa shows the test user" fingered "$u@$fa" "Login: $u" \
  "Name: $PEER_FINGER_FULL_NAME" "Testing Finger over loopback." "Vantorix end-to-end tests"
check "finger @$fa lists nobody logged on" fingered "@$fa" "No one logged on."
check "finger -l @$fa (verbose, empty query)" fingered "-l @$fa" "No one logged on."
check "finger nosuchuser@$fa" fingered "nosuchuser@$fa" "no such user"
check "finger requests are logged byte for byte (the verbose one as \"/W \" CR LF)" \
  same "$PEER_FINGER_REQUESTS" "$u\r\n\r\n/W \r\nnosuchuser\r\n"

# ---- qotd --------------------------------------------------------------------------------------

qa=$PEER_QOTD_ADDR
qs=$PEER_QOTD_SILENT_ADDR
qp=$PEER_QOTD_PORT
quote_ok() { # FILE
  local n
  n=$(wc -c <"$1")
  [ "$n" -gt 2 ] && [ "$n" -lt 512 ] && [ "$(tail -c 2 "$1" | od -An -tx1 | tr -d ' ')" = 0d0a ]
}
printf '\r\n' | timeout 10 socat -t 5 - "TCP:$qa:$qp" >"$work/qotd.tcp" 2>&1
check "qotd over TCP sends a quote under 512 bytes ending in CR LF" quote_ok "$work/qotd.tcp"
printf '\r\n' | timeout 10 socat -T 3 - "UDP:$qa:$qp" >"$work/qotd.udp" 2>&1
check "qotd over UDP answers with a quote" quote_ok "$work/qotd.udp"
check "qotd logs the quote it sent" has "$PEER_QOTD_LOG" "qotd tcp $qa:$qp"
check "and the request it got before it" grep -q "qotd tcp $qa:$qp from .* got b'\\\\r\\\\n' sent" "$PEER_QOTD_LOG"
silent_udp() {
  printf '\r\n' | timeout 10 socat -T 2 - "UDP:$qs:$qp" >"$work/silent.udp" 2>&1
  [ ! -s "$work/silent.udp" ] && has "$PEER_QOTD_LOG" "silent udp $qs:$qp"
}
check "qotd silent address swallows a UDP datagram without answering" silent_udp
silent_tcp() { # accepted (socat succeeds), nothing sent within its 2 s inactivity time-out
  sleep 4 | timeout 10 socat -T 2 - "TCP:$qs:$qp" >"$work/silent.tcp" 2>&1 &&
    [ ! -s "$work/silent.tcp" ] && has "$PEER_QOTD_LOG" "silent tcp $qs:$qp"
}
check "qotd silent address accepts a TCP connection and never answers" silent_tcp

# ---- time and daytime --------------------------------------------------------------------------

ta=$PEER_TIME_ADDR
time_ok() { # FILE: four bytes, seconds since 1900 within 2 s of our clock
  [ "$(wc -c <"$1")" -eq 4 ] || return 1
  local v now
  v=$((16#$(od -An -tx1 "$1" | tr -d ' \n')))
  now=$(($(date +%s) + 2208988800 + ${PEER_TIME_OFFSET%.*}))
  [ $((v - now)) -le 2 ] && [ $((now - v)) -le 2 ]
}
timeout 10 socat -u "TCP:$ta:$PEER_TIME_PORT" - >"$work/time.tcp" 2>&1
check "time (RFC 868) over TCP: 4 bytes, right time" time_ok "$work/time.tcp"
printf x | timeout 10 socat -T 3 - "UDP:$ta:$PEER_TIME_PORT" >"$work/time.udp" 2>&1
check "time over UDP: 4 bytes, right time" time_ok "$work/time.udp"
"$PEER_PYTHON" "$here/peerd.py" probe udp "$ta" "$PEER_TIME_PORT" >"$work/time.empty"
check "time over UDP answers an empty datagram" time_ok "$work/time.empty"
daytime_ok() { # FILE: one ctime(3) line ending in CR LF, within 2 s of our clock
  local text t now
  [ "$(tail -c 2 "$1" | od -An -tx1 | tr -d ' ')" = 0d0a ] || return 1
  text=$(tr -d '\r\n' <"$1")
  [[ $text =~ ^[A-Z][a-z]{2}\ [A-Z][a-z]{2}\ [\ 1-3][0-9]\ [0-2][0-9]:[0-5][0-9]:[0-6][0-9]\ [0-9]{4}$ ]] ||
    { echo "  got [$text]"; return 1; }
  t=$(date -d "$text" +%s) && now=$(($(date +%s) + ${PEER_TIME_OFFSET%.*}))
  [ $((t - now)) -le 2 ] && [ $((now - t)) -le 2 ]
}
timeout 10 socat -u "TCP:$ta:$PEER_DAYTIME_PORT" - >"$work/daytime.tcp" 2>&1
check "daytime (RFC 867) over TCP: the local time as ctime text" daytime_ok "$work/daytime.tcp"
printf '\r\n' | timeout 10 socat -T 3 - "UDP:$ta:$PEER_DAYTIME_PORT" >"$work/daytime.udp" 2>&1
check "daytime over UDP" daytime_ok "$work/daytime.udp"

# ---- whois -------------------------------------------------------------------------------------

whois_q() { # ADDR PORT QUERY OUTPUT
  printf '%s\r\n' "$3" | timeout 20 socat -t 10 - "TCP:$1:$2" >"$4" 2>&1
}
whois_case() { # ADDR PORT NAME QUERY EXPECTED
  whois_q "$1" "$2" "$4" "$work/whois.out" || return 1
  same <(head -n 2 "$work/whois.out") "%% $3 test WhoIs server at $1:$2\r\n%% Query: $4\r\n" &&
    has "$work/whois.out" "$5" || { cat "$work/whois.out"; return 1; }
}
G=$PEER_WHOIS_GTLD_ADDR C=$PEER_WHOIS_CCTLD_ADDR I=$PEER_WHOIS_IP_ADDR L=$PEER_WHOIS_LIST_ADDR
whois_cases=$(cat <<EOF
$G	43	gtld	vantorix.com	Domain Name: VANTORIX.COM
$G	4343	gtld	VANTORIX.NET	Domain Name: VANTORIX.NET
$G	43	gtld	nosuch.org	No match for "nosuch.org".
$C	43	cctld	vantorix.de	Domain: vantorix.de
$C	4343	cctld	vantorix.co.uk	vantorix.co.uk
$C	43	cctld	COCO-1	Handle: COCO-1
$I	43	ip	127.0.0.1	netname:        VANTORIX-LOOPBACK
$I	4343	ip	192.0.2.7	netname:        TEST-NET-1
$I	43	ip	VANTORIX-MNT	mntner:         VANTORIX-MNT
$I	43	ip	Vera Vantorix	nic-hdl:        VX1-RIPE
$I	43	ip	10.1.2.3	no entries found
$L	43	list	WhoIs-Servers	$G       .com .net .org
EOF
)
while IFS=$'\t' read -r addr port name query expected; do
  check "whois $name at $addr:$port answers \"$query\"" whois_case "$addr" "$port" "$name" "$query" "$expected"
done <<<"$whois_cases"
check "whois answers end their lines with CR LF" \
  test "$(grep -c $'\r$' "$work/whois.out")" -eq "$(wc -l <"$work/whois.out")"
check "whois logs each request as received" has "$PEER_WHOIS_LOG" "got b'WhoIs-Servers\\r\\n'"

whois_q "$G" 43 '!binary' "$work/whois.bin"
check "whois !binary sends every byte value, zero included" \
  test "$(wc -c <"$work/whois.bin")" -eq 258 -a "$(od -An -N1 -tx1 "$work/whois.bin" | tr -d ' ')" = 00
whois_q "$G" 43 '!flood' "$work/whois.flood"
check "whois !flood sends 10 MiB without a line end" \
  test "$(wc -c <"$work/whois.flood")" -eq 10485760 -a "$(tr -cd '\n' <"$work/whois.flood" | wc -c)" -eq 0
closes_at_once() {
  local t0=$SECONDS
  whois_q "$G" 43 '!close' "$work/whois.close" && [ ! -s "$work/whois.close" ] && [ $((SECONDS - t0)) -le 3 ]
}
check "whois !close closes at once without an answer" closes_at_once
never_answers() {
  { printf '!silent\r\n'; sleep 4; } | timeout 10 socat -T 2 - "TCP:$G:43" >"$work/whois.silent" 2>&1 &&
    [ ! -s "$work/whois.silent" ]
}
check "whois !silent keeps the connection and never answers" never_answers

# ---- pop3, pop3bad --------------------------------------------------------------------------------

if peer_start pop3 pop3bad; then
  pop3() { # USER: "count size-of-largest" of the user's mailbox, or the server's error
    "$PEER_PYTHON" - "$PEER_POP3_ADDR" "$1" "${2:-$PEER_POP3_PASSWORD}" <<'PY' 2>&1
import poplib, sys
p = poplib.POP3(sys.argv[1], 110, timeout=20)
p.user(sys.argv[2]); p.pass_(sys.argv[3])
sizes = [int(l.split()[1]) for l in p.list()[1]]
print(len(sizes), max(sizes, default=0))
p.quit()
PY
  }
  check "dovecot serves alice's five messages, one of them large" \
    bash -c '[[ $0 == 5\ * ]] && [ "${0#* }" -gt 300000 ]' "$(pop3 alice)"
  check "dovecot serves bob's two messages" bash -c '[[ $0 == 2\ * ]]' "$(pop3 bob)"
  check "the empty mailbox is empty" test "$(pop3 empty)" = "0 0"
  fails_fast() { local t0=$SECONDS; [[ $(pop3 alice wrong) == *"-ERR"* ]] && [ $((SECONDS - t0)) -le 2 ]; }
  check "a wrong password fails at once (no login penalty)" fails_fast
  in_use() {
    "$PEER_PYTHON" - "$PEER_POP3_ADDR" "$PEER_POP3_PASSWORD" <<'PY'
import poplib, sys
a = poplib.POP3(sys.argv[1], 110, timeout=30); a.user("bob"); a.pass_(sys.argv[2])
b = poplib.POP3(sys.argv[1], 110, timeout=30); b.user("bob")
try:
    b.pass_(sys.argv[2]); sys.exit(1)
except poplib.error_proto as e:
    sys.exit(0 if b"IN-USE" in e.args[0] else 1)
PY
  }
  check "a second session of a user gets -ERR [IN-USE]" in_use
  check "pop3bad greets on its port" _peer_has "+OK" _peer_probe tcp "$PEER_POP3BAD_ADDR" "$PEER_POP3BAD_PORT" --first
  check "pop3bad refuses the greeting on its second port" \
    _peer_has "-ERR" _peer_probe tcp "$PEER_POP3BAD_ADDR" "$PEER_POP3BAD_ERR_PORT" --first
else
  check "pop3 and pop3bad start" false
fi

# ---- starting twice, stopping ------------------------------------------------------------------

second_start() { # a second qotd on the same address must fail clearly and leave nothing behind
  local dir
  bash -c ". '$here/peers.sh'; PEER_START_TIMEOUT=5 peer_start qotd; rc=\$?; echo \"dir=\$PEER_DIR\"; exit \$rc" \
    >"$work/second.out" 2>&1 && return 1
  dir=$(sed -n 's/^dir=//p' "$work/second.out")
  has "$work/second.out" "in use already" && [ -n "$dir" ] && [ ! -e "$dir" ]
}
check "a peer whose address is taken fails with a clear message" second_start

# A finger session whose request never comes: its in.fingerd must go with the peer.
exec {held}<>"/dev/tcp/$fa/$PEER_FINGER_PORT"
sleep 0.5
children=$(for p in $(peer_pids); do ps -o pid= --ppid "$p"; done)
check "a finger session that sends nothing runs under inetd" test -n "$children"

peer_stop_all
# shellcheck disable=SC2086 # lists of PIDs
check "no peer process is left after peer_stop_all" none_alive $pids_running
# shellcheck disable=SC2086
check "no child of a peer is left either" none_alive $children
exec {held}>&-
listening_left() {
  ss -Hlntu | awk '{print $5}' | grep -E "^($(echo "$PEER_DNS_ADDR $PEER_DNS_ONE_ADDR $PEER_NTP_ADDR \
    $PEER_FINGER_ADDR $qa $qs $ta $G $C $I $L" | sed 's/ \+/|/g; s/\./\\./g')):" && return 0
  return 1
}
check "nothing listens on the peers' addresses any more" eval '! listening_left'
aliases_restored() {
  local a
  for a in "$PEER_DNS_ADDR" "$PEER_DNS_ONE_ADDR"; do
    if [[ " ${aliases_before[*]} " == *" $a "* ]]; then had_alias "$a" || return 1
    else had_alias "$a" && return 1; fi
  done
  return 0
}
check "loopback aliases are as before the run" aliases_restored
check "the test user never reached the machine's user list" eval "! id '$u' >/dev/null 2>&1 && [ ! -e '/home/$u' ]"
check "the peers' folder is removed" test ! -e "$dir_used"

# ---- peers inside a network namespace ----------------------------------------------------------

if ip netns add "$ns"; then
  PEER_NETNS=$ns # read by peer_start
  if peer_start dns qotd; then
    echo "ok: dns and qotd started in network namespace $ns"
    check "netns: dig in the namespace gets the answer" _peer_has 'status: NOERROR' \
      peer_exec "${DIG[@]}" "$z" SOA
    printf '\r\n' | peer_exec timeout 10 socat -T 3 - "UDP:$qa:$qp" >"$work/qotd.ns" 2>&1
    check "netns: qotd in the namespace answers" quote_ok "$work/qotd.ns"
    check "netns: the host's own namespace does not reach them" eval \
      "! _peer_has 'status: NOERROR' ${DIG[*]} $z SOA && ! socat -T 1 - TCP:$qa:$qp </dev/null 2>/dev/null"
    check "netns: no alias was added to the host's lo" aliases_restored
  else
    echo "FAILED: starting peers in network namespace $ns"
    check_failures=$((check_failures + 1))
  fi
  peer_stop_all
  unset PEER_NETNS
  ip netns del "$ns"
else
  echo "FAILED: cannot create network namespace $ns"
  check_failures=$((check_failures + 1))
fi

# ---- the watchdog ------------------------------------------------------------------------------

# A shell that started peers and is killed outright: the watchdog must clean up after it.
watchdog_cleans_up() {
  local owner dir pids i
  bash -c ". '$here/peers.sh'; peer_start time || exit 1; echo \"\$PEER_DIR\" >'$work/owner.dir';
           peer_pids >'$work/owner.pids'; exec sleep 60" </dev/null >"$work/owner.out" 2>&1 &
  owner=$!
  for i in $(seq 1 100); do [ -s "$work/owner.pids" ] && break; sleep 0.1; done
  [ -s "$work/owner.pids" ] || { cat "$work/owner.out"; kill "$owner"; return 1; }
  dir=$(cat "$work/owner.dir")
  pids=$(cat "$work/owner.pids")
  kill -KILL "$owner"
  wait "$owner" 2>/dev/null
  for i in $(seq 1 50); do
    [ ! -e "$dir" ] && break
    sleep 0.2
  done
  [ ! -e "$dir" ] || { echo "  $dir still there"; return 1; }
  # shellcheck disable=SC2086 # a list of PIDs
  none_alive $pids
}
check "a killed owner's peers are stopped by the watchdog" watchdog_cleans_up

check_done
