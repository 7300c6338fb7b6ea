#!/bin/bash
# A second start of the program while it runs, on a real X desktop: the running copy's window,
# put under another program's window, comes to the front and is active; the second copy ends
# with status 0; the running copy's socket goes with it. Each copy runs in a network namespace
# of its own with nothing but loopback, so its search reaches nothing.
#   second-start.sh PROGRAM
set -u
program=$1
[ "$(id -u)" = 0 ] || { echo "second-start: needs root for a network namespace (unshare -n)"; exit 77; }
command -v xmessage >/dev/null || { echo "second-start: xmessage is not installed (x11-utils)"; exit 77; }
. "$(dirname "$0")/desktop.sh"
desktop_start

export HOME=$desktop_folder/home XDG_CONFIG_HOME=$desktop_folder/home/.config XDG_RUNTIME_DIR=$desktop_folder/runtime
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=$XDG_RUNTIME_DIR/rivozor-$(id -u).socket

unshare -n "$program" >"$desktop_folder/first.log" 2>&1 &
first=$!
desktop_track $first
first_window() { window=$(desktop_clients $first | head -n 1); [ -n "$window" ]; }
DESKTOP_WAIT=$DESKTOP_START_WAIT desktop_wait first_window || desktop_fail "the program showed no window: $(cat "$desktop_folder/first.log")"
desktop_wait test -S "$socket" || desktop_fail "the running copy does not listen at $socket"

xmessage -geometry 1280x1024+0+0 "another program's window" &
cover=$!
desktop_track $cover
# xmessage names no process on its window: it is the managed window of its class.
cover_window() {
  over=$(for w in $(xprop -root _NET_CLIENT_LIST | grep -oE '0x[0-9a-f]+'); do
    xprop -id "$w" WM_CLASS | grep -q '"Xmessage"' && printf '0x%x\n' "$w"; done | head -n 1)
  [ -n "$over" ] && desktop_above "$over" "$window"
}
desktop_wait cover_window || desktop_fail "the covering window did not come over the program's"

started=$SECONDS
timeout 60 unshare -n "$program" >"$desktop_folder/second.log" 2>&1
status=$?
[ "$status" = 0 ] || desktop_fail "the second start ended with $status: $(cat "$desktop_folder/second.log")"
[ -s "$desktop_folder/second.log" ] && desktop_fail "the second start wrote: $(cat "$desktop_folder/second.log")"
desktop_clients $first | grep -qx "$window" || desktop_fail "the running copy's window is gone"

desktop_wait desktop_above "$window" "$over" || desktop_fail "the running copy's window stayed under the other one"
active() { [ "$(xprop -root _NET_ACTIVE_WINDOW | grep -oE '0x[0-9a-f]+' | xargs printf '0x%x')" = "$window" ]; }
desktop_wait active || desktop_fail "the running copy's window is not the active one"
echo "second-start: the second start ended 0 after $((SECONDS - started)) s and raised $window over $over"

kill -TERM $first
wait $first
status=$?
[ "$status" = 0 ] || desktop_fail "the running copy ended with $status: $(cat "$desktop_folder/first.log")"
[ -e "$socket" ] && desktop_fail "the running copy left its socket behind"
echo "second-start: passed"
