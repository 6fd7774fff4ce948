#!/usr/bin/env bash
# Measures the window program in a private X server: processor time used by an
# idle window over 10 seconds, and memory after loading a circuit through the
# file selector. Prints the figures; not a test.
# Usage: measure_window.sh QUORVANE_BINARY CIRCUIT_FILE
set -euo pipefail

program=$(realpath "$1")
circuit_source=$2
artefacts=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-measure.XXXXXX")

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_session.sh
source "$here/xvfb_session.sh"

readonly idle_seconds=10
readonly ticks=$(getconf CLK_TCK)

# Processor time (user + system) of process $1, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
memory() { grep -E '^(VmRSS|VmHWM)' "/proc/$1/status" | tr -s ' \t' ' ' | tr '\n' ' '; }

start_main_window "$program"
before=$(cpu_ticks "$app_pid")
sleep "$idle_seconds"
after=$(cpu_ticks "$app_pid")
echo "idle window: $((after - before)) ticks of processor time in $idle_seconds s (1 tick = 1/$ticks s)"
echo "memory before loading: $(memory "$app_pid")"

cp "$circuit_source" "$work/measured.blif"
load_started=$(date +%s.%N)
load_through_selector measured.blif
load_ended=$(date +%s.%N)
sleep 0.5
[[ -s $QUORVANE_MESSAGE_LOG ]] && fail "load showed: $(cat "$QUORVANE_MESSAGE_LOG")"
echo "memory after loading $(basename "$circuit_source"): $(memory "$app_pid")"
echo "load through the selector took $(echo "$load_ended - $load_started" | bc) s (typing included)"
click_at 620 562  # exit
wait_exit_zero "$app_pid" "exit button"
app_pid=
rm -rf "$artefacts"
