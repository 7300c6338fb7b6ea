#!/usr/bin/env bash
# Runs scripts/test.sh as a new user would on a fresh machine of another Debian release.
#
#   scripts/test-on-release.sh RELEASE ROOT      e.g. scripts/test-on-release.sh trixie /var/tmp/trixie
#
# Makes ROOT a minimal tree of RELEASE from Debian's archive (debootstrap --variant=minbase) when
# it is not one yet; a tree this script made before is used again, with what the earlier runs
# installed and compiled in it (give a new folder for a machine fresh again). Clones this
# checkout's HEAD commit (not what is uncommitted) to /root/rivozor in the tree, enters the tree
# with / as its own root (a mount and process namespace of its own, pivot_root) and runs
# scripts/test.sh there as root, its output also in ROOT/root/test-on-release.log. Ends with how
# the run ended: its status, its time and the names of the tests and fuzz targets that failed.
# The tree has a process namespace of its own, so that nothing the run started outlives it;
# it shares this machine's network, as the tests do here. The run's environment is a login's
# in the C.UTF-8 locale; JOBS and FUZZ_SECONDS reach scripts/test.sh. Needs root and
# debootstrap; without root, exits 77 having done nothing.
set -euo pipefail

readonly archive=http://deb.debian.org/debian

die() {
  echo "test-on-release: $*" >&2
  exit 2
}

[ $# -eq 2 ] || { sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
release=$1
root=$2
[ "$(id -u)" -eq 0 ] || { echo "test-on-release: making and entering a tree needs root" >&2; exit 77; }
command -v debootstrap >/dev/null || die "debootstrap is not installed (apt-get install debootstrap)"
checkout=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$checkout" rev-parse HEAD)
mkdir -p "$root"
root=$(cd "$root" && pwd)
[ "$root" != / ] || die "the tree cannot be this machine's own root"

# debootstrap leaves its own folder in a tree until the tree is whole.
started=$SECONDS
if [ ! -x "$root/usr/bin/apt-get" ] || [ -e "$root/debootstrap" ]; then
  [ -z "$(ls -A "$root")" ] || [ -e "$root/debootstrap" ] || die "$root is neither empty nor a tree made by debootstrap"
  echo "test-on-release: making a minimal $release tree in $root"
  debootstrap --variant=minbase "$release" "$root" "$archive"
fi
made=$((SECONDS - started))
name=$(sed -n 's/^PRETTY_NAME="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$root/etc/os-release")
echo "test-on-release: in $name ($root), commit $commit"
git -C "$checkout" diff --quiet HEAD || echo "test-on-release: what is uncommitted in $checkout is not tested"

rm -rf "$root/root/rivozor"
git clone --quiet --no-hardlinks "$checkout" "$root/root/rivozor"
git -C "$root/root/rivozor" checkout --quiet --detach "$commit"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The tests' X servers choose their displays under this lock; the network, and with it the
# servers' abstract sockets, is this machine's, so the choice is one for both sides: the tree's
# runs take the machine's own lock, bound at the same path there. Both are root's alone.
# shellcheck source=tests/desktop/display-lock.sh
. "$checkout/tests/desktop/display-lock.sh"
display_lock=$(display_lock_path) || die "no lock for the tests' displays"
log=$root/root/test-on-release.log

# In a mount namespace of its own and as the first process of its process namespace: / becomes
# the tree, with the kernel's file systems and this machine's devices, and the old root goes.
# shellcheck disable=SC2317  # run by the shell that unshare starts
enter() {
  local root=$1
  mount --bind "$root" "$root"
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs -o mode=0755 tmpfs "$root/run"
  display_lock_make "$root" || exit 1
  mount --bind "$display_lock" "$root$display_lock"
  mkdir -p "$root/.host"
  cd "$root"
  pivot_root . .host
  # A login's environment, in the one locale every Debian tree has, and nothing else of the caller's
  # (no display: the tests start their own).
  exec chroot . /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM="${TERM:-dumb}" ${JOBS:+JOBS="$JOBS"} ${FUZZ_SECONDS:+FUZZ_SECONDS="$FUZZ_SECONDS"} \
    /bin/bash -c 'umount -l /.host && rmdir /.host && cd /root/rivozor && exec scripts/test.sh'
}

echo "test-on-release: scripts/test.sh in the tree, its output also in $log"
test_started=$SECONDS
set +e
unshare --mount --pid --fork bash -c "$(declare -f enter display_lock_make display_lock_fail); \
  display_lock_folder=$display_lock_folder display_lock_name=$display_lock_name display_lock=$display_lock; \
  enter \"\$1\"" enter "$root" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
took=$((SECONDS - test_started))

# ctest's list: "NUMBER - NAME (STATUS)", then the test's labels.
failed=$(sed -n '/The following tests FAILED:/,/^Errors while running CTest/p' "$log" |
  sed -En 's/^[[:space:]]*[0-9]+ - (.*) \([^()]+\)([[:space:]].*)?$/\1/p')
failed+=$(sed -n 's/^fuzz \(.*\): FAILED$/\n\1 (fuzz)/p' "$log")
summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1 || true)

echo
echo "test-on-release: $name, commit $commit"
[ "$made" -eq 0 ] || echo "test-on-release: the tree took $((made / 60))m$((made % 60))s to make"
echo "test-on-release: scripts/test.sh ended with status $status after $((took / 60))m$((took % 60))s"
[ -z "$summary" ] || echo "test-on-release: $summary"
if [ -n "$(tr -d '\n' <<<"$failed")" ]; then
  echo "test-on-release: failed:"
  grep -v '^$' <<<"$failed" | sed 's/^/  /'
elif [ "$status" -ne 0 ]; then
  echo "test-on-release: it ended before a test failed: see $log"
fi
exit "$status"
