#!/usr/bin/env bash
# The longer differential run of the property checks: every check on every
# output of many random circuits against the explicit-state reference, every
# reported path replayed. Prints each disagreement and a closing count line.
# Usage: scripts/differential.sh [build-dir] [circuits] [first-seed]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
circuits=${2:-10000}
first=${3:-100001}
chunk=1000  # circuits per process, so progress shows as the run goes

[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target check_differential -j "$(nproc)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for ((start = first; start < first + circuits; start += chunk)); do
  count=$((first + circuits - start < chunk ? first + circuits - start : chunk))
  if ! "$build/tests/check/check_differential" "$start" "$count" "$work"; then
    status=1
  fi
done
exit $status
