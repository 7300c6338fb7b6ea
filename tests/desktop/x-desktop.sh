# A real X desktop for a test script: an Xvfb server on a free display and the openbox window
# manager, both ended when the script exits, however it ends. Source it from bash:
#
#   . tests/desktop/x-desktop.sh
#   desktop_start                  # exports DISPLAY; exits 77 when a tool is missing
#   program & desktop_track $!     # ended (before the server) when the script exits
#   desktop_wait COMMAND...        # polls COMMAND, bounded by DESKTOP_WAIT seconds (default 20)
#   desktop_clients PID            # managed windows of the process, oldest first
#   desktop_above A B              # A lies above B in _NET_CLIENT_LIST_STACKING
#
# desktop_start owns the script's EXIT trap; $desktop_folder is a scratch folder removed then.

DESKTOP_WAIT=${DESKTOP_WAIT:-20}
desktop_xvfb_pid= desktop_wm_pid= desktop_folder= desktop_tracked=

desktop_track() { desktop_tracked="$1 $desktop_tracked"; }

desktop_fail() {
  echo "desktop: $*" >&2
  exit 1
}

desktop_stop() {
  local pid
  for pid in $desktop_tracked $desktop_wm_pid $desktop_xvfb_pid; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  desktop_tracked= desktop_wm_pid= desktop_xvfb_pid=
  [ -z "$desktop_folder" ] || rm -rf "$desktop_folder"
  desktop_folder=
}

desktop_wait() {
  local until=$((SECONDS + DESKTOP_WAIT))
  until "$@" 2>/dev/null; do
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.05
  done
}

desktop_start() {
  local display tool
  for tool in Xvfb openbox xprop xdotool; do
    command -v "$tool" >/dev/null || { echo "desktop: $tool is not installed (scripts/install-deps.sh)"; exit 77; }
  done
  desktop_folder=$(mktemp -d)
  trap desktop_stop EXIT
  trap 'exit 1' INT TERM
  # The server takes the first free display and names it.
  mkfifo "$desktop_folder/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$desktop_folder/display" 2>"$desktop_folder/xvfb.log" &
  desktop_xvfb_pid=$!
  read -r -t "$DESKTOP_WAIT" display <"$desktop_folder/display" || desktop_fail "Xvfb named no display: $(cat "$desktop_folder/xvfb.log")"
  export DISPLAY=:$display QT_QPA_PLATFORM=xcb
  unset WAYLAND_DISPLAY
  HOME=$desktop_folder openbox --sm-disable >"$desktop_folder/openbox.log" 2>&1 &
  desktop_wm_pid=$!
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
  desktop_wait wm_running || desktop_fail "openbox did not start: $(cat "$desktop_folder/openbox.log")"
}

desktop_clients() {
  local window
  for window in $(xprop -root _NET_CLIENT_LIST | grep -oE '0x[0-9a-f]+'); do
    [ "$(xprop -id "$window" _NET_WM_PID 2>/dev/null | sed -nE 's/.* = ([0-9]+)$/\1/p')" != "$1" ] ||
      printf '0x%x\n' "$window"
  done
}

desktop_above() {
  local order
  order=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -oE '0x[0-9a-f]+' | while read -r w; do printf '0x%x\n' "$w"; done)
  [ -n "$1" ] && [ -n "$2" ] &&
    [ "$(grep -nx "$1" <<<"$order" | cut -d: -f1)" -gt "$(grep -nx "$2" <<<"$order" | cut -d: -f1)" ]
}
