#!/usr/bin/env bash
# Takes the screenshots of the README's tour of the window in a private X
# server and writes them as PNG files into docs/: the engine choice, the limit
# fields and the result buttons after a check, a long check with its progress
# and the Stop button, the witness drawn as a waveform, and the report view.
# Needs Xvfb, xdotool, xwd and python3 (scripts/xwd_to_png.py converts).
# Usage: scripts/screenshots.sh [BUILD_DIR] [CIRCUITS_DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
circuits=${2:-/work/shared/circuits}
program=$(realpath "$build/app/quorvane")
docs="$root/docs"
artefacts=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-shots.XXXXXX")

# shellcheck source=../tests/app/xvfb_session.sh
source "$root/tests/app/xvfb_session.sh"

# Writes window $1 (an X window id, or "root" with a size $3 x $4) as docs/$2.png.
shot() {
  local dump="$artefacts/$2.xwd"
  if [[ $1 == root ]]; then
    xwd -root -silent >"$dump"
    python3 "$root/scripts/xwd_to_png.py" "$dump" "$docs/$2.png" "$3" "$4"
  else
    xwd -id "$1" -silent >"$dump"
    python3 "$root/scripts/xwd_to_png.py" "$dump" "$docs/$2.png"
  fi
  echo "docs/$2.png"
}

mkdir -p "$docs"
cp "$circuits/iscas89/s641.blif" "$work/s641.blif"

# Picks output $1 of s641 in the output choice, which lists the names in byte order.
pick_output() {
  local position
  position=$(python3 - "$work/s641.blif" "$1" <<'PY'
import sys
text = open(sys.argv[1]).read().replace("\\\n", " ")
names = next(l.split()[1:] for l in text.splitlines() if l.startswith(".outputs"))
print(sorted(names, key=lambda n: n.encode()).index(sys.argv[2]))
PY
)
  click_at 240 145
  sleep 0.5
  for ((k = 0; k <= position; k++)); do xdotool key Down; done
  xdotool key Return
  sleep 0.5
}

# The engine choice open over the main window, with the limits below it.
start_main_window "$program" --engine auto --time-limit 60 s641.blif
pick_output G107
click_at 570 145  # the engine choice
sleep 0.7
shot root window-engine 695 600
xdotool key Escape
sleep 0.5

# A check with a witness: the result buttons.
click_at 542 207  # Always FALSE
wait_boxes 1 || fail "no verdict"
sleep 0.5
shot root window-verdict 695 600
close_box
sleep 0.5
shot "$main" window-results

click_at 595 492  # Open report
view=$(wait_window '^report: ') || fail "no report view"
sleep 0.7
shot "$view" window-report
python3 "$root/tests/app/close_window.py" "$view"
sleep 0.3
click_at 620 562
wait_exit_zero "$app_pid" "exit"
app_pid=

# The witness of examples/code_lock.blif (the code that opens the lock) as a
# waveform, with the tooltip of one value.
: >"$QUORVANE_MESSAGE_LOG"
cp "$root/examples/code_lock.blif" "$work/code_lock.blif"
start_main_window "$program" --engine auto code_lock.blif
click_at 240 145
sleep 0.5
xdotool key Down Return
sleep 0.5
click_at 542 207  # Always FALSE
wait_boxes 1 || fail "no verdict on code_lock"
close_box
sleep 0.5
click_at 220 492  # Witness
view=$(wait_window '^witness: ') || fail "no witness view"
xdotool windowmove --sync "$view" 0 0
sleep 0.7
eval "$(xdotool getwindowgeometry --shell "$view")"
# Two moves: the first only enters the drawing, the second asks for the tooltip.
xdotool mousemove --sync $((X + 300)) $((Y + 34 + 24 + 26 + 10))
sleep 0.2
xdotool mousemove --sync $((X + 302)) $((Y + 34 + 24 + 26 + 10))
sleep 1.5
shot root window-witness "$WIDTH" "$HEIGHT"
python3 "$root/tests/app/close_window.py" "$view"
sleep 0.3
click_at 620 562
wait_exit_zero "$app_pid" "exit"
app_pid=

# A long check state by state: the progress, its hint after ten seconds, and Stop.
: >"$QUORVANE_MESSAGE_LOG"
start_main_window "$program" --engine explicit s641.blif
pick_output G91
click_at 262 207  # Always TRUE
sleep 11
shot "$main" window-stop
click_at 495 562  # Stop
wait_boxes 1 || fail "no verdict after Stop"
close_box
sleep 0.3
click_at 620 562
wait_exit_zero "$app_pid" "exit after stop"
app_pid=
rm -rf "$artefacts"
