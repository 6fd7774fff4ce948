#!/usr/bin/env bash
# Fuzzes the BLIF reader: builds the libFuzzer target with clang under AddressSanitizer
# and UndefinedBehaviorSanitizer in its own build folder, seeds a corpus with the
# examples and the benchmark circuits, and runs it for the given time.
# Usage: scripts/fuzz.sh SECONDS    (exit status non-zero when something was found)
# QUORVANE_FUZZ_BUILD overrides the build folder (default: build-fuzz).
set -euo pipefail
seconds=${1:?usage: scripts/fuzz.sh SECONDS}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORVANE_FUZZ_BUILD:-"$root/build-fuzz"}

cmake -S "$root" -B "$build" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DQUORVANE_SANITIZE=ON -DQUORVANE_BUILD_FUZZ=ON \
  -DQUORVANE_BUILD_TESTS=OFF -DQUORVANE_BUILD_BENCH=OFF -DQUORVANE_BUILD_GUI=OFF >/dev/null
cmake --build "$build" --target quorvane_blif_fuzz -j "$(nproc)"

seeds="$build/fuzz-seeds"
corpus="$build/fuzz-corpus"
findings="$build/fuzz-findings"
mkdir -p "$seeds" "$corpus" "$findings"
find "$root/examples" "$root/tests/circuits" -name '*.blif' -exec cp {} "$seeds/" \; 2>/dev/null || true

# Inputs up to 32 KiB: large enough for every circuit but the biggest, small enough
# to keep the run quick; a run over 25 s on one input counts as a hang.
"$build/fuzz/quorvane_blif_fuzz" "$corpus" "$seeds" \
  -max_total_time="$seconds" -max_len=32768 -timeout=25 -rss_limit_mb=2048 \
  -dict="$root/fuzz/blif.dict" -artifact_prefix="$findings/" -print_final_stats=1
