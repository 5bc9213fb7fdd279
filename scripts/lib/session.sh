# Shared by scripts/test and scripts/run: a virtual X display and a warm Wine server,
# started on demand and stopped again by exactly the PIDs this script started.

dusk_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export WINEPREFIX="${WINEPREFIX:-$dusk_root/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

dusk_xvfb_pid=""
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

# A persistent, warm Wine server: later programs start in well under a second.
dusk_start_wineserver() {
  wineserver -p </dev/null >/dev/null 2>&1 || true
  dusk_started_wineserver=1
  # The server inherits the first program's streams: keep them detached from any test runner.
  wine cmd /c exit </dev/null >/dev/null 2>&1 || { echo "session: FAILED: wine does not start" >&2; return 1; }
}

dusk_stop_session() {
  if [ -n "$dusk_started_wineserver" ]; then
    wineserver -k >/dev/null 2>&1 || true
    dusk_started_wineserver=""
  fi
  if [ -n "$dusk_xvfb_pid" ]; then
    kill "$dusk_xvfb_pid" 2>/dev/null || true
    wait "$dusk_xvfb_pid" 2>/dev/null || true
    dusk_xvfb_pid=""
  fi
}
