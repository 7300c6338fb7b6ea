#!/usr/bin/env bash
# The Debian package of a build: made by cpack, its dependencies computed from the libraries the
# program links, its files extracted into a scratch root (nothing is installed into the system),
# its menu entry valid, and the extracted program started offscreen in a network namespace of
# its own (no interface but an unused loopback: its search sends nothing), where it runs until
# stopped.
#
#   check-package.sh BUILD SCRATCH
set -euo pipefail

build=$1 scratch=$2
fail() { echo "check-package: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
debs=("$scratch"/rivozor_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no package"
deb=${debs[0]}
dpkg-deb --info "$deb"
depends=$(dpkg-deb --field "$deb" Depends)
root=$scratch/root
dpkg-deb -x "$deb" "$root"

# Every library the program names is in a package the Depends line names.
program=$root/usr/lib/rivozor/Rivozor/Rivozor
resolved=$(ldd "$program")
for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  path=$(awk -v s="$soname" '$1 == s && $2 == "=>" {print $3}' <<<"$resolved")
  owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "${path#/usr}" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null) ||
    fail "no package holds $soname ($path)"
  package=${owner%%:*}
  tr ',' '\n' <<<"$depends" | awk '{print $1}' | grep -Fxq "$package" ||
    fail "Depends names no $package (for $soname): $depends"
done
[ "$(readlink -f "$root/usr/bin/rivozor")" = "$root/usr/lib/rivozor/Rivozor/Rivozor" ] ||
  fail "usr/bin/rivozor does not lead to the program"
desktop-file-validate --no-hints "$root/usr/share/applications/rivozor.desktop" || fail "the menu entry is not valid"
for size in 16 22 24 32 48 64 128 256; do
  [ "$(head -c 4 "$root/usr/share/icons/hicolor/${size}x${size}/apps/rivozor.png" | tail -c 3)" = "PNG" ] ||
    fail "no ${size}x${size} icon"
done

if ! unshare --net true 2>/dev/null; then
  echo "check-package: no network namespace here (not root): the extracted program is not started"
  exit 77
fi
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
status=0
HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_RUNTIME_DIR=$scratch/runtime QT_QPA_PLATFORM=offscreen \
  timeout -s TERM 10 unshare --net "$root/usr/bin/rivozor" 2>"$scratch/rivozor.err" || status=$?
cat "$scratch/rivozor.err" >&2
[ "$status" -eq 124 ] || fail "the extracted program ended by itself (status $status) instead of running"
if grep -q "$root" "$scratch/rivozor.err"; then fail "the extracted program reported its own files"; fi
echo "check-package: $(basename "$deb") made, its files valid, its program started"
