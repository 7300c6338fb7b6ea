#!/usr/bin/env bash
# Second starts while the running copy ends and another process renames its socket away and back,
# many times over on a busy machine: a run kept beside the suite (ctest does not run it), for a
# change to how a start takes the lock, listens or asks the running copy.
# Each cycle starts a copy, waits until it holds the lock, starts a second copy, ends the first
# (SIGTERM) at a moment drawn from the second's start time, and waits for the second: it ends
# (answered), or says why in a line on standard error (its box waits), or becomes the running
# copy itself (the lock names it); each in its own bound (BOUND seconds), after which it is a
# start that hung: its threads' kernel waits and stacks are printed. Every copy is then ended
# (SIGTERM) and must end within the bound. The copies and LOAD busy loops share the cores given
# (two, as CI has); each copy runs in a network namespace of its own with nothing but loopback,
# on the offscreen platform, its lock in its temporary folder. A line for each cycle that did not
# end as expected, a tally every 50 cycles with the load average, and at the end (also when
# stopped) the cycles, how each second start ended and the longest it took, and the lines told;
# the status is 1 when any start hung.
#
#   second-start-soak.sh [--cycles N] [--load N] [--cores LIST] [--bound S] PROGRAM
#
# As root, from the source tree, under tests/harness/own-home.sh:
#
#   tests/harness/own-home.sh tests/desktop/second-start-soak.sh --cycles 2000 --load 6 build/test/Rivozor/Rivozor
set -uo pipefail
cycles=2000 load=6 cores=0,1 bound=30
while [ $# -gt 0 ]; do
  case "$1" in
    --cycles) cycles=$2; shift 2 ;;
    --load) load=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --bound) bound=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# = 1 ] || { echo "usage: second-start-soak.sh [--cycles N] [--load N] [--cores LIST] [--bound S] PROGRAM" >&2; exit 2; }
program=$1
[ "$(id -u)" = 0 ] || { echo "second-start-soak: needs root for a network namespace (unshare -n)"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d --tmpdir rivozor-second-start-XXXXXX) || exit 1
export TMPDIR=$scratch/tmp QT_QPA_PLATFORM=offscreen
unset XDG_RUNTIME_DIR WAYLAND_DISPLAY DISPLAY
mkdir -p "$TMPDIR"
export LSAN_OPTIONS=suppressions=$here/../lsan.supp:print_suppressions=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
folder=$TMPDIR/rivozor-$(id -u)
socket=$folder/rivozor-$(id -u).socket
lock=$folder/rivozor-$(id -u).lock

helpers=()
done_cycles=0 hung=0 answered=0 told=0 became=0 other=0 longest=0 longest_cycle=0
tally() {
  echo "second-start-soak: $done_cycles cycles: $answered answered, $told told, $became became the running copy, $other ended otherwise, $hung hung; the longest second start $longest ms (cycle $longest_cycle); load $(cut -d' ' -f1-3 /proc/loadavg)"
}
stop_helpers() {
  local pid
  for pid in "${helpers[@]}" ${first:-} ${second:-}; do kill -KILL "$pid" 2>/dev/null; done
  for pid in "${helpers[@]}"; do wait "$pid" 2>/dev/null; done
  tally
  [ -s "$scratch/told" ] && { echo "second-start-soak: the lines told:"; sort "$scratch/told" | uniq -c; }
  rm -rf "$scratch"
}
# A copy's SIGTERM may reach the shell forked to start it before that becomes the program, with
# these traps still its own: there it ends as the copy would, and leaves the run's helpers and
# scratch to the run.
trap '[ "$BASHPID" = $$ ] && stop_helpers' EXIT
trap '[ "$BASHPID" = $$ ] && exit 1; trap - EXIT; exit 143' INT TERM
for _ in $(seq 1 "$load"); do
  taskset -c "$cores" bash -c 'while :; do :; done' &
  helpers+=($!)
done
# Another program of the user's renaming the socket away and back, as fast as it can.
taskset -c "$cores" bash -c 'while :; do mv -T "$1" "$1.away" 2>/dev/null; mv -T "$1.away" "$1" 2>/dev/null; done' \
  renamer "$socket" &
helpers+=($!)
echo "second-start-soak: $load busy loops, the renamer and the copies on cores $cores; each start bound to $bound s"

now_ms() { date +%s%3N; }
start() { taskset -c "$cores" unshare -n "$program" 2>"$scratch/$1.log" & }
running() { kill -0 "$1" 2>/dev/null && [ "$(ps -o stat= -p "$1")" != Z ]; }
# The kernel's wait and the stack of each of pid's threads.
tell_waits() {
  local task
  for task in /proc/"$1"/task/*; do
    echo "  thread $(basename "$task") $(cat "$task/comm"): waits in $(cat "$task/wchan" 2>/dev/null)"
    sed 's/^/    /' "$task/stack" 2>/dev/null
  done
  command -v gdb >/dev/null && gdb -p "$1" -batch -ex 'thread apply all bt 30' 2>/dev/null | grep -E '^(Thread|#)' | sed 's/^/  /'
}
# ends PID NAME: PID ended by SIGTERM within the bound; its status in $status.
ends() {
  local since
  since=$(now_ms)
  kill -TERM "$1" 2>/dev/null
  while running "$1" && [ $(($(now_ms) - since)) -lt $((bound * 1000)) ]; do sleep 0.02; done
  if running "$1"; then
    echo "cycle $cycle: the $2 start did not end within $bound s of SIGTERM"
    tell_waits "$1"
    kill -KILL "$1"
    hung=$((hung + 1))
  fi
  wait "$1"
  status=$?
}

for cycle in $(seq 1 "$cycles"); do
  start first
  first=$!
  since=$(now_ms)
  while running $first && [ "$(cat "$lock" 2>/dev/null)" != "$first" ] && [ $(($(now_ms) - since)) -lt $((bound * 1000)) ]; do
    sleep 0.02
  done
  # How long a start takes to reach the lock: the first copy's end is drawn within it.
  reach=$(($(now_ms) - since + 1))
  start second
  second=$!
  since=$(now_ms)
  ended_first=false
  outcome=
  while :; do
    took=$(($(now_ms) - since))
    if ! $ended_first && [ "$took" -ge $((RANDOM * reach * 3 / 2 / 32768)) ]; then
      kill -TERM $first 2>/dev/null
      ended_first=true
    fi
    if ! running $second; then
      wait $second
      outcome="ended with status $?"
      break
    fi
    if grep -q . "$scratch/second.log" 2>/dev/null; then
      outcome=told
      told=$((told + 1))
      sed -E 's/process [0-9]+/process N/g' "$scratch/second.log" >>"$scratch/told"
      break
    fi
    if [ "$(cat "$lock" 2>/dev/null)" = "$second" ]; then
      outcome=running
      became=$((became + 1))
      break
    fi
    if [ "$took" -ge $((bound * 1000)) ]; then
      outcome=hung
      break
    fi
    sleep 0.02
  done
  [ "$took" -gt "$longest" ] && longest=$took longest_cycle=$cycle
  case "$outcome" in
    hung)
      hung=$((hung + 1))
      echo "cycle $cycle: the second start neither ended nor said anything within $bound s"
      tell_waits $second
      ls -la "$folder" | sed 's/^/  /'
      ;;
    told | running) ;;
    *)
      if [ "$outcome" = "ended with status 0" ] && ! [ -s "$scratch/second.log" ]; then
        answered=$((answered + 1))
      else
        other=$((other + 1))
        echo "cycle $cycle: the second start $outcome: $(cat "$scratch/second.log")"
      fi
      ;;
  esac
  running $second && ends $second second
  $ended_first || kill -TERM $first 2>/dev/null
  ends $first first
  done_cycles=$cycle
  [ $((cycle % 50)) = 0 ] && [ "$cycle" != "$cycles" ] && tally
done
[ "$hung" = 0 ]
