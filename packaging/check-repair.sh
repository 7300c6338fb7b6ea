#!/usr/bin/env bash
# The repair advice followed as a user follows it, on the package installed from its file as the
# README installs it. In a throwaway root (an overlay over / in a mount namespace of its own,
# with no network, so that apt can fetch nothing and nothing reaches the real system), the
# program tells a damaged setting under /etc/rivozor and a damaged program file; each command
# its words give for a package installed from its file, copied as printed and run in the folder
# that holds the file, brings back what was deleted: the setting, removed by the command the
# words give (the damaged file itself, not the program folder's link), and the program itself
# beside the damaged file. The commands for a package from an apt source do
# the same once a folder of the throwaway root is its apt source. The manual page and
# docs/install.md give the same commands.
#
#   check-repair.sh SOURCE PACKAGE-FOLDER SCRATCH
set -euo pipefail

source=$1 packages=$2 scratch=$3
fail() { echo "check-repair: $*" >&2; exit 1; }

if [ -z "${RIVOZOR_REPAIR_ROOT:-}" ]; then
  if ! unshare --net --mount true 2>/dev/null; then
    echo "check-repair: no namespaces here (not root): the advice is not followed"
    exit 77
  fi
  debs=("$packages"/rivozor_*.deb)
  [ -f "${debs[0]}" ] || fail "no package in $packages"
  rm -rf "$scratch"
  mkdir -p "$scratch/root" "$scratch/layer"
  scratch=$(realpath "$scratch")
  cp "${debs[0]}" "$scratch/"
  exec unshare --net --mount env RIVOZOR_REPAIR_ROOT="$scratch/root" "$0" "$(realpath "$source")" "$scratch" "$scratch"
fi

# Inside the namespace: / laid over with a layer that ends with it.
root=$RIVOZOR_REPAIR_ROOT
mount --make-rprivate /
mount -t tmpfs -o size=2g tmpfs "$scratch/layer"
mkdir "$scratch/layer/upper" "$scratch/layer/work"
mount -t overlay overlay -o "lowerdir=/,upperdir=$scratch/layer/upper,workdir=$scratch/layer/work" "$root"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount -t tmpfs tmpfs "$root/tmp"
mount -t tmpfs tmpfs "$root/run"
deb=$(basename "$scratch"/rivozor_*.deb)
downloads=/root/Downloads
mkdir -p "$root$downloads"
cp "$scratch/$deb" "$root$downloads/"
# The package's own files, to compare what comes back with.
dpkg-deb -x "$scratch/$deb" "$scratch/shipped"
# A machine without sudo gets one that runs the command as it is: the test runs as root.
if ! chroot "$root" sh -c 'command -v sudo' >/dev/null; then
  printf '#!/bin/sh\nexec "$@"\n' >"$root/usr/local/bin/sudo"
  chmod 755 "$root/usr/local/bin/sudo"
fi
# in_root COMMAND...: COMMAND in the throwaway root, in the folder that holds the package file.
in_root() {
  chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive sh -c 'cd "$0" && exec "$@"' "$downloads" "$@"
}

# As the README installs it (without the recommended packages, which would be fetched).
in_root apt-get install -y --no-install-recommends "./$deb" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log"; fail "the package did not install from its file"; }
[ "$(in_root dpkg-query -W -f '${Status}' rivozor)" = "install ok installed" ] || fail "rivozor is not installed"

# The damage the program tells: a site's setting it cannot use, a language file that is no text.
setting=/etc/rivozor/RivozorCfg/Rivozor.ini
language=/usr/lib/rivozor/Lang/Rivozor/English.txt
program=/usr/lib/rivozor/Rivozor/Rivozor
echo "NVRPasswordKey=abc" >>"$root$setting"
printf 'IDS_OK == \xff\xfe\n' >>"$root$language"
mkdir -m 700 "$root/tmp/runtime"
chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root XDG_RUNTIME_DIR=/tmp/runtime QT_QPA_PLATFORM=offscreen \
  LC_ALL=C.UTF-8 timeout -s TERM 60 rivozor 2>"$scratch/rivozor.err" &
started=$!
told() { [ "$(grep -c 'to restore it' "$scratch/rivozor.err")" -ge 2 ]; }
until told || ! kill -0 "$started" 2>/dev/null; do sleep 0.2; done
kill -TERM "$started" 2>/dev/null || true
wait "$started" || true
cat "$scratch/rivozor.err"
# advice FILE: the words standard error ends FILE's message with.
advice() {
  local words
  words=$(grep -F "cannot use " "$scratch/rivozor.err" | grep -F "$1" | grep -o 'to restore it, .*' | head -n 1)
  [ -n "$words" ] || fail "the program gave no repair advice for $1"
  echo "$words"
}
# for_removal WORDS: the command the words give to remove the damaged file first.
for_removal() { sed -n 's/^to restore it, remove it with \(sudo rm .*\), then run .*/\1/p' <<<"$1"; }
# for_file WORDS: the command the words give for a package installed from its file.
for_file() {
  sed -E 's/^to restore it, (remove it with .*, then )?run:? //; s/ in the folder that holds the package file.*//' <<<"$1"
}
# for_source WORDS: the command the words give for a package from an apt source.
for_source() { sed -n 's/.*, or \(sudo .*\) where the package came from an apt source$/\1/p' <<<"$1"; }
setting_words=$(advice "$setting")
program_words=$(advice "$language")
removal=$(for_removal "$setting_words")
[ "$removal" = "sudo rm $setting" ] || fail "the setting's words do not remove $setting: $setting_words"

# run COMMAND: COMMAND as printed, in the folder that holds the package file, as a user pastes it.
run() {
  echo "check-repair: # $1"
  in_root bash -c "$1" >"$scratch/run.log" 2>&1 || { cat "$scratch/run.log"; fail "'$1' failed"; }
  cat "$scratch/run.log"
}
# restored PATH: PATH is back as the package ships it.
restored() {
  [ -f "$root$1" ] && cmp -s "$scratch/shipped$1" "$root$1" ||
    fail "$1 is not restored: $(grep -i 'not possible\|cannot' "$scratch/run.log" | head -n 1)"
}
run "$removal"
[ ! -e "$root$setting" ] || fail "'$removal' left $setting"
run "$(for_file "$setting_words")"
restored "$setting"
rm "$root$program"
run "$(for_file "$program_words")"
restored "$program"
restored "$language"
[ -z "$(in_root dpkg -V rivozor)" ] || fail "dpkg -V names files after the repair: $(in_root dpkg -V rivozor)"

for words in "$setting_words" "$program_words"; do
  [ -n "$(for_source "$words")" ] || fail "the words give no command for a package from an apt source: $words"
done
# The same package from an apt source (a folder of the throwaway root, its only source): the
# commands the words give for it, as printed, bring back the same files.
mkdir -p "$root/srv/rivozor"
cp "$scratch/$deb" "$root/srv/rivozor/"
in_root sh -c 'cd /srv/rivozor && dpkg-scanpackages . /dev/null >Packages 2>/dev/null'
rm -rf "$root/etc/apt/sources.list" "$root/etc/apt/sources.list.d"
mkdir "$root/etc/apt/sources.list.d"
echo "deb [trusted=yes] file:/srv/rivozor ./" >"$root/etc/apt/sources.list.d/rivozor.list"
in_root apt-get update >"$scratch/update.log" 2>&1 || { cat "$scratch/update.log"; fail "apt cannot read the source"; }
run "$removal"
run "$(for_source "$setting_words")"
restored "$setting"
rm "$root$program"
run "$(for_source "$program_words")"
restored "$program"

# The manual page (as root: no sudo) and docs/install.md say the same, for both kinds of package.
shown=$(MANWIDTH=80 in_root man -l /usr/share/man/man1/rivozor.1.gz 2>/dev/null | sed -z 's/[ \n]\+/ /g')
guide=$(sed -z 's/[ \n]\+/ /g' "$source/docs/install.md")
for command in "$removal" "$(for_file "$setting_words")" "$(for_file "$program_words")" \
  "$(for_source "$setting_words")" "$(for_source "$program_words")"; do
  grep -qF -- "${command#sudo }" <<<"$shown" || fail "the manual page does not say '${command#sudo }'"
  grep -qF -- "\`$command\`" <<<"$guide" || fail "docs/install.md does not say '$command'"
done
echo "check-repair: the commands for a package installed from its file and for one from an apt source" \
  "restored a deleted setting and program"
