#!/usr/bin/env bash
# Builds the client and the simulated NVR (release configuration) and starts the client.
#
#   scripts/run.sh            in the network lab, with two simulated NVRs (password "admin");
#                             needs root; without one, exits 77 and searches nothing
#   scripts/run.sh --lan      in this machine's own network, against real NVRs
#
# With a display (DISPLAY or WAYLAND_DISPLAY) the client's window opens from inside the lab.
# Without one, the lab driver runs the real client offscreen instead: it logs in to the first
# simulated NVR as a user would, prints the NVRs it found, walks every page, changes and reads
# back ten settings and leaves pictures of the start window and every page
# in build/release/lab/pictures.
set -euo pipefail
cd "$(dirname "$0")/.."

lan=0
if [ "${1:-}" = "--lan" ]; then
  lan=1
  shift
fi

# The lab's namespaces need root; the host's own network is searched only when asked for.
if [ "$lan" -eq 0 ] && [ "$(id -u)" -ne 0 ]; then
  echo "run.sh: the network lab needs root (or run scripts/run.sh --lan to search this machine's network)" >&2
  exit 77
fi

scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target Rivozor nvrsim zsim labdriver

client=$PWD/build/release/Rivozor/Rivozor
driver=$PWD/build/release/lab/labdriver/labdriver
export NVRSIM=$PWD/build/release/tests/sim/nvrsim

if [ "$lan" -eq 1 ]; then
  exec "$client" "$@"
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # The display's socket is a file, so it reaches into the lab's namespace; the variables that
  # name it (and XAUTHORITY) go along with the environment.
  exec scripts/netlab demo 2 -- "$client" "$@"
fi

pictures=$PWD/build/release/lab/pictures
mkdir -p "$pictures"
echo "run.sh: no display: the lab driver works the client offscreen; pictures go to $pictures"
QT_QPA_PLATFORM=offscreen exec scripts/netlab demo 2 -- "$driver" --out "$pictures" "$@"
