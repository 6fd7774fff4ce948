#!/usr/bin/env bash
# Runs quorvane-check with every check on each example circuit that has a
# NAME.verdicts file and compares its output with that file, then checks the
# exit status: 1 when some verdict is "FALSE PROPERTY!", 0 otherwise. The
# circuits are copied first, since loading and checking write files next to
# them.
# Usage: check_examples.sh QUORVANE_CHECK EXAMPLES_DIR
set -euo pipefail
program=$(realpath "$1")
examples=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-examples.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
count=0
for expected in "$examples"/*.verdicts; do
  name=$(basename "$expected" .verdicts)
  cp "$examples/$name.blif" "$work/"
  status=0
  (cd "$work" && "$program" --quiet --check all "$name.blif") >"$work/$name.out" 2>"$work/$name.err" || status=$?
  want_status=0
  grep -q 'FALSE PROPERTY!' "$expected" && want_status=1
  if ! diff -u "$expected" "$work/$name.out"; then
    echo "FAIL: $name: verdicts differ" >&2
    failures=$((failures + 1))
  elif [[ $status -ne $want_status ]]; then
    echo "FAIL: $name: exit status $status, expected $want_status" >&2
    failures=$((failures + 1))
  elif [[ -s $work/$name.err ]]; then
    echo "FAIL: $name: messages on the error stream:" >&2
    cat "$work/$name.err" >&2
    failures=$((failures + 1))
  fi
  count=$((count + 1))
done
((count > 0)) || { echo "FAIL: no example with a .verdicts file in $examples" >&2; exit 1; }
echo "$count examples, $failures failing"
((failures == 0))
