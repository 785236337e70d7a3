#!/usr/bin/env bash
# Wine sessions for test runs. A session has one or more lanes; each lane is a private throw-away
# prefix, a display of its own (Xvfb, unless there is a display and one lane), one persistent
# wineserver and a keep-alive window process. In a session of several lanes run as root, each lane
# also gets a network namespace of its own (its lo up, nothing else), in which its wineserver and
# tests run: the test peers' fixed loopback addresses then exist once per lane, and two
# lanes (or two runs on one machine) never meet. Source this file, then call
#   wine_session_start [LANES]   (default 1) exports the first lane's WINEPREFIX, DISPLAY,
#                                WINEDEBUG, WINEDLLOVERRIDES and VANTORIX_WINE_ENV
#   wine_session_join            in a test: takes on the lane CTest gave it (see below)
#   wine_session_stop            ends every lane's processes by PID, its wineserver by prefix,
#                                removes its namespace and its folder
# Everything is shut down by PID, prefix or namespace name, never by process name, so a
# developer's own Wine or X server is never touched.
#
# CTest hands out the lanes as resources (tests/lanes.json: two lanes; a test that needs the
# display or the peers asks for "lane:1"); a test finds its lane in CTEST_RESOURCE_GROUP_0_LANE.
# In a session of one lane every such test shares it, one at a time (a lock file of the lane).

VANTORIX_WINE64=${VANTORIX_WINE64:-/usr/lib/wine/wine64}
VANTORIX_WINESERVER=${VANTORIX_WINESERVER:-/usr/lib/wine/wineserver64}

# _wine_lane_display DIR LANES: starts the lane's Xvfb unless the caller's display serves (one
# lane and a display present); its number goes to DIR/display, its PID to DIR/xvfb.pid. The
# lanes' Xvfbs start before their namespaces, in this machine's, and the lanes' clients reach
# them through their socket files. A session started inside a network namespace (a test's own,
# entered with ip netns exec) sees abstract socket names of that namespace only: there Xvfb found
# :0 free while another server held :0 outside, replaced that server's socket file, and every
# program started later on that display failed to make a window (error 1411) once this one ended.
# So in a namespace the server listens on its abstract socket alone, which clients in the same
# namespace reach, and no socket file is touched.
_wine_lane_display() {
  local dir=$1 lanes=$2 i pid listen=()
  if [ -n "${DISPLAY:-}" ] && [ -z "${VANTORIX_FORCE_XVFB:-}" ] && [ "$lanes" -le 1 ]; then
    echo "${DISPLAY#:}" >"$dir/display"
    return 0
  fi
  [ -n "$(ip netns identify 2>/dev/null)" ] && listen=(-nolisten unix)
  exec 9>"$dir/display.fd"
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -maxclients 512 -nolisten tcp "${listen[@]}" -auth /dev/null \
    </dev/null >"$dir/xvfb.log" 2>&1 &
  pid=$!
  exec 9>&-
  for i in $(seq 1 200); do
    [ -s "$dir/display.fd" ] && break
    sleep 0.05
  done
  if [ ! -s "$dir/display.fd" ]; then
    echo "wine-session: Xvfb did not start; see $dir/xvfb.log" >&2
    kill "$pid" 2>/dev/null
    return 1
  fi
  head -n1 "$dir/display.fd" >"$dir/display"
  echo "$pid" >"$dir/xvfb.pid"
}

# _wine_lane_start DIR INDEX LANES NETNS: starts the rest of one lane in DIR (its namespace NETNS
# and its display exist already) and writes DIR/env. Runs in a subshell of its own.
_wine_lane_start() {
  local dir=$1 lane=$2 lanes=$3 ns=$4 in_ns=()
  [ -n "$ns" ] && in_ns=(ip netns exec "$ns")
  export WINEPREFIX=$dir/prefix
  export DISPLAY=":$(cat "$dir/display")"
  local xvfb_pid=""
  [ -f "$dir/xvfb.pid" ] && xvfb_pid=$(cat "$dir/xvfb.pid")
  mkdir -p "$WINEPREFIX"
  # A persistent server for this prefix: each later start is then fast (no cold server start).
  # Wine's sockets live in the namespace of the wineserver, so the lane's is started in there.
  "${in_ns[@]}" "$VANTORIX_WINESERVER" -p
  "${in_ns[@]}" "$VANTORIX_WINE64" wineboot -i >"$dir/wineboot.log" 2>&1 || true
  # Without a window manager every destroyed visible window costs about 2 s unless unmanaged.
  "$VANTORIX_WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
  # Without an input method: Wine opens one per GUI thread, and with a few hundred client threads
  # (the 255-client test) Xlib's input-method code corrupted the Unix heap in 4 runs of 4 ("double
  # free or corruption", a stuck heap lock, frames never all shown); with UseXIM=N none did.
  "$VANTORIX_WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v UseXIM /d N /f >/dev/null 2>&1 || true
  # Caption glyphs for screenshots.
  if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  fi
  # A process that holds a window for the whole run keeps Wine's desktop process alive; without it
  # the desktop ends with the last window and the next program waits for it to start again.
  local keepalive_pid=""
  if [ -n "${VANTORIX_KEEPALIVE_EXE:-}" ] && [ -f "$VANTORIX_KEEPALIVE_EXE" ]; then
    "${in_ns[@]}" "$VANTORIX_WINE64" "$VANTORIX_KEEPALIVE_EXE" keepalive VantorixKeepAlive \
      </dev/null >/dev/null 2>&1 &
    keepalive_pid=$!
  fi
  {
    echo "export WINEPREFIX='$WINEPREFIX' WINEARCH=win64 WINEDEBUG=-all"
    echo "export WINEDLLOVERRIDES='$WINEDLLOVERRIDES' DISPLAY='${DISPLAY:-}'"
    echo "export VANTORIX_WINE_DIR='$dir' VANTORIX_WINE_ENV='$dir/env'"
    echo "export VANTORIX_WINE_SESSION='${dir%/*}' VANTORIX_LANE=$lane VANTORIX_LANES=$lanes"
    echo "export VANTORIX_LANE_NETNS='$ns'"
    echo "VANTORIX_XVFB_PID='$xvfb_pid' VANTORIX_KEEPALIVE_PID='$keepalive_pid'"
  } >"$dir/env.tmp" && mv "$dir/env.tmp" "$dir/env"
}

wine_session_start() {
  local lanes=${1:-1} dir i ns pids=() rc=0
  dir=$(mktemp -d /tmp/vantorix-wine.XXXXXX)
  export WINEARCH=win64
  export WINEDEBUG=-all
  # No Mono/Gecko install prompts; no crash debugger (a crash must fail the test, never hang it).
  export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d"
  for ((i = 0; i < lanes; i++)); do
    mkdir -p "$dir/lane$i"
    ns=""
    if [ "$lanes" -gt 1 ] && [ "$(id -u)" = 0 ] && command -v ip >/dev/null; then
      # Named after this shell's PID: unique among the runs alive on this machine.
      ns=vxlane-$$-$i
      ip netns del "$ns" 2>/dev/null
      ip netns add "$ns" && ip -n "$ns" link set lo up || { rc=1; break; }
      echo "$ns" >"$dir/lane$i/netns"
    fi
    _wine_lane_display "$dir/lane$i" "$lanes" || { rc=1; break; }
    # The rest of the lanes start side by side: most of a prefix's start is waiting.
    (_wine_lane_start "$dir/lane$i" "$i" "$lanes" "$ns") &
    pids+=($!)
  done
  for i in "${pids[@]}"; do wait "$i" || rc=1; done
  export VANTORIX_WINE_ENV=$dir/lane0/env
  for ((i = 0; i < lanes; i++)); do [ -f "$dir/lane$i/env" ] || rc=1; done
  if [ $rc -ne 0 ]; then
    echo "wine-session: a lane did not start" >&2
    _wine_session_remove "$dir"
    unset VANTORIX_WINE_ENV
    return 1
  fi
  # shellcheck disable=SC1090
  . "$VANTORIX_WINE_ENV"
}

# wine_session_join: in a test of a running session, takes on the lane CTest gave the test (or
# the first lane): its variables, and in VANTORIX_LANE_LOCK the lock to hold while it runs when
# the lane may be shared (a session of one lane). Fails without a session.
wine_session_join() {
  [ -n "${VANTORIX_WINE_ENV:-}" ] && [ -f "$VANTORIX_WINE_ENV" ] || return 1
  # shellcheck disable=SC1090
  . "$VANTORIX_WINE_ENV"
  VANTORIX_LANE_LOCK=""
  local id
  if [[ ${CTEST_RESOURCE_GROUP_0_LANE:-} =~ id:([0-9]+) ]]; then
    id=$((BASH_REMATCH[1] % VANTORIX_LANES))
    # shellcheck disable=SC1090
    . "$VANTORIX_WINE_SESSION/lane$id/env"
    [ "$VANTORIX_LANES" -gt 1 ] || VANTORIX_LANE_LOCK=$VANTORIX_WINE_DIR/lock
  fi
  return 0
}

_wine_wait_gone() { # PID: waits up to 5 s for a process that is not our child
  local i
  for i in $(seq 1 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
}

wine_session_stop() {
  [ -n "${VANTORIX_WINE_ENV:-}" ] && [ -f "$VANTORIX_WINE_ENV" ] || return 0
  # shellcheck disable=SC1090
  . "$VANTORIX_WINE_ENV"
  _wine_session_remove "$VANTORIX_WINE_SESSION"
  unset VANTORIX_WINE_ENV
}

# _wine_session_remove DIR: stops what each lane folder of the session DIR records, then removes it.
_wine_session_remove() {
  local session=$1 lane pids=() p
  for lane in "$session"/lane*; do
    (
      VANTORIX_KEEPALIVE_PID=""
      # shellcheck disable=SC1090
      [ -f "$lane/env" ] && . "$lane/env"
      [ -n "$VANTORIX_KEEPALIVE_PID" ] && kill "$VANTORIX_KEEPALIVE_PID" 2>/dev/null &&
        _wine_wait_gone "$VANTORIX_KEEPALIVE_PID"
      if [ -d "$lane/prefix" ]; then
        WINEPREFIX=$lane/prefix "$VANTORIX_WINESERVER" -k 2>/dev/null || true
        WINEPREFIX=$lane/prefix "$VANTORIX_WINESERVER" -w 2>/dev/null || true
      fi
      if [ -f "$lane/xvfb.pid" ] && kill "$(cat "$lane/xvfb.pid")" 2>/dev/null; then
        _wine_wait_gone "$(cat "$lane/xvfb.pid")"
      fi
      [ -f "$lane/netns" ] && ip netns del "$(cat "$lane/netns")" 2>/dev/null
    ) &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p"; done
  rm -rf "$session"
}
