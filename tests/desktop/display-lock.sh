# shellcheck shell=bash
# The lock under which the tests' X servers choose their displays, one at a time on a machine
# (see desktop_free_display in desktop.sh). Source it from bash; display_lock_path prints the
# lock's path, made when absent, or fails with a line saying why.
#
# Root's runs (CI, and the release check with the tree it enters) take it in a folder of root's
# alone, /run/rivozor-desktop-display: a lock in a folder every user may write can be opened and
# held by any user, so that every run waits, and a user may link a file of root's to its name
# first where hard-link protection is off. There nobody else can open it, put anything at its
# name or link it; a name with more than one link is refused all the same. A plain user's runs
# take theirs in the temporary folder, as a lock that only its users share.
display_lock_folder=/run/rivozor-desktop-display
display_lock_name=display.lock

display_lock_fail() {
  echo "display-lock: $*" >&2
  return 1
}

# Makes root's folder and lock when absent, under ROOT (the machine's own when empty): a tree
# entered later finds the lock at the same path.
display_lock_make() {
  local root=${1:-} folder lock found
  folder=$root$display_lock_folder
  lock=$folder/$display_lock_name
  # /run is root's alone to write: the folder made there is made by root or not at all.
  mkdir -m 0700 "$folder" 2>/dev/null || [ -d "$folder" ] || display_lock_fail "cannot make $folder" || return 1
  found=$(stat -c '%u %a %F' "$folder") || return 1
  [ ! -L "$folder" ] && [ "$found" = "0 700 directory" ] ||
    display_lock_fail "$folder is not a folder of root's alone (owner, mode, kind: $found): remove it and run again" ||
    return 1
  (umask 077 && : >>"$lock") || display_lock_fail "cannot make $lock" || return 1
  found=$(stat -c '%u %a %h %F' "$lock") || return 1
  case $found in
  "0 600 1 regular file" | "0 600 1 regular empty file") ;;
  *) display_lock_fail "$lock is not root's own file of one link (owner, mode, links, kind: $found): remove it and run again" ||
      return 1 ;;
  esac
}

display_lock_path() {
  if [ "$(id -u)" -ne 0 ]; then
    echo /tmp/rivozor-desktop-display.lock
    return 0
  fi
  display_lock_make "" || return 1
  echo "$display_lock_folder/$display_lock_name"
}
