#!/usr/bin/env bash
# Fuzzes quorvane: builds the libFuzzer targets with clang under AddressSanitizer
# and UndefinedBehaviorSanitizer in their own build folder, seeds each target's
# corpus, and runs each target in turn for the given time.
#   quorvane_blif_fuzz       the reader on a string
#   quorvane_blif_file_fuzz  the one read entry, through a file
#   quorvane_check_fuzz      every check with every engine on small circuits
#   quorvane_bdd_fuzz        the BDD operations against truth tables
#   quorvane_options_fuzz    the batch command line and its JSON strings
# Usage: scripts/fuzz.sh SECONDS [--slow] [TARGET...]
#   SECONDS per target; every target when none is named. --slow looks for slow
#   inputs instead: inputs up to 1 MiB, and a run over 10 s on one input counts
#   as a hang. Exit status non-zero when something was found; findings are kept
#   in the build folder's fuzz-findings/TARGET/.
# QUORVANE_FUZZ_BUILD overrides the build folder (default: build-fuzz).
set -euo pipefail
seconds=${1:?usage: scripts/fuzz.sh SECONDS [--slow] [TARGET...]}
shift
slow=0
if [[ ${1:-} == --slow ]]; then slow=1; shift; fi
targets=("$@")
if (( ${#targets[@]} == 0 )); then
  targets=(quorvane_blif_fuzz quorvane_blif_file_fuzz quorvane_check_fuzz quorvane_bdd_fuzz
           quorvane_options_fuzz)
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
      find "$root/examples" "$root/tests/circuits" -name '*.blif' -exec cp {} "$seeds/" \; ;;
    quorvane_check_fuzz)
      cp "$root"/examples/*.blif "$seeds/" ;;
    quorvane_options_fuzz)
      printf -- '-qc\0all\0--json\0c.blif' >"$seeds/1"
      printf -- '--time-limit=0.5\0--max-cases\0003\0--engine\0sat\0-o\0y\0-\0b.blif' >"$seeds/2"
      printf -- '--vcd\0w\0--report-dir=r\0--no-progress\0--\0-x.blif' >"$seeds/3" ;;
  esac
  echo "$seeds"
}

if (( slow )); then
  limits=(-max_len=1048576 -timeout=10)
else
  limits=(-max_len=32768 -timeout=25)
fi
found=0
for target in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$target"
  findings="$build/fuzz-findings/$target"
  mkdir -p "$corpus" "$findings"
  dict=()
  case $target in quorvane_blif_fuzz|quorvane_blif_file_fuzz|quorvane_check_fuzz)
    dict=(-dict="$root/fuzz/blif.dict") ;;
  esac
  echo "== $target: $seconds s" >&2
  if ! "$build/fuzz/$target" "$corpus" "$(seed_folder "$target")" \
      -max_total_time="$seconds" "${limits[@]}" -rss_limit_mb=2048 "${dict[@]}" \
      -artifact_prefix="$findings/" -print_final_stats=1; then
    found=1
  fi
done
exit "$found"
