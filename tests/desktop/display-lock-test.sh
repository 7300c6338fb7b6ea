#!/usr/bin/env bash
# Root's lock for the tests' displays (display-lock.sh), made under a scratch root of the test's
# own: made whole when absent, used when it is root's file of one link in root's folder alone,
# and refused with a line naming it otherwise (another user's file, a second link to it, a folder
# others may enter or a link in the folder's place), whatever was there left as it was.
set -uo pipefail
[ "$(id -u)" -eq 0 ] || { echo "display-lock: making files of root's and others' takes root"; exit 77; }
# shellcheck source=tests/desktop/display-lock.sh
. "$(dirname "$0")/display-lock.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
folder=$display_lock_folder
lock=$folder/$display_lock_name

# CASE MAKE EXPECTED: EXPECTED is "made" (the lock is then root's 0600 file of one link in root's
# 0700 folder) or the start of the line display_lock_make fails with.
check() {
  local name=$1 make=$2 expected=$3 root told status
  root=$scratch/$name
  mkdir -p "$root/run"
  (cd "$root" && eval "$make")
  told=$(display_lock_make "$root" 2>&1)
  status=$?
  if [ "$expected" = made ]; then
    if [ "$status" -ne 0 ] || [ "$(stat -c '%u %a %h' "$root$lock")" != "0 600 1" ] ||
      [ "$(stat -c '%u %a' "$root$folder")" != "0 700" ]; then
      echo "FAIL $name: not made whole: $told" >&2
      failures=$((failures + 1))
    fi
  elif [ "$status" -eq 0 ] || [[ "$told" != "display-lock: $root$expected"* ]]; then
    echo "FAIL $name: told \"$told\" (status $status), not \"display-lock: $root$expected...\"" >&2
    failures=$((failures + 1))
  fi
}

check absent ':' made
check "root's already" "mkdir -m 0700 .$folder && (umask 077 && : >.$lock)" made
check "another user's file" "mkdir -m 0700 .$folder && (umask 077 && : >.$lock) && chown 65534 .$lock" \
  "$lock is not root's own file of one link"
check "a second link" "mkdir -m 0700 .$folder && (umask 077 && : >.$lock) && ln .$lock held" \
  "$lock is not root's own file of one link"
check "open to others" "mkdir -m 0700 .$folder && (umask 077 && : >.$lock) && chmod 0644 .$lock" \
  "$lock is not root's own file of one link"
check "a folder others may enter" "mkdir -m 0755 .$folder" "$folder is not a folder of root's alone"
check "a link in the folder's place" "mkdir -m 0700 elsewhere && ln -s ../elsewhere .$folder" \
  "$folder is not a folder of root's alone"
check "another user's folder" "mkdir -m 0700 .$folder && chown 65534 .$folder" "$folder is not a folder of root's alone"
# What is refused is not changed.
root=$scratch/"a second link"
[ "$(stat -c '%h' "$root$lock")" = 2 ] || { echo "FAIL a second link: changed" >&2; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "display-lock: every case as expected"
exit $((failures != 0))
