#!/usr/bin/env bash
# The release configuration, as the package is built (tests off), as package.deb configured it
# (its first tree): every compile command hardened as dpkg-buildflags would have it, fortified
# calls included, and no target of the tools, benchmarks or tests, which the package does not
# ship. It reads the tree's configuration, not what was built there.
#
#   check-release-build.sh TREE
set -euo pipefail

tree=$1
fail() { echo "check-release-build: $*" >&2; exit 1; }

[ -f "$tree/compile_commands.json" ] || fail "no release configuration in $tree"
grep -qx 'BUILD_TESTING:BOOL=OFF' "$tree/CMakeCache.txt" || fail "the tree in $tree builds the tests"
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$tree/CMakeCache.txt" || fail "the tree in $tree is not a release one"
commands=$(grep -c '"command"' "$tree/compile_commands.json")
[ "$commands" -gt 0 ] || fail "the release configuration has no compile commands"
for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong; do
  [ "$(grep '"command"' "$tree/compile_commands.json" | grep -c -- "$flag")" -eq "$commands" ] ||
    fail "a release compile command lacks $flag"
done
extras=$(ninja -C "$tree" -t targets all | grep -E '^(tools|bench|tests)/' || true)
[ -z "$extras" ] || fail "the package build makes what it does not ship: $(head -3 <<<"$extras")"
echo "check-release-build: $commands compile commands hardened and fortified, nothing built but what ships"
