#!/usr/bin/env bash
# Writes the example design through each yosys flow the README gives and checks
# that every BLIF file written loads and gives the same verdicts: the counter
# wraps and the shift register fills (exists-true holds), the two toggles never
# agree (always-false holds). With berkeley-abc installed, the file of the
# dffunmap flow rewritten by ABC (strash) is checked too. Skipped (status 77)
# without yosys.
# Usage: yosys_flows.sh QUORVANE_CHECK EXAMPLES_DIR
set -euo pipefail
program=$(realpath "$1")
examples=$(realpath "$2")
yosys=$(command -v yosys || true)
[[ -n $yosys ]] || { echo "yosys not installed: skipped"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-yosys.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$examples/counter_shift.v" "$work/"
cd "$work"

read_design="read_verilog counter_shift.v"
declare -A flows=(
  [flatten]="$read_design; synth -flatten -top counter_shift; write_blif flatten.blif"
  [dffunmap]="$read_design; synth -flatten -top counter_shift; dffunmap; write_blif dffunmap.blif"
  [gates]="$read_design; synth -flatten -top counter_shift; dffunmap; abc -g AND,NAND,OR,NOR,XOR,XNOR,ANDNOT,ORNOT,MUX; opt_clean; write_blif gates.blif"
  [gates_cells]="$read_design; synth -flatten -top counter_shift; abc -g AND,NAND,OR,NOR,XOR,XNOR,ANDNOT,ORNOT,MUX; opt_clean; write_blif gates_cells.blif"
  [synth]="$read_design; synth -top counter_shift; write_blif synth.blif"
)
expected="always-false wrap fails
always-false full fails
always-false same holds
exists-true wrap holds
exists-true full holds
exists-true same fails"

failures=0
written=()
for flow in "${!flows[@]}"; do
  if ! "$yosys" -q -p "${flows[$flow]}" >"$flow.yosys" 2>&1; then
    echo "FAIL: $flow: yosys failed" >&2
    cat "$flow.yosys" >&2
    failures=$((failures + 1))
    continue
  fi
  written+=("$flow")
done
abc=$(command -v berkeley-abc || true)
if [[ -n $abc && -f dffunmap.blif ]] &&
   "$abc" -c "read_blif dffunmap.blif; strash; write_blif abc.blif" >abc.out 2>&1; then
  written+=(abc)
fi

for flow in "${written[@]}"; do
  "$program" --quiet --no-progress --json --check always-false --check exists-true "$flow.blif" \
    >"$flow.json" 2>"$flow.err" || true
  got=$(sed -E 's/.*"output":"([^"]*)","check":"([^"]*)","verdict":"([^"]*)".*/\2 \1 \3/' "$flow.json" | sort)
  if [[ $got != "$(sort <<<"$expected")" ]]; then
    echo "FAIL: $flow: verdicts differ" >&2
    diff <(sort <<<"$expected") <(echo "$got") >&2 || true
    cat "$flow.err" >&2
    failures=$((failures + 1))
  fi
done
echo "${#written[@]} files of yosys flows, $failures failing"
((failures == 0))
