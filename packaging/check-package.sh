#!/usr/bin/env bash
# The Debian package of a build, as a Debian maintainer checks it: made by cpack, its
# dependencies computed from the libraries the program links, lintian silent but for the tags
# the README explains, its menu entry valid without a hint, its binary hardened, every file under
# /etc/rivozor a configuration file linked from the program folder. Nothing is installed into
# the system: the package's files are extracted into a scratch root.
#
#   check-package.sh BUILD SCRATCH [--sanitized]
#
# --sanitized: the build carries the sanitizers at -O0, where fortified calls cannot be had
# (lintian's hardening-no-fortify-functions); check-release-build.sh finds them in the release
# configuration.
set -euo pipefail

build=$1 scratch=$2 sanitized=${3:-}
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
program=$root/usr/lib/rivozor/Rivozor/Rivozor

# Every library the program names is in a package the Depends line names, and so are the
# time-zone tables the program folder links to.
resolved=$(ldd "$program")
for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  path=$(awk -v s="$soname" '$1 == s && $2 == "=>" {print $3}' <<<"$resolved")
  owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "${path#/usr}" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null) ||
    fail "no package holds $soname ($path)"
  package=${owner%%:*}
  tr ',' '\n' <<<"$depends" | awk '{print $1}' | grep -Fxq "$package" ||
    fail "Depends names no $package (for $soname): $depends"
done
tr ',' '\n' <<<"$depends" | awk '{print $1}' | grep -Fxq tzdata || fail "Depends names no tzdata: $depends"
for table in zone.tab iso3166.tab; do
  link=usr/lib/rivozor/Rivozor/NVRTimeZones/DefSrvSysVersion/$table
  [ -L "$root/$link" ] || fail "$link is not a link"
  [ "$(realpath -ms "/$(dirname "$link")/$(readlink "$root/$link")")" = "/usr/share/zoneinfo/$table" ] ||
    fail "$link does not lead to tzdata's $table"
done
[ "$(readlink -f "$root/usr/bin/rivozor")" = "$program" ] || fail "usr/bin/rivozor does not lead to the program"

# The settings: each file under etc/rivozor is a configuration file, and the program folder
# links to it by its installed, absolute path.
(cd "$root" && find etc -type f -printf '/%p\n' | sort) >"$scratch/etc-files"
[ -s "$scratch/etc-files" ] || fail "the package has no settings under /etc/rivozor"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | sort >"$scratch/conffiles"
diff "$scratch/etc-files" "$scratch/conffiles" || fail "the conffiles differ from the files under /etc"
while read -r conffile; do
  link=$root/usr/lib/rivozor/Rivozor/${conffile#/etc/rivozor/}
  [ "$(readlink "$link")" = "$conffile" ] || fail "the program folder has no link to $conffile"
done <"$scratch/conffiles"
[ -f "$root/usr/lib/rivozor/Rivozor/installed" ] || fail "the program folder has no installed mark"

desktop=$(desktop-file-validate "$root/usr/share/applications/rivozor.desktop" 2>&1) ||
  fail "the menu entry is not valid: $desktop"
[ -z "$desktop" ] || fail "desktop-file-validate: $desktop"
for size in 16 22 24 32 48 64 128 256; do
  [ "$(head -c 4 "$root/usr/share/icons/hicolor/${size}x${size}/apps/rivozor.png" | tail -c 3)" = "PNG" ] ||
    fail "no ${size}x${size} icon"
done
grep -q '^\.SH DIAGNOSTICS' <<<"$(zcat "$root/usr/share/man/man1/rivozor.1.gz")" || fail "no manual page"

# The packaged binary: a position-independent executable, its relocations read-only and bound
# at start, its functions with arrays guarded by the stack protector.
header=$(readelf -h "$program") dynamic=$(readelf -d "$program") segments=$(readelf -lW "$program")
imports=$(nm -D --undefined-only "$program")
grep -q 'Type:.*DYN' <<<"$header" || fail "the program is not a position-independent executable"
grep -q '(FLAGS_1).*PIE' <<<"$dynamic" || fail "the program is not marked PIE"
grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || fail "the program is not bound at start"
grep -q GNU_RELRO <<<"$segments" || fail "the program has no read-only relocations"
grep -q ' __stack_chk_fail' <<<"$imports" || fail "the program has no stack protector"

# lintian: no error, no warning, no hardening tag (lintian tells those as information).
lintian --display-info --tag-display-limit 0 --fail-on none "$deb" >"$scratch/lintian.log" 2>"$scratch/lintian.err" ||
  { cat "$scratch/lintian.err"; fail "lintian did not run"; }
cat "$scratch/lintian.log"
faults=$(grep -E '^(E|W): |^I: [^ ]+ hardening-' "$scratch/lintian.log" || true)
if [ "$sanitized" = --sanitized ]; then
  faults=$(grep -v '^I: [^ ]* hardening-no-fortify-functions ' <<<"$faults" || true)
fi
[ -z "$faults" ] || fail "lintian: $faults"
echo "check-package: $(basename "$deb") made; lintian, menu entry, hardening and configuration files as wanted"
