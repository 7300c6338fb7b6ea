#!/bin/bash
# Starts refused before anything starts, on a real X desktop, row by row, with a session's runtime
# folder open to others (mode 0755), which the program passes over:
#   open lock folder   the lock's folder in the temporary folder open to others
#   planted lock       the lock's folder the user's alone, with another user's lock in it (put there
#                      while the folder was open to others), which is named, not used
#   full               the temporary folder full (16 inodes, an earlier run's lock folder in it),
#                      so that no runtime folder for the toolkit can be made there
#   full /tmp          /tmp full (TMPDIR unset) with no earlier lock folder: neither the lock's
#                      folder nor one for the toolkit can be made there, and the box's toolkit
#                      has its runtime folder in the shared memory's folder (/dev/shm)
# Each says why and what to do in one line on standard error and in a box, with no word of the
# toolkit's; OK pressed, it ends with status 1. Nothing is made in the runtime folder passed over,
# nor in the lock's folder, and no runtime folder of the program's is left. Each run is in a
# network namespace of its own with nothing but loopback, so nothing it might send leaves.
#   refused-start.sh PROGRAM
set -u
program=$1
[ "$(id -u)" = 0 ] || { echo "refused-start: needs root for network and mount namespaces"; exit 77; }
. "$(dirname "$0")/desktop.sh"
desktop_start

uid=$(id -u)
export HOME=$desktop_folder/home XDG_CONFIG_HOME=$desktop_folder/home/.config XDG_RUNTIME_DIR=$desktop_folder/runtime
export TMPDIR=$desktop_folder/tmp
mkdir -p "$HOME" "$TMPDIR" && mkdir -m 755 "$XDG_RUNTIME_DIR"
lock_folder=$TMPDIR/rivozor-$uid

# refused NAME LINE: the program, started by $desktop_folder/start.sh (which writes its process id
# to $desktop_folder/pid and what is left in the lock's folder to $desktop_folder/left once it
# has ended), tells LINE and shows a box; OK ends it with status 1.
refused() {
  local name=$1 line=$2 pid box status x y w h
  rm -f "$desktop_folder/pid" "$desktop_folder/left"
  unshare -n -m bash "$desktop_folder/start.sh" >"$desktop_folder/$name.log" 2>&1 &
  local runner=$!
  desktop_track $runner
  started() { pid=$(cat "$desktop_folder/pid"); [ -n "$pid" ]; }
  desktop_wait started || desktop_fail "$name: not started: $(cat "$desktop_folder/$name.log")"
  box_shown() { box=$(desktop_clients "$pid" | head -n 1); [ -n "$box" ]; }
  DESKTOP_WAIT=$DESKTOP_START_WAIT desktop_wait box_shown || desktop_fail "$name: no box: $(cat "$desktop_folder/$name.log")"
  [ "$(cat "$desktop_folder/$name.log")" = "$line" ] || desktop_fail "$name: the program wrote: $(cat "$desktop_folder/$name.log")"
  echo "refused-start: $name: told, the box $(desktop_prop "$box" WM_NAME) shown"
  # OK, alone at the foot of the box, in its middle.
  read -r x y w h < <(desktop_geometry "$box")
  desktop_click $((x + w / 2)) $((y + h - 29))
  ended() { ! desktop_running "$runner"; }
  desktop_wait ended || desktop_fail "$name: OK did not end the program"
  wait $runner
  status=$?
  [ "$status" = 1 ] || desktop_fail "$name: ended with $status: $(cat "$desktop_folder/$name.log")"
  [ "$(cat "$desktop_folder/$name.log")" = "$line" ] || desktop_fail "$name: the program wrote: $(cat "$desktop_folder/$name.log")"
  [ -z "$(ls -A "$XDG_RUNTIME_DIR")" ] || desktop_fail "$name: made in the runtime folder: $(ls -A "$XDG_RUNTIME_DIR")"
  [ -z "$(cat "$desktop_folder/left")" ] || desktop_fail "$name: left in the lock's folder: $(cat "$desktop_folder/left")"
}

# open lock folder
mkdir -m 755 "$lock_folder"
cat >"$desktop_folder/start.sh" <<END
"$program" & echo \$! >"$desktop_folder/pid"
wait \$!
status=\$?
ls -A "$TMPDIR" | grep -v "^rivozor-$uid\\\$" >"$desktop_folder/left"
ls -A "$lock_folder" >>"$desktop_folder/left"
exit \$status
END
refused "open lock folder" "rivozor: cannot keep the running-copy lock in $lock_folder: its mode is 0755, not 0700: close it to others (chmod 700 $lock_folder) or remove it, and start Rivozor again"
[ "$(stat -c %a "$lock_folder")" = 755 ] || desktop_fail "the lock's folder was changed"
rmdir "$lock_folder"

# planted lock
lock=$lock_folder/rivozor-$uid.lock
mkdir -m 700 "$lock_folder" && printf '4242\n' >"$lock" && chown 65534 "$lock" && chmod 666 "$lock"
cat >"$desktop_folder/start.sh" <<END
"$program" & echo \$! >"$desktop_folder/pid"
wait \$!
status=\$?
ls -A "$TMPDIR" | grep -v "^rivozor-$uid\\\$" >"$desktop_folder/left"
ls -A "$lock_folder" | grep -v "^rivozor-$uid.lock\\\$" >>"$desktop_folder/left"
exit \$status
END
refused "planted lock" "rivozor: cannot use the running-copy lock $lock: it belongs to user 65534: remove it and start Rivozor again"
[ "$(cat "$lock")" = 4242 ] || desktop_fail "the planted lock was written: $(cat "$lock")"
rm -r "$lock_folder"

# full: the temporary folder a file system of its own in the run's mount namespace.
cat >"$desktop_folder/start.sh" <<END
mount -t tmpfs -o mode=0755,nr_inodes=16 rivozor-full "$TMPDIR" && mkdir -m 700 "$lock_folder" || exit 99
filled=0
while { true >"$TMPDIR/filler-\$filled"; } 2>/dev/null; do filled=\$((filled + 1)); done
"$program" & echo \$! >"$desktop_folder/pid"
wait \$!
status=\$?
ls -A "$lock_folder" >"$desktop_folder/left"
exit \$status
END
refused full "rivozor: cannot make a runtime folder for the toolkit in $TMPDIR: No space left on device: make room on the disk of $TMPDIR, or start Rivozor with TMPDIR set to a folder of your own on another disk"

# full /tmp: a file system of its own over /tmp in the run's mount namespace, which hides this
# test's folder there (its files are reached through descriptors opened before), the X server's
# socket and, in a checkout under /tmp, the program's topmost folder there (both put back in
# their places); /dev/shm a file system of its own too, to see that nothing is left there.
kept=(.X11-unix)
case $program in /tmp/?*/*) top=${program#/tmp/} && kept+=("${top%%/*}") ;; esac
cat >"$desktop_folder/start.sh" <<END
exec 5>"$desktop_folder/pid" 6>"$desktop_folder/left" 7</tmp
mount -t tmpfs -o mode=1777,nr_inodes=16 rivozor-full /tmp || exit 99
for name in $(printf '%q ' "${kept[@]}"); do
  mkdir "/tmp/\$name" && mount --bind --no-canonicalize "/proc/self/fd/7/\$name" "/tmp/\$name" || exit 99
done
mount -t tmpfs -o mode=1777 rivozor-shm /dev/shm || exit 99
exec 7<&-
filled=0
while { true >"/tmp/filler-\$filled"; } 2>/dev/null; do filled=\$((filled + 1)); done
env -u TMPDIR "$program" & echo \$! >&5
wait \$!
status=\$?
ls -A /tmp | grep -v -e '^filler-' | grep -v -x -F $(printf -- '-e %q ' "${kept[@]}") >&6
ls -A /dev/shm >&6
exit \$status
END
refused "full tmp" "rivozor: cannot keep the running-copy lock in /tmp/rivozor-$uid: No space left on device: make room on the disk of /tmp, or start Rivozor with TMPDIR set to a folder of your own on another disk"
echo "refused-start: passed"
