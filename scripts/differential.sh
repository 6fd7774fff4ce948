#!/usr/bin/env bash
# The longer differential run of the property checks: every check on every
# output of many random circuits against the explicit-state reference, every
# reported path replayed, by each engine in turn (the explicit checks, the
# symbolic engine, the SAT engine). Prints each disagreement and a closing
# count line per engine and chunk of circuits.
# Usage: scripts/differential.sh [build-dir] [circuits] [first-seed]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
circuits=${2:-10000}
first=${3:-100001}
chunk=1000  # circuits per process, so progress shows as the run goes

[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target check_differential symbolic_tests sat_tests -j "$(nproc)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for ((start = first; start < first + circuits; start += chunk)); do
  count=$((first + circuits - start < chunk ? first + circuits - start : chunk))
  if ! "$build/tests/check/check_differential" "$start" "$count" "$work"; then
    status=1
  fi
  for engine in symbolic sat; do
    if ! QUORVANE_DIFFERENTIAL_SEEDS="$start:$count" "$build/tests/$engine/${engine}_tests" \
        --gtest_filter="${engine}_differential.*" --gtest_brief=1; then
      status=1
    fi
    echo "$engine engine: circuits $start..$((start + count - 1)) done"
  done
done
exit $status
