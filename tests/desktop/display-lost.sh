#!/usr/bin/env bash
# The display going away under the running program: its X server killed (or with --wayland its
# compositor), as when a session ends, the server crashes or an ssh -X link drops. The program
# ends as a quit signal ends it: status 1, one line on standard error that says why (and no
# sanitizer's report), its socket and its runtime folder of its own gone. Started without a
# session's runtime folder (XDG_RUNTIME_DIR names one it cannot use), so that it makes its own.
#
#   display-lost.sh [--wayland] PROGRAM             the start window open, no network (unshare -n)
#   display-lost.sh --logged-in PROGRAM             inside `scripts/netlab demo 1`: logged in to the
#                                                   simulated NVR, the main window open
#   display-lost.sh --window-manager PROGRAM        only the window manager ends: the program runs
#                                                   on, and a quit signal then ends it with status 0
#   display-lost.sh --rounds N PROGRAM              the race with the program's own writes to the
#                                                   server: N starts, each on an X server of its own
#                                                   killed at another short time after the toolkit's
#                                                   start, up to the first drawings of the start
#                                                   window
#   display-lost.sh --in-start N PROGRAM            the server killed inside the toolkit's start: N
#                                                   starts, each on an X server of its own that logs
#                                                   its clients' connections, killed at stepped times
#                                                   after the program's first connection to it, each
#                                                   step by SIGTERM (a session's end), then each by
#                                                   SIGKILL (a crash); every start is counted and
#                                                   told in a line (26: each step once by each)
#   display-lost.sh --wayland-cuts RELAY PROGRAM    the compositor's end met at each of its messages to
#                                                   the toolkit in the start: on a headless weston
#                                                   through RELAY (wayland_cut.cpp), a first start
#                                                   uncut counts them until the program listens,
#                                                   the toolkit telling what it does (each line said
#                                                   is printed); each start after cuts the toolkit's
#                                                   connection after one more message, up to a
#                                                   quarter past that count (the start window's
#                                                   first drawings), the program's own connection
#                                                   held open until it is used
set -uo pipefail
wayland='' logged_in='' window_manager='' rounds='' in_start='' relay=''
case "${1:-}" in
  --wayland) wayland=1; shift ;;
  --logged-in) logged_in=1; shift ;;
  --window-manager) window_manager=1; shift ;;
  --rounds) rounds=$2; shift 2 ;;
  --in-start) in_start=$2; shift 2 ;;
  --wayland-cuts) relay=$2; shift 2 ;;
esac
program=$1
here=$(dirname "$0")
# shellcheck source=tests/desktop/desktop.sh
. "$here/desktop.sh"
fail() {
  echo "display-lost: $*" >&2
  exit 1
}
step() { echo "display-lost: $*"; }

if [ -n "$logged_in" ]; then
  run=()
else
  [ "$(id -u)" = 0 ] || { echo "display-lost: needs root for a network namespace (unshare -n)"; exit 77; }
  run=(unshare -n)
fi
expected="rivozor: the connection to the display was lost; rivozor ends"

# Starts the program on the display of the day, in a scratch home, session and temporary folder.
start_program() {
  home=$desktop_folder/home session=$desktop_folder/session temporary=$desktop_folder/tmp
  mkdir -p "$home/.config" "$temporary"
  mkdir -m 755 "$session"
  # Its lock and socket then go to a folder of the user's own in the temporary folder.
  socket=$temporary/rivozor-$(id -u)/rivozor-$(id -u).socket
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$session TMPDIR=$temporary \
    "${run[@]}" "$program" >"$desktop_folder/client.out" 2>"$desktop_folder/client.err" &
  pid=$!
  desktop_track "$pid"
}
alive() { desktop_running "$pid" || fail "the program ended: $(cat "$desktop_folder/client.err")"; }
ended() { ! desktop_running "$pid"; }
listening() { alive; test -S "$socket"; }
# On X: its first managed window.
start_window() { alive; start=$(desktop_clients "$pid" | head -n 1) && [ -n "$start" ]; }
# Whether the run ignores SIGPIPE, as the kernel keeps it: the race below is the scheduler's to
# decide and seldom lost on an idle machine, but with the signal ignored no write can end the run.
ignores_sigpipe() {
  local mask
  mask=$(sed -n 's/^SigIgn:[[:space:]]*//p' "/proc/$pid/status") && (((16#$mask >> 12) & 1))
}
# With --wayland-cuts: the relay of the start, listening and gone.
relay_listens() {
  desktop_running "$relay_pid" || fail "the relay ended: $(cat "$desktop_folder/relay.err")"
  test -S "$WAYLAND_DISPLAY"
}
relay_gone() { ! desktop_running "$relay_pid"; }
runtime_folders() { find "$temporary" -maxdepth 1 -name 'rivozor-runtime-*' | grep .; }
# The program's end: a sanitized build's (its leak check, the toolkit's teardown) takes as long as
# its start on a busy machine, and is bounded alike.
ended_in_time() { DESKTOP_WAIT=$DESKTOP_START_WAIT desktop_wait ended; }
# What a program that has not ended does, for the failure's line: slow (running, its processor time
# growing) or stuck (asleep, and where).
doing() {
  local stat
  stat=$(cat "/proc/$pid/stat" 2>/dev/null) || { echo "gone"; return; }
  read -r -a stat <<<"${stat##*) }"
  echo "state ${stat[0]}, $(((stat[11] + stat[12]) / $(getconf CLK_TCK))) s of processor," \
    "waiting in $(cat "/proc/$pid/wchan" 2>/dev/null)"
}

# What is wrong with the end after the server's, in problem (empty when nothing is): it must end
# with status 1, saying after the SAID_BEFORE lines it said before the kill one line, the LINE
# (or one of the LINES) given, and leave neither its socket nor a runtime folder of its own.
end_problem() {
  local said_before=$1 status said line
  shift
  problem=
  if ! ended_in_time; then
    problem="the program still runs $DESKTOP_START_WAIT s after its display went ($(doing)): $(cat "$desktop_folder/client.err")"
    return
  fi
  wait "$pid"
  status=$?
  said=$(tail -n +$((said_before + 1)) "$desktop_folder/client.err")
  if [ "$status" != 1 ]; then
    problem="the program ended with $status, not 1: $said"
    return
  fi
  problem="standard error holds more or other than the program's line:
$said"
  for line in "$@"; do
    [ "$said" != "$line" ] || problem=
  done
  [ -n "$problem" ] && return
  if [ -e "$socket" ]; then
    problem="the program left its socket $socket"
  elif runtime_folders >/dev/null; then
    problem="the program left its runtime folder $(runtime_folders)"
  fi
}
# Of a series of starts: tells the one just ended, WHICH start it was, in a line as it ends (a
# slow machine shows where it stands), counted in faults when end_problem found a problem.
count_fault() {
  if [ -z "$problem" ]; then
    step "$1: ended as it should"
    return
  fi
  faults=$((faults + 1))
  echo "display-lost: $1: $problem" >&2
}
check_end() {
  end_problem "$1" "$expected"
  [ -z "$problem" ] || fail "$problem"
}

if [ -n "$in_start" ]; then
  # The toolkit's start is the span from the program's first connection to the server to the end
  # of its application's construction; the program listens on its socket a little after. Starts
  # 1 and 2 measure the time from the connection to the listening (and kill the server then); the
  # others kill it at times stepped over the shorter in twelve steps, from at once on, closer
  # together early, where the toolkit's start is (the time to the listening holds more than it),
  # the steps by SIGTERM, then again by SIGKILL. Every wait of a start has its own bound, and each
  # start is told as it ends, so that a slow machine shows where it stands.
  # A start whose display cannot be reached says so: either line will do. No window manager: the
  # start needs none.
  export DESKTOP_AUDIT=1 DESKTOP_WINDOW_MANAGER=none
  # A crash is told by its status: its core is not kept.
  ulimit -c 0
  # Waits in bash itself, to the microsecond: a read that times out on a pipe nobody writes.
  mkfifo "${TMPDIR:-/tmp}/display-lost-never.$$"
  exec {never}<>"${TMPDIR:-/tmp}/display-lost-never.$$"
  rm "${TMPDIR:-/tmp}/display-lost-never.$$"
  pause_us() { [ "$1" = 0 ] || read -r -t "$(($1 / 1000000)).$(printf %06d $(($1 % 1000000)))" -u "$never"; }
  steps=12 span= faults=0 before_listening=0
  for try in $(seq 1 "$in_start"); do
    desktop_start
    start_program
    desktop_await_connection "$pid" || fail "the program made no connection to $DISPLAY: $(cat "$desktop_folder/client.err")"
    connected=${EPOCHREALTIME/./}
    if [ "$try" -le 2 ]; then
      DESKTOP_WAIT=$DESKTOP_START_WAIT desktop_wait listening || fail "the program does not listen at $socket"
      delay=$((${EPOCHREALTIME/./} - connected)) signal=KILL
      [ -n "$span" ] && [ "$span" -le "$delay" ] || span=$delay
    else
      at=$(((try - 3) % steps))
      delay=$((span * at * at * at / ((steps - 1) * (steps - 1) * (steps - 1)))) signal=TERM
      [ $(((try - 3) / steps % 2)) = 0 ] || signal=KILL
      pause_us "$delay"
    fi
    when="after it listened"
    [ -S "$socket" ] || { before_listening=$((before_listening + 1)) when="before it listened"; }
    desktop_kill_x "$signal"
    end_problem 0 "$expected" "rivozor: rivozor is a desktop program and found no display (no X server answers at DISPLAY $DISPLAY)"
    count_fault "start $try of $in_start, SIG$signal $((delay / 1000)) ms after the connection, $when"
    desktop_stop
  done
  step "$in_start starts, $before_listening killed before the program listened ($((span / 1000)) ms after its connection), $faults faults"
  [ "$faults" = 0 ] || exit 1
  # Kills that all come after the start (the server's log read late) would test nothing of it.
  [ "$((before_listening * 4))" -ge "$in_start" ] || fail "too few kills came before the program listened"
  step "passed: each start status 1, one line, no socket or runtime folder left"
  exit 0
fi

if [ -n "$relay" ]; then
  desktop_start_wayland
  compositor=$WAYLAND_DISPLAY
  export WAYLAND_DISPLAY=$desktop_folder/relay
  relayed=$desktop_folder/relayed
  # A fresh home, session and temporary folder for each start, through a relay of its own that
  # cuts after CUT messages (0: none).
  start_through_relay() {
    "$relay" "$WAYLAND_DISPLAY" "$compositor" "$1" "$relayed" 2>"$desktop_folder/relay.err" &
    relay_pid=$!
    desktop_track "$relay_pid"
    desktop_wait relay_listens || fail "the relay does not listen at $WAYLAND_DISPLAY"
    rm -rf "${desktop_folder:?}/home" "${desktop_folder:?}/session" "${desktop_folder:?}/tmp"
    start_program
  }
  # The relay ends with the program's connections.
  relay_ended() {
    desktop_wait relay_gone || fail "the relay still runs after the program ended"
    wait "$relay_pid" || fail "the relay failed: $(cat "$desktop_folder/relay.err")"
  }
  export QT_LOGGING_RULES='qt.qpa.wayland*=true'
  start_through_relay 0
  unset QT_LOGGING_RULES
  DESKTOP_WAIT=$DESKTOP_START_WAIT desktop_wait listening || fail "the program does not listen at $socket"
  span=$(cat "$relayed")
  kill -TERM "$pid"
  ended_in_time || fail "the program did not end on SIGTERM within $DESKTOP_START_WAIT s ($(doing)): $(cat "$desktop_folder/client.err")"
  wait "$pid"
  status=$?
  [ "$status" = 0 ] || fail "the program ended with $status on SIGTERM: $(cat "$desktop_folder/client.err")"
  grep -q '^qt\.qpa\.wayland: ' "$desktop_folder/client.err" ||
    fail "what the toolkit said with its compositor there was not printed: $(cat "$desktop_folder/client.err")"
  relay_ended
  step "uncut: $span of the compositor's messages to the toolkit until the program listened, the toolkit's lines printed"
  faults=0 last=$((span + span / 4))
  for cut in $(seq 1 "$last"); do
    start_through_relay "$cut"
    end_problem 0 "$expected"
    count_fault "start cut after message $cut of $last"
    relay_ended
  done
  step "$last starts cut, $faults faults"
  [ "$faults" = 0 ] || exit 1
  step "passed: each cut start status 1, one line, no socket or runtime folder left"
  exit 0
fi

if [ -n "$rounds" ]; then
  # Each round waits until the toolkit has started (the program's socket listens: it is made
  # after the toolkit's start). Round 1 measures the time from there to the start window's being
  # managed and kills the server then, in the window's first drawings; the other rounds kill it at
  # times spread evenly from there to a quarter past that. What the toolkit says before the end is
  # not the end's.
  took=0
  for round in $(seq 1 "$rounds"); do
    desktop_start
    start_program
    DESKTOP_WAIT=$DESKTOP_START_WAIT desktop_wait listening || fail "the program does not listen at $socket"
    listened=${EPOCHREALTIME/./}
    ignores_sigpipe || fail "the program does not ignore SIGPIPE: a write to its ended server ends it without a word"
    if [ "$round" = 1 ]; then
      DESKTOP_WAIT=$DESKTOP_START_WAIT desktop_wait start_window || fail "no start window"
      took=$((${EPOCHREALTIME/./} - listened))
      delay=$took
    else
      delay=$((took * 5 * (round - 2) / (4 * (rounds - 2 > 0 ? rounds - 2 : 1))))
      sleep "$((delay / 1000000)).$(printf %06d $((delay % 1000000)))"
    fi
    said_before=$(wc -l <"$desktop_folder/client.err")
    desktop_kill_x
    check_end "$said_before"
    step "round $round: killed $((delay / 1000)) ms after the program listened: status 1, one line"
    desktop_stop
  done
  step "passed: $rounds rounds, each status 1, one line, no socket or runtime folder left"
  exit 0
fi

if [ -n "$wayland" ]; then
  desktop_start_wayland
  server=$desktop_wm_pid
else
  desktop_start
  server=$desktop_xvfb_pid
fi
start_program

# The program is up once its socket listens and, on X, its window is managed.
DESKTOP_WAIT=$DESKTOP_START_WAIT desktop_wait listening || fail "the program does not listen at $socket"
runtime_folders >/dev/null || fail "the program made no runtime folder in $temporary"
if [ -n "$wayland" ]; then
  shown() { alive; desktop_wayland_shown "$pid"; }
  DESKTOP_WAIT=$DESKTOP_START_WAIT desktop_wait shown || fail "no start window"
  step "start window shown"
else
  DESKTOP_WAIT=$DESKTOP_START_WAIT desktop_wait start_window || fail "no start window"
  step "start window $start"
  read -r sx sy _ sh < <(desktop_geometry "$start")
fi

if [ -n "$logged_in" ]; then
  # The NVR's row (the first of the list at the start window's left), the password, the main window.
  popup=
  ask_password() {
    alive
    xdotool mousemove --sync $((sx + 60)) $((sy + 50)) click --repeat 2 --delay 80 1
    local until=$((SECONDS + 2))
    while [ "$SECONDS" -lt "$until" ]; do
      popup=$(desktop_clients "$pid" | grep -vx "$start" | head -n 1) && [ -n "$popup" ] && return 0
      sleep 0.05
    done
    return 1
  }
  desktop_wait ask_password || fail "no password popup"
  xdotool type --delay 20 admin
  xdotool key Return
  main=
  found_main() { alive; main=$(desktop_clients "$pid" | grep -vx -e "$start" -e "$popup" | head -n 1) && [ -n "$main" ]; }
  desktop_wait found_main || fail "no main window after the password"
  shown() { xwininfo -id "$main" | grep -q IsViewable; }
  desktop_wait shown || fail "the main window is not shown"
  step "logged in: main window $main"
fi

if [ -n "$window_manager" ]; then
  kill -KILL "$desktop_wm_pid"
  wait "$desktop_wm_pid" 2>/dev/null
  step "the window manager ended"
  # The program still takes the user's clicks, and its window stays.
  desktop_click $((sx + 10)) $((sy + sh - 10))
  alive
  xwininfo -id "$start" | grep -q IsViewable || fail "the start window went with the window manager"
  kill -TERM "$pid"
  ended_in_time || fail "the program did not end on SIGTERM within $DESKTOP_START_WAIT s ($(doing)): $(cat "$desktop_folder/client.err")"
  wait "$pid"
  status=$?
  [ "$status" = 0 ] || fail "the program ended with $status after the window manager went: $(cat "$desktop_folder/client.err")"
  [ ! -e "$socket" ] || fail "the program left its socket $socket"
  ! runtime_folders >/dev/null || fail "the program left its runtime folder $(runtime_folders)"
  step "passed: the program ran on without a window manager and ended 0 on SIGTERM"
  exit 0
fi

# What the toolkit says while it runs (under weston, of the graphics it does without) is not the
# end's.
said_before=$(wc -l <"$desktop_folder/client.err")
if [ -n "$wayland" ]; then
  kill -KILL "$server"
  wait "$server" 2>/dev/null
else
  desktop_kill_x
fi
step "the display's server ended"
check_end "$said_before"
step "passed: status 1, one line, no socket or runtime folder left"
