#!/usr/bin/env bash
# The Debian package of a build, as a Debian maintainer checks it: made by cpack, the same bytes
# when made again, its dependencies computed from the libraries the program links, lintian
# silent but for the tags the README explains, its menu entry valid without a hint, its manual
# page readable at 80 columns, its binary hardened, every file under /etc/rivozor a
# configuration file linked from the program folder. Nothing is installed into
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
mkdir -p "$scratch/again"
# make_package FOLDER: cpack as the README runs it, without SOURCE_DATE_EPOCH.
make_package() {
  env -u SOURCE_DATE_EPOCH cpack --config "$build/CPackConfig.cmake" -G DEB -B "$1" >"$1/cpack.log" 2>&1 ||
    { cat "$1/cpack.log"; fail "cpack failed"; }
}
make_package "$scratch"
debs=("$scratch"/rivozor_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no package"
deb=${debs[0]}
# Reproducible: a second package of the tree is the same bytes, its files dated by the
# changelog's latest entry.
make_package "$scratch/again"
cmp "$deb" "$scratch/again/$(basename "$deb")" || fail "two packages of one tree differ"
changed=$(dpkg-parsechangelog -l "$(dirname "$0")/changelog" -STimestamp)
dated=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -t --full-time -v -f - ./usr/bin/rivozor | awk '{print $4 " " $5}')
[ "$(date -u -d "$dated" +%s)" = "$changed" ] || fail "the package's files are dated $dated, not by the changelog"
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

# The manual page: man silent about it, and at a terminal's 80 columns no line wider and every
# command a reader copies whole on one line wherever it stands, neither hyphenated nor broken.
page=$root/usr/share/man/man1/rivozor.1.gz
warnings=$(man --warnings -l "$page" 2>&1 >/dev/null) || fail "man cannot show the manual page"
[ -z "$warnings" ] || fail "man --warnings: $warnings"
shown=$(MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null)
[ "$(LC_ALL=C.UTF-8 wc -L <<<"$shown")" -le 80 ] || fail "the manual page is wider than 80 columns"
joined=$(sed -z 's/\xe2\x80\x90\n *//g; s/[ \n]\+/ /g' <<<"$shown")
for command in 'apt install --reinstall -o Dpkg::Options::=--force-confmiss rivozor' 'dpkg -V rivozor' \
  'apt install --reinstall rivozor'; do
  whole=$(grep -oF -- "$command" <<<"$shown" | wc -l)
  [ "$whole" -gt 0 ] && [ "$whole" -eq "$(grep -oF -- "$command" <<<"$joined" | wc -l)" ] ||
    fail "the manual page breaks '$command' at 80 columns"
done
for section in 'EXIT STATUS' SIGNALS ENVIRONMENT NETWORK; do
  grep -qx "$section" <<<"$shown" || fail "the manual page has no $section"
done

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
echo "check-package: $(basename "$deb") made twice the same; lintian, menu entry, manual page, hardening and" \
  "configuration files as wanted"
