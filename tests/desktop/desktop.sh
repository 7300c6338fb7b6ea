# A real X desktop for a test: an Xvfb server on a free display with the openbox window manager,
# and what a test reads from it and does on it as a user. Source it from bash:
#
#   . tests/desktop/desktop.sh
#   desktop_start              # exports DISPLAY; both end when the script exits, however it ends
#   desktop_start_wayland      # or a headless weston (WAYLAND_DISPLAY)
#   program & desktop_track $!   # ended (before the server) when the script exits
#   ...
#
# desktop_start owns the script's EXIT trap: end what the test starts through desktop_track.
# Every wait polls for its condition, bounded by DESKTOP_WAIT seconds (default 20); a wait for a
# program's first window by DESKTOP_START_WAIT (default 60): a sanitized build on a busy machine
# takes its time to start. Reading:
#   desktop_clients PID          managed windows of the process (from _NET_CLIENT_LIST), oldest first
#   desktop_unmanaged PID        its mapped override-redirect windows (lists, menus, tips)
#   desktop_prop WIN PROP        the value of a property of a window, as xprop prints it
#   desktop_geometry WIN         "x y width height" of a window on the screen
#   desktop_above A B            true when A lies above B in _NET_CLIENT_LIST_STACKING
#   desktop_wayland_shown PID    (weston) true when the process shows a top-level window
# Acting (through the X server's test extension, as a user's pointer and keys):
#   desktop_click X Y            a left click at a screen point
#   desktop_drag X Y DX DY       a left press at X Y, moves to X+DX Y+DY, the release there
# Ending: desktop_kill_x [SIGNAL]  the X server killed as a crash would (its display's number freed),
#                                or ended by SIGNAL (TERM: as a session's end ends it)
# With DESKTOP_WINDOW_MANAGER=none the server runs without openbox.
# With DESKTOP_AUDIT=1 the server logs each client's connection in $desktop_folder/xvfb.log, with
# the client's process id: a test can act on a program's connecting (desktop_await_connection).
# A test asks whether a program it started still runs with desktop_running PID, never kill -0.

# shellcheck source=tests/desktop/display-lock.sh
. "$(dirname "${BASH_SOURCE[0]}")/display-lock.sh"

DESKTOP_WAIT=${DESKTOP_WAIT:-20}
DESKTOP_START_WAIT=${DESKTOP_START_WAIT:-60}
desktop_xvfb_pid=
desktop_x_file=
desktop_wm_pid=
desktop_folder=
desktop_tracked=

desktop_track() {
  desktop_tracked="$1 $desktop_tracked"
}

desktop_fail() {
  echo "desktop: $*" >&2
  exit 1
}

# True while PID is a process this shell started and that has not ended. Its number alone does
# not tell: once the process has ended and been reaped, the number soon belongs to another
# process (pid_max may be 32768 on a busy machine), which a signal sent by number would reach.
desktop_running() {
  local stat state parent
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  read -r state parent _ <<<"${stat##*) }"
  [ "$parent" = "$$" ] && [ "$state" != Z ]
}

desktop_stop() {
  local pid
  for pid in $desktop_tracked $desktop_wm_pid $desktop_xvfb_pid; do
    desktop_running "$pid" || continue
    # A stopped program (SIGSTOP) takes the signal once it is continued.
    kill "$pid" 2>/dev/null && kill -CONT "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  desktop_tracked= desktop_wm_pid= desktop_xvfb_pid=
  [ -z "$desktop_folder" ] || rm -rf "$desktop_folder"
  desktop_folder=
}

# Polls COMMAND until it succeeds; fails (status 1) after DESKTOP_WAIT seconds.
desktop_wait() {
  local until=$((SECONDS + DESKTOP_WAIT))
  until "$@" 2>/dev/null; do
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.05
  done
}

# The server's own search for a free display will not do: a server in another network namespace
# (the lab's) sees none of this one's abstract sockets, takes the same number and replaces its
# socket file, so that a program in a third namespace reaches the wrong server. The tests' servers
# take their numbers one at a time, under a lock of their own, each the first from :90 up with
# neither a socket nor a lock file, nor its abstract socket still bound in this namespace (a
# killed server's lock and socket file are removed at once, its abstract name may take longer).
desktop_free_display() {
  local number bound
  bound=$(grep -o '@/tmp/.X11-unix/X[0-9]*' /proc/net/unix)
  for number in $(seq 90 189); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] ||
      grep -qx "@/tmp/.X11-unix/X$number" <<<"$bound" || { echo "$number"; return 0; }
  done
  return 1
}

# Takes the lock under which the tests' servers take their numbers (file descriptor in
# desktop_choosing, closed to release it).
desktop_choosing=
desktop_lock_choice() {
  local lock
  lock=$(display_lock_path) || desktop_fail "no lock to choose a display under"
  exec {desktop_choosing}>>"$lock"
  flock -w "$DESKTOP_WAIT" "$desktop_choosing" || desktop_fail "another test holds the choice of a display"
}

desktop_start() {
  local display wm
  for tool in Xvfb openbox xprop xwininfo xdotool; do
    command -v "$tool" >/dev/null || { echo "desktop: $tool is not installed (scripts/install-deps.sh)"; exit 77; }
  done
  desktop_folder=$(mktemp -d)
  trap desktop_stop EXIT
  trap 'exit 1' INT TERM
  desktop_lock_choice
  display=$(desktop_free_display) || desktop_fail "no free display between :90 and :189"
  # The server names its display once its socket takes connections: the next test sees it then.
  # -noreset: an X server resets when its last running client leaves, and the reset closes every
  # connection still in its handshake; the polls below come and go while the window manager
  # connects, and such a reset left it without a display.
  mkfifo "$desktop_folder/display"
  local audit=()
  [ "${DESKTOP_AUDIT:-}" != 1 ] || audit=(-audit 4)
  Xvfb ":$display" "${audit[@]}" -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$desktop_folder/display" \
    2>"$desktop_folder/xvfb.log" {desktop_choosing}>&- &
  desktop_xvfb_pid=$!
  read -r -t "$DESKTOP_WAIT" display <"$desktop_folder/display" || desktop_fail "Xvfb named no display: $(cat "$desktop_folder/xvfb.log")"
  desktop_x_file=$(stat -c '%i %z' "/tmp/.X11-unix/X$display")
  exec {desktop_choosing}>&-
  export DISPLAY=:$display QT_QPA_PLATFORM=xcb
  unset WAYLAND_DISPLAY
  [ "${DESKTOP_WINDOW_MANAGER:-}" != none ] || return 0
  HOME=$desktop_folder openbox --sm-disable >"$desktop_folder/openbox.log" 2>&1 &
  desktop_wm_pid=$!
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
  desktop_wait wm_running || {
    desktop_running "$desktop_xvfb_pid" || desktop_fail "the X server of :$display ended: $(cat "$desktop_folder/xvfb.log")"
    desktop_fail "openbox did not start: $(cat "$desktop_folder/openbox.log")"
  }
}

# Kills the X server as a crash would (or with the signal named), and removes the socket file a
# crashed server leaves behind, so that its display's number is free for the next test.
desktop_kill_x() {
  desktop_running "$desktop_xvfb_pid" || desktop_fail "the X server of $DISPLAY ended before the test ended it"
  kill "-${1:-KILL}" "$desktop_xvfb_pid"
  wait "$desktop_xvfb_pid" 2>/dev/null
  desktop_xvfb_pid=
  desktop_clear_display
}

# Removes the socket file the test's own server made, where it is left. A server that ends by
# SIGTERM removes its own, and from then on the number is free: another test may already have
# started its server there, whose file this one is; a program in a namespace of its own
# (unshare -n) sees no abstract socket and reaches the server through that file alone. The file
# is known by its inode and the time it was made (a freed inode is soon another file's), as
# whether a server listens on it cannot be seen from another network namespace (a lab's). Under the lock of the choice, a server that took the number is either not
# started or has made its file. (With -displayfd the server makes no lock file.)
desktop_clear_display() {
  local file=/tmp/.X11-unix/X${DISPLAY#:}
  desktop_lock_choice
  [ "$(stat -c '%i %z' "$file" 2>/dev/null)" != "$desktop_x_file" ] || rm -f "$file"
  exec {desktop_choosing}>&-
}

# Returns once the server (started with DESKTOP_AUDIT=1) has taken a connection from process PID,
# read as the log grows; fails once PID has ended or after DESKTOP_START_WAIT seconds.
desktop_await_connection() {
  local pid=$1 log line tailer until=$((SECONDS + DESKTOP_START_WAIT)) found=1
  exec {log}< <(exec tail -n +1 -f --pid=$$ "$desktop_folder/xvfb.log")
  tailer=$!
  while [ "$SECONDS" -lt "$until" ]; do
    if IFS= read -r -t 0.5 -u "$log" line; then
      [[ $line == *" connected from "*"pid=$pid )"* ]] && { found=0; break; }
    else
      desktop_running "$pid" || break
    fi
  done
  kill "$tailer" 2>/dev/null
  exec {log}<&-
  return $found
}

# A headless weston instead: exports WAYLAND_DISPLAY (and a runtime folder of its own), and
# QT_QPA_PLATFORM=wayland. Exits 77 when weston or the toolkit's Wayland plugin is missing.
desktop_start_wayland() {
  command -v weston >/dev/null || { echo "desktop: weston is not installed (scripts/install-deps.sh)"; exit 77; }
  ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
    { echo "desktop: the toolkit's Wayland plugin (qt6-wayland) is not installed (scripts/install-deps.sh)"; exit 77; }
  desktop_folder=$(mktemp -d)
  trap desktop_stop EXIT
  trap 'exit 1' INT TERM
  # The socket by its whole path: a program may move its runtime folder.
  export XDG_RUNTIME_DIR=$desktop_folder WAYLAND_DISPLAY=$desktop_folder/wayland-desktop QT_QPA_PLATFORM=wayland
  unset DISPLAY
  # The toolkit's Wayland platform starts Mesa's EGL driver, which allocates a block once and
  # holds it in its own data: unloaded at the end, the driver leaves the leak check a block held
  # by nothing, allocated in frames of no module, where the fast unwinder stops. The full one
  # reaches the toolkit's frames, which tests/lsan.supp passes over.
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0
  # The headless weston has no seat, and the toolkit's Wayland input method (Qt 6.4) asks the
  # seat it lacks for its text input as a focused edit draws its cursor, through a null pointer:
  # the toolkit's own compose input here, which it takes where the compositor offers none.
  export QT_IM_MODULE=compose
  # --debug: a test reads which windows are shown from the scene graph (desktop_wayland_shown).
  weston --backend=headless-backend.so --socket=wayland-desktop --idle-time=0 --debug >"$desktop_folder/weston.log" 2>&1 &
  desktop_wm_pid=$!
  desktop_wait test -S "$WAYLAND_DISPLAY" || desktop_fail "weston did not start: $(cat "$desktop_folder/weston.log")"
}

# True when the process shows a top-level window on the headless weston.
desktop_wayland_shown() {
  timeout "$DESKTOP_WAIT" weston-debug scene-graph 2>/dev/null | grep -q "role xdg_toplevel, PID $1,"
}

desktop_prop() {
  xprop -id "$1" "$2" | sed -E 's/^[^=:]*(=|:) ?//'
}

desktop_pid_of() {
  xprop -id "$1" _NET_WM_PID 2>/dev/null | sed -nE 's/.* = ([0-9]+)$/\1/p'
}

desktop_clients() {
  local window
  for window in $(xprop -root _NET_CLIENT_LIST | grep -oE '0x[0-9a-f]+'); do
    [ "$(desktop_pid_of "$window")" != "$1" ] || printf '0x%x\n' "$window"
  done
}

desktop_unmanaged() {
  local window
  for window in $(xwininfo -root -children | sed -nE 's/^ +(0x[0-9a-f]+) .*/\1/p'); do
    xwininfo -id "$window" | grep -q 'Override Redirect State: yes' || continue
    xwininfo -id "$window" | grep -q 'Map State: IsViewable' || continue
    [ "$(desktop_pid_of "$window")" != "$1" ] || printf '0x%x\n' "$window"
  done
}

desktop_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}'
}

desktop_above() {
  local order
  order=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -oE '0x[0-9a-f]+' | while read -r w; do printf '0x%x\n' "$w"; done)
  local a b
  a=$(grep -n "^$1\$" <<<"$order" | cut -d: -f1)
  b=$(grep -n "^$2\$" <<<"$order" | cut -d: -f1)
  [ -n "$a" ] && [ -n "$b" ] && [ "$a" -gt "$b" ]
}

desktop_click() {
  xdotool mousemove --sync "$1" "$2" click 1
}

desktop_drag() {
  local x=$1 y=$2 dx=$3 dy=$4 step
  xdotool mousemove --sync "$x" "$y" mousedown 1
  for step in 1 2 3 4; do
    xdotool mousemove --sync $((x + dx * step / 4)) $((y + dy * step / 4))
  done
  xdotool mouseup 1
}
