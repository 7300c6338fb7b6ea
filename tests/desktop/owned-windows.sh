#!/usr/bin/env bash
# The real client on a real X desktop (Xvfb with openbox), worked by clicks and keys as a user
# works it. Runs inside `scripts/netlab demo 1` (the client namespace, one simulated NVR with
# the password "admin"), started without a language on its command line so that the main
# window shows the language popup's button. Shows that
#   - the password popup is a dialog transient for the start window, and stays above it, with
#     the keys, when the user clicks the blocked start window;
#   - the start window and the main window are normal windows, in the task bar;
#   - a dropped combo list (the language popup's) is no window the window manager manages;
#   - a tap on the main window's caption moves nothing, and a drag moves it with the pointer, so
#     that it is under the pointer where it was taken.
#
#   owned-windows.sh CLIENT
set -uo pipefail

client=$1
here=$(dirname "$0")
# shellcheck source=tests/desktop/desktop.sh
. "$here/desktop.sh"
desktop_start

fail() {
  echo "owned-windows: $*" >&2
  exit 1
}
step() { echo "owned-windows: $*"; }

home=$desktop_folder/home
mkdir -p "$home/.config" "$desktop_folder/runtime"
chmod 700 "$desktop_folder/runtime"
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$desktop_folder/runtime QT_QPA_PLATFORM=xcb \
  "$client" >"$desktop_folder/client.log" 2>&1 &
pid=$!
desktop_track "$pid"

# A managed window of the client other than those named; fails while there is none.
new_client() {
  local window
  for window in $(desktop_clients "$pid"); do
    printf '%s\n' "$@" | grep -qx "$window" || { echo "$window"; return 0; }
  done
  return 1
}
alive() { desktop_running "$pid" || fail "the client ended: $(cat "$desktop_folder/client.log")"; }
type_of() { desktop_prop "$1" _NET_WM_WINDOW_TYPE; }
transient_for() { desktop_prop "$1" WM_TRANSIENT_FOR | grep -oE '0x[0-9a-f]+' | xargs -r printf '0x%x\n'; }

start=
found_start() { alive; start=$(new_client) && [ -n "$start" ]; }
DESKTOP_WAIT=$DESKTOP_START_WAIT desktop_wait found_start || fail "no start window"
step "start window $start: $(type_of "$start")"
[[ $(type_of "$start") == *_NET_WM_WINDOW_TYPE_NORMAL* ]] || fail "the start window is not a normal window"
[ -z "$(transient_for "$start")" ] || fail "the start window is transient for $(transient_for "$start")"
read -r sx sy sw sh < <(desktop_geometry "$start")

# The NVR's row in the list of NVRs found (the first row of the tree at the window's left); a
# double click on it asks for the password once the search has found it.
popup=
double_click_nvr() {
  alive
  xdotool mousemove --sync $((sx + 60)) $((sy + 50)) click --repeat 2 --delay 80 1
  local until=$((SECONDS + 2))
  while [ "$SECONDS" -lt "$until" ]; do
    popup=$(new_client "$start") && return 0
    sleep 0.05
  done
  return 1
}
desktop_wait double_click_nvr || fail "no password popup"
step "password popup $popup: $(type_of "$popup"), transient for $(transient_for "$popup")"
[[ $(type_of "$popup") == *_NET_WM_WINDOW_TYPE_DIALOG* ]] || fail "the popup is not a dialog"
[ "$(transient_for "$popup")" = "$start" ] || fail "the popup is not transient for the start window"

# A click on the blocked start window, away from the popup: the popup stays above it and gets
# the keys.
read -r px py pw ph < <(desktop_geometry "$popup")
desktop_click $((sx + 10)) $((sy + sh - 10))
popup_on_top() { desktop_above "$popup" "$start"; }
popup_active() { [ "$(printf '0x%x' "$(xdotool getactivewindow)")" = "$popup" ]; }
desktop_wait popup_on_top || fail "the start window came over its popup"
desktop_wait popup_active || fail "the blocked start window stayed active, not its popup"
step "after a click on the start window the popup is above it and active"
# The password typed now logs in only if it landed in the popup's field.
xdotool type --delay 20 admin
xdotool key Return
main=
found_main() { alive; main=$(new_client "$start" "$popup") && [ -n "$main" ]; }
desktop_wait found_main || fail "no main window after the password typed: the keys did not reach the popup"
step "main window $main: $(type_of "$main")"
[[ $(type_of "$main") == *_NET_WM_WINDOW_TYPE_NORMAL* ]] || fail "the main window is not a normal window"
[ -z "$(transient_for "$main")" ] || fail "the main window is transient"

# The language popup (the caption's globe), then its combo's list.
read -r mx my mw mh < <(desktop_geometry "$main")
mapped() { xwininfo -id "$1" | grep -q 'IsViewable'; }
desktop_wait mapped "$main" || fail "the main window is not shown"
language=
open_language() {
  desktop_click $((mx + 780)) $((my + 15))
  local until=$((SECONDS + 2))
  while [ "$SECONDS" -lt "$until" ]; do
    language=$(new_client "$start" "$popup" "$main") && return 0
    sleep 0.05
  done
  return 1
}
desktop_wait open_language || fail "no language popup"
step "language popup $language: $(type_of "$language"), transient for $(transient_for "$language"), $(xprop -id "$language" WM_NAME)"
[[ $(type_of "$language") == *_NET_WM_WINDOW_TYPE_DIALOG* ]] || fail "the language popup is not a dialog"
[ "$(transient_for "$language")" = "$main" ] || fail "the language popup is not transient for the main window"
read -r lx ly lw lh < <(desktop_geometry "$language")
clients_before=$(desktop_clients "$pid" | wc -l)
desktop_click $((lx + 270)) $((ly + 83))
list=
dropped() { list=$(desktop_unmanaged "$pid") && [ -n "$list" ]; }
desktop_wait dropped || fail "no dropped list"
[ "$(desktop_clients "$pid" | wc -l)" -eq "$clients_before" ] || fail "the dropped list is a managed window"
step "dropped list $list: override-redirect, not in _NET_CLIENT_LIST"
# The list takes the keys: Escape closes it.
xdotool key Escape
closed() { [ -z "$(desktop_unmanaged "$pid")" ]; }
desktop_wait closed || fail "Escape did not close the dropped list"
xdotool key Escape
language_gone() { ! xwininfo -id "$language" 2>/dev/null | grep -q IsViewable; }
desktop_wait language_gone || fail "Escape did not close the language popup"

# A tap on the main window's caption, then a click in its body: nothing moves. A drag moves it.
read -r mx my mw mh < <(desktop_geometry "$main")
xdotool mousemove --sync $((mx + 500)) $((my + 15)) mousedown 1 mouseup 1
desktop_click $((mx + 600)) $((my + 300))
xdotool mousemove --sync $((mx + 650)) $((my + 350))
read -r tx ty _ _ < <(desktop_geometry "$main")
[ "$tx $ty" = "$mx $my" ] || fail "a tap on the caption moved the main window from $mx,$my to $tx,$ty"
step "a tap on the caption left the main window at $mx,$my"
# A drag: past the drag distance the program hands the move to the window manager, from the point
# where the caption was pressed, and the window manager moves the window at each motion of the
# pointer after it has taken it, so that the window is under the pointer where it was taken,
# however far the first motion went. A hand holding a window is never quite still: until the
# window has come, the pointer moves a pixel aside and back at the last point, as a hand does,
# for the window manager may take the move only after the last motion (a busy machine); the
# release comes there, and the window stays. Each row: the motions from the press (x,y each),
# the release after the last.
drag_rows=(
  "$(for n in $(seq 1 20); do printf '%d,%d ' $((3 * n)) $((2 * n)); done)"
  "30,0 100,0"
)
near() { [ "$1" -ge $(($2 - 2)) ] && [ "$1" -le $(($2 + 2)) ]; }
for row in "${drag_rows[@]}"; do
  row=${row% }
  read -r mx my _ _ < <(desktop_geometry "$main")
  xdotool mousemove --sync $((mx + 500)) $((my + 15)) mousedown 1
  for motion in $row; do
    xdotool mousemove --sync $((mx + 500 + ${motion%,*})) $((my + 15 + ${motion#*,}))
  done
  to=${row##* }
  px=$((mx + 500 + ${to%,*})) py=$((my + 15 + ${to#*,}))
  under_pointer() { read -r dx dy _ _ < <(desktop_geometry "$main"); near "$dx" $((mx + ${to%,*})) && near "$dy" $((my + ${to#*,})); }
  held() {
    xdotool mousemove --sync $((px + 1)) "$py" mousemove --sync "$px" "$py"
    under_pointer
  }
  desktop_wait held
  xdotool mouseup 1
  under_pointer || fail "a drag of $to on the caption (motions $row) moved the main window from $mx,$my to $dx,$dy, not with the pointer"
  step "a drag of $to on the caption (motions $row) moved the main window from $mx,$my to $dx,$dy"
done
