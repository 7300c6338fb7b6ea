#!/usr/bin/env bash
# The client as a Debian user runs it: the build installed (cmake --install) into a scratch
# prefix, the prefix then mounted read-only (root passes over mode bits), the client run as a
# user whose home is a scratch folder. Runs inside `scripts/netlab demo 1`, whose client
# namespace is a mount namespace of its own, so the read-only mount ends with it.
#
#   installed-client.sh BUILD LABDRIVER SCRATCH
#
# Passes when: the installed `rivozor` starts and runs until stopped; the driver, running the
# client from the installed program folder, lists the NVR, stores the language chosen in the
# language popup under the home and writes nothing else there while the analysis page shows its
# live picture for a few seconds; the next start takes that language; and nothing under the
# prefix changed.
set -euo pipefail

build=$1 driver=$2 scratch=$3
fail() { echo "installed-client: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch/prefix" "$scratch/home" "$scratch/pictures"
prefix=$scratch/prefix program=$scratch/prefix/lib/rivozor/Rivozor
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" || { cat "$scratch/install.log"; fail "the install failed"; }
[ "$(readlink -f "$prefix/bin/rivozor")" = "$program/Rivozor" ] || fail "bin/rivozor does not lead to the program"
for entry in RivozorCfg/RivozorCfg.xml RivozorSkin/wait.gif NVRTimeZones/DefSrvSysVersion/zone.tab DServer/DServer.xml \
             ../Lang/Rivozor/Language.xml; do
  [ -f "$program/$entry" ] || fail "the install lacks $entry"
done

listing() { (cd "$prefix" && find . -printf '%y %m %s %T@ %p\n' | sort); }
listing >"$scratch/before"
mount --bind "$prefix" "$prefix"
mount -o remount,bind,ro "$prefix"
if touch "$program/written" 2>/dev/null; then fail "the prefix is not read-only"; fi

export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config
store=$XDG_CONFIG_HOME/rivozor
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT

# The installed program itself, by its command: it starts and runs until it is stopped,
# reporting none of its files.
status=0
XDG_RUNTIME_DIR=$runtime timeout -s TERM 10 "$prefix/bin/rivozor" 2>"$scratch/rivozor.err" || status=$?
cat "$scratch/rivozor.err" >&2
[ "$status" -eq 124 ] || fail "the installed rivozor ended by itself (status $status) instead of running"
if grep -q "$prefix" "$scratch/rivozor.err"; then fail "the installed rivozor reported its own files"; fi

walk() {
  local log=$scratch/walk-$1.log
  shift
  if ! "$driver" --program-folder "$program" --out "$scratch/pictures" "$@" >"$log" 2>&1; then
    cat "$log"
    fail "the walk $log failed"
  fi
  cat "$log"
}

walk first --choose-language 2052 --hold-analysis 3
grep -q "^  .*${RIVOZOR_LAB_PEER_ADDRS%% *}" "$scratch/walk-first.log" || fail "the NVR was not listed"
[ "$(cat "$store/RivozorCfg/LangID.ini" 2>/dev/null)" = "LANGID=2052" ] || fail "no language choice under the home"
written=$(cd "$store" && find . -type f | sort | tr '\n' ' ')
[ "$written" = "./RivozorCfg/LangID.ini " ] || fail "written under the home besides the language choice: $written"
walk second
grep -q "the client started in language 2052" "$scratch/walk-second.log" || fail "the next start did not take the stored language"

listing >"$scratch/after"
diff "$scratch/before" "$scratch/after" || fail "something under the prefix changed"
echo "installed-client: the installed client kept its files under the home and left the prefix as installed"
