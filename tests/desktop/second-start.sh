#!/bin/bash
# Second starts of the program while it runs, on a real X desktop, row by row:
#   answered        the running copy's window, put under another program's window, comes to the
#                   front and is active; the second copy ends with status 0, saying nothing
#   stopped         a running copy that does not answer (SIGSTOP): the second says so in one line
#                   on standard error and in a box, within two seconds of its wait; OK pressed,
#                   it ends with status 1
#   file at socket  a regular file of the user's at the socket's path: the running copy replaces
#                   it and answers
#   folder at socket a folder there: the running copy says once that it cannot listen, and
#                   a second start is told that a folder in the socket's place keeps it from
#                   reaching the running copy, to end that and remove the folder (as "stopped":
#                   a line, a box, status 1)
# The running copy's socket goes with it. Each copy runs in a network namespace of its own with
# nothing but loopback, so its search reaches nothing.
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
now_ms() { date +%s%3N; }

# start_first: a running copy and its window ($first, $window).
start_first() {
  unshare -n "$program" >"$desktop_folder/first.log" 2>&1 &
  first=$!
  desktop_track $first
  first_window() { window=$(desktop_clients $first | head -n 1); [ -n "$window" ]; }
  DESKTOP_WAIT=$DESKTOP_START_WAIT desktop_wait first_window || desktop_fail "the program showed no window: $(cat "$desktop_folder/first.log")"
}

end_first() {
  kill -TERM $first
  wait $first
  local status=$?
  [ "$status" = 0 ] || desktop_fail "the running copy ended with $status: $(cat "$desktop_folder/first.log")"
  [ -e "$socket" ] && desktop_fail "the running copy left its socket behind"
}

# answered_start: a second start that the running copy answers; its time in ms ($took).
answered_start() {
  local started status
  started=$(now_ms)
  timeout 60 unshare -n "$program" >"$desktop_folder/second.log" 2>&1
  status=$?
  took=$(($(now_ms) - started))
  [ "$status" = 0 ] || desktop_fail "the second start ended with $status: $(cat "$desktop_folder/second.log")"
  [ -s "$desktop_folder/second.log" ] && desktop_fail "the second start wrote: $(cat "$desktop_folder/second.log")"
  desktop_clients $first | grep -qx "$window" || desktop_fail "the running copy's window is gone"
}

# unanswered_start LINE: a second start that gets no answer. The line, within two seconds
# beyond the time an answered start takes (twice that, as a sanitized start's set-up varies that
# much on a busy machine; a start that waits on for its peer still fails), and a box; OK
# pressed, status 1.
unanswered_start() {
  local line=$1 started second box status said shown
  started=$(now_ms)
  unshare -n "$program" >"$desktop_folder/second.log" 2>&1 &
  second=$!
  desktop_track $second
  told() { [ "$(cat "$desktop_folder/second.log")" = "$line" ]; }
  desktop_wait told || desktop_fail "the second start wrote: $(cat "$desktop_folder/second.log")"
  said=$(($(now_ms) - started))
  [ "$said" -le $((2 * took + 2000)) ] || desktop_fail "the line came after $said ms, an answered start took $took ms"
  box_shown() { box=$(desktop_clients $second | head -n 1); [ -n "$box" ]; }
  desktop_wait box_shown || desktop_fail "no box: $(cat "$desktop_folder/second.log")"
  shown=$(($(now_ms) - started))
  echo "second-start: told after $said ms, the box $(desktop_prop "$box" WM_NAME) shown after $shown ms (an answered start took $took ms)"
  desktop_running $second || desktop_fail "the second start ended with its box up"
  # OK, alone at the foot of the box, in its middle, however tall its text makes it.
  read -r x y w h < <(desktop_geometry "$box")
  desktop_click $((x + w / 2)) $((y + h - 29))
  ended() { ! desktop_running $second; }
  desktop_wait ended || desktop_fail "OK did not end the second start"
  wait $second
  status=$?
  [ "$status" = 1 ] || desktop_fail "the unanswered second start ended with $status"
  [ "$(cat "$desktop_folder/second.log")" = "$line" ] || desktop_fail "the second start wrote: $(cat "$desktop_folder/second.log")"
}

# answered
start_first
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
answered_start
desktop_wait desktop_above "$window" "$over" || desktop_fail "the running copy's window stayed under the other one"
active() { [ "$(xprop -root _NET_ACTIVE_WINDOW | grep -oE '0x[0-9a-f]+' | xargs printf '0x%x')" = "$window" ]; }
desktop_wait active || desktop_fail "the running copy's window is not the active one"
echo "second-start: answered: ended 0 after $took ms and raised $window over $over"
kill $cover

# stopped
kill -STOP $first
unanswered_start "rivozor: a copy of Rivozor is already running (process $first) and does not answer: wait a moment and start Rivozor again, or end process $first first"
kill -CONT $first
echo "second-start: stopped: told, status 1"
end_first

# file at socket
echo "left" >"$socket"
start_first
desktop_wait test -S "$socket" || desktop_fail "a regular file at $socket kept the running copy from listening"
answered_start
echo "second-start: file at socket: replaced, answered"
end_first

# folder at socket
mkdir "$socket"
start_first
said="rivozor: a second start cannot reach this copy: cannot listen at $socket: a folder is in its place"
desktop_wait grep -qxF "$said" "$desktop_folder/first.log" || desktop_fail "the running copy wrote: $(cat "$desktop_folder/first.log")"
unanswered_start "rivozor: a copy of Rivozor is already running (process $first) and cannot be reached: a folder is in the place of its socket $socket: end process $first, then remove $socket and start Rivozor again"
[ "$(grep -c . "$desktop_folder/first.log")" = 1 ] || desktop_fail "the running copy wrote: $(cat "$desktop_folder/first.log")"
[ -d "$socket" ] || desktop_fail "the folder at the socket's path is gone"
echo "second-start: folder at socket: told once, a second start told what is in the socket's place"
kill -TERM $first
wait $first
rmdir "$socket"
echo "second-start: passed"
