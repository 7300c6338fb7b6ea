#!/usr/bin/env bash
# Each kind of window hidden and closed ROUNDS times under a headless weston as the toolkit's frame
# thread ends its wait for the compositor's answer (desktop_frame_settle_tests): a run kept beside
# the suite, which runs 20 rounds of each (desktop.frame_settle.wayland), for a change to how
# windows go or to the toolkit's Wayland platform. Each kind tells its rounds in a line each
# hundred, with the load average then. The status is the test's: 0 when no round aborted or
# failed.
#
#   frame-settle-soak.sh [--rounds N] TEST
#
# From the source tree, for the sanitized build:
#
#   tests/desktop/frame-settle-soak.sh --rounds 1000 build/test/tests/desktop/desktop_frame_settle_tests
set -uo pipefail
rounds=1000
if [ "${1:-}" = --rounds ]; then
  rounds=$2
  shift 2
fi
[ $# = 1 ] || { echo "usage: frame-settle-soak.sh [--rounds N] TEST" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
echo "frame-settle-soak: $rounds rounds of each kind"
export FRAME_SETTLE_ROUNDS=$rounds
export LSAN_OPTIONS=suppressions=$here/../lsan.supp:print_suppressions=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$here/../harness/own-home.sh" "$here/on-desktop.sh" --wayland "$1"
