#!/usr/bin/env bash
# The demo lab ends everything it started: after "demo 2 -- COMMAND" the simulated NVRs, their
# media services and whatever the command left running are gone, and so are the lab's namespaces.
set -uo pipefail
netlab=$1
[ "$(id -u)" -eq 0 ] && command -v ip >/dev/null || exit 77
seen=$(mktemp)
trap 'rm -f "$seen"' EXIT

failed=0
fail() {
  echo "FAILED: $1"
  failed=1
}
# A process that ended but is not yet collected by its parent counts as gone.
running() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null)
  [ -n "$state" ] && [[ $state != Z* ]]
}
# Records the processes of both namespaces while the lab stands, after the command's own.
record='ip netns pids "$RIVOZOR_LAB_PEER_NS" >"$0"; echo "$RIVOZOR_LAB_PEER_NS $RIVOZOR_LAB_CLIENT_NS" >"$0.ns"
  for p in $(cat "$0"); do tr "\0" " " </proc/$p/cmdline; echo; done >"$0.cmd"'

"$netlab" demo 2 -- sh -c "$record" "$seen"
[ $? -eq 0 ] || fail "demo with a command that succeeds ends with status 0"
[ -s "$seen" ] || fail "the simulator ran in the lab namespace"
for pid in $(cat "$seen"); do
  ! running "$pid" || fail "process $pid of the lab is still running"
done
# The second NVR keeps its network settings in the client's pages, the first in its web interface.
variants=$(grep -o 'variant=[0-9]*' "$seen.cmd" | tr '\n' ' ')
[ "$variants" = "variant=1 " ] || fail "the demo's second NVR alone is of variant 1 (saw: $variants)"
# Each NVR has its media service, where the NVR says it is: its own address, port 9800.
media=$(grep -cE '/zsim [0-9.]+ 9800 ' "$seen.cmd")
[ "$media" -eq 2 ] || fail "one media service on port 9800 for each of the two NVRs (saw $media)"
for ns in $(cat "$seen.ns"); do
  ! ip netns list | grep -q "^$ns\b" || fail "namespace $ns is left"
done

# A command that leaves a process behind in the client namespace: the lab ends it too.
"$netlab" demo 1 -- sh -c 'sleep 300 & echo $! >"$0"; ip netns pids "$RIVOZOR_LAB_PEER_NS" >>"$0"' "$seen"
for pid in $(cat "$seen"); do
  ! running "$pid" || fail "process $pid left by the command is still running"
done
rm -f "$seen.ns" "$seen.cmd"
exit $failed
