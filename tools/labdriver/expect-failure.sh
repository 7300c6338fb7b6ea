#!/usr/bin/env bash
# Shows that the lab walk fails when it must. Runs inside `scripts/netlab demo` (the client
# namespace): arranges CASE at the first simulated NVR, runs the driver, and passes when the
# driver ends with status 1, says MESSAGE and leaves the picture PICTURE, and nothing in its
# TMPDIR (the client's runtime folder is removed however the walk ends).
#
#   expect-failure.sh CASE LABDRIVER OUT
#   CASE: refused-write (the NVR refuses the log's days) | popup-stays (a wrong password keeps
#         the add-by-address popup open) | silent-nvr (one NVR answers nothing)
set -uo pipefail

case_name=$1 driver=$2 out=$3
first=${RIVOZOR_LAB_PEER_ADDRS%% *}
args=(-l1033 --out "$out" --fail-fast)
case $case_name in
  refused-write)
    echo "refuse $first 114 1" >"$RIVOZOR_LAB_SIM_INPUT"
    message="the new value did not read back" picture=failed ;;
  popup-stays)
    args+=(--password wrong)
    message="gave up waiting for the add-by-address popup to close" picture=timeout ;;
  silent-nvr)
    echo "silent $first on" >"$RIVOZOR_LAB_SIM_INPUT"
    message="gave up waiting for every NVR to be listed" picture=timeout ;;
  *) echo "expect-failure: unknown case $case_name" >&2; exit 2 ;;
esac

mkdir -p "$out"
log=$(mktemp)
# The driver's TMPDIR, in the temporary folder: under a deep build tree the client's socket in it
# would not fit the 107 bytes of a socket's address.
temporary=$(mktemp -d)
trap 'rm -rf "$log" "$temporary"' EXIT
rm -f "$out/$picture-en.png"
TMPDIR=$temporary "$driver" "${args[@]}" >"$log" 2>&1
status=$?
left=$(find "$temporary" -mindepth 1 -maxdepth 1)
cat "$log"
[ "$status" -eq 1 ] || { echo "expect-failure: $case_name: status $status, not 1" >&2; exit 1; }
grep -q "$message" "$log" || { echo "expect-failure: $case_name: the driver did not say \"$message\"" >&2; exit 1; }
[ -s "$out/$picture-en.png" ] || { echo "expect-failure: $case_name: no picture $picture-en.png" >&2; exit 1; }
[ -z "$left" ] || { echo "expect-failure: $case_name: left in TMPDIR: $left" >&2; exit 1; }
echo "expect-failure: $case_name: the walk failed as it must"
