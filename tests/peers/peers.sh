# Real network peers for the end-to-end tests: Debian's daemons with private configurations and
# small servers of our own, all on loopback addresses only. Source this file, then
#
#   peer_start dns ntp finger qotd time whois || exit 1
#   ... tests, reading the PEER_* variables below ...
#   peer_stop_all
#
# Call peer_stop_all from your own EXIT trap; when no EXIT trap is set at the first peer_start,
# one is installed that calls it. A watchdog also stops everything within a second or two when
# the shell that started the peers dies without cleaning up (killed by a time-out, say).
#
# Every peer runs from its own folder under "$PEER_DIR" (a mktemp folder) with its own
# configuration and log; processes are tracked and stopped by PID (checked against their start
# time), never by name. Needs root (ports below 1024, a loopback alias).
#
# Peers and what they set (defaults; set a variable before peer_start to move a peer):
#   dns     BIND 9, authoritative only (no recursion, no forwarders, no root hints), zones
#           vantorix.test. (every record type the client decodes, TXT set "big" too large for
#           UDP) and 127.in-addr.arpa., zone transfers allowed to loopback. Two addresses that
#           differ only in the zone-transfer format: PEER_DNS_ADDR=127.0.0.53 sends many records
#           per message (BIND's default), PEER_DNS_ONE_ADDR=127.0.0.54 one record per message.
#           PEER_DNS_PORT=53, PEER_DNS_ZONE=vantorix.test, PEER_DNS_REVERSE_ZONE=127.in-addr.arpa,
#           PEER_DNS_LOG (BIND's log, every query included). The addresses are added to lo when
#           missing (BIND listens only on addresses an interface has) and removed afterwards.
#   ntp     chrony, server only: PEER_NTP_ADDR=127.0.0.123 PEER_NTP_PORT=123 with
#           "local stratum PEER_NTP_STRATUM" (8), no sources, -x (never touches the clock);
#           PEER_NTP_SOCKET is its private chronyc socket (chronyc -h "$PEER_NTP_SOCKET" ...).
#   finger  in.fingerd under openbsd-inetd (in a private mount namespace, so its fixed
#           /run/inetd.pid stays private) on PEER_FINGER_ADDR=127.0.0.79 PEER_FINGER_PORT=79;
#           PEER_FINGER_USER=vxfinger exists only in that mount namespace (a passwd file of the
#           peer's own bound over /etc/passwd; full name "Vantorix Test User", a home in the
#           peer's folder with a .plan and a .project), so peers of several runs or lanes never
#           share or remove one another's user; PEER_FINGER_REQUESTS receives every
#           request line exactly as sent, CR LF included (the start-up probe is not in it).
#           The same inetd serves its built-in time and daytime services on PEER_FINGER_ADDR:
#           a Time peer that is not ours (over TCP: its UDP services ignore loopback senders).
#   qotd    Quote of the Day over TCP and UDP on PEER_QOTD_ADDR=127.0.0.17 port PEER_QOTD_PORT=17
#           (quotes from fortune); on PEER_QOTD_SILENT_ADDR=127.0.0.18 the same port accepts TCP
#           connections and swallows UDP datagrams but never answers. PEER_QOTD_LOG.
#   time    Time (RFC 868, PEER_TIME_PORT=37) and Daytime (RFC 867, PEER_DAYTIME_PORT=13) over
#           TCP and UDP on PEER_TIME_ADDR=127.0.0.37; PEER_TIME_OFFSET=0 seconds are added to
#           the time served. PEER_TIME_LOG.
#   badtime SNTP (port 123) and Time (port 37) servers of ours that answer wrongly, one fault per
#           address from PEER_BADTIME_BASE=127.0.0.90 up to .99 (see BAD_SNTP and BAD_TIME in
#           peerd.py: kiss-of-death, leap indicator 3, zero transmit time, wrong originate, an
#           answer from a stranger, 47 and 49 bytes, inconsistent times, one hour ahead, client
#           mode; Time: zero, 2 bytes, 90 s ahead). PEER_BADTIME_LOG.
#   whois   WhoIs responders answering canned records (tests/peers/whois/NAME.txt) on ports 43
#           and 4343 (PEER_WHOIS_PORTS="43 4343") of PEER_WHOIS_GTLD_ADDR=127.0.0.43 (.com .net
#           .org), PEER_WHOIS_CCTLD_ADDR=127.0.0.44 (.de .at .ch .ca .co.uk .org.uk, COCO-/COHO-
#           handles), PEER_WHOIS_IP_ADDR=127.0.0.45 (addresses, -MNT, -RIPE, "first last") and
#           PEER_WHOIS_LIST_ADDR=127.0.0.46 (the "WhoIs-Servers" list). Each answer begins with
#           "% NAME test WhoIs server at ADDRESS:PORT". The queries "!silent" (never answers),
#           "!close" (closes at once), "!binary" (bytes 0-255) and "!flood" (10 MiB without a line
#           end) make any of them misbehave. PEER_WHOIS_LOG.
#   scan    port-scanner targets (socat) on PEER_SCAN_ADDR=127.0.0.200: every TCP port of
#           PEER_SCAN_BANNER_PORTS ("21 110 2121") sends "220 vxscan PORT ready" CR LF and closes;
#           TCP PEER_SCAN_SILENT_PORT=7070 accepts and stays silent; UDP PEER_SCAN_UDP_PORT=7
#           answers every datagram with "vxscan udp reply" CR LF; UDP PEER_SCAN_UDP_SILENT_PORT=9
#           swallows datagrams. Everything else on that address is closed.
#   dnsbad  a hostile DNS responder of ours (tests/peers/dnsbad.py) on PEER_DNSBAD_ADDR=127.0.0.80
#           port PEER_DNSBAD_PORT=53, UDP and TCP: the first label of the query name picks the
#           crafted reply (pointer loops, pointers past the end, cut records, other IDs, huge
#           counts, TC over UDP); see the script's header. PEER_DNSBAD_LOG.
#   pop3    Dovecot POP3 on PEER_POP3_ADDR=127.0.0.110 port PEER_POP3_PORT=110: plaintext login,
#           no login penalty, pop3_uidl_format "%08Xu%08Xv", pop3_lock_session (a second session
#           of a user gets "-ERR [IN-USE]"). Users (password PEER_POP3_PASSWORD for each):
#           "alice" (the messages of tests/peers/pop3/alice: five, one dot-stuffed, one of
#           about 300 KB), "bob" (tests/peers/pop3/bob: two), "empty" (none), "bulk" (none; for
#           benchmarks). peer_pop3_deliver USER FILE... delivers more. The maildirs belong to
#           nobody (mail processes never run as root); PEER_POP3_HOME/USER/Maildir. PEER_POP3_LOG.
#   pop3bad a hostile POP3 responder of ours (tests/peers/pop3bad.py) on PEER_POP3BAD_ADDR=
#           127.0.0.112 port 110: the USER name picks the fault (see the script's header); on
#           port PEER_POP3BAD_ERR_PORT=111 the greeting itself is "-ERR". PEER_POP3BAD_LOG.
# Other variables: PEER_DIR (the private folder), PEER_START_TIMEOUT (seconds each peer may take
# to answer, 20), PEER_KEEP_DIR=1 keeps the folder (logs) after peer_stop_all.
#
# PEER_NETNS=NAME, set before the first peer_start, runs every peer inside that network namespace
# (created beforehand by the caller; its lo is brought up): then only programs run in it reach
# them, for example through "peer_exec COMMAND...", which runs a command where the peers are.

PEERS_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

: "${PEER_DNS_ADDR:=127.0.0.53}" "${PEER_DNS_ONE_ADDR:=127.0.0.54}" "${PEER_DNS_PORT:=53}"
: "${PEER_NTP_ADDR:=127.0.0.123}" "${PEER_NTP_PORT:=123}" "${PEER_NTP_STRATUM:=8}"
: "${PEER_FINGER_ADDR:=127.0.0.79}" "${PEER_FINGER_PORT:=79}" "${PEER_FINGER_USER:=vxfinger}"
: "${PEER_QOTD_ADDR:=127.0.0.17}" "${PEER_QOTD_SILENT_ADDR:=127.0.0.18}" "${PEER_QOTD_PORT:=17}"
: "${PEER_TIME_ADDR:=127.0.0.37}" "${PEER_TIME_PORT:=37}" "${PEER_DAYTIME_PORT:=13}"
: "${PEER_TIME_OFFSET:=0}" "${PEER_BADTIME_BASE:=127.0.0.90}"
: "${PEER_WHOIS_GTLD_ADDR:=127.0.0.43}" "${PEER_WHOIS_CCTLD_ADDR:=127.0.0.44}"
: "${PEER_WHOIS_IP_ADDR:=127.0.0.45}" "${PEER_WHOIS_LIST_ADDR:=127.0.0.46}"
: "${PEER_WHOIS_PORTS:=43 4343}"
: "${PEER_SCAN_ADDR:=127.0.0.200}" "${PEER_SCAN_BANNER_PORTS:=21 110 2121}" "${PEER_SCAN_SILENT_PORT:=7070}"
: "${PEER_SCAN_UDP_PORT:=7}" "${PEER_SCAN_UDP_SILENT_PORT:=9}"
: "${PEER_DNSBAD_ADDR:=127.0.0.80}" "${PEER_DNSBAD_PORT:=53}"
: "${PEER_POP3_ADDR:=127.0.0.110}" "${PEER_POP3_PORT:=110}" "${PEER_POP3_PASSWORD:=vx-Secret-7781}"
: "${PEER_POP3BAD_ADDR:=127.0.0.112}" "${PEER_POP3BAD_PORT:=110}" "${PEER_POP3BAD_ERR_PORT:=111}"
: "${PEER_START_TIMEOUT:=20}"
PEER_DNS_ZONE=vantorix.test
PEER_DNS_REVERSE_ZONE=127.in-addr.arpa
PEER_FINGER_FULL_NAME="Vantorix Test User"
PEER_DIR= # never one inherited from a parent: this shell tracks only its own peers
_peer_netns=
_peer_in_ns=() # the prefix that puts a daemon into the namespace; a plain simple command keeps $!
_peer_watchdog_pid=
_peer_pids=()

# Debian's interpreter, not whatever python3 comes first on PATH.
if [ -x /usr/bin/python3 ]; then PEER_PYTHON=/usr/bin/python3; else PEER_PYTHON=$(command -v python3); fi

_peer_err() { echo "peers: $*" >&2; }

# Start time of a live process (field 22 of /proc/PID/stat), so that a recycled PID is never
# killed; fails for a process that is gone or a zombie.
_peer_starttime() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  # shellcheck disable=SC2086 # split into fields on purpose
  set -- $stat
  [ "$1" != Z ] || return 1
  echo "${20}"
}

# _peer_track NAME PID: remembers a process of peer NAME.
_peer_track() {
  local st
  st=$(_peer_starttime "$2") || st=0
  echo "$2 $st" >>"$PEER_DIR/$1/pids"
  _peer_pids+=("$2")
}

# Is the tracked process PID with start time ST still the one we started?
_peer_alive() { [ "$(_peer_starttime "$1" 2>/dev/null)" = "$2" ]; }

# Stops every process, alias and user recorded under DIR, then removes DIR (unless kept).
# Also run by the watchdog, so it uses nothing but the files in DIR.
_peer_cleanup() {
  local dir=$1 f pid st child cst left a ns u procs=()
  [ -d "$dir" ] || return 0
  # The tracked processes and their children (in.fingerd sessions under inetd, say), taken
  # before any is stopped: a stopped parent's children go to init and could not be found.
  for f in "$dir"/*/pids; do
    [ -f "$f" ] || continue
    while read -r pid st; do
      _peer_alive "$pid" "$st" || continue
      procs+=("$pid $st")
      for child in $(ps -o pid= --ppid "$pid" 2>/dev/null); do
        cst=$(_peer_starttime "$child") && procs+=("$child $cst")
      done
    done <"$f"
  done
  for f in "${procs[@]}"; do _peer_alive $f && kill -TERM "${f% *}" 2>/dev/null; done
  for _ in $(seq 1 50); do
    left=0
    for f in "${procs[@]}"; do _peer_alive $f && left=1; done
    [ $left = 0 ] && break
    sleep 0.1
  done
  if [ $left = 1 ]; then
    for f in "${procs[@]}"; do _peer_alive $f && kill -KILL "${f% *}" 2>/dev/null; done
    for _ in $(seq 1 20); do
      left=0
      for f in "${procs[@]}"; do _peer_alive $f && left=1; done
      [ $left = 0 ] && break
      sleep 0.1
    done
  fi
  if [ -f "$dir/aliases" ]; then
    while read -r a ns; do
      if [ -n "$ns" ]; then ip -n "$ns" addr del "$a/8" dev lo 2>/dev/null
      else ip addr del "$a/8" dev lo 2>/dev/null; fi
    done <"$dir/aliases"
  fi
  if [ "${PEER_KEEP_DIR:-0}" = 1 ]; then
    rm -f "$dir/.active" "$dir/aliases" "$dir"/*/pids
    _peer_err "logs kept in $dir"
  else
    rm -rf "$dir"
  fi
}

_peer_watchdog() { # OWNER_PID DIR
  while [ -f "$2/.active" ] && kill -0 "$1" 2>/dev/null; do sleep 1; done
  [ -f "$2/.active" ] && _peer_cleanup "$2"
}

_peer_init() {
  local owner=$BASHPID # read here: inside the watchdog's subshell it would be the subshell's
  [ -n "$PEER_DIR" ] && [ -f "$PEER_DIR/.active" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then _peer_err "must run as root"; return 1; fi
  _peer_netns=${PEER_NETNS:-}
  _peer_in_ns=()
  if [ -n "$_peer_netns" ]; then
    _peer_in_ns=(ip netns exec "$_peer_netns")
    ip -n "$_peer_netns" link set lo up || { _peer_err "no network namespace $_peer_netns"; return 1; }
  fi
  PEER_DIR=$(mktemp -d /tmp/vantorix-peers.XXXXXX) || return 1
  chmod 711 "$PEER_DIR"
  : >"$PEER_DIR/.active"
  export PEER_DIR
  [ -z "$(trap -p EXIT)" ] && trap peer_stop_all EXIT
  (_peer_watchdog "$owner" "$PEER_DIR") </dev/null >/dev/null 2>&1 &
  _peer_watchdog_pid=$!
  return 0
}

# _peer_has TEXT CMD...: runs CMD and looks for TEXT in what it prints (not through a pipe into
# grep -q, which may end the command early with SIGPIPE and fail the check under pipefail).
_peer_has() {
  local text=$1 out
  shift
  out=$("$@" 2>&1) || return 1
  [[ $out == *"$text"* ]]
}

# peer_exec COMMAND...: runs COMMAND in the peers' network namespace (PEER_NETNS), or as it is.
peer_exec() {
  if [ -n "$_peer_netns" ]; then ip netns exec "$_peer_netns" "$@"; else "$@"; fi
}

# _peer_alias ADDR: adds ADDR to lo unless an interface has it already.
_peer_alias() {
  _peer_has " inet $1/" peer_exec ip -4 -o addr show && return 0
  peer_exec ip addr add "$1/8" dev lo || { _peer_err "cannot add $1 to lo"; return 1; }
  echo "$1 $_peer_netns" >>"$PEER_DIR/aliases"
}

# _peer_port_free tcp|udp ADDR PORT: fails, naming the holder, when something listens there.
_peer_port_free() {
  local flag=-lnt holder
  [ "$1" = udp ] && flag=-lnu
  holder=$(peer_exec ss -H "$flag" -p 2>/dev/null | awk -v a="$2:$3" -v p=":$3" \
    '$4 == a || $4 == "0.0.0.0" p || $4 == "*" p || $4 == "[::]" p')
  [ -z "$holder" ] && return 0
  _peer_err "$1 $2:$3 is in use already: $holder"
  return 1
}

# _peer_wait NAME LOG CHECK...: waits until CHECK succeeds while the peer's processes live.
_peer_wait() {
  local name=$1 logf=$2 deadline=$((SECONDS + PEER_START_TIMEOUT)) pid st
  shift 2
  while [ $SECONDS -lt $deadline ]; do
    "$@" >/dev/null 2>&1 && return 0
    while read -r pid st; do
      if ! _peer_alive "$pid" "$st"; then
        _peer_err "$name exited while starting; its log ($logf):"
        tail -n 40 "$logf" >&2
        return 1
      fi
    done <"$PEER_DIR/$name/pids"
    sleep 0.2
  done
  _peer_err "$name did not answer within $PEER_START_TIMEOUT s; its log ($logf):"
  tail -n 40 "$logf" >&2
  return 1
}

_peer_probe() { peer_exec "$PEER_PYTHON" "$PEER_DIR/peerd.py" probe "$@"; }

# ---- dns ---------------------------------------------------------------------------------------

_peer_start_dns() {
  local d=$PEER_DIR/dns a
  for a in "$PEER_DNS_ADDR" "$PEER_DNS_ONE_ADDR"; do
    _peer_port_free udp "$a" "$PEER_DNS_PORT" && _peer_port_free tcp "$a" "$PEER_DNS_PORT" || return 1
    _peer_alias "$a" || return 1
  done
  cp "$PEERS_ROOT/dns/vantorix.test.zone" "$PEERS_ROOT/dns/127.in-addr.arpa.zone" "$d/"
  # A zone whose transfer, as text, is longer than the pane shows: 6,000 TXT records of 200
  # letters each.
  {
    printf '$TTL 3600\n@ IN SOA ns1.large.test. hostmaster.large.test. 1 3600 900 604800 3600\n'
    printf '  IN NS ns1.large.test.\nns1 IN A 127.0.0.53\n'
    awk 'BEGIN { pad = sprintf("%200s", ""); gsub(/ /, "x", pad)
                 for (i = 1; i <= 6000; i++) printf "t%d IN TXT \"%s\"\n", i, pad }'
  } >"$d/large.test.zone"
  cat >"$d/named.conf" <<EOF
// Authoritative-only test server: it answers for its own zones and asks nobody anything.
options {
  directory "$d";
  pid-file "$d/named.pid";
  session-keyfile "$d/session.key";
  managed-keys-directory "$d";
  dump-file "$d/cache.db";
  statistics-file "$d/named.stats";
  memstatistics-file "$d/named.memstats";
  secroots-file "$d/named.secroots";
  recursing-file "$d/named.recursing";
  listen-on port $PEER_DNS_PORT { $PEER_DNS_ADDR; $PEER_DNS_ONE_ADDR; };
  listen-on-v6 { none; };
  automatic-interface-scan no;
  recursion no;
  // Belt and braces: should anything ever make it ask another server, it could only do so from
  // a loopback address, which the kernel does not route anywhere else.
  query-source address $PEER_DNS_ADDR;
  notify-source $PEER_DNS_ADDR;
  transfer-source $PEER_DNS_ADDR;
  allow-recursion { none; };
  allow-query-cache { none; };
  allow-transfer { 127.0.0.0/8; ::1; };
  notify no;
  dnssec-validation no;
  empty-zones-enable no;
  querylog yes;
};
controls { };
view "many-answers" {
  match-destinations { $PEER_DNS_ADDR; };
  transfer-format many-answers;
  zone "$PEER_DNS_ZONE" { type primary; file "vantorix.test.zone"; };
  zone "$PEER_DNS_REVERSE_ZONE" { type primary; file "127.in-addr.arpa.zone"; };
  zone "large.test" { type primary; file "large.test.zone"; };
};
view "one-answer" {
  match-destinations { $PEER_DNS_ONE_ADDR; };
  transfer-format one-answer;
  zone "$PEER_DNS_ZONE" { in-view "many-answers"; };
  zone "$PEER_DNS_REVERSE_ZONE" { in-view "many-answers"; };
};
EOF
  if ! named-checkconf -z "$d/named.conf" >"$d/checkconf.log" 2>&1; then
    _peer_err "dns: configuration rejected:"; cat "$d/checkconf.log" >&2; return 1
  fi
  PEER_DNS_LOG=$d/named.log
  "${_peer_in_ns[@]}" named -g -4 -n 1 -c "$d/named.conf" </dev/null >"$PEER_DNS_LOG" 2>&1 &
  _peer_track dns $!
  _peer_wait dns "$PEER_DNS_LOG" _peer_dns_ready
}

_peer_dns_ready() {
  local a
  for a in "$PEER_DNS_ADDR" "$PEER_DNS_ONE_ADDR"; do
    _peer_has 'status: NOERROR' \
      peer_exec dig +norec +tries=1 +time=1 -p "$PEER_DNS_PORT" @"$a" "$PEER_DNS_ZONE" SOA || return 1
  done
}

# ---- dnsbad ------------------------------------------------------------------------------------

_peer_start_dnsbad() {
  local d=$PEER_DIR/dnsbad
  _peer_port_free udp "$PEER_DNSBAD_ADDR" "$PEER_DNSBAD_PORT" &&
    _peer_port_free tcp "$PEER_DNSBAD_ADDR" "$PEER_DNSBAD_PORT" || return 1
  cp "$PEERS_ROOT/dnsbad.py" "$d/"
  PEER_DNSBAD_LOG=$d/dnsbad.log
  "${_peer_in_ns[@]}" "$PEER_PYTHON" "$d/dnsbad.py" --addr "$PEER_DNSBAD_ADDR" --port "$PEER_DNSBAD_PORT" \
    --log "$PEER_DNSBAD_LOG" </dev/null >>"$PEER_DNSBAD_LOG" 2>&1 &
  _peer_track dnsbad $!
  _peer_wait dnsbad "$PEER_DNSBAD_LOG" grep -q ' ready$' "$PEER_DNSBAD_LOG"
}

# ---- ntp ---------------------------------------------------------------------------------------

_peer_start_ntp() {
  local d=$PEER_DIR/ntp
  _peer_port_free udp "$PEER_NTP_ADDR" "$PEER_NTP_PORT" || return 1
  chmod 700 "$d" # chronyd opens its command socket only in a folder closed to others
  PEER_NTP_SOCKET=$d/chronyd.sock
  cat >"$d/chrony.conf" <<EOF
# Server only: no sources; the local clock is served as a reference of the given stratum.
local stratum $PEER_NTP_STRATUM
allow 127.0.0.0/8
bindaddress $PEER_NTP_ADDR
port $PEER_NTP_PORT
cmdport 0
bindcmdaddress $PEER_NTP_SOCKET
pidfile $d/chronyd.pid
driftfile $d/chrony.drift
user root
EOF
  PEER_NTP_LOG=$d/chronyd.log
  # -x: never adjust the system clock; -d: stay in the foreground and log to stderr.
  "${_peer_in_ns[@]}" chronyd -4 -x -d -f "$d/chrony.conf" </dev/null >"$PEER_NTP_LOG" 2>&1 &
  _peer_track ntp $!
  _peer_wait ntp "$PEER_NTP_LOG" _peer_ntp_ready
}

_peer_ntp_ready() {
  local out
  out=$(peer_exec "$PEER_PYTHON" "$PEER_DIR/peerd.py" sntp "$PEER_NTP_ADDR" \
    --port "$PEER_NTP_PORT" --timeout 1) &&
    [[ $out =~ ^leap=[012]\ .*stratum=$PEER_NTP_STRATUM\  ]]
}

# ---- finger ------------------------------------------------------------------------------------

_peer_start_finger() {
  local d=$PEER_DIR/finger u=$PEER_FINGER_USER home=$PEER_DIR/finger/home
  _peer_port_free tcp "$PEER_FINGER_ADDR" "$PEER_FINGER_PORT" || return 1
  mkdir -p "$home"
  printf 'Testing Finger over loopback.\nSecond line of the plan.\n' >"$home/.plan"
  printf 'Vantorix end-to-end tests\n' >"$home/.project"
  chmod 755 "$d" "$home"; chmod 644 "$home/.plan" "$home/.project"
  # The machine's users, less any namesake, and the test user (nobody's group).
  { grep -v "^$u:" /etc/passwd; echo "$u:x:64079:65534:$PEER_FINGER_FULL_NAME:$home:/usr/sbin/nologin"; } \
    >"$d/passwd"
  chmod 644 "$d/passwd"
  PEER_FINGER_REQUESTS=$d/requests.log
  : >"$PEER_FINGER_REQUESTS"
  # inetd runs our wrapper as root: it logs the request and runs in.fingerd as nobody.
  local wrap="$PEER_PYTHON $PEER_DIR/peerd.py finger-wrap --log $PEER_FINGER_REQUESTS --user nobody"
  echo "$PEER_FINGER_ADDR:$PEER_FINGER_PORT stream tcp nowait.5000 root $PEER_PYTHON" \
    "$wrap -- /usr/sbin/in.fingerd" >"$d/inetd.conf"
  # inetd's own time and daytime services beside it: a second, independent Time peer. Stream
  # only: its datagram services drop requests from loopback addresses.
  local service
  for service in time daytime; do
    printf '%s:%s stream tcp nowait root internal\n' "$PEER_FINGER_ADDR" "$service" >>"$d/inetd.conf"
  done
  PEER_FINGER_LOG=$d/inetd.log
  # openbsd-inetd always writes /run/inetd.pid: give it a /run of its own; and the test user
  # through a passwd file seen by it and in.fingerd alone.
  "${_peer_in_ns[@]}" unshare -m --propagation private sh -c \
    'mount --bind "$1" /etc/passwd && mount -t tmpfs -o size=1m,mode=755 vantorix-peers /run &&
     exec /usr/sbin/inetd -d -i "$0"' \
    "$d/inetd.conf" "$d/passwd" </dev/null >"$PEER_FINGER_LOG" 2>&1 &
  _peer_track finger $!
  _peer_wait finger "$PEER_FINGER_LOG" _peer_finger_ready || return 1
  : >"$PEER_FINGER_REQUESTS"
}

_peer_finger_ready() {
  _peer_has "Login: $PEER_FINGER_USER" _peer_probe tcp "$PEER_FINGER_ADDR" "$PEER_FINGER_PORT" \
    --send "$PEER_FINGER_USER\\r\\n" --timeout 3
}

# ---- qotd --------------------------------------------------------------------------------------

_peer_start_qotd() {
  local d=$PEER_DIR/qotd a
  for a in "$PEER_QOTD_ADDR" "$PEER_QOTD_SILENT_ADDR"; do
    _peer_port_free tcp "$a" "$PEER_QOTD_PORT" && _peer_port_free udp "$a" "$PEER_QOTD_PORT" || return 1
  done
  PEER_QOTD_LOG=$d/qotd.log
  "${_peer_in_ns[@]}" "$PEER_PYTHON" "$PEER_DIR/peerd.py" qotd \
    --addr "$PEER_QOTD_ADDR" --port "$PEER_QOTD_PORT" --silent-addr "$PEER_QOTD_SILENT_ADDR" --log "$PEER_QOTD_LOG" </dev/null >>"$PEER_QOTD_LOG" 2>&1 &
  _peer_track qotd $!
  _peer_wait qotd "$PEER_QOTD_LOG" _peer_qotd_ready
}

_peer_qotd_ready() {
  grep -q ' ready$' "$PEER_QOTD_LOG" &&
    _peer_probe tcp "$PEER_QOTD_ADDR" "$PEER_QOTD_PORT" --send '\r\n' &&
    _peer_probe udp "$PEER_QOTD_ADDR" "$PEER_QOTD_PORT" --send '\r\n'
}

# ---- time --------------------------------------------------------------------------------------

_peer_start_time() {
  local d=$PEER_DIR/time p
  for p in "$PEER_TIME_PORT" "$PEER_DAYTIME_PORT"; do
    _peer_port_free tcp "$PEER_TIME_ADDR" "$p" && _peer_port_free udp "$PEER_TIME_ADDR" "$p" || return 1
  done
  PEER_TIME_LOG=$d/time.log
  "${_peer_in_ns[@]}" "$PEER_PYTHON" "$PEER_DIR/peerd.py" time \
    --addr "$PEER_TIME_ADDR" --time-port "$PEER_TIME_PORT" --daytime-port "$PEER_DAYTIME_PORT" \
    --offset "$PEER_TIME_OFFSET" --log "$PEER_TIME_LOG" </dev/null >>"$PEER_TIME_LOG" 2>&1 &
  _peer_track time $!
  _peer_wait time "$PEER_TIME_LOG" _peer_time_ready
}

_peer_time_ready() {
  grep -q ' ready$' "$PEER_TIME_LOG" &&
    _peer_probe tcp "$PEER_TIME_ADDR" "$PEER_TIME_PORT" &&
    _peer_probe udp "$PEER_TIME_ADDR" "$PEER_DAYTIME_PORT" --send '\r\n'
}

# ---- badtime -----------------------------------------------------------------------------------

_peer_badtime_addr() { # N: the address N above the base
  local IFS=. a
  read -ra a <<<"$PEER_BADTIME_BASE"
  echo "${a[0]}.${a[1]}.${a[2]}.$((a[3] + $1))"
}

_peer_start_badtime() {
  local d=$PEER_DIR/badtime i
  for i in 0 1 2 3 4 5 6 7 8 9; do
    _peer_port_free udp "$(_peer_badtime_addr $i)" 123 || return 1
  done
  PEER_BADTIME_LOG=$d/badtime.log
  "${_peer_in_ns[@]}" "$PEER_PYTHON" "$PEER_DIR/peerd.py" badtime --base "$PEER_BADTIME_BASE" \
    --log "$PEER_BADTIME_LOG" </dev/null >>"$PEER_BADTIME_LOG" 2>&1 &
  _peer_track badtime $!
  _peer_wait badtime "$PEER_BADTIME_LOG" _peer_badtime_ready
}

_peer_badtime_ready() {
  grep -q ' ready$' "$PEER_BADTIME_LOG" &&
    _peer_has "stratum=2" peer_exec "$PEER_PYTHON" "$PEER_DIR/peerd.py" sntp "$(_peer_badtime_addr 8)" --timeout 1
}

# ---- scan --------------------------------------------------------------------------------------

_peer_start_scan() {
  local d=$PEER_DIR/scan a=$PEER_SCAN_ADDR p
  for p in $PEER_SCAN_BANNER_PORTS $PEER_SCAN_SILENT_PORT; do _peer_port_free tcp "$a" "$p" || return 1; done
  for p in "$PEER_SCAN_UDP_PORT" "$PEER_SCAN_UDP_SILENT_PORT"; do _peer_port_free udp "$a" "$p" || return 1; done
  PEER_SCAN_LOG=$d/scan.log
  for p in $PEER_SCAN_BANNER_PORTS; do
    printf '#!/bin/sh\nprintf "220 vxscan %s ready\\r\\n"\n' "$p" >"$d/banner-$p.sh"
    chmod +x "$d/banner-$p.sh"
    "${_peer_in_ns[@]}" socat "TCP-LISTEN:$p,bind=$a,reuseaddr,fork" "EXEC:$d/banner-$p.sh" \
      </dev/null >>"$PEER_SCAN_LOG" 2>&1 &
    _peer_track scan $!
  done
  "${_peer_in_ns[@]}" socat "TCP-LISTEN:$PEER_SCAN_SILENT_PORT,bind=$a,reuseaddr,fork" \
    "EXEC:cat" </dev/null >>"$PEER_SCAN_LOG" 2>&1 &
  _peer_track scan $!
  # Not socat: its child could find the reply program gone before handing it the datagram.
  "${_peer_in_ns[@]}" "$PEER_PYTHON" -c '
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind((sys.argv[1], int(sys.argv[2])))
while True:
    _, peer = s.recvfrom(65535)
    s.sendto(b"vxscan udp reply\r\n", peer)
' "$a" "$PEER_SCAN_UDP_PORT" </dev/null >>"$PEER_SCAN_LOG" 2>&1 &
  _peer_track scan $!
  "${_peer_in_ns[@]}" socat -u "UDP-RECV:$PEER_SCAN_UDP_SILENT_PORT,bind=$a" OPEN:/dev/null </dev/null >>"$PEER_SCAN_LOG" 2>&1 &
  _peer_track scan $!
  _peer_wait scan "$PEER_SCAN_LOG" _peer_scan_ready
}

_peer_scan_ready() {
  local p
  for p in $PEER_SCAN_BANNER_PORTS; do _peer_probe tcp "$PEER_SCAN_ADDR" "$p" || return 1; done
  _peer_probe udp "$PEER_SCAN_ADDR" "$PEER_SCAN_UDP_PORT" --send 'x'
}

# ---- whois -------------------------------------------------------------------------------------

_peer_whois_servers() {
  echo "gtld $PEER_WHOIS_GTLD_ADDR"
  echo "cctld $PEER_WHOIS_CCTLD_ADDR"
  echo "ip $PEER_WHOIS_IP_ADDR"
  echo "list $PEER_WHOIS_LIST_ADDR"
}

_peer_start_whois() {
  local d=$PEER_DIR/whois name addr p args=()
  while read -r name addr; do
    for p in $PEER_WHOIS_PORTS; do _peer_port_free tcp "$addr" "$p" || return 1; done
    args+=(--server "$name=$addr")
  done < <(_peer_whois_servers)
  cp -r "$PEERS_ROOT/whois" "$d/data"
  PEER_WHOIS_LOG=$d/whois.log
  "${_peer_in_ns[@]}" "$PEER_PYTHON" "$PEER_DIR/peerd.py" whois --data "$d/data" "${args[@]}" \
    --ports "$(echo $PEER_WHOIS_PORTS | tr ' ' ,)" --log "$PEER_WHOIS_LOG" \
    </dev/null >>"$PEER_WHOIS_LOG" 2>&1 &
  _peer_track whois $!
  _peer_wait whois "$PEER_WHOIS_LOG" _peer_whois_ready
}

_peer_whois_ready() {
  local name addr p
  grep -q ' ready$' "$PEER_WHOIS_LOG" || return 1
  while read -r name addr; do
    for p in $PEER_WHOIS_PORTS; do
      _peer_has "% $name test WhoIs server" _peer_probe tcp "$addr" "$p" --send 'vantorix.com\r\n' ||
        return 1
    done
  done < <(_peer_whois_servers)
}

# ---- public ------------------------------------------------------------------------------------

# ---- pop3 --------------------------------------------------------------------------------------

# peer_pop3_deliver USER FILE...: puts each file into the user's maildir as a new message (with
# CR LF or LF line ends as given; Dovecot serves them as CR LF).
peer_pop3_deliver() {
  local user=$1 f n dir=$PEER_POP3_HOME/$1/Maildir
  shift
  for f in "$@"; do
    # Names that sort in delivery order, so the server numbers the messages in that order.
    _peer_pop3_seq=$((${_peer_pop3_seq:-0} + 1))
    n="$(printf '%s.M%06d' "$(date +%s)" "$_peer_pop3_seq").vxpeer"
    cp "$f" "$dir/tmp/$n" && chown 65534:65534 "$dir/tmp/$n" && mv "$dir/tmp/$n" "$dir/new/$n" || return 1
  done
}

_peer_start_pop3() {
  local d=$PEER_DIR/pop3 u f
  _peer_port_free tcp "$PEER_POP3_ADDR" "$PEER_POP3_PORT" || return 1
  PEER_POP3_HOME=$d/home
  PEER_POP3_LOG=$d/dovecot.log
  chmod 711 "$d"
  mkdir -p "$d/run" "$d/state" "$PEER_POP3_HOME"
  chmod 711 "$PEER_POP3_HOME"
  : >"$d/users"
  for u in alice bob empty bulk; do
    mkdir -p "$PEER_POP3_HOME/$u/Maildir/"{new,cur,tmp}
    echo "$u:{PLAIN}$PEER_POP3_PASSWORD:65534:65534::$PEER_POP3_HOME/$u::" >>"$d/users"
  done
  chown -R 65534:65534 "$PEER_POP3_HOME"
  chgrp dovecot "$d/users" && chmod 640 "$d/users"
  sed -e "s|@DIR@|$d|g" -e "s|@ADDR@|$PEER_POP3_ADDR|g" -e "s|@PORT@|$PEER_POP3_PORT|g" \
    "$PEERS_ROOT/pop3/dovecot.conf.in" >"$d/dovecot.conf"
  for u in alice bob; do
    for f in "$PEERS_ROOT/pop3/$u"/*.eml; do peer_pop3_deliver "$u" "$f" || return 1; done
  done
  # The large message is made here rather than kept in the tree.
  "$PEER_PYTHON" -c 'import sys
lines = ["From: Big Sender <big@vantorix.test>", "To: alice@vantorix.test", "Subject: A large message",
         "Date: Mon, 7 Dec 2026 10:00:00 +0000", ""]
lines += ["Line %05d of the large message, long enough to count for something." % i for i in range(4500)]
sys.stdout.write("\r\n".join(lines) + "\r\n")' >"$d/large.eml"
  peer_pop3_deliver alice "$d/large.eml" || return 1
  "${_peer_in_ns[@]}" /usr/sbin/dovecot -F -c "$d/dovecot.conf" </dev/null >>"$PEER_POP3_LOG" 2>&1 &
  _peer_track pop3 $!
  _peer_wait pop3 "$PEER_POP3_LOG" _peer_pop3_ready
}

_peer_pop3_ready() {
  _peer_has "+OK" _peer_probe tcp "$PEER_POP3_ADDR" "$PEER_POP3_PORT" --first
}

_peer_start_pop3bad() {
  local d=$PEER_DIR/pop3bad
  _peer_port_free tcp "$PEER_POP3BAD_ADDR" "$PEER_POP3BAD_PORT" &&
    _peer_port_free tcp "$PEER_POP3BAD_ADDR" "$PEER_POP3BAD_ERR_PORT" || return 1
  cp "$PEERS_ROOT/pop3bad.py" "$d/"
  PEER_POP3BAD_LOG=$d/pop3bad.log
  "${_peer_in_ns[@]}" "$PEER_PYTHON" "$d/pop3bad.py" --addr "$PEER_POP3BAD_ADDR" --port "$PEER_POP3BAD_PORT" \
    --err-port "$PEER_POP3BAD_ERR_PORT" --log "$PEER_POP3BAD_LOG" </dev/null >>"$PEER_POP3BAD_LOG" 2>&1 &
  _peer_track pop3bad $!
  _peer_wait pop3bad "$PEER_POP3BAD_LOG" grep -q ' ready$' "$PEER_POP3BAD_LOG"
}

# peer_start NAME...: starts each named peer and returns once it answers; 1 on the first failure
# (what was started stays tracked for peer_stop_all).
peer_start() {
  local name
  _peer_init || return 1
  [ -f "$PEER_DIR/peerd.py" ] || cp "$PEERS_ROOT/peerd.py" "$PEER_DIR/"
  for name in "$@"; do
    case $name in
      dns | dnsbad | ntp | finger | qotd | time | badtime | whois | scan | pop3 | pop3bad) ;;
      *) _peer_err "unknown peer '$name' (dns dnsbad ntp finger qotd time badtime whois scan pop3 pop3bad)"; return 1 ;;
    esac
    if [ -d "$PEER_DIR/$name" ]; then _peer_err "$name runs already"; return 1; fi
    mkdir -p "$PEER_DIR/$name"
    : >"$PEER_DIR/$name/pids"
    "_peer_start_$name" || { _peer_err "$name failed to start"; return 1; }
  done
  export PEER_DNS_ADDR PEER_DNS_ONE_ADDR PEER_DNS_PORT PEER_DNS_ZONE PEER_DNS_REVERSE_ZONE \
    PEER_DNSBAD_ADDR PEER_DNSBAD_PORT PEER_DNSBAD_LOG \
    PEER_NTP_ADDR PEER_NTP_PORT PEER_NTP_STRATUM PEER_FINGER_ADDR PEER_FINGER_PORT \
    PEER_FINGER_USER PEER_FINGER_FULL_NAME PEER_QOTD_ADDR PEER_QOTD_SILENT_ADDR PEER_QOTD_PORT \
    PEER_TIME_ADDR PEER_TIME_PORT PEER_DAYTIME_PORT PEER_TIME_OFFSET PEER_BADTIME_BASE PEER_WHOIS_GTLD_ADDR \
    PEER_WHOIS_CCTLD_ADDR PEER_WHOIS_IP_ADDR PEER_WHOIS_LIST_ADDR PEER_WHOIS_PORTS \
    PEER_SCAN_ADDR PEER_SCAN_BANNER_PORTS PEER_SCAN_SILENT_PORT PEER_SCAN_UDP_PORT PEER_SCAN_UDP_SILENT_PORT \
    PEER_POP3_ADDR PEER_POP3_PORT PEER_POP3_PASSWORD PEER_POP3BAD_ADDR PEER_POP3BAD_PORT PEER_POP3BAD_ERR_PORT
  export PEER_DNS_LOG PEER_NTP_LOG PEER_NTP_SOCKET PEER_FINGER_LOG PEER_FINGER_REQUESTS \
    PEER_QOTD_LOG PEER_TIME_LOG PEER_BADTIME_LOG PEER_WHOIS_LOG PEER_SCAN_LOG \
    PEER_POP3_LOG PEER_POP3_HOME PEER_POP3BAD_LOG 2>/dev/null
  return 0
}

# peer_pids: the PIDs of the peers' own processes that are still alive, one a line.
peer_pids() {
  local f pid st
  [ -n "$PEER_DIR" ] && [ -d "$PEER_DIR" ] || return 0
  for f in "$PEER_DIR"/*/pids; do
    [ -f "$f" ] || continue
    while read -r pid st; do _peer_alive "$pid" "$st" && echo "$pid"; done <"$f"
  done
}

# peer_stop_all: stops every peer, removes the aliases, deletes PEER_DIR.
peer_stop_all() {
  local pid
  [ -n "$PEER_DIR" ] || return 0
  _peer_cleanup "$PEER_DIR"
  for pid in "${_peer_pids[@]}"; do wait "$pid" 2>/dev/null; done
  # The watchdog sees the folder gone within a second and ends.
  [ -n "$_peer_watchdog_pid" ] && wait "$_peer_watchdog_pid" 2>/dev/null
  _peer_pids=()
  _peer_watchdog_pid=
  _peer_netns=
  _peer_in_ns=()
  PEER_DIR=
  return 0
}
