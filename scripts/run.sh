#!/usr/bin/env bash
# Installs what is missing, builds the window program and the batch program,
# and starts the window; a circuit given as argument is loaded at start.
# Load a circuit with the "load" button, for example examples/mod5_counter.blif.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build"
# Both programs, so that "cmake --install build" finds everything it installs.
cmake --build "$build" -j "$(nproc)" --target quorvane quorvane-check
# A circuit named relative to the caller's folder is found from examples/ too.
args=()
for a in "$@"; do [[ -e $a ]] && args+=("$(realpath "$a")") || args+=("$a"); done
cd "$root/examples"
exec "$build/app/quorvane" "${args[@]}"
