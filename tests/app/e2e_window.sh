#!/usr/bin/env bash
# End-to-end test of the window program in a private X server: the
# information switches, then one session that loads a circuit through the real
# file selector, picks an output, runs every check, reads the verdicts and
# exits, then closing the window with Escape; then a long check on a circuit
# named on the command line, which exit, a window close and Escape each end
# at once while the window shows its progress.
# Usage: e2e_window.sh QUORVANE_BINARY CIRCUIT_FILE ARTEFACT_DIR LONG_CIRCUIT_FILE
set -euo pipefail

program=$(realpath "$1")
circuit_source=$2
artefacts=$3
long_source=$4

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_session.sh
source "$here/xvfb_session.sh"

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
start_main_window "$program"
xwd -id "$main" -silent >"$artefacts/quorvane-start.xwd" || true
# Start state: the check buttons are hidden, so a click where "Always TRUE"
# will be does nothing.
click_at 262 207
sleep 0.5
[[ -s $QUORVANE_MESSAGE_LOG ]] && fail "a hidden check button answered: $(cat "$QUORVANE_MESSAGE_LOG")"
load_through_selector "$(basename "$circuit")"
sleep 0.5
[[ -s $QUORVANE_MESSAGE_LOG ]] && fail "load showed: $(cat "$QUORVANE_MESSAGE_LOG")"
[[ -f "$circuit.log" ]] || fail "no trace file written next to the circuit"

click_at 400 145  # output choice
sleep 0.5
xdotool key Down Return
sleep 0.5
# Presses the check button at window coordinates $1, $2 and compares the
# verdict box with $3, then closes the box.
press_check() {
  local before
  before=$(wc -l <"$QUORVANE_MESSAGE_LOG")
  click_at "$1" "$2"
  wait_boxes $((before + 1)) || fail "no verdict shown for $3"
  local verdict
  verdict=$(last_box)
  [[ $verdict == "$3" ]] || fail "verdict '$verdict', expected '$3'"
  [[ -f "$circuit.rst" ]] || fail "no result file written for $3"
  close_box
  sleep 0.3
}

# The first output, at4, can become 1 and 0 but is neither always 1 nor always 0.
results="\\n\\nresults in $circuit.rst"
click_at 262 207  # Always TRUE
wait_boxes 1 || fail "no verdict shown"
xwd -id "$main" -silent >"$artefacts/quorvane-window.xwd" || true
xwd -root -silent >"$artefacts/quorvane-screen.xwd" || true
verdict=$(last_box)
expected="message: output at4 always true: FALSE PROPERTY! $results"
[[ $verdict == "$expected" ]] || fail "unexpected verdict: $verdict"
grep -q '^CHECK PROPERTY: at4 IS ALWAYS TRUE$' "$circuit.rst" || fail "unexpected report"
close_box
sleep 0.3
press_check 542 207 "message: output at4 always false: FALSE PROPERTY! $results"
press_check 542 266 "message: output at4 always false: FALSE PROPERTY! $results"
press_check 262 327 "message: output at4 exists as true: \\n\\n PROPERTY VERIFIED! $results"
press_check 542 327 "message: output at4 exists as false: \\n\\n PROPERTY VERIFIED! $results"
press_check 262 387 "message: output at4 exists as true: \\n\\n PROPERTY VERIFIED! $results"
press_check 542 387 "message: output at4 exists as false: \\n\\n PROPERTY VERIFIED! $results"
click_at 480 457  # exit
wait_exit_zero "$app_pid" "exit button"
app_pid=

# --- closing the main window with Escape ends the program with status 0 -----
start_main_window "$program"
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool mousemove --sync $((origin_x + 300)) $((origin_y + 300))
xdotool key --clearmodifiers Escape
wait_exit_zero "$app_pid" "Escape"
app_pid=

# --- a long check: the window lives on and ends at once ----------------------
# The exhaustive check of GRN1 (the first output) on s382 runs for minutes.
long_circuit="$work/long circuit.blif"
cp "$long_source" "$long_circuit"
report="$long_circuit.rst"
for way in exit close escape; do
  : >"$QUORVANE_MESSAGE_LOG"
  rm -f "$report"
  start_main_window "$program" "$long_circuit"
  [[ -s $QUORVANE_MESSAGE_LOG ]] && fail "loading at start showed: $(cat "$QUORVANE_MESSAGE_LOG")"
  click_at 400 145
  sleep 0.5
  xdotool key Down Return
  sleep 0.5
  click_at 262 387  # Exhaustive Exists with TRUE
  for ((i = 0; i < wait_tenths; i++)); do [[ -s $report ]] && break; sleep 0.1; done
  [[ -s $report ]] || fail "$way: the long check did not start"
  if [[ $way == exit ]]; then
    # The window redraws during the check: the progress line changes.
    sleep 1.5
    xwd -id "$main" -silent >"$artefacts/quorvane-progress-1.xwd"
    sleep 1.5
    xwd -id "$main" -silent >"$artefacts/quorvane-progress-2.xwd"
    cmp -s "$artefacts/quorvane-progress-1.xwd" "$artefacts/quorvane-progress-2.xwd" &&
      fail "the window did not change while the check ran"
  fi
  click_at 262 207  # Always TRUE: ignored while a check runs
  sleep 0.3
  case $way in
    exit) click_at 480 457 ;;
    close) python3 "$here/close_window.py" "$main" ;;
    escape)
      xdotool mousemove --sync $((origin_x + 300)) $((origin_y + 300))
      xdotool key --clearmodifiers Escape
      ;;
  esac
  asked=$(date +%s%N)
  wait_exit_zero "$app_pid" "$way during a check"
  app_pid=
  ended_ms=$((($(date +%s%N) - asked) / 1000000))
  ((ended_ms < 5000)) || fail "$way during a check: the program took $ended_ms ms to end"
  [[ -s $QUORVANE_MESSAGE_LOG ]] && fail "$way during a check showed: $(cat "$QUORVANE_MESSAGE_LOG")"
  [[ $(tail -n1 "$report") == INTERRUPTED ]] || fail "$way: the report does not end with INTERRUPTED"
  echo "$way during a check: ended in $ended_ms ms"
done

echo "verdict: $verdict"
echo "PASS"
