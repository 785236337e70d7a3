#!/usr/bin/env bash
# Installs, only when missing, every Debian package that building and testing Vantorix needs.
# Idempotent and silent when everything is present. Must run as root on Debian 12.
set -euo pipefail

packages=(
  # build
  cmake ninja-build ccache g++ clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  googletest libgtest-dev libbenchmark-dev
  # benchmarks (bench/dns_decode_bench.sh)
  valgrind libldns-dev
  # running and GUI tests
  # (fonts-dejavu-core: the faces the font dialog test chooses from)
  wine wine64 fonts-wine fonts-dejavu-core xvfb xauth x11-utils
  # test peers and network tools used by the test scripts (tests/peers/)
  iproute2 nftables socat procps psmisc util-linux passwd python3
  # reference tools of the benchmarks (bench/*.sh)
  iputils-ping fping nmap traceroute
  bind9 bind9-dnsutils chrony finger fingerd openbsd-inetd fortune-mod fortunes-min
  dovecot-core dovecot-pop3d
  # printing: CUPS with its PDF printer, and the tools that read the PDFs back
  cups printer-driver-cups-pdf poppler-utils ghostscript
)

# Daemon packages whose own start must be prevented or undone: package, PID file it writes when
# its init script starts it, systemd unit, init script.
daemons=(
  "bind9 /run/named/named.pid named named"
  "chrony /run/chrony/chronyd.pid chrony chrony"
  "openbsd-inetd /run/inetd.pid inetd openbsd-inetd"
  "dovecot-core /run/dovecot/master.pid dovecot dovecot"
  "cups /run/cups/cupsd.pid cups cups"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages: ${missing[*]}; run this script as root to install them" >&2
  exit 1
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive

# The tests start their own daemons with private configurations; a daemon started by its package
# with the default configuration would listen beside them or reach outside. A policy-rc.d that
# answers 101 tells invoke-rc.d (and deb-systemd-invoke) not to start anything. One the machine
# already has stays as it was afterwards.
policy=/usr/sbin/policy-rc.d
policy_saved=
if [ -e "$policy" ]; then
  policy_saved=$(mktemp /tmp/vantorix-policy-rc.d.XXXXXX)
  cp -p "$policy" "$policy_saved"
fi
restore_policy() {
  if [ -n "$policy_saved" ]; then
    cp -p "$policy_saved" "$policy" && rm -f "$policy_saved"
  else
    rm -f "$policy"
  fi
}
trap restore_policy EXIT
printf '#!/bin/sh\n# Written by Vantorix setup while it installs packages: start no service.\nexit 101\n' \
  >"$policy"
chmod 755 "$policy"

# PIDs of the daemons that already run, so that they are left alone.
declare -A running_before=()
for d in "${daemons[@]}"; do
  read -r _ pidfile _ <<<"$d"
  pid=$(cat "$pidfile" 2>/dev/null) || pid=
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then running_before[$pidfile]=$pid; fi
done

apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

# Undo whatever a newly installed daemon package started or enabled all the same.
for d in "${daemons[@]}"; do
  read -r pkg pidfile unit initscript <<<"$d"
  case " ${missing[*]} " in *" $pkg "*) ;; *) continue ;; esac
  pid=$(cat "$pidfile" 2>/dev/null) || pid=
  if [ -n "$pid" ] && [ "${running_before[$pidfile]:-}" != "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    echo "setup: stopping $pkg (PID $pid), started by its package"
    kill "$pid"
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && kill -9 "$pid"
    rm -f "$pidfile"
  fi
  if [ -d /run/systemd/system ]; then
    systemctl disable --now "$unit" >/dev/null 2>&1 || true
  elif command -v update-rc.d >/dev/null && [ -e "/etc/init.d/$initscript" ]; then
    update-rc.d "$initscript" disable >/dev/null 2>&1 || true
  fi
done
