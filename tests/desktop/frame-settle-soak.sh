#!/usr/bin/env bash
# Each kind of window hidden and closed ROUNDS times under a headless weston as the toolkit's frame
# thread ends its wait for the compositor's answer (desktop_frame_settle_tests): a run kept beside
# the suite, which runs 30 rounds of each (desktop.frame_settle.wayland), for a change to how
# windows go or to the toolkit's Wayland platform. It keeps LOAD busy loops at the lowest priority
# beside it; each kind tells its rounds in a line each hundred, with the load average then. The
# status is the test's: 0 when no round aborted or failed.
#
#   frame-settle-soak.sh [--rounds N] [--load N] TEST
#
# From the source tree, for the sanitized build:
#
#   tests/desktop/frame-settle-soak.sh --rounds 1000 --load 8 build/test/tests/desktop/desktop_frame_settle_tests
set -uo pipefail
rounds=1000 load=0
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --load) load=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# = 1 ] || { echo "usage: frame-settle-soak.sh [--rounds N] [--load N] TEST" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
busy=()
stop_load() {
  local pid
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; done
  wait
}
trap stop_load EXIT
trap 'exit 1' INT TERM
for _ in $(seq 1 "$load"); do
  nice -n 19 bash -c 'while :; do :; done' &
  busy+=($!)
done
echo "frame-settle-soak: $rounds rounds of each kind, $load busy loops beside it"
export FRAME_SETTLE_ROUNDS=$rounds
export LSAN_OPTIONS=suppressions=$here/../lsan.supp:print_suppressions=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$here/../harness/own-home.sh" "$here/on-desktop.sh" --wayland "$1"
