#!/usr/bin/env bash
# Installs what is missing, builds the window program and starts it.
# Load a circuit with the "load" button, for example examples/mod5_counter.blif.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build"
cmake --build "$build" -j "$(nproc)" --target quorvane
cd "$root/examples"
exec "$build/app/quorvane"
