#!/bin/bash
# The program under a Wayland compositor named, as a session names it, by WAYLAND_DISPLAY relative
# to a runtime folder the program passes over for its own files, row by row:
#   open            the runtime folder open to others (mode 0755, as some systems make it)
#   link            the runtime folder a symbolic link to the compositor's folder
# Either way the program reaches that compositor and shows its start window there, saying
# nothing; the runtime folder holds nothing of the program's, its lock is in the temporary
# folder and its private runtime folder goes with it. SIGTERM ends it with status 0. Each run
# is in a network namespace of its own with nothing but loopback, so its search reaches nothing.
#   wayland-runtime.sh PROGRAM
set -u
program=$1
[ "$(id -u)" = 0 ] || { echo "wayland-runtime: needs root for a network namespace (unshare -n)"; exit 77; }
. "$(dirname "$0")/desktop.sh"
desktop_start_wayland
compositor_folder=$XDG_RUNTIME_DIR
socket_name=$(basename "$WAYLAND_DISPLAY")
scratch=$(mktemp -d)
trap 'desktop_stop; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/tmp"
held_before=$(ls -A "$compositor_folder")

# run_row NAME RUNTIME: the program with XDG_RUNTIME_DIR=RUNTIME and the relative socket name.
run_row() {
  local name=$1 runtime=$2 pid status
  HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config TMPDIR=$scratch/tmp XDG_RUNTIME_DIR=$runtime \
    WAYLAND_DISPLAY=$socket_name unshare -n "$program" >"$scratch/$name.log" 2>&1 &
  pid=$!
  desktop_track $pid
  shown() { desktop_running "$pid" && desktop_wayland_shown "$pid"; }
  DESKTOP_WAIT=$DESKTOP_START_WAIT desktop_wait shown ||
    desktop_fail "$name: the program showed no window: $(cat "$scratch/$name.log")"
  [ "$(ls -A "$compositor_folder")" = "$held_before" ] ||
    desktop_fail "$name: the runtime folder holds: $(ls -A "$compositor_folder")"
  test -e "$scratch/tmp/rivozor-$(id -u)/rivozor-$(id -u).lock" || desktop_fail "$name: no lock in the temporary folder"
  kill -TERM $pid
  wait $pid
  status=$?
  [ "$status" = 0 ] || desktop_fail "$name: ended with $status: $(cat "$scratch/$name.log")"
  [ -s "$scratch/$name.log" ] && desktop_fail "$name: the program wrote: $(cat "$scratch/$name.log")"
  [ "$(ls -A "$scratch/tmp")" = "rivozor-$(id -u)" ] || desktop_fail "$name: left in the temporary folder: $(ls -A "$scratch/tmp")"
  echo "wayland-runtime: $name: shown on the session's compositor, ended 0, nothing said or left"
}

chmod 755 "$compositor_folder"
run_row open "$compositor_folder"
chmod 700 "$compositor_folder"
ln -s "$compositor_folder" "$scratch/runtime-link"
run_row link "$scratch/runtime-link"
echo "wayland-runtime: passed"
