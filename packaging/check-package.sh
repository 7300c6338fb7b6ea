#!/usr/bin/env bash
# The Debian package as it ships, as a Debian maintainer checks it: built in the release
# configuration as the README builds it, without a compiler's or linker's warning, in two trees
# of the same sources at two paths, and made by cpack from each the same bytes, naming no folder
# of either, whatever the files its links lead to hold on the builder; its Installed-Size what
# Debian's tools count for its own files (a link as a link); its dependencies computed from the
# libraries the program links, lintian silent, its menu entry valid without a hint, its manual
# page readable at 80 columns, its binary hardened, every file under /etc/rivozor a
# configuration file linked from the program folder. Nothing is installed into the system: the
# package's files are extracted into a scratch root.
#
#   check-package.sh SOURCE SCRATCH
#
# The first tree is SOURCE, built in SCRATCH/release; the second a copy of its tracked and new
# files (not the ignored ones) at SCRATCH/second, its build folder at the same place beside its
# sources, so that ccache, based on the source folder, finds the first tree's compilations there.
# The sanitized builds cannot serve: the sanitizers keep the absolute names of the sources that
# CMake's batches include, whatever the prefix maps say. The second package is made in a private
# mount namespace where the builder's files that the package's links name (under /etc/rivozor,
# tzdata's tables) hold other bytes; where the machine allows no such namespace the test says so
# and makes it as the first.
set -euo pipefail

source=$(realpath "$1") scratch=$2
fail() { echo "check-package: $*" >&2; exit 1; }
# A line as each step ends, with the seconds since the start: a slow machine shows where it stands.
step() { echo "check-package: $* ($SECONDS s)"; }
# progressing LOG COMMAND...: COMMAND, its output added to LOG, failed once LOG has not grown for
# ten minutes. A build tells each step it ends, so a step is bounded by its own progress, not the
# whole by its total.
progressing() {
  local log=$1 pid size=-1 now still=0
  shift
  setsid "$@" >>"$log" 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    sleep 1
    now=$(stat -c %s "$log")
    if [ "$now" != "$size" ]; then
      size=$now still=0
    elif [ "$((still += 1))" -ge 600 ]; then
      kill -- "-$pid" 2>/dev/null
      wait "$pid"
      echo "check-package: nothing done for 600 s: $*" >>"$log"
      return 1
    fi
  done
  wait "$pid"
}

rm -rf "$scratch"
mkdir -p "$scratch/first-package" "$scratch/second-package" "$scratch/cover"
scratch=$(realpath "$scratch")
# release TREE: TREE's release configuration, as the README builds the package, in
# TREE/<place of SCRATCH/release>. ccache keeps the hashes of the headers it has read: a
# compilation it serves then costs a lookup, not the hashing of every header (the precompiled one
# is 60 MB) it includes.
export CCACHE_INODECACHE=true
place=$(realpath -m --relative-to="$source" "$scratch/release")
release() {
  local build
  build=$(realpath -m "$1/$place")
  mkdir -p "$build"
  : >"$build.log"
  progressing "$build.log" cmake -S "$1" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF ||
    { tail -50 "$build.log"; fail "the release configuration in $1 failed"; }
  step "configured the release build in $1"
  progressing "$build.log" cmake --build "$build" || { tail -50 "$build.log"; fail "the release build in $1 failed"; }
  step "built the release in $1"
  # Silent, as a Debian build log should be: a compiler's or linker's warning (ccache gives again
  # those of a compilation it serves) fails the package.
  if grep -q 'warning:' "$build.log"; then
    grep -B 12 -A 3 'warning:' "$build.log" | cut -c 1-400
    fail "the release build in $1 warns (above; the whole log is $build.log)"
  fi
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
# elsewhere TARGETS COMMAND...: COMMAND in a private mount namespace where each file TARGETS names
# holds 300,000 other bytes: the deepest of its folders that the builder has is covered by an
# overlay kept in memory, so that the builder's own files stay as they are.
elsewhere() {
  unshare -m --propagation private bash -euo pipefail -c '
    targets=$1 cover=$2
    shift 2
    mount -t tmpfs rivozor-cover "$cover"
    folders=()
    while read -r target; do
      folder=$(dirname "$target")
      while [ ! -d "$folder" ]; do folder=$(dirname "$folder"); done
      folders+=("$folder")
    done <"$targets"
    printf "%s\n" "${folders[@]}" | sort -u | while read -r folder; do
      mkdir -p "$cover/$folder/upper" "$cover/$folder/work"
      mount -t overlay rivozor-cover -o "lowerdir=$folder,upperdir=$cover/$folder/upper,workdir=$cover/$folder/work" "$folder"
    done
    while read -r target; do
      mkdir -p "$(dirname "$target")"
      head -c 300000 /dev/zero | tr "\0" "#" >"$target"
    done <"$targets"
    "$@"' elsewhere "$@"
}
# Whether the machine allows a private mount namespace with an overlay (it takes root).
namespaces() {
  local probe=$scratch/cover
  unshare -m --propagation private sh -c "mount -t tmpfs rivozor-probe '$probe' && mkdir '$probe/l' '$probe/u' '$probe/w' &&
    mount -t overlay rivozor-probe -o 'lowerdir=$probe/l,upperdir=$probe/u,workdir=$probe/w' '$probe/l'" 2>/dev/null
}
export -f fail make_package

release "$source"
release "$second"
make_package "$scratch/release" "$scratch/first-package"
step "made the first package"
debs=("$scratch"/first-package/rivozor_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no package"
# The package at SCRATCH, where package.settings takes it.
mv "${debs[0]}" "$scratch/"
deb=$scratch/$(basename "${debs[0]}")
root=$scratch/root
dpkg-deb -x "$deb" "$root"
# The second tree's package is made while the builder's files that the package's links name hold
# other bytes (every absolute link's target, as /etc/rivozor's, and every relative link's that is
# no file of the package, as tzdata's tables): it must not change.
(cd "$root" && find . -type l -printf '%P\n') | while read -r link; do
  text=$(readlink "$root/$link")
  if [[ "$text" == /* ]]; then
    echo "$text"
  else
    target=$(realpath -ms "/$(dirname "$link")/$text")
    [ -e "$root$target" ] || echo "$target"
  fi
done | sort -u >"$scratch/link-targets"
grep -q '^/etc/rivozor/' "$scratch/link-targets" || fail "the package has no link to /etc/rivozor"
if namespaces; then
  elsewhere "$scratch/link-targets" "$scratch/cover" make_package "$(realpath -m "$second/$place")" "$scratch/second-package"
else
  echo "check-package: no private mount namespace here: the second package is made with the builder's" \
    "$(tr '\n' ' ' <"$scratch/link-targets")as they are, not with other bytes in them"
  make_package "$(realpath -m "$second/$place")" "$scratch/second-package"
fi
cmp "$deb" "$scratch/second-package/$(basename "$deb")" ||
  { diff <(dpkg-deb --info "$deb") <(dpkg-deb --info "$scratch/second-package/$(basename "$deb")") || true
    fail "the packages of two trees at two paths differ, the second made while its links' targets held other bytes"; }
step "made the second package, the same bytes"
# Installed-Size as Debian's tools count the package's own files: a regular file, or a link by its
# target's text, in KiB rounded up; 1 KiB for anything else.
counted=$(dpkg-deb -c "$deb" | LC_ALL=C awk '
  /^-/ { kib += int(($3 + 1023) / 1024); next }
  /^l/ { target = $0; sub(/^.* -> /, "", target); kib += int((length(target) + 1023) / 1024); next }
  { kib += 1 }
  END { print kib }')
[ "$(dpkg-deb --field "$deb" Installed-Size)" = "$counted" ] ||
  fail "the package's Installed-Size is $(dpkg-deb --field "$deb" Installed-Size), its files count $counted KiB"
changed=$(dpkg-parsechangelog -l "$source/packaging/changelog" -STimestamp)
dated=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -t --full-time -v -f - ./usr/bin/rivozor | awk '{print $4 " " $5}')
[ "$(date -u -d "$dated" +%s)" = "$changed" ] || fail "the package's files are dated $dated, not by the changelog"
version=$(dpkg-parsechangelog -l "$source/packaging/changelog" -SVersion)
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] ||
  fail "the package is version $(dpkg-deb --field "$deb" Version), the changelog's latest entry $version"
dpkg-deb --info "$deb"
depends=$(dpkg-deb --field "$deb" Depends)
program=$root/usr/lib/rivozor/Rivozor/Rivozor
# The program tells no user where it was built.
for folder in "$source" "$second" "$scratch"; do
  if strings "$program" | grep -F -- "$folder"; then fail "the program names the build machine's $folder"; fi
done

# Every library the program names is in a package the Depends line names, and so are the
# time-zone tables the program folder links to and the families that stand in for its faces.
resolved=$(ldd "$program")
declare -A paths
for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  # ldd gives a library as "name => path", the dynamic linker by its path alone.
  paths[$soname]=$(awk -v s="$soname" '$1 == s && $2 == "=>" {print $3; exit} $1 ~ ("/" s "$") {print $1; exit}' <<<"$resolved")
  [ -n "${paths[$soname]}" ] || fail "ldd finds no $soname"
done
# One search of dpkg's database for them all, each as ldd names it and with /usr and without.
# A path that a package diverts (Debian 13's libc6 diverts its dynamic linker's) is also told
# as "diversion by PACKAGE from: PATH", which names no owner.
owners=$(for path in "${paths[@]}"; do printf '%s\n' "$path" "${path#/usr}" "/usr$path"; done |
  xargs dpkg -S 2>/dev/null || true)
for soname in "${!paths[@]}"; do
  path=${paths[$soname]}
  owner=$(awk -F': ' -v a="$path" -v b="${path#/usr}" -v c="/usr$path" \
    '$1 !~ /^diversion by / && ($2 == a || $2 == b || $2 == c) {print $1; exit}' <<<"$owners")
  [ -n "$owner" ] || fail "no package holds $soname ($path)"
  package=${owner%%:*}
  tr ',' '\n' <<<"$depends" | awk '{print $1}' | grep -Fxq "$package" ||
    fail "Depends names no $package (for $soname): $depends"
done
for package in tzdata fonts-crosextra-carlito fonts-liberation2; do
  tr ',' '\n' <<<"$depends" | awk '{print $1}' | grep -Fxq "$package" || fail "Depends names no $package: $depends"
done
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
for command in 'rm /etc/rivozor/RivozorCfg/Rivozor.ini' "dpkg -i --force-confmiss $file" 'dpkg -V rivozor' "dpkg -i $file" \
  'apt install --reinstall -o Dpkg::Options::=--force-confmiss rivozor' 'apt install --reinstall rivozor'; do
  whole=$(grep -oF -- "$command" <<<"$shown" | wc -l)
  [ "$whole" -gt 0 ] && [ "$whole" -eq "$(grep -oF -- "$command" <<<"$joined" | wc -l)" ] ||
    fail "the manual page breaks '$command' at 80 columns"
done
# Nor is a name hyphenated across two lines: a word of capitals and underscores (a variable, a
# section), or one with a slash, a tilde, an underscore or a dot inside (a path, a file).
broken=$(LC_ALL=C awk '
  pending != "" {
    split($0, first, " "); word = pending first[1]; pending = ""
    if ((word ~ /[A-Z_][A-Z_]/ && word !~ /[a-z]/) || word ~ /[\/~_]/ || word ~ /[A-Za-z][.][A-Za-z]/) print word
  }
  /\xe2\x80\x90$/ { n = split($0, words, " "); pending = substr(words[n], 1, length(words[n]) - 3) }' <<<"$shown")
[ -z "$broken" ] || fail "the manual page hyphenates at 80 columns: $(tr '\n' ' ' <<<"$broken")"
for section in 'EXIT STATUS' SIGNALS ENVIRONMENT NETWORK; do
  grep -qx "$section" <<<"$shown" || fail "the manual page has no $section"
done

# The packaged binary: a position-independent executable, its relocations read-only and bound
# at start, its functions with arrays guarded by the stack protector, stripped of the compilers' notes.
header=$(readelf -h "$program") dynamic=$(readelf -d "$program") segments=$(readelf -lW "$program")
sections=$(readelf -SW "$program")
imports=$(nm -D --undefined-only "$program")
grep -q 'Type:.*DYN' <<<"$header" || fail "the program is not a position-independent executable"
grep -q '(FLAGS_1).*PIE' <<<"$dynamic" || fail "the program is not marked PIE"
grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || fail "the program is not bound at start"
grep -q GNU_RELRO <<<"$segments" || fail "the program has no read-only relocations"
grep -q ' __stack_chk_fail' <<<"$imports" || fail "the program has no stack protector"
! grep -q ' \.comment ' <<<"$sections" || fail "the program keeps the compilers' .comment section, which Debian strips"

# lintian: no error, no warning, no hardening tag (lintian tells those as information).
lintian --display-info --tag-display-limit 0 --fail-on none "$deb" >"$scratch/lintian.log" 2>"$scratch/lintian.err" ||
  { cat "$scratch/lintian.err"; fail "lintian did not run"; }
cat "$scratch/lintian.log"
step "lintian ran"
faults=$(grep -E '^(E|W): |^I: [^ ]+ hardening-' "$scratch/lintian.log" || true)
[ -z "$faults" ] || fail "lintian: $faults"
echo "check-package: $(basename "$deb") made the same from two trees; lintian, menu entry, manual page, hardening and" \
  "configuration files as wanted"
