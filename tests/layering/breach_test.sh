#!/usr/bin/env bash
# The layering check fails on the fixture tree's planted include across a wall (storage/ reaching
# up into ui/) and names its file and line first.
#   breach_test.sh <check script> <table> <fixture tree>
set -uo pipefail
output=$(bash "$1" "$2" "$3" 2>&1)
status=$?
expected='storage/chart_writer.cpp:5: storage/ may not include ui/window.h'
if [ "$status" -ne 1 ] || [ "$(head -n 1 <<<"$output")" != "$expected" ]; then
  printf 'Expected exit status 1 and first line\n  %s\ngot status %s and\n%s\n' \
    "$expected" "$status" "$output"
  exit 1
fi
