#!/usr/bin/env bash
# The Debian package as it ships, as a Debian maintainer checks it: built in the release
# configuration as the README builds it, in two trees of the same sources at two paths, and made
# by cpack from each the same bytes, naming no folder of either; its dependencies computed from
# the libraries the program links, lintian silent but for the tags the README explains, its menu
# entry valid without a hint, its manual page readable at 80 columns, its binary hardened, every
# file under /etc/rivozor a configuration file linked from the program folder. Nothing is
# installed into the system: the package's files are extracted into a scratch root.
#
#   check-package.sh SOURCE SCRATCH
#
# The first tree is SOURCE, built in SCRATCH/release; the second a copy of its tracked and new
# files (not the ignored ones) at SCRATCH/second, its build folder at the same place beside its
# sources, so that ccache, based on the source folder, finds the first tree's compilations there.
# The sanitized builds cannot serve: the sanitizers keep the absolute names of the sources that
# CMake's batches include, whatever the prefix maps say.
set -euo pipefail

source=$(realpath "$1") scratch=$2
fail() { echo "check-package: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch/first-package" "$scratch/second-package"
scratch=$(realpath "$scratch")
# release TREE: TREE's release configuration, as the README builds the package, in
# TREE/<place of SCRATCH/release>.
place=$(realpath -m --relative-to="$source" "$scratch/release")
release() {
  local build
  build=$(realpath -m "$1/$place")
  mkdir -p "$build"
  cmake -S "$1" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >"$build.log" 2>&1 &&
    cmake --build "$build" >>"$build.log" 2>&1 || { tail -50 "$build.log"; fail "the release build in $1 failed"; }
}
# make_package BUILD FOLDER: cpack as the README runs it, without SOURCE_DATE_EPOCH.
make_package() {
  env -u SOURCE_DATE_EPOCH cpack --config "$1/CPackConfig.cmake" -G DEB -B "$2" >"$2/cpack.log" 2>&1 ||
    { cat "$2/cpack.log"; fail "cpack failed"; }
}
second=$scratch/second/tree/$(basename "$source")
[[ "$(realpath -m "$second/$place")" == "$scratch"/second/* ]] ||
  fail "no place for the second tree's build beside its sources ($place)"
mkdir -p "$second"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z -co --exclude-standard | { grep -zv "^${place%%/*}/" || true; } |
    tar -c --null --ignore-failed-read -T - -f - 2>/dev/null) | tar -x -C "$second" -f -
else
  tar -c -C "$source" --exclude="./${place%%/*}" -f - . | tar -x -C "$second" -f -
fi
release "$source"
release "$second"
make_package "$scratch/release" "$scratch/first-package"
make_package "$(realpath -m "$second/$place")" "$scratch/second-package"
debs=("$scratch"/first-package/rivozor_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no package"
# The package at SCRATCH, where package.settings takes it.
mv "${debs[0]}" "$scratch/"
deb=$scratch/$(basename "${debs[0]}")
cmp "$deb" "$scratch/second-package/$(basename "$deb")" || fail "the packages of two trees at two paths differ"
changed=$(dpkg-parsechangelog -l "$source/packaging/changelog" -STimestamp)
dated=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -t --full-time -v -f - ./usr/bin/rivozor | awk '{print $4 " " $5}')
[ "$(date -u -d "$dated" +%s)" = "$changed" ] || fail "the package's files are dated $dated, not by the changelog"
version=$(dpkg-parsechangelog -l "$source/packaging/changelog" -SVersion)
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] ||
  fail "the package is version $(dpkg-deb --field "$deb" Version), the changelog's latest entry $version"
dpkg-deb --info "$deb"
depends=$(dpkg-deb --field "$deb" Depends)
root=$scratch/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/lib/rivozor/Rivozor/Rivozor
# The program tells no user where it was built.
for folder in "$source" "$second" "$scratch"; do
  if strings "$program" | grep -F -- "$folder"; then fail "the program names the build machine's $folder"; fi
done

# Every library the program names is in a package the Depends line names, and so are the
# time-zone tables the program folder links to.
resolved=$(ldd "$program")
for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  # ldd gives a library as "name => path", the dynamic linker by its path alone.
  path=$(awk -v s="$soname" '$1 == s && $2 == "=>" {print $3; exit} $1 ~ ("/" s "$") {print $1; exit}' <<<"$resolved")
  [ -n "$path" ] || fail "ldd finds no $soname"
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
# The repair commands name the package's own file, as it is built.
file=$(basename "$deb")
for command in "dpkg -i --force-confmiss $file" 'dpkg -V rivozor' "dpkg -i $file" \
  'apt install --reinstall -o Dpkg::Options::=--force-confmiss rivozor' 'apt install --reinstall rivozor'; do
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
[ -z "$faults" ] || fail "lintian: $faults"
echo "check-package: $(basename "$deb") made the same from two trees; lintian, menu entry, manual page, hardening and" \
  "configuration files as wanted"
