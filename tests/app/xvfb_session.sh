# Shared by the scripts that drive the window program in a private X server.
# Source it after setting `artefacts` (folder for screenshots); it starts Xvfb,
# exports DISPLAY, and cleans up the server, the program and its temporary
# folder `work` on exit.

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

# Starts the program (path in $1, arguments after it) in $work, so that its
# file selector opens there, waits for the main window and puts it at the top
# left of the screen; sets app_pid, main, origin_x and origin_y.
start_main_window() {
  (cd "$work" && exec "$@") &
  app_pid=$!
  main=$(wait_window '^quorvane$') || fail "main window not shown"
  xdotool windowmove --sync "$main" 0 0
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$main")"
  origin_x=$X
  origin_y=$Y
}

# Clicks at window coordinates $1, $2.
click_at() {
  xdotool mousemove --sync $((origin_x + $1)) $((origin_y + $2)) click 1
}

# Presses "load" and types the file name $1 (a file in $work) in the selector.
# The name is typed relative to the selector's folder: a "/" typed in its name
# field makes the selector change folder while the path is being typed.
load_through_selector() {
  click_at 70 97
  local selector
  selector=$(wait_window 'load blif file') || fail "file selector not shown"
  xdotool windowfocus --sync "$selector" 2>/dev/null || true
  sleep 0.3
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 20 "$1"
  sleep 0.3
  xdotool key Return
  for ((i = 0; i < wait_tenths; i++)); do
    xdotool search --onlyvisible --name 'load blif file' >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "file selector still open"
}

fail() {
  echo "FAIL: $*" >&2
  if [[ -n $xvfb_pid ]] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "the X server has ended; it said:" >&2
    cat "$work/xvfb.err" >&2 || true
  fi
  if [[ -n ${DISPLAY:-} ]]; then xwd -root -silent >"$artefacts/failure.xwd" 2>/dev/null || true; fi
  exit 1
}

# A private server on a free display: Xvfb picks the number and writes it to fd 3.
# -noreset keeps the server as it is when its last client leaves: some builds
# crash while resetting, and the tests start and end many clients.
display_file="$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$display_file" 2>"$work/xvfb.err" &
xvfb_pid=$!
for ((i = 0; i < wait_tenths; i++)); do
  [[ -s $display_file ]] && break
  sleep 0.1
done
[[ -s $display_file ]] || fail "Xvfb did not start: $(cat "$work/xvfb.err")"
export DISPLAY=":$(head -n1 "$display_file")"
for ((i = 0; i < wait_tenths; i++)); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "the X server on $DISPLAY does not answer"

# The toolkit's own allocations are not the program's leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export QUORVANE_MESSAGE_LOG="$work/boxes.txt"
# The window remembers its fields here, never in the home of the user running the tests.
export QUORVANE_PREFERENCES_DIR="$work/preferences"
mkdir -p "$QUORVANE_PREFERENCES_DIR"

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
