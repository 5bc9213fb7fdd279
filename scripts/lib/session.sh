# Shared by scripts/test and scripts/run: a virtual X display and a warm Wine server,
# started on demand and stopped again by exactly the PIDs this script started.

DUSK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
set -a
. "$DUSK_ROOT/scripts/lib/wine.env"
set +a

dusk_xvfb_pid=""
dusk_xorg_pid=""
dusk_xorg_dir=""
dusk_wineserver_pid=""

# Starts Xvfb on the first free display from :90 on and exports DISPLAY.
dusk_start_xvfb() {
  local n
  for n in $(seq 90 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    dusk_xvfb_pid=$!
    local i
    for i in $(seq 1 100); do
      if [ -e "/tmp/.X11-unix/X$n" ] && DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
        export DISPLAY=":$n"
        echo "session: Xvfb on $DISPLAY (pid $dusk_xvfb_pid)"
        return 0
      fi
      kill -0 "$dusk_xvfb_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill "$dusk_xvfb_pid" 2>/dev/null || true
    wait "$dusk_xvfb_pid" 2>/dev/null || true
    dusk_xvfb_pid=""
  done
  echo "session: FAILED: no free X display could be started" >&2
  return 1
}

# Starts Xorg with the dummy video driver on the first free display from :200 on: unlike Xvfb it
# gives Wine several monitors side by side (scripts/lib/monitor-layout arranges them). Exports DUSK_MONITORS_DISPLAY
# and leaves DISPLAY alone; one monitor of 1280x1024 to begin with.
dusk_start_xorg_dummy() {
  command -v Xorg >/dev/null || { echo "session: FAILED: Xorg is not installed (scripts/bootstrap)" >&2; return 1; }
  dusk_xorg_dir=$(mktemp -d /tmp/dusk-xorg.XXXXXX)
  cat >"$dusk_xorg_dir/xorg.conf" <<'CONF'
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 512000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 7680 2160
  EndSubSection
EndSection
CONF
  local n
  for n in $(seq 200 299); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xorg ":$n" -config "$dusk_xorg_dir/xorg.conf" -noreset -nolisten tcp \
      -logfile "$dusk_xorg_dir/xorg.log" >/dev/null 2>&1 &
    dusk_xorg_pid=$!
    local i
    for i in $(seq 1 200); do
      if [ -e "/tmp/.X11-unix/X$n" ] && DISPLAY=":$n" xrandr >/dev/null 2>&1; then
        export DUSK_MONITORS_DISPLAY=":$n"
        DISPLAY=":$n" "$DUSK_ROOT/scripts/lib/monitor-layout" one >/dev/null || break
        echo "session: Xorg with the dummy driver on $DUSK_MONITORS_DISPLAY (pid $dusk_xorg_pid)"
        return 0
      fi
      kill -0 "$dusk_xorg_pid" 2>/dev/null || break
      sleep 0.05
    done
    dusk_stop_xorg_dummy
  done
  echo "session: FAILED: Xorg with the dummy driver could not be started" >&2
  return 1
}

dusk_stop_xorg_dummy() {
  if [ -n "$dusk_xorg_pid" ]; then
    kill "$dusk_xorg_pid" 2>/dev/null || true
    wait "$dusk_xorg_pid" 2>/dev/null || true
    dusk_xorg_pid=""
  fi
  [ -n "$dusk_xorg_dir" ] && rm -rf "$dusk_xorg_dir"
  dusk_xorg_dir=""
  unset DUSK_MONITORS_DISPLAY
}

# A persistent, warm Wine server: later programs start in well under a second. When a server of
# this prefix runs already (someone else's session), it is used and left alone.
dusk_start_wineserver() {
  wineserver -f -p </dev/null >/dev/null 2>&1 &
  local pid=$!
  # The server inherits the first program's streams: keep them detached from any test runner.
  wine cmd /c exit </dev/null >/dev/null 2>&1 || { echo "session: FAILED: wine does not start" >&2; return 1; }
  # A second server of the same prefix gives up at once, so by now only ours is still there.
  if kill -0 "$pid" 2>/dev/null; then
    dusk_wineserver_pid=$pid
    echo "session: wineserver for $WINEPREFIX (pid $pid)"
    dusk_start_desktop_keeper
  else
    wait "$pid" 2>/dev/null || true
    echo "session: using the wineserver already running for $WINEPREFIX"
  fi
}

# Wine closes the session's desktop a second after the last program that used it and starts it
# again for the next one; a program starting while it closes can fail at once (a window that cannot
# be created, or an exit code 1 before the program has run). A program that only holds the desktop
# keeps it up for the whole session, as on Windows. It ends with the server.
dusk_desktop_keeper_pid=""
dusk_start_desktop_keeper() {
  local keeper="$DUSK_ROOT/build/win64/bin/dusk_desktop_keeper.exe"
  [ "${DUSK_DESKTOP_KEEPER:-1}" = 1 ] || return 0
  [ -f "$keeper" ] || return 0  # not built yet: the tests still run, only less steadily
  wine "$keeper" </dev/null >/dev/null 2>&1 &
  dusk_desktop_keeper_pid=$!
}

dusk_stop_wineserver() {
  if [ -n "$dusk_wineserver_pid" ]; then
    # Only while it is still the server this session started (-k ends it and its programs).
    if kill -0 "$dusk_wineserver_pid" 2>/dev/null; then
      wineserver -k >/dev/null 2>&1 || true
      wait "$dusk_wineserver_pid" 2>/dev/null || true
    fi
    dusk_wineserver_pid=""
    if [ -n "$dusk_desktop_keeper_pid" ]; then
      kill "$dusk_desktop_keeper_pid" 2>/dev/null || true
      wait "$dusk_desktop_keeper_pid" 2>/dev/null || true
      dusk_desktop_keeper_pid=""
    fi
  fi
}

dusk_stop_session() {
  dusk_stop_wineserver
  dusk_stop_xorg_dummy
  if [ -n "$dusk_xvfb_pid" ]; then
    kill "$dusk_xvfb_pid" 2>/dev/null || true
    wait "$dusk_xvfb_pid" 2>/dev/null || true
    dusk_xvfb_pid=""
  fi
}
