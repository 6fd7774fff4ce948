#!/usr/bin/env bash
# Compares quorvane-check's verdicts with berkeley-abc's on AIGER files: for every bad-state
# property K of each file, ABC decides `read_aiger F; fold; strash; cone -O K -s; pdr` (fold
# makes the invariant constraints part of the property) and quorvane-check decides "always
# false" of the same property. Prints one line per property: the file, the property, both
# verdicts and "agree", "DIFFER" or "undecided" (one side ran out of time).
# Usage: scripts/aiger-vs-abc.sh [--time-limit SECONDS] [--engine NAME] FILE.aig...
# The build folder is QUORVANE_BUILD (default: build). Exit status 1 when a verdict differs.
set -euo pipefail
limit=60
engine=auto
while (( $# > 0 )); do
  case $1 in
    --time-limit) limit=${2:?}; shift 2 ;;
    --engine) engine=${2:?}; shift 2 ;;
    *) break ;;
  esac
done
(( $# > 0 )) || { echo "usage: $0 [--time-limit SECONDS] [--engine NAME] FILE.aig..." >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
check=${QUORVANE_BUILD:-"$root/build"}/app/quorvane-check
differ=0
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
for file in "$@"; do
  # The header's B (the sixth count); the property's name is its symbol or bK.
  read -r _ _ _ _ outputs _ bads _ < <(head -n 1 "$file")
  bads=${bads:-0}
  if (( bads == 0 )); then bads=$outputs; prefix=o; else prefix=b; fi
  for (( k = 0; k < bads; ++k )); do
    name=$(grep -a -m 1 -E "^$prefix$k " "$file" | cut -d' ' -f2- | tr ' \t' '__' || true)
    name=${name:-$prefix$k}
    # With outputs and bad-state properties in one file, ABC's outputs come first.
    index=$k
    if [[ $prefix == b ]]; then index=$(( outputs + k )); fi
    abc=$(timeout $(( limit + 30 )) berkeley-abc -c "read_aiger $file; fold; strash; cone -O $index -s; pdr -T $limit" 2>&1 || true)
    case $abc in
      *"Property proved"*) theirs=holds ;;
      *"was asserted"*) theirs=fails ;;
      *) theirs=unknown ;;
    esac
    ours=$("$check" --json -q --no-progress --engine "$engine" --time-limit "$limit" \
             --report-dir "$reports" -c always-false -o "$name" "$file" 2>/dev/null | sed -n 's/.*"verdict":"\([a-z]*\)".*/\1/p' || true)
    ours=${ours:-error}
    if [[ $theirs == unknown || $ours == unknown ]]; then
      outcome=undecided
    elif [[ $theirs == "$ours" ]]; then
      outcome=agree
    else
      outcome=DIFFER
      differ=1
    fi
    printf '%s\t%s\tabc=%s\tquorvane=%s\t%s\n' "$(basename "$file")" "$name" "$theirs" "$ours" "$outcome"
  done
done
exit "$differ"
