#!/usr/bin/env bash
# What a teacher sees, in a real window under Xvfb (1600 x 1200): a --scale too large for the
# desktop is capped with a warning; the window can be resized and made fullscreen, the lesson
# staying at the largest whole factor that fits, centred on black, with clicks mapped; SCREEN
# in mid-lesson re-centres the window; --frames writes the frames of a window run; a run-time
# error is shown in a window when there is no terminal, and closing the window ends the wait,
# with or without a terminal.
#   tests/runtime/realwindow/teacher.sh PLEXIDA XHELPER OUTDIR
# Exit status 77 (skip) when Xvfb is not installed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" != "--inside" ]; then
  command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: skipped"; exit 77; }
  exec "$here/../../../tools/xvfb-run.sh" --screen 1600x1200x24 "$0" --inside "$@"
fi
shift
plexida="$1"; helper="$2"; out="$3"
[ -x "$helper" ] || { echo "FAIL: $helper is missing: build the plx_xhelper target first"; exit 1; }
mkdir -p "$out"
rm -rf "$out"/*.png "$out"/*.txt "$out/frames" "$out/bin"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null || true' EXIT

start() {  # start NAME ARGS...: the program in the background, its window in $window
  local name="$1"; shift
  "$@" >"$out/$name-stdout.txt" 2>"$out/$name-stderr.txt" </dev/null &
  pid=$!
  window=$(timeout 20 xdotool search --sync --pid "$pid" | head -n1)
  [ -n "$window" ] || { fail "$name: no window"; exit 1; }
}
capture() { "$helper" capture "$window" "$out/$1.png" >/dev/null; echo "$out/$1.png"; }
wait_for() {  # wait_for X,Y RRGGBB: until the window shows that colour there (10 s at most)
  local f
  for _ in $(seq 1 100); do
    f=$(capture wait)
    if "$helper" check "$f" "$1=$2" >/dev/null 2>&1; then rm -f "$f"; return 0; fi
    rm -f "$f"; sleep 0.1
  done
  return 1
}
geometry() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
position() { xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*,[0-9]*\).*/\1/p'; }
ends() {  # ends NAME: the program ends by itself within 10 s with status 0
  local status=0
  timeout 10 tail --pid="$pid" -f /dev/null || fail "$1: the program did not end"
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
}

# ---- --scale 3 does not fit 1600 x 1200: scale 2, a warning, the window centred.
start scale "$plexida" --scale 3 --frames "$out/frames/new" "$here/projector.plx"
wait_for 300,300 00FF00 || fail "the green page never appeared"
[ "$(geometry)" = "1280x960" ] || fail "window $(geometry) with --scale 3, expected 1280x960"
[ "$(position)" = "160,120" ] || fail "window at $(position), expected centred at 160,120"
grep -q "scale 3 does not fit" "$out/scale-stderr.txt" || fail "no warning about --scale 3"

# Moved to the corner (so all of it can be captured) and resized larger: still factor 2
# (1280 x 960), centred in 1500 x 1100, black around it.
xdotool windowmove "$window" 0 0
xdotool windowsize "$window" 1500 1100
sleep 0.5
s=$(capture resized)
"$helper" check "$s" "50,50=000000" "1450,1050=000000" "109,300=000000" "110,300=00FF00" \
  "1389,300=00FF00" "1390,300=000000" "300,69=000000" "300,70=00FF00" ||
  fail "resized window: the picture is not at factor 2 centred on black"
# A click on the black border is no click; one on the mapped Stop/Resume button resumes.
xdotool mousemove --window "$window" 60 1050 click 1
sleep 0.5
wait_for 300,300 00FF00 || fail "a click on the border acted"
xdotool mousemove --window "$window" $((110 + 2 * 64)) $((70 + 2 * 470)) click 1
# SCREEN 400, 300: the window becomes 400 x 300 at scale 3 (what fits), centred again.
for _ in $(seq 1 50); do [ "$(geometry)" = "1200x900" ] && break; sleep 0.1; done
[ "$(geometry)" = "1200x900" ] || fail "window $(geometry) after SCREEN 400, 300, expected 1200x900"
[ "$(position)" = "200,150" ] || fail "window at $(position) after SCREEN, expected centred at 200,150"
wait_for 600,450 0000FF || fail "the blue page never appeared"
"$helper" close "$window"
ends scale
ls "$out/frames/new"/frame-000001-*.png >/dev/null 2>&1 || fail "--frames wrote no frame in a window run"

# ---- Fullscreen: the 640 x 480 lesson at factor 2, centred on black; clicks mapped.
start fullscreen "$plexida" --fullscreen "$here/projector.plx"
wait_for 800,600 00FF00 || fail "fullscreen: the green page never appeared"
[ "$(geometry)" = "1600x1200" ] || fail "fullscreen window $(geometry), expected 1600x1200"
s=$(capture fullscreen)
"$helper" check "$s" "10,10=000000" "159,600=000000" "160,600=00FF00" "1439,600=00FF00" \
  "1440,600=000000" "800,119=000000" "800,120=00FF00" || fail "fullscreen picture not centred at factor 2"
xdotool mousemove --window "$window" $((160 + 2 * 64)) $((120 + 2 * 470)) click 1
wait_for 10,10 0000FF || fail "fullscreen: SCREEN 400, 300 is not shown at factor 4"
[ "$(geometry)" = "1600x1200" ] || fail "fullscreen window $(geometry) after SCREEN, expected 1600x1200"
xdotool mousemove --window "$window" 256 1160 click 1
ends fullscreen

# ---- A run-time error without a terminal and without zenity: our own window shows it.
mkdir -p "$out/bin"
start error-window env PATH="$out/bin" "$plexida" "$here/error.plx"
# The console line comes after the closing logo, and the panel with it.
for _ in $(seq 1 150); do
  grep -q "Runtime Error in Proc.0: SCREEN or WINDOW size" "$out/error-window-stdout.txt" && break
  sleep 0.1
done
grep -q "Runtime Error in Proc.0: SCREEN or WINDOW size" "$out/error-window-stdout.txt" ||
  fail "the console line is missing"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended before the report was closed"
s=$(capture error-window)
"$helper" check "$s" "4,4=FFFFFF" "24,24,800,56=000000>=100" || fail "no report panel in the window"
"$helper" close "$window"
ends error-window

# ---- The same with a terminal: "Press Enter", and closing the window ends the wait.
/usr/bin/python3 - "$plexida" "$here/error.plx" "$out/terminal.txt" "$out/terminal-pid.txt" <<'PY' &
import os, pty, sys
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], [sys.argv[1], sys.argv[2]])
with open(sys.argv[4], "w") as f:
    f.write(str(pid))
out = open(sys.argv[3], "wb")
while True:
    try:
        data = os.read(fd, 4096)
    except OSError:
        break
    if not data:
        break
    out.write(data); out.flush()
os.waitpid(pid, 0)
PY
pid=$!
for _ in $(seq 1 50); do [ -s "$out/terminal-pid.txt" ] && break; sleep 0.1; done
window=$(timeout 20 xdotool search --sync --pid "$(cat "$out/terminal-pid.txt")" | head -n1)
[ -n "$window" ] || fail "terminal run: no window"
for _ in $(seq 1 50); do grep -q "Press Enter" "$out/terminal.txt" 2>/dev/null && break; sleep 0.1; done
grep -q "Press Enter to continue." "$out/terminal.txt" || fail "terminal run: no Enter prompt"
"$helper" close "$window"
ends terminal

trap - EXIT
if [ "$failures" -gt 0 ]; then
  for f in "$out"/*.txt; do echo "--- $f"; cat "$f"; done
  exit 1
fi
echo "what a teacher sees: all checks passed (screenshots in $out)"
