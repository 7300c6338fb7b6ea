#!/usr/bin/env bash
# The release configuration, as the package is built (tests off), configured only, nothing
# built: every compile command hardened as dpkg-buildflags would have it, fortified calls
# included, and no target of the tools, benchmarks or tests, which the package does not ship.
#
#   check-release-build.sh SOURCE SCRATCH
set -euo pipefail

source=$1 scratch=$2
fail() { echo "check-release-build: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
cmake -S "$source" -B "$scratch" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >"$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log"; fail "the release configuration failed"; }
commands=$(grep -c '"command"' "$scratch/compile_commands.json")
[ "$commands" -gt 0 ] || fail "the release configuration has no compile commands"
for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong; do
  [ "$(grep '"command"' "$scratch/compile_commands.json" | grep -c -- "$flag")" -eq "$commands" ] ||
    fail "a release compile command lacks $flag"
done
extras=$(ninja -C "$scratch" -t targets all | grep -E '^(tools|bench|tests)/' || true)
[ -z "$extras" ] || fail "the package build makes what it does not ship: $(head -3 <<<"$extras")"
echo "check-release-build: $commands compile commands hardened and fortified, nothing built but what ships"
