# Shared by scripts/test and scripts/run: a virtual X display and a warm Wine server,
# started on demand and stopped again by exactly the PIDs this script started.

dusk_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export WINEPREFIX="${WINEPREFIX:-$dusk_root/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

dusk_xvfb_pid=""
dusk_xorg_pid=""
dusk_xorg_dir=""
dusk_started_wineserver=""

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
    Virtual 4096 2160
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
        DISPLAY=":$n" "$dusk_root/scripts/lib/monitor-layout" one >/dev/null || break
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

# A persistent, warm Wine server: later programs start in well under a second.
dusk_start_wineserver() {
  wineserver -p </dev/null >/dev/null 2>&1 || true
  dusk_started_wineserver=1
  # The server inherits the first program's streams: keep them detached from any test runner.
  wine cmd /c exit </dev/null >/dev/null 2>&1 || { echo "session: FAILED: wine does not start" >&2; return 1; }
}

dusk_stop_wineserver() {
  if [ -n "$dusk_started_wineserver" ]; then
    wineserver -k >/dev/null 2>&1 || true
    dusk_started_wineserver=""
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
