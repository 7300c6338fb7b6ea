#!/usr/bin/env bash
# Shows that damaged files told during the walk leave it whole. Runs inside `scripts/netlab demo`
# (the client namespace): copies the driver's program folder to OUT with three damaged files,
# runs the copy, and passes when the driver photographed each file's message where it opened,
# answered it, listed it at the end, and walked to its end (status 0). The damaged files:
#   - the settings file's NVR password key too short, told at start;
#   - the English directory-server list made binary (every byte value once), told when the
#     group page's camera editor first reads the list;
#   - the about popup's picture cut short, told when the popup opens.
# How many boxes tell them does not matter (files of one folder may share one), only that each
# file is named at its place.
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
for byte in $(seq 0 255); do printf "\\x$(printf %02x "$byte")"; done >"$program/DServer/DServer_en.ini"
truncate -s 200 "$program/RivozorSkin/about.bmp"

started=$(date +%s)
"$program/labdriver" -l1033 --out "$out" >"$log" 2>&1
status=$?
cat "$log"
echo "start-message: the walk took $(( $(date +%s) - started )) s"
fail() { echo "start-message: $*" >&2; exit 1; }
answered=$(grep '^labdriver: [0-9]* message boxes answered' "$log")
# The place where each box must open, and the file it must name (another box may open there
# first: the name may be numbered).
while read -r place file; do
  box=$(sed -nE "s|^labdriver: a message at $place \((popup-message-$place(-[0-9]+)?)\): \".*$file.*|\1|p" "$log" | head -1)
  [ -n "$box" ] || fail "the driver did not answer a message at $place naming $file"
  [ -s "$out/$box-en.png" ] || fail "no picture $box-en.png"
  [[ " $answered " == *" $box "* ]] || fail "$box is not in the list of boxes answered"
done <<'PLACES'
start RivozorCfg/Rivozor.ini line [0-9]*: NVRPasswordKey
about RivozorSkin/about.bmp
group-modify DServer/DServer_en.ini
PLACES
[ "$status" -eq 0 ] || fail "status $status, not 0: the walk did not go on after the messages"
echo "start-message: each message was photographed where it opened and answered, and the walk went on to its end"
