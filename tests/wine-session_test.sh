#!/usr/bin/env bash
# A display started for a session inside a network namespace leaves the displays outside alone:
# a lane's server keeps its socket file (the same file, not one put in its place) while the
# namespace's server runs and after it ends, and the namespace's clients reach their own server.
# Needs root (namespaces) and Xvfb; skipped (77) without them.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/check.sh"
[ "$(id -u)" = 0 ] && command -v Xvfb >/dev/null && command -v ip >/dev/null || {
  echo "skipped: needs root, ip and Xvfb"
  exit 77
}
tmp=$(mktemp -d)
ns=vxdisplay-test$$
cleanup() {
  local f
  for f in "$tmp"/*/xvfb.pid; do [ -f "$f" ] && kill "$(cat "$f")" 2>/dev/null; done
  ip netns del "$ns" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
mkdir -p "$tmp/outside" "$tmp/inside"

# connects PATH-OR-@ABSTRACT [NETNS]: a client can open a connection to that socket.
connects() {
  local run=()
  [ -n "${2:-}" ] && run=(ip netns exec "$2")
  "${run[@]}" python3 -c '
import socket, sys
name = sys.argv[1]
s = socket.socket(socket.AF_UNIX)
s.connect("\0" + name[1:] if name.startswith("@") else name)
' "$1" 2>/dev/null
}

# The lane's server, in the machine's namespace.
(. "$here/../scripts/wine-session.sh"; VANTORIX_FORCE_XVFB=1 _wine_lane_display "$tmp/outside" 1) ||
  { echo "the outside server did not start"; exit 1; }
out=$(cat "$tmp/outside/display")
file=/tmp/.X11-unix/X$out
inode=$(stat -c %i "$file")
check "the outside server has its socket file" test -S "$file"

ip netns add "$ns" && ip -n "$ns" link set lo up || { echo "cannot make a namespace"; exit 1; }
ip netns exec "$ns" env -u DISPLAY bash -c \
  '. "$1/../scripts/wine-session.sh"; _wine_lane_display "$2" 1' _ "$here" "$tmp/inside"
check "a server starts in the namespace" test -s "$tmp/inside/display"
in=$(cat "$tmp/inside/display" 2>/dev/null)
check "its clients in the namespace reach it (:$in)" connects "@/tmp/.X11-unix/X$in" "$ns"
check "the outside server's socket file is still its own" test "$(stat -c %i "$file" 2>/dev/null)" = "$inode"
check "the outside server answers through its file" connects "$file"

kill "$(cat "$tmp/inside/xvfb.pid")" 2>/dev/null
for _ in $(seq 1 100); do kill -0 "$(cat "$tmp/inside/xvfb.pid")" 2>/dev/null || break; sleep 0.05; done
check "after the namespace's server ended, the outside file is still there" test -S "$file"
check "and the outside server still answers through it" connects "$file"
check_done
