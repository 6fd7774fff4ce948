#!/usr/bin/env bash
# End-to-end test of the window program in a private X server: the
# information switches, then one session that loads a circuit through the real
# file selector, picks an output, runs every check, reads the verdicts and
# exits, then closing the window with Escape; then a long check on a circuit
# named on the command line, which exit, a window close and Escape each end
# at once while the window shows its progress, and Stop ends while the window
# stays; then each engine on a mid-size circuit with its witness drawn, saved
# as a dump and compared, and the report opened; last, the fields remembered
# from one run to the next.
# Usage: e2e_window.sh QUORVANE_BINARY CIRCUIT_FILE ARTEFACT_DIR LONG_CIRCUIT_FILE MID_CIRCUIT_FILE
set -euo pipefail

program=$(realpath "$1")
circuit_source=$2
artefacts=$3
long_source=$4
mid_source=$5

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

# "--help" prints the options on standard output: no box, no window, status 0.
: >"$QUORVANE_MESSAGE_LOG"
help=$("$program" --help) || fail "--help: exit status $?"
for option in '--engine NAME' '--time-limit SECONDS' '--memory-limit SIZE' '--max-report-size SIZE'; do
  [[ $help == *"$option"* ]] || fail "--help does not name $option"
done
[[ -s $QUORVANE_MESSAGE_LOG ]] && fail "--help showed: $(cat "$QUORVANE_MESSAGE_LOG")"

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

click_at 240 145  # output choice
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
click_at 620 562  # exit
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
  click_at 240 145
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
    exit) click_at 620 562 ;;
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

# --- Stop ends a long check with verdict unknown; the window stays ----------
: >"$QUORVANE_MESSAGE_LOG"
rm -f "$report"
start_main_window "$program" --engine explicit "$long_circuit"
click_at 240 145
sleep 0.5
xdotool key Down Return
sleep 0.5
click_at 262 387  # Exhaustive Exists with TRUE
for ((i = 0; i < wait_tenths; i++)); do [[ -s $report ]] && break; sleep 0.1; done
[[ -s $report ]] || fail "stop: the long check did not start"
sleep 1
xwd -id "$main" -silent >"$artefacts/quorvane-stop.xwd" || true
asked=$(date +%s%N)
click_at 495 562  # Stop
wait_boxes 1 || fail "stop: no verdict shown"
ended_ms=$((($(date +%s%N) - asked) / 1000000))
[[ $(last_box) == 'message: output GRN1 exists as true: UNKNOWN, stopped by an interruption' ]] ||
  fail "stop: the box said '$(last_box)'"
[[ $(tail -n1 "$report") == INTERRUPTED ]] || fail "stop: the report does not end with INTERRUPTED"
kill -0 "$app_pid" 2>/dev/null || fail "stop: the program ended"
close_box
sleep 0.3
xdotool search --onlyvisible --name '^quorvane$' >/dev/null 2>&1 || fail "stop: the window is gone"
echo "stop during a check: verdict box after $ended_ms ms"
click_at 620 562
wait_exit_zero "$app_pid" "exit after stop"
app_pid=

# --- every engine on a mid-size circuit; the witness view against its dump ----
mid_circuit="$work/mid circuit.blif"
cp "$mid_source" "$mid_circuit"
mid_output=G107  # its shortest witness runs five clocks
# The output choice lists the names in byte order.
mid_position=$(python3 - "$mid_circuit" "$mid_output" <<'PY'
import sys
text = open(sys.argv[1]).read().replace("\\\n", " ")
names = next(l.split()[1:] for l in text.splitlines() if l.startswith(".outputs"))
print(sorted(names, key=lambda n: n.encode()).index(sys.argv[2]))
PY
)
# Picks the output at position $mid_position of the choice.
pick_mid_output() {
  click_at 240 145
  sleep 0.5
  local k
  for ((k = 0; k <= mid_position; k++)); do xdotool key Down; done
  xdotool key Return
  sleep 0.5
}
mid_verdict=
for engine in auto symbolic sat; do
  : >"$QUORVANE_MESSAGE_LOG"
  rm -f "$mid_circuit.rst"
  start_main_window "$program" --engine "$engine" "$mid_circuit"
  pick_mid_output
  asked=$(date +%s%N)
  click_at 542 207  # Always FALSE
  wait_boxes 1 || fail "$engine: no verdict within $((wait_tenths / 10)) s"
  took_ms=$((($(date +%s%N) - asked) / 1000000))
  verdict=$(last_box)
  [[ $verdict == "message: output $mid_output always false: "* && $verdict != *UNKNOWN* ]] ||
    fail "$engine: verdict '$verdict'"
  [[ -z $mid_verdict || $verdict == "$mid_verdict" ]] || fail "$engine: '$verdict', before '$mid_verdict'"
  mid_verdict=$verdict
  echo "$engine on $(basename "$mid_source") $mid_output: verdict in $took_ms ms"
  [[ $engine == auto ]] && xwd -id "$main" -silent >"$artefacts/quorvane-engine.xwd"
  close_box
  sleep 0.3
  if [[ $engine == auto ]]; then
    # The witness: its rows in the log, its window drawn.
    click_at 220 492  # Witness
    for ((i = 0; i < wait_tenths; i++)); do grep -q '^waveform: ' "$QUORVANE_MESSAGE_LOG" && break; sleep 0.1; done
    grep '^waveform: ' "$QUORVANE_MESSAGE_LOG" | sed 's/^waveform: //' >"$work/rows.txt"
    [[ -s $work/rows.txt ]] || fail "no witness rows shown"
    [[ $(head -n1 "$work/rows.txt") == "output $mid_output "* ]] || fail "the checked output is not the first row"
    view=$(wait_window '^witness: ') || fail "no witness window"
    sleep 0.5
    xwd -id "$view" -silent >"$artefacts/quorvane-witness.xwd" || true
    python3 "$here/close_window.py" "$view"
    sleep 0.3
    # Save VCD...: the selector suggests a name next to the circuit; Return takes it.
    click_at 380 492
    selector=$(wait_window 'save witness as VCD') || fail "no save selector"
    xdotool windowfocus --sync "$selector" 2>/dev/null || true
    sleep 0.3
    xdotool key Return
    vcd="$mid_circuit.$mid_output.always-false.vcd"
    for ((i = 0; i < wait_tenths; i++)); do [[ -s $vcd ]] && break; sleep 0.1; done
    [[ -s $vcd ]] || fail "no witness dump written at $vcd"
    sleep 0.3
    # The dump's values per clock, sampled before each rising edge, by name.
    python3 - "$vcd" "$work/rows.txt" <<'PY' || fail "the witness view and the dump differ"
import sys
ids, changes, time = {}, {}, 0
for line in open(sys.argv[1]):
    w = line.split()
    if not w:
        continue
    if w[0] == "$var":
        ids[w[3]] = w[4]
    elif w[0].startswith("#"):
        time = int(w[0][1:])
    elif w[0][0] in "01x" and len(w) == 1:
        changes.setdefault(w[0][1:], []).append((time, w[0][0]))
dump = {}
for i, name in ids.items():
    dump[name] = changes.get(i, [])
rows = [l.split() for l in open(sys.argv[2])]
bad = 0
for group, name, values in rows:
    got = "".join([max((c for c in dump[name] if c[0] <= 10 * k + 4), default=(0, "?"))[1]
                   for k in range(len(values))])
    if got != values:
        print(f"{name}: view {values}, dump {got}", file=sys.stderr)
        bad += 1
if len(rows) != len(ids) - 1:
    print(f"{len(rows)} rows in the view, {len(ids) - 1} signals in the dump", file=sys.stderr)
    bad += 1
sys.exit(1 if bad else 0)
PY
    echo "witness: $(wc -l <"$work/rows.txt") rows of $(head -n1 "$work/rows.txt" | awk '{print length($3)}') clocks, as in the dump"
    click_at 595 492  # Open report
    view=$(wait_window '^report: ') || fail "no report window"
    grep -q "^report: $mid_circuit.rst bytes 0 to " "$QUORVANE_MESSAGE_LOG" || fail "the report view did not open the report"
    sleep 0.5
    xwd -id "$view" -silent >"$artefacts/quorvane-report.xwd" || true
    python3 "$here/close_window.py" "$view"
    sleep 0.3
  fi
  click_at 620 562
  wait_exit_zero "$app_pid" "$engine: exit"
  app_pid=
done

# --- the fields are remembered from one run to the next -----------------------
start_main_window "$program" --engine sat --time-limit 30 --memory-limit 2G --max-report-size 64M
click_at 620 562
wait_exit_zero "$app_pid" "exit with options"
app_pid=
preferences=$(find "$QUORVANE_PREFERENCES_DIR" -name '*.prefs' | head -n1)
[[ -n $preferences ]] || fail "no preferences file in $QUORVANE_PREFERENCES_DIR"
for entry in engine:sat time_limit:30 memory_limit:2G report_limit:64M; do
  grep -qx "$entry" "$preferences" || fail "preferences without $entry: $(cat "$preferences")"
done
# Without options the window starts with them; a field typed in is kept.
start_main_window "$program"
# An idle window waits for events: no processor time while nothing happens.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
before=$(cpu_ticks "$app_pid")
sleep 3
idle_ticks=$(($(cpu_ticks "$app_pid") - before))
((idle_ticks <= 2)) || fail "the idle window used $idle_ticks ticks of processor time in 3 s"
echo "idle window: $idle_ticks ticks in 3 s"
click_at 245 440  # time limit field
xdotool key --clearmodifiers ctrl+a BackSpace
xdotool type --delay 20 "45"
xdotool key Tab
sleep 0.3
click_at 620 562
wait_exit_zero "$app_pid" "exit after typing a limit"
app_pid=
for entry in engine:sat time_limit:45 memory_limit:2G report_limit:64M; do
  grep -qx "$entry" "$preferences" || fail "preferences without $entry after a run: $(cat "$preferences")"
done
echo "preferences kept between runs"

echo "verdict: $verdict"
echo "PASS"
