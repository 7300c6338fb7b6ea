#!/usr/bin/env bash
# check-docs.sh finds each fault it is for: in a scratch copy of the checkout's documents and
# scripts (the rest linked), each row of the table breaks one thing, and the check must fail
# naming it; the copy left whole must pass.
#
#   check-docs-faults.sh SOURCE
set -uo pipefail

source=$1
check=$(dirname "$0")/check-docs.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

mkdir "$scratch/whole"
for name in "$source"/* "$source"/.ci; do
  case ${name##*/} in
    README.md | docs | scripts | .ci) cp -r "$name" "$scratch/whole/" ;;
    build) ;;
    *) ln -s "$name" "$scratch/whole/${name##*/}" ;;
  esac
done
# copy: a fresh scratch checkout in $scratch/tree.
copy() { rm -rf "$scratch/tree" && cp -a "$scratch/whole" "$scratch/tree"; }

# Each row: what is broken | the command that breaks it (run in the copy) | words the check must say.
rows=(
  "a link to a missing file|echo '[more](docs/gone.md)' >>README.md|links to docs/gone.md: no such file"
  "a link to a missing heading|echo '[more](install.md#no-such-part)' >>docs/using.md|links to install.md#no-such-part: no such heading"
  "a missing path of the checkout|echo 'See \`tests/docs/gone.sh\`.' >>docs/developing.md|names tests/docs/gone.sh: no such file"
  "a test command CI does not run|sed -i 's#^    scripts/test.sh #    scripts/install-deps.sh #' README.md|do not give scripts/test.sh, which .ci/run runs"
  "a start command that cannot run|chmod -x scripts/run.sh|command scripts/run.sh is no executable file"
  "an option a script does not take|echo 'Run \`scripts/run.sh --wan\`.' >>README.md|gives scripts/run.sh --wan, which scripts/run.sh does not take"
)

copy
if ! output=$(cd "$scratch/tree" && "$check" "$scratch/tree" 2>&1); then
  echo "check-docs-faults: the whole copy fails: $output" >&2
  exit 1
fi
for row in "${rows[@]}"; do
  IFS='|' read -r what breaks says <<<"$row"
  copy
  (cd "$scratch/tree" && eval "$breaks")
  if output=$("$check" "$scratch/tree" 2>&1); then
    echo "check-docs-faults: $what passed the check" >&2
    failures=$((failures + 1))
  elif ! grep -qF -- "$says" <<<"$output"; then
    echo "check-docs-faults: $what failed without saying '$says': $output" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "check-docs-faults: ${#rows[@]} faults found, each named"
