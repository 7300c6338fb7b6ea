#!/usr/bin/env bash
# The lab driver ended by a quit signal, as the lab or a terminal's Ctrl+C ends it, ends as the
# client does on it: the walk stops with status 1 and a line that says why, and the runtime
# folder made for the client in TMPDIR is removed. Each row signals a run at its moment: as
# soon as that folder is there (before the toolkit starts), or while the walk waits for NVRs.
# Runs outside the lab, in a network namespace with nothing but loopback, so the client's
# search reaches nothing.
#
#   quit-signal.sh LABDRIVER OUT
set -u
driver=$1 out=$2
[ "$(id -u)" = 0 ] || { echo "quit-signal: needs root for a network namespace (unshare -n)"; exit 77; }
# Job control: a job started in the background keeps SIGINT, as a terminal's foreground job does.
set -m
bound_ms=60000
now_ms() { date +%s%3N; }
# wait_for WHAT COMMAND...: until the command succeeds, or fail once the bound passes.
wait_for() {
  local what=$1 started
  shift
  started=$(now_ms)
  until "$@"; do
    kill -0 "$pid" 2>/dev/null || { echo "quit-signal: the driver ended before $what: $(cat "$out/err")"; exit 1; }
    [ $(($(now_ms) - started)) -lt $bound_ms ] || { echo "quit-signal: no $what within $bound_ms ms"; exit 1; }
    sleep 0.01
  done
}
runtime_folders() { find "$temporary" -maxdepth 1 -name 'rivozor-runtime-*' | grep -q .; }
# Outside the lab the walk's first step says at once, on its unbuffered standard error, that no
# simulator is named; the walk then waits for NVRs that never come.
walking() { grep -q "the lab names no simulator" "$out/err"; }

# The driver's TMPDIR, new for each row, in the temporary folder: under a deep build tree the
# client's socket in it would not fit the 107 bytes of a socket's address.
temporary=
trap 'rm -rf "$temporary"' EXIT
for row in "TERM runtime_folders" "TERM walking" "INT walking" "HUP walking"; do
  read -r signal moment <<<"$row"
  rm -rf "$out" "$temporary" && mkdir -p "$out" && temporary=$(mktemp -d)
  TMPDIR=$temporary unshare -n "$driver" -l1033 --out "$out" >"$out/out" 2>"$out/err" &
  pid=$!
  wait_for "$moment" "$moment"
  kill -"$signal" "$pid"
  started=$(now_ms)
  while kill -0 "$pid" 2>/dev/null; do
    [ $(($(now_ms) - started)) -lt $bound_ms ] || { echo "quit-signal: SIG$signal did not end the driver"; kill -KILL "$pid"; exit 1; }
    sleep 0.01
  done
  wait "$pid"
  status=$?
  [ "$status" = 1 ] || { echo "quit-signal: SIG$signal at $moment: status $status, not 1: $(cat "$out/err")"; exit 1; }
  grep -q "labdriver: ended by a signal before the walk did" "$out/err" ||
    { echo "quit-signal: SIG$signal at $moment: the driver wrote: $(cat "$out/err")"; exit 1; }
  left=$(find "$temporary" -mindepth 1 -maxdepth 1)
  [ -z "$left" ] || { echo "quit-signal: SIG$signal at $moment: left in TMPDIR: $left"; exit 1; }
  echo "quit-signal: SIG$signal at $moment: status 1, nothing left in TMPDIR"
done
