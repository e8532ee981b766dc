#!/bin/bash
# A table row that leaves out a field is a compile error: each case of incomplete_rows.cpp must
# be refused, and the same file without a case must compile (so the refusals are the rows').
set -u
compiler=$1
source_dir=$2
file="$source_dir/tests/formats/incomplete_rows.cpp"
compile() { "$compiler" -std=c++20 -fsyntax-only -I "$source_dir" "$@" "$file" 2>&1; }
if ! out=$(compile); then
  echo "incomplete_rows.cpp does not compile without a case:"; echo "$out"; exit 1
fi
status=0
for case in ROW_WITHOUT_CHECK ROW_WITH_TAG_MISSING FORMAT_WITHOUT_DIFFICULTY; do
  if out=$(compile "-DQUILLFORGE_$case"); then
    echo "a row with $case compiles"; status=1
  elif ! grep -q "Required" <<<"$out"; then
    echo "a row with $case fails for another reason:"; echo "$out"; status=1
  fi
done
exit $status
