#!/usr/bin/env bash
# Runs a command in a home of its own: HOME and the XDG base folders under it name a new folder
# in the temporary folder, removed when the command ends, so that nothing the command starts (the
# client and its file dialog, the simulators, a package's tools) writes the user's own. Every
# test that is not one of the tests' own binaries runs under it; those make their home in their
# shared main (own_home.cpp). With --left-fails, whatever the command left in the home is named
# and fails the run: CI runs the whole test run so.
# The compiler cache stays the caller's, at the size the caller gives it: a package's build
# would otherwise start a cache of its own, or trim the caller's to the default size.
#
#   own-home.sh [--left-fails] COMMAND [ARGS...]
set -uo pipefail
left_fails=false
if [ "${1:-}" = --left-fails ]; then
  left_fails=true
  shift
fi
if command -v ccache >/dev/null; then
  CCACHE_DIR=${CCACHE_DIR:-$(ccache --get-config cache_dir)}
  CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-$(ccache --get-config max_size)}
  export CCACHE_DIR CCACHE_MAXSIZE
fi
home=$(mktemp -d --tmpdir rivozor-home-XXXXXX) || exit 1
trap 'rm -rf "$home"' EXIT
# A signal reaches the command too (the whole process group): this script ends once it has.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share \
  XDG_STATE_HOME=$home/.local/state
"$@"
status=$?
if $left_fails; then
  left=$(find "$home" -mindepth 1 -printf '  ~/%P\n' | sort)
  if [ -n "$left" ]; then
    printf 'own-home: %s left in the home it was given:\n%s\n' "$1" "$left" >&2
    [ "$status" -ne 0 ] || status=1
  fi
fi
exit "$status"
