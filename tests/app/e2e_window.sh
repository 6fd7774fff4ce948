#!/usr/bin/env bash
# End-to-end test of the window program in a private X server: the
# information switches, then one session that loads a circuit through the real
# file selector, picks an output, runs a check, reads the verdict and exits.
# Usage: e2e_window.sh QUORVANE_BINARY CIRCUIT_FILE ARTEFACT_DIR
set -euo pipefail

program=$1
circuit_source=$2
artefacts=$3

# Time, in tenths of a second, allowed for a window to appear or a process to end.
readonly wait_tenths=150

mkdir -p "$artefacts"
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-e2e.XXXXXX")
xvfb_pid=
app_pid=
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [[ -n ${DISPLAY:-} ]]; then xwd -root -silent >"$artefacts/failure.xwd" 2>/dev/null || true; fi
  exit 1
}

# A private server on a free display: Xvfb picks the number and writes it to fd 3.
display_file="$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>"$work/xvfb.err" &
xvfb_pid=$!
for ((i = 0; i < wait_tenths; i++)); do
  [[ -s $display_file ]] && break
  sleep 0.1
done
[[ -s $display_file ]] || fail "Xvfb did not start: $(cat "$work/xvfb.err")"
export DISPLAY=":$(head -n1 "$display_file")"

# The toolkit's own allocations are not the program's leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export QUORVANE_MESSAGE_LOG="$work/boxes.txt"

# Waits for a visible window whose name matches $1 and prints its id.
wait_window() {
  local id
  for ((i = 0; i < wait_tenths; i++)); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Waits until the file of recorded boxes has at least $1 lines.
wait_boxes() {
  for ((i = 0; i < wait_tenths; i++)); do
    [[ -f $QUORVANE_MESSAGE_LOG && $(wc -l <"$QUORVANE_MESSAGE_LOG") -ge $1 ]] && return 0
    sleep 0.1
  done
  return 1
}

# Waits for process $1 to end and checks that its status is 0.
wait_exit_zero() {
  for ((i = 0; i < wait_tenths; i++)); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null && fail "$2: program still running"
  local status=0
  wait "$1" || status=$?
  [[ $status -eq 0 ]] || fail "$2: exit status $status"
}

# Presses Return in the newest box (its default button closes it).
close_box() {
  local box
  box=$(xdotool search --onlyvisible --name "" 2>/dev/null | tail -n1)
  xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
  xdotool key --clearmodifiers Return
}

last_box() { tail -n1 "$QUORVANE_MESSAGE_LOG"; }

# --- information switches: one box, status 0, no main window ---------------
check_switch() {
  local expected=$1
  shift
  : >"$QUORVANE_MESSAGE_LOG"
  "$program" "$@" &
  app_pid=$!
  wait_boxes 1 || fail "$*: no box shown"
  [[ $(last_box) == "$expected" ]] || fail "$*: box said '$(last_box)'"
  sleep 0.3
  if xdotool search --onlyvisible --name '^quorvane$' >/dev/null 2>&1; then
    fail "$*: a main window was opened"
  fi
  close_box
  wait_exit_zero "$app_pid" "$*"
  app_pid=
}

banner='message:         quorvane: symbolic analyser of blif files\n        author Vellmar, version 0.3.1'
check_switch "$banner" -h
check_switch "$banner" -v extra arguments
check_switch 'message: unknown option ...try no option or -h !' -H

# --- one session in the window ----------------------------------------------
circuit="$work/e2e circuit.blif"
cp "$circuit_source" "$circuit"
: >"$QUORVANE_MESSAGE_LOG"
program=$(realpath "$program")
# The selector opens in the program's working directory, where the circuit is.
(cd "$work" && exec "$program") &
app_pid=$!
main=$(wait_window '^quorvane$') || fail "main window not shown"
xdotool windowmove --sync "$main" 0 0
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$main")"
origin_x=$X
origin_y=$Y

# Clicks at window coordinates $1, $2.
click_at() {
  xdotool mousemove --sync $((origin_x + $1)) $((origin_y + $2)) click 1
}

click_at 70 97  # load
selector=$(wait_window 'load blif file') || fail "file selector not shown"
xdotool windowfocus --sync "$selector" 2>/dev/null || true
sleep 0.3
# Typed as a name in the selector's directory: a "/" typed in the name field
# makes the selector change directory while the path is being typed.
xdotool key --clearmodifiers ctrl+a BackSpace
xdotool type --delay 20 "$(basename "$circuit")"
sleep 0.3
xdotool key Return
for ((i = 0; i < wait_tenths; i++)); do
  xdotool search --onlyvisible --name 'load blif file' >/dev/null 2>&1 || break
  sleep 0.1
done
sleep 0.5
[[ -s $QUORVANE_MESSAGE_LOG ]] && fail "load showed: $(cat "$QUORVANE_MESSAGE_LOG")"
[[ -f "$circuit.log" ]] || fail "no trace file written next to the circuit"

click_at 400 145  # output choice
sleep 0.5
xdotool key Down Return
sleep 0.5
click_at 262 207  # Always TRUE
wait_boxes 1 || fail "no verdict shown"
xwd -id "$main" -silent >"$artefacts/quorvane-window.xwd" || true
xwd -root -silent >"$artefacts/quorvane-screen.xwd" || true
verdict=$(last_box)
[[ $verdict == "message: output "*" always true: "* ]] || fail "unexpected verdict: $verdict"
[[ -f "$circuit.rst" ]] || fail "no result file written"
close_box
sleep 0.3
click_at 480 457  # exit
wait_exit_zero "$app_pid" "exit button"
app_pid=
echo "verdict: $verdict"
echo "PASS"
