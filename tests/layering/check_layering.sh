#!/usr/bin/env bash
# The walls between folders: every #include "folder/..." of a source tree checked against the
# table of allowed folder edges. The first breach is printed as "file:line: what" and fails.
#
#   check_layering.sh <table> <tree>
set -euo pipefail
table=$1
tree=$2

declare -A placed allowed
while IFS= read -r row || [ -n "$row" ]; do
  row=${row%%#*}
  [[ $row == *:* ]] || continue
  folder=${row%%:*}
  folder=${folder//[[:space:]]/}
  placed[$folder]=1
  for entry in ${row#*:}; do allowed["$folder $entry"]=1; done
done <"$table"

breach() {
  echo "$1" >&2
  echo "The table of allowed includes is $table." >&2
  exit 1
}

cd "$tree"
for dir in */; do
  folder=${dir%/}
  [ -e "$folder/CMakeCache.txt" ] && continue # a build tree
  if [ -z "${placed[$folder]:-}" ] &&
    [ -n "$(find "$folder" -type f \( -name '*.cpp' -o -name '*.h' \) -print -quit)" ]; then
    breach "$folder/: a folder with C++ files that the table does not place"
  fi
done

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/[^"]*"'
for folder in $(printf '%s\n' "${!placed[@]}" | sort); do
  [ -d "$folder" ] || continue
  while IFS=: read -r file line text; do
    header=${text#*\"}
    header=${header%%\"*}
    target=${header%%/*}
    [ "$target" = "$folder" ] && continue
    [ -n "${allowed["$folder $target"]:-}" ] && continue
    [ -n "${allowed["$folder $header"]:-}" ] && continue
    breach "$file:$line: $folder/ may not include $header"
  done < <(grep -rnE --include='*.cpp' --include='*.h' "$include" "$folder" |
    sort -t: -k1,1 -k2,2n)
done
