#!/usr/bin/env bash
# One Wine session for a whole test run: a private throw-away prefix, one Xvfb display (only when
# there is no display), and one persistent wineserver. Source this file, then call
#   wine_session_start    exports WINEPREFIX, DISPLAY, WINEDEBUG, WINEDLLOVERRIDES, VANTORIX_WINE_ENV
#   wine_session_stop     ends the wineserver and Xvfb by PID and removes the prefix
# Everything is shut down by PID or by prefix, never by process name, so a developer's own Wine
# or X server is never touched.

VANTORIX_WINE64=${VANTORIX_WINE64:-/usr/lib/wine/wine64}
VANTORIX_WINESERVER=${VANTORIX_WINESERVER:-/usr/lib/wine/wineserver64}

wine_session_start() {
  local dir
  dir=$(mktemp -d /tmp/vantorix-wine.XXXXXX)
  export WINEPREFIX=$dir/prefix
  export WINEARCH=win64
  export WINEDEBUG=-all
  # No Mono/Gecko install prompts; no crash debugger (a crash must fail the test, never hang it).
  export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d"
  export VANTORIX_WINE_DIR=$dir
  local xvfb_pid=""
  if [ -z "${DISPLAY:-}" ] || [ -n "${VANTORIX_FORCE_XVFB:-}" ]; then
    exec 9>"$dir/display"
    Xvfb -displayfd 9 -screen 0 1280x1024x24 -maxclients 512 -nolisten tcp -auth /dev/null >"$dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 9>&-
    local i
    for i in $(seq 1 100); do
      [ -s "$dir/display" ] && break
      sleep 0.05
    done
    if [ ! -s "$dir/display" ]; then
      echo "wine-session: Xvfb did not start; see $dir/xvfb.log" >&2
      kill "$xvfb_pid" 2>/dev/null
      return 1
    fi
    export DISPLAY=":$(head -n1 "$dir/display")"
  fi
  mkdir -p "$WINEPREFIX"
  # A persistent server for this prefix: each later start is then fast (no cold server start).
  "$VANTORIX_WINESERVER" -p
  "$VANTORIX_WINE64" wineboot -i >"$dir/wineboot.log" 2>&1 || true
  # Without a window manager every destroyed visible window costs about 2 s unless unmanaged.
  "$VANTORIX_WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
  # Caption glyphs for screenshots.
  if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  fi
  # A process that holds a window for the whole run keeps Wine's desktop process alive; without it
  # the desktop ends with the last window and the next program waits for it to start again.
  local keepalive_pid=""
  if [ -n "${VANTORIX_KEEPALIVE_EXE:-}" ] && [ -f "$VANTORIX_KEEPALIVE_EXE" ]; then
    "$VANTORIX_WINE64" "$VANTORIX_KEEPALIVE_EXE" keepalive VantorixKeepAlive >/dev/null 2>&1 &
    keepalive_pid=$!
  fi
  export VANTORIX_WINE_ENV=$dir/env
  {
    echo "export WINEPREFIX='$WINEPREFIX' WINEARCH=win64 WINEDEBUG=-all"
    echo "export WINEDLLOVERRIDES='$WINEDLLOVERRIDES' DISPLAY='$DISPLAY'"
    echo "export VANTORIX_WINE_DIR='$dir' VANTORIX_WINE_ENV='$dir/env'"
    echo "VANTORIX_XVFB_PID='$xvfb_pid' VANTORIX_KEEPALIVE_PID='$keepalive_pid'"
  } >"$VANTORIX_WINE_ENV"
}

wine_session_stop() {
  [ -n "${VANTORIX_WINE_ENV:-}" ] && [ -f "$VANTORIX_WINE_ENV" ] || return 0
  # shellcheck disable=SC1090
  . "$VANTORIX_WINE_ENV"
  if [ -n "${VANTORIX_KEEPALIVE_PID:-}" ]; then
    kill "$VANTORIX_KEEPALIVE_PID" 2>/dev/null || true
    wait "$VANTORIX_KEEPALIVE_PID" 2>/dev/null || true
  fi
  "$VANTORIX_WINESERVER" -k 2>/dev/null || true
  "$VANTORIX_WINESERVER" -w 2>/dev/null || true
  if [ -n "${VANTORIX_XVFB_PID:-}" ]; then
    kill "$VANTORIX_XVFB_PID" 2>/dev/null || true
    wait "$VANTORIX_XVFB_PID" 2>/dev/null || true
  fi
  rm -rf "$VANTORIX_WINE_DIR"
  unset VANTORIX_WINE_ENV
}
