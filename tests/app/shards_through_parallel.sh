#!/usr/bin/env bash
# Three shards of one run through GNU parallel on this machine: their JSON lines, kept in
# shard order, are the lines of the run made at once (the seconds left out).
# Usage: shards_through_parallel.sh PROGRAM CIRCUIT...
set -euo pipefail
program=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

strip() { sed -E 's/"seconds":[0-9.]+,//; s#"report":"[^"]*/#"report":"#'; }

status=0
"$program" -q --no-progress --json --engine symbolic -j 1 --report-dir "$work/whole" "$@" \
  > "$work/whole.jsonl" || status=$?
if ((status != 0 && status != 1)); then
  echo "the whole run ended with status $status" >&2
  exit 1
fi
parallel --will-cite -k -j 3 "$program" -q --no-progress --json --engine symbolic \
  --shard {}/3 --report-dir "$work/shard{}" "$@" ::: 1 2 3 > "$work/shards.jsonl" || true

if ! diff <(strip < "$work/whole.jsonl") <(strip < "$work/shards.jsonl"); then
  echo "the shards' lines differ from the whole run's" >&2
  exit 1
fi
lines=$(wc -l < "$work/whole.jsonl")
echo "$lines lines, the same from three shards"
