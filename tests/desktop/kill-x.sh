#!/usr/bin/env bash
# desktop_kill_x frees its display's number and touches nothing of the server that takes the number
# next. A server ended by SIGTERM removes its socket file itself, and from then on another test may
# start its server on the same number: here one does, at that very moment (as the killed server has
# been reaped), and must still be reached through its socket file from a network namespace of its
# own, as the tests' programs reach theirs. A crashed server's file is removed.
set -uo pipefail
# shellcheck source=tests/desktop/desktop.sh
. "$(dirname "$0")/desktop.sh"
# desktop_kill_x sends what its wait says to /dev/null: the neighbour's failures are said here.
exec {said}>&2
fail() {
  echo "kill-x: $*" >&"$said"
  exit 1
}
[ "$(id -u)" = 0 ] || { echo "kill-x: needs root for a network namespace (unshare -n)"; exit 77; }
export DESKTOP_WINDOW_MANAGER=none
reached() { unshare -n xprop -display "$1" -root _NET_SUPPORTED >/dev/null 2>&1; }
# Free, or another server's: bound in this namespace.
freed() { [ ! -S "/tmp/.X11-unix/X$1" ] || grep -q " /tmp/.X11-unix/X$1\$" /proc/net/unix; }

# The neighbour's server starts in the moment between the end of this one and the clearing, on
# the freed number, taken as the tests take theirs; when another test has taken it first, the
# round is tried again.
# shellcheck disable=SC2317  # desktop_kill_x calls it
wait() {
  builtin wait "$@"
  local status=$?
  [ "$neighbour" = due ] && [ "$*" = "$desktop_xvfb_pid" ] || return "$status"
  neighbour=taken
  desktop_lock_choice
  if [ ! -e "/tmp/.X11-unix/X$number" ] && ! grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix; then
    mkfifo "$desktop_folder/neighbour"
    Xvfb ":$number" -displayfd 3 -noreset -nolisten tcp 3>"$desktop_folder/neighbour" \
      2>"$desktop_folder/neighbour.log" {desktop_choosing}>&- &
    neighbour=$!
    desktop_track "$neighbour"
    read -r -t "$DESKTOP_WAIT" _ <"$desktop_folder/neighbour" ||
      fail "the neighbour's server did not start on :$number: $(cat "$desktop_folder/neighbour.log")"
  fi
  exec {desktop_choosing}>&-
  return "$status"
}
for round in 1 2 3 4 5; do
  desktop_start
  number=${DISPLAY#:} neighbour=due
  desktop_kill_x TERM
  [ "$neighbour" = taken ] || break
  desktop_stop
done
unset -f wait
[ "$neighbour" != due ] || fail "the neighbour's server was not started"
[ "$neighbour" != taken ] || fail "other tests took the freed number first in $round rounds"
reached ":$number" || fail "the neighbour's server on :$number is no longer reached: its socket file went"
echo "kill-x: after SIGTERM the next server on :$number is still reached"
desktop_stop

desktop_start
number=${DISPLAY#:}
desktop_kill_x KILL
freed "$number" || fail "the crashed server's socket file /tmp/.X11-unix/X$number stays"
echo "kill-x: passed: after SIGKILL the socket file of :$number is gone"
