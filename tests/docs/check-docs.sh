#!/usr/bin/env bash
# What the project's documents say that can be checked without judging their prose: every
# relative link (and the heading it points at) and every path of the checkout they name exists,
# and the two commands the README gives are the scripts that start the client and that CI runs.
#
#   check-docs.sh SOURCE
set -euo pipefail

source=$1
cd "$source"
faults=0
fault() { echo "check-docs: $*" >&2; faults=$((faults + 1)); }

documents=(README.md docs/*.md)
[ -f docs/install.md ] || fault "docs/install.md is missing"

# The checkout's own top-level names: a path that begins with one of them is the checkout's.
# Build trees and anything else untracked lie outside what the documents may point at.
declare -A top=()
if names=$(git ls-files 2>/dev/null | cut -d/ -f1 | sort -u) && [ -n "$names" ]; then
  while read -r name; do top[$name]=1; done <<<"$names"
else
  for name in * .[!.]*; do [ "$name" = build ] || top[$name]=1; done
fi

# has_anchor FILE FRAGMENT: FILE has a heading whose fragment, as the usual renderers make it
# (lower case, punctuation dropped, spaces as hyphens), is FRAGMENT. Each file is read once.
declare -A anchors=() read_for_anchors=()
has_anchor() {
  local heading
  if [ -z "${read_for_anchors[$1]:-}" ]; then
    read_for_anchors[$1]=1
    while IFS= read -r heading; do
      heading=${heading,,}
      heading=${heading//[^a-z0-9 _-]/}
      anchors[$1#${heading// /-}]=1
    done < <(sed -n 's/^#\{1,6\} //p' "$1")
  fi
  [ -n "${anchors[$1#$2]:-}" ]
}

for document in "${documents[@]}"; do
  folder=$(dirname "$document")
  # Links: [text](target), without those that leave the checkout.
  while read -r target; do
    case $target in
      http://* | https://* | mailto:*) continue ;;
    esac
    path=${target%%#*}
    fragment=${target#"$path"}
    fragment=${fragment#\#}
    file=$document
    if [ -n "$path" ]; then
      file=$folder/$path
      [ -e "$file" ] || { fault "$document links to $target: no such file"; continue; }
    fi
    if [ -n "$fragment" ] && ! has_anchor "$file" "$fragment"; then
      fault "$document links to $target: no such heading"
    fi
  done < <(grep -o '\](\([^)]*\))' "$document" | sed 's/^](\(.*\))$/\1/')

  # Paths of the checkout named in code, or as the first word of a command line.
  while read -r word; do
    word=${word%%[ ,:;]*}
    first=${word%%/*}
    [ "$first" != "$word" ] || [ -f "$word" ] || continue
    [ -n "$first" ] && [ -n "${top[$first]:-}" ] || continue
    [ -e "$word" ] || fault "$document names $word: no such file or folder"
  done < <(grep -o '`[^`]*`' "$document" | tr -d '`'; sed -n 's/^    \([^ ].*\)$/\1/p' "$document" | sed 's/^(cd [^ ]* && //')
done

# The README's two commands: the first block under "Two commands".
commands=$(awk '/^## Two commands/ { on = 1; next } /^## / { on = 0 } on && /^    [^ ]/ { print $1 }' README.md)
[ "$(wc -l <<<"$commands")" -eq 2 ] || fault "the README's two commands are not two: $commands"
for command in $commands; do
  [ -f "$command" ] && [ -x "$command" ] || fault "the README's command $command is no executable file"
done
# CI runs the test command: .ci/run executes it, and the README gives it.
ci=$(sed -n 's/^exec .* \(scripts\/[^ ]*\).*$/\1/p' .ci/run)
[ -n "$ci" ] || fault ".ci/run executes no script of scripts/"
grep -qxF -- "$ci" <<<"$commands" || fault "the README's commands do not give $ci, which .ci/run runs"
# The start command is the one that starts the client.
grep -qxF scripts/run.sh <<<"$commands" || fault "the README's commands do not give scripts/run.sh"
# An option the documents give a script is one the script takes.
for document in "${documents[@]}"; do
  while read -r script option; do
    [ -f "$script" ] || continue
    grep -qF -- "$option" "$script" || fault "$document gives $script $option, which $script does not take"
  done < <(grep -oh '`scripts/[^` ]* --[a-z-]*' "$document" | tr -d '`' | sort -u)
done

if [ "$faults" -ne 0 ]; then
  echo "check-docs: $faults faults" >&2
  exit 1
fi
echo "check-docs: ${#documents[@]} documents: links, paths and the README's commands hold"
