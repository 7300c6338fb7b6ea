#!/usr/bin/env bash
# The lab leaves nothing behind: not after a command that succeeds, fails or is killed, and
# nothing in this host's own namespace changes.
set -uo pipefail
netlab=$1
[ "$(id -u)" -eq 0 ] && command -v ip >/dev/null || exit 77

links_before=$(ip -o link show | awk -F': ' '{print $2}' | sort)
routes_before=$(ip -4 route show table all | sort)
failed=0
fail() {
  echo "FAILED: $1"
  failed=1
}
# Runs netlab in the background and waits; sets pid and status.
lab() {
  "$netlab" "$@" &
  pid=$!
  wait "$pid"
  status=$?
}
left_by() { ip netns list | awk '{print $1}' | grep -c "^rvzlab-$1-" || true; }

# Inside: loopback up, no default route, no forwarding in either namespace, the subnet named.
lab run --interfaces 2 --peers 1 -- sh -c '
  ip -4 addr show lo | grep -q 127.0.0.1 &&
  [ -z "$(ip -4 route show default)" ] &&
  [ "$(sysctl -n net.ipv4.ip_forward)" = 0 ] &&
  [ -n "$RIVOZOR_LAB_SUBNET" ] &&
  ip netns exec "$RIVOZOR_LAB_PEER_NS" sh -c "[ -z \"\$(ip -4 route show default)\" ] && [ \"\$(sysctl -n net.ipv4.ip_forward)\" = 0 ]"'
[ "$status" -eq 0 ] || fail "the lab is closed"
[ "$(left_by "$pid")" -eq 0 ] || fail "success leaves no namespace"

lab run -- sh -c 'exit 3'
[ "$status" -eq 3 ] || fail "the command's status comes back"
[ "$(left_by "$pid")" -eq 0 ] || fail "failure leaves no namespace"

# A run killed outright cannot clean up; the next run removes what it left.
lab run -- sh -c 'kill -KILL $PPID; exec sleep 2'
killed=$pid
[ "$(left_by "$killed")" -gt 0 ] || fail "the killed run left its namespaces (the case this covers)"
lab run -- true
[ "$(left_by "$killed")" -eq 0 ] || fail "a killed run's namespaces go at the next start"

[ "$(ip -o link show | awk -F': ' '{print $2}' | sort)" = "$links_before" ] || fail "the host's links are unchanged"
[ "$(ip -4 route show table all | sort)" = "$routes_before" ] || fail "the host's routes are unchanged"
exit $failed
