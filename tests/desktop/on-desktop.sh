#!/usr/bin/env bash
# Runs a command on a real X desktop of its own (Xvfb with openbox, see desktop.sh), or with
# --wayland on a headless weston, and ends them with it; exits with the command's status (77
# when the desktop's programs are missing).
#
#   on-desktop.sh [--wayland] COMMAND [ARGS...]
set -uo pipefail
# shellcheck source=tests/desktop/desktop.sh
. "$(dirname "$0")/desktop.sh"
if [ "${1:-}" = --wayland ]; then
  shift
  desktop_start_wayland
else
  desktop_start
fi
"$@"
