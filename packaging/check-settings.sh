#!/usr/bin/env bash
# A site's settings over the package's life, in scratch roots that dpkg manages (--root, the
# maintainer scripts run without chroot, as DPKG_ROOT tells them). A package shaped as 1.0.0 was
# (its settings real files in the program folder) is installed and one of its settings edited; an
# upgrade to this package that fails in its unpacking leaves 1.0.0 whole and nothing under
# /etc/rivozor; the upgrade, told to keep a site's files where dpkg would ask, keeps the edit in
# force under /etc/rivozor with the package's version beside it as .dpkg-dist, installs the
# untouched files as shipped and links the program folder to them; the program, with the scratch
# root's etc laid over /etc in a mount namespace of its own, reads the edit; with the edit undone
# it starts and runs, reporting none of its files; remove keeps /etc/rivozor, purge removes the
# package's files and keeps an administrator's own. A package shaped as 1.1.0 was (its settings
# configuration files under /etc/rivozor, the eighth time server the one it shipped) with an
# edited setting is upgraded alike. Nothing is installed into the system, and the program runs in
# a network namespace with no interface.
#
#   check-settings.sh SOURCE PACKAGE-FOLDER SCRATCH
set -euo pipefail

source=$1 packages=$2 scratch=$3
fail() { echo "check-settings: $*" >&2; exit 1; }

if ! unshare --net --mount true 2>/dev/null; then
  echo "check-settings: no namespaces here (not root): the package's life is not played"
  exit 77
fi
debs=("$packages"/rivozor_*.deb)
[ -f "${debs[0]}" ] || fail "no package in $packages"
deb=${debs[0]}

rm -rf "$scratch"
mkdir -p "$scratch"
# new_root FOLDER: an empty root that dpkg manages, where dpkg_root works from then on.
new_root() {
  root=$1
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
  touch "$root/var/lib/dpkg/status"
}
dpkg_root() {
  dpkg --root="$root" --force-script-chrootless --force-depends --log=/dev/null "$@" </dev/null >>"$scratch/dpkg.log" 2>&1
}
# upgrade: this package over the installed one, keeping a site's files where dpkg would ask.
upgrade() {
  dpkg_root --force-confdef --force-confold -i "$deb" || { cat "$scratch/dpkg.log"; fail "the upgrade failed"; }
  [ "$(dpkg-query --root="$root" -W -f '${Version}' rivozor)" = "$(dpkg-deb --field "$deb" Version)" ] ||
    fail "the upgrade did not install the package"
}
# kept_with_dist WHENCE: the site's edit in force in /etc/rivozor, the package's version beside it
# as .dpkg-dist and nothing else beside the settings; dpkg -V, as docs/install.md tells a site
# to check an installation, names the edited file only.
kept_with_dist() {
  local etc=$root/etc/rivozor/RivozorCfg leftovers verify
  cmp -s "$scratch/edited.ini" "$etc/Rivozor.ini" || fail "the site's edit is not in force in /etc/rivozor ($1)"
  cmp -s "$source/resources/RivozorCfg/Rivozor.ini" "$etc/Rivozor.ini.dpkg-dist" ||
    fail "the package's Rivozor.ini is not beside the site's as .dpkg-dist ($1)"
  leftovers=$(cd "$root/etc/rivozor" && find . -name '*.rivozor-*' -o -name '*.dpkg-*' | sort | tr '\n' ' ')
  [ "$leftovers" = "./RivozorCfg/Rivozor.ini.dpkg-dist " ] || fail "the upgrade left $leftovers($1)"
  verify=$(dpkg --root="$root" -V rivozor || true)
  [ "$verify" = "??5?????? c /etc/rivozor/RivozorCfg/Rivozor.ini" ] || fail "dpkg -V says: $verify ($1)"
}

# 1.0.0 as it was: the settings and the time-zone tables real files in the program folder.
new_root "$scratch/root"
settings=(RivozorCfg/Rivozor.ini DServer/DServer.xml DServer/DServer_en.ini DServer/DServer_zh.ini)
old=$scratch/old
program=usr/lib/rivozor/Rivozor
mkdir -p "$old/DEBIAN" "$old/$program/RivozorCfg" "$old/$program/DServer" "$old/$program/NVRTimeZones/DefSrvSysVersion"
for file in "${settings[@]}"; do cp "$source/resources/$file" "$old/$program/$file"; done
cp /usr/share/zoneinfo/zone.tab /usr/share/zoneinfo/iso3166.tab "$old/$program/NVRTimeZones/DefSrvSysVersion/"
cat >"$old/DEBIAN/control" <<CONTROL
Package: rivozor
Version: 1.0.0
Architecture: $(dpkg --print-architecture)
Maintainer: Rivozor maintainers <maintainers@rivozor.invalid>
Description: configuration client for network video recorders
 The settings files of the first package.
CONTROL
(cd "$old" && find usr -type f -exec md5sum {} + >DEBIAN/md5sums)
dpkg-deb -Zgzip --root-owner-group -b "$old" "$scratch/rivozor_1.0.0.deb" >/dev/null
dpkg_root -i "$scratch/rivozor_1.0.0.deb" || { cat "$scratch/dpkg.log"; fail "1.0.0 did not install"; }

# The site's edit: a password key of three characters, which the program tells at start.
echo "NVRPasswordKey=abc" >>"$root/$program/RivozorCfg/Rivozor.ini"
cp "$root/$program/RivozorCfg/Rivozor.ini" "$scratch/edited.ini"

# An upgrade whose unpacking fails (another package holds its manual page) is undone: 1.0.0 is
# installed as it was, its edited file whole, and /etc/rivozor holds nothing.
blocker=$scratch/blocker
mkdir -p "$blocker/DEBIAN" "$blocker/usr/share/man/man1"
echo "another package's page" >"$blocker/usr/share/man/man1/rivozor.1.gz"
sed 's/^Package: rivozor/Package: rivozor-blocker/; s/^Description: .*/Description: a file in the way/' \
  "$old/DEBIAN/control" >"$blocker/DEBIAN/control"
dpkg-deb -Zgzip --root-owner-group -b "$blocker" "$scratch/blocker.deb" >/dev/null
dpkg_root -i "$scratch/blocker.deb" || { cat "$scratch/dpkg.log"; fail "the blocker did not install"; }
if dpkg_root -i "$deb"; then fail "the upgrade over another package's file did not fail"; fi
dpkg_root -P rivozor-blocker || { cat "$scratch/dpkg.log"; fail "the blocker was not removed"; }
state=$(dpkg-query --root="$root" -W -f '${Version} ${Status}' rivozor)
[ "$state" = "1.0.0 install ok installed" ] || fail "the aborted upgrade left rivozor $state"
cmp -s "$scratch/edited.ini" "$root/$program/RivozorCfg/Rivozor.ini" || fail "the aborted upgrade lost the site's edit"
[ ! -e "$root/etc/rivozor" ] || fail "the aborted upgrade left $(cd "$root/etc" && find rivozor | tr '\n' ' ')"

upgrade
for file in "${settings[@]}"; do
  [ "$(readlink "$root/$program/$file")" = "/etc/rivozor/$file" ] || fail "$program/$file is no link to /etc/rivozor/$file"
done
for file in "${settings[@]:1}"; do
  cmp -s "$source/resources/$file" "$root/etc/rivozor/$file" || fail "/etc/rivozor/$file is not as shipped"
done
kept_with_dist "from 1.0.0"

# run SECONDS: the extracted program, offscreen, /etc with the scratch root's etc over it, in a
# network namespace of its own; ends when SECONDS pass or its standard error names its settings.
# Its runtime folder is in the temporary folder: under a deep build tree its socket there would
# not fit the 107 bytes of a socket's address.
run() {
  local seconds=$1 status=0 runtime
  mkdir -p "$scratch/home"
  runtime=$(mktemp -d)
  : >"$scratch/rivozor.err"
  HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen \
    timeout -s TERM "$seconds" unshare --net --mount sh -c '
      mount --make-rprivate / &&
      mount -t overlay overlay -o "lowerdir=$1/etc:/etc" /etc &&
      exec "$1/usr/bin/rivozor"' sh "$root" 2>"$scratch/rivozor.err" &
  local pid=$!
  until grep -q 'RivozorCfg/Rivozor.ini' "$scratch/rivozor.err" || ! kill -0 "$pid" 2>/dev/null; do sleep 0.2; done
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" || status=$?
  rm -rf "$runtime"
  cat "$scratch/rivozor.err" >&2
  return "$status"
}

run 60 || true
grep -q ' (a link to /etc/rivozor/RivozorCfg/Rivozor.ini): line [0-9]*: NVRPasswordKey= holds 3 characters' "$scratch/rivozor.err" ||
  fail "the program did not read the edit in /etc/rivozor/RivozorCfg/Rivozor.ini"

cp "$source/resources/RivozorCfg/Rivozor.ini" "$root/etc/rivozor/RivozorCfg/Rivozor.ini"
[ -z "$(dpkg --root="$root" -V rivozor)" ] || fail "dpkg -V names files of an installation as shipped"
status=0
run 10 || status=$?
[ "$status" -eq 124 ] || fail "the program ended by itself (status $status) instead of running"
if grep -q "$root" "$scratch/rivozor.err"; then fail "the program reported its own files"; fi

dpkg_root -r rivozor || { cat "$scratch/dpkg.log"; fail "remove failed"; }
[ ! -e "$root/usr/lib/rivozor" ] || fail "remove left the program folder"
cmp -s "$source/resources/RivozorCfg/Rivozor.ini" "$root/etc/rivozor/RivozorCfg/Rivozor.ini" ||
  fail "remove did not keep /etc/rivozor"
# Purge removes the package's files, dpkg's leftovers beside them and the folders left empty,
# and keeps what an administrator put there.
echo "a site's own note" >"$root/etc/rivozor/RivozorCfg/site-notes.txt"
for leftover in rivozor-copied rivozor-edited dpkg-old dpkg-dist; do
  cp "$root/etc/rivozor/RivozorCfg/Rivozor.ini" "$root/etc/rivozor/RivozorCfg/Rivozor.ini.$leftover"
done
cp "$root/etc/rivozor/DServer/DServer.xml" "$root/etc/rivozor/DServer/DServer.xml.dpkg-new"
dpkg_root -P rivozor || { cat "$scratch/dpkg.log"; fail "purge failed"; }
left=$(cd "$root/etc" && find rivozor | sort | tr '\n' ' ')
[ "$left" = "rivozor rivozor/RivozorCfg rivozor/RivozorCfg/site-notes.txt " ] ||
  fail "purge left $left in /etc, where only the administrator's own file should stay"

# 1.1.0 as it was: this package's files, its settings configuration files under /etc/rivozor, the
# eighth time server the NTP Pool's name that it shipped.
new_root "$scratch/root-1.1.0"
dpkg-deb -R "$deb" "$scratch/v110"
sed -i 's/^Version: .*/Version: 1.1.0/' "$scratch/v110/DEBIAN/control"
sed -i 's/^NTPServer8=.*/NTPServer8=pool.ntp.org/' "$scratch/v110/etc/rivozor/RivozorCfg/Rivozor.ini"
(cd "$scratch/v110" && find usr -type f -exec md5sum {} + >DEBIAN/md5sums)
dpkg-deb -Zgzip --root-owner-group -b "$scratch/v110" "$scratch/rivozor_1.1.0.deb" >/dev/null
dpkg_root -i "$scratch/rivozor_1.1.0.deb" || { cat "$scratch/dpkg.log"; fail "1.1.0 did not install"; }
echo "NVRPasswordKey=abc" >>"$root/etc/rivozor/RivozorCfg/Rivozor.ini"
cp "$root/etc/rivozor/RivozorCfg/Rivozor.ini" "$scratch/edited.ini"
upgrade
kept_with_dist "from 1.1.0"
echo "check-settings: the edits of 1.0.0 and 1.1.0 kept in force in /etc/rivozor beside the new version and read," \
  "an aborted upgrade undone; remove keeps them, purge removes them and keeps an administrator's own file"
