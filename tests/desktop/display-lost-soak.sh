#!/usr/bin/env bash
# The display's end inside the toolkit's start, many times over on a busy machine: a run kept
# beside the suite (ctest does not run it), for a change to how the program ends with its display.
# It keeps LOAD busy loops at the lowest priority on the cores it leaves them, and runs
# display-lost.sh --in-start on the cores given (two, as CI has) in rounds of 26 starts (the
# stepped kills of desktop.display_lost.toolkit_start), until each program given has had STARTS;
# JOBS rounds of each program run side by side, and the programs' beside each other, as ctest
# runs tests. Each round's tally is printed with the load average then, every fault with its
# start; the status is 1 when any start faulted or a round failed otherwise.
#
#   display-lost-soak.sh [--starts N] [--jobs N] [--load N] [--cores LIST] PROGRAM...
#
# As root (each start runs in a network namespace of its own), from the source tree, for the
# sanitized build and the release build that package.deb makes (or cmake -DCMAKE_BUILD_TYPE=Release
# -DBUILD_TESTING=OFF in build/test/package-check/release):
#
#   tests/desktop/display-lost-soak.sh --starts 1000 --load 16 \
#     build/test/Rivozor/Rivozor build/test/package-check/release/Rivozor/Rivozor
set -uo pipefail
starts=1000 jobs=1 load=16 cores=0,1
while [ $# -gt 0 ]; do
  case "$1" in
    --starts) starts=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --load) load=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: display-lost-soak.sh [--starts N] [--jobs N] [--load N] [--cores LIST] PROGRAM..." >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
round=26

# The cores the busy loops take: all but those of the starts (all, where those are all).
given=" "
for part in ${cores//,/ }; do
  given+="$(seq -s ' ' "${part%-*}" "${part#*-}") "
done
others=
for core in $(seq 0 $(($(nproc --all) - 1))); do
  [[ $given == *" $core "* ]] || others+=${others:+,}$core
done
others=${others:-$cores}
busy=()
stop_load() {
  local pid
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; done
  wait
}
trap stop_load EXIT
trap 'exit 1' INT TERM
for _ in $(seq 1 "$load"); do
  nice -n 19 taskset -c "$others" bash -c 'while :; do :; done' &
  busy+=($!)
done
echo "display-lost-soak: $load busy loops on cores $others, the starts on cores $cores"

export LSAN_OPTIONS=suppressions=$here/../lsan.supp:print_suppressions=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# soak PROGRAM STARTS TOTAL: rounds up to STARTS, each told in a line with its faults; then
# "STARTS FAULTS FAILED" in the file TOTAL, FAILED counting the rounds that failed otherwise.
soak() {
  local program=$1 starts=$2 total=$3 made=0 faults=0 failed=0 out status tally found
  while [ "$made" -lt "$starts" ]; do
    out=$(taskset -c "$cores" "$here/../harness/own-home.sh" "$here/display-lost.sh" --in-start "$round" "$program" 2>&1)
    status=$?
    made=$((made + round))
    tally=$(grep -oE '[0-9]+ starts, [0-9]+ killed before .*, [0-9]+ faults$' <<<"$out")
    found=$(grep -oE '[0-9]+ faults$' <<<"$tally")
    found=${found:-0 faults}
    faults=$((faults + ${found% faults}))
    if [ "$status" != 0 ]; then
      [ "$found" != "0 faults" ] || failed=$((failed + 1))
      grep -E '^display-lost: ' <<<"$out" | grep -vE ' starts, .* faults$|: ended as it should$'
    fi
    echo "$program: ${tally:-a round failed (status $status)}; load $(cut -d' ' -f1-3 /proc/loadavg)"
  done
  echo "$made $faults $failed" >"$total"
}
totals=$(mktemp -d)
for i in $(seq 1 $#); do
  for job in $(seq 1 "$jobs"); do
    soak "${!i}" $(((starts + jobs - job) / jobs)) "$totals/$i.$job" &
  done
done
for pid in $(jobs -p); do
  [[ " ${busy[*]} " == *" $pid "* ]] || wait "$pid"
done
status=0
for i in $(seq 1 $#); do
  read -r made faults failed < <(cat "$totals/$i".* | awk '{s += $1; f += $2; r += $3} END {print s, f, r}')
  echo "display-lost-soak: ${!i}: $made starts, $faults faults, $failed rounds failed otherwise"
  [ "$faults" = 0 ] && [ "$failed" = 0 ] || status=1
done
rm -rf "$totals"
exit "$status"
