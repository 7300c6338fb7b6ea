#!/usr/bin/env bash
# Shows that a file told at start leaves the walk whole. Runs inside `scripts/netlab demo` (the
# client namespace): copies the driver's program folder to OUT with a settings file whose NVR
# password key is too short, runs the copy, and passes when the driver photographed the
# message naming the file, answered it, and walked to its end (status 0).
#
#   start-message.sh LABDRIVER OUT
set -uo pipefail

driver=$1 out=$2
program=$out/program
rm -rf "$out"
mkdir -p "$program"
# The language files lie beside the program's folder, everything else in it.
cp -r "$(dirname "$driver")/../Lang" "$out/Lang"
for item in "$(dirname "$driver")"/*; do
  [ "$item" -ef "$driver" ] || [[ $item == *.png ]] || [[ $item == *.xlsx ]] || cp -r "$item" "$program/"
done
ln "$driver" "$program/labdriver" 2>/dev/null || cp "$driver" "$program/labdriver"
log=$(mktemp)
trap 'rm -f "$log" "$program/labdriver"' EXIT
echo "NVRPasswordKey=abc" >>"$program/RivozorCfg/Rivozor.ini"

"$program/labdriver" -l1033 --out "$out" >"$log" 2>&1
status=$?
cat "$log"
fail() { echo "start-message: $*" >&2; exit 1; }
grep -q 'a message at start (start-message): ".*RivozorCfg/Rivozor.ini line [0-9]*: NVRPasswordKey' "$log" ||
  fail "the driver did not answer a message naming the settings file"
[ -s "$out/popup-start-message-en.png" ] || fail "no picture popup-start-message-en.png"
[ "$status" -eq 0 ] || fail "status $status, not 0: the walk did not go on after the message"
echo "start-message: the message was photographed and answered, and the walk went on to its end"
