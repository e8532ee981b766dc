#!/usr/bin/env bash
# The accuracy goals on the small set of songs rendered at test time (sox, fluidsynth), against
# the program that was built: $1 the accuracy script, $2 the program, then its further options.
set -euo pipefail
script="$1"
program="$2"
shift 2
exec /usr/bin/python3 "$script" --quick "$@" "$program"
