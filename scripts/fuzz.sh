#!/usr/bin/env bash
# Fuzzes quorvane: builds the libFuzzer targets with clang under AddressSanitizer
# and UndefinedBehaviorSanitizer in their own build folder, seeds each target's
# corpus (with the inputs of fuzz/regressions/TARGET that once found a fault), and
# runs each target in turn for the given time.
#   quorvane_blif_fuzz       the reader on a string
#   quorvane_blif_file_fuzz  the one read entry, through a file
#   quorvane_check_fuzz      every check with every engine on small circuits
#   quorvane_bdd_fuzz        the BDD operations against truth tables
#   quorvane_options_fuzz    the batch command line and its JSON strings
#   quorvane_aiger_fuzz      the AIGER reader through the read entry
# Usage: scripts/fuzz.sh SECONDS [--slow] [--jobs N] [TARGET...]
#   SECONDS per target; every target when none is named. --slow looks for slow
#   inputs instead: inputs up to 1 MiB, and a run over 10 s on one input counts
#   as a hang. --jobs N fuzzes N targets at a time (one per core), each writing
#   to fuzz-logs/TARGET.log in the build folder, whose end is shown when it is
#   done. Exit status non-zero when something was found; findings are kept in
#   the build folder's fuzz-findings/TARGET/.
# QUORVANE_FUZZ_BUILD overrides the build folder (default: build-fuzz).
set -euo pipefail
seconds=${1:?usage: scripts/fuzz.sh SECONDS [--slow] [--jobs N] [TARGET...]}
shift
slow=0
jobs=1
while (( $# > 0 )); do
  case $1 in
    --slow) slow=1; shift ;;
    --jobs) jobs=${2:?--jobs needs a number}; shift 2 ;;
    *) break ;;
  esac
done
targets=("$@")
if (( ${#targets[@]} == 0 )); then
  targets=(quorvane_blif_fuzz quorvane_blif_file_fuzz quorvane_check_fuzz quorvane_bdd_fuzz
           quorvane_options_fuzz quorvane_aiger_fuzz)
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVANE_FUZZ_BUILD:-"$root/build-fuzz"}

cmake -S "$root" -B "$build" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DQUORVANE_SANITIZE=ON -DQUORVANE_BUILD_FUZZ=ON \
  -DQUORVANE_BUILD_TESTS=OFF -DQUORVANE_BUILD_BENCH=OFF -DQUORVANE_BUILD_GUI=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}" -j "$(nproc)"

# Seeds: circuits for the readers (the small ones for the checks), a few command
# lines (arguments separated by NUL bytes) for the options.
seed_folder() {
  local target=$1 seeds="$build/fuzz-seeds/$1"
  mkdir -p "$seeds"
  case $target in
    quorvane_blif_fuzz|quorvane_blif_file_fuzz)
      find "$root/examples" "$root/tests/circuits" "$root/fuzz/seeds/blif" -name '*.blif' \
        -exec cp {} "$seeds/" \; ;;
    quorvane_check_fuzz)
      cp "$root"/examples/*.blif "$seeds/" ;;
    quorvane_options_fuzz)
      printf -- '-qc\0all\0--json\0c.blif' >"$seeds/1"
      printf -- '--time-limit=0.5\0--max-cases\0003\0--engine\0sat\0-o\0y\0-\0b.blif' >"$seeds/2"
      printf -- '--vcd\0w\0--report-dir=r\0--no-progress\0--\0-x.blif' >"$seeds/3" ;;
    quorvane_aiger_fuzz)
      # The target puts the header's "aag " (even first byte) or "aig " (odd) back.
      for f in "$root"/tests/aiger/data/*.aig "$root"/tests/aiger/data/*.aag; do
        if [[ $f == *.aig ]]; then first=1; else first=0; fi
        { printf '%s' "$first"; tail -c +5 "$f"; } >"$seeds/$(basename "$f")"
      done ;;
  esac
  # Inputs that once found a fault, so that every run tries them again.
  if [[ -d $root/fuzz/regressions/$target ]]; then cp "$root/fuzz/regressions/$target"/* "$seeds/"; fi
  echo "$seeds"
}

if (( slow )); then
  limits=(-max_len=1048576 -timeout=10)
else
  limits=(-max_len=32768 -timeout=25)
fi
fuzz_target() {
  local target=$1
  local corpus="$build/fuzz-corpus/$target"
  local findings="$build/fuzz-findings/$target"
  mkdir -p "$corpus" "$findings"
  local dict=()
  case $target in quorvane_blif_fuzz|quorvane_blif_file_fuzz|quorvane_check_fuzz)
    dict=(-dict="$root/fuzz/blif.dict") ;;
  esac
  echo "== $target: $seconds s" >&2
  "$build/fuzz/$target" "$corpus" "$(seed_folder "$target")" \
      -max_total_time="$seconds" "${limits[@]}" -rss_limit_mb=2048 "${dict[@]}" \
      -artifact_prefix="$findings/" -print_final_stats=1
}

found=0
if (( jobs <= 1 )); then
  for target in "${targets[@]}"; do
    fuzz_target "$target" || found=1
  done
  exit "$found"
fi

# Several at a time: each target's output goes to its log, shown once it ends.
logs="$build/fuzz-logs"
mkdir -p "$logs"
declare -A target_of
finish_one() {
  local pid status=0
  wait -n -p pid || status=$?
  (( status == 0 )) || found=1
  echo "== ${target_of[$pid]}: $( (( status == 0 )) && echo clean || echo "FOUND (status $status)")" >&2
  tail -n 12 "$logs/${target_of[$pid]}.log" >&2
}
running=0
for target in "${targets[@]}"; do
  if (( running >= jobs )); then finish_one; running=$((running - 1)); fi
  fuzz_target "$target" >"$logs/$target.log" 2>&1 &
  target_of[$!]=$target
  running=$((running + 1))
done
while (( running > 0 )); do finish_one; running=$((running - 1)); done
exit "$found"
