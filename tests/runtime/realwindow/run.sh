#!/usr/bin/env bash
# The real program in a real window under Xvfb: xdotool clicks Stop, Resume, Replay and Exit on
# the control bar during a lesson and drags a clickable point; screenshots show each change.
#   tests/runtime/realwindow/run.sh PLEXIDA XHELPER OUTDIR
# XHELPER is plx_xhelper (tests/platform). Exit status 77 (skip) when Xvfb is not installed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" != "--inside" ]; then
  command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: skipped"; exit 77; }
  exec "$here/../../../tools/xvfb-run.sh" --screen 1024x768x24 "$0" --inside "$@"
fi
shift
plexida="$1"; helper="$2"; out="$3"
[ -x "$helper" ] || { echo "FAIL: $helper is missing: build the plx_xhelper target first"; exit 1; }
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.txt
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$plexida" --scale 1 "$here/lesson.plx" >"$out/stdout.txt" 2>"$out/stderr.txt" </dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --pid "$pid" | head -n1)
[ -n "$window" ] || { fail "no window"; exit 1; }

# Captures the window into OUTDIR/<name>.png and prints its path.
capture() {
  local file="$out/$1.png"
  "$helper" capture "$window" "$file" >/dev/null
  echo "$file"
}
# Is the pixel x,y of the PNG this colour?
is() { "$helper" check "$1" "$2=$3" >/dev/null 2>&1; }
# Waits (10 s at most) until the window shows colour at x,y.
wait_for() {
  local f
  for _ in $(seq 1 100); do
    f=$(capture wait)
    if is "$f" "$1" "$2"; then rm -f "$f"; return 0; fi
    rm -f "$f"
    sleep 0.1
  done
  return 1
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# The red squares drawn so far, of the twelve.
squares=("40,60" "100,60" "160,60" "220,60" "280,60" "340,60" "400,60" "460,60" "520,60" "580,60" "40,140" "100,140")
count_squares() {
  local n=0
  for s in "${squares[@]}"; do is "$1" "$s" FF0000 && n=$((n + 1)); done
  echo "$n"
}
# "Resume" is wider than "Stop": its caption reaches past x = 72 in the first button.
resume_shown() { "$helper" check "$1" "72,463,100,476=000000>=5" >/dev/null 2>&1; }

# Stop: the CONSTRUCTION halts before its next square; the button reads "Resume".
wait_for 40,60 FF0000 || fail "the first square never appeared"
sleep 0.3
click 64 470
sleep 1
s1=$(capture stopped)
n1=$(count_squares "$s1")
resume_shown "$s1" || fail "the first button does not read Resume after Stop"
sleep 2.5
s2=$(capture still-stopped)
n2=$(count_squares "$s2")
[ "$n2" -eq "$n1" ] || fail "squares went on while stopped ($n1 then $n2)"

# Resume: the squares go on, and the button reads "Stop" again.
click 64 470
sleep 2.5
s3=$(capture resumed)
n3=$(count_squares "$s3")
[ "$n3" -gt "$n2" ] || fail "no new square after Resume ($n2 then $n3)"
resume_shown "$s3" && fail "the first button still reads Resume after Resume"

# Replay: the CONSTRUCTION starts again on the page as it found it.
click 192 470
sleep 0.5
s4=$(capture replayed)
n4=$(count_squares "$s4")
[ "$n4" -lt "$n3" ] || fail "Replay did not start the squares again ($n3 then $n4)"

# Exit: the rest of the CONSTRUCTION runs at once.
click 320 470
sleep 1
s5=$(capture exited)
n5=$(count_squares "$s5")
[ "$n5" -eq 12 ] || fail "after Exit $n5 squares, expected all 12"

# The INTERACTION: drag the blue square from (300, 300) to (420, 340).
wait_for 300,300 0000FF || fail "the clickable point never appeared"
xdotool mousemove --window "$window" 300 300 mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove --window "$window" $((300 + 20 * step)) $((300 + 7 * step - step / 2))
  sleep 0.1
done
xdotool mousemove --window "$window" 420 340
sleep 0.3
xdotool mouseup 1
sleep 0.5
s6=$(capture dragged)
is "$s6" 420,340 0000FF || fail "the dragged point is not at its new place"
is "$s6" 300,300 0000FF && fail "the dragged point is still at its old place"

# Exit leaves the INTERACTION (its figure goes); Exit during the last WAIT ends the lesson.
click 320 470
sleep 1
s7=$(capture interaction-left)
is "$s7" 420,340 0000FF && fail "the INTERACTION's figure stayed after Exit"
click 320 470
status=0
timeout 10 tail --pid="$pid" -f /dev/null || fail "the program did not end after Exit"
wait "$pid" || status=$?
trap - EXIT
[ "$status" -eq 0 ] || fail "exit status $status"

if [ "$failures" -gt 0 ]; then
  echo "--- stdout"; cat "$out/stdout.txt"; echo "--- stderr"; cat "$out/stderr.txt"
  exit 1
fi
echo "real-window lesson: all checks passed (screenshots in $out)"
